/*
 * Builds and runs a document frame window: creation from a resource ID (title, menu, icon,
 * accelerators), the client view made from a create context, the active view and its document, the
 * title text, status-bar prompts, command routing, menu enabling, tool-tip text, floating-window
 * notices and the close sequence. Commands go from the active view to the frame's own map and then
 * to the application. The thread's routing frame records which frame is routing a command.
 * m_nIDTracking and m_nIDLastMessage link menu selection, prompts and context help. OnCreate posts
 * a size message and the idle prompt, so bars, views and the status bar settle after creation
 * returns.
 */
#include "platform/afx/framewnd.h"

#include "platform/afx/afxstrings.h"
#include "platform/afx/cmdui.h"
#include "platform/afx/controlbar.h"
#include "platform/afx/document.h"
#include "platform/afx/doctemplate.h"
#include "platform/afx/framelist.h"
#include "platform/afx/frame_menu.h"
#include "platform/afx/view.h"
#include "platform/afx/winapp.h"
#include "platform/afx/winthread.h"
#include "platform/ui/commctrl.h"
#include "platform/ui/tooltip.h"
#include "platform/ui/ui.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_MESSAGE(WM_QUERYENDSESSION, OnQueryEndSession)
ON_MESSAGE(WM_ENDSESSION, OnEndSession)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_ACTIVATE()
ON_WM_NCACTIVATE()
ON_WM_SETFOCUS()
ON_WM_ENABLE()
ON_WM_SHOWWINDOW()
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
ON_MESSAGE(WM_MENUSELECT, OnMenuSelectMsg)
ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopupMsg)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() { afx::AddFrame(this); }

// Undoes the constructor's registration in the frame list, then destroys a window that is still
// alive.
CFrameWnd::~CFrameWnd() {
  afx::RemoveFrame(this);
  if (m_hWnd) DestroyWindow();
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // Supplies a class only when the caller named none: double clicks, the arrow cursor and the
  // button-face system colour (COLOR_BTNFACE + 1, the Win32 way of naming a system-colour brush).
  if (!cs.lpszClass)
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
  return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
  m_strTitle = lpszWindowName ? lpszWindowName : "";
  HMENU menu = nullptr;
  // Child frames get no menu from this call.
  if (lpszMenuName && !(dwStyle & WS_CHILD))
    menu = afx::FrameMenus().load(AfxGetResourceHandle(), lpszMenuName);
  HWND parent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
  // Widths in 64 bits: CW_USEDEFAULT is the smallest int.
  int x = rect.left, y = rect.top;
  int w = static_cast<int>(int64_t{rect.right} - rect.left),
      h = static_cast<int>(int64_t{rect.bottom} - rect.top);
  // Only rect.left is tested. With rectDefault all four values become CW_USEDEFAULT, so the system
  // picks both position and size.
  if (rect.left == CW_USEDEFAULT) {
    x = y = CW_USEDEFAULT;
    w = h = CW_USEDEFAULT;
  }
  if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, w, h, parent,
                (dwStyle & WS_CHILD) ? nullptr : menu, pContext)) {
    // The menu belongs to the frame only after creation succeeds; on failure the menu loaded above
    // is destroyed here.
    if (menu) afx::FrameMenus().destroy(menu);
    return FALSE;
  }
  if (menu) {
    afx::FrameMenus().set(m_hWnd, menu);
    // This flag tells OnDestroy to destroy m_hMenuDefault. A menu set later through
    // OnUpdateFrameMenu is not flagged.
    m_bFrameMenuOwned = TRUE;
  }
  return TRUE;
}

// Example: "Editor\nDoc" gives "Editor". A string with no line feed is returned whole, and a
// missing string gives an empty one.
CString AfxFrameTitleFromString(UINT nID) {
  CString s;
  if (!s.LoadString(nID)) return CString();
  int nl = s.Find('\n');
  return nl >= 0 ? s.Left(nl) : s;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
  // OnCommandHelp falls back to this ID plus 0x20000 when no menu item is tracked.
  m_nIDHelp = nIDResource;
  CString title = AfxFrameTitleFromString(nIDResource);
  HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                   reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)), icon);
  if (!Create(cls, title, dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCE(nIDResource), 0, pContext))
    return FALSE;
  m_strTitle = title;
  // Captures the menu that Create attached, so OnUpdateFrameMenu can fall back to it and OnDestroy
  // can release it.
  m_hMenuDefault = afx::FrameMenus().get(m_hWnd);
  // An accelerator table set before LoadFrame is kept.
  if (!m_hAccelTable)
    m_hAccelTable = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
  // With a context, WM_INITIALUPDATE is left to InitialUpdateFrame, which sends it to the
  // descendants after choosing the active view.
  if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  // For an ordinary frame, lpCreateParams is the create context. For an MDI child it is an
  // MDICREATESTRUCT whose lParam carries the context.
  CCreateContext* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
  if ((GetExStyle() & WS_EX_MDICHILD) && lpcs->lpCreateParams) {
    auto* mcs = static_cast<MDICREATESTRUCT*>(lpcs->lpCreateParams);
    context = reinterpret_cast<CCreateContext*>(mcs->lParam);
  }
  // Returning -1 from either failure makes window creation fail.
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (!OnCreateClient(lpcs, context)) return -1;
  // Bars and views are placed once the frame has been sized.
  PostMessage(WM_SIZE, SIZE_RESTORED, 0);
  RecalcLayout();
  // The status bar shows the idle prompt from the start.
  PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  // A context without a view class, or no context at all, creates no view and still succeeds.
  if (pContext && pContext->m_pNewViewClass) {
    if (!CreateView(pContext, AFX_IDW_PANE_FIRST)) return FALSE;
  }
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  if (!pContext || !pContext->m_pNewViewClass) return nullptr;
  CWnd* view = static_cast<CWnd*>(pContext->m_pNewViewClass->CreateObject());
  if (!view) return nullptr;
  if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext))
    return nullptr;
  // With a sunken client edge on the frame, the view's own border is dropped, so only one edge is
  // drawn.
  if (GetExStyle() & WS_EX_CLIENTEDGE) view->ModifyStyle(WS_BORDER, 0, 0);
  return view;
}

void CFrameWnd::OnDestroy() {
  // The frame's own menu goes with it; a template's shared menu stays.
  HMENU current = afx::FrameMenus().get(m_hWnd);
  // The menu is detached from top-level frames before the default menu may be destroyed, so the
  // window never keeps a destroyed menu.
  if (current && !(GetStyle() & WS_CHILD)) afx::FrameMenus().set(m_hWnd, nullptr);
  if (m_hMenuDefault && m_bFrameMenuOwned) afx::FrameMenus().destroy(m_hMenuDefault);
  m_hMenuDefault = nullptr;
  CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy() {
  // A destroyed main window ends the thread's message loop.
  CWinThread* thread = AfxGetThread();
  if (thread && thread->m_pMainWnd == this) {
    thread->m_pMainWnd = nullptr;
    AfxPostQuitMessage(0);
  }
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  // The frame deletes itself. It must have been created with new, and nothing may use it after its
  // window is gone.
  delete this;
}

// ---- Views and documents ----

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* old = m_pViewActive;
  if (pViewNew == old) return;
  // m_pViewActive is null while the old view is told it is deactivating. The new view is set only
  // before its own activation call.
  m_pViewActive = nullptr;
  if (bNotify && old) old->OnActivateView(FALSE, pViewNew, old);
  m_pViewActive = pViewNew;
  if (bNotify && pViewNew) pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* view = GetActiveView();
  return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
  // The -1 default picks: hidden gives SW_SHOWNORMAL, visible and minimized gives SW_RESTORE,
  // visible gives SW_SHOW.
  if (nCmdShow == -1) nCmdShow = IsWindowVisible() ? (IsIconic() ? SW_RESTORE : SW_SHOW) : SW_SHOWNORMAL;
  ShowWindow(nCmdShow);
  // The frame is raised unless it is being hidden or minimized.
  if (nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE && nCmdShow != SW_SHOWMINNOACTIVE) BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  CView* view = GetActiveView();
  if (!view) {
    // Without an active view, the first pane is adopted when it is a CView. No notification is
    // sent here; the activation call below covers a frame that becomes visible.
    CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
      view = static_cast<CView*>(pane);
      SetActiveView(view, FALSE);
    }
  }
  // Views run their initial update before the frame is shown, so the first paint shows their
  // content.
  SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
  if (bMakeVisible) {
    // The view is passed as both the new and the old view: it is told it is active without a
    // change of view.
    if (view) view->OnActivateView(TRUE, view, view);
    ActivateFrame();
  }
  // The document's window numbers are refreshed before the title, which uses m_nWindow.
  if (pDoc) pDoc->UpdateFrameCounts();
  OnUpdateFrameTitle(TRUE);
}

// ---- Titles and prompts ----

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  // Frames without FWS_ADDTOTITLE keep whatever window text they have.
  if (!(GetStyle() & FWS_ADDTOTITLE)) return;
  CDocument* doc = GetActiveDocument();
  if (bAddToTitle && doc)
    UpdateFrameTitleForDocument(doc->GetTitle());
  else
    UpdateFrameTitleForDocument(nullptr);
}

CString AfxWindowNumberSuffix(int nWindow) {
  CString n;
  if (nWindow > 0) n.Format(":%d", nWindow);
  return n;
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR lpszDocName) {
  CString text;
  // Example: document "Report", m_nWindow 2, m_strTitle "Editor". FWS_PREFIXTITLE gives "Report:2
  // - Editor", otherwise "Editor - Report:2". With m_nWindow 0 or -1 there is no ":n". A null name
  // gives just "Editor".
  CString doc = lpszDocName ? CString(lpszDocName) + AfxWindowNumberSuffix(m_nWindow) : CString();
  if (!lpszDocName)
    text = m_strTitle;
  else if (GetStyle() & FWS_PREFIXTITLE)
    text = doc + " - " + m_strTitle;
  else
    text = m_strTitle + " - " + doc;
  CString old;
  GetWindowText(old);
  // The text is set only when it differs, so repeated title updates do not re-set an unchanged
  // caption.
  if (old != text) SetWindowText(text);
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
  // Menu precedence: the menu passed in, then the shared menu of the active document's
  // multi-document template, then m_hMenuDefault. Child frames never switch menus.
  if (!hMenuAlt) {
    CDocument* doc = GetActiveDocument();
    if (doc && doc->GetDocTemplate() && doc->GetDocTemplate()->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate)))
      hMenuAlt = static_cast<CMultiDocTemplate*>(doc->GetDocTemplate())->m_hMenuShared;
  }
  if (!hMenuAlt) hMenuAlt = m_hMenuDefault;
  if (hMenuAlt && !(GetStyle() & WS_CHILD) && afx::FrameMenus().get(m_hWnd) != hMenuAlt)
    afx::FrameMenus().set(m_hWnd, hMenuAlt);
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
  CString s;
  // The frame's own resources come first, then the framework's strings. Either way only the text
  // before the first line feed is the prompt; OnNotify uses the text after it.
  if (s.LoadString(nID)) {
    int nl = s.Find('\n');
    rMessage = nl >= 0 ? s.Left(nl) : s;
  } else {
    rMessage = afx::FrameworkString(nID);
    int nl = rMessage.Find('\n');
    if (nl >= 0) rMessage = rMessage.Left(nl);
  }
}

CWnd* CFrameWnd::GetMessageBar() {
  // The bar is found by the AFX_IDW_STATUS_BAR ID among all descendants. The search climbs one
  // parent frame per call until a bar is found or a top-level frame has none.
  HWND bar = afx::FindDescendant(m_hWnd, AFX_IDW_STATUS_BAR);
  if (bar) return CWnd::FromHandle(bar);
  // A child frame (MDI) shows its prompts on its parent frame's status bar.
  CFrameWnd* parent = (GetStyle() & WS_CHILD) ? GetParentFrame() : nullptr;
  return parent ? parent->GetMessageBar() : nullptr;
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  // The previous ID is returned so a caller can later restore it through WM_POPMESSAGESTRING.
  // m_nIDLastMessage changes even when there is no bar.
  UINT last = m_nIDLastMessage;
  m_nIDLastMessage = static_cast<UINT>(wParam);
  CWnd* bar = GetMessageBar();
  if (bar) {
    CString text;
    // Explicit text in lParam wins over the ID. ID 0 and the idle ID both show the idle prompt.
    if (lParam) {
      text = reinterpret_cast<LPCSTR>(lParam);
    } else if (wParam == 0 || wParam == AFX_IDS_IDLEMESSAGE) {
      text = afx::FrameworkString(AFX_IDS_IDLEMESSAGE);
    } else {
      GetMessageString(static_cast<UINT>(wParam), text);
    }
    bar->SetWindowText(text);
    bar->UpdateWindow();
  }
  return static_cast<LRESULT>(last);
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam) {
  // A pop with ID 0 goes back to the idle prompt.
  return OnSetMessageString(wParam ? wParam : AFX_IDS_IDLEMESSAGE, lParam);
}

void CFrameWnd::SetMessageText(LPCSTR lpszText) {
  SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}
void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID, 0); }

LRESULT CFrameWnd::OnMenuSelectMsg(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam), flags = HIWORD(wParam);
  // In the Win32 WM_MENUSELECT convention, flags 0xFFFF with no menu handle means the menu closed.
  if (flags == 0xFFFF && lParam == 0) {
    m_nIDTracking = AFX_IDS_IDLEMESSAGE;  // the menu closed
  } else if (id == 0 || (flags & (MF_SEPARATOR | MF_POPUP))) {
    m_nIDTracking = 0;
  } else if (id >= 0xF000 && id < 0xF1F0) {
    m_nIDTracking = 0;  // system commands have no prompts here
  } else if (id >= AFX_IDM_FIRST_MDICHILD) {
    m_nIDTracking = AFX_IDS_MDICHILD;  // an entry of the window list
  } else {
    m_nIDTracking = id;
  }
  // A message is sent only when the prompt changes, so moving within one item does not redraw the
  // bar.
  if (m_nIDTracking != m_nIDLastMessage) SendMessage(WM_SETMESSAGESTRING, m_nIDTracking, 0);
  return 0;
}

LRESULT CFrameWnd::OnInitMenuPopupMsg(WPARAM wParam, LPARAM lParam) {
  // Each item of a popup asks its update handler; items nobody handles are
  // greyed while m_bAutoMenuEnable is set. The system menu is left alone.
  if (HIWORD(lParam)) return Default();
  HMENU popup = reinterpret_cast<HMENU>(wParam);
  const afx::FrameMenuOps& menus = afx::FrameMenus();
  CMenu* menu = menus.fromHandle(popup);
  if (!menu) return Default();
  CCmdUI state;
  state.m_pMenu = menu;
  state.m_nIndexMax = static_cast<UINT>(menus.itemCount(popup));
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = menus.itemId(popup, static_cast<int>(state.m_nIndex));
    if (state.m_nID == 0) continue;  // separators
    // Items with ID -1 open submenus and are skipped. Their own items are updated when that popup
    // opens.
    state.m_pSubMenu = state.m_nID == static_cast<UINT>(-1)
                           ? menus.fromHandle(menus.subMenu(popup, static_cast<int>(state.m_nIndex)))
                           : nullptr;
    if (state.m_pSubMenu) continue;
    // Auto-disabling spares system-range IDs (0xF000 and up), so commands no handler claims there
    // stay enabled.
    state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
    // An update may have added or removed items (the recent-file list).
    state.m_nIndexMax = static_cast<UINT>(menus.itemCount(popup));
  }
  return 0;
}

void CFrameWnd::OnSetPreviewMode(BOOL bPreview, void*) {
  // Bars hide while a preview covers the frame and come back afterwards.
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
    auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    // Dock bars and bars without windows are skipped.
    if (bar->IsDockBar() || !bar->m_hWnd) continue;
    if (bPreview) {
      if (bar->IsWindowVisible()) {
        // tempHide marks bars the preview hid, so leaving preview shows only those again.
        // SW_SHOWNA shows them without activating.
        bar->m_nStateFlags |= CControlBar::tempHide;
        bar->ShowWindow(SW_HIDE);
      }
    } else if (bar->m_nStateFlags & CControlBar::tempHide) {
      bar->m_nStateFlags &= ~CControlBar::tempHide;
      bar->ShowWindow(SW_SHOWNA);
    }
  }
  RecalcLayout();
}

// ---- Commands ----

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // While a command is routed, the thread knows through which frame.
  AFX_THREAD_STATE* state = AfxGetThreadState();
  CFrameWnd* savedFrame = state->m_pRoutingFrame;
  state->m_pRoutingFrame = this;
  // The destructor restores the outer routing frame on every return path, including nested routing
  // through another frame.
  struct Restore {
    AFX_THREAD_STATE* s;
    CFrameWnd* f;
    ~Restore() { s->m_pRoutingFrame = f; }
  } restore{state, savedFrame};
  CView* view = GetActiveView();
  // Routing order is active view, then this frame's map, then the application. Each result passes
  // through afx::HandledOnRoute with nCode and pExtra, and a TRUE stops the route.
  if (view && afx::HandledOnRoute(view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo), nCode, pExtra))
    return TRUE;
  if (afx::HandledOnRoute(CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo), nCode, pExtra)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && afx::HandledOnRoute(app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo), nCode, pExtra);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND ctl = reinterpret_cast<HWND>(lParam);
  // A null lParam marks a menu or accelerator command, which has no control window.
  if (!ctl) {
    // A menu or accelerator command runs only while its item is enabled.
    m_nIDLastMessage = LOWORD(wParam);
    CTestCmdUI state;
    state.m_nID = LOWORD(wParam);
    OnCmdMsg(state.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    // A command whose update handler disabled it is swallowed: TRUE is returned without running
    // it.
    if (!state.m_bEnabled) return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

HACCEL CFrameWnd::GetDefaultAccelerator() { return m_hAccelTable; }

BOOL CFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CWnd::OnNotify(wParam, lParam, pResult)) return TRUE;
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (!hdr || hdr->code != TTN_NEEDTEXT) return FALSE;
  auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
  UINT id = static_cast<UINT>(hdr->idFrom);
  // With TTF_IDISHWND, idFrom is a window handle, and its control ID names the command.
  if (info->uFlags & TTF_IDISHWND)
    id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(hdr->idFrom)));
  const CString full = id ? afx::FrameworkString(id) : CString();
  const int nl = full.Find('\n');
  // A string without a line feed supplies no tip text here.
  if (nl < 0) return FALSE;
  // Example: "Open a file\nOpen" gives "Open". Longer text is cut to fit szText.
  lstrcpyn(info->szText, full.Mid(nl + 1), sizeof info->szText);
  info->lpszText = info->szText;
  if (pResult) *pResult = 0;
  return TRUE;
}

// Mouse messages reach the tool tips of the nearest window under this frame
// that has them (a bar with CBRS_TOOLTIPS, or the frame); windows inside
// another frame are that frame's to filter.
void CFrameWnd::FilterToolTips(MSG* pMsg) {
  // Only mouse messages from WM_MOUSEMOVE to WM_MBUTTONDBLCLK are filtered.
  if (pMsg->message < WM_MOUSEMOVE || pMsg->message > WM_MBUTTONDBLCLK) return;
  CWnd* target = nullptr;
  // The walk goes from the window under the mouse to its parents. The first window with tool tips
  // enabled is the target, and the walk stops at any other frame on the way.
  for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
    CWnd* wnd = CWnd::FromHandlePermanent(h);
    if (!target && wnd && mirt_ui::ToolTipsEnabled(h)) target = wnd;
    if (h == m_hWnd) {
      if (target) mirt_ui::FilterToolTipMessage(target, pMsg);
      return;
    }
    if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return;
  }
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  FilterToolTips(pMsg);
  // Accelerators are tried only for keyboard messages, after the tool tips have seen the message.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    HACCEL accel = GetDefaultAccelerator();
    if (accel && ::TranslateAccelerator(m_hWnd, accel, pMsg)) return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CFrameWnd::OnCommandHelp(WPARAM, LPARAM lParam) {
  CWinApp* app = AfxGetApp();
  if (!app) return FALSE;
  // Help ID precedence: an explicit lParam; else the tracked menu item plus 0x10000 (0xE100 gives
  // 0x1E100); else m_nIDHelp plus 0x20000.
  DWORD id =
      lParam ? static_cast<DWORD>(lParam) : (m_nIDTracking ? m_nIDTracking + 0x10000 : m_nIDHelp + 0x20000);
  if (id == 0) return FALSE;
  app->WinHelp(id, 0x0001 /* HELP_CONTEXT */);
  return TRUE;
}

void CFrameWnd::OnHelp() { OnCommandHelp(0, 0); }

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
  CControlBar* bar = GetControlBar(pCmdUI->m_nID);
  if (!bar) {
    // Without a bar of that ID, the update passes on so a later handler can decide the check.
    pCmdUI->ContinueRouting();
    return;
  }
  pCmdUI->SetCheck(bar->IsVisible() ? 1 : 0);
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
  CControlBar* bar = GetControlBar(nID);
  if (!bar) return FALSE;
  // Toggles the bar at once, not delayed.
  ShowControlBar(bar, !bar->IsVisible(), FALSE);
  return TRUE;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
  int key = pCmdUI->m_nID == ID_INDICATOR_CAPS  ? VK_CAPITAL
            : pCmdUI->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                                                : VK_SCROLL;
  // The low bit of GetKeyState is the key's toggle state, so the indicator is enabled while the
  // lock is on.
  pCmdUI->Enable(::GetKeyState(key) & 1);
}

// ---- Activation and state ----

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pWndOther, bMinimized);
  // Floating frames follow this frame's activation state.
  NotifyFloatingWindows(nState == WA_INACTIVE ? FS_DEACTIVATE : FS_ACTIVATE);
  // GetActiveFrame returns this frame unless a subclass returns another frame, whose active view
  // is then notified.
  CFrameWnd* active = GetActiveFrame();
  if (active) {
    CView* view = active->GetActiveView();
    if (view) view->OnActivateFrame(nState, active);
  }
}

BOOL CFrameWnd::OnNcActivate(BOOL bActive) { return CWnd::OnNcActivate(bActive); }

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  CView* view = GetActiveView();
  // Focus moves on to the active view when it has a window.
  if (view && view->m_hWnd)
    view->SetFocus();
  else
    CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnEnable(BOOL bEnable) {
  CWnd::OnEnable(bEnable);
  NotifyFloatingWindows(bEnable ? FS_ENABLE : FS_DISABLE);
}

void CFrameWnd::OnShowWindow(BOOL bShow, UINT nStatus) {
  CWnd::OnShowWindow(bShow, nStatus);
  // nStatus 0 means a direct show or hide, not a change caused by the parent being minimized or
  // restored.
  if (nStatus == 0) NotifyFloatingWindows(bShow ? FS_SHOW : FS_HIDE);
}

void CFrameWnd::NotifyFloatingWindows(DWORD dwFlags) {
  // Floating frames are owned (not child) windows of this frame.
  CWnd* top = GetTopLevelParent();
  if (!top) return;
  HWND owner = top->m_hWnd;
  // All top-level windows are collected first; the messages are sent outside the enumeration
  // callback.
  std::vector<HWND> targets;
  ::EnumWindows(
      [](HWND h, LPARAM lp) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&targets));
  for (HWND h : targets) {
    if (h == owner || ::GetWindow(h, GW_OWNER) != owner) continue;
    ::SendMessage(h, WM_FLOATSTATUS, dwFlags, 0);
  }
}

// ---- Close sequence ----

LRESULT CFrameWnd::OnQueryEndSession(WPARAM, LPARAM) {
  CWinApp* app = AfxGetApp();
  // Only the main window asks the save questions; any other frame lets the session end.
  if (!app || app->m_pMainWnd != this) return TRUE;
  return app->SaveAllModified();
}

LRESULT CFrameWnd::OnEndSession(WPARAM wParam, LPARAM) {
  CWinApp* app = AfxGetApp();
  // A wParam of FALSE means the session is not ending after all.
  if (!wParam || !app || app->m_pMainWnd != this) return 0;
  app->CloseAllDocuments(TRUE);
  app->ExitInstance();
  return 0;
}

void CFrameWnd::OnClose() {
  // A close procedure replaces the whole sequence below.
  if (m_lpfnCloseProc) {
    auto proc = reinterpret_cast<void (*)(CFrameWnd*)>(m_lpfnCloseProc);
    proc(this);
    return;
  }
  CDocument* doc = GetActiveDocument();
  // The active document can veto the close.
  if (doc && !doc->CanCloseFrame(this)) return;
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    // Without an active document every modified document is asked. With one, CanCloseFrame has
    // already been consulted.
    if (!doc && !app->SaveAllModified()) return;
    app->HideApplication();
    app->CloseAllDocuments(FALSE);
    // PostNcDestroy clears m_pMainWnd when the window is destroyed. A null value here means the
    // frame is already gone, so the method only posts quit and returns without touching the frame.
    if (!app->m_pMainWnd) {
      AfxPostQuitMessage(0);
      return;
    }
  }
  if (doc && doc->m_bAutoDelete) {
    // A document whose views all lie in this frame closes with it.
    BOOL other = FALSE;
    // If any view of the document lies in another frame, the document stays open. It gets only
    // PreCloseFrame, and just this frame is destroyed.
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
      CView* view = doc->GetNextView(pos);
      if (view->GetParentFrame() != this) other = TRUE;
    }
    if (!other) {
      // The document closes in place of DestroyWindow, and the method returns without touching the
      // frame.
      doc->OnCloseDocument();
      return;
    }
    doc->PreCloseFrame(this);
  }
  DestroyWindow();
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC) {
  // The area around a missing view gets the frame's colour.
  return CWnd::OnEraseBkgnd(pDC);
}
