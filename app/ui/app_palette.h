#pragma once
// The widget palette built from the colour roles, for the application and its root widget.

#include <QPalette>

namespace quillory::ui {

QPalette applicationPalette();

}  // namespace quillory::ui
