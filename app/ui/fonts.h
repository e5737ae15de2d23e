#pragma once
// The type faces the app uses beyond the default one.

#include <QFont>

namespace quillory::ui {

// The monospace family used for values (Japanese included).
QFont monospaceFont(int pixelSize);

}  // namespace quillory::ui
