// Menu objects: creation, items, states, templates, menu bars of windows
// and system menus.
#include <map>
#include <mutex>
#include <set>

#include "platform/base/winstring.h"
#include "platform/ui/menu_impl.h"
#include "platform/ui/paint.h"
#include "platform/ui/window.h"

namespace mirt_ui {
namespace {

// Recursive because locked code calls other locked functions: InsertMenu holds the lock while
// calling FindMenu, and GetSystemMenu holds it while calling DestroyMenu.
std::recursive_mutex g_menuMutex;
// Registry of live menus. An HMENU is the MenuObj pointer itself, and a handle counts as valid
// only while it is in this set. The set is heap-allocated and never freed, so it stays usable
// during static destruction.
std::set<MenuObj*>& Menus() {
  static std::set<MenuObj*>* s = new std::set<MenuObj*>;
  return *s;
}
// One menu bar per window. DestroyMenu drops every entry naming the destroyed menu, and GetMenu
// drops the entry of a window that no longer exists.
std::map<HWND, HMENU>& Bars() {
  static std::map<HWND, HMENU>* m = new std::map<HWND, HMENU>;
  return *m;
}
// The system menu of each window, built on first use by GetSystemMenu. It is destroyed by
// ForgetWindowMenus or by a revert.
std::map<HWND, HMENU>& SystemMenus() {
  static std::map<HWND, HMENU>* m = new std::map<HWND, HMENU>;
  return *m;
}

// The only popup/bar distinction is the flag. The menu is registered under the lock, so FindMenu
// on another thread sees the new handle.
HMENU Make(bool popup) {
  auto* m = new MenuObj;
  m->popup = popup;
  std::lock_guard<std::recursive_mutex> lock(g_menuMutex);
  Menus().insert(m);
  return reinterpret_cast<HMENU>(m);
}

// An item from MF_* flags and the id-or-sub-menu and text arguments.
bool ItemFromFlags(UINT flags, UINT_PTR idOrSub, LPCSTR text, MenuItem* it) {
  // Only the look bits go to type and only the state bits go to state. MF_POPUP, MF_BYPOSITION and
  // other flags are not stored.
  it->type = flags & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP);
  it->state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT);
  it->sub = nullptr;
  it->id = 0;
  // A popup's submenu must be a live menu, or the whole insert or modify fails. The submenu is
  // marked popup even if it came from CreateMenu.
  if (flags & MF_POPUP) {
    if (!FindMenu(reinterpret_cast<HMENU>(idOrSub))) return false;
    it->sub = reinterpret_cast<HMENU>(idOrSub);
    FindMenu(it->sub)->popup = true;
  } else {
    it->id = static_cast<UINT>(idOrSub);
  }
  it->text.clear();
  it->data = 0;
  it->bitmap = nullptr;
  // The text argument means different things by flag: the owner-draw item data, a bitmap handle,
  // or a string. A separator or a null text leaves the label empty.
  if (flags & MF_OWNERDRAW)
    it->data = reinterpret_cast<ULONG_PTR>(text);
  else if (flags & MF_BITMAP)
    it->bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(text));
  else if (!(flags & MF_SEPARATOR) && text)
    it->text = text;
  return true;
}

// Builds depth first: each popup template item gets a new popup menu, filled before it is
// appended. An item with id 0 and no text becomes a separator.
void FillFromTemplate(HMENU m, const std::vector<MenuTemplateItem>& items) {
  for (const MenuTemplateItem& t : items) {
    if (t.flags & MF_POPUP) {
      HMENU sub = Make(true);
      FillFromTemplate(sub, t.items);
      AppendMenu(m, (t.flags & ~MF_END) | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), t.text.c_str());
    } else if ((t.flags & MF_SEPARATOR) || (t.id == 0 && t.text.empty())) {
      AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenu(m, t.flags & ~MF_END, t.id, t.text.c_str());
    }
  }
}

// Six commands and a separator, with Close as the default item.
HMENU MakeSystemMenu() {
  HMENU m = Make(true);
  AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
  AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
  AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(m, MF_SEPARATOR, 0, nullptr);
  AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  SetMenuDefaultItem(m, SC_CLOSE, FALSE);
  return m;
}

}  // namespace

// Validates by set membership, so a stale or foreign handle yields null without being
// dereferenced.
MenuObj* FindMenu(HMENU h) {
  std::lock_guard<std::recursive_mutex> lock(g_menuMutex);
  auto* m = reinterpret_cast<MenuObj*>(h);
  return Menus().count(m) ? m : nullptr;
}

// By position, only h's own items count. By command, the search is depth first in item order: each
// item is checked, then its submenu. Popup items never match by id, and a second pass over h alone
// matches a popup by its handle value. Owner and index report the menu that holds the item.
// Example: h = [File→S, Exit id 2] and S = [Open id 1]; FindItem(h, 1, false) returns Open with
// owner S and index 0.
MenuItem* FindItem(HMENU h, UINT item, bool byPosition, HMENU* owner, int* index) {
  MenuObj* m = FindMenu(h);
  if (!m) return nullptr;
  if (byPosition) {
    if (item >= m->items.size()) return nullptr;
    if (owner) *owner = h;
    if (index) *index = static_cast<int>(item);
    return &m->items[item];
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (!it.sub && !(it.type & MF_SEPARATOR) && it.id == item) {
      if (owner) *owner = h;
      if (index) *index = static_cast<int>(i);
      return &it;
    }
    if (it.sub)
      if (MenuItem* found = FindItem(it.sub, item, false, owner, index)) return found;
  }
  // A popup may be named by its handle as its id.
  for (size_t i = 0; i < m->items.size(); ++i)
    if (m->items[i].sub && reinterpret_cast<UINT_PTR>(m->items[i].sub) == item) {
      if (owner) *owner = h;
      if (index) *index = static_cast<int>(i);
      return &m->items[i];
    }
  return nullptr;
}

// The label is the text before the first tab: "&Close\tAlt+F4" gives "&Close". With no tab, the
// whole text is returned.
std::string MenuLabel(const std::string& text) {
  size_t tab = text.find('\t');
  return tab == std::string::npos ? text : text.substr(0, tab);
}

// The part after the first tab, e.g. "Alt+F4". With no tab, the result is empty.
std::string MenuAccelText(const std::string& text) {
  size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// The window owns its system menu, which is destroyed here. Its bar menu is only unlinked and
// stays alive.
void ForgetWindowMenus(HWND w) {
  HMENU system = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(g_menuMutex);
    Bars().erase(w);
    auto it = SystemMenus().find(w);
    if (it != SystemMenus().end()) {
      system = it->second;
      SystemMenus().erase(it);
    }
  }
  if (system) DestroyMenu(system);
}

// Labels joined by "|", with separators as "-", e.g. "&File|-|&Help". An invalid handle gives "".
std::string MenuSummary(HMENU h) {
  std::string s;
  if (MenuObj* m = FindMenu(h))
    for (const MenuItem& it : m->items) {
      if (!s.empty()) s += "|";
      s += (it.type & MF_SEPARATOR) ? "-" : MenuLabel(it.text);
    }
  return s;
}

}  // namespace mirt_ui

using namespace mirt_ui;

HMENU CreateMenu() { return Make(false); }
HMENU CreatePopupMenu() { return Make(true); }

BOOL IsMenu(HMENU h) { return FindMenu(h) != nullptr; }

// The menu is unregistered first, so a second DestroyMenu returns FALSE. Its items are detached
// and every bar showing it is cleared. Then its submenus are destroyed recursively, and the object
// is freed last.
BOOL DestroyMenu(HMENU h) {
  MenuObj* m = FindMenu(h);
  if (!m) return FALSE;
  std::vector<MenuItem> items;
  {
    std::lock_guard<std::recursive_mutex> lock(g_menuMutex);
    Menus().erase(m);
    items.swap(m->items);
    for (auto it = Bars().begin(); it != Bars().end();)
      it = it->second == h ? Bars().erase(it) : std::next(it);
  }
  for (MenuItem& it : items)
    if (it.sub) DestroyMenu(it.sub);
  delete m;
  return TRUE;
}

// The root is a bar menu, and each nested popup becomes a popup menu.
HMENU LoadMenu(HINSTANCE inst, LPCSTR name) {
  std::vector<MenuTemplateItem> items;
  if (!LoadMenuTemplate(inst, name, &items)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  HMENU m = Make(false);
  FillFromTemplate(m, items);
  return m;
}

HMENU LoadMenuIndirect(const void* tmpl) {
  std::vector<MenuTemplateItem> items;
  if (!ParseMenuTemplate(tmpl, 1 << 20, &items)) return nullptr;
  HMENU m = Make(false);
  FillFromTemplate(m, items);
  return m;
}

// By position, a pos of -1 or any pos past the end appends. By command, the item goes in before
// the found item, in the menu that holds it, which may be a submenu. An id that is not found
// appends to h. The item is built before the lock is taken, so a bad submenu fails with nothing
// changed.
BOOL InsertMenu(HMENU h, UINT pos, UINT flags, UINT_PTR idOrSub, LPCSTR text) {
  MenuObj* m = FindMenu(h);
  if (!m) return FALSE;
  MenuItem it;
  if (!ItemFromFlags(flags, idOrSub, text, &it)) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(g_menuMutex);
  size_t at = m->items.size();
  HMENU target = h;
  if (flags & MF_BYPOSITION) {
    if (pos != static_cast<UINT>(-1) && pos < m->items.size()) at = pos;
  } else {
    int index = -1;
    if (FindItem(h, pos, false, &target, &index))
      at = static_cast<size_t>(index);
    else
      target = h;
  }
  MenuObj* tm = FindMenu(target);
  // Clamped to the target menu's size before inserting.
  tm->items.insert(tm->items.begin() + static_cast<long>(std::min(at, tm->items.size())), it);
  return TRUE;
}

// Forces by-position with pos -1, so the item always goes at the end of h itself, even if the
// flags said MF_BYCOMMAND.
BOOL AppendMenu(HMENU h, UINT flags, UINT_PTR idOrSub, LPCSTR text) {
  return InsertMenu(h, static_cast<UINT>(-1), (flags & ~MF_BYCOMMAND) | MF_BYPOSITION, idOrSub, text);
}

// Replaces the whole item. The old submenu is destroyed unless the new flags reuse the same one.
// If the new flags are invalid, the item stays untouched.
BOOL ModifyMenu(HMENU h, UINT pos, UINT flags, UINT_PTR idOrSub, LPCSTR text) {
  MenuItem* it = FindItem(h, pos, flags & MF_BYPOSITION);
  if (!it) return FALSE;
  HMENU oldSub = it->sub;
  MenuItem fresh;
  if (!ItemFromFlags(flags, idOrSub, text, &fresh)) return FALSE;
  if (oldSub && oldSub != fresh.sub) DestroyMenu(oldSub);
  *it = fresh;
  return TRUE;
}

// Erases from the menu that holds the item, which may be a submenu. DeleteMenu also destroys the
// item's submenu, while RemoveMenu leaves it alive for the caller.
static BOOL Remove(HMENU h, UINT pos, UINT flags, bool destroy) {
  HMENU owner = nullptr;
  int index = -1;
  if (!FindItem(h, pos, flags & MF_BYPOSITION, &owner, &index)) return FALSE;
  MenuObj* m = FindMenu(owner);
  HMENU sub = m->items[static_cast<size_t>(index)].sub;
  m->items.erase(m->items.begin() + index);
  if (destroy && sub) DestroyMenu(sub);
  return TRUE;
}

BOOL DeleteMenu(HMENU h, UINT pos, UINT flags) { return Remove(h, pos, flags, true); }
BOOL RemoveMenu(HMENU h, UINT pos, UINT flags) { return Remove(h, pos, flags, false); }

// Returns the previous MF_CHECKED bit, or -1 when there is no such item. Only the MF_CHECKED bit
// of `check` matters.
DWORD CheckMenuItem(HMENU h, UINT item, UINT check) {
  MenuItem* it = FindItem(h, item, check & MF_BYPOSITION);
  if (!it) return static_cast<DWORD>(-1);
  DWORD old = it->state & MF_CHECKED;
  it->state = (check & MF_CHECKED) ? (it->state | MF_CHECKED) : (it->state & ~MF_CHECKED);
  return old;
}

// Replaces both disable bits; MF_ENABLED, having neither, clears them. Returns the old bits, or -1
// when the item is missing.
BOOL EnableMenuItem(HMENU h, UINT item, UINT enable) {
  MenuItem* it = FindItem(h, item, enable & MF_BYPOSITION);
  if (!it) return -1;
  UINT old = it->state & (MF_GRAYED | MF_DISABLED);
  it->state = (it->state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(old);
}

// Example: first 0, last 2, check 1 checks item 1, marks it MFT_RADIOCHECK, unchecks items 0 and
// 2, and returns TRUE. With check 5, all three are unchecked and the result is FALSE. By position,
// any missing position returns FALSE. By command, missing ids are skipped.
BOOL CheckMenuRadioItem(HMENU h, UINT first, UINT last, UINT check, UINT flags) {
  bool byPos = flags & MF_BYPOSITION;
  bool found = false;
  if (byPos) {
    for (UINT p = first; p <= last; ++p) {
      MenuItem* it = FindItem(h, p, true);
      if (!it) return FALSE;
      it->type = p == check ? (it->type | MFT_RADIOCHECK) : it->type;
      it->state = p == check ? (it->state | MF_CHECKED) : (it->state & ~MF_CHECKED);
      found |= p == check;
    }
    return found;
  }
  for (UINT id = first; id <= last; ++id) {
    MenuItem* it = FindItem(h, id, false);
    if (!it) continue;
    if (id == check) it->type |= MFT_RADIOCHECK;
    it->state = id == check ? (it->state | MF_CHECKED) : (it->state & ~MF_CHECKED);
    found |= id == check;
  }
  return found;
}

// Clears the default mark only among h's own items. A value of -1 stops there. By command, the
// item found may lie in a submenu, and it is marked there.
BOOL SetMenuDefaultItem(HMENU h, UINT item, UINT byPos) {
  MenuObj* m = FindMenu(h);
  if (!m) return FALSE;
  for (MenuItem& it : m->items) it.state &= ~MF_DEFAULT;
  if (item == static_cast<UINT>(-1)) return TRUE;
  MenuItem* it = FindItem(h, item, byPos != 0);
  if (!it) return FALSE;
  it->state |= MF_DEFAULT;
  return TRUE;
}

// The first default item of h alone; the third parameter is ignored. A popup item reports id 0
// when asked by command.
UINT GetMenuDefaultItem(HMENU h, UINT byPos, UINT) {
  MenuObj* m = FindMenu(h);
  if (!m) return static_cast<UINT>(-1);
  for (size_t i = 0; i < m->items.size(); ++i)
    if (m->items[i].state & MF_DEFAULT) return byPos ? static_cast<UINT>(i) : m->items[i].id;
  return static_cast<UINT>(-1);
}

// The window argument is ignored; only the item's MF_HILITE bit changes.
BOOL HiliteMenuItem(HWND, HMENU h, UINT item, UINT hilite) {
  MenuItem* it = FindItem(h, item, hilite & MF_BYPOSITION);
  if (!it) return FALSE;
  it->state = (hilite & MF_HILITE) ? (it->state | MF_HILITE) : (it->state & ~MF_HILITE);
  return TRUE;
}

int GetMenuItemCount(HMENU h) {
  MenuObj* m = FindMenu(h);
  return m ? static_cast<int>(m->items.size()) : -1;
}

// Returns -1 for a negative or out-of-range position and for a popup item.
UINT GetMenuItemID(HMENU h, int pos) {
  MenuItem* it = pos >= 0 ? FindItem(h, static_cast<UINT>(pos), true) : nullptr;
  if (!it || it->sub) return static_cast<UINT>(-1);
  return it->id;
}

HMENU GetSubMenu(HMENU h, int pos) {
  MenuItem* it = pos >= 0 ? FindItem(h, static_cast<UINT>(pos), true) : nullptr;
  return it ? it->sub : nullptr;
}

// For a popup, the high bits hold its submenu's item count. Example: 3 items, grayed → (3 << 8) |
// MF_GRAYED | MF_POPUP.
UINT GetMenuState(HMENU h, UINT item, UINT flags) {
  MenuItem* it = FindItem(h, item, flags & MF_BYPOSITION);
  if (!it) return static_cast<UINT>(-1);
  UINT s = it->type | it->state;
  if (it->sub) s = (static_cast<UINT>(GetMenuItemCount(it->sub)) << 8) | (s & 0xFF) | MF_POPUP;
  return s;
}

// With no buffer, this returns the full label length. Otherwise it copies at most max-1 characters
// and returns the number copied. A missing item returns 0, the same as an empty label.
int GetMenuString(HMENU h, UINT item, LPSTR buf, int max, UINT flags) {
  MenuItem* it = FindItem(h, item, flags & MF_BYPOSITION);
  if (!it) return 0;
  if (!buf || max <= 0) return static_cast<int>(it->text.size());
  return lstrlen(lstrcpyn(buf, it->text.c_str(), max));
}

// Only fields chosen by fMask are written. After any copy, cch is set to the full label length,
// even when the copy was truncated.
BOOL GetMenuItemInfo(HMENU h, UINT item, BOOL byPos, LPMENUITEMINFO mi) {
  MenuItem* it = mi ? FindItem(h, item, byPos != 0) : nullptr;
  if (!it) return FALSE;
  if (mi->fMask & (MIIM_TYPE | MIIM_FTYPE)) mi->fType = it->type;
  if (mi->fMask & MIIM_STATE) mi->fState = it->state;
  if (mi->fMask & MIIM_ID) mi->wID = it->id;
  if (mi->fMask & MIIM_SUBMENU) mi->hSubMenu = it->sub;
  if (mi->fMask & MIIM_DATA) mi->dwItemData = it->data;
  if (mi->fMask & MIIM_BITMAP) mi->hbmpItem = it->bitmap;
  if (mi->fMask & (MIIM_TYPE | MIIM_STRING)) {
    if (mi->dwTypeData && mi->cch > 0) lstrcpyn(mi->dwTypeData, it->text.c_str(), static_cast<int>(mi->cch));
    mi->cch = static_cast<UINT>(it->text.size());
  }
  return TRUE;
}

// A dead hSubMenu becomes null instead of failing. Type is applied before the text test, so a type
// set in the same call decides whether the text is stored. A null dwTypeData gives an empty label.
static void ApplyInfo(MenuItem* it, LPCMENUITEMINFO mi) {
  if (mi->fMask & (MIIM_TYPE | MIIM_FTYPE)) it->type = mi->fType;
  if (mi->fMask & MIIM_STATE) it->state = mi->fState;
  if (mi->fMask & MIIM_ID) it->id = mi->wID;
  if (mi->fMask & MIIM_SUBMENU) it->sub = FindMenu(mi->hSubMenu) ? mi->hSubMenu : nullptr;
  if (mi->fMask & MIIM_DATA) it->data = mi->dwItemData;
  if (mi->fMask & MIIM_BITMAP) it->bitmap = mi->hbmpItem;
  if ((mi->fMask & (MIIM_TYPE | MIIM_STRING)) && !(it->type & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP)))
    it->text = mi->dwTypeData ? mi->dwTypeData : "";
}

BOOL SetMenuItemInfo(HMENU h, UINT item, BOOL byPos, LPCMENUITEMINFO mi) {
  MenuItem* it = mi ? FindItem(h, item, byPos != 0) : nullptr;
  if (!it) return FALSE;
  ApplyInfo(it, mi);
  return TRUE;
}

// Placed the same way as in InsertMenu: by position past the end, or by an id that is not found,
// the item is appended to h.
BOOL InsertMenuItem(HMENU h, UINT item, BOOL byPos, LPCMENUITEMINFO mi) {
  MenuObj* m = FindMenu(h);
  if (!m || !mi) return FALSE;
  MenuItem it;
  ApplyInfo(&it, mi);
  HMENU target = h;
  int index = static_cast<int>(m->items.size());
  if (byPos) {
    if (item < m->items.size()) index = static_cast<int>(item);
  } else if (!FindItem(h, item, false, &target, &index)) {
    target = h;
    index = static_cast<int>(m->items.size());
  }
  MenuObj* tm = FindMenu(target);
  tm->items.insert(tm->items.begin() + index, it);
  return TRUE;
}

// A null h removes the bar. The old menu is not destroyed. SWP_FRAMECHANGED makes the frame
// recalculate, so the client area gives up or regains the bar's height.
BOOL SetMenu(HWND w, HMENU h) {
  if (!IsWindow(w) || (h && !FindMenu(h))) return FALSE;
  {
    std::lock_guard<std::recursive_mutex> lock(g_menuMutex);
    if (h)
      Bars()[w] = h;
    else
      Bars().erase(w);
  }
  SetWindowPos(w, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

// An entry left by a destroyed window is pruned here and reported as no menu.
HMENU GetMenu(HWND w) {
  std::lock_guard<std::recursive_mutex> lock(g_menuMutex);
  auto it = Bars().find(w);
  if (it == Bars().end()) return nullptr;
  if (!IsWindow(w)) {
    Bars().erase(it);
    return nullptr;
  }
  return it->second;
}

BOOL DrawMenuBar(HWND w) {
  if (!IsWindow(w)) return FALSE;
  PaintMenuBar(w);
  return TRUE;
}

// Revert destroys the window's copy and returns null, so the next call builds a fresh default. An
// entry whose menu was destroyed elsewhere is also rebuilt.
HMENU GetSystemMenu(HWND w, BOOL revert) {
  if (!IsWindow(w)) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(g_menuMutex);
  auto it = SystemMenus().find(w);
  if (revert) {
    if (it != SystemMenus().end()) {
      DestroyMenu(it->second);
      SystemMenus().erase(it);
    }
    return nullptr;
  }
  if (it != SystemMenus().end() && FindMenu(it->second)) return it->second;
  HMENU m = MakeSystemMenu();
  SystemMenus()[w] = m;
  return m;
}
