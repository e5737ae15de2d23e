/*
 * Draws one resize grip as a rounded fill with a centred arrows icon, mirrored for the lower-left
 * corner, and shows the diagonal resize cursor that matches its corner; the dragging comes from
 * DragSurface.
 */
#include "preview/preview_resize_grip.h"

#include "preview/preview_geometry.h"
#include "ui/colors.h"
#include "ui/icons.h"

#include <QMouseEvent>
#include <QPainter>

namespace quillory::preview {

PreviewResizeGrip::PreviewResizeGrip(Corner corner, QWidget* parent)
    : DragSurface(parent), corner_(corner) {
    const int side = int(kPreviewGripSize);
    setFixedSize(side, side);
    // SizeFDiag runs from top-left to bottom-right, the direction a lower-right corner moves in.
    setCursor(corner == Corner::LowerRight ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
}

void PreviewResizeGrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::color(ui::Role::GripFill));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    const int iconSize = 16;
    // Mirrored at the lower-left corner, so the arrows lean the other way.
    const QIcon icon =
        ui::icon(ui::Icon::OpenInFull, ui::color(ui::Role::GripIcon),
                 corner_ == Corner::LowerLeft ? ui::Flip::Horizontal : ui::Flip::None);
    // With a side of 22, the icon starts at (22 − 16) / 2 = 3 on each axis.
    const QRect area((width() - iconSize) / 2, (height() - iconSize) / 2, iconSize, iconSize);
    icon.paint(&painter, area);
}

}  // namespace quillory::preview
