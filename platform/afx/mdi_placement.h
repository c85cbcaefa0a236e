// The placement of an MDI child as the MDI client knows it.
#pragma once

#include "platform/ui/wintypes.h"

namespace afx {
// Sent to the MDI client: the rectangle (lParam, a RECT*, in the client's
// coordinates) the child in wParam had before it was maximised or
// minimised; 0 when it is neither, or the client does not know it.
constexpr UINT kMDIGetRestoredRect = WM_USER + 0x0F03;
// The placement of an MDI child: its normal rectangle is the one it comes
// back to when restored, also while it is maximised or minimised.
BOOL MDIChildPlacement(HWND child, WINDOWPLACEMENT* out);
}  // namespace afx
