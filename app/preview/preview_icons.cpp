/*
 * Draws each icon with QPainter on a transparent pixmap through one helper that maps a 24-unit
 * design grid to the requested logical size and device pixel ratio. The pixmap is then wrapped in
 * a QIcon or a QCursor. Strokes use round caps and joins; the cursor is drawn twice, once wide and
 * light, then narrow and dark.
 */
#include "preview/preview_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace quillory::preview::preview_icons {

namespace {

// Draws on a 24 × 24 canvas scaled to `size` logical pixels.
QPixmap drawn(int size, qreal ratio, const std::function<void(QPainter&)>& draw) {
    // The pixmap holds size × ratio device pixels and carries the ratio, so it still measures size
    // logical pixels: size 16 at ratio 2 is 32 × 32 pixels.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 24-unit grid onto the canvas, for example 16 / 24 ≈ 0.667 for a 16-pixel icon; pen
    // widths scale with it.
    painter.scale(size / 24.0, size / 24.0);
    draw(painter);
    return pixmap;
}

QPen strokePen(QColor colour, double width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

}  // namespace

QIcon dragHandle(QColor colour, int size, qreal ratio) {
    return QIcon(drawn(size, ratio, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // Two columns by three rows: six dots of radius 2.
        for (const double x : {9.0, 15.0}) {
            for (const double y : {6.0, 12.0, 18.0}) {
                p.drawEllipse(QPointF(x, y), 2.0, 2.0);
            }
        }
    }));
}

QIcon fitPage(QColor colour, int size, qreal ratio) {
    return QIcon(drawn(size, ratio, [&](QPainter& p) {
        p.setPen(strokePen(colour, 2.0));
        // Four corner brackets around a frame.
        p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(3, 4), QPointF(7, 4)}));
        p.drawPolyline(QPolygonF({QPointF(17, 4), QPointF(21, 4), QPointF(21, 8)}));
        p.drawPolyline(QPolygonF({QPointF(21, 16), QPointF(21, 20), QPointF(17, 20)}));
        p.drawPolyline(QPolygonF({QPointF(7, 20), QPointF(3, 20), QPointF(3, 16)}));
        // The small frame sits inside the brackets, clear of their ends.
        p.drawRoundedRect(QRectF(7.5, 8, 9, 8), 1, 1);
    }));
}

QIcon close(QColor colour, int size, qreal ratio) {
    return QIcon(drawn(size, ratio, [&](QPainter& p) {
        p.setPen(strokePen(colour, 2.2));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    }));
}

QIcon openInFull(QColor colour, int size, qreal ratio, bool mirrored) {
    return QIcon(drawn(size, ratio, [&](QPainter& p) {
        if (mirrored) {
            // Translating before scaling maps x to 24 − x, mirroring about the grid's vertical
            // centre line.
            p.translate(24, 0);
            p.scale(-1, 1);
        }
        p.setPen(strokePen(colour, 2.0));
        p.drawLine(QPointF(6, 18), QPointF(18, 6));
        p.drawPolyline(QPolygonF({QPointF(12, 5), QPointF(19, 5), QPointF(19, 12)}));
        p.drawPolyline(QPolygonF({QPointF(5, 12), QPointF(5, 19), QPointF(12, 19)}));
    }));
}

QCursor zoomInCursor() {
    constexpr int kSize = 24;
    const QPixmap pixmap = drawn(kSize, 1.0, [](QPainter& p) {
        // A white outline under a dark drawing keeps the cursor visible on any page.
        for (const auto& [colour, extra] :
             {std::pair{QColor(Qt::white), 2.5}, std::pair{QColor(0x21, 0x21, 0x21), 0.0}}) {
            // The white pass comes first, so the dark pass of the same shapes lies on top with a
            // 1.25-unit white rim on each side.
            p.setPen(strokePen(colour, 2.0 + extra));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
            p.setPen(strokePen(colour, 3.0 + extra));
            p.drawLine(QPointF(15, 15), QPointF(21, 21));
            p.setPen(strokePen(colour, 1.8 + extra));
            p.drawLine(QPointF(10, 7), QPointF(10, 13));
            p.drawLine(QPointF(7, 10), QPointF(13, 10));
        }
    });
    // At size 24 and ratio 1 the grid maps one to one, so the hot spot is given in grid units.
    return QCursor(pixmap, 10, 10);
}

}  // namespace quillory::preview::preview_icons
