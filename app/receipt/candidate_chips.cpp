#include "candidate_chips.h"

#include "candidate_chip.h"
#include "candidate_list_popup.h"
#include "ui/chip_fit.h"
#include "ui/colors.h"
#include "ui/flow_layout.h"

#include <QPushButton>
#include <QResizeEvent>

namespace quillory::screen {

namespace {

constexpr int kSpacing = 8;

constexpr int kMorePadding = 14;

QString moreText(qsizetype count) {
    return QStringLiteral("ほか %1 件").arg(count);
}

QList<int> chipWidths(const QStringList& candidates) {
    QList<int> widths;
    widths.reserve(candidates.size());
    for (const QString& candidate : candidates) {
        widths.append(CandidateChip::widthFor(candidate));
    }
    return widths;
}

}  // namespace

CandidateChips::CandidateChips(QWidget* parent) : QWidget(parent) {
    flow_ = new ui::FlowLayout(this, kSpacing);
    more_ = new QPushButton(this);
    more_->setObjectName(QStringLiteral("moreCandidates"));
    more_->setCursor(Qt::PointingHandCursor);
    more_->setFocusPolicy(Qt::StrongFocus);
    more_->setAutoDefault(false);
    more_->setFixedHeight(CandidateChip::kHeight);
    more_->setStyleSheet(
        QStringLiteral("#moreCandidates { border: 1.5px dashed %2; border-radius: 15px;"
                       " padding: 0 14px; color: %1; background: transparent; }"
                       " #moreCandidates:hover, #moreCandidates:focus { background: %3; }")
            .arg(ui::css(ui::Role::Primary), ui::css(ui::Role::Outline),
                 ui::css(ui::Role::ChipFill)));
    more_->hide();
    connect(more_, &QPushButton::clicked, this, &CandidateChips::openRest);
    // The rows follow the width they are given; the minimum is one row whatever the width, so
    // that a scroll bar appearing (and narrowing the form) can't change what the form needs and
    // make the bar go again.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CandidateChips::show(const QStringList& candidates, const QString& selected) {
    if (candidates != candidates_) {
        candidates_ = candidates;
        selected_ = selected;
        rebuild();
        return;
    }
    if (selected != selected_) {
        selected_ = selected;
        for (CandidateChip* chip : chips_) {
            chip->setSelected(chip->text() == selected_);
        }
    }
}

void CandidateChips::setMaxRows(int rows) {
    if (rows != maxRows_) {
        maxRows_ = rows;
        rebuild();
    }
}

int CandidateChips::moreWidth() const {
    // Sized for the longest count it can show, so the fit does not depend on the count.
    return more_->fontMetrics().horizontalAdvance(moreText(candidates_.size())) + 2 * kMorePadding +
           4;
}

qsizetype CandidateChips::fittingCount(int width) const {
    return ui::chipsThatFit(chipWidths(candidates_), moreWidth(), {width, kSpacing, maxRows_});
}

void CandidateChips::rebuild() {
    if (list_) {
        list_->close();
    }
    flow_->removeWidget(more_);
    flow_->clear();
    chips_.clear();
    shownCount_ = fittingCount(width());
    for (const QString& candidate : candidates_.first(shownCount_)) {
        auto* chip = new CandidateChip(candidate == selected_, candidate, this);
        connect(chip, &QAbstractButton::clicked, this,
                [this, candidate] { Q_EMIT chosen(candidate); });
        flow_->addWidget(chip);
        chip->show();  // at once, not when the layout's queued show arrives
        chips_.append(chip);
    }
    const qsizetype rest = candidates_.size() - shownCount_;
    if (rest > 0) {
        more_->setText(moreText(rest));
        more_->setFixedWidth(moreWidth());
        flow_->addWidget(more_);
        more_->show();
    } else {
        more_->hide();
    }
    setVisible(!candidates_.isEmpty());
    updateGeometry();
    Q_EMIT rebuilt();
}

int CandidateChips::heightForWidth(int width) const {
    if (candidates_.isEmpty()) {
        return 0;
    }
    const QList<int> widths = chipWidths(candidates_);
    const ui::ChipRowGeometry geometry{width, kSpacing, maxRows_};
    const qsizetype shown = ui::chipsThatFit(widths, moreWidth(), geometry);
    const int rows = chipRowsUsed(widths, shown, moreWidth(), geometry);
    return rows * CandidateChip::kHeight + (rows - 1) * kSpacing;
}

QSize CandidateChips::sizeHint() const {
    // The width the chips would like is whatever they get: a hint that followed the current
    // width would feed back into the scroll area's decision to show its bar.
    const int width = this->width() > 0 ? this->width() : 300;
    return {0, heightForWidth(width)};
}

QSize CandidateChips::minimumSizeHint() const {
    return {0, candidates_.isEmpty() ? 0 : CandidateChip::kHeight};
}

void CandidateChips::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width() &&
        fittingCount(event->size().width()) != shownCount_) {
        rebuild();
    }
}

QList<QWidget*> CandidateChips::focusOrder() const {
    QList<QWidget*> order(chips_.cbegin(), chips_.cend());
    if (!more_->isHidden()) {
        order.append(more_);
    }
    return order;
}

void CandidateChips::openRest() {
    if (list_) {
        return;
    }
    list_ = new CandidateListPopup(candidates_.mid(shownCount_), selected_, this);
    connect(list_, &CandidateListPopup::chosen, this, &CandidateChips::chosen);
    list_->popUpBelow(more_);
}

}  // namespace quillory::screen
