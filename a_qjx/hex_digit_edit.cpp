/*
 * Filters keystrokes: Accepts passes control codes and hexadecimal digits on to the edit's default
 * handling, and any other character gets a beep and is dropped.
 */
#include "a_qjx/hex_digit_edit.h"

#include "platform/sys/msgbox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message.h"

namespace {

constexpr UINT kFirstPrintable = 0x20;

}  // namespace

BEGIN_MESSAGE_MAP(CHexDigitEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

bool CHexDigitEdit::Accepts(UINT ch) {
  return ch < kFirstPrintable || (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') ||
         (ch >= 'A' && ch <= 'F');
}

void CHexDigitEdit::OnChar(UINT nChar, UINT, UINT) {
  if (!Accepts(nChar)) {
    MessageBeep(MB_OK);
    return;
  }
  Default();
}
