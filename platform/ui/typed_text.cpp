/*
 * Turns a typed code point into the WM_CHAR or WM_SYSCHAR bytes a window takes, according to the
 * text form marked on it. SetTypedText stores the form as a window property. GetTypedText takes
 * the nearest mark up to the top-level window, else decides by class. PostTypedCharacter encodes
 * the character as UTF-8 or as one Windows-1252 byte. It warns in a message box when a
 * Windows-1252 window gets a character it cannot hold, and puts the bytes at the front of the
 * window's thread queue.
 */
#include "platform/ui/typed_text.h"

#include <algorithm>
#include <string>

#include "platform/base/winstring.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message.h"
#include "platform/ui/text1252.h"
#include "platform/ui/thread_queue.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd_obj.h"

namespace {

constexpr char kTypedTextProp[] = "MirtTypedText";
constexpr char32_t kLastCodePoint = 0x10FFFF;

std::string Utf8Of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // For example, U+20AC takes the three-byte branch: E2 82 AC.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The Windows-1252 byte of a character; -1 when the code page has none.
int ByteOf(char32_t c) { return c < 0x10000 ? mirt_ui::CharTo1252(QChar(static_cast<char16_t>(c))) : -1; }

bool IsEditClass(HWND h) {
  char cls[16] = {};
  GetClassName(h, cls, sizeof cls);
  // With no mark, an Edit window takes UTF-8 and every other window takes keys.
  return lstrcmpi(cls, "Edit") == 0;
}

// Says why a typed character did not come, over the window that has the keys.
void Refuse(HWND h, char32_t c) {
  HWND top = GetAncestor(h, GA_ROOT);
  // One more than the length leaves room for the terminator; the resize then keeps only the
  // characters copied.
  std::string caption(static_cast<size_t>(GetWindowTextLength(top)) + 1, '\0');
  caption.resize(static_cast<size_t>(GetWindowText(top, caption.data(), static_cast<int>(caption.size()))));
  const std::string text = "\"" + Utf8Of(c) +
                           "\" cannot be typed here: this text is kept in Windows-1252, which has no such "
                           "character.";
  MessageBeep(MB_ICONEXCLAMATION);
  // An empty caption passes a null title.
  MessageBox(top, text.c_str(), caption.empty() ? nullptr : caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

namespace plat {

void SetTypedText(HWND h, TypedText how) {
  if (!IsWindow(h)) return;
  // Stored one above the value so that an unmarked window reads 0.
  SetProp(h, kTypedTextProp, reinterpret_cast<HANDLE>(static_cast<intptr_t>(how) + 1));
}

TypedText GetTypedText(HWND h) {
  // The search stops at the top-level window, so only the window and its parents up to there
  // count, and the nearest mark wins.
  for (HWND w = h; w; w = GetParent(w)) {
    auto mark = reinterpret_cast<intptr_t>(GetProp(w, kTypedTextProp));
    if (mark) return static_cast<TypedText>(mark - 1);
    if (GetAncestor(w, GA_ROOT) == w) break;
  }
  return IsEditClass(h) ? TypedText::kUtf8 : TypedText::kKeys;
}

bool StartsWithTyped(const char* label, const char* typed) {
  // Both sides are decoded the same mixed way and case-folded, so a UTF-8 label matches a typed
  // prefix in any case.
  const QString wanted = mirt_ui::FromShownBytes(typed).toCaseFolded();
  return mirt_ui::FromShownBytes(label).toCaseFolded().startsWith(wanted);
}

}  // namespace plat

namespace mirt_ui {

bool PostTypedCharacter(const MSG& key, char32_t code) {
  auto w = Find(key.hwnd);
  // For an unknown window or a code past U+10FFFF, nothing is posted.
  if (!w || code > kLastCodePoint) return false;
  const bool sys = key.message == WM_SYSKEYDOWN;
  std::string bytes;
  // Characters typed with a system key always take the keys form: at most one byte.
  const plat::TypedText how = sys ? plat::TypedText::kKeys : plat::GetTypedText(key.hwnd);
  if (how == plat::TypedText::kUtf8) {
    bytes = Utf8Of(code);
  } else if (int b = ByteOf(code); b >= 0) {
    bytes = std::string(1, static_cast<char>(b));
  } else {
    // Only a Windows-1252 window is told why; a keys window drops the character silently.
    if (how == plat::TypedText::kWindows1252) Refuse(key.hwnd, code);
    return false;
  }
  // A held key's repeats: a character of several bytes comes whole each time.
  MSG c = key;
  c.message = sys ? WM_SYSCHAR : WM_CHAR;
  // Cleared so the characters are not taken as real input and stay with key.hwnd rather than the
  // focus window.
  c.lPrivate = 0;
  if (bytes.size() > 1) {
    std::string once;
    once.swap(bytes);
    // The repeat count sits in the low word of lParam, for example é in UTF-8 (C3 A9) with a count
    // of 3 gives six messages, each with a count of 1. A single byte keeps the key's own count.
    for (int i = 0; i < std::max(1, static_cast<int>(LOWORD(key.lParam))); ++i) bytes += once;
    c.lParam = (key.lParam & ~0xFFFF) | 1;
  }
  // Each goes to the front of the queue: the last byte first.
  for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
    c.wParam = static_cast<unsigned char>(*it);
    // Posting in reverse to the front makes the bytes come out in order, ahead of anything already
    // queued.
    w->queue->Post(c, true);
  }
  return true;
}

}  // namespace mirt_ui
