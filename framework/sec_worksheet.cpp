/*
 * Keeps the workbook's tab strip in step with each worksheet: LoadFrame adds the sheet and
 * repaints its tab, title, show and menu changes repaint it again, and OnDestroy removes it. Every
 * hook first asks GetWorkbook, so a sheet whose MDI frame is not a workbook does no tab work at
 * all. SECControlBarWorksheet makes a dock bar its client and hands sizing, closing, focus, stored
 * position and menu refresh to the SECBarChild helpers.
 */
#include "framework/sec_worksheet.h"

#include "framework/sec_workbook.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/afxmenu.h"
#include "platform/ui/cdc.h"
#include "platform/ui/gdiobj.h"
#include "platform/ui/ui.h"

IMPLEMENT_DYNCREATE(SECWorksheet, SECMDIChildWnd)

BEGIN_MESSAGE_MAP(SECWorksheet, SECMDIChildWnd)
ON_WM_SHOWWINDOW()
ON_WM_DESTROY()
END_MESSAGE_MAP()

SECWorkbook* SECWorksheet::GetWorkbook() const {
  // A worksheet may sit in another MDI frame: it then has no tab.
  CMDIFrameWnd* frame = GetMDIFrame();
  // The IsKindOf test comes before the static_cast, so a frame of another class yields null rather
  // than a wrong cast.
  return frame && frame->IsKindOf(RUNTIME_CLASS(SECWorkbook)) ? static_cast<SECWorkbook*>(frame) : nullptr;
}

BOOL SECWorksheet::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext) {
  if (!SECMDIChildWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
  SECWorkbook* book = GetWorkbook();
  // The sheet joins the workbook before its icon is loaded; the repaint below comes after the
  // load, so the tab is first drawn with the icon.
  if (book) book->AddSheet(this);
  // An icon set beforehand is kept; otherwise the icon is loaded from the frame's own resource id
  // at the tab's icon size, and a failed load leaves it null.
  if (!m_hIcon) {
    m_hIcon = static_cast<HICON>(::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource), IMAGE_ICON,
                                             kSECTabIconSize, kSECTabIconSize, 0));
  }
  if (book) book->InvalidateTab(this);
  return TRUE;
}

void SECWorksheet::OnUpdateFrameTitle(BOOL bAddToTitle) {
  SECMDIChildWnd::OnUpdateFrameTitle(bAddToTitle);
  // m_nIndex starts at -1, and only a sheet whose index is not negative has its tab repainted.
  if (SECWorkbook* book = GetWorkbook(); book && m_nIndex >= 0) book->InvalidateTab(this);
}

void SECWorksheet::OnUpdateFrameMenu(BOOL bActive, CWnd* pActivateWnd, HMENU hMenuAlt) {
  SECMDIChildWnd::OnUpdateFrameMenu(bActive, pActivateWnd, hMenuAlt);
  // In menu-bar mode no menu reaches the client, which still refreshes the tabs.
  CMDIFrameWnd* frame = m_bMenuBar && !m_hMenuShared ? GetMDIFrame() : nullptr;
  if (frame && frame->m_hWndMDIClient)
    ::SendMessage(frame->m_hWndMDIClient, WM_SEC_WORKBOOK_SETMENU, static_cast<WPARAM>(-1), -1);
}

void SECWorksheet::OnShowWindow(BOOL bShow, UINT nStatus) {
  SECMDIChildWnd::OnShowWindow(bShow, nStatus);
  // Showing or hiding a sheet changes which tabs are shown, so the tabs after it can move; the
  // repaint therefore runs from this tab to the strip's end.
  if (SECWorkbook* book = GetWorkbook(); book && m_nIndex >= 0)
    book->InvalidateTab(this, SECTabExtent::kToEnd);
}

void SECWorksheet::OnDestroy() {
  // The sheet leaves the workbook before the base destroy runs, and its icon is freed only after
  // that, once no tab can draw it.
  if (SECWorkbook* book = GetWorkbook()) book->RemoveSheet(this);
  SECMDIChildWnd::OnDestroy();
  if (m_hIcon) {
    ::DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
  }
}

// ---- SECControlBarWorksheet ----

IMPLEMENT_DYNCREATE(SECControlBarWorksheet, SECWorksheet)

BEGIN_MESSAGE_MAP(SECControlBarWorksheet, SECWorksheet)
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_CLOSE()
ON_WM_WINDOWPOSCHANGED()
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

SECControlBarWorksheet::SECControlBarWorksheet() : m_wndDockBar(TRUE, TRUE) {
  // The dock bar is a member of this object, so the final destroy of its window must not delete
  // it.
  m_wndDockBar.m_bAutoDelete = FALSE;
}

BOOL SECControlBarWorksheet::PreCreateWindow(CREATESTRUCT& cs) {
  if (!SECWorksheet::PreCreateWindow(cs)) return FALSE;
  // The worksheet's sunken client edge is removed.
  cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
  return TRUE;
}

BOOL SECControlBarWorksheet::OnCreateClient(LPCREATESTRUCT, CCreateContext*) {
  // No layout of the main frame runs while the dock bar is made.
  CMDIFrameWnd* main = GetMDIFrame();
  // The old flag is saved and put back, so a call made inside an outer layout does not clear that
  // layout's flag.
  const BOOL was = main ? main->m_bInRecalcLayout : FALSE;
  if (main) main->m_bInRecalcLayout = TRUE;
  const BOOL made = SECBarChildCreateDockBar(this, m_wndDockBar);
  if (main) main->m_bInRecalcLayout = was;
  return made;
}

void SECControlBarWorksheet::RecalcLayout(BOOL bNotify) {
  // Returns at once when a layout is already running, so the title sync cannot re-enter it.
  if (m_bInRecalcLayout) return;
  SECWorksheet::RecalcLayout(bNotify);
  SECBarChildSyncTitle(this, m_wndDockBar);
}

// The base title update is not called here; only the tab is repainted.
void SECControlBarWorksheet::OnUpdateFrameTitle(BOOL) {
  if (SECWorkbook* book = GetWorkbook(); book && m_nIndex >= 0) book->InvalidateTab(this);
}

void SECControlBarWorksheet::OnSize(UINT nType, int cx, int cy) {
  SECWorksheet::OnSize(nType, cx, cy);
  SECBarChildFitBar(this, m_wndDockBar, nType);
}

void SECControlBarWorksheet::OnClose() {
  // With several bars, or none, the window closes normally. A single bar is hidden instead, after
  // the next MDI child is activated.
  if (SECBarChildIsMulti(m_wndDockBar) || !SECBarChildBar(m_wndDockBar)) {
    SECWorksheet::OnClose();
    return;
  }
  if (CMDIFrameWnd* main = GetMDIFrame()) ::SendMessage(main->m_hWndMDIClient, WM_MDINEXT, 0, 0);
  SECBarChildHideBar(this, m_wndDockBar);
}

void SECControlBarWorksheet::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  SECWorksheet::OnWindowPosChanged(lpwndpos);
  SECBarChildStoreFloatPos(this, m_wndDockBar);
}

void SECControlBarWorksheet::OnShowWindow(BOOL bShow, UINT nStatus) {
  SECWorksheet::OnShowWindow(bShow, nStatus);
  SECBarChildRefreshMenu(this);
}

void SECControlBarWorksheet::OnSetFocus(CWnd* pOldWnd) {
  // The bar gets the focus when it takes it; otherwise the frame's own focus handling runs.
  if (!SECBarChildFocusBar(m_wndDockBar)) SECWorksheet::OnSetFocus(pOldWnd);
}
