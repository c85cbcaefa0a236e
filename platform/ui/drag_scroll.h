// Scrolling a window while a drag is held at its edge. The drop target's
// OnDragScroll asks the window with this registered message: wParam holds
// scroll-bar codes, the horizontal one in the low byte and the vertical
// one in the high byte (0xFF: not that way); lParam is non-zero to scroll
// a line, zero only to ask. The window answers non-zero when it can scroll
// that way; a window that does not know the message answers 0.
#pragma once

#include "platform/base/windef.h"

// "MirtDragScroll", registered on first use.
UINT DragScrollMessage();
