/*
 * Carries out, as free functions, the docking, floating, layout, menu-bar, plug-in and bar-state
 * steps that the framework frames hand over, each taking the frame and the member it works on.
 * Docking paths find a dock bar through kSECDockBarTable and surround the move with a framework
 * bar's BeforeDock/AfterDock hooks. They use a framework dock bar's own calls and fall back to
 * MFC's CDockBar calls otherwise. Owned objects pass through pointer references: putting in a new
 * plug-in, or a menu bar before the window exists, deletes the previous one, and the free
 * functions delete what the frame owns when it goes.
 */
#include "framework/sec_frame_docking.h"

#include "framework/sec_control_bar.h"
#include "framework/sec_bmp_menu_plug_in.h"
#include "framework/sec_control_bar_info.h"
#include "framework/sec_dock_state.h"
#include "framework/sec_dock_bar_table.h"
#include "framework/sec_mdi_child_wnd.h"
#include "framework/sec_menu_bar.h"
#include "framework/sec_menu_bar_feature.h"
#include "framework/sec_tool_bar_manager.h"
#include "framework/sec_wnd_plug_in.h"
#include "platform/base/afxexcept.h"
#include "platform/ui/menu.h"
#include "platform/ui/ui.h"

namespace {
// Dock bars are created with WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN.
constexpr DWORD kSECDockBarWindowStyle = 0x56000000;
// A framework bar with this extended bit keeps the floating frame's own border.
constexpr DWORD kSECBarKeepsFloatBorder = 0x10;
// The floating frame of a sizable bar gets a thick frame.
constexpr DWORD kSECFloatThinFrame = MFS_4THICKFRAME;
// SECFrameFloatControlBar passes the thin-frame bit to ModifyStyle as the bits to remove and these
// two as the bits to add, so the window's thick frame and the mini frame's thick-frame bit are set
// together.
constexpr DWORD kSECFloatThickFrame = WS_THICKFRAME | MFS_THICKFRAME;
}  // namespace

// IsKindOf is a runtime class check, so any CControlBar, or null, may be passed and only framework
// bars come back.
SECControlBar* SECBarOf(CControlBar* pBar) {
  return pBar && pBar->IsKindOf(RUNTIME_CLASS(SECControlBar)) ? static_cast<SECControlBar*>(pBar) : nullptr;
}
SECDockBar* SECDockBarOf(CWnd* pWnd) {
  return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(SECDockBar)) ? static_cast<SECDockBar*>(pWnd) : nullptr;
}

// Plain MFC bars have no hooks; every docking path here calls this before the move and
// SECAfterDock after it.
void SECBeforeDock(CControlBar* pBar) {
  if (SECControlBar* bar = SECBarOf(pBar)) bar->BeforeDock();
}
void SECAfterDock(CControlBar* pBar) {
  if (SECControlBar* bar = SECBarOf(pBar)) bar->AfterDock();
}

// Docks into a framework dock bar by rectangle, else through the MFC dock bar.
void SECDockInto(CDockBar* pDock, CControlBar* pBar, LPCRECT lpRect) {
  if (SECDockBar* dock = SECDockBarOf(pDock)) {
    dock->DockControlBarByRect(pBar, lpRect);
  } else {
    pDock->DockControlBar(pBar, lpRect);
  }
}

// A dynamic bar floats with its dynamic style and lying horizontally.
DWORD SECFloatStyle(CControlBar* pBar, DWORD dwStyle) {
  // The test reads the bar's own style, not the requested one. For example, a dynamic bar asked to
  // float with CBRS_ALIGN_LEFT gets CBRS_ALIGN_TOP | CBRS_SIZE_DYNAMIC, while a bar without
  // CBRS_SIZE_DYNAMIC gets dwStyle back unchanged.
  if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) {
    dwStyle |= CBRS_SIZE_DYNAMIC;
    if (dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT))
      dwStyle = (dwStyle & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_TOP;
  }
  return dwStyle;
}

// The frame a bar floats alone in, when its alignment matches the request.
CFrameWnd* SECAloneIn(CControlBar* pBar, DWORD dwStyle) {
  CDockBar* dock = pBar->m_pDockBar;
  // Alone means a floating dock bar that holds exactly one docked bar.
  if (!dock || !dock->m_bFloating || dock->GetDockedCount() != 1) return nullptr;
  if (!(dock->m_dwStyle & dwStyle & CBRS_ALIGN_ANY)) return nullptr;
  return dock->GetParentFrame();
}

CDockBar* SECFindDockBarFor(CFrameWnd* pFrame, DWORD dwBarStyle) {
  // Rows are tried in table order and the first whose side the style allows and whose dock bar
  // exists wins, so for a bar allowed on every side, table order picks the side.
  for (const SECDockBarRow& row : kSECDockBarTable) {
    if (!(row.dwStyle & dwBarStyle & CBRS_ALIGN_ANY)) continue;
    if (auto* dock = static_cast<CDockBar*>(pFrame->GetControlBar(row.nID))) return dock;
  }
  return nullptr;
}

void SECFrameEnableDocking(CFrameWnd* pFrame, DWORD dwDockStyle, DWORD dwExtraStyle,
                           const std::function<CDockBar*()>& create) {
  for (const SECDockBarRow& row : kSECDockBarTable) {
    // Sides not requested, and sides that already have a dock bar, are skipped, so calling this
    // again only adds what is missing.
    if (!(row.dwStyle & dwDockStyle & CBRS_ALIGN_ANY) || pFrame->GetControlBar(row.nID)) continue;
    CDockBar* dock = create();
    SECDockBar* secDock = SECDockBarOf(dock);
    const DWORD style = row.dwStyle | kSECDockBarWindowStyle;
    // Only a framework dock bar receives dwExtraStyle; a null result from `create` counts as a
    // failure.
    const BOOL made = secDock ? secDock->Create(pFrame, style, dwExtraStyle, row.nID)
                              : dock && dock->Create(pFrame, style, row.nID);
    if (!made) {
      // Dock bars made in earlier rows stay with the frame; only the one that failed is deleted
      // before the throw.
      delete dock;
      AfxThrowResourceException();
    }
  }
}

void SECFrameDockControlBar(CFrameWnd* pFrame, CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
  if (!pBar) return;
  // An ID of 0, or one with no dock bar behind it, falls back to a search by the bar's allowed
  // sides; if that also finds none, the bar is left where it is.
  CDockBar* dock = nDockBarID ? static_cast<CDockBar*>(pFrame->GetControlBar(nDockBarID)) : nullptr;
  if (!dock) dock = SECFindDockBarFor(pFrame, pBar->m_dwDockStyle);
  if (!dock) return;
  SECBeforeDock(pBar);
  SECDockInto(dock, pBar, lpRect);
  SECAfterDock(pBar);
}

void SECFrameReDockControlBar(CFrameWnd* pFrame, CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
  if (!pBar) return;
  if (!pDockBar) {
    // A dock bar that keeps the bar's place, else the last one it may dock in.
    auto* id = reinterpret_cast<CControlBar*>(static_cast<UINT_PTR>(LOWORD(pBar->GetDlgCtrlID())));
    for (const SECDockBarRow& row : kSECDockBarTable) {
      auto* dock = static_cast<CDockBar*>(pFrame->GetControlBar(row.nID));
      if (!dock) continue;
      // A position above zero counts as found and ends the search. Otherwise each later dock bar
      // on a side the bar allows replaces the choice, so the last such one in table order wins.
      if (dock->FindBar(id) > 0) {
        pDockBar = dock;
        break;
      }
      if (row.dwStyle & pBar->m_dwDockStyle & CBRS_ALIGN_ANY) pDockBar = dock;
    }
  }
  if (!pDockBar) return;
  SECBeforeDock(pBar);
  if (SECDockBarOf(pDockBar)) {
    SECDockInto(pDockBar, pBar, lpRect);
  } else {
    pDockBar->ReDockControlBar(pBar, lpRect);
  }
  SECAfterDock(pBar);
}

void SECFrameFloatControlBar(CFrameWnd* pFrame, CControlBar* pBar, CPoint point, DWORD dwStyle) {
  if (!pBar) return;
  // A bar already alone in a matching floating frame is moved by the base alone, without hooks or
  // style change, unless SECBarFloatsInMDIChild says otherwise.
  if (SECAloneIn(pBar, dwStyle) && !SECBarFloatsInMDIChild(pBar)) {
    pFrame->CFrameWnd::FloatControlBar(pBar, point, dwStyle);
    return;
  }
  SECControlBar* bar = SECBarOf(pBar);
  if (bar) bar->BeforeFloat();
  pFrame->CFrameWnd::FloatControlBar(pBar, point, SECFloatStyle(pBar, dwStyle));
  // After floating, the bar's parent frame is the mini frame; when it is still this frame the
  // border is left alone.
  CFrameWnd* floating = pBar->GetParentFrame();
  if (bar && floating && floating != pFrame && !(bar->GetExBarStyle() & kSECBarKeepsFloatBorder)) {
    // SWP_FRAMECHANGED makes the changed border take effect at once.
    floating->ModifyStyle(kSECFloatThinFrame, kSECFloatThickFrame, SWP_FRAMECHANGED);
  }
  if (bar) bar->AfterFloat();
}

void SECFrameShowControlBar(CFrameWnd* pFrame, CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  if (!pBar || !pBar->m_hWnd) return;
  pFrame->CFrameWnd::ShowControlBar(pBar, bShow, bDelay);
  // This only runs for a bar whose window exists; a framework dock bar is told after the base has
  // shown or hidden the bar.
  if (SECDockBar* dock = SECDockBarOf(pBar->m_pDockBar)) dock->OnBarShown(pBar);
}

void SECFrameAfterLayout(CFrameWnd* pFrame, CRect& rectClient) {
  // rectClient still holds the area the previous call left. An empty one, for example the initial
  // 0,0,0,0, invalidates the whole frame with its children; otherwise each child with a permanent
  // CWnd that is a framework dock bar repaints its bars.
  if (rectClient.Width() > 0 && rectClient.Height() > 0) {
    for (CWnd* child = pFrame->GetWindow(GW_CHILD); child; child = child->GetNextWindow()) {
      if (SECDockBar* dock = SECDockBarOf(CWnd::FromHandlePermanent(child->m_hWnd))) dock->RepaintBars();
    }
  } else {
    pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
  pFrame->GetClientRect(&rectClient);
  // reposQuery only computes what the bars take without moving them, so rectClient ends as the
  // client rectangle minus the bars.
  pFrame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rectClient, &rectClient);
}

SECWndPlugIn* SECFrameMakeMenuBarFeature(SECMenuBar* pMenuBar) {
  // The caller takes ownership; SECFramePlugInAtCreate hands it to SECFrameSetPlugIn, which
  // deletes it when it is replaced.
  auto* feature = new SECMenuBarFeature;
  feature->SetMenuBar(pMenuBar);
  return feature;
}

void SECFrameGiveBmpMgr(SECWndPlugIn* pPlugIn, SECControlBarManager* pManager) {
  auto* bitmaps = dynamic_cast<SECBmpMenuPlugIn*>(pPlugIn);
  auto* tools = dynamic_cast<SECToolBarManager*>(pManager);
  // Nothing happens unless the plug-in draws bitmap menus, the manager is a tool bar manager and
  // it has a bitmap store.
  if (bitmaps && tools && tools->GetBmpMgr()) bitmaps->SetBmpMgr(tools->GetBmpMgr());
}

void SECFrameNoteBorderSpace(SECMenuBar* pMenuBar, LPCRECT lpRectBorder) {
  // Only a non-null rectangle with all four sides zero triggers this; any other border leaves the
  // menu bar alone.
  if (pMenuBar && lpRectBorder && lpRectBorder->left == 0 && lpRectBorder->top == 0 &&
      lpRectBorder->right == 0 && lpRectBorder->bottom == 0)
    pMenuBar->IgnoreNextHide();
}

void SECFrameSetMenuBar(CFrameWnd* pFrame, SECMenuBar*& pOwn, SECMenuBar* pMenuBar) {
  // In these cases the bar passed in is not stored, so deleting it stays with the caller.
  if (pOwn == pMenuBar || pFrame->m_hWnd) return;
  delete pOwn;
  pOwn = pMenuBar;
}

SECMenuBar* SECFrameUnmadeMenuBar(SECMenuBar* pMenuBar) {
  return pMenuBar && !pMenuBar->m_hWnd ? pMenuBar : nullptr;
}

LRESULT SECFrameSubMenu(HMENU menu, LPARAM lParam) {
  // lParam is the zero-based popup position; a position without a popup gives 0.
  return menu ? reinterpret_cast<LRESULT>(::GetSubMenu(menu, static_cast<int>(lParam))) : 0;
}

void SECFrameIdleLayout(CFrameWnd* pFrame, UINT nWhy) {
  constexpr UINT kIdleDialogBox = 0;  // WM_ENTERIDLE's MSGF_DIALOGBOX
  // Only for dialog boxes: a layout delayed until idle is done here, and idleNotify is passed on
  // as the bNotify argument.
  if (nWhy == kIdleDialogBox && (pFrame->m_nIdleFlags & CFrameWnd::idleLayout)) {
    pFrame->RecalcLayout(pFrame->m_nIdleFlags & CFrameWnd::idleNotify);
    pFrame->UpdateWindow();
  }
}

HMENU SECFrameTakeOwnMenu(CFrameWnd* pFrame, UINT nID) {
  // The attached Win32 menu is detached before it is destroyed, so the window shows no native
  // menu; the returned copy belongs to the caller and is null if loading fails.
  if (HMENU win32 = ::GetMenu(pFrame->m_hWnd)) {
    ::SetMenu(pFrame->m_hWnd, nullptr);
    ::DestroyMenu(win32);
  }
  return ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(nID));
}

void SECFrameFreeMenuBar(SECMenuBar*& pMenuBar, HMENU& hMenuFrame) {
  // Both references are reset, so a second call does nothing.
  if (pMenuBar && pMenuBar->m_hWnd) pMenuBar->DestroyWindow();
  delete pMenuBar;
  pMenuBar = nullptr;
  if (hMenuFrame) ::DestroyMenu(hMenuFrame);
  hMenuFrame = nullptr;
}

void SECFrameSetPlugIn(CFrameWnd* pFrame, SECWndPlugIn*& pOwn, SECWndPlugIn* pPlugIn) {
  // Returning early for the same pointer keeps it from being deleted while it is being put in
  // place; passing null just deletes the current one.
  if (pOwn == pPlugIn) return;
  delete pOwn;
  pOwn = pPlugIn;
  if (pOwn && pFrame->m_hWnd) pOwn->PlugInTo(pFrame);
}

void SECFramePlugInAtCreate(CFrameWnd* pFrame, SECWndPlugIn*& pOwn, SECMenuBar* pMenuBar, BOOL& bBmpMenus,
                            SECControlBarManager* pManager) {
  // A menu bar's feature takes priority over plain bitmap menus, and neither replaces a plug-in
  // already set.
  if (pMenuBar && !pOwn)
    SECFrameSetPlugIn(pFrame, pOwn, SECFrameMakeMenuBarFeature(pMenuBar));
  else if (bBmpMenus && !pOwn)
    SECFrameSetPlugIn(pFrame, pOwn, new SECBmpMenuPlugIn);
  if (pOwn) {
    // Once any plug-in exists, bitmap menus are switched on, which changes how
    // SECFrameWnd::WindowProc orders WM_INITMENUPOPUP.
    bBmpMenus = TRUE;
    SECFrameGiveBmpMgr(pOwn, pManager);
  }
}

void SECFrameLoadBarState(CFrameWnd* pFrame, SECControlBarManager* pManager, LPCSTR lpszProfileName,
                          const std::function<void(SECDockState&)>& setState) {
  SECDockState state(pManager);
  CWinThread* thread = AfxGetThread();
  if (thread && !thread->m_pMainWnd) thread->m_pMainWnd = pFrame;
  state.LoadStateFromProfile(lpszProfileName);
  // `state` lives only for this call, so `setState` must apply it before returning.
  setState(state);
}

void SECFrameSaveBarState(CFrameWnd* pFrame, SECControlBarManager* pManager, LPCSTR lpszProfileName) {
  SECDockState state(pManager);
  // Nothing is written when GetState fails.
  if (state.GetState(pFrame)) state.SaveStateToProfile(lpszProfileName);
}

void SECFrameFreeOwned(SECWndPlugIn* pPlugIn, CWnd* pPlugInWnd, CPtrList& listBarInfo) {
  delete pPlugIn;
  if (pPlugInWnd) {
    // The plug-in window is destroyed before its object is deleted.
    pPlugInWnd->DestroyWindow();
    delete pPlugInWnd;
  }
  for (POSITION pos = listBarInfo.GetHeadPosition(); pos;)
    delete static_cast<SECControlBarInfo*>(listBarInfo.GetNext(pos));
}
