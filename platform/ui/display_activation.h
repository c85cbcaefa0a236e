// Private: the active window follows the one the display activated on its
// own, as a window manager does on a click on a window's frame or when it
// raises a window: the keys go to the window the person looks at, at the
// control that had them there.
#pragma once

#include "platform/ui/wintypes.h"

class QWindow;
class ThreadQueue;

namespace mirt_ui {

// Whether activating a window also asks the display to give it the keys:
// not where the display gave them already.
enum class DisplayKeys { kAsk, kGiven };

// SetActiveWindow, with the display asked or not.
HWND Activate(HWND h, DisplayKeys keys);

// The layer's top-level window shown by `native`, or null.
HWND TopLevelShownBy(const QWindow* native);

// MSG::lPrivate bit of the message the toolkit's change of the focused
// window posts for the layer's top-level window that got the display's
// keys: taken in its turn, before the keys typed after it, it makes that
// window the active one (a window of the layer never sees it).
constexpr DWORD kDisplayActivation = 0x20000000u;

bool IsDisplayActivation(const MSG& m);

// Makes `h` the active window where the display activated it on its own
// and it takes activation: shown, enabled, still the one with the display's
// keys, a main window or dialog (not a floating bar's frame, nor while one
// is active: the manager's late answer to an earlier request for the main
// window would take the keys from it), with no modal dialog of the toolkit
// running and no capture held.
void FollowDisplayActivation(ThreadQueue* q, HWND h);

}  // namespace mirt_ui
