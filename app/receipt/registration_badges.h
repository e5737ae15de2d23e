#pragma once
// The badges beside the vendor field: one per registration number the document prints, and
// while there is no registry to look in, a button that offers to load the published data.

#include "registration_badge.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;

namespace quillory::ui {
class FlowLayout;
}

namespace quillory::screen {

class RegistrationBadges : public QWidget {
    Q_OBJECT
public:
    explicit RegistrationBadges(QWidget* parent = nullptr);

    // Shows `badges` (hidden when there are none); `registryMissing` adds the offer to load.
    void setBadges(const QList<RegistrationBadge>& badges, bool registryMissing);

    // The labels shown, in the badges' order, and the offer, for tests.
    QList<QLabel*> badgeLabels() const { return labels_; }
    QPushButton* loadButton() const { return load_; }

Q_SIGNALS:
    // The offer was taken: the settings page should open at the registry's section.
    void loadRequested();

private:
    ui::FlowLayout* flow_;
    QList<QLabel*> labels_;
    QPushButton* load_;
    QList<RegistrationBadge> shown_;
};

}  // namespace quillory::screen
