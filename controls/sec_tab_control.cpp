/*
 * A scrolling tab strip with scroll buttons at the left edge and slanted, overlapping tabs to
 * their right. Initialize picks two or four buttons from the style, sizes them and creates the
 * fonts, brushes and pens used for layout and drawing. RecalcLayout measures tab widths from the
 * labels. Positions, hit tests and invalidation are then all derived from those widths, the
 * overlap and m_nScrollOffset, which is 0 or negative and shifts every tab left. Each change to
 * the offset follows one order: save the old value, change it, let UpdateScrollButtons clamp it
 * and enable or disable buttons, then let ScrollTabsBy move the painted pixels by the difference.
 * Button presses step the offset, and for previous and next they start a repeat timer that
 * button-up, capture loss and destroy all stop; tab presses go to ClickTab.
 */
#include "controls/sec_tab_control.h"

#include <algorithm>

#include "platform/ui/cdc.h"
#include "platform/ui/gdi.h"
#include "platform/ui/input.h"
#include "platform/ui/sysmetrics.h"

IMPLEMENT_DYNAMIC(SECTabControl, SECTabControlBase)

BEGIN_MESSAGE_MAP(SECTabControl, SECTabControlBase)
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_TIMER()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

namespace {

// Each button is its own bit, in left-to-right order from first to last; ShownButtonsBelow and
// HitTestButton both depend on that order.
constexpr DWORD kSECTabAllButtons =
    kSECTabButtonFirst | kSECTabButtonPrev | kSECTabButtonNext | kSECTabButtonLast;
constexpr DWORD kSECTabLeftButtons = kSECTabButtonFirst | kSECTabButtonPrev;
constexpr DWORD kSECTabRightButtons = kSECTabButtonNext | kSECTabButtonLast;
// Initialize tests this bit before the four-button bit, so a style with both bits set gets two
// buttons.
constexpr DWORD kSECTabStyleTwoButtons = 1;   // previous and next
constexpr DWORD kSECTabStyleFourButtons = 2;  // first, previous, next, last
// Indexed by tab state; only the third state's font is bold.
constexpr int kSECTabFontWeights[3] = {FW_NORMAL, FW_NORMAL, FW_BOLD};

// Each pass clears the lowest set bit, so the loop runs once per set bit: 0b1010 takes two passes
// and returns 2.
int SECTabBitCount(DWORD bits) {
  int n = 0;
  for (; bits; bits &= bits - 1) ++n;
  return n;
}

}  // namespace

SECTabControl::~SECTabControl() {
  if (m_hWnd) DestroyWindow();
}

// A style with neither bit shows no buttons, which puts the tabs area at x = 0.
void SECTabControl::Initialize(DWORD dwStyle) {
  m_dwButtons = (dwStyle & kSECTabStyleTwoButtons)    ? (kSECTabButtonPrev | kSECTabButtonNext)
                : (dwStyle & kSECTabStyleFourButtons) ? kSECTabAllButtons
                                                      : 0;
  // Tab and button size follow the horizontal scroll bar height: a bar height of 17 gives 18-pixel
  // buttons and 16-pixel fonts.
  const int h = ::GetSystemMetrics(SM_CYHSCROLL) + 1;
  m_nTabHeight = m_cyButton = m_cxButton = h;
  // Releases any objects from an earlier call, so a second Initialize creates fresh ones instead
  // of creating over objects that still hold handles.
  DestroyGDIObjects();
  for (int state = 0; state < 3; ++state) {
    m_fonts[state].CreateFont(h - 2, 0, 0, 0, kSECTabFontWeights[state], FALSE, FALSE, FALSE, 0,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS,
                              "Arial Narrow");
    // The normal state is filled with the button-face colour; the other states use the window
    // colour.
    m_brushes[state].CreateSolidBrush(
        ::GetSysColor(state == kSECTabStateNormal ? COLOR_BTNFACE : COLOR_WINDOW));
    m_pens[state].CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    m_clrText[state] = RGB(0, 0, 0);
  }
  m_penShadow.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
}

// Safe to call twice: an object that holds no handle is left as it is.
void SECTabControl::DestroyGDIObjects() {
  for (int state = 2; state >= 0; --state) {
    m_fonts[state].DeleteObject();
    m_brushes[state].DeleteObject();
    m_pens[state].DeleteObject();
  }
  m_penShadow.DeleteObject();
}

// The timer is stopped before the base handler runs, while the window handle is still valid for
// KillTimer.
void SECTabControl::OnDestroy() {
  StopRepeat();
  SECTabControlBase::OnDestroy();
  DestroyGDIObjects();
}

// ---- geometry

int SECTabControl::ShownButtonsBelow(DWORD dwButton) const {
  // Counts the shown buttons whose bits are lower than this one. With previous and next shown,
  // next gets 1 (only previous is lower), so it sits one button width in.
  return SECTabBitCount(m_dwButtons & (dwButton - 1));
}

CRect SECTabControl::GetButtonRect(DWORD dwButton) const {
  const int left = m_cxButton * ShownButtonsBelow(dwButton);
  return CRect(left, 0, left + m_cxButton, m_cyButton);
}

// Tabs start right of every shown button; without a window the rectangle is empty apart from that
// left edge.
CRect SECTabControl::GetTabsArea() const {
  CRect area(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&area);
  area.left = m_cxButton * SECTabBitCount(m_dwButtons);
  return area;
}

CRect SECTabControl::GetButtonsArea() const {
  CRect area(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&area);
  // Ends one pixel past the last button.
  area.right = 1 + m_cxButton * SECTabBitCount(m_dwButtons);
  return area;
}

// Each earlier tab advances x by its width minus kSECTabOverlap, so neighbours overlap. With the
// tabs area at 36, an offset of -20 and widths 50 and 60, tab 2 starts at 16 + (50 - overlap) +
// (60 - overlap).
int SECTabControl::GetTabLeft(int nIndex) const {
  int x = GetTabsArea().left + m_nScrollOffset;
  for (int i = 0; i < nIndex; ++i) x += GetTab(i)->m_nWidth - kSECTabOverlap;
  return x;
}

CRect SECTabControl::GetTabBox(int nIndex) const {
  if (!IsValidTab(nIndex)) return CRect(0, 0, 0, 0);
  const CRect area = GetTabsArea();
  const int x = GetTabLeft(nIndex);
  return CRect(x, area.top, x + GetTab(nIndex)->m_nWidth, area.bottom);
}

// A trapezoid: the full box width along the top, narrowed by kSECTabSlant at each end of the
// bottom. The old region is deleted first so the same CRgn can be reused.
BOOL SECTabControl::GetTabRgn(int nIndex, CRgn& rgn) const {
  if (!IsValidTab(nIndex)) return FALSE;
  const CRect box = GetTabBox(nIndex);
  POINT pts[4] = {{box.left, box.top},
                  {box.left + kSECTabSlant, box.bottom},
                  {box.right - kSECTabSlant, box.bottom},
                  {box.right, box.top}};
  rgn.DeleteObject();
  return rgn.CreatePolygonRgn(pts, 4, ALTERNATE);
}

int SECTabControl::HitTestTab(CPoint point) const {
  // Points under the buttons are rejected here, so a tab scrolled beneath them cannot be clicked.
  if (!GetTabsArea().PtInRect(point)) return -1;
  // Tabs are tested in index order and the first hit wins, so where two neighbours overlap the
  // lower index gets the click.
  for (int i = 0; i < GetTabCount(); ++i) {
    CRgn rgn;
    if (GetTabRgn(i, rgn) && rgn.PtInRegion(point)) return i;
  }
  return -1;
}

DWORD SECTabControl::HitTestButton(CPoint point) const {
  for (DWORD b = kSECTabButtonFirst; b <= kSECTabButtonLast; b <<= 1)
    if ((m_dwButtons & b) && GetButtonRect(b).PtInRect(point)) return b;
  return 0;
}

void SECTabControl::RecalcLayout() {
  if (!m_hWnd) return;
  {
    CClientDC dc(this);
    // All widths are measured in one font, so a tab's width does not change with its state.
    CFont* old = dc.SelectObject(&m_fonts[kSECTabStateActive]);
    for (int i = 0; i < GetTabCount(); ++i)
      GetTab(i)->m_nWidth = dc.GetTextExtent(GetTab(i)->m_csLabel).cx + kSECTabLabelPadding;
    dc.SelectObject(old);
  }
  // New or wider tabs may now need the scroll buttons.
  const int oldOffset = m_nScrollOffset;
  UpdateScrollButtons();
  ScrollTabsBy(oldOffset);
}

SECTab* SECTabControl::InsertTab(int nIndex, LPCSTR lpszLabel, CObject* pClient, DWORD dwData1,
                                 DWORD dwData2) {
  SECTab* tab = SECTabControlBase::InsertTab(nIndex, lpszLabel, pClient, dwData1, dwData2);
  // The base refuses the insert by returning null; nothing is laid out in that case.
  if (!tab) return nullptr;
  RecalcLayout();
  // Every tab from the insert point on moves right, so all of them are repainted.
  InvalidateTabsFrom(nIndex);
  return tab;
}

SECTab* SECTabControl::AddTab(LPCSTR lpszLabel, CObject* pClient, DWORD dwData1, DWORD dwData2) {
  return InsertTab(GetTabCount(), lpszLabel, pClient, dwData1, dwData2);
}

void SECTabControl::InvalidateTab(int nIndex) {
  // The tab's whole box: its outline runs along the edges of its slanted
  // shape, where a region of that shape leaves pixels out, so a tab that
  // changes state (active, selected) would keep bits of its old outline.
  if (!m_hWnd || !IsValidTab(nIndex)) return;
  const CRect box = GetTabBox(nIndex);
  InvalidateRect(&box, TRUE);
}

// ---- scrolling

void SECTabControl::SetButtonsEnabled(DWORD dwButtons, BOOL bEnable) {
  // Only shown buttons are affected, so a hidden button's bit never changes in the disabled mask
  // here.
  const DWORD shown = dwButtons & m_dwButtons;
  const DWORD before = m_dwDisabledButtons;
  m_dwDisabledButtons = bEnable ? (m_dwDisabledButtons & ~shown) : (m_dwDisabledButtons | shown);
  if (!m_hWnd) return;
  for (DWORD b = kSECTabButtonFirst; b <= kSECTabButtonLast; b <<= 1) {
    // Repaints only the buttons whose disabled bit actually flipped.
    if ((before ^ m_dwDisabledButtons) & b) {
      const CRect r = GetButtonRect(b);
      InvalidateRect(&r, FALSE);
    }
  }
}

void SECTabControl::UpdateScrollButtons() {
  // With no tabs, every button is disabled and the offset returns to 0.
  if (GetTabCount() == 0) {
    m_dwDisabledButtons = kSECTabAllButtons;
    m_nScrollOffset = 0;
    if (m_hWnd) {
      const CRect area = GetButtonsArea();
      InvalidateRect(&area, FALSE);
    }
    return;
  }
  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  // limit is the offset at which the last tab's right edge meets the client's right edge. Client
  // right 300 with the last tab ending at 420 at offset 0 gives -120. If every tab fits, limit is
  // positive.
  const int limit = m_nScrollOffset - GetTabBox(GetTabCount() - 1).right + client.right;
  const BOOL prevDisabled = (m_dwDisabledButtons & kSECTabButtonPrev) != 0;
  // The offset never goes above 0; at 0 there is nothing to the left, so first and previous are
  // disabled.
  if (m_nScrollOffset >= 0) {
    m_nScrollOffset = 0;
    if (!prevDisabled) SetButtonsEnabled(kSECTabLeftButtons, FALSE);
  } else if (prevDisabled) {
    SetButtonsEnabled(kSECTabLeftButtons, TRUE);
  }
  const BOOL nextDisabled = (m_dwDisabledButtons & kSECTabButtonNext) != 0;
  // Offset -50 against limit -120 keeps next and last enabled. Offset -150 is clamped to -120, and
  // a positive limit clamps to 0; in both cases next and last are disabled.
  if (m_nScrollOffset > limit) {
    if (nextDisabled) SetButtonsEnabled(kSECTabRightButtons, TRUE);
  } else {
    m_nScrollOffset = std::min(limit, 0);
    if (!nextDisabled) SetButtonsEnabled(kSECTabRightButtons, FALSE);
  }
}

void SECTabControl::ScrollTabsBy(int nOldOffset) {
  if (!m_hWnd || m_nScrollOffset == nOldOffset) return;
  const CRect area = GetTabsArea();
  // The tabs area is both the scroll and clip rectangle, so the buttons stay in place.
  // UpdateWindow paints the exposed strip at once.
  ScrollWindow(m_nScrollOffset - nOldOffset, 0, &area, &area);
  UpdateWindow();
}

void SECTabControl::ScrollToTab(int nIndex) {
  if (!IsValidTab(nIndex) || !m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  const CRect area = GetTabsArea();
  const int oldOffset = m_nScrollOffset;
  // The margin is left beside the tab only when the tab plus margin fits in the area.
  const int margin = GetTab(nIndex)->m_nWidth + kSECTabScrollMargin < area.Width() ? kSECTabScrollMargin : 0;
  CRect box = GetTabBox(nIndex);
  // The right edge is fixed first, then the box is measured again and the left edge fixed. For a
  // tab wider than the area the second step wins, so its left edge shows.
  if (box.right > area.right) m_nScrollOffset += area.right - box.right - margin;
  box = GetTabBox(nIndex);
  if (box.left < area.left) m_nScrollOffset += margin - box.left + area.left;
  UpdateScrollButtons();
  ScrollTabsBy(oldOffset);
}

void SECTabControl::OnSize(UINT nType, int cx, int cy) {
  // A new width changes the limit, so the offset may need clamping and the buttons may need
  // re-enabling.
  const int oldOffset = m_nScrollOffset;
  UpdateScrollButtons();
  ScrollTabsBy(oldOffset);
  SECTabControlBase::OnSize(nType, cx, cy);
}

// Previous raises the offset (tabs move right) and next lowers it. Last lines the final tab's
// right edge up with the tabs area. UpdateScrollButtons clamps all of them.
void SECTabControl::StepButton(DWORD dwButton) {
  const int oldOffset = m_nScrollOffset;
  switch (dwButton) {
    case kSECTabButtonFirst:
      m_nScrollOffset = 0;
      break;
    case kSECTabButtonPrev:
      m_nScrollOffset += kSECTabScrollStep;
      break;
    case kSECTabButtonNext:
      m_nScrollOffset -= kSECTabScrollStep;
      break;
    case kSECTabButtonLast:
      if (GetTabCount() > 0) m_nScrollOffset += GetTabsArea().right - GetTabBox(GetTabCount() - 1).right;
      break;
    default:
      // Any other value leaves the offset and buttons untouched.
      return;
  }
  UpdateScrollButtons();
  ScrollTabsBy(oldOffset);
}

void SECTabControl::StopRepeat() {
  if (m_bRepeating && m_hWnd) KillTimer(kSECTabRepeatTimer);
  m_bRepeating = FALSE;
}

void SECTabControl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kSECTabRepeatTimer) return SECTabControlBase::OnTimer(nIDEvent);
  const DWORD b = m_nPressedButton;
  // Repeating ends once the button is released or capture is lost (m_bRepeating cleared), or when
  // the pressed button becomes disabled at the end of the range.
  if (!m_bRepeating || (b != kSECTabButtonPrev && b != kSECTabButtonNext) || (m_dwDisabledButtons & b)) {
    StopRepeat();
    return;
  }
  StepButton(b);
  // After the first step, which waits kSECTabRepeatFirstMs from the press, the timer runs at
  // kSECTabRepeatMs.
  SetTimer(kSECTabRepeatTimer, kSECTabRepeatMs, nullptr);
}

// ---- mouse

void SECTabControl::OnLButtonDown(UINT nFlags, CPoint point) {
  // Buttons are checked before tabs.
  const DWORD button = HitTestButton(point);
  if (button) {
    m_nPressedButton = button;
    const CRect r = GetButtonRect(button);
    // The pressed look is repainted even for a disabled button; that case then returns without
    // stepping or capturing.
    InvalidateRect(&r, FALSE);
    if (m_dwDisabledButtons & button) return;
    StepButton(button);
    // Capture keeps the button-up coming to this window when the mouse is released outside it.
    SetCapture();
    if (button == kSECTabButtonPrev || button == kSECTabButtonNext) {
      m_bRepeating = TRUE;
      SetTimer(kSECTabRepeatTimer, kSECTabRepeatFirstMs, nullptr);
    }
    return;
  }
  // Clears any earlier press so OnLButtonUp repaints no button.
  m_nPressedButton = 0;
  const int tab = HitTestTab(point);
  if (tab >= 0) ClickTab(nFlags, tab);
  SECTabControlBase::OnLButtonDown(nFlags, point);
}

void SECTabControl::ClickTab(UINT nFlags, int nTab) {
  SECTab* tab = GetTab(nTab);
  // Control+click toggles just this tab's selection; if it was the active tab, the tab stops being
  // active.
  if ((nFlags & MK_CONTROL) && m_bMultiSelect) {
    tab->m_bSelected = !tab->m_bSelected;
    if (m_bActiveTab && m_nActiveTab == nTab) m_bActiveTab = FALSE;
    InvalidateTab(nTab);
  } else if ((nFlags & MK_SHIFT) && m_bMultiSelect) {
    // Shift+click selects from the active index to the clicked tab. The anchor is clamped into
    // range; a hit tab exists, so the count is at least 1. Active 5 and click 2 selects 2 to 5,
    // clears the rest and activates 2.
    const int anchor = std::clamp(m_nActiveTab, 0, GetTabCount() - 1);
    const int lo = std::min(anchor, nTab);
    const int hi = std::max(anchor, nTab);
    m_bActiveTab = FALSE;
    for (int i = 0; i < GetTabCount(); ++i) {
      const BOOL inRange = i >= lo && i <= hi;
      // Repaints tabs that gain or lose the selection look.
      if (inRange || GetTab(i)->m_bSelected) InvalidateTab(i);
      GetTab(i)->m_bSelected = inRange;
    }
    ActivateTab(nTab);
  } else if (m_bActiveTab && m_nActiveTab == nTab) {
    NotifyActiveTabClicked();
  } else {
    // A plain click on another tab clears every selection before activating that tab.
    for (int i = 0; i < GetTabCount(); ++i) {
      if (GetTab(i)->m_bSelected || i == nTab) {
        GetTab(i)->m_bSelected = FALSE;
        InvalidateTab(i);
      }
    }
    ActivateTab(nTab);
  }
}

void SECTabControl::OnLButtonUp(UINT nFlags, CPoint point) {
  StopRepeat();
  // Repaints the button only if it is shown; m_nPressedButton is 0 after a tab press.
  if (m_nPressedButton & m_dwButtons) {
    const CRect r = GetButtonRect(m_nPressedButton);
    InvalidateRect(&r, FALSE);
  }
  m_nPressedButton = 0;
  // Releases capture only if this window holds it.
  if (GetCapture() == this) ::ReleaseCapture();
  SECTabControlBase::OnLButtonUp(nFlags, point);
}

void SECTabControl::OnCaptureChanged(CWnd* pWnd) {
  // Another window taking capture ends any repeat; no button-up may arrive.
  StopRepeat();
  SECTabControlBase::OnCaptureChanged(pWnd);
}

void SECTabControl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  // A double-click on a button counts as one more press, so fast clicking keeps stepping.
  if (HitTestButton(point)) return OnLButtonDown(nFlags, point);
  // A double-click that hits no tab reports index 0.
  const int tab = std::max(HitTestTab(point), 0);
  SECTabControlBase::OnLButtonDblClk(nFlags, point);
  // The parent gets the tab index in wParam, after the base handler has run.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_TABDBLCLK, tab, 0);
}

// ---- fonts

BOOL SECTabControl::SetTabFont(CFont* pFont, int nState, BOOL bRedraw) {
  // Valid states are 0 to 2.
  if (!pFont || nState < 0 || nState > 2) return FALSE;
  LOGFONT newDesc{};
  LOGFONT oldDesc{};
  // Both descriptions are read before the current font is deleted, so the old font can be rebuilt
  // if the new one fails.
  if (!pFont->GetLogFont(&newDesc) || !m_fonts[nState].GetLogFont(&oldDesc)) return FALSE;
  m_fonts[nState].DeleteObject();
  if (!m_fonts[nState].CreateFontIndirect(&newDesc)) {
    m_fonts[nState].CreateFontIndirect(&oldDesc);
    return FALSE;
  }
  if (bRedraw && m_hWnd) {
    // A change to the active font repaints only the active tab; other states repaint every tab.
    if (nState == kSECTabStateActive) {
      if (m_bActiveTab) InvalidateTab(m_nActiveTab);
    } else {
      InvalidateTabsFrom(0);
    }
  }
  return TRUE;
}
