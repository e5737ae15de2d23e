/*
 * Draws the candidate chips by hand and provides the shared monospace font. A chip's look depends
 * on its selected flag, fixed at construction, and on a hover flag kept by the enter and leave
 * events. _buildChip connects a click to a callback.
 */
#include "candidate_chip.h"

#include "color_scheme.h"

#include <QPainter>

namespace quillory::screen {

namespace {
constexpr int kPaddingX = 14;
constexpr int kHeight = 34;
constexpr qreal kBorder = 1.5;
}  // namespace

// The families are tried in order, with the Monospace hint as the last resort when none of them is
// installed.
QFont monospaceFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    return font;
}

CandidateChip::CandidateChip(bool selected, const QString& label, QWidget* parent)
    : QAbstractButton(parent), selected_(selected) {
    setObjectName(QStringLiteral("chip"));
    setText(label);
    QFont font = monospaceFont(14);
    // Set before sizeHint reads fontMetrics, so a selected chip is measured in bold.
    font.setBold(selected);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    // The chip can be reached with Tab but takes no focus from a click.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

QSize CandidateChip::sizeHint() const {
    // The text width plus 14px on each side, at a fixed height of 34px.
    return {fontMetrics().horizontalAdvance(text()) + 2 * kPaddingX, kHeight};
}

void CandidateChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half the 1.5px pen so the stroke, which is centred on the path, stays inside the
    // widget.
    const QRectF pill =
        QRectF(rect()).adjusted(kBorder / 2, kBorder / 2, -kBorder / 2, -kBorder / 2);
    // At the 34px hint the pill is 32.5px high, so the radius is 16.25 and both ends are full
    // half-circles; the cap of 20 matters only for taller chips.
    const qreal radius = std::min<qreal>(20.0, pill.height() / 2);
    const QColor fill = selected_  ? colors::kPrimary
                        : hovered_ ? QColor(0xE0, 0xE0, 0xE0)
                                   : QColor(0xEE, 0xEE, 0xEE);
    const QColor frame = selected_ ? colors::kPrimary : QColor(0xBD, 0xBD, 0xBD);
    painter.setPen(QPen(frame, kBorder));
    painter.setBrush(fill);
    painter.drawRoundedRect(pill, radius, radius);
    if (hasFocus()) {
        painter.setPen(QPen(colors::kVendor, 1.0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A dotted focus ring 2px inside the border, with the radius reduced to match.
        painter.drawRoundedRect(pill.adjusted(2, 2, -2, -2), radius - 2, radius - 2);
    }
    painter.setPen(selected_ ? QColor(Qt::white) : QColor(0x21, 0x21, 0x21));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void CandidateChip::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CandidateChip::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

CandidateChip* _buildChip(bool selected, const QString& label, std::function<void()> onClick,
                          QWidget* parent) {
    auto* chip = new CandidateChip(selected, label, parent);
    // The chip is the connection's context, so the connection ends with the chip; an empty
    // function is skipped.
    QObject::connect(chip, &QAbstractButton::clicked, chip, [action = std::move(onClick)] {
        if (action) {
            action();
        }
    });
    return chip;
}

}  // namespace quillory::screen
