// Private: the display's keyboard focus following the program's activation
// among its own windows.
#pragma once

class QWidget;

namespace mirt_ui {

// After the program activated the top-level `top`: while one of this
// program's windows holds the display's keys, they move to `top` at once.
// A window manager answers an activation request in its own time and may
// act on an older request of the program's after a newer one; the keys set
// here stand, as a focus change dated earlier does not. Nothing happens
// without a display, while another program has the keys, for a window not
// yet shown on the display, or while a modal window of the toolkit runs.
void MoveNativeKeysTo(QWidget* top);

}  // namespace mirt_ui
