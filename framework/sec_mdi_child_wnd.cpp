/*
 * Implements the framework's MDI child, a control-bar MDI child built on it, and the free
 * functions that bar-holding children share. In menu-bar mode (the main frame has a menu bar) the
 * child keeps no shared Win32 menu. Instead, it hands m_nIDMenu to the frame's ActivateMenu when
 * it is loaded active, activated by WM_MDIACTIVATE, or clicked, and sizing refreshes the frame's
 * MDI buttons. Activating a child first makes the main frame drop its active embedded frame.
 * SECControlBarMDIChildWnd holds one floating dock bar and fits, titles, focuses and hides its
 * single bar, and records its own position for the bar.
 */
#include "framework/sec_mdi_child_wnd.h"

#include "framework/sec_dock_context.h"
#include "framework/sec_global_data.h"
#include "framework/sec_mdi_frame_wnd.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/afxmenu.h"
#include "platform/ui/cdc.h"
#include "platform/ui/gdiobj.h"
#include "platform/ui/ui.h"

IMPLEMENT_DYNCREATE(SECMDIChildWnd, CMDIChildWnd)

BEGIN_MESSAGE_MAP(SECMDIChildWnd, CMDIChildWnd)
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_CHILDACTIVATE, OnChildActivate)
END_MESSAGE_MAP()

void SECMDIChildWnd::DeactivateEmbeddedFrame() {
  CWnd* frame = GetMDIFrame();
  // Only a framework MDI frame keeps an embedded frame; with any other frame nothing happens.
  if (frame && frame->IsKindOf(RUNTIME_CLASS(SECMDIFrameWnd))) {
    auto* sec = static_cast<SECMDIFrameWnd*>(frame);
    // FALSE: the frame sends no WM_MDIACTIVATE of its own here, since this call comes from this
    // child's own activation.
    if (sec->GetActiveEmbeddedFrame()) sec->DeactivateEmbeddedFrame(FALSE);
  }
}

namespace {
// The main frame when it is a framework MDI frame in menu-bar mode.
SECMDIFrameWnd* SECMenuBarFrameOf(CMDIChildWnd* pChild) {
  // Both a frame of another class and a framework frame without a menu bar yield null, so callers
  // treat them alike.
  auto* frame = dynamic_cast<SECMDIFrameWnd*>(pChild->GetMDIFrame());
  return frame && frame->GetMenuBar() ? frame : nullptr;
}
}  // namespace

BOOL SECMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                               CCreateContext* pContext) {
  // With no parent given, the main window is asked instead; the mode is fixed before the base load
  // so that WindowProc already acts on activation messages sent during creation.
  auto* parent = dynamic_cast<SECMDIFrameWnd*>(pParentWnd ? pParentWnd : AfxGetMainWnd());
  m_bMenuBar = parent && parent->GetMenuBar();
  if (m_bMenuBar) {
    // The menu bar shows the template's menu by its id; the child shares no Win32 menu.
    CDocTemplate* tmpl = pContext ? pContext->m_pNewDocTemplate : nullptr;
    // A multi-document template's resource id names the menu, otherwise the child's own id does;
    // e.g. template id 130 with nIDResource 200 gives m_nIDMenu 130.
    m_nIDMenu = tmpl && tmpl->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate)) ? tmpl->m_nIDResource : nIDResource;
  }
  // WS_CHILD is always added to the given style.
  if (!CMDIChildWnd::LoadFrame(nIDResource, dwDefaultStyle | WS_CHILD, pParentWnd, pContext)) return FALSE;
  if (m_bMenuBar) {
    // Dropped only after the base load, which may have set it.
    m_hMenuShared = nullptr;
    // Only the active child's menu goes to the bar; an inactive child waits for its
    // WM_MDIACTIVATE.
    if (SECMDIFrameWnd* frame = SECMenuBarFrameOf(this); frame && frame->MDIGetActive() == this)
      frame->ActivateMenu(m_nIDMenu);
  }
  return TRUE;
}

LRESULT SECMDIChildWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Only activation and sizing concern the menu bar; other messages may destroy the child.
  const BOOL watched = message == WM_MDIACTIVATE || message == WM_SIZE;
  // Unwatched messages, and every message outside menu-bar mode, go straight to the base with
  // nothing done afterwards.
  if (!watched || !m_bMenuBar) return CMDIChildWnd::WindowProc(message, wParam, lParam);
  const LRESULT result = CMDIChildWnd::WindowProc(message, wParam, lParam);
  // The base call may have destroyed the window, so m_hWnd is checked before the frame is looked
  // up.
  SECMDIFrameWnd* frame = m_hWnd ? SECMenuBarFrameOf(this) : nullptr;
  if (!frame) return result;
  // m_nIDMenu 0 means no menu was chosen, so the bar is left alone on activation.
  if (message == WM_MDIACTIVATE && m_nIDMenu) {
    // lParam names the child being activated: this child shows its menu; null (no child active any
    // more) sends -1, which ActivateMenu turns into the frame's own menu; another child is left to
    // set its own.
    if (reinterpret_cast<HWND>(lParam) == m_hWnd)
      frame->ActivateMenu(m_nIDMenu);
    else if (!lParam)
      frame->ActivateMenu(static_cast<UINT>(-1));
  } else if (message == WM_SIZE &&
             (wParam == SIZE_RESTORED || wParam == SIZE_MINIMIZED || wParam == SIZE_MAXIMIZED)) {
    // Only restore, minimise and maximise refresh the bar's MDI buttons; SIZE_MAXSHOW and
    // SIZE_MAXHIDE do not.
    frame->RefreshMDIMenuBarButtons();
  }
  return result;
}

int SECMDIChildWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  // The embedded frame gives up activation before the base handles the click.
  DeactivateEmbeddedFrame();
  const int result = CMDIChildWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  // A click sends this child's menu to the bar again, even when the child is already active.
  if (SECMDIFrameWnd* frame = m_bMenuBar ? SECMenuBarFrameOf(this) : nullptr; frame && m_nIDMenu)
    frame->ActivateMenu(m_nIDMenu);
  return result;
}

LRESULT SECMDIChildWnd::OnChildActivate(WPARAM, LPARAM) {
  // Default then lets WM_CHILDACTIVATE take its usual course.
  DeactivateEmbeddedFrame();
  return Default();
}

void SECMDIChildWnd::OnUpdateFrameMenu(BOOL bActive, CWnd* pActivateWnd, HMENU hMenuAlt) {
  // Stored in every mode so ReapplyFrameMenu can repeat the last call.
  m_hMenuAltLast = hMenuAlt;
  SECMDIFrameWnd* frame = m_bMenuBar ? SECMenuBarFrameOf(this) : nullptr;
  if (!frame) {
    CMDIChildWnd::OnUpdateFrameMenu(bActive, pActivateWnd, hMenuAlt);
    return;
  }
  // The menu bar stands in for the frame's Win32 menu.
  if (bActive && !hMenuAlt && ::GetMenu(frame->m_hWnd)) ::SetMenu(frame->m_hWnd, nullptr);
  // The frame's Win32 menu is removed only on activation without an alternate menu; either way the
  // MDI window list is then hooked to the menu the bar shows.
  frame->UpdateMDIWindowMenu();
}

void SECMDIChildWnd::ReapplyFrameMenu(CWnd* pActivateWnd) {
  // Repeats the last update as active with the stored alternate menu, which is null until
  // OnUpdateFrameMenu has run once.
  OnUpdateFrameMenu(TRUE, pActivateWnd, m_hMenuAltLast);
}

// ---- SECControlBarMDIChildWnd ----

IMPLEMENT_DYNCREATE(SECControlBarMDIChildWnd, SECMDIChildWnd)

BEGIN_MESSAGE_MAP(SECControlBarMDIChildWnd, SECMDIChildWnd)
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_CLOSE()
ON_WM_WINDOWPOSCHANGED()
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

SECControlBarMDIChildWnd::SECControlBarMDIChildWnd() : m_wndDockBar(TRUE, TRUE) {
  // The dock bar is a member, so it must not delete itself when its window is destroyed.
  m_wndDockBar.m_bAutoDelete = FALSE;
}

BOOL SECControlBarMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!SECMDIChildWnd::PreCreateWindow(cs)) return FALSE;
  // The client edge is taken off so the dock bar fills the child with no sunken border.
  cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
  return TRUE;
}

BOOL SECControlBarMDIChildWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*) {
  // The dock bar takes the place of a view as the child's client.
  return SECBarChildCreateDockBar(this, m_wndDockBar);
}

void SECControlBarMDIChildWnd::RecalcLayout(BOOL bNotify) {
  // m_bInRecalcLayout stops a nested layout at once, so the title sync runs once per outer pass.
  if (m_bInRecalcLayout) return;
  SECMDIChildWnd::RecalcLayout(bNotify);
  // After every layout the child's title is copied from the dock bar.
  SECBarChildSyncTitle(this, m_wndDockBar);
}

// Left empty so the base never replaces the title that SECBarChildSyncTitle sets.
void SECControlBarMDIChildWnd::OnUpdateFrameTitle(BOOL) {}

void SECControlBarMDIChildWnd::OnSize(UINT nType, int cx, int cy) {
  SECMDIChildWnd::OnSize(nType, cx, cy);
  // The base handles the size first; then the single bar is fitted to the new client area.
  SECBarChildFitBar(this, m_wndDockBar, nType);
}

void SECControlBarMDIChildWnd::OnClose() {
  // With one bar, closing only hides it; with several bars or none the child closes as usual.
  if (!SECBarChildHideBar(this, m_wndDockBar)) SECMDIChildWnd::OnClose();
}

void SECControlBarMDIChildWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  SECMDIChildWnd::OnWindowPosChanged(lpwndpos);
  // Every move or size records the child's top-left corner, in screen coordinates, as the bar's
  // MDI-float position.
  SECBarChildStoreFloatPos(this, m_wndDockBar);
}

void SECControlBarMDIChildWnd::OnShowWindow(BOOL bShow, UINT nStatus) {
  SECMDIChildWnd::OnShowWindow(bShow, nStatus);
  // The MDI client's window menu lists the children, so showing or hiding one asks for a refresh.
  SECBarChildRefreshMenu(this);
}

void SECControlBarMDIChildWnd::OnSetFocus(CWnd* pOldWnd) {
  // Focus goes to the bar's first usable child; only when there is none does the frame take it.
  if (!SECBarChildFocusBar(m_wndDockBar)) SECMDIChildWnd::OnSetFocus(pOldWnd);
}

// ---- Shared by the control-bar children ----

BOOL SECBarFloatsInMDIChild(CControlBar* pBar) { return pBar && SECIsMDIChildDockBar(pBar->m_pDockBar); }

BOOL SECIsMDIChildDockBar(CWnd* pWnd) {
  // The type is checked first, so m_bMDIChild is read only on a real SECDockBar; a null window
  // gives FALSE.
  return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(SECDockBar)) && static_cast<SECDockBar*>(pWnd)->m_bMDIChild;
}

BOOL SECBarChildCreateDockBar(CFrameWnd* pChild, SECDockBar& dock) {
  if (!dock.Create(pChild, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, 0, AFX_IDW_DOCKBAR_FLOAT)) return FALSE;
  dock.SetParent(pChild);
  return TRUE;
}

CControlBar* SECBarChildBar(SECDockBar& dock) {
  for (int i = 0; i < dock.m_arrBars.GetSize(); ++i) {
    // Slots in m_arrBars may be empty or hold placeholders, so the first slot with a real bar
    // wins.
    if (CControlBar* bar = dock.GetDockedControlBar(i)) return bar;
  }
  return nullptr;
}

BOOL SECBarChildIsMulti(const SECDockBar& dock) { return (dock.m_dwStyle & CBRS_FLOAT_MULTI) != 0; }

void SECBarChildFitBar(CFrameWnd* pChild, SECDockBar& dock, UINT nType) {
  CControlBar* bar = SECBarChildBar(dock);
  // Several bars keep their own sizes and a minimised child has no usable client area, so nothing
  // is fitted then.
  if (SECBarChildIsMulti(dock) || !bar || nType == SIZE_MINIMIZED) return;
  CRect client;
  pChild->GetClientRect(&client);
  // Width and then height are committed separately, each with twice the border added; e.g. a
  // 300-pixel client with cxBorder2 of 1 asks for 302.
  bar->CalcDynamicLayout(client.Width() + 2 * secData.cxBorder2, LM_COMMIT | LM_MRUWIDTH);
  bar->CalcDynamicLayout(client.Height() + 2 * secData.cyBorder2, LM_COMMIT | LM_LENGTHY | LM_MRUWIDTH);
  // The child lays itself out again around the bar's new size.
  pChild->RecalcLayout();
}

BOOL SECBarChildHideBar(CMDIChildWnd* pChild, SECDockBar& dock) {
  CControlBar* bar = SECBarChildBar(dock);
  // FALSE lets the caller close the child normally.
  if (SECBarChildIsMulti(dock) || !bar) return FALSE;
  CMDIFrameWnd* main = pChild->GetMDIFrame();
  // The cast calls SECMDIFrameWnd's own ShowControlBar rather than the base one.
  if (main && main->IsKindOf(RUNTIME_CLASS(SECMDIFrameWnd))) {
    static_cast<SECMDIFrameWnd*>(main)->ShowControlBar(bar, FALSE, FALSE);
  } else if (main) {
    main->ShowControlBar(bar, FALSE, FALSE);
  }
  // TRUE even with no main frame, in which case the child neither closes nor hides its bar.
  return TRUE;
}

void SECBarChildStoreFloatPos(CFrameWnd* pChild, SECDockBar& dock) {
  CControlBar* bar = SECBarChildBar(dock);
  // Nothing is stored for a shared dock bar, an empty one, a bar without a dock context, or a
  // child with no parent yet.
  if (SECBarChildIsMulti(dock) || !bar || !bar->m_pDockContext || !pChild->GetParent()) return;
  auto* context = dynamic_cast<SECDockContext*>(bar->m_pDockContext);
  // Only an SECDockContext keeps an MDI-float position.
  if (!context) return;
  CRect rect;
  pChild->GetWindowRect(&rect);
  context->m_ptMDIFloatPos = rect.TopLeft();
}

void SECBarChildSyncTitle(CFrameWnd* pChild, SECDockBar& dock) {
  CString title;
  dock.GetWindowText(title);
  pChild->SetWindowText(title);
}

BOOL SECBarChildFocusBar(SECDockBar& dock) {
  CControlBar* bar = SECBarChildBar(dock);
  if (!bar || !bar->IsWindowVisible()) return FALSE;
  // Children are tried in z-order; the first one that is both visible and enabled takes the focus.
  for (CWnd* w = bar->GetWindow(GW_CHILD); w; w = w->GetNextWindow()) {
    if (w->IsWindowVisible() && w->IsWindowEnabled()) {
      w->SetFocus();
      return TRUE;
    }
  }
  return FALSE;
}

void SECBarChildKeepsItsSize(CFrameWnd* pChild) { pChild->ModifyStyle(FWS_SNAPTOBARS, 0); }

void SECBarChildAdopt(CFrameWnd* pChild, CControlBar* pBar) {
  constexpr WPARAM kIconBig = 1;  // WM_GETICON / WM_SETICON: the big icon
  // A child with no owner, or owning itself, is given to the bar; any other owner is kept.
  if (!pChild->GetOwner() || pChild->GetOwner() == pChild) pChild->SetOwner(pBar);
  // The icon is copied only when the bar answers WM_GETICON with one.
  if (HICON icon = reinterpret_cast<HICON>(pBar->SendMessage(WM_GETICON, kIconBig, 0)))
    pChild->SendMessage(WM_SETICON, kIconBig, reinterpret_cast<LPARAM>(icon));
}

void SECBarChildSettle(CFrameWnd* pChild, CControlBar* pBar) {
  // The layout runs before KeepsItsSize, so it still snaps the child to the bar's size once.
  SECBarChildAdopt(pChild, pBar);
  pChild->RecalcLayout();
  SECBarChildKeepsItsSize(pChild);
}

void SECBarChildRefreshMenu(CMDIChildWnd* pChild) {
  // Posted rather than sent, so the refresh runs after the current message; without a main frame
  // nothing is asked.
  if (CMDIFrameWnd* main = pChild->GetMDIFrame())
    ::PostMessage(main->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
}
