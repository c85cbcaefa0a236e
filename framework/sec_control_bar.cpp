/*
 * Implements a dockable control bar that keeps separate sizes for horizontal docking, vertical
 * docking and floating, and lays out its child windows inside an optional gripper or border space.
 * CreateEx records the extended style and the default sizes, and EnableDocking makes the dock
 * context the framework uses for dragging. The dock bars' layout queries go through
 * CalcDynamicLayout, which stores committed lengths. OnSize places the children either in
 * proportion to rectangles captured earlier or by fitting the top child to the inside area.
 * Destruction frees the captured rectangles and takes the bar off its dock site.
 */
#include "framework/sec_control_bar.h"

#include <algorithm>

#include "framework/sec_dock_bar.h"
#include "framework/sec_dock_context.h"
#include "framework/sec_dock_row.h"
#include "framework/sec_global_data.h"
#include "framework/sec_res.h"
#include "platform/ui/afxmenu.h"
#include "platform/ui/cdc.h"
#include "platform/ui/gdiobj.h"
#include "platform/ui/ui.h"

IMPLEMENT_DYNCREATE(SECControlBar, CControlBar)

int SECControlBar::s_cxDefault = 300;
// Every new bar starts with all three sizes at s_cxDefault x s_cyDefault (300 x 180); changing
// them affects bars created afterwards.
int SECControlBar::s_cyDefault = 180;

namespace {
// A child window's place in the bar's client area when the records were taken.
struct ChildRect {
  // Null in the first record, which holds the client rectangle itself.
  HWND hWnd;
  CRect rect;
};
}  // namespace

BEGIN_MESSAGE_MAP(SECControlBar, CControlBar)
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_CONTEXTMENU()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_COMMAND(ID_SEC_ALLOWDOCKING, OnAllowDocking)
ON_COMMAND(ID_SEC_HIDE, OnHide)
ON_COMMAND(ID_SEC_MDIFLOAT, OnFloatInMainWindow)
END_MESSAGE_MAP()

SECControlBar::SECControlBar() = default;

SECControlBar::~SECControlBar() {
  // The window is destroyed first, so OnDestroy runs while the child records and the dock site
  // still exist.
  if (m_hWnd) DestroyWindow();
  FreeChildRects();
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
  m_pDockSite = nullptr;
  delete m_pDockContext;
  m_pDockContext = nullptr;
}

BOOL SECControlBar::Create(CWnd* pParentWnd, LPCSTR lpszWindowName, DWORD dwStyle, DWORD dwExStyle, UINT nID,
                           CCreateContext* pContext) {
  // The size comes later from layout, so the window starts with an empty rectangle.
  return CreateEx(nullptr, lpszWindowName, nID, dwStyle, dwExStyle, CRect(0, 0, 0, 0), pParentWnd, pContext);
}

BOOL SECControlBar::CreateEx(LPCSTR lpszClassName, LPCSTR lpszWindowName, UINT nID, DWORD dwStyle,
                             DWORD dwExStyle, const RECT& rect, CWnd* pParentWnd, CCreateContext* pContext) {
  secData.EnsureLoaded();
  // The bar styles (CBRS_*) are kept in m_dwStyle and stripped from the window style, which always
  // gets WS_CHILD.
  m_dwStyle = dwStyle & CBRS_ALL;
  m_dwExStyle = dwExStyle;
  if (!CWnd::Create(lpszClassName, lpszWindowName, (dwStyle & ~CBRS_ALL) | WS_CHILD, rect, pParentWnd, nID,
                    pContext))
    return FALSE;
  // Only children that exist by the end of creation are recorded here.
  if (m_dwExStyle & SECBAR_SIZECHILDREN) CaptureChildRects();
  m_szHorzDock = m_szVertDock = m_szFloat = CSize(s_cxDefault, s_cyDefault);
  m_nMRUWidth = m_szFloat.cx;
  EnableToolTips(TRUE);
  return TRUE;
}

CDockContext* SECControlBar::CreateDockContext() { return new SECDockContext(this); }

void SECControlBar::EnableDocking(DWORD dwDockStyle) {
  m_dwDockStyle = dwDockStyle;
  // The dock context is made once; later calls only change the dock style.
  if (!m_pDockContext) m_pDockContext = CreateDockContext();
  // A bar with no owner yet is owned by its parent.
  if (!m_hWndOwner && m_hWnd) {
    if (CWnd* parent = GetParent()) {
      m_hWndOwner = parent->m_hWnd;
      SetOwner(parent);
    }
  }
}

SECDockBar* SECControlBar::GetSECDockBar() const {
  if (m_pDockBar && m_pDockBar->IsKindOf(RUNTIME_CLASS(SECDockBar)))
    return static_cast<SECDockBar*>(m_pDockBar);
  return nullptr;
}

// ---- Styles ----

void SECControlBar::SetExBarStyle(DWORD dwExStyle, BOOL bRedraw) {
  // A floating bar lives in a mini frame: a fixed size gives it a 4-thick frame, a sizable bar
  // gets a thick frame back.
  if (IsFloating()) {
    if (CFrameWnd* mini = GetParentFrame()) {
      if (dwExStyle & SECBAR_FIXEDSIZE)
        mini->ModifyStyle(0, MFS_4THICKFRAME, SWP_NOSIZE | SWP_NOMOVE);
      else
        mini->ModifyStyle(MFS_4THICKFRAME, WS_THICKFRAME | MFS_THICKFRAME, SWP_NOSIZE | SWP_NOMOVE);
    }
  }
  // The records are retaken or freed only when SECBAR_SIZECHILDREN is not set both before and
  // after; keeping it set keeps the old records, so proportions stay relative to that capture.
  if (!((m_dwExStyle & SECBAR_SIZECHILDREN) && (dwExStyle & SECBAR_SIZECHILDREN))) {
    if (dwExStyle & SECBAR_SIZECHILDREN)
      CaptureChildRects();
    else
      FreeChildRects();
  }
  m_dwExStyle = dwExStyle;
  // SWP_FRAMECHANGED makes the window recompute its non-client area for the new style.
  if (bRedraw && m_hWnd)
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  if (bRedraw && m_hWnd) Invalidate();
}

void SECControlBar::ModifyExBarStyle(DWORD dwRemove, DWORD dwAdd, BOOL bRedraw) {
  // For example, a style of 0x5 with 0x1 removed and 0x8 added becomes 0xC.
  SetExBarStyle((m_dwExStyle & ~dwRemove) | dwAdd, bRedraw);
}

// ---- Layout ----

CSize SECControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  // The stored docked size is returned; bStretch is not used.
  return bHorz ? m_szHorzDock : m_szVertDock;
}

CSize SECControlBar::CalcDynamicLayout(int nLength, DWORD nMode) {
  if (nMode & LM_COMMIT) {
    int value = nLength;
    // A stretch scales by m_fPctWidth: a length of 800 at 0.25 stores 200.
    if (nMode & LM_STRETCH) value = static_cast<int>(static_cast<float>(nLength) * m_fPctWidth);
    // A docked bar keeps at least a row's thickness across and the shortest length along.
    if (nMode & LM_HORZDOCK) {
      (nMode & LM_LENGTHY ? m_szHorzDock.cy : m_szHorzDock.cx) =
          std::max(value, nMode & LM_LENGTHY ? sec_dock::kMinRowThickness : sec_dock::kMinBarLength);
    } else if (nMode & LM_VERTDOCK) {
      (nMode & LM_LENGTHY ? m_szVertDock.cy : m_szVertDock.cx) =
          std::max(value, nMode & LM_LENGTHY ? sec_dock::kMinBarLength : sec_dock::kMinRowThickness);
    } else if (nMode & LM_LENGTHY) {
      // Floating lengths are stored as given, with no minimum; a floating width also becomes the
      // MRU width.
      m_szFloat.cy = value;
    } else {
      m_szFloat.cx = value;
      m_nMRUWidth = value;
    }
  }
  // Without a dock flag the answer is the floating size, whether or not it was committed.
  if (!(nMode & (LM_HORZDOCK | LM_VERTDOCK))) return m_szFloat;
  return CalcFixedLayout(nMode & LM_STRETCH, nMode & LM_HORZ);
}

void SECControlBar::GetInsideRect(CRect& rect) const {
  GetClientRect(&rect);
  const int inset = m_gripperInfo.m_nInset;
  // A shown gripper takes the left of a horizontal bar or the top of a vertical one, with the
  // inset on the other three sides; the border space applies only when no gripper shows.
  if (HasGripperShown()) {
    if (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) {
      rect.left += m_gripperInfo.GetWidth();
      rect.top += inset;
    } else {
      rect.top += m_gripperInfo.GetHeight();
      rect.left += inset;
    }
    rect.right -= inset;
    rect.bottom -= inset;
  } else if (m_dwExStyle & SECBAR_BORDERSPACE) {
    rect.left += m_rcBorderSpace.left;
    rect.top += m_rcBorderSpace.top;
    rect.right -= m_rcBorderSpace.right;
    rect.bottom -= m_rcBorderSpace.bottom;
  }
}

void SECControlBar::AdjustForGripper(CRect& rect, BOOL bHorz) const {
  if (bHorz)
    rect.left += m_gripperInfo.GetWidth();
  else
    rect.top += m_gripperInfo.GetHeight();
}

void SECControlBar::CalcInsideRect(CRect& rect, BOOL bHorz, BOOL bGripper) const {
  // Without flat borders the framework's inside rectangle is used and bGripper is ignored.
  if (!(m_dwExStyle & SECBAR_FLATBORDERS)) {
    CControlBar::CalcInsideRect(rect, bHorz);
    return;
  }
  const DWORD style = m_dwStyle;
  // Each border edge in the style takes one pixel.
  if (style & CBRS_BORDER_LEFT) rect.left += 1;
  if (style & CBRS_BORDER_TOP) rect.top += 1;
  if (style & CBRS_BORDER_RIGHT) rect.right -= 1;
  if (style & CBRS_BORDER_BOTTOM) rect.bottom -= 1;
  const BOOL gripper = HasGripperShown();
  if (bHorz) {
    if (gripper)
      AdjustForGripper(rect, TRUE);
    else
      rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
  } else {
    // A vertical bar uses the top and bottom border widths across and the left and right ones
    // along, swapped from the horizontal case.
    rect.left += m_cyTopBorder;
    // Here the gripper is taken off only when bGripper asks for it; the horizontal case always
    // takes it off.
    if (bGripper && gripper)
      AdjustForGripper(rect, FALSE);
    else
      rect.top += m_cxLeftBorder;
    rect.right -= m_cyBottomBorder;
    rect.bottom -= m_cxRightBorder;
  }
}

// ---- Child sizing ----

void SECControlBar::CaptureChildRects() {
  // Old records are freed first; without a window nothing is recorded and m_pChildRects stays
  // null.
  FreeChildRects();
  if (!m_hWnd) return;
  m_pChildRects = new CPtrArray;
  CRect client;
  GetClientRect(&client);
  // Record 0 is the client area, whose size MoveChildren scales every other record by.
  m_pChildRects->Add(new ChildRect{nullptr, client});
  for (CWnd* child = GetTopWindow(); child; child = child->GetWindow(GW_HWNDNEXT)) {
    CRect r;
    child->GetWindowRect(&r);
    ScreenToClient(&r);
    m_pChildRects->Add(new ChildRect{child->m_hWnd, r});
  }
}

void SECControlBar::FreeChildRects() {
  if (!m_pChildRects) return;
  for (int i = 0; i < m_pChildRects->GetSize(); ++i) delete static_cast<ChildRect*>((*m_pChildRects)[i]);
  delete m_pChildRects;
  m_pChildRects = nullptr;
}

void SECControlBar::OnSize(UINT nType, int cx, int cy) {
  // Minimised or empty sizes skip the placement but still reach Default.
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) {
    int x = 0, y = 0;
    const int inset = m_gripperInfo.m_nInset;
    // Room is reserved from the SECBAR_GRIPPER bit alone; the fit-child branch gives it back while
    // floating.
    const BOOL gripper = (m_dwExStyle & SECBAR_GRIPPER) != 0;
    const BOOL horz = (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    if (gripper) {
      if (horz) {
        x = m_gripperInfo.GetWidth();
        y = inset;
        // A horizontal bar with a 10-pixel gripper, an inset of 2 and a 200 x 40 client area
        // places its children in 188 x 36 at (10, 2).
        cx = std::max(0, cx - inset - x);
        cy = std::max(0, cy - 2 * inset);
      } else {
        x = inset;
        y = m_gripperInfo.GetHeight();
        cx = std::max(0, cx - 2 * inset);
        cy = std::max(0, cy - inset - y);
      }
    } else if (m_dwExStyle & SECBAR_BORDERSPACE) {
      x = m_rcBorderSpace.left;
      y = m_rcBorderSpace.top;
      cx = std::max(0, cx - m_rcBorderSpace.right - x);
      cy = std::max(0, cy - m_rcBorderSpace.bottom - y);
    }
    // Proportional sizing takes precedence over SECBAR_FITCHILD.
    if ((m_dwExStyle & SECBAR_SIZECHILDREN) && m_pChildRects) {
      MoveChildren(x, y, cx, cy);
    } else if (m_dwExStyle & SECBAR_FITCHILD) {
      if (gripper && IsFloating()) {
        // No gripper is shown while floating: its room goes back to the child.
        if (horz) {
          cx += x;
          x = 0;
        } else {
          cy += y;
          y = 0;
        }
      }
      // Only the top child is fitted; any others keep their place.
      if (CWnd* child = GetTopWindow())
        child->SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The borders and the gripper follow the bar's edges: a new size paints
    // the whole bar, not only the part it gained.
    Invalidate(TRUE);
  }
  // Default gives WM_SIZE to the window's default handling as well.
  Default();
}

void SECControlBar::OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle) {
  CControlBar::OnBarStyleChange(dwOldStyle, dwNewStyle);
  // Only changes to the floating, alignment or border bits repaint the bar.
  constexpr DWORD kLookBits = CBRS_FLOATING | CBRS_ALIGN_ANY | CBRS_BORDER_ANY;
  if (!m_hWnd || !((dwOldStyle ^ dwNewStyle) & kLookBits)) return;
  Invalidate(TRUE);
}

void SECControlBar::MoveChildren(int x, int y, int cx, int cy) {
  // A child captured at left 50 in a 200-wide client area goes, at cx 400 and x 10, to 50 * 400 /
  // 200 + 10 = 110.
  const auto* client = static_cast<ChildRect*>((*m_pChildRects)[0]);
  const int w0 = client->rect.Width(), h0 = client->rect.Height();
  // Records taken while the bar had no area give no proportions.
  if (w0 <= 0 || h0 <= 0) return;
  if (m_dwExStyle & SECBAR_BORDERSPACE) {
    x += m_rcBorderSpace.left;
    y += m_rcBorderSpace.top;
  }
  // The moves are deferred so that all children change place in one step.
  HDWP dwp = ::BeginDeferWindowPos(static_cast<int>(m_pChildRects->GetSize()));
  for (int i = 1; i < m_pChildRects->GetSize(); ++i) {
    const auto* rec = static_cast<ChildRect*>((*m_pChildRects)[i]);
    // Children destroyed since the capture are skipped.
    if (!::IsWindow(rec->hWnd)) continue;
    const CRect& o = rec->rect;
    int left = o.left * cx / w0 + x, top = o.top * cy / h0 + y;
    int right = o.right * cx / w0 + x, bottom = o.bottom * cy / h0 + y;
    dwp = ::DeferWindowPos(dwp, rec->hWnd, nullptr, left, top, right - left, bottom - top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::EndDeferWindowPos(dwp);
  // A floating bar is also repainted after its children move.
  if (IsFloating()) Invalidate();
}

void SECControlBar::OnDestroy() {
  // The bar leaves the dock bar's repaint list before its window goes.
  if (SECDockBar* dock = GetSECDockBar()) dock->RemoveFromRepaintList(this);
  FreeChildRects();
  // The docking frame is taken before the base OnDestroy runs, then flagged to redo its layout and
  // notifications at idle time.
  CFrameWnd* frame = GetDockingFrame();
  CControlBar::OnDestroy();
  if (frame && frame->m_hWnd) frame->m_nIdleFlags |= CFrameWnd::idleLayout | CFrameWnd::idleNotify;
}

// ---- Placement ----

BOOL SECControlBar::GetBarPlacement(int& nRow, int& nCol, UINT& nDockBarID, float& fPctWidth) {
  SECDockBar* dock = GetSECDockBar();
  if (!dock) return FALSE;
  // A negative answer means the dock bar does not hold this bar.
  if (dock->GetBarPlacement(this, nRow, nCol) < 0) return FALSE;
  // The dock bar's ID is the low word of its control ID.
  nDockBarID = static_cast<UINT>(LOWORD(dock->GetDlgCtrlID()));
  fPctWidth = m_fPctWidth;
  return TRUE;
}

BOOL SECControlBar::IsFloatingAsMDIChild() const {
  SECDockBar* dock = GetSECDockBar();
  // FALSE when the bar is not in an SECDockBar.
  return dock ? dock->m_bMDIChild : FALSE;
}
