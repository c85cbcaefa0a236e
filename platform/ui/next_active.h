// Private: the window that takes activation from the active window as it
// hides or goes, and the window in front that a dialog stands for.
#pragma once

#include "platform/ui/wintypes.h"

class ThreadQueue;

namespace mirt_ui {

// What a window in front must be besides shown and of the thread.
enum class FrontNeeds { kShown, kEnabled };

// The front-most shown top-level window of the thread, other than `skip`,
// that the display gives the keys (not a pop-up: menus, lists, tips), and
// enabled and not minimised when asked; null when there is none.
HWND FrontWindow(ThreadQueue* q, HWND skip, FrontNeeds needs);

// The window that takes over from `leaving`: its owner when that is shown
// and enabled, else the front window that is enabled (a modal dialog whose
// owner is disabled); null when none can.
HWND NextActiveWindow(ThreadQueue* q, HWND leaving);

// The window a dialog opened for `h` (the active window, say) belongs to:
// its top-level window, or for a floating bar's frame the window that owns
// the frame, so that the dialog stands over the program, not over the bar.
HWND DialogOwnerFor(HWND h);

}  // namespace mirt_ui
