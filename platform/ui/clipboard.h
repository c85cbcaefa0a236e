// The clipboard: formats by number (CF_TEXT and friends, registered
// formats), data in global memory handles, shared with the desktop's
// clipboard for text.
#pragma once

#include "platform/base/winctrl.h"
#include "platform/ui/globalmem.h"
#include "platform/ui/wintypes.h"

BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
UINT RegisterClipboardFormat(LPCSTR lpszFormat);
int GetClipboardFormatName(UINT format, LPSTR lpszFormatName, int cchMaxCount);
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

namespace mirt_ui {
// The bytes of a text: Windows-1252 (CF_TEXT), or UTF-8 as a text field
// holds it (typed_text.h), kept beside CF_TEXT in the format kUtf8TextFormat.
enum class ClipText { kWindows1252, kUtf8 };
constexpr char kUtf8TextFormat[] = "MIRT UTF-8 text";
// Text of the clipboard as bytes in the form asked (CF_TEXT up to its NUL,
// or the UTF-8 text, else CF_TEXT converted); false when none.
bool ClipboardText(std::string* out, ClipText form = ClipText::kWindows1252);
// Replaces the clipboard with text in the form given (a UTF-8 text also as
// CF_TEXT, in Windows-1252), as the controls copy.
bool SetClipboardText(HWND owner, const std::string& text, ClipText form = ClipText::kWindows1252);
}  // namespace mirt_ui
