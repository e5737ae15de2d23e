#pragma once
// A 22 × 22 grip over one lower corner of the preview panel; dragging it reports each
// pointer movement.

#include "preview/pointer_drag.h"

#include <QPointF>
#include <QWidget>

namespace quillory::preview {

class PreviewResizeGrip : public QWidget {
    Q_OBJECT

public:
    enum class Corner { LowerLeft, LowerRight };

    explicit PreviewResizeGrip(Corner corner, QWidget* parent = nullptr);
    Corner corner() const { return corner_; }

Q_SIGNALS:
    void dragged(QPointF delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Corner corner_;
    PointerDrag drag_;
};

}  // namespace quillory::preview
