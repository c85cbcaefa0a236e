// CTextDisplayControlBar: a docking bar showing one CTextDisplay (the Call
// Stack bar).
#pragma once

#include "app/bars/text_display.h"
#include "framework/sec_control_bar.h"

// The bar does nothing with text itself: AppendText and Clear pass straight to its display.
class CTextDisplayControlBar : public SECControlBar {
  DECLARE_DYNAMIC(CTextDisplayControlBar)
 public:
  void AppendText(const char* text) { m_wndDisplay.AppendText(text); }
  void Clear() { m_wndDisplay.Clear(); }
  // Reaches what the bar does not forward, such as ShowOpenLine or SetOwner.
  CTextDisplay& GetDisplay() { return m_wndDisplay; }

  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnSize(UINT nType, int cx, int cy);
  BOOL OnEraseBkgnd(CDC* pDC);

 protected:
  // Made a window in OnCreate.
  CTextDisplay m_wndDisplay;

  DECLARE_MESSAGE_MAP()
};
