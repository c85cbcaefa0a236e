/*
 * Carries out what update handlers ask of one command's item. A menu item is changed through hooks
 * that can be swapped out (the defaults call the Win32 menu functions by position), while a window
 * item is changed with window calls. DoUpdate asks the target's update handler; if asked to, it
 * then enables the item exactly when a command handler exists. HandledOnRoute lets a handler that
 * called ContinueRouting pass the item on, and UpdateDialogControls runs DoUpdate for each child
 * control.
 */
#include "platform/afx/cmdui.h"

#include <strings.h>

#include "platform/ui/afxmenu.h"
#include "platform/ui/menu.h"
#include "platform/ui/ui.h"

namespace afx {
namespace {
void EnableItem(CMenu* menu, UINT index, BOOL on) {
  ::EnableMenuItem(CMenu::SafeHandle(menu), index,
                   MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
}
void CheckItem(CMenu* menu, UINT index, int check, BOOL radio) {
  HMENU h = CMenu::SafeHandle(menu);
  // A radio check uses the range index..index, so only this item is marked. Unchecking a radio
  // item falls through to a plain uncheck.
  if (radio && check)
    ::CheckMenuRadioItem(h, index, index, index, MF_BYPOSITION);
  else
    ::CheckMenuItem(h, index, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}
void TextItem(CMenu* menu, UINT index, UINT id, LPCSTR text) {
  HMENU h = CMenu::SafeHandle(menu);
  // ModifyMenu replaces the item's flags, so the gray, disabled and checked states are read first
  // and given back.
  UINT state = ::GetMenuState(h, index, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
  ::ModifyMenu(h, index, MF_BYPOSITION | MF_STRING | state, id, text);
}
MenuItemOps g_menuOps{EnableItem, CheckItem, TextItem};
}  // namespace
void SetMenuItemOps(const MenuItemOps& ops) { g_menuOps = ops; }
const MenuItemOps& GetMenuItemOps() { return g_menuOps; }
}  // namespace afx

namespace {
bool IsButtonClass(HWND h) {
  // Class names longer than the buffer are cut short and then do not compare equal.
  char cls[32] = {};
  ::GetClassName(h, cls, sizeof cls);
  return strcasecmp(cls, "Button") == 0;
}
}  // namespace

void CCmdUI::Enable(BOOL bOn) {
  if (m_pMenu) {
    // Popup items, which have a submenu, are never changed.
    if (!m_pSubMenu && afx::GetMenuItemOps().enable) afx::GetMenuItemOps().enable(m_pMenu, m_nIndex, bOn);
  } else if (m_pOther && m_pOther->m_hWnd) {
    // A control losing its enabled state must not keep the focus.
    if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
      HWND parent = ::GetParent(m_pOther->m_hWnd);
      ::SetFocus(parent);
    }
    m_pOther->EnableWindow(bOn);
  }
  // Set even when the state did not change, so DoUpdate knows a handler acted and skips the
  // fallback.
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pMenu) {
    if (!m_pSubMenu && afx::GetMenuItemOps().check)
      afx::GetMenuItemOps().check(m_pMenu, m_nIndex, nCheck, FALSE);
  } else if (m_pOther && m_pOther->m_hWnd && IsButtonClass(m_pOther->m_hWnd)) {
    m_pOther->SendMessage(0x00F1 /* BM_SETCHECK */, static_cast<WPARAM>(nCheck), 0);
  }
}

void CCmdUI::SetRadio(BOOL bOn) {
  if (m_pMenu) {
    if (!m_pSubMenu && afx::GetMenuItemOps().check)
      afx::GetMenuItemOps().check(m_pMenu, m_nIndex, bOn ? 1 : 0, TRUE);
    return;
  }
  // A window item shows the radio state as a plain check.
  SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCSTR lpszText) {
  if (!lpszText) lpszText = "";
  if (m_pMenu) {
    if (!m_pSubMenu && afx::GetMenuItemOps().text)
      afx::GetMenuItemOps().text(m_pMenu, m_nIndex, m_nID, lpszText);
  } else if (m_pOther && m_pOther->m_hWnd) {
    CString old;
    m_pOther->GetWindowText(old);
    // The text is set only when it differs from the current text.
    if (old != lpszText) m_pOther->SetWindowText(lpszText);
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  // Id 0 (separators) and ids from 0xF000 up (system commands) are not routed, and the item is
  // left as it is.
  if (!pTarget || m_nID == 0 || m_nID >= 0xF000) return TRUE;  // separators and system commands
  m_bEnableChanged = FALSE;
  m_bContinueRouting = FALSE;
  BOOL result = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
  // Fallback used only when no update handler called Enable: the item is enabled according to
  // whether the target reports a CN_COMMAND handler for the id.
  if (bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
  }
  return result;
}

BOOL afx::HandledOnRoute(BOOL handled, int nCode, void* pExtra) {
  // Any other message, or a miss, passes through unchanged.
  if (!handled || nCode != static_cast<int>(CN_UPDATE_COMMAND_UI) || !pExtra) return handled;
  auto* ui = static_cast<CCmdUI*>(pExtra);
  if (!ui->m_bContinueRouting) return TRUE;
  // The flag is cleared so the next target's handler has to ask again. Returning FALSE makes the
  // route go on to that target.
  ui->m_bContinueRouting = FALSE;
  return FALSE;
}

void CTestCmdUI::Enable(BOOL bOn) {
  m_bEnabled = bOn;
  // Marks the change so that DoUpdate's no-handler fallback does not overwrite the recorded state.
  m_bEnableChanged = TRUE;
}
void CTestCmdUI::SetCheck(int nCheck) { m_nCheck = nCheck; }
void CTestCmdUI::SetRadio(BOOL bOn) { m_nCheck = bOn ? 1 : 0; }
void CTestCmdUI::SetText(LPCSTR lpszText) {
  m_bTextSet = TRUE;
  m_strText = lpszText ? lpszText : "";
}

// Updates the child controls of a window whose ids have commands.
void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  CCmdUI state;
  // Visits only direct children, from the top of the z-order down. The same CCmdUI is reused, with
  // the id and window reset for each child.
  for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
    state.m_nID = static_cast<UINT>(::GetDlgCtrlID(child));
    state.m_pOther = CWnd::FromHandle(child);
    // Only push buttons are disabled for lack of a handler; check boxes,
    // radio buttons and group boxes work on their own.
    BOOL disable = bDisableIfNoHndler;
    if (disable) {
      // The low four style bits hold the button's kind.
      DWORD kind = static_cast<DWORD>(::GetWindowLong(child, GWL_STYLE)) & 0xF;
      if (!IsButtonClass(child) || kind == 3 /*BS_AUTOCHECKBOX*/ || kind == 6 /*BS_AUTO3STATE*/ ||
          kind == 7 /*BS_GROUPBOX*/ || kind == 9 /*BS_AUTORADIOBUTTON*/)
        disable = FALSE;
    }
    state.DoUpdate(pTarget, disable);
  }
}
