/*
 * Draws each glyph as stroked lines on a 24 × 24 grid and packs it into a QIcon at one and two
 * times the requested size. The strokes are round-capped, 2 units wide, and scale with the grid.
 */
#include "vendor_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quillory::vendors {

namespace {

// Draws on a 24 × 24 grid.
void draw(QPainter& painter, Glyph glyph) {
    switch (glyph) {
        case Glyph::Magnifier:
        case Glyph::MagnifierCrossed:
            painter.drawEllipse(QPointF(10, 10), 6, 6);
            // The handle starts just outside the circle of radius 6 about 10,10 and runs
            // down-right.
            painter.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
            if (glyph == Glyph::MagnifierCrossed) {
                // The crossed variant adds one diagonal across the whole grid.
                painter.drawLine(QPointF(3, 3), QPointF(21, 21));
            }
            break;
        case Glyph::Plus:
            painter.drawLine(QPointF(12, 5), QPointF(12, 19));
            painter.drawLine(QPointF(5, 12), QPointF(19, 12));
            break;
        case Glyph::Cross:
            painter.drawLine(QPointF(6, 6), QPointF(18, 18));
            painter.drawLine(QPointF(18, 6), QPointF(6, 18));
            break;
        case Glyph::Pencil: {
            QPainterPath path;
            path.moveTo(5, 19);
            path.lineTo(6, 15);
            path.lineTo(16, 5);
            path.lineTo(19, 8);
            path.lineTo(9, 18);
            // Closed outline of the pencil body, with its tip at 5,19.
            path.closeSubpath();
            painter.drawPath(path);
            painter.drawLine(QPointF(14, 7), QPointF(17, 10));
            break;
        }
        case Glyph::Upload:
        case Glyph::Download: {
            painter.drawLine(QPointF(5, 19), QPointF(19, 19));
            painter.drawLine(QPointF(12, 4), QPointF(12, 15));
            // Upload puts the arrowhead at the top of the shaft (tip 4, wings below it at 9).
            // Download puts it at the bottom (tip 15, wings above it at 10).
            const double tip = glyph == Glyph::Upload ? 4 : 15;
            const double wing = glyph == Glyph::Upload ? 9 : 10;
            painter.drawLine(QPointF(12, tip), QPointF(7, wing));
            painter.drawLine(QPointF(12, tip), QPointF(17, wing));
            break;
        }
        case Glyph::BackArrow:
            painter.drawLine(QPointF(5, 12), QPointF(19, 12));
            painter.drawLine(QPointF(5, 12), QPointF(11, 6));
            painter.drawLine(QPointF(5, 12), QPointF(11, 18));
            break;
    }
}

}  // namespace

QIcon glyphIcon(Glyph glyph, const QColor& colour, int size) {
    QIcon icon;
    // Example for size 20: pixmaps of 20 and 40 pixels, grid scales of 0.83 and 1.67, so the
    // 2-unit pen is about 1.7 and 3.3 pixels wide. QIcon picks among them by the size asked for.
    for (const int scale : {1, 2}) {
        QPixmap pixmap(size * scale, size * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size * scale / 24.0, size * scale / 24.0);
        QPen pen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        draw(painter, glyph);
        // The painter must end before the pixmap is added to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace quillory::vendors
