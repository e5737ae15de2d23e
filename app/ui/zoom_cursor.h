#pragma once
// The pointer over a page that a double click zooms into.

#include <QCursor>

namespace quillory::ui {

// The zoom-in icon in dark ink with a light halo; its hot spot is the lens centre.
QCursor zoomInCursor();

}  // namespace quillory::ui
