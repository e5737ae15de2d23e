#include "preview/preview_geometry.h"

#include <algorithm>

namespace quillory::preview {

namespace {

// A bound whose lower end lies above its upper end admits no value.
std::optional<double> bounded(double value, double lower, double upper) {
    if (lower > upper) {
        return std::nullopt;
    }
    return std::clamp(value, lower, upper);
}

// The largest extent a lower-corner grip may give the panel along one axis.
double growthLimit(double body, double drawnStart, double drawnExtent) {
    return std::max(body - drawnStart - kPreviewResizeMargin, drawnExtent);
}

}  // namespace

QPointF firstPreviewOffset(QSizeF body, QSizeF panelSize) {
    const double x = body.width() - panelSize.width() - kPreviewFirstRightMargin;
    return {std::clamp(x, 0.0, std::max(body.width(), 0.0)), kPreviewFirstTop};
}

QRectF displayedPreviewRect(QPointF storedOffset, QSizeF storedSize, QSizeF body) {
    const double width = std::min(storedSize.width(), std::max(body.width(), kPreviewMinWidth));
    const double height = std::min(storedSize.height(), std::max(body.height(), kPreviewMinHeight));
    // The order of min and max decides which edge wins when the panel is wider or taller than
    // the body: the right edge (where the header's buttons are) and the top (the header).
    const double left = std::min(std::max(storedOffset.x(), 0.0), body.width() - width);
    const double top = std::max(std::min(storedOffset.y(), body.height() - height), 0.0);
    return {left, top, width, height};
}

std::optional<PreviewResize> resizedFromLowerRight(QRectF displayed, QPointF delta, QSizeF body) {
    const auto width = bounded(displayed.width() + delta.x(), kPreviewMinWidth,
                               growthLimit(body.width(), displayed.left(), displayed.width()));
    const auto height = bounded(displayed.height() + delta.y(), kPreviewMinHeight,
                                growthLimit(body.height(), displayed.top(), displayed.height()));
    if (!width || !height) {
        return std::nullopt;
    }
    return PreviewResize{displayed.topLeft(), QSizeF(*width, *height)};
}

std::optional<PreviewResize> resizedFromLowerLeft(QRectF displayed, QPointF delta, QSizeF body) {
    const double right = displayed.left() + displayed.width();
    const auto width = bounded(displayed.width() - delta.x(), kPreviewMinWidth, right);
    const auto height = bounded(displayed.height() + delta.y(), kPreviewMinHeight,
                                growthLimit(body.height(), displayed.top(), displayed.height()));
    if (!width || !height) {
        return std::nullopt;
    }
    return PreviewResize{QPointF(right - *width, displayed.top()), QSizeF(*width, *height)};
}

}  // namespace quillory::preview
