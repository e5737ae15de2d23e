#pragma once
// The settings page's switches: one check box per switch, showing its stored position and
// storing each change at once.

#include "platform/app_switches.h"

#include <QWidget>

class QCheckBox;

namespace quillory::screen {

class SwitchesSection : public QWidget {
    Q_OBJECT
public:
    // `preferences` outlives the section.
    SwitchesSection(platform::Preferences& preferences, QList<platform::AppSwitch> switches,
                    QWidget* parent = nullptr);

    QCheckBox* box(const QString& key) const;

private:
    QCoro::Task<void> showStored(platform::AppSwitch appSwitch, QCheckBox* box);
    QCoro::Task<void> store(platform::AppSwitch appSwitch, bool on);

    platform::Preferences& preferences_;
    QList<platform::AppSwitch> switches_;
    QList<QCheckBox*> boxes_;
};

}  // namespace quillory::screen
