/*
 * Pure functions that place the floating preview panel and resize it from its lower grips, in
 * logical window pixels. The anonymous bounded helper clamps a value to a range and returns
 * nullopt when the range is empty. Both resize functions pass that nullopt on, so the caller
 * leaves the panel as it was.
 */
#include "screen/preview/preview_geometry.h"

#include <algorithm>

namespace quillory::screen {

namespace {

// A bound whose lower end lies above its upper end admits no value.
std::optional<double> bounded(double value, double lower, double upper) {
    if (lower > upper) {
        return std::nullopt;
    }
    // std::clamp is undefined when lower exceeds upper, which is why that case is returned early.
    return std::clamp(value, lower, upper);
}

}  // namespace

QPointF firstPreviewOffset(QSizeF window, QSizeF panelSize) {
    // Example: a 1000 wide window and a 300 wide panel give x = 1000 − 300 − 24 = 676 and y = 90.
    // A panel wider than the window minus 24 gives a negative x, clamped to 0.
    const double x = window.width() - panelSize.width() - kPreviewFirstRightMargin;
    return {std::clamp(x, 0.0, std::max(window.width(), 0.0)), kPreviewFirstTop};
}

QPointF displayedPreviewPosition(QPointF storedOffset, QSizeF window) {
    // At least 60 pixels of window stay right of and below the drawn top-left corner. Example: in
    // 800×600, stored (900, −20) is drawn at (740, 0).
    const double maxLeft = std::max(window.width() - kPreviewEdgeMargin, 0.0);
    const double maxTop = std::max(window.height() - kPreviewEdgeMargin, 0.0);
    return {std::clamp(storedOffset.x(), 0.0, maxLeft), std::clamp(storedOffset.y(), 0.0, maxTop)};
}

std::optional<QSizeF> resizedFromLowerRight(QSizeF size, QPointF displayed, QPointF delta,
                                            QSizeF window) {
    // Example: window 1000, drawn x 700, width 250, delta.x 100 gives 350, clamped to 1000 − 700 −
    // 8 = 292. Less than 200 of room yields nullopt.
    const auto width = bounded(size.width() + delta.x(), kPreviewMinWidth,
                               window.width() - displayed.x() - kPreviewResizeMargin);
    const auto height = bounded(size.height() + delta.y(), kPreviewMinHeight,
                                window.height() - displayed.y() - kPreviewResizeMargin);
    if (!width || !height) {
        return std::nullopt;
    }
    return QSizeF(*width, *height);
}

std::optional<PreviewResize> resizedFromLowerLeft(QSizeF size, QPointF displayed,
                                                  QPointF storedOffset, QPointF delta,
                                                  QSizeF window) {
    // The right edge is fixed, so moving the pointer left (negative delta.x) widens the panel.
    // Width is capped at right, so the left edge never passes 0. Example: drawn x 400, width 300,
    // delta.x −50 gives width 350 and left 350.
    const double right = displayed.x() + size.width();
    const auto width = bounded(size.width() - delta.x(), kPreviewMinWidth, right);
    const auto height = bounded(size.height() + delta.y(), kPreviewMinHeight,
                                window.height() - displayed.y() - kPreviewResizeMargin);
    if (!width || !height) {
        return std::nullopt;
    }
    const auto left = bounded(right - *width, 0.0, window.width());
    if (!left) {
        return std::nullopt;
    }
    return PreviewResize{QPointF(*left, storedOffset.y()), QSizeF(*width, *height)};
}

}  // namespace quillory::screen
