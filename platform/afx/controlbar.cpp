/*
 * Base behaviour for bars that a frame lays out. On create, a bar joins its parent frame's list of
 * bars. In WM_SIZEPARENT it takes a strip off the layout rectangle at the edge its style names,
 * and at idle it applies any pending show or hide and runs command updates against its owner
 * frame. DelayShow only records a show or hide in m_nStateFlags; the next layout pass applies it
 * in the deferred batch, or idle update applies it directly. EnableDocking creates a CDockContext,
 * which drags and double clicks on empty bar areas start. GetBarInfo and SetBarInfo copy
 * visibility, position and the most recent docking data for saving.
 */
#include "platform/afx/controlbar.h"

#include <algorithm>

#include "platform/afx/dockbar.h"
#include "platform/afx/dockcontext.h"
#include "platform/afx/framewnd.h"
#include "platform/afx/minidockframe.h"
#include "platform/ui/cdc.h"
#include "platform/ui/commctrl.h"
#include "platform/ui/ui.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

namespace {}

LPCSTR AfxControlBarClass() {
  // The lambda runs once per process, and the class is registered only if no class of that name
  // exists yet. The brush value COLOR_BTNFACE + 1 is the Win32 form for a system-colour
  // background.
  static bool registered = [] {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = AFX_WNDCONTROLBAR;
    WNDCLASS existing;
    if (!::GetClassInfo(nullptr, AFX_WNDCONTROLBAR, &existing)) ::RegisterClass(&wc);
    return true;
  }();
  (void)registered;
  return AFX_WNDCONTROLBAR;
}

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEACTIVATE()
ON_WM_TIMER()
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() {
  // The bar is detached from its frame before its window is destroyed, so OnDestroy then finds
  // nothing left to detach.
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
  m_pDockSite = nullptr;
  delete m_pDockContext;
  m_pDockContext = nullptr;
  if (m_hWnd) DestroyWindow();
}

BOOL CControlBar::PreCreateWindow(CREATESTRUCT& cs) {
  // The bar class is a default and is used only when the caller named no class.
  if (!cs.lpszClass) cs.lpszClass = AfxControlBarClass();
  cs.style |= WS_CLIPSIBLINGS;
  return TRUE;
}

int CControlBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // A bar created in a frame belongs to that frame's bars.
  CWnd* parent = GetParent();
  // Only a frame parent becomes the dock site; a bar under any other window joins no frame's list.
  if (parent && parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
    m_pDockSite = static_cast<CFrameWnd*>(parent);
    m_pDockSite->AddControlBar(this);
  }
  // Tool tips follow the CBRS_TOOLTIPS style bit given at creation.
  if (m_dwStyle & CBRS_TOOLTIPS) EnableToolTips(TRUE);
  return 0;
}

void CControlBar::OnDestroy() {
  if (m_pDockBar) {
    m_pDockBar->ForgetBar(this);
    m_pDockBar = nullptr;
  }
  if (m_pDockSite) {
    m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
  }
  CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy() {
  // With m_bAutoDelete set, the object frees itself after its window is gone, so such a bar must
  // be on the heap.
  if (m_bAutoDelete) delete this;
}

// ---- Styles ----

void CControlBar::SetBarStyle(DWORD dwStyle) {
  // Bits outside CBRS_ALL are dropped. An unchanged style returns early, without the change
  // callback.
  dwStyle &= CBRS_ALL;
  if (m_dwStyle == dwStyle) return;
  DWORD old = m_dwStyle;
  m_dwStyle = dwStyle;
  // Tool tips are switched only when that bit actually changed and the window exists.
  if (m_hWnd && ((old ^ dwStyle) & CBRS_TOOLTIPS)) EnableToolTips((dwStyle & CBRS_TOOLTIPS) != 0);
  OnBarStyleChange(old, dwStyle);
}

void CControlBar::OnBarStyleChange(DWORD, DWORD) {}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
  m_cxLeftBorder = cxLeft;
  m_cyTopBorder = cyTop;
  m_cxRightBorder = cxRight;
  m_cyBottomBorder = cyBottom;
}

void CControlBar::SetBorders(LPCRECT r) { SetBorders(r->left, r->top, r->right, r->bottom); }

CRect CControlBar::GetBorders() const {
  return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder);
}

// ---- Docking ----

void CControlBar::EnableDocking(DWORD dwDockStyle) {
  m_dwDockStyle = dwDockStyle;
  // The context is made once; a later call only replaces the dock style.
  if (!m_pDockContext) m_pDockContext = new CDockContext(this);
  // With no owner set, the parent becomes the owner, and command messages forwarded by WindowProc
  // then go to it.
  if (!m_hWndOwner && m_hWnd) {
    CWnd* parent = GetParent();
    if (parent) {
      m_hWndOwner = parent->m_hWnd;
      SetOwner(parent);
    }
  }
}

BOOL CControlBar::IsFloating() const {
  // A dock bar answers for itself, and other bars ask their dock bar. A bar with no dock bar is
  // not floating.
  if (IsDockBar()) return static_cast<const CDockBar*>(this)->m_bFloating;
  return m_pDockBar && m_pDockBar->m_bFloating;
}

BOOL CControlBar::IsVisible() const {
  // A pending hide wins over the real style, and a pending show counts as visible.
  if (m_nStateFlags & delayHide) return FALSE;
  if (!m_hWnd) return FALSE;
  return (GetStyle() & WS_VISIBLE) || (m_nStateFlags & delayShow);
}

void CControlBar::DelayShow(BOOL bShow) {
  // Any earlier request is dropped first. A request that matches the current state leaves no flag
  // at all: a visible bar given DelayShow(TRUE) records nothing.
  m_nStateFlags &= ~(delayHide | delayShow);
  if (!m_hWnd) return;
  BOOL visible = (GetStyle() & WS_VISIBLE) != 0;
  if (bShow && !visible)
    m_nStateFlags |= delayShow;
  else if (!bShow && visible)
    m_nStateFlags |= delayHide;
  // The frame's later layout pass is what applies the flag.
  if (CFrameWnd* frame = GetDockingFrame()) frame->DelayRecalcLayout();
}

CFrameWnd* CControlBar::GetDockingFrame() const {
  CFrameWnd* frame = GetParentFrame();
  if (!frame) frame = m_pDockSite;
  // A bar floating in a mini frame reports the frame that owns the mini frame, or its dock site
  // when that frame has no parent frame.
  if (frame && frame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))) {
    CFrameWnd* owner = frame->GetParentFrame();
    frame = owner ? owner : m_pDockSite;
  }
  return frame;
}

// ---- Layout ----

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CRect inside(0, 0, 0, 0);
  CalcInsideRect(inside, bHorz);
  // Shrinking an empty rectangle makes it negative, so negating gives the total border size. For
  // example, a left border bit with m_cxLeftBorder 6 gives a width of kBarBorder2 + 6.
  CSize size(-inside.Width(), -inside.Height());
  // A stretched bar asks for 32767 along its length; OnSizeParent then cuts this to the space that
  // is free.
  if (bStretch && bHorz) size.cx = 32767;
  if (bStretch && !bHorz) size.cy = 32767;
  return size;
}

CSize CControlBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
  // A docked query with no MRU width or commit measures in the dock's orientation; any other call
  // uses LM_HORZ.
  if (nLength == -1 && !(dwMode & (LM_MRUWIDTH | LM_COMMIT)) && (dwMode & (LM_HORZDOCK | LM_VERTDOCK)))
    return CalcFixedLayout(dwMode & LM_STRETCH, dwMode & LM_HORZDOCK);
  return CalcFixedLayout(dwMode & LM_STRETCH, dwMode & LM_HORZ);
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
  DWORD style = m_dwStyle;
  if (style & CBRS_BORDER_LEFT) rect.left += afx::kBarBorder2;
  if (style & CBRS_BORDER_TOP) rect.top += afx::kBarBorder2;
  if (style & CBRS_BORDER_RIGHT) rect.right -= afx::kBarBorder2;
  if (style & CBRS_BORDER_BOTTOM) rect.bottom -= afx::kBarBorder2;
  if (bHorz) {
    rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
  } else {
    // For a vertical bar the borders are turned: the top value is applied on the left, the left
    // value at the top, and so on, so one set of borders serves both orientations.
    rect.left += m_cyTopBorder;
    rect.top += m_cxLeftBorder;
    rect.right -= m_cyBottomBorder;
    rect.bottom -= m_cxRightBorder;
  }
}

DWORD CControlBar::RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout) {
  // Combines the align and border bits of the bar style with the window's real visibility.
  DWORD style = (m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) | (GetStyle() & WS_VISIBLE);
  BOOL visible = (GetStyle() & WS_VISIBLE) != 0;
  UINT swp = 0;
  if ((m_nStateFlags & delayHide) && visible)
    swp = SWP_HIDEWINDOW;
  else if ((m_nStateFlags & delayShow) && !visible)
    swp = SWP_SHOWWINDOW;
  if (!lpLayout || !lpLayout->hDWP) {
    // A query sees the pending state without applying it.
    if (swp) style ^= WS_VISIBLE;
    return style;
  }
  // Pending flags are cleared only in a real pass, so queries keep seeing them.
  m_nStateFlags &= ~(delayShow | delayHide);
  if (swp) {
    style ^= WS_VISIBLE;
    lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, m_hWnd, nullptr, 0, 0, 0, 0,
                                      swp | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return style;
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  DWORD style = RecalcDelayShow(layout);
  // A hidden bar, or one with no alignment bit, takes no space.
  if (!(style & WS_VISIBLE) || !(style & CBRS_ALIGN_ANY)) return 0;
  CRect rect(layout->rect);
  CSize avail = rect.Size();
  DWORD mode = layout->bStretch ? LM_STRETCH : 0;
  // A dynamic floating bar is measured horizontally at its MRU width; a docked bar is measured in
  // its dock's orientation.
  if ((m_dwStyle & CBRS_SIZE_DYNAMIC) && (m_dwStyle & CBRS_FLOATING))
    mode |= LM_HORZ | LM_MRUWIDTH;
  else if (style & CBRS_ORIENT_HORZ)
    mode |= LM_HORZ | LM_HORZDOCK;
  else
    mode |= LM_VERTDOCK;
  CSize size = CalcDynamicLayout(-1, mode);
  // The bar never takes more than the rectangle still free.
  size.cx = std::min(size.cx, avail.cx);
  size.cy = std::min(size.cy, avail.cy);
  if (style & CBRS_ORIENT_HORZ) {
    // Stacked horizontal bars add up their heights, while the total width is that of the widest
    // one.
    layout->sizeTotal.cy += size.cy;
    layout->sizeTotal.cx = std::max(layout->sizeTotal.cx, size.cx);
    if (style & CBRS_ALIGN_TOP) {
      layout->rect.top += size.cy;
    } else {
      // A bottom bar sits at the foot of the free area. With free rows 0..600 and a bar 30 high,
      // the bar gets 570..600 and the free area ends at 570.
      rect.top = rect.bottom - size.cy;
      layout->rect.bottom -= size.cy;
    }
  } else {
    layout->sizeTotal.cx += size.cx;
    layout->sizeTotal.cy = std::max(layout->sizeTotal.cy, size.cy);
    if (style & CBRS_ALIGN_LEFT) {
      layout->rect.left += size.cx;
    } else {
      rect.left = rect.right - size.cx;
      layout->rect.right -= size.cx;
    }
  }
  // The final size is laid out from whichever top-left corner the edge above chose.
  rect.right = rect.left + size.cx;
  rect.bottom = rect.top + size.cy;
  // Without a layout batch the pass only counts the space; nothing is moved.
  if (layout->hDWP) AfxRepositionWindow(layout, m_hWnd, &rect);
  return 0;
}

// ---- Painting ----

void CControlBar::DrawBorders(CDC* pDC, CRect& rect) {
  DWORD style = m_dwStyle;
  // A bar with no border bits draws nothing and keeps its rectangle.
  if (!(style & CBRS_BORDER_ANY)) return;
  COLORREF dark = ::GetSysColor(COLOR_BTNSHADOW);
  COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  int w = rect.Width(), h = rect.Height();
  if (style & CBRS_BORDER_LEFT) pDC->FillSolidRect(rect.left, rect.top, 1, h, dark);
  if (style & CBRS_BORDER_TOP) pDC->FillSolidRect(rect.left, rect.top, w, 1, dark);
  if (style & CBRS_BORDER_RIGHT) pDC->FillSolidRect(rect.right - 1, rect.top, 1, h, dark);
  if (style & CBRS_BORDER_BOTTOM) pDC->FillSolidRect(rect.left, rect.bottom - 1, w, 1, dark);
  // A 3D border adds a light line just inside each dark line.
  if (style & CBRS_BORDER_3D) {
    if (style & CBRS_BORDER_LEFT) pDC->FillSolidRect(rect.left + 1, rect.top + 1, 1, h - 2, light);
    if (style & CBRS_BORDER_TOP) pDC->FillSolidRect(rect.left + 1, rect.top + 1, w - 2, 1, light);
    if (style & CBRS_BORDER_RIGHT) pDC->FillSolidRect(rect.right - 2, rect.top + 1, 1, h - 2, light);
    if (style & CBRS_BORDER_BOTTOM) pDC->FillSolidRect(rect.left + 1, rect.bottom - 2, w - 2, 1, light);
  }
  // The rectangle shrinks by the same amounts as in CalcInsideRect, so what is painted matches the
  // layout.
  if (style & CBRS_BORDER_LEFT) rect.left += afx::kBarBorder2;
  if (style & CBRS_BORDER_TOP) rect.top += afx::kBarBorder2;
  if (style & CBRS_BORDER_RIGHT) rect.right -= afx::kBarBorder2;
  if (style & CBRS_BORDER_BOTTOM) rect.bottom -= afx::kBarBorder2;
}

// The base bar draws no gripper.
void CControlBar::DrawGripper(CDC*, const CRect&) {}

void CControlBar::DoPaint(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  DrawBorders(pDC, rect);
  DrawGripper(pDC, rect);
}

void CControlBar::OnPaint() {
  CPaintDC dc(this);
  DoPaint(&dc);
}

BOOL CControlBar::OnEraseBkgnd(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  // Paints the whole client area in the button face colour, and TRUE tells Windows the background
  // is done.
  pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

// ---- Mouse ----

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point) {
  // Only with docking enabled, and only on a spot with no tool, does a press start a drag; the
  // point is converted to screen coordinates first.
  if (m_pDockContext && OnToolHitTest(point, nullptr) == -1) {
    ClientToScreen(&point);
    m_pDockContext->StartDrag(point);
  } else {
    CWnd::OnLButtonDown(nFlags, point);
  }
}

void CControlBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
  // A double click on a spot with no tool switches the bar between docked and floating.
  if (m_pDockContext && OnToolHitTest(point, nullptr) == -1)
    m_pDockContext->ToggleDocking();
  else
    CWnd::OnLButtonDblClk(nFlags, point);
}

int CControlBar::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT nMsg) {
  return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, nMsg);
}

void CControlBar::OnWindowPosChanging(WINDOWPOS* lpWndPos) { CWnd::OnWindowPosChanging(lpWndPos); }

// No tools of its own; a bar with tools names the one under the point and
// gives its tip text on the heap (malloc/_strdup: the tip filter frees it).
INT_PTR CControlBar::OnToolHitTest(CPoint, TOOLINFO*) const { return -1; }

// ---- Commands ----

BOOL CControlBar::PreTranslateMessage(MSG* pMsg) {
  if (pMsg) FlyByMouse(*pMsg);
  return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
      // Controls on a bar talk to the bar's owner when the bar does not answer.
      LRESULT result = 0;
      // The bar's own message map goes first. Unanswered messages go to an owner other than the
      // bar itself; with no such owner the result is 0.
      if (OnWndMsg(message, wParam, lParam, &result)) return result;
      CWnd* owner = GetOwner();
      if (owner && owner != this && owner->m_hWnd) return owner->SendMessage(message, wParam, lParam);
      return 0;
    }
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  BOOL visible = (GetStyle() & WS_VISIBLE) != 0;
  UINT swp = 0;
  // The same pending-state rule as RecalcDelayShow, applied here at once with SetWindowPos.
  if ((m_nStateFlags & delayHide) && visible)
    swp = SWP_HIDEWINDOW;
  else if ((m_nStateFlags & delayShow) && !visible)
    swp = SWP_SHOWWINDOW;
  m_nStateFlags &= ~(delayShow | delayHide);
  if (swp) SetWindowPos(nullptr, 0, 0, 0, 0, swp | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Commands are updated only while the bar, and its dock bar if it has one, are visible.
  if ((GetStyle() & WS_VISIBLE) && (!m_pDockBar || (m_pDockBar->GetStyle() & WS_VISIBLE))) {
    CWnd* owner = GetOwner();
    // An owner that is a frame receives the updates; otherwise the bar's parent frame does.
    CFrameWnd* target = owner && owner->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(owner)
                                                                           : GetParentFrame();
    if (target) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
  }
  return 0;
}

// ---- Saved state ----

void CControlBar::GetBarInfo(CControlBarInfo* pInfo) {
  pInfo->m_pBar = this;
  // Only the low word of the control id is stored.
  pInfo->m_nBarID = static_cast<UINT>(LOWORD(GetDlgCtrlID()));
  pInfo->m_bVisible = IsVisible();
  pInfo->m_nMRUWidth = static_cast<UINT>(m_nMRUWidth);
  CRect rect;
  GetWindowRect(&rect);
  // The position is kept relative to the dock bar; without one, m_pointPos is left as it was.
  if (m_pDockBar) {
    m_pDockBar->ScreenToClient(&rect);
    pInfo->m_pointPos = rect.TopLeft();
  }
  pInfo->m_bDocking = m_pDockContext != nullptr;
  if (m_pDockContext) {
    pInfo->m_uMRUDockID = m_pDockContext->m_uMRUDockID;
    pInfo->m_rectMRUDockPos = m_pDockContext->m_rectMRUDockPos;
    pInfo->m_dwMRUFloatStyle = m_pDockContext->m_dwMRUFloatStyle;
    pInfo->m_ptMRUFloatPos = m_pDockContext->m_ptMRUFloatPos;
  }
  // Dock bars add their own data after the shared fields.
  if (IsDockBar()) static_cast<CDockBar*>(this)->GetDockBarInfo(pInfo);
}

void CControlBar::SetBarInfo(CControlBarInfo* pInfo, CFrameWnd* pFrameWnd) {
  // Dock bars restore themselves through their own routine and skip the rest.
  if (IsDockBar()) {
    static_cast<CDockBar*>(this)->SetDockBarInfo(pInfo, pFrameWnd);
    return;
  }
  m_nMRUWidth = static_cast<int>(pInfo->m_nMRUWidth);
  // Commits the restored MRU width through the bar's layout.
  CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH | LM_COMMIT);
  // Most-recent docking data is restored only when it was saved for a docking bar and this bar has
  // a context.
  if (pInfo->m_bDocking && m_pDockContext) {
    m_pDockContext->m_uMRUDockID = pInfo->m_uMRUDockID;
    m_pDockContext->m_rectMRUDockPos = pInfo->m_rectMRUDockPos;
    m_pDockContext->m_dwMRUFloatStyle = pInfo->m_dwMRUFloatStyle;
    m_pDockContext->m_ptMRUFloatPos = pInfo->m_ptMRUFloatPos;
  }
  UINT flags =
      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (pInfo->m_bVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  // A bar with no dock bar keeps its place, and only its visibility is set.
  if (!m_pDockBar) flags |= SWP_NOMOVE;
  // Pending flags are dropped, since the visibility is now set directly.
  m_nStateFlags &= ~(delayHide | delayShow);
  SetWindowPos(nullptr, pInfo->m_pointPos.x, pInfo->m_pointPos.y, 0, 0, flags);
}
