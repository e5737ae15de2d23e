/*
 * Sizes the main window against a screen's available area and finds the corner that centres it
 * there.
 */
#include "window_geometry.h"

#include <algorithm>

namespace quillory::host {

QSize initialWindowSize(QRect available) {
    return mainWindowSize.boundedTo(available.size()).expandedTo(mainWindowMinimumSize);
}

QPoint centredOrigin(QSize size, QRect available) {
    const int x = available.x() + (available.width() - size.width()) / 2;
    const int y = available.y() + (available.height() - size.height()) / 2;
    // A window wider than the area gives a negative offset that is clamped. Example: a 1000-wide
    // window in an 800-wide area at x 0 gives -100, moved to 0.
    return QPoint(std::max(x, available.x()), std::max(y, available.y()));
}

}  // namespace quillory::host
