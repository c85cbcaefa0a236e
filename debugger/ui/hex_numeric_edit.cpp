/*
 * Passes each typed character to the edit only when AcceptsChar allows it at its place in the
 * text.
 */
#include "debugger/ui/hex_numeric_edit.h"

#include "platform/ui/message.h"

BEGIN_MESSAGE_MAP(CHexNumericEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

namespace {

bool HexEditIsDigit(UINT ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

bool HexEditIsSuffix(UINT ch) { return ch == 'h' || ch == 'H'; }

}  // namespace

bool CHexNumericEdit::AcceptsChar(const CString& text, int caret, UINT ch) {
  const int length = text.GetLength();
  if (HexEditIsDigit(ch)) return true;
  if (HexEditIsSuffix(ch))
    return caret == length && (length == 0 || !HexEditIsSuffix(UINT(BYTE(text[length - 1]))));
  if (ch == '$') return caret == 0;
  // An x is allowed only as the second character after a leading 0, as in "0x".
  if (ch == 'x' || ch == 'X') return caret == 1 && length >= 1 && text[0] == '0';
  return false;
}

// A typed character replaces the selection: it is judged against the text
// without it, at the selection's start.
void CHexNumericEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Backspace always passes, whatever text it leaves.
  if (nChar == VK_BACK) {
    Default();
    return;
  }
  CString text;
  GetWindowText(text);
  int start = 0, end = 0;
  GetSel(start, end);
  text.Delete(start, end - start);
  if (!AcceptsChar(text, start, nChar)) return;
  Default();
}
