// SECMDIFrameWnd: docking, floating (also as MDI children) and showing bars.
#include "framework/sec_control_bar.h"
#include "framework/sec_frame_docking.h"
#include "framework/sec_mdi_child_wnd.h"
#include "framework/sec_mdi_frame_wnd.h"
#include "framework/sec_mini_dock_frame_wnd.h"
#include "platform/base/afxexcept.h"
#include "platform/ui/ui.h"

namespace {
// Layout modes for a bar docked by DockControlBarEx.
constexpr DWORD kSECHorzDockMode = LM_HORZDOCK | LM_HORZ | LM_LENGTHY;
constexpr DWORD kSECVertDockMode = LM_VERTDOCK;
// Any dock bar id other than the four sides commits a layout in this floating mode.
constexpr DWORD kSECFloatDockMode = LM_HORZ | LM_MRUWIDTH | LM_LENGTHY;
}  // namespace

// Relies on m_pDockBarClass, which EnableDocking sets before any dock bar is made.
CDockBar* SECMDIFrameWnd::CreateDockBar() { return static_cast<CDockBar*>(m_pDockBarClass->CreateObject()); }

void SECMDIFrameWnd::EnableDocking(DWORD dwDockStyle, DWORD dwDockBarExtraStyle) {
  // Each class is filled in only when still unset, so a subclass may choose its own before calling
  // EnableDocking.
  if (!m_pDockBarClass) m_pDockBarClass = RUNTIME_CLASS(SECDockBar);
  if (!m_pControlBarMDIChildClass) m_pControlBarMDIChildClass = RUNTIME_CLASS(SECControlBarMDIChildWnd);
  if (!m_pFloatingFrameClass) m_pFloatingFrameClass = RUNTIME_CLASS(SECMiniDockFrameWnd);
  // The lambda lets the shared docking code make dock bars of this frame's chosen class.
  SECFrameEnableDocking(this, dwDockStyle, dwDockBarExtraStyle, [this] { return CreateDockBar(); });
}

void SECMDIFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
  SECFrameDockControlBar(this, pBar, nDockBarID, lpRect);
}

void SECMDIFrameWnd::ReDockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
  SECFrameReDockControlBar(this, pBar, pDockBar, lpRect);
}

void SECMDIFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
  SECFrameFloatControlBar(this, pBar, point, dwStyle);
}

void SECMDIFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  SECFrameShowControlBar(this, pBar, bShow, bDelay);
}

void SECMDIFrameWnd::RecalcLayout(BOOL bNotify) {
  CMDIFrameWnd::RecalcLayout(bNotify);
  SECFrameAfterLayout(this, m_rectClient);
}

void SECMDIFrameWnd::DockControlBarEx(CControlBar* pBar, const SECDockPlacement& placement, UINT nDockBarID,
                                      const SECDockBarSize& size) {
  if (!pBar) return;
  // SECBeforeDock and SECAfterDock bracket the whole docking step.
  SECBeforeDock(pBar);
  // An id of 0, or one naming no bar, falls back to a dock bar found from the bar's own alignment
  // styles.
  CDockBar* dock = nDockBarID ? static_cast<CDockBar*>(GetControlBar(nDockBarID)) : nullptr;
  if (!dock) dock = SECFindDockBarFor(this, pBar->m_dwStyle);
  // Only a framework bar takes the width percentage.
  if (SECControlBar* bar = SECBarOf(pBar)) bar->m_fPctWidth = size.fPctWidth;
  DWORD mode = kSECFloatDockMode;
  // Top and bottom lay the bar out horizontally, left and right vertically; e.g. an id of 0
  // commits the floating mode with size.nLength.
  if (nDockBarID == AFX_IDW_DOCKBAR_TOP || nDockBarID == AFX_IDW_DOCKBAR_BOTTOM) {
    mode = kSECHorzDockMode;
  } else if (nDockBarID == AFX_IDW_DOCKBAR_LEFT || nDockBarID == AFX_IDW_DOCKBAR_RIGHT) {
    mode = kSECVertDockMode;
  }
  pBar->CalcDynamicLayout(size.nLength, mode | LM_COMMIT);
  // A framework dock bar places the bar by row and position; a plain CDockBar docks it without
  // placement; with no dock bar the bar is only laid out.
  if (SECDockBar* secDock = SECDockBarOf(dock)) {
    secDock->DockControlBar(pBar, placement);
  } else if (dock) {
    dock->DockControlBar(pBar);
  }
  SECAfterDock(pBar);
}

void SECMDIFrameWnd::DockControlBarEx(CControlBar* pBar, UINT nDockBarID, int nRow, int nPos, float fPctWidth,
                                      int nLength) {
  // Row and position go to the placement and percentage and length to the size; the third field of
  // each is 0.
  DockControlBarEx(pBar, SECDockPlacement{nRow, nPos, 0}, nDockBarID, SECDockBarSize{fPctWidth, nLength, 0});
}

void SECMDIFrameWnd::FloatControlBarInMDIChild(CControlBar* pBar, CPoint point, DWORD dwStyle) {
  if (!pBar || !m_hWndMDIClient) return;
  SECControlBar* bar = SECBarOf(pBar);
  // Every return after this point calls AfterMDIFloat to match.
  if (bar) bar->BeforeMDIFloat();
  CRect client;
  ::GetClientRect(m_hWndMDIClient, &client);
  // A negative coordinate asks for the next automatic place from m_mdiFloatPos; otherwise the
  // screen point is made relative to the MDI client.
  if (point.x < 0 || point.y < 0) {
    point = SECTakeMDIFloatPos(m_mdiFloatPos, client.Size());
  } else {
    ::ScreenToClient(m_hWndMDIClient, &point);
  }
  // Either way the point is clamped to the MDI client's size.
  point = SECClampMDIFloatPos(point, client.Size());
  CFrameWnd* alone = SECAloneIn(pBar, dwStyle);
  // A bar already alone in an MDI child only moves that child; no new child is made.
  if (alone && SECBarFloatsInMDIChild(pBar)) {
    alone->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    alone->RecalcLayout();
    if (bar) bar->AfterMDIFloat();
    return;
  }
  dwStyle = SECFloatStyle(pBar, dwStyle);
  CMDIChildWnd* child = CreateControlBarMDIChild();
  if (!child) {
    // The bar stays where it is when its MDI child cannot be made.
    if (bar) bar->AfterMDIFloat();
    return;
  }
  // The bar docks into the new child's dock bar, found by its float id.
  if (auto* dock = static_cast<CDockBar*>(child->GetDlgItem(AFX_IDW_DOCKBAR_FLOAT)))
    SECDockInto(dock, pBar, nullptr);
  // Settling sizes the child to the bar first; SWP_NOSIZE then keeps that size while moving it.
  SECBarChildSettle(child, pBar);
  child->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  child->ShowWindow(SW_SHOWNA);
  // It comes to the front as the active child, with the keys, as a
  // document opened does (maximised when the documents are).
  MDIActivate(child);
  child->UpdateWindow();
  if (bar) bar->AfterMDIFloat();
}

CMDIChildWnd* SECMDIFrameWnd::CreateControlBarMDIChild() {
  CRuntimeClass* cls =
      m_pControlBarMDIChildClass ? m_pControlBarMDIChildClass : RUNTIME_CLASS(SECControlBarMDIChildWnd);
  auto* child = static_cast<CMDIChildWnd*>(cls->CreateObject());
  // A null object is treated as out of memory and throws.
  if (!child) AfxThrowMemoryException();
  if (!child->LoadFrame(kSECControlBarMDIChildID, kSECControlBarMDIChildStyle, this)) {
    // A frame whose window was made deletes itself when that window is destroyed, so only one
    // without a window is deleted here.
    if (!child->m_hWnd) delete child;
    return nullptr;
  }
  return child;
}
