#pragma once

#include "platform/platform.h"

class QMainWindow;

namespace quillory::screen {

// The app's entry: puts the application root into `window`. `platform` outlives the window.
void setUpMainWindow(QMainWindow& window, platform::Platform& platform);

}  // namespace quillory::screen
