// Private: the display's keyboard focus following the program's activation
// among its own windows.
#pragma once

class QWidget;

namespace mirt_ui {

// Asks the window manager to activate the top-level `top`, and while one of
// this program's windows holds the display's keys, moves them to `top` at
// once.
// A window manager answers an activation request in its own time and may
// act on an older request of the program's after a newer one; the keys set
// here stand, as a focus change dated earlier does not. Nothing happens
// without a display, while another program has the keys, for a window not
// yet shown on the display, or while a modal window of the toolkit runs.
void ActivateWithKeys(QWidget* top);

}  // namespace mirt_ui
