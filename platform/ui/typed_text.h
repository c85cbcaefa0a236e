// What a typed character becomes in the window that has the keys. Text
// fields (the "EDIT" control, also within a combo box) hold what is typed
// as UTF-8, the file system's bytes: a character of several bytes comes as
// one WM_CHAR per byte, lead byte first, and the field takes it whole. A
// window whose text is Windows-1252 (the source editor, the fields whose
// text goes into a source) is marked so, it or a window it lies within: it
// gets each character's Windows-1252 byte, and a character the code page
// lacks is refused with a message box, never dropped. Every other window
// gets the Windows-1252 byte of a character that has one (mnemonics,
// type-ahead in lists) and nothing else.
#pragma once

#include "platform/base/windef.h"
#include "platform/ui/wintypes.h"

namespace plat {

enum class TypedText {
  kUtf8,         // a text field: the character's UTF-8 bytes
  kWindows1252,  // the character's Windows-1252 byte; refused without one
  kKeys,         // the character's Windows-1252 byte; nothing without one
};

// Marks a window and every window within it.
void SetTypedText(HWND h, TypedText how);
// What a character typed into the window becomes.
TypedText GetTypedText(HWND h);

// True when `label` begins with the letters `typed`, letter case aside: both
// read as the layer shows them (valid UTF-8 as its characters, every other
// byte as Windows-1252), so type-ahead compares letters, not bytes.
bool StartsWithTyped(const char* label, const char* typed);

}  // namespace plat

namespace mirt_ui {
// Posts the WM_CHAR (or WM_SYSCHAR) messages for the character `code`
// typed with the key message `key`, as the window that has the keys takes
// it; false when nothing was posted.
bool PostTypedCharacter(const MSG& key, char32_t code);
}  // namespace mirt_ui
