/*
 * Dock bar that keeps its bars in m_arrBars as rows separated by null entries, with rows starting
 * from index 1. Each framework bar carries a share of its row's length, read and written through
 * SECBarShare and SECSetBarShare; other bars count as share 1 and ignore writes. Row helpers find
 * a row's bounds and its bars, NormalizeRow rebalances shares, and ExpandBar sets shares before
 * normalising. Bars that need redrawing are gathered once each in m_arrRepaint and redrawn by
 * DoPaint only while RepaintBars has m_bRepaintPending set. Splitters and client edges are owned
 * here and freed on destroy.
 */
#include "framework/sec_dock_bar.h"

#include <algorithm>

#include "framework/sec_control_bar.h"
#include "framework/sec_global_data.h"
#include "framework/sec_res.h"
#include "platform/ui/afxmenu.h"
#include "platform/ui/cdc.h"
#include "platform/ui/gdiobj.h"
#include "platform/ui/ui.h"

IMPLEMENT_DYNCREATE(SECDockBar, CDockBar)

BEGIN_MESSAGE_MAP(SECDockBar, CDockBar)
ON_WM_CREATE()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

float SECBarShare(CControlBar* pBar) {
  auto* bar = dynamic_cast<SECControlBar*>(pBar);
  // A bar that is not an SECControlBar counts as taking the whole row (1.0).
  return bar ? bar->m_fPctWidth : 1.0f;
}

void SECSetBarShare(CControlBar* pBar, float fShare) {
  // Non-framework bars have no share, so the call does nothing for them.
  if (auto* bar = dynamic_cast<SECControlBar*>(pBar)) bar->m_fPctWidth = fShare;
}

BOOL SECBarIsFixed(CControlBar* pBar) {
  auto* bar = dynamic_cast<SECControlBar*>(pBar);
  return bar && (bar->m_dwExStyle & SECBAR_FIXEDSIZE);
}

BOOL SECBarOwnsRow(CControlBar* pBar) {
  auto* bar = dynamic_cast<SECControlBar*>(pBar);
  return bar && (bar->m_dwExStyle & SECBAR_OWNROW);
}

SECDockBar::SECDockBar(BOOL bFloating, BOOL bMDIChild) : CDockBar(bFloating), m_bMDIChild(bMDIChild) {}

SECDockBar::~SECDockBar() {
  // The arrays own their items; OnDestroy empties them, so after it these loops find nothing.
  for (int i = 0; i < m_arrSplitters.GetSize(); ++i) delete m_arrSplitters[i];
  for (int i = 0; i < m_arrEdges.GetSize(); ++i) delete m_arrEdges[i];
}

BOOL SECDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExtraStyle, UINT nID) {
  m_dwExtraStyle = dwExtraStyle;
  return CDockBar::Create(pParentWnd, dwStyle, nID);
}

int SECDockBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CControlBar::OnCreate(lpcs) == -1) return -1;
  secData.EnsureLoaded();
  return 0;
}

void SECDockBar::OnDestroy() {
  for (int i = 0; i < m_arrSplitters.GetSize(); ++i) delete m_arrSplitters[i];
  m_arrSplitters.RemoveAll();
  for (int i = 0; i < m_arrEdges.GetSize(); ++i) delete m_arrEdges[i];
  m_arrEdges.RemoveAll();
  CControlBar::OnDestroy();
}

int SECDockBar::GetDockedVisibleCount() const {
  int n = 0;
  for (int i = 0; i < m_arrBars.GetSize(); ++i)
    if (CControlBar* bar = GetDockedControlBar(i); bar && bar->m_hWnd && (bar->GetStyle() & WS_VISIBLE)) ++n;
  return n;
}

void SECDockBar::DelayLayout() {
  if (CFrameWnd* frame = GetDockingFrame())
    frame->m_nIdleFlags |= CFrameWnd::idleLayout | CFrameWnd::idleNotify;
}

sec_dock::Side SECDockBar::GetSide() const {
  if (m_dwStyle & CBRS_ALIGN_TOP) return sec_dock::Side::kTop;
  if (m_dwStyle & CBRS_ALIGN_BOTTOM) return sec_dock::Side::kBottom;
  if (m_dwStyle & CBRS_ALIGN_LEFT) return sec_dock::Side::kLeft;
  // Any style without top, bottom or left alignment counts as right.
  return sec_dock::Side::kRight;
}

// ---- Rows ----

int SECDockBar::RowStart(int nIndex) const {
  // The index is clamped to the last entry, then walks back to the null before the row. With
  // [null, A, B, null, C], RowStart(4) stays at 4, RowStart(2) goes to 1, and index 0 also yields
  // 1.
  int i = std::min(nIndex, static_cast<int>(m_arrBars.GetSize()) - 1);
  while (i > 0 && m_arrBars[i - 1]) --i;
  return std::max(i, 1);
}

int SECDockBar::RowEnd(int nIndex) const {
  int i = nIndex;
  while (i < m_arrBars.GetSize() && m_arrBars[i]) ++i;
  return i;
}

int SECDockBar::RowLength() const {
  CRect client;
  // When the layout rectangle is not empty, it is used in place of the current client area.
  if (!m_rectLayout.IsRectEmpty())
    client = m_rectLayout;
  else
    GetClientRect(&client);
  return IsHorzDock() ? client.Width() : client.Height();
}

void SECDockBar::CollectRow(int nRowStart, CPtrArray& bars) const {
  for (int i = nRowStart; i < m_arrBars.GetSize() && m_arrBars[i]; ++i)
    if (CControlBar* bar = GetDockedControlBar(i)) bars.Add(bar);
}

void SECDockBar::ComputeMinimumShare() { m_fMinShare = sec_dock::MinimumShare(RowLength()); }

void SECDockBar::NormalizeRow(int nRowStart, CControlBar* pKeptBar, int* pnStretchable, int* pnFixed) {
  // The minimum share is recomputed from the current row length on every call, so it follows
  // resizes.
  ComputeMinimumShare();
  CPtrArray bars;
  CollectRow(nRowStart, bars);
  std::vector<sec_dock::RowShare> shares;
  int kept = -1;
  for (int i = 0; i < bars.GetSize(); ++i) {
    auto* bar = static_cast<CControlBar*>(bars[i]);
    // This is pKeptBar's position in bars, not in m_arrBars; it stays -1 when the bar is absent or
    // null.
    if (bar == pKeptBar) kept = i;
    shares.push_back({SECBarShare(bar), bar->IsVisible() != FALSE, SECBarIsFixed(bar) != FALSE});
  }
  sec_dock::NormalizeResult counts = sec_dock::NormalizeShares(shares, kept, m_fMinShare);
  // Shares are written back in collection order; non-framework bars ignore the write.
  for (int i = 0; i < bars.GetSize(); ++i)
    SECSetBarShare(static_cast<CControlBar*>(bars[i]), shares[i].share);
  if (pnStretchable) *pnStretchable = counts.stretchable;
  if (pnFixed) *pnFixed = counts.fixed;
}

float SECDockBar::AddShare(float fDelta, CControlBar* pBar) {
  float share = SECBarShare(pBar) + fDelta;
  float shortfall = 0;
  // The share is clamped to the minimum and the untaken part is returned. E.g. share 0.20, delta
  // -0.18 and min 0.05 give share 0.05 and return 0.03.
  if (share < m_fMinShare) {
    shortfall = m_fMinShare - share;
    share = m_fMinShare;
  }
  SECSetBarShare(pBar, share);
  return shortfall;
}

BOOL SECDockBar::GetRowBars(CPtrList& list, CControlBar* pBar) {
  if (!pBar) return FALSE;
  int pos = FindBar(pBar);
  // pos <= 0 covers both a bar not found here and slot 0, which never holds a bar.
  if (pos <= 0) return FALSE;
  CPtrArray bars;
  CollectRow(RowStart(pos), bars);
  for (int i = 0; i < bars.GetSize(); ++i) list.AddTail(bars[i]);
  return TRUE;
}

BOOL SECDockBar::IsBarAlone(CControlBar* pBar) {
  int pos = FindBar(pBar);
  // A bar not in this dock bar counts as alone.
  if (pos <= 0) return TRUE;
  CPtrArray bars;
  CollectRow(RowStart(pos), bars);
  for (int i = 0; i < bars.GetSize(); ++i) {
    auto* other = static_cast<CControlBar*>(bars[i]);
    if (other != pBar && other->IsVisible()) return FALSE;
  }
  return TRUE;
}

BOOL SECDockBar::IsBarExpanded(CControlBar* pBar) {
  int pos = FindBar(pBar);
  if (pos <= 0) return FALSE;
  CPtrArray bars;
  CollectRow(RowStart(pos), bars);
  int large = 0;
  BOOL among = FALSE;
  for (int i = 0; i < bars.GetSize(); ++i) {
    auto* bar = static_cast<CControlBar*>(bars[i]);
    // Hidden bars, and bars at about the minimum share, do not count as large; the 1e-6 absorbs
    // float rounding from normalising.
    if (!bar->IsVisible() || SECBarShare(bar) < m_fMinShare + 1e-6f) continue;
    ++large;
    if (bar == pBar) among = TRUE;
  }
  // TRUE only when pBar is the single large visible bar of its row; e.g. shares 0.9, min and min,
  // with pBar being the 0.9 bar, give TRUE.
  return large < 2 && among;
}

void SECDockBar::ExpandBar(CControlBar* pBar, int nMode) {
  int pos = FindBar(pBar);
  if (pos <= 0) return;
  int start = RowStart(pos);
  CPtrArray bars;
  CollectRow(start, bars);
  for (int i = 0; i < bars.GetSize(); ++i) {
    auto* bar = static_cast<CControlBar*>(bars[i]);
    // expand gives pBar 1 and every other bar 0; any other mode gives every bar the same 0.1
    // before normalising.
    SECSetBarShare(bar, nMode == expand ? (bar == pBar ? 1.0f : 0.0f) : 0.1f);
  }
  NormalizeRow(start, pBar);
  RepaintFrom(start);
  DelayLayout();
}

CControlBar* SECDockBar::GetPrevBarInRow(CControlBar* pBar) {
  int pos = FindBar(pBar);
  // Walks back over place holders to the nearest docked bar, stopping at the row's leading null or
  // at index 0.
  for (int i = pos - 1; i > 0 && m_arrBars[i]; --i)
    if (CControlBar* bar = GetDockedControlBar(i)) return bar;
  return nullptr;
}

CControlBar* SECDockBar::GetNextBarInRow(CControlBar* pBar) {
  int pos = FindBar(pBar);
  if (pos <= 0) return nullptr;
  for (int i = pos + 1; i < m_arrBars.GetSize() && m_arrBars[i]; ++i)
    if (CControlBar* bar = GetDockedControlBar(i)) return bar;
  return nullptr;
}

int SECDockBar::GetBarPlacement(CControlBar* pBar, int& nRow, int& nCol) {
  int pos = FindBar(pBar);
  if (pos <= 0) return -1;
  nRow = 0;
  // The row number counts the nulls before pos; e.g. [null, A, null, B] puts B in row 1.
  for (int i = 1; i < pos; ++i)
    if (!m_arrBars[i]) ++nRow;
  nCol = 0;
  for (int i = RowStart(pos); i < pos; ++i)
    if (GetDockedControlBar(i)) ++nCol;
  CRect r;
  pBar->GetWindowRect(&r);
  return IsHorzDock() ? r.Height() : r.Width();
}

// ---- Repainting ----

void SECDockBar::AddToRepaintList(CControlBar* pBar) {
  // Each bar once: a bar listed again (shown, docked and laid out while the
  // frame was hidden, its list kept until the first paint) would be
  // painted whole again for each time it was listed.
  if (!pBar) return;
  for (int i = 0; i < m_arrRepaint.GetSize(); ++i)
    if (m_arrRepaint[i] == pBar) return;
  m_arrRepaint.Add(pBar);
}

void SECDockBar::RemoveFromRepaintList(CControlBar* pBar) {
  // Walks backward so RemoveAt does not skip entries; every copy of pBar is removed.
  for (int i = static_cast<int>(m_arrRepaint.GetSize()) - 1; i >= 0; --i)
    if (m_arrRepaint[i] == pBar) m_arrRepaint.RemoveAt(i);
}

void SECDockBar::RepaintFrom(int nIndex) {
  for (int i = std::max(nIndex, 0); i < m_arrBars.GetSize(); ++i) AddToRepaintList(GetDockedControlBar(i));
}

void SECDockBar::OnBarShown(CControlBar* pBar) {
  // When no other bar in the row is visible, every bar from the row's start onward is queued.
  // max(...,1) keeps a bar that is not found from giving RowStart a negative index.
  if (IsBarAlone(pBar)) RepaintFrom(RowStart(std::max(FindBar(pBar), 1)));
  AddToRepaintList(pBar);
  // The next layout pass reads this as the bar whose share NormalizeRow keeps, then clears it.
  m_pLastShown = pBar;
}

void SECDockBar::RepaintBars() {
  // The flag is set only around the synchronous redraw, so DoPaint drains m_arrRepaint only during
  // this call; other paints leave the list alone.
  m_bRepaintPending = TRUE;
  if (m_arrRepaint.GetSize() > 0)
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW);
  m_bRepaintPending = FALSE;
}

void SECDockBar::RepaintRowToolBars(CControlBar* pBar) {
  CPtrList row;
  if (!GetRowBars(row, pBar)) return;
  for (POSITION p = row.GetHeadPosition(); p;) {
    auto* bar = static_cast<CControlBar*>(row.GetNext(p));
    // Tool bars are the bars that are not sizable framework bars.
    if (!dynamic_cast<SECControlBar*>(bar) || SECBarIsFixed(bar)) AddToRepaintList(bar);
  }
}

void SECDockBar::DoPaint(CDC* pDC) {
  for (int i = static_cast<int>(m_arrEdges.GetSize()) - 1; i >= 0; --i)
    static_cast<ClientEdge*>(m_arrEdges[i])->Draw(pDC);
  for (int i = 0; i < m_arrSplitters.GetSize(); ++i) static_cast<Splitter*>(m_arrSplitters[i])->Draw(pDC);
  if (m_bRepaintPending) {
    for (int i = 0; i < m_arrRepaint.GetSize(); ++i) {
      auto* bar = static_cast<CControlBar*>(m_arrRepaint[i]);
      // Bars whose window is gone are skipped here but are still dropped from the list.
      if (bar->m_hWnd) bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
    }
    m_arrRepaint.RemoveAll();
    m_bNewRow = FALSE;
  }
  CDockBar::DoPaint(pDC);
}

void SECDockBar::Splitter::Draw(CDC* pDC) {
  CRect r = m_rect;
  if (m_nType == vertical) {
    // Face fill leaves one pixel on the left and two on the right for the lines; e.g. a 6-wide
    // rectangle at left 10 fills 11 to 13, with lines at 10, 14 and 15.
    pDC->FillSolidRect(r.left + 1, r.top, r.Width() - 3, r.Height(), secData.clrBtnFace);
    pDC->FillSolidRect(r.left, r.top, 1, r.Height(), secData.clrBtnHilite);
    pDC->FillSolidRect(r.right - 2, r.top, 1, r.Height(), secData.clrBtnShadow);
    pDC->FillSolidRect(r.right - 1, r.top, 1, r.Height(), secData.clrWindowFrame);
  } else {
    pDC->FillSolidRect(r.left, r.top + 1, r.Width(), r.Height() - 3, secData.clrBtnFace);
    pDC->FillSolidRect(r.left, r.top, r.Width(), 1, secData.clrBtnHilite);
    pDC->FillSolidRect(r.left, r.bottom - 2, r.Width(), 1, secData.clrBtnShadow);
    pDC->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, secData.clrWindowFrame);
  }
}

void SECDockBar::ClientEdge::Draw(CDC* pDC) {
  CRect r = m_rect;
  // A vertical edge is a shadow column followed by a highlight column; any other type draws the
  // same pair as rows.
  if (m_nType == 1) {
    pDC->FillSolidRect(r.left, r.top, 1, r.Height(), secData.clrBtnShadow);
    pDC->FillSolidRect(r.left + 1, r.top, 1, r.Height(), secData.clrBtnHilite);
  } else {
    pDC->FillSolidRect(r.left, r.top, r.Width(), 1, secData.clrBtnShadow);
    pDC->FillSolidRect(r.left, r.top + 1, r.Width(), 1, secData.clrBtnHilite);
  }
}

SECDockBar::Splitter* SECDockBar::AddSplitter(int nKind, int nType, const CRect& rect, int nIndex) {
  for (int i = 0; i < m_arrSplitters.GetSize(); ++i) {
    auto* s = static_cast<Splitter*>(m_arrSplitters[i]);
    // A splitter with the same rectangle is reused and marked live, so CalcFixedLayout's
    // mark-and-drop pass keeps it instead of freeing it.
    if (s->m_rect == rect) {
      s->m_bLive = TRUE;
      s->m_nKind = nKind;
      s->m_nType = nType;
      s->m_nIndex = nIndex;
      return s;
    }
  }
  auto* s = new Splitter;
  s->m_nKind = nKind;
  s->m_nType = nType;
  s->m_rect = rect;
  s->m_nIndex = nIndex;
  m_arrSplitters.Add(s);
  return s;
}

SECDockBar::ClientEdge* SECDockBar::AddClientEdge(int nType, const CRect& rect) {
  for (int i = 0; i < m_arrEdges.GetSize(); ++i) {
    auto* e = static_cast<ClientEdge*>(m_arrEdges[i]);
    // Edges are reused by rectangle in the same way as splitters.
    if (e->m_rect == rect) {
      e->m_bLive = TRUE;
      e->m_nType = nType;
      return e;
    }
  }
  auto* e = new ClientEdge;
  e->m_nType = nType;
  e->m_rect = rect;
  m_arrEdges.Add(e);
  return e;
}
