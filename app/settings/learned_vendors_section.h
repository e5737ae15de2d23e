#pragma once
// The settings page's list of the vendors learned from registration numbers, each with a
// button that forgets it.

#include "platform/preferences.h"
#include "reading/vendor_candidates.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QVBoxLayout;

namespace quillory::screen {

class LearnedVendorsSection : public QWidget {
    Q_OBJECT
public:
    // `preferences` outlives the section. Loads the list at once.
    explicit LearnedVendorsSection(platform::Preferences& preferences, QWidget* parent = nullptr);

    const reading::LearnedVendors& learned() const { return learned_; }

Q_SIGNALS:
    // The list shown changed (loaded, or one forgotten).
    void changed();

private:
    QCoro::Task<void> load();
    QCoro::Task<void> forget(QString number);
    void showRows();

    platform::Preferences& preferences_;
    reading::LearnedVendors learned_;
    QVBoxLayout* rows_;
};

}  // namespace quillory::screen
