// CMenu: the MFC wrapper of a menu handle.
#pragma once

#include "platform/base/cobject.h"
#include "platform/base/cstring.h"
#include "platform/ui/menu.h"

class CWnd;

// Wrapper of one menu handle; it cannot be copied, so code passes a CMenu by pointer or reference.
class CMenu : public CObject {
  DECLARE_DYNCREATE(CMenu)
 public:
  // The wrapped menu handle, null in a wrapper made by the default constructor; GetSafeHmenu,
  // SafeHandle and the HMENU conversion each return it unchanged.
  HMENU m_hMenu = nullptr;
  CMenu() = default;
  ~CMenu() override;
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  // A permanent wrapper, or a temporary one made for the handle.
  static CMenu* PASCAL FromHandle(HMENU hMenu);
  static void PASCAL DeleteTempMap();
  BOOL Attach(HMENU hMenu);
  HMENU Detach();
  HMENU GetSafeHmenu() const { return m_hMenu; }
  // The handle of a wrapper that may be null.
  static HMENU PASCAL SafeHandle(const CMenu* menu) { return menu ? menu->m_hMenu : nullptr; }
  // Lets a CMenu be passed wherever an HMENU is taken, giving null for a wrapper that holds no
  // handle.
  operator HMENU() const { return m_hMenu; }

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL LoadMenu(LPCSTR lpszResourceName);
  BOOL LoadMenu(UINT nIDResource);
  BOOL LoadMenuIndirect(const void* lpMenuTemplate);
  BOOL DestroyMenu();

  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  BOOL DeleteMenu(UINT nPosition, UINT nFlags);
  BOOL RemoveMenu(UINT nPosition, UINT nFlags);
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
  BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
  // fByPos chooses whether uItem counts as a position in the menu or as a command identifier; by
  // default it is an identifier.
  BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
  UINT GetDefaultItem(UINT gmdiFlags, BOOL fByPos = FALSE);
  UINT GetMenuItemCount() const;
  UINT GetMenuItemID(int nPos) const;
  UINT GetMenuState(UINT nID, UINT nFlags) const;
  int GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const;
  int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
  BOOL GetMenuItemInfo(UINT nIDItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
  BOOL SetMenuItemInfo(UINT nIDItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
  CMenu* GetSubMenu(int nPos) const;
  // lpRect may stay null; pWnd is a wrapper, not a handle.
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

  // Owner-drawn items of a menu drawn by this class.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  // Takes the same structure the draw call gets and fills in the item's size.
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
};
