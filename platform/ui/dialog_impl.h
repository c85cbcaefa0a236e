// Private: the state of a dialog window.
#pragma once

#include "platform/ui/controls_impl.h"
#include "platform/ui/wintypes.h"

namespace mirt_ui {
struct DialogState {
  HFONT font = nullptr;
  bool ownFont = false;
  DialogScale scale;  // dialog units of its font
  int defId = 0;
  HWND lastFocus = nullptr;
  bool modal = false;
  bool ended = false;
  HWND disabledOwner = nullptr;  // disabled by the modal loop, enabled again by EndDialog
  INT_PTR result = 0;
};
DialogState* DialogStateOf(HWND h);  // null for other windows
// Focus to a control as the dialog manager moves it (edit text selected,
// default button shown on the focused push button).
void DialogSetFocus(HWND dlg, HWND ctl);
// The outermost dialog holding a control (its pages' controls included), or null.
HWND DefaultOwnerOf(HWND ctl);
// Draws the button Enter presses as the default: a focused push button,
// otherwise the dialog's default (DM_GETDEFID).
void ShowDefaultButton(HWND dlg, HWND focus);
// Called by push buttons: a default push button made in a dialog without a
// default becomes its default; a focus change redraws the default.
void NoteButtonCreated(HWND btn);
void NoteButtonFocus(HWND btn, HWND focus);
}  // namespace mirt_ui
