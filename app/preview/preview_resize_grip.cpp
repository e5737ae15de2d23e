#include "preview/preview_resize_grip.h"

#include "preview/preview_geometry.h"
#include "preview/preview_icons.h"

#include <QMouseEvent>
#include <QPainter>

namespace quillory::preview {

PreviewResizeGrip::PreviewResizeGrip(Corner corner, QWidget* parent)
    : QWidget(parent), corner_(corner) {
    const int side = int(kPreviewGripSize);
    setFixedSize(side, side);
    setCursor(corner == Corner::LowerRight ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
}

void PreviewResizeGrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    const int iconSize = 16;
    const QIcon icon = preview_icons::openInFull(QColor(0, 0, 0, 150), iconSize,
                                                 devicePixelRatioF(), corner_ == Corner::LowerLeft);
    const QRect area((width() - iconSize) / 2, (height() - iconSize) / 2, iconSize, iconSize);
    icon.paint(&painter, area);
}

void PreviewResizeGrip::mousePressEvent(QMouseEvent* event) {
    if (!drag_.press(*event)) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
}

void PreviewResizeGrip::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_.active()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    if (const auto delta = drag_.move(*event)) {
        Q_EMIT dragged(*delta);
    }
}

void PreviewResizeGrip::mouseReleaseEvent(QMouseEvent* event) {
    if (drag_.release(*event)) {
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace quillory::preview
