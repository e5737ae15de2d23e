#pragma once
// Placement and resizing of the floating preview panel, in logical pixels of the window.

#include <QPointF>
#include <QSizeF>
#include <optional>

namespace quillory::screen {

inline constexpr double kPreviewMinWidth = 200.0;
inline constexpr double kPreviewMinHeight = 260.0;
inline constexpr double kPreviewFirstRightMargin = 24.0;
inline constexpr double kPreviewFirstTop = 90.0;
inline constexpr double kPreviewEdgeMargin = 60.0;
inline constexpr double kPreviewResizeMargin = 8.0;
inline constexpr double kPreviewGripSize = 22.0;

// Where the panel goes the first time it is shown: near the top-right corner.
QPointF firstPreviewOffset(QSizeF window, QSizeF panelSize);

// The position the panel is drawn at. Only the drawing is bounded, never the stored offset,
// so a panel dragged past an edge waits there until the pointer comes back.
QPointF displayedPreviewPosition(QPointF storedOffset, QSizeF window);

// One pointer movement `delta` on the lower-right grip; `displayed` is the drawn position.
// nullopt when the window leaves no room for the minimum size: nothing changes then.
std::optional<QSizeF> resizedFromLowerRight(QSizeF size, QPointF displayed, QPointF delta,
                                            QSizeF window);

struct PreviewResize {
    QPointF offset;
    QSizeF size;
};

// One pointer movement on the lower-left grip: the right edge stays where it is drawn and the
// stored y is kept. nullopt when nothing may change.
std::optional<PreviewResize> resizedFromLowerLeft(QSizeF size, QPointF displayed,
                                                  QPointF storedOffset, QPointF delta,
                                                  QSizeF window);

}  // namespace quillory::screen
