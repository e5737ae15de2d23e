#pragma once
// The settings page's switches: one check box per switch, showing its stored position and
// storing each change at once.

#include "app_switches.h"

#include <QWidget>

class QCheckBox;

namespace quillory::screen {

class SwitchesSection : public QWidget {
    Q_OBJECT
public:
    // `preferences` outlives the section.
    SwitchesSection(platform::Preferences& preferences, QList<AppSwitch> switches,
                    QWidget* parent = nullptr);

    QCheckBox* box(const QString& key) const;

private:
    QCoro::Task<void> showStored(AppSwitch appSwitch, QCheckBox* box);
    QCoro::Task<void> store(AppSwitch appSwitch, bool on);

    platform::Preferences& preferences_;
    QList<AppSwitch> switches_;
    QList<QCheckBox*> boxes_;
};

}  // namespace quillory::screen
