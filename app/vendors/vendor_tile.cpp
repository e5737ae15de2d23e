/*
 * A picker row is a frame holding a word-wrapped label in a horizontal layout, with optional
 * widgets placed before or after it; hover is painted by hand, and a click is a left press and
 * release both on the tile.
 */
#include "vendor_tile.h"

#include "ui/colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace quillory::vendors {

VendorTile::VendorTile(Kind kind, const QString& text, QWidget* parent)
    : QFrame(parent), kind_(kind) {
    setObjectName(QStringLiteral("vendorTile"));
    setCursor(Qt::PointingHandCursor);
    label_ = new QLabel(text, this);
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    // Presses on the text fall through to the tile, so they reach mousePressEvent and count as
    // clicks.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Names are drawn in the window's own font, Latin and Japanese alike.
    if (kind == Kind::AddRow) {
        QFont font = label_->font();
        font.setItalic(true);
        label_->setFont(font);
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(label_, 1);
}

QString VendorTile::text() const {
    return label_->text();
}

void VendorTile::setTrailing(QWidget* widget) {
    widget->setParent(this);
    // addWidget appends, placing the widget after the label and any earlier trailing widgets; the
    // cast relies on the constructor having installed a QHBoxLayout.
    static_cast<QHBoxLayout*>(layout())->addWidget(widget, 0, Qt::AlignVCenter);
}

void VendorTile::setLeading(QWidget* widget) {
    widget->setParent(this);
    static_cast<QHBoxLayout*>(layout())->insertWidget(0, widget, 0, Qt::AlignVCenter);
}

void VendorTile::paintEvent(QPaintEvent* event) {
    // The hover highlight is painted here rather than by a style sheet: the picker rebuilds
    // some two hundred tiles on every key, and style sheets make that slow.
    if (underMouse()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::color(ui::Role::TileHover));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    // The highlight is drawn first so the frame's own painting lands on top of it.
    QFrame::paintEvent(event);
}

void VendorTile::enterEvent(QEnterEvent* event) {
    // Repainting on enter and leave lets the changed underMouse() result show.
    update();
    QFrame::enterEvent(event);
}

void VendorTile::leaveEvent(QEvent* event) {
    update();
    QFrame::leaveEvent(event);
}

void VendorTile::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void VendorTile::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the tile after dragging off it, or a press by another button, gives no
    // click.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) {
        Q_EMIT clicked();
    }
}

}  // namespace quillory::vendors
