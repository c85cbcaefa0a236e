// Whether a top-level window's size is still the layer's guess: shown
// maximised, the window manager's answer came only after the layer stopped
// waiting for it. What was sized from the guess follows the answer.
#pragma once

#include "platform/ui/wintypes.h"

namespace mirt_ui {

// True from the guess until the window manager has framed the window.
bool SizeAwaitsWindowManager(HWND top);

}  // namespace mirt_ui
