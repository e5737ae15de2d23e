#pragma once
// Placement and resizing of the floating preview panel, in logical pixels of the screen body
// the panel floats over (the area under the app bar, origin at its top-left corner).

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace quillory::preview {

inline constexpr double kPreviewMinWidth = 200.0;
inline constexpr double kPreviewMinHeight = 260.0;
inline constexpr double kPreviewFirstRightMargin = 24.0;
inline constexpr double kPreviewFirstTop = 90.0;
inline constexpr double kPreviewResizeMargin = 8.0;
inline constexpr double kPreviewGripSize = 22.0;

// Where the panel goes the first time it is shown: x = body width − panel width − 24, bounded
// to 0 … body width, and y = 90.
QPointF firstPreviewOffset(QSizeF body, QSizeF panelSize);

// The rectangle the panel is drawn in. Only the drawing is bounded, never the stored offset
// and size, so a panel dragged past an edge waits there until the pointer comes back, and a
// panel shrunk with the window gets its size back when the window grows again.
// Size: the stored size, at most the body's size but never below the minimum size.
// Left: the stored x bounded to 0 … body width − drawn width; top: the stored y bounded to
// 0 … body height − drawn height. In a body smaller than the minimum size the panel is cut:
// its right edge stays on the body's right edge and its top on the body's top, so the header
// with the fit-page and close buttons stays in reach.
QRectF displayedPreviewRect(QPointF storedOffset, QSizeF storedSize, QSizeF body);

// The offset and size to store after a resize. The offset is the drawn position (the
// lower-left grip moves its x): the edges a grip does not move stay where they are drawn.
struct PreviewResize {
    QPointF offset;
    QSizeF size;
};

// One pointer movement `delta` on the lower-right grip of the panel drawn at `displayed`.
// Width + dx is bounded to the minimum … max(body width − left − 8, drawn width), height + dy
// the same way: the lower-right corner grows no closer than 8 to the body's edges, and a
// panel already closer (moved flush against an edge) keeps its size rather than jump smaller.
// nullopt when no size within the bounds exists: nothing changes then.
std::optional<PreviewResize> resizedFromLowerRight(QRectF displayed, QPointF delta, QSizeF body);

// One pointer movement on the lower-left grip: the drawn right edge R stays where it is.
// Width − dx is bounded to the minimum … R, so the left edge stops at the body's left edge;
// the height is bounded as for the lower-right grip. nullopt when nothing may change.
std::optional<PreviewResize> resizedFromLowerLeft(QRectF displayed, QPointF delta, QSizeF body);

}  // namespace quillory::preview
