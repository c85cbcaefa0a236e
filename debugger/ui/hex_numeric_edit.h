// An edit that takes decimal or hexadecimal numbers ("1F", "0x1F", "$1F",
// "1Fh"): typed characters that cannot belong to such a number are
// swallowed. Each character is judged against the control's own text and
// selection at that moment, so that keys, clicks and texts set by the
// program all count.
#pragma once

#include "platform/ui/afxctrl.h"

class CHexNumericEdit : public CEdit {
 public:
  // Whether `ch` may be typed at `caret` into `text`.
  static bool AcceptsChar(const CString& text, int caret, UINT ch);

 protected:
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()
};
