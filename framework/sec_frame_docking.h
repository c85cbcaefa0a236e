// Docking shared by the framework's frames (SECMDIFrameWnd, SECFrameWnd):
// the four dock bars, docking by style between a bar's hooks, floating in
// mini frames, showing bars and the dock bars' repaint after a layout.
#pragma once

#include <functional>

#include "framework/sec_dock_bar.h"
#include "platform/afx/afx.h"

class SECControlBar;
class SECControlBarManager;
class SECDockState;
class SECWndPlugIn;
class SECMenuBar;

// The framework bar behind a control bar, or null.
SECControlBar* SECBarOf(CControlBar* pBar);
// The framework dock bar behind a window, or null.
SECDockBar* SECDockBarOf(CWnd* pWnd);
// The dock bar of the table that takes a bar of `dwBarStyle`, or null.
CDockBar* SECFindDockBarFor(CFrameWnd* pFrame, DWORD dwBarStyle);
// Docks into a framework dock bar by rectangle, else through the MFC dock bar.
void SECDockInto(CDockBar* pDock, CControlBar* pBar, LPCRECT lpRect);
// The float style of a bar: a dynamic bar keeps its dynamic style and lies horizontally.
DWORD SECFloatStyle(CControlBar* pBar, DWORD dwStyle);
// The frame a bar floats alone in when its alignment matches `dwStyle`, or null.
CFrameWnd* SECAloneIn(CControlBar* pBar, DWORD dwStyle);
void SECBeforeDock(CControlBar* pBar);
void SECAfterDock(CControlBar* pBar);

// Creates the dock bars of the table for the sides in `dwDockStyle` that have
// none yet, each made by `create`; a failure throws a resource exception.
void SECFrameEnableDocking(CFrameWnd* pFrame, DWORD dwDockStyle, DWORD dwExtraStyle,
                           const std::function<CDockBar*()>& create);
void SECFrameDockControlBar(CFrameWnd* pFrame, CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect);
void SECFrameReDockControlBar(CFrameWnd* pFrame, CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect);
void SECFrameFloatControlBar(CFrameWnd* pFrame, CControlBar* pBar, CPoint point, DWORD dwStyle);
void SECFrameShowControlBar(CFrameWnd* pFrame, CControlBar* pBar, BOOL bShow, BOOL bDelay);
// After the frame's layout: its dock bars repaint their bars (the whole frame
// the first time) and `rectClient` becomes the area left for the client.
void SECFrameAfterLayout(CFrameWnd* pFrame, CRect& rectClient);

// What a frame owns and frees when it goes: its plug-in, the plug-in's
// window and its saved bar records (SECControlBarInfo).
// Menu-bar mode: the feature that gives the bar its behaviour, plugged into
// the frame by the caller.
SECWndPlugIn* SECFrameMakeMenuBarFeature(SECMenuBar* pMenuBar);
// A bitmap-menu plug-in draws the images of a tool bar manager's store.
void SECFrameGiveBmpMgr(SECWndPlugIn* pPlugIn, SECControlBarManager* pManager);
// An in-place border negotiation with an all-zero rectangle: the menu bar
// keeps showing through the hide that follows.
void SECFrameNoteBorderSpace(SECMenuBar* pMenuBar, LPCRECT lpRectBorder);
// A menu bar given before the frame's window is made replaces (deletes) the
// one it had; once the window is there, or for the same bar, nothing changes.
void SECFrameSetMenuBar(CFrameWnd* pFrame, SECMenuBar*& pOwn, SECMenuBar* pMenuBar);
// The menu bar still to be made (its window not yet there), or null.
SECMenuBar* SECFrameUnmadeMenuBar(SECMenuBar* pMenuBar);
// WM_SECGETMENU's answer: popup `lParam` of `menu`, 0 without one.
LRESULT SECFrameSubMenu(HMENU menu, LPARAM lParam);
// WM_ENTERIDLE from a dialog box: a layout the frame still owes is done now.
void SECFrameIdleLayout(CFrameWnd* pFrame, UINT nWhy);
// Takes the Win32 menu away from a frame and loads its own copy of menu `nID`.
HMENU SECFrameTakeOwnMenu(CFrameWnd* pFrame, UINT nID);
// Deletes the menu bar and destroys the frame's own menu.
void SECFrameFreeMenuBar(SECMenuBar*& pMenuBar, HMENU& hMenuFrame);
void SECFrameFreeOwned(SECWndPlugIn* pPlugIn, CWnd* pPlugInWnd, CPtrList& listBarInfo);
// Puts `pPlugIn` in place of the frame's own (`pOwn`, deleted) and plugs it
// into the frame when its window is made.
void SECFrameSetPlugIn(CFrameWnd* pFrame, SECWndPlugIn*& pOwn, SECWndPlugIn* pPlugIn);
// As the frame's window is made: without a plug-in of its own, the menu bar's
// feature or the bitmap menus become it; a frame with a plug-in draws bitmap
// menus from the tool bar manager's images.
void SECFramePlugInAtCreate(CFrameWnd* pFrame, SECWndPlugIn*& pOwn, SECMenuBar* pMenuBar, BOOL& bBmpMenus,
                            SECControlBarManager* pManager);
// The bar layout saved under a profile name, read with the frame's manager
// and given to `setState` (the frame's SetDockState); the frame becomes the
// thread's main window when it has none.
void SECFrameLoadBarState(CFrameWnd* pFrame, SECControlBarManager* pManager, LPCSTR lpszProfileName,
                          const std::function<void(SECDockState&)>& setState);
void SECFrameSaveBarState(CFrameWnd* pFrame, SECControlBarManager* pManager, LPCSTR lpszProfileName);

// The message-map entries both frames share, each to the frame's own handler.
#define SEC_FRAME_SHARED_MESSAGES()                                                                     \
  ON_WM_CREATE()                                                                                        \
  ON_WM_CLOSE()                                                                                         \
  ON_WM_NCACTIVATE()                                                                                    \
  ON_WM_NCPAINT()                                                                                       \
  ON_MESSAGE(WM_SETTEXT, OnSetText)                                                                     \
  ON_REGISTERED_MESSAGE(WM_SECGETMENU, OnSecGetMenu)                                                    \
  ON_COMMAND_RANGE(ID_SEC_WORKSPACE_FIRST, ID_SEC_WORKSPACE_LAST, OnWorkspaceCommand)                   \
  ON_COMMAND_RANGE(ID_SEC_WORKSPACE2_FIRST, ID_SEC_WORKSPACE2_LAST, OnWorkspaceCommand)                 \
  ON_COMMAND_RANGE(ID_SEC_WORKSPACE3_FIRST, ID_SEC_WORKSPACE3_LAST, OnWorkspaceCommand)                 \
  ON_UPDATE_COMMAND_UI_RANGE(ID_SEC_WORKSPACE_FIRST, ID_SEC_WORKSPACE_LAST, OnUpdateWorkspaceCommand)   \
  ON_UPDATE_COMMAND_UI_RANGE(ID_SEC_WORKSPACE2_FIRST, ID_SEC_WORKSPACE2_LAST, OnUpdateWorkspaceCommand) \
  ON_UPDATE_COMMAND_UI_RANGE(ID_SEC_WORKSPACE3_FIRST, ID_SEC_WORKSPACE3_LAST, OnUpdateWorkspaceCommand)
