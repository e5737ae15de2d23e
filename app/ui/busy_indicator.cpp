/*
 * Draws a 20-pixel spinner: a 270-degree arc whose start angle a 16 ms timer advances by 8 degrees
 * per tick, repainting each time.
 */
#include "busy_indicator.h"

#include "ui/colors.h"

#include <QPainter>

namespace quillory::ui {

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent) {
    setFixedSize(20, 20);
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // At 8 degrees per 16 ms tick, a full turn takes 45 ticks, about 0.72 s.
        angle_ = (angle_ + 8) % 360;
        update();
    });
    // Hidden until setRunning(true).
    hide();
}

void BusyIndicator::setRunning(bool running) {
    if (running) {
        timer_.start();
        show();
    } else {
        timer_.stop();
        hide();
    }
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ui::color(ui::Role::Primary), 2.5, Qt::SolidLine, Qt::RoundCap));
    const QRectF box = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    // QPainter angles are in sixteenths of a degree. Negating angle_ moves the arc clockwise as
    // angle_ grows. The 2.5-pixel inset keeps the pen's round caps inside the widget.
    painter.drawArc(box, -angle_ * 16, 270 * 16);
}

}  // namespace quillory::ui
