// An edit field that takes only hexadecimal digits from the keyboard; other
// characters are refused with a beep.
#pragma once

#include "platform/ui/afxctrl.h"

class CHexDigitEdit : public CEdit {
 public:
  // Digits 0-9, a-f and A-F, and the control keys (Backspace and the like).
  static bool Accepts(UINT ch);

 protected:
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()
};
