// The message by which the layer asks an MDI client where a child of it
// comes back to when restored.
#pragma once

#include "platform/ui/wintypes.h"

namespace mirt_ui {
// Sent to the MDI client: the rectangle (lParam, a RECT*, in the client's
// coordinates) the child in wParam had before it was maximised or
// minimised; 0 when it is neither, or the client does not know it.
// GetWindowPlacement asks it for a maximised or minimised MDI child.
constexpr UINT kMDIGetRestoredRect = WM_USER + 0x0F03;
}  // namespace mirt_ui
