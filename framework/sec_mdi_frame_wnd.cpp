// SECMDIFrameWnd: construction, menus, command routing, the embedded frame,
// the plug-in and closing.
#include "framework/sec_mdi_frame_wnd.h"

#include <cstdarg>

#include "framework/sec_control_bar.h"
#include "framework/sec_control_bar_info.h"
#include "framework/sec_dock_state.h"
#include "framework/sec_frame_docking.h"
#include "framework/sec_mdi_child_wnd.h"
#include "framework/sec_menu_bar_feature.h"
#include "framework/sec_menu_bar_mdi.h"
#include "framework/sec_res.h"
#include "platform/base/afxexcept.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/afxmenu.h"
#include "platform/ui/cdc.h"
#include "platform/ui/gdiobj.h"
#include "platform/ui/ui.h"

// Registered when the program starts; the same name gives the same id in every process, so other
// windows can ask for a menu by id in wParam.
const UINT WM_SECGETMENU = ::RegisterWindowMessage("WM_SECGETMENU");

namespace {
// System commands (0xF000 and up) a frame passes to the default procedure.
constexpr UINT kSECFirstSysCommand = 0xF000;
// The second plug-in window's style.
constexpr DWORD kSECPlugInWndStyle = 0x80000001;

}  // namespace

IMPLEMENT_DYNCREATE(SECMDIFrameWnd, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(SECMDIFrameWnd, CMDIFrameWnd)
SEC_FRAME_SHARED_MESSAGES()
ON_MESSAGE(WM_SEC_BARCONTEXTMENU, OnBarContextMenu)
END_MESSAGE_MAP()

SECMDIFrameWnd::SECMDIFrameWnd() : m_rectClient(0, 0, 0, 0) {}

SECMDIFrameWnd::~SECMDIFrameWnd() {
  SECFrameFreeOwned(m_pPlugIn, m_pPlugInWnd, m_listBarInfo);
  SECFrameFreeMenuBar(m_pMenuBar, m_hMenuFrame);
  // The map owns each menu RegisterMenus loaded, and all of them are destroyed with the frame.
  for (POSITION pos = m_mapMenus.GetStartPosition(); pos;) {
    UINT id = 0;
    HMENU menu = nullptr;
    m_mapMenus.GetNextAssoc(pos, id, menu);
    ::DestroyMenu(menu);
  }
}

BOOL SECMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                               CCreateContext* pContext) {
  // Both ids start as the frame's resource id; GetMenuForID answers m_nIDCurrentMenu with the
  // frame's own menu.
  m_nIDFrameResource = nIDResource;
  m_nIDCurrentMenu = nIDResource;
  if (!CMDIFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
  // In menu-bar mode the frame's Win32 menu is taken over, and -1 makes the bar show the frame's
  // own menu.
  if (m_pMenuBar) {
    m_hMenuDefault = nullptr;
    m_hMenuFrame = SECFrameTakeOwnMenu(this, nIDResource);
    ActivateMenu(static_cast<UINT>(-1));
  }
  return TRUE;
}

BOOL SECMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  // In menu-bar mode the window menu is set once the bar shows a menu.
  if (m_pMenuBar) return CreateClient(lpcs, nullptr);
  return CMDIFrameWnd::OnCreateClient(lpcs, pContext);
}

int SECMDIFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
  SECFramePlugInAtCreate(this, m_pPlugIn, m_pMenuBar, m_bBmpMenus, m_pControlBarManager);
  return 0;
}

BOOL SECMDIFrameWnd::NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder) {
  SECFrameNoteBorderSpace(m_pMenuBar, lpRectBorder);
  return CMDIFrameWnd::NegotiateBorderSpace(nBorderCmd, lpRectBorder);
}

void SECMDIFrameWnd::SetControlBarManager(SECControlBarManager* pManager) {
  m_pControlBarManager = pManager;
  // The bitmap manager is passed on to the current plug-in.
  SECFrameGiveBmpMgr(m_pPlugIn, pManager);
}

void SECMDIFrameWnd::SetMenuBar(SECMenuBar* pMenuBar) { SECFrameSetMenuBar(this, m_pMenuBar, pMenuBar); }

SECMenuBar* SECMDIFrameWnd::CreateMenuBar() { return SECFrameUnmadeMenuBar(m_pMenuBar); }

void SECMDIFrameWnd::ActivateMenu(UINT nID) {
  // Without a menu bar or a menu-bar plug-in this does nothing.
  auto* feature = dynamic_cast<SECMenuBarFeature*>(m_pPlugIn);
  if (!m_pMenuBar || !feature) return;
  // 0 and -1 both mean the frame's own menu and also refresh the MDI buttons; e.g.
  // ActivateMenu(130) shows menu 130, ActivateMenu(0) shows m_nIDFrameResource.
  if (nID != 0 && nID != static_cast<UINT>(-1)) {
    feature->ActivateMenu(nID);
  } else {
    feature->ActivateMenu(m_nIDFrameResource);
    RefreshMDIMenuBarButtons();
  }
  UpdateMDIWindowMenu();
}

void SECMDIFrameWnd::RefreshMDIMenuBarButtons() {
  auto* bar = dynamic_cast<SECMDIMenuBar*>(m_pMenuBar);
  // The layout and repaint run only when UpdateMDIButtons(FALSE) returns nonzero.
  if (!bar || !bar->UpdateMDIButtons(FALSE)) return;
  RecalcLayout(TRUE);
  if (bar->m_hWnd) bar->Invalidate();
}

void SECMDIFrameWnd::UpdateMDIWindowMenu() {
  if (!m_pMenuBar || !m_hWndMDIClient) return;
  HMENU popup = GetWindowMenuPopup(GetMenuForID(m_pMenuBar->GetCurrentMenuID()));
  // The popup is hooked only while the frame has no Win32 menu, that is, while the bar stands in
  // for it.
  if (popup && !::GetMenu(m_hWnd))
    ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(popup));
}

void SECMDIFrameWnd::SetPlugIn(SECWndPlugIn* pPlugIn) { SECFrameSetPlugIn(this, m_pPlugIn, pPlugIn); }

// ---- Menus ----

BOOL SECMDIFrameWnd::RegisterMenus(UINT nCount, ...) {
  va_list ids;
  va_start(ids, nCount);
  BOOL ok = TRUE;
  // Stops at the first id that fails to load; menus loaded before it stay registered and FALSE is
  // returned.
  for (UINT i = 0; i < nCount && ok; ++i) {
    const UINT id = va_arg(ids, UINT);
    HMENU menu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    if (!menu) {
      ok = FALSE;
      break;
    }
    HMENU old = nullptr;
    // Registering an id again destroys the menu loaded for it before.
    if (m_mapMenus.Lookup(id, old) && old != menu) ::DestroyMenu(old);
    m_mapMenus.SetAt(id, menu);
  }
  va_end(ids);
  return ok;
}

HMENU SECMDIFrameWnd::GetMenuForID(UINT nID) {
  // Order: the frame's own menu in menu-bar mode, then a multi-document template's shared menu,
  // then a registered menu; null when none matches.
  if (m_pMenuBar && m_hMenuFrame && nID == m_nIDCurrentMenu) return m_hMenuFrame;
  if (CWinApp* app = AfxGetApp()) {
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;) {
      CDocTemplate* t = app->GetNextDocTemplate(pos);
      if (t->m_nIDResource == nID && t->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate)))
        return static_cast<CMultiDocTemplate*>(t)->m_hMenuShared;
    }
  }
  HMENU menu = nullptr;
  m_mapMenus.Lookup(nID, menu);
  return menu;
}

LRESULT SECMDIFrameWnd::OnSecGetMenu(WPARAM wParam, LPARAM lParam) {
  // wParam carries the menu id, and lParam goes on to SECFrameSubMenu.
  return SECFrameSubMenu(GetMenuForID(static_cast<UINT>(wParam)), lParam);
}

void SECMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
  // An active embedded MDI child gets the menu update instead of the frame.
  if (m_pActiveEmbeddedFrame && m_pActiveEmbeddedFrame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) {
    static_cast<CMDIChildWnd*>(m_pActiveEmbeddedFrame)
        ->OnUpdateFrameMenu(TRUE, m_pActiveEmbeddedFrame, hMenuAlt);
    return;
  }
  CMDIFrameWnd::OnUpdateFrameMenu(hMenuAlt);
  // In menu-bar mode the window list is hooked again after the base update.
  if (m_pMenuBar) UpdateMDIWindowMenu();
}

LRESULT SECMDIFrameWnd::OnBarContextMenu(WPARAM wParam, LPARAM lParam) {
  auto* bar = reinterpret_cast<CControlBar*>(wParam);
  auto* menu = reinterpret_cast<CMenu*>(lParam);
  if (!bar || !menu) return 0;
  const BOOL inChild = SECBarFloatsInMDIChild(bar);
  // A bar in an MDI child cannot be docked from this menu, so that item is greyed.
  if (inChild) menu->EnableMenuItem(ID_SEC_ALLOWDOCKING, MF_BYCOMMAND | MF_GRAYED);
  if (bar->IsKindOf(RUNTIME_CLASS(SECControlBar)) &&
      (static_cast<SECControlBar*>(bar)->GetExBarStyle() & SECBAR_MDIFLOAT)) {
    menu->AppendMenu(MF_SEPARATOR);
    // The MDI-float item is checked when the bar already floats in an MDI child.
    menu->AppendMenu(MF_STRING | (inChild ? MF_CHECKED : MF_UNCHECKED), ID_SEC_MDIFLOAT,
                     SECLoadString(ID_SEC_MDIFLOAT));
  }
  return 0;
}

// ---- Routing ----

CFrameWnd* SECMDIFrameWnd::GetActiveFrame() {
  // An active embedded frame takes the place of the active MDI child for routing.
  return m_pActiveEmbeddedFrame ? m_pActiveEmbeddedFrame : CMDIFrameWnd::GetActiveFrame();
}

BOOL SECMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // Order: the embedded frame or active child, then the plug-in window, then CFrameWnd::OnCmdMsg,
  // named rather than CMDIFrameWnd's so that the active child is not asked a second time.
  CFrameWnd* first = m_pActiveEmbeddedFrame ? m_pActiveEmbeddedFrame : MDIGetActive();
  if (first && first->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  BOOL result = FALSE;
  if (SECOfferCommand(m_pPlugInWnd, nID, nCode, pExtra, pHandlerInfo, result)) return result;
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL SECMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  CFrameWnd* first = m_pActiveEmbeddedFrame ? m_pActiveEmbeddedFrame : MDIGetActive();
  // The first frame gets the command as WM_COMMAND; any nonzero reply ends the routing.
  if (first && first->SendMessage(WM_COMMAND, wParam, lParam)) return TRUE;
  if (CFrameWnd::OnCommand(wParam, lParam)) return TRUE;
  // An unhandled menu command (lParam 0) with id 0xF000 or above goes to DefWindowProc, e.g.
  // SC_CLOSE at 0xF060.
  if (lParam == 0 && LOWORD(wParam) >= kSECFirstSysCommand) {
    DefWindowProc(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return FALSE;
}

BOOL SECMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // The plug-in sees each message first and can take it.
  if (SECOfferPreTranslate(m_pPlugIn, pMsg)) return TRUE;
  return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT SECMDIFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // With bitmap menus the plug-in converts a popup after the frame updated it.
  const BOOL afterwards = message == WM_INITMENUPOPUP && m_bBmpMenus;
  LRESULT result = 0;
  // With bitmap menus, WM_INITMENUPOPUP reaches the plug-in only after the base and its result is
  // dropped; every other message goes to the plug-in first and stops there when it is handled.
  if (!afterwards && SECOfferToPlugIn(m_pPlugIn, message, wParam, lParam, result)) return result;
  result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
  LRESULT ignored = 0;
  if (afterwards) SECOfferToPlugIn(m_pPlugIn, message, wParam, lParam, ignored);
  return result;
}

// ---- Embedded frame ----

void SECMDIFrameWnd::DeactivateEmbeddedFrame(BOOL bReactivateChild) {
  CFrameWnd* frame = m_pActiveEmbeddedFrame;
  if (!frame) return;
  // The view is told it lost activation before the frame's caption is drawn inactive.
  if (CView* view = frame->GetActiveView()) view->OnActivateView(FALSE, view, view);
  frame->SendMessage(WM_NCACTIVATE, FALSE);
  m_pActiveEmbeddedFrame = nullptr;
  // Focus left inside the old frame is cleared so keys do not go to a frame that is no longer
  // active.
  if (::GetFocus() && frame->IsChild(CWnd::FromHandle(::GetFocus()))) ::SetFocus(nullptr);
  // WM_MDIACTIVATE and an active caption go to the current MDI child only when asked and an MDI
  // client exists.
  if (bReactivateChild && m_hWndMDIClient) {
    if (CMDIChildWnd* child = MDIGetActive()) {
      ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
      child->SendMessage(WM_NCACTIVATE, TRUE);
    }
  }
}

void SECMDIFrameWnd::SetActiveEmbeddedFrame(CFrameWnd* pFrame) {
  // Setting the same frame again changes nothing.
  if (pFrame == m_pActiveEmbeddedFrame) return;
  // The MDI child is reactivated only when no new frame replaces the old one.
  DeactivateEmbeddedFrame(pFrame == nullptr);
  if (!pFrame) return;
  pFrame->SendMessage(WM_NCACTIVATE, TRUE);
  m_pActiveEmbeddedFrame = pFrame;
  // The MDI child looks inactive while the embedded frame takes the commands.
  if (CMDIChildWnd* child = MDIGetActive()) child->SendMessage(WM_NCACTIVATE, FALSE);
  CView* view = pFrame->GetActiveView();
  HWND focus = ::GetFocus();
  const BOOL focusInside = focus && (focus == pFrame->m_hWnd || ::IsChild(pFrame->m_hWnd, focus));
  // The view is activated here only when the focus is not already in the frame or one of its
  // children.
  if (view && !focusInside) view->OnActivateView(TRUE, view, view);
  ::DrawMenuBar(m_hWnd);
}

void SECMDIFrameWnd::ActivateFrameView(UINT nState, CWnd*) {
  // m_bActivating stops reentry when OnActivateFrame leads back here.
  if (m_bActivating) return;
  m_bActivating = TRUE;
  CFrameWnd* frame = GetActiveFrame();
  CView* view = GetActiveView();
  // The frame's own active view is preferred, else the active frame's.
  if (!view && frame) view = frame->GetActiveView();
  if (view) view->OnActivateFrame(nState, frame);
  m_bActivating = FALSE;
}

void SECMDIFrameWnd::OnEnterIdle(UINT nWhy, CWnd*) { SECFrameIdleLayout(this, nWhy); }

CWnd* SECMDIFrameWnd::CreatePlugInWnd(DWORD dwExStyle, LPCSTR lpszName, CRuntimeClass* pClass, UINT nID) {
  if (!pClass) return nullptr;
  auto* wnd = static_cast<CWnd*>(pClass->CreateObject());
  if (!wnd) return nullptr;
  // Made with kSECPlugInWndStyle and an empty rectangle; a failed create deletes the object.
  if (!wnd->CreateEx(dwExStyle, nullptr, lpszName, kSECPlugInWndStyle, CRect(0, 0, 0, 0), this, nID)) {
    delete wnd;
    return nullptr;
  }
  // A plug-in window that refuses to plug in is destroyed and deleted, and any current window
  // stays.
  if (wnd->IsKindOf(RUNTIME_CLASS(SECWndPlugIn)) && !static_cast<SECWndPlugIn*>(wnd)->PlugInTo(this)) {
    wnd->DestroyWindow();
    delete wnd;
    return nullptr;
  }
  // The old window is replaced only after the new one is fully set up.
  if (m_pPlugInWnd) {
    m_pPlugInWnd->DestroyWindow();
    delete m_pPlugInWnd;
  }
  m_pPlugInWnd = wnd;
  return wnd;
}

// ---- Bar layout ----

void SECMDIFrameWnd::LoadBarState(LPCSTR lpszProfileName) {
  // The shared loader calls back into SetDockState to apply what it read.
  SECFrameLoadBarState(this, m_pControlBarManager, lpszProfileName,
                       [this](SECDockState& s) { SetDockState(s); });
}

void SECMDIFrameWnd::SaveBarState(LPCSTR lpszProfileName) const {
  SECFrameSaveBarState(const_cast<SECMDIFrameWnd*>(this), m_pControlBarManager, lpszProfileName);
}

void SECMDIFrameWnd::SetDockState(SECDockState& state) { state.SetState(this); }

void SECMDIFrameWnd::GetDockState(SECDockState& state) const {
  state.GetState(const_cast<SECMDIFrameWnd*>(this));
}

// ---- Closing ----

void SECMDIFrameWnd::OnClose() { CMDIFrameWnd::OnClose(); }

BOOL SECMDIFrameWnd::DestroyWindow() {
  // The plug-in goes before the window: it sees none of its destruction.
  SetPlugIn(nullptr);
  return CMDIFrameWnd::DestroyWindow();
}
