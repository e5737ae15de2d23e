/*
 * Shows one styled label per registration badge in a flow layout, followed by a flat, link-styled
 * button that offers to load the registry. setBadges rebuilds the labels only when the list
 * differs from the one last shown (shown_). It keeps the button and moves it back to the end.
 * Every call updates the button's and the widget's visibility. The widget starts hidden, and a
 * click on the button only re-emits loadRequested.
 */
#include "registration_badges.h"

#include "ui/colors.h"
#include "ui/flow_layout.h"

#include <QLabel>
#include <QPushButton>

namespace quillory::screen {

namespace {

// Maps a tone to a text role and a background role; Plain keeps the secondary text on the
// container surface. The border reuses the text colour (%1 appears twice), so Caution differs from
// Plain only in its text and border colour.
QString badgeStyle(RegistrationBadge::Tone tone) {
    ui::Role text = ui::Role::TextSecondary;
    ui::Role back = ui::Role::SurfaceContainer;
    switch (tone) {
        case RegistrationBadge::Tone::Good:
            text = ui::Role::OnSuccessContainer;
            back = ui::Role::SuccessContainer;
            break;
        case RegistrationBadge::Tone::Caution:
            text = ui::Role::Warning;
            back = ui::Role::SurfaceContainer;
            break;
        case RegistrationBadge::Tone::Bad:
            text = ui::Role::Error;
            back = ui::Role::ErrorContainer;
            break;
        case RegistrationBadge::Tone::Plain:
            break;
    }
    return QStringLiteral(
               "QLabel { color: %1; background: %2; border: 1px solid %1;"
               " border-radius: 9px; padding: 1px 8px; font-size: 12px; }")
        .arg(ui::css(text), ui::css(back));
}

}  // namespace

RegistrationBadges::RegistrationBadges(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("registrationBadges"));
    flow_ = new ui::FlowLayout(this, 6);
    flow_->setContentsMargins(0, 2, 0, 2);
    load_ = new QPushButton(QStringLiteral("公表データを読み込む…"), this);
    load_->setObjectName(QStringLiteral("loadRegistry"));
    load_->setCursor(Qt::PointingHandCursor);
    load_->setFlat(true);
    load_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 1px 4px;"
                                        " font-size: 12px; text-decoration: underline; }")
                             .arg(ui::css(ui::Role::Primary)));
    // The button is a child from the start but enters the flow only in setBadges, so it stays
    // hidden until then.
    load_->hide();
    connect(load_, &QPushButton::clicked, this, &RegistrationBadges::loadRequested);
    // Stays hidden until setBadges gets a non-empty list.
    hide();
}

void RegistrationBadges::setBadges(const QList<RegistrationBadge>& badges, bool registryMissing) {
    // The offer is shown only beside at least one badge; with no badges the whole widget hides
    // anyway.
    const bool offer = registryMissing && !badges.isEmpty();
    // Compares with RegistrationBadge's defaulted ==, so an identical list keeps the existing
    // labels and only visibility is updated.
    if (badges != shown_) {
        shown_ = badges;
        // The offer stays; the labels are made anew.
        flow_->removeWidget(load_);
        // The button was removed first so it can be appended again after the new labels, keeping
        // it last.
        flow_->clear();
        labels_.clear();
        // With several numbers each badge says which one it is about.
        const bool named = badges.size() > 1;
        for (const RegistrationBadge& badge : badges) {
            // For two numbers, each label reads number, space, text, such as "T1234567890123 登録前";
            // a single badge shows its text alone.
            auto* label = new QLabel(named ? badge.number + u' ' + badge.text : badge.text, this);
            label->setObjectName(QStringLiteral("registrationBadge"));
            // Plain text, so the text is never taken as rich text.
            label->setTextFormat(Qt::PlainText);
            label->setToolTip(badge.toolTip);
            label->setStyleSheet(badgeStyle(badge.tone));
            flow_->addWidget(label);
            labels_.append(label);
        }
        flow_->addWidget(load_);
    }
    load_->setVisible(offer);
    // Runs on every call, even when the list is unchanged, because registryMissing may have
    // changed on its own.
    setVisible(!badges.isEmpty());
}

}  // namespace quillory::screen
