#include "focus_ring.h"

#include "colors.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>

namespace quillory::ui {

FocusRing::FocusRing(QWidget* root) : QObject(root), root_(root) {
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* /*old*/, QWidget* now) { focusMoved(now); });
}

bool FocusRing::drawsRingOn(const QWidget* widget) {
    if (widget == nullptr || qobject_cast<const QLineEdit*>(widget) != nullptr ||
        qobject_cast<const QAbstractScrollArea*>(widget) != nullptr) {
        return false;
    }
    // Buttons of every kind (push, tool, check boxes as switches) and custom controls that
    // take focus from the keyboard (chips, the "more" chip).
    return qobject_cast<const QAbstractButton*>(widget) != nullptr ||
           (widget->focusPolicy() & Qt::TabFocus) != 0;
}

bool FocusRing::isInside(const QWidget* widget) const {
    for (const QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
        if (at == root_) {
            return true;
        }
    }
    return false;
}

void FocusRing::focusMoved(QWidget* now) {
    if (ringed_) {
        ringed_->removeEventFilter(this);
        ringed_->update();
        ringed_ = nullptr;
    }
    if (now != nullptr && isInside(now) && drawsRingOn(now)) {
        ringed_ = now;
        now->installEventFilter(this);
        now->update();
    }
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint || watched != ringed_.data()) {
        return QObject::eventFilter(watched, event);
    }
    QWidget* widget = ringed_.data();
    // The control paints itself first; the ring goes on top, inside its edges, so it is never
    // clipped by a layout or a scroll area.
    static_cast<QObject*>(widget)->event(event);
    if (widget->hasFocus()) {
        QPainter painter(widget);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(color(Role::Vendor));
        pen.setWidthF(2.0);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const qreal radius = std::min(8.0, std::min(widget->width(), widget->height()) / 2.0 - 1);
        painter.drawRoundedRect(QRectF(widget->rect()).adjusted(1, 1, -1, -1), radius, radius);
    }
    return true;
}

}  // namespace quillory::ui
