/*
 * Draws a bar of text panes that it stores and lays out itself, without using a native status
 * control. SetIndicators builds the panes from string resources and measures each one's width.
 * LayoutPanes turns those widths into rectangles, and both GetItemRect and DoPaint compute the
 * layout again from the current panes. As a result, setters need only invalidate the one pane they
 * change. OnUpdateCmdUI walks the panes through CStatusCmdUI, which turns Enable, SetCheck and
 * SetText into pane style bits and pane text. WindowProc maps the window's text messages onto pane
 * 0.
 */
#include "platform/afx/statusbar.h"

#include <algorithm>
#include <cstring>

#include "platform/afx/afxstrings.h"
#include "platform/afx/cmdui.h"
#include "platform/afx/framewnd.h"
#include "platform/ui/cdc.h"
#include "platform/ui/gdiobj.h"
#include "platform/ui/ui.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {
// LayoutPanes counts one gap per pane, including one after the last pane.
const int kPaneGap = 2;     // between panes
// This margin is added to both sides of a fixed pane's width, and DrawText is inset by it.
const int kPaneMargin = 4;  // text inside a pane

// The status pane's command state: blank when disabled, raised when checked.
class CStatusCmdUI : public CCmdUI {
 public:
  // This must be set before any override runs, because each override dereferences it without a
  // check.
  CStatusBar* bar = nullptr;
  // The style is rebuilt from the current one, so only SBPS_DISABLED changes. A disabled pane
  // keeps its border but DoPaint draws no text in it.
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
    if (!bOn) style |= SBPS_DISABLED;
    bar->SetPaneStyle(static_cast<int>(m_nIndex), style);
  }
  // Any nonzero check, including 2, sets SBPS_POPOUT, which DoPaint draws raised, with the light
  // edge on the top-left.
  void SetCheck(int nCheck) override {
    UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
    if (nCheck) style |= SBPS_POPOUT;
    bar->SetPaneStyle(static_cast<int>(m_nIndex), style);
  }
  // This goes through SetPaneText, so an unchanged text causes no repaint.
  void SetText(LPCSTR text) override { bar->SetPaneText(static_cast<int>(m_nIndex), text); }
};
}  // namespace

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_WM_SIZE()
END_MESSAGE_MAP()

CStatusBar::CStatusBar() {
  // These borders feed CalcInsideRect, so panes start flush left and sit 2 pixels in from the top
  // and bottom.
  m_cxLeftBorder = m_cxRightBorder = 0;
  m_cyTopBorder = m_cyBottomBorder = 2;
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  // The CBRS_ bits stay with the control bar, and only the other bits reach the window, which is
  // always made a child.
  m_dwStyle = dwStyle & CBRS_ALL;
  return CWnd::Create(AfxControlBarClass(), nullptr, (dwStyle & ~CBRS_ALL) | WS_CHILD, CRect(0, 0, 0, 0),
                      pParentWnd, nID);
}

// The text is measured in DEFAULT_GUI_FONT, the same font DoPaint selects and WM_GETFONT reports,
// so measured widths match drawn text. The previous font is put back before the DC is released.
int CStatusBar::TextWidth(LPCSTR text) const {
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{0, 0};
  ::GetTextExtentPoint32(dc, text, static_cast<int>(strlen(text)), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  return size.cx;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  // Every pane is reset to its defaults. A negative count gives no panes, and a null array gives
  // panes with id 0, no text and width 0.
  m_panes.assign(static_cast<size_t>(nIDCount > 0 ? nIDCount : 0), Pane());
  for (int i = 0; i < nIDCount; ++i) {
    Pane& p = m_panes[static_cast<size_t>(i)];
    p.id = lpIDArray ? lpIDArray[i] : 0;
    if (p.id) {
      p.text = afx::FrameworkString(p.id);
      int nl = p.text.Find('\n');
      // Only the text before the first newline is kept, so a string "NUM\nNum Lock" becomes "NUM".
      if (nl >= 0) p.text = p.text.Left(nl);
      p.width = TextWidth(p.text);
    }
  }
  // The first pane takes what the others leave.
  if (!m_panes.empty() && m_panes[0].id == ID_SEPARATOR) m_panes[0].style |= SBPS_NOBORDERS | SBPS_STRETCH;
  m_nCount = nIDCount;
  Invalidate();
  return TRUE;
}

// This is a linear search, so with duplicate ids the first pane wins, and it returns -1 when no
// pane matches.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
  for (size_t i = 0; i < m_panes.size(); ++i)
    if (m_panes[i].id == nIDFind) return static_cast<int>(i);
  return -1;
}

UINT CStatusBar::GetItemID(int i) const {
  return i >= 0 && i < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(i)].id : 0;
}

// For example, an interior 500 wide from x=0 with panes {stretch, width 30, width 40} gives fixed
// = 2 + 40 + 50 = 92 and spare = 408. The rectangles are then 0–408, 410–448 and 450–498. With
// several stretch panes the remainder of the integer division is left unused.
void CStatusBar::LayoutPanes(std::vector<CRect>* out) const {
  CRect inside;
  GetClientRect(&inside);
  CalcInsideRect(inside, TRUE);
  int fixed = 0, stretch = 0;
  for (const Pane& p : m_panes) {
    if (p.style & SBPS_STRETCH)
      ++stretch;
    else
      fixed += p.width + 2 * kPaneMargin;
    fixed += kPaneGap;
  }
  // Clamped at zero, so on a bar too narrow for the fixed panes, stretch panes get zero width and
  // the fixed panes run past the right edge.
  int spare = std::max(0, inside.Width() - fixed);
  int x = inside.left;
  out->clear();
  for (const Pane& p : m_panes) {
    int w = (p.style & SBPS_STRETCH) ? spare / std::max(1, stretch) : p.width + 2 * kPaneMargin;
    out->emplace_back(x, inside.top, x + w, inside.bottom);
    x += w + kPaneGap;
  }
}

// The whole layout is computed again for one pane. An index out of range gives an empty rectangle.
void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  std::vector<CRect> rects;
  LayoutPanes(&rects);
  if (nIndex >= 0 && nIndex < static_cast<int>(rects.size()))
    *lpRect = rects[static_cast<size_t>(nIndex)];
  else
    ::SetRectEmpty(lpRect);
}

void CStatusBar::GetPaneInfo(int i, UINT& nID, UINT& nStyle, int& cxWidth) const {
  // An index out of range leaves all three outputs untouched, so callers must initialise them.
  if (i < 0 || i >= static_cast<int>(m_panes.size())) return;
  const Pane& p = m_panes[static_cast<size_t>(i)];
  nID = p.id;
  nStyle = p.style;
  cxWidth = p.width;
}

void CStatusBar::SetPaneInfo(int i, UINT nID, UINT nStyle, int cxWidth) {
  if (i < 0 || i >= static_cast<int>(m_panes.size())) return;
  Pane& p = m_panes[static_cast<size_t>(i)];
  p.id = nID;
  p.style = nStyle;
  // This is the text width alone; LayoutPanes adds the two margins on top of it.
  p.width = cxWidth;
  Invalidate();
}

UINT CStatusBar::GetPaneStyle(int i) const {
  return i >= 0 && i < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(i)].style : 0;
}

void CStatusBar::SetPaneStyle(int i, UINT nStyle) {
  // The early return for an unchanged style keeps repeated command-UI updates from repainting the
  // pane.
  if (i < 0 || i >= static_cast<int>(m_panes.size()) || m_panes[static_cast<size_t>(i)].style == nStyle)
    return;
  m_panes[static_cast<size_t>(i)].style = nStyle;
  CRect r;
  GetItemRect(i, &r);
  InvalidateRect(&r);
}

CString CStatusBar::GetPaneText(int i) const {
  return i >= 0 && i < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(i)].text : CString();
}

void CStatusBar::GetPaneText(int i, CString& rString) const { rString = GetPaneText(i); }

// A null text counts as empty, and an unchanged text returns TRUE without repainting. With bUpdate
// FALSE, or before the window exists, only the stored text changes. FALSE means only that the
// index was out of range.
BOOL CStatusBar::SetPaneText(int i, LPCSTR text, BOOL bUpdate) {
  if (i < 0 || i >= static_cast<int>(m_panes.size())) return FALSE;
  CString t = text ? text : "";
  if (m_panes[static_cast<size_t>(i)].text == t) return TRUE;
  m_panes[static_cast<size_t>(i)].text = t;
  if (bUpdate && m_hWnd) {
    CRect r;
    GetItemRect(i, &r);
    InvalidateRect(&r);
  }
  return TRUE;
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
  TEXTMETRIC tm{};
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  ::GetTextMetrics(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  // The bar's height is the base layout plus one line of the pane font plus 4 pixels.
  size.cy += tm.tmHeight + 4;
  return size;
}

void CStatusBar::DoPaint(CDC* pDC) {
  CControlBar::DoPaint(pDC);
  std::vector<CRect> rects;
  LayoutPanes(&rects);
  HGDIOBJ old = pDC->SelectObject(::GetStockObject(DEFAULT_GUI_FONT));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  for (size_t i = 0; i < m_panes.size(); ++i) {
    const Pane& p = m_panes[i];
    // The rectangles come from the same m_panes, so there is one per pane in the same order.
    CRect r = rects[i];
    pDC->FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
    if (!(p.style & SBPS_NOBORDERS)) {
      COLORREF dark = ::GetSysColor(COLOR_BTNSHADOW), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
      // By default the pane is drawn sunken, with the dark edge on the top-left.
      if (p.style & SBPS_POPOUT)
        pDC->Draw3dRect(&r, light, dark);
      else
        pDC->Draw3dRect(&r, dark, light);
    }
    if (p.style & SBPS_DISABLED) continue;  // a disabled pane shows no text
    CRect t = r;
    t.DeflateRect(kPaneMargin, 0);
    // Text is drawn on one line, centred vertically, with ampersands shown literally and an
    // ellipsis when it does not fit.
    pDC->DrawText(p.text, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  pDC->SelectObject(old);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
  CStatusCmdUI state;
  state.bar = this;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(m_panes.size());
  // m_nIndex doubles as the pane index that the CStatusCmdUI overrides use.
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = m_panes[state.m_nIndex].id;
    // Panes are never disabled for lack of a handler: indicators show text.
    state.DoUpdate(pTarget, FALSE);
  }
}

void CStatusBar::OnSize(UINT nType, int cx, int cy) {
  CControlBar::OnSize(nType, cx, cy);
  // Every pane is repainted because a change in the stretch width moves every pane after it.
  Invalidate();
}

LRESULT CStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The window text is the first pane's.
  if (message == WM_SETTEXT) {
    if (!m_panes.empty()) SetPaneText(0, reinterpret_cast<LPCSTR>(lParam));
    // With no panes the text is dropped, but TRUE is still returned.
    return TRUE;
  }
  if (message == WM_GETTEXT) {
    CString t = GetPaneText(0);
    int n = static_cast<int>(wParam);
    if (n <= 0) return 0;
    // At most n-1 characters are copied, plus the terminator. For example, a buffer of 4 with
    // "Ready" receives "Rea" and the result is 3.
    int len = std::min(n - 1, t.GetLength());
    memcpy(reinterpret_cast<char*>(lParam), static_cast<LPCSTR>(t), static_cast<size_t>(len));
    reinterpret_cast<char*>(lParam)[len] = 0;
    return len;
  }
  if (message == WM_GETTEXTLENGTH) return GetPaneText(0).GetLength();
  // The font the panes are measured and drawn in.
  if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(::GetStockObject(DEFAULT_GUI_FONT));
  return CControlBar::WindowProc(message, wParam, lParam);
}
