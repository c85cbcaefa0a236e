/*
 * SECFrameWnd is a single-document frame that hands its docking, layout, menu-bar, plug-in and
 * bar-state work to the shared SECFrame* functions, and it keeps the state they work on: menu bar,
 * own frame menu, plug-in, caption and last client rectangle. Commands, pre-translation and window
 * messages go to the plug-in before CFrameWnd sees them. The exception is WM_INITMENUPOPUP with
 * bitmap menus on, which the plug-in gets afterwards. While the custom caption is enabled, it is
 * drawn again after each non-client paint, activation change and text change.
 */
#include "framework/sec_frame_wnd.h"

#include "framework/sec_control_bar.h"
#include "framework/sec_control_bar_info.h"
#include "framework/sec_dock_state.h"
#include "framework/sec_frame_docking.h"
#include "framework/sec_menu_bar.h"
#include "framework/sec_mini_dock_frame_wnd.h"
#include "framework/sec_res.h"
#include "platform/ui/cdc.h"
#include "platform/ui/gdiobj.h"
#include "platform/ui/menu.h"
#include "platform/ui/ui.h"

namespace {
// Layout modes of DockControlBarEx, from the bar's own style.
constexpr DWORD kSECFrameFloatMode = LM_HORZ | LM_MRUWIDTH | LM_LENGTHY;
constexpr DWORD kSECFrameHorzMode = LM_HORZDOCK | LM_HORZ | LM_LENGTHY;
constexpr DWORD kSECFrameVertMode = LM_VERTDOCK;

// A floating dynamic bar keeps its floating mode, a top or bottom bar is horizontal, and anything
// else, a left, right or unaligned bar, is vertical.
DWORD SECFrameDockMode(DWORD dwBarStyle) {
  if ((dwBarStyle & CBRS_SIZE_DYNAMIC) && (dwBarStyle & CBRS_FLOATING)) return kSECFrameFloatMode;
  if (dwBarStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) return kSECFrameHorzMode;
  return kSECFrameVertMode;
}

// The second plug-in window of the top-level framework frame above `pFrame`.
CWnd* SECTopPlugInWnd(CFrameWnd* pFrame) {
  CFrameWnd* top = pFrame->GetTopLevelFrame();
  // A frame that is itself the top level gets null, so with no plug-in window of its own no
  // plug-in window is offered commands.
  if (!top || top == pFrame) return nullptr;
  if (top->IsKindOf(RUNTIME_CLASS(SECMDIFrameWnd))) return static_cast<SECMDIFrameWnd*>(top)->GetPlugInWnd();
  if (top->IsKindOf(RUNTIME_CLASS(SECFrameWnd))) return static_cast<SECFrameWnd*>(top)->GetPlugInWnd();
  return nullptr;
}
}  // namespace

IMPLEMENT_DYNCREATE(SECFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(SECFrameWnd, CFrameWnd)
SEC_FRAME_SHARED_MESSAGES()
ON_MESSAGE(WM_NCLBUTTONDOWN, OnNcButtonDown)
ON_MESSAGE(WM_NCMBUTTONDOWN, OnNcButtonDown)
ON_MESSAGE(WM_NCRBUTTONDOWN, OnNcButtonDown)
END_MESSAGE_MAP()

SECFrameWnd::SECFrameWnd() : m_rectClient(0, 0, 0, 0) {}

// Frees the plug-in, its window and the bar records first, then the menu bar and the frame's own
// menu.
SECFrameWnd::~SECFrameWnd() {
  SECFrameFreeOwned(m_pPlugIn, m_pPlugInWnd, m_listBarInfo);
  SECFrameFreeMenuBar(m_pMenuBar, m_hMenuFrame);
}

int SECFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
  // This runs after the base creates the window, so m_hWnd is set when SECFrameSetPlugIn plugs a
  // new plug-in in.
  SECFramePlugInAtCreate(this, m_pPlugIn, m_pMenuBar, m_bBmpMenus, m_pControlBarManager);
  return 0;
}

BOOL SECFrameWnd::NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder) {
  // The menu bar is told before the base negotiates the space.
  SECFrameNoteBorderSpace(m_pMenuBar, lpRectBorder);
  return CFrameWnd::NegotiateBorderSpace(nBorderCmd, lpRectBorder);
}

void SECFrameWnd::SetControlBarManager(SECControlBarManager* pManager) {
  m_pControlBarManager = pManager;
  // A manager set after the plug-in still passes its bitmap store to it.
  SECFrameGiveBmpMgr(m_pPlugIn, pManager);
}

void SECFrameWnd::SetMenuBar(SECMenuBar* pMenuBar) { SECFrameSetMenuBar(this, m_pMenuBar, pMenuBar); }

SECMenuBar* SECFrameWnd::CreateMenuBar() { return SECFrameUnmadeMenuBar(m_pMenuBar); }

void SECFrameWnd::ActivateMenu(UINT nID) {
  // Without a menu bar, or for the menu already current, nothing happens.
  if (!m_pMenuBar || nID == m_nIDCurrentMenu) return;
  m_nIDCurrentMenu = nID;
  m_pMenuBar->SelectMenu(nID);
  if (m_hMenuFrame) ::DestroyMenu(m_hMenuFrame);
  // The frame keeps its own loaded copy of the new menu, replacing the old copy; the layout is
  // then redone and the bar, if its window exists, repainted.
  m_hMenuFrame = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(nID));
  RecalcLayout(TRUE);
  if (m_pMenuBar->m_hWnd) m_pMenuBar->Invalidate();
}

// ---- Docking ----

CDockBar* SECFrameWnd::CreateDockBar() { return new SECDockBar(FALSE, FALSE); }

void SECFrameWnd::EnableDocking(DWORD dwDockStyle, DWORD dwDockBarExtraStyle) {
  // This must be set before any bar floats, so floating bars get SECMiniDockFrameWnd mini frames;
  // the lambda goes through the virtual CreateDockBar so a subclass can supply its own dock bars.
  m_pFloatingFrameClass = RUNTIME_CLASS(SECMiniDockFrameWnd);
  SECFrameEnableDocking(this, dwDockStyle, dwDockBarExtraStyle, [this] { return CreateDockBar(); });
}

void SECFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
  SECFrameDockControlBar(this, pBar, nDockBarID, lpRect);
}

void SECFrameWnd::ReDockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
  SECFrameReDockControlBar(this, pBar, pDockBar, lpRect);
}

void SECFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
  SECFrameFloatControlBar(this, pBar, point, dwStyle);
}

void SECFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  SECFrameShowControlBar(this, pBar, bShow, bDelay);
}

void SECFrameWnd::DockControlBarEx(CControlBar* pBar, UINT nDockBarID, int nRow, int nCol, float fPctWidth,
                                   int nLength) {
  if (!pBar) return;
  CDockBar* dock = nDockBarID ? static_cast<CDockBar*>(GetControlBar(nDockBarID)) : nullptr;
  // The search uses the bar's current style (m_dwStyle), not its allowed sides as DockControlBar
  // does. If nothing is found, the hooks and layout still run but the bar is not docked.
  if (!dock) dock = SECFindDockBarFor(this, pBar->m_dwStyle);
  SECBeforeDock(pBar);
  // The width share is set before LM_COMMIT so the committed layout uses it.
  if (SECControlBar* bar = SECBarOf(pBar)) bar->m_fPctWidth = fPctWidth;
  pBar->CalcDynamicLayout(nLength, SECFrameDockMode(pBar->m_dwStyle) | LM_COMMIT);
  if (SECDockBar* secDock = SECDockBarOf(dock)) {
    // Row and column apply only to a framework dock bar; a plain MFC dock bar appends the bar.
    secDock->DockControlBarAt(pBar, nRow, nCol);
  } else if (dock) {
    dock->DockControlBar(pBar);
  }
  SECAfterDock(pBar);
}

void SECFrameWnd::RecalcLayout(BOOL bNotify) {
  CFrameWnd::RecalcLayout(bNotify);
  // m_rectClient receives the area left for the client, and it is read again by the next call.
  SECFrameAfterLayout(this, m_rectClient);
}

void SECFrameWnd::LoadBarState(LPCSTR lpszProfileName) {
  SECFrameLoadBarState(this, m_pControlBarManager, lpszProfileName,
                       [this](SECDockState& s) { SetDockState(s); });
}

void SECFrameWnd::SaveBarState(LPCSTR lpszProfileName) const {
  // GetState needs a non-const frame, hence the const_cast.
  SECFrameSaveBarState(const_cast<SECFrameWnd*>(this), m_pControlBarManager, lpszProfileName);
}

void SECFrameWnd::SetDockState(SECDockState& state) { state.SetState(this); }

void SECFrameWnd::GetDockState(SECDockState& state) const { state.GetState(const_cast<SECFrameWnd*>(this)); }

// ---- Menus ----

BOOL SECFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                            CCreateContext* pContext) {
  // The ID is set before the base, so it is current during creation, even if loading fails.
  m_nIDCurrentMenu = nIDResource;
  if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
  if (m_pMenuBar) {
    // With a menu bar, the frame drops MFC's default menu and the window's native menu, keeping
    // its own copy in m_hMenuFrame.
    m_hMenuDefault = nullptr;
    m_hMenuFrame = SECFrameTakeOwnMenu(this, nIDResource);
  }
  return TRUE;
}

// Any ID other than the current menu gives null, and OnSecGetMenu then answers 0.
HMENU SECFrameWnd::GetMenuForID(UINT nID) { return nID == m_nIDCurrentMenu ? GetFrameMenu() : nullptr; }

LRESULT SECFrameWnd::OnSecGetMenu(WPARAM wParam, LPARAM lParam) {
  return SECFrameSubMenu(GetMenuForID(static_cast<UINT>(wParam)), lParam);
}

void SECFrameWnd::OnEnterIdle(UINT nWhy, CWnd*) { SECFrameIdleLayout(this, nWhy); }

// ---- Routing and the plug-in ----

void SECFrameWnd::SetPlugIn(SECWndPlugIn* pPlugIn) { SECFrameSetPlugIn(this, m_pPlugIn, pPlugIn); }

BOOL SECFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  BOOL result = FALSE;
  // Without a plug-in window of its own, the frame offers commands to the top-level framework
  // frame's one; a handled command returns the plug-in's result.
  CWnd* plugInWnd = m_pPlugInWnd ? m_pPlugInWnd : SECTopPlugInWnd(this);
  if (SECOfferCommand(plugInWnd, nID, nCode, pExtra, pHandlerInfo, result)) return result;
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL SECFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (SECOfferPreTranslate(m_pPlugIn, pMsg)) return TRUE;
  return CFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT SECFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // With bitmap menus, WM_INITMENUPOPUP goes to the base first and to the plug-in after, and the
  // plug-in's result is discarded; any other message may be consumed by the plug-in.
  const BOOL afterwards = message == WM_INITMENUPOPUP && m_bBmpMenus;
  LRESULT result = 0;
  if (!afterwards && SECOfferToPlugIn(m_pPlugIn, message, wParam, lParam, result)) return result;
  result = CFrameWnd::WindowProc(message, wParam, lParam);
  LRESULT ignored = 0;
  if (afterwards) SECOfferToPlugIn(m_pPlugIn, message, wParam, lParam, ignored);
  return result;
}

LRESULT SECFrameWnd::OnNcButtonDown(WPARAM wParam, LPARAM lParam) {
  // The current non-clicked button message is sent straight to DefWindowProc with its own
  // parameters.
  return DefWindowProc(GetCurrentMessage()->message, wParam, lParam);
}

void SECFrameWnd::OnClose() {
  // The flag is set before the base, which may destroy the window.
  m_bClosing = TRUE;
  CFrameWnd::OnClose();
}

BOOL SECFrameWnd::DestroyWindow() {
  // The plug-in is deleted before the window is destroyed.
  SetPlugIn(nullptr);
  return CFrameWnd::DestroyWindow();
}

// ---- Caption ----

BOOL SECFrameWnd::EnableCustomCaption(BOOL bEnable, BOOL bRedraw) {
  return m_caption.Enable(this, bEnable, bRedraw, SECNcPaintRequest::kPost);
}

void SECFrameWnd::SetCaptionAlignment(int nAlignment, BOOL bRedraw) {
  m_caption.SetAlignment(this, nAlignment, bRedraw);
}

void SECFrameWnd::CreateCaptionAppFont(CFont& font) {
  SECCreateCaptionFont(font, SECCaptionFontStyle::kItalic);
}

void SECFrameWnd::CreateCaptionDocFont(CFont& font) {
  SECCreateCaptionFont(font, SECCaptionFontStyle::kPlain);
}

void SECFrameWnd::PaintCaption(CDC* pDC, CSize size) { SECPaintFrameCaption(this, m_caption, pDC, size); }

void SECFrameWnd::DrawCaption() { SECDrawFrameCaption(this, m_caption); }

BOOL SECFrameWnd::OnNcActivate(BOOL bActive) {
  if (!m_caption.bEnabled) return CFrameWnd::OnNcActivate(bActive);
  // A disabled window always shows the inactive caption; WM_NCPAINT is sent after the base so the
  // custom caption is drawn over the border the base painted.
  m_caption.bActive = IsWindowEnabled() ? bActive : FALSE;
  BOOL result = CFrameWnd::OnNcActivate(bActive);
  SendMessage(WM_NCPAINT);
  return result;
}

void SECFrameWnd::OnNcPaint() {
  // The standard non-client area is painted first and the custom caption on top of it.
  Default();
  if (m_caption.bEnabled) DrawCaption();
}

LRESULT SECFrameWnd::OnSetText(WPARAM, LPARAM) {
  // Default stores the text and repaints the standard caption, which the custom caption then
  // covers.
  LRESULT result = Default();
  if (m_caption.bEnabled) DrawCaption();
  return result;
}
