#pragma once
// Where the main window goes: its size, its limits, and the centring on the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace quillory::host {

inline constexpr QSize mainWindowSize{1400, 900};
inline constexpr QSize mainWindowMinimumSize{1000, 700};

// The top-left corner that centres a window of `size` in `available`; a window larger than
// the screen starts at the available area's top-left so its title bar stays reachable.
QPoint centredOrigin(QSize size, QRect available);

}  // namespace quillory::host
