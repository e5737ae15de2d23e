#pragma once
// A widget the user drags with the left button: it reports each pointer movement, and lets
// subclasses react when a drag starts and ends (a cursor, say).

#include "preview/pointer_drag.h"

#include <QPointF>
#include <QWidget>

namespace quillory::preview {

class DragSurface : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

Q_SIGNALS:
    void dragged(QPointF delta);

protected:
    virtual void dragStarted() {}
    virtual void dragEnded() {}

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PointerDrag drag_;
};

}  // namespace quillory::preview
