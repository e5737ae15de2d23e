/*
 * Draws one candidate as a pill-shaped button by itself rather than through a style sheet.
 * paintEvent fills and outlines a rounded rectangle according to the selected and hovered flags,
 * adds a dotted inner ring while focused, and centres the text. The font turns bold while
 * selected, but widthFor always measures with the bold font, so sizeHint does not change with
 * selection. enterEvent and leaveEvent track hover, and Return or Enter clicks the chip as Space
 * does.
 */
#include "candidate_chip.h"

#include "ui/colors.h"
#include "ui/fonts.h"

#include <QKeyEvent>
#include <QPainter>

namespace quillory::screen {

namespace {
// Horizontal padding on each side of the label.
constexpr int kPaddingX = 14;
constexpr qreal kBorder = 1.5;

QFont chipFont(bool selected) {
    QFont font = ui::monospaceFont(14);
    font.setBold(selected);
    return font;
}
}  // namespace

CandidateChip::CandidateChip(bool selected, const QString& label, QWidget* parent)
    : QAbstractButton(parent), selected_(selected) {
    setObjectName(QStringLiteral("chip"));
    setText(label);
    setFont(chipFont(selected));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void CandidateChip::setSelected(bool selected) {
    // Only a real change swaps the font and repaints.
    if (selected != selected_) {
        selected_ = selected;
        setFont(chipFont(selected));
        update();
    }
}

// For example, a label 60 px wide in bold gives 60 + 2×14 = 88.
int CandidateChip::widthFor(const QString& label) {
    // The bold face is the wider one.
    return QFontMetrics(chipFont(true)).horizontalAdvance(label) + 2 * kPaddingX;
}

QSize CandidateChip::sizeHint() const {
    return {widthFor(text()), kHeight};
}

void CandidateChip::keyPressEvent(QKeyEvent* event) {
    // Space is the button's own; Return and Enter choose the chip too, as in a list.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CandidateChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half the 1.5 px pen so that the stroke stays inside the widget. At kHeight 30 the
    // pill is 28.5 high, so the radius is min(20, 14.25) = 14.25, which gives fully round ends.
    const QRectF pill =
        QRectF(rect()).adjusted(kBorder / 2, kBorder / 2, -kBorder / 2, -kBorder / 2);
    const qreal radius = std::min<qreal>(20.0, pill.height() / 2);
    const QColor fill = ui::color(selected_  ? ui::Role::Primary
                                  : hovered_ ? ui::Role::ChipFillHover
                                             : ui::Role::ChipFill);
    const QColor frame = ui::color(selected_ ? ui::Role::Primary : ui::Role::ChipOutline);
    painter.setPen(QPen(frame, kBorder));
    painter.setBrush(fill);
    painter.drawRoundedRect(pill, radius, radius);
    if (hasFocus()) {
        painter.setPen(
            QPen(ui::color(selected_ ? ui::Role::OnPrimary : ui::Role::Vendor), 1.5, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // The focus ring sits 2 px inside the outline, with its radius reduced to match.
        painter.drawRoundedRect(pill.adjusted(2, 2, -2, -2), radius - 2, radius - 2);
    }
    // The text is centred in the whole widget rect, not the inset pill.
    painter.setPen(ui::color(selected_ ? ui::Role::OnPrimary : ui::Role::OnChip));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void CandidateChip::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    // The base handler still runs, so the button's own hover handling is kept.
    QAbstractButton::enterEvent(event);
}

void CandidateChip::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace quillory::screen
