#pragma once
// Where the main window goes: its size, its limits, and the centring on the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace quillory::host {

inline constexpr QSize mainWindowSize{1400, 900};
inline constexpr QSize mainWindowMinimumSize{1000, 700};

// The first size of the main window: its usual size where the screen's available area holds
// it, else that area, never below the minimum size.
QSize initialWindowSize(QRect available);

// The top-left corner that centres a window of `size` in `available`; a window larger than
// the screen starts at the available area's top-left so its title bar stays reachable.
QPoint centredOrigin(QSize size, QRect available);

}  // namespace quillory::host
