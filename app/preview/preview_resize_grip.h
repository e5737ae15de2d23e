#pragma once
// A 22 × 22 grip over one lower corner of the preview panel; dragging it reports each
// pointer movement.

#include "preview/drag_surface.h"

namespace quillory::preview {

class PreviewResizeGrip : public DragSurface {
    Q_OBJECT

public:
    enum class Corner { LowerLeft, LowerRight };

    explicit PreviewResizeGrip(Corner corner, QWidget* parent = nullptr);
    Corner corner() const { return corner_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Corner corner_;
};

}  // namespace quillory::preview
