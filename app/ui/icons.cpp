#include "icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace quillory::ui::icons {

namespace {

// A sheet with a folded corner, in the 24 × 24 design box.
QPainterPath pagePath() {
    QPainterPath page;
    page.moveTo(6, 2.5);
    page.lineTo(14, 2.5);
    page.lineTo(19, 7.5);
    page.lineTo(19, 21.5);
    page.lineTo(6, 21.5);
    page.closeSubpath();
    return page;
}

// Draws one shape into a 24 × 24 design box.
void paintShape(QPainter& p, Shape shape, const QColor& color) {
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (shape) {
        case Shape::PdfDocumentOutlined:
        case Shape::PdfDocumentFilled: {
            const QPainterPath page = pagePath();
            if (shape == Shape::PdfDocumentFilled) {
                p.setBrush(color);
            }
            p.drawPath(page);
            const QColor ink = shape == Shape::PdfDocumentFilled ? QColor(Qt::white) : color;
            p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(9, 12), QPointF(16, 12));
            p.drawLine(QPointF(9, 15), QPointF(16, 15));
            p.drawLine(QPointF(9, 18), QPointF(13.5, 18));
            break;
        }
        case Shape::Settings: {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            QPainterPath gear;
            const QPointF c(12, 12);
            for (int i = 0; i < 8; ++i) {
                const double a = i * M_PI / 4.0;
                QPainterPath tooth;
                tooth.addRect(QRectF(-2.2, -10.5, 4.4, 5));
                QTransform t;
                t.translate(c.x(), c.y());
                t.rotateRadians(a);
                gear.addPath(t.map(tooth));
            }
            gear.addEllipse(c, 7.2, 7.2);
            QPainterPath hole;
            hole.addEllipse(c, 3.2, 3.2);
            p.drawPath(gear.simplified().subtracted(hole));
            break;
        }
        case Shape::Folder: {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            QPainterPath folder;
            folder.moveTo(2.5, 5);
            folder.lineTo(9.5, 5);
            folder.lineTo(11.5, 7);
            folder.lineTo(21.5, 7);
            folder.lineTo(21.5, 19.5);
            folder.lineTo(2.5, 19.5);
            folder.closeSubpath();
            p.drawPath(folder);
            break;
        }
        case Shape::FileOpen: {
            const QPainterPath page = pagePath();
            p.drawPath(page);
            p.drawLine(QPointF(12.5, 18), QPointF(12.5, 10.5));
            p.drawLine(QPointF(9.5, 13.5), QPointF(12.5, 10.5));
            p.drawLine(QPointF(15.5, 13.5), QPointF(12.5, 10.5));
            break;
        }
        case Shape::CheckCircle: {
            p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
            p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath tick;
            tick.moveTo(7.5, 12.5);
            tick.lineTo(10.7, 15.7);
            tick.lineTo(16.8, 9);
            p.drawPath(tick);
            break;
        }
        case Shape::Search:
            p.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawEllipse(QPointF(10, 10), 6, 6);
            p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
            break;
        case Shape::DropDown: {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            QPainterPath arrow;
            arrow.moveTo(7, 10);
            arrow.lineTo(17, 10);
            arrow.lineTo(12, 15);
            arrow.closeSubpath();
            p.drawPath(arrow);
            break;
        }
        case Shape::Error: {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            QPainterPath mark;
            mark.addEllipse(QPointF(12, 12), 10, 10);
            QPainterPath bang;
            bang.addRoundedRect(QRectF(10.8, 6, 2.4, 8), 1.2, 1.2);
            bang.addEllipse(QPointF(12, 17), 1.4, 1.4);
            p.drawPath(mark.subtracted(bang));
            break;
        }
        case Shape::Close:
            p.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
            p.drawLine(QPointF(17.5, 6.5), QPointF(6.5, 17.5));
            break;
    }
}

class ShapeEngine : public QIconEngine {
public:
    ShapeEngine(Shape shape, QColor color) : shape_(shape), color_(color) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor color = color_;
        if (mode == QIcon::Disabled) {
            color.setAlphaF(0.38f);
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 24.0, rect.height() / 24.0);
        paintShape(*painter, shape_, color);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        QPixmap image(size * scale);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return image;
    }

    QIconEngine* clone() const override { return new ShapeEngine(shape_, color_); }

private:
    Shape shape_;
    QColor color_;
};

}  // namespace

QIcon icon(Shape shape, const QColor& color) {
    return QIcon(new ShapeEngine(shape, color));  // QIcon takes ownership of the engine
}

}  // namespace quillory::ui::icons
