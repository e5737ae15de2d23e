/*
 * Passes mouse events to a PointerDrag and turns its answers into the start and end hooks and a
 * dragged signal for each movement. Events the drag does not claim get QWidget's default handling.
 */
#include "preview/drag_surface.h"

namespace quillory::preview {

void DragSurface::mousePressEvent(QMouseEvent* event) {
    if (!drag_.press(*event)) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragStarted();
    event->accept();
}

void DragSurface::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_.active()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    if (const auto delta = drag_.move(*event)) {
        Q_EMIT dragged(*delta);
    }
}

void DragSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (drag_.release(*event)) {
        dragEnded();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace quillory::preview
