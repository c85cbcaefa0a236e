// The MDI client: a plain window class that keeps the MDI children of a
// frame, the active one and the maximised state, lays them out and keeps
// the window menu's list of children.
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/afx/frame_menu.h"
#include "platform/afx/mdi.h"
#include "platform/afx/mdi_guess_impl.h"
#include "platform/ui/mdi_restored_rect.h"
#include "platform/ui/manager_answer.h"
#include "platform/ui/menu.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/ui.h"

namespace afx {
namespace {

// The list of children at the end of the window popup: a separator and
// "&1 title", "&2 title", ... with the active child checked.
void WriteWindowList(HMENU menu, UINT idFirst, const std::vector<std::pair<UINT, CString>>& items,
                     UINT activeId) {
  // Removes any item whose ID lies in the 256 IDs from idFirst up, walking backwards so deleting
  // by position does not shift items not yet visited.
  int n = ::GetMenuItemCount(menu);
  for (int i = n - 1; i >= 0; --i) {
    UINT id = ::GetMenuItemID(menu, i);
    if (id >= idFirst && id < idFirst + 0x100) ::DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
  }
  // A separator we added last time, now at the end, goes too.
  n = ::GetMenuItemCount(menu);
  // Only a trailing separator is removed, so separators inside the application's own part of the
  // popup stay.
  if (n > 0 && (::GetMenuState(menu, static_cast<UINT>(n - 1), MF_BYPOSITION) & MF_SEPARATOR))
    ::DeleteMenu(menu, static_cast<UINT>(n - 1), MF_BYPOSITION);
  if (items.empty()) return;
  ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  // Children one to nine get an ampersand mnemonic ("&3 title"); the tenth and later are written
  // plainly ("10 title").
  int number = 1;
  for (const auto& [id, title] : items) {
    CString text;
    text.Format(number < 10 ? "&%d %s" : "%d %s", number, static_cast<LPCSTR>(title));
    ++number;
    ::AppendMenu(menu, MF_STRING | (id == activeId ? MF_CHECKED : 0), id, text);
  }
}

// The default writer; SetWindowListWriter may replace it, and a null writer makes
// RefreshWindowMenu write nothing.
WindowListWriter g_windowList = WriteWindowList;

// Per-client bookkeeping, created on the client's WM_CREATE and erased on its WM_NCDESTROY.
struct ClientState {
  HMENU windowMenu = nullptr;
  UINT idFirstChild = AFX_IDM_FIRST_MDICHILD;
  HWND active = nullptr;
  bool maximized = false;
  // Added to idFirstChild for each new child and never decremented, so a child's control ID is
  // unique within its client and follows creation order.
  UINT nextId = 0;
  // Minimize also stores rectangles here, so minimised children have entries too.
  std::map<HWND, RECT> restore;  // rectangles of maximised children
  bool scrollPending = false;    // a kMDICalcChildScroll is on its way
  std::map<HWND, RECT>
      sizedFromGuess;  // children given their default size from a guessed frame size, as given
  // MDIWindowListHold objects alive (the window list waits for the last),
  // and whether the list changed while held.
  int listHolds = 0;
  bool listDue = false;
};

// Function-local static, so the map exists before the first client is created; it is keyed by the
// client's handle.
std::map<HWND, ClientState>& States() {
  static std::map<HWND, ClientState> s;
  return s;
}

ClientState* StateOf(HWND client) {
  auto it = States().find(client);
  return it == States().end() ? nullptr : &it->second;
}

// Only windows carrying WS_EX_MDICHILD count as MDI children, so scroll bars or other children of
// the client are skipped.
bool IsChildFrame(HWND h) { return (::GetWindowLong(h, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0; }

// The children in z-order, top first.
std::vector<HWND> Children(HWND client) {
  std::vector<HWND> out;
  for (HWND h = ::GetTopWindow(client); h; h = ::GetNextWindow(h, GW_HWNDNEXT))
    if (IsChildFrame(h)) out.push_back(h);
  return out;
}

RECT ClientArea(HWND client) {
  RECT r;
  ::GetClientRect(client, &r);
  return r;
}

// A child's rectangle in its client's coordinates.
RECT PlaceOf(HWND client, HWND child) {
  RECT r;
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The frame's size is known now: children sized from its guess, still
// where they were put, take their default share of the client area.
void ResizeSizedFromGuess(HWND client, ClientState& s) {
  const RECT area = ClientArea(client);
  // std::exchange empties the map first, so each noted child is handled at most once. A child is
  // skipped if it was destroyed, reparented, maximised, minimised, or no longer has the exact
  // rectangle recorded when it was noted.
  for (const auto& [child, given] : std::exchange(s.sizedFromGuess, {})) {
    if (!::IsWindow(child) || ::GetParent(child) != client || ::IsZoomed(child) || ::IsIconic(child) ||
        !SameRect(PlaceOf(client, child), given))
      continue;
    ::SetWindowPos(child, nullptr, 0, 0, (area.right - area.left) * 3 / 4, (area.bottom - area.top) * 3 / 4,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The frame's menu bar shows the maximised child's icon and buttons.
void RedrawFrameBar(HWND client) { ::DrawMenuBar(::GetParent(client)); }

void Maximize(HWND client, ClientState& s, HWND child) {
  // The restore rectangle is saved only when the child is not yet maximised, so re-maximising
  // after a client resize keeps the original one.
  if (!(::GetWindowLong(child, GWL_STYLE) & WS_MAXIMIZE)) {
    RECT w;
    ::GetWindowRect(child, &w);
    ::MapWindowPoints(nullptr, client, reinterpret_cast<LPPOINT>(&w), 2);
    s.restore[child] = w;
  }
  ::SetWindowLong(child, GWL_STYLE, (::GetWindowLong(child, GWL_STYLE) | WS_MAXIMIZE) & ~WS_MINIMIZE);
  // The child's frame and caption lie outside the client area.
  RECT r = ClientArea(client);
  ::AdjustWindowRectEx(&r, static_cast<DWORD>(::GetWindowLong(child, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLong(child, GWL_EXSTYLE)));
  ::SetWindowPos(child, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ::SendMessage(child, WM_SIZE, SIZE_MAXIMIZED, 0);
  // WS_MAXIMIZE was set by hand rather than by the system, so the child is sent WM_SIZE explicitly
  // to relayout its view.
  s.maximized = true;
  RedrawFrameBar(client);
}

void Restore(HWND client, ClientState& s, HWND child) {
  DWORD style = static_cast<DWORD>(::GetWindowLong(child, GWL_STYLE));
  // A child that is neither maximised nor minimised is left untouched.
  if (!(style & (WS_MAXIMIZE | WS_MINIMIZE))) return;
  ::SetWindowLong(child, GWL_STYLE, style & ~(WS_MAXIMIZE | WS_MINIMIZE));
  auto it = s.restore.find(child);
  if (it != s.restore.end()) {
    RECT r = it->second;
    s.restore.erase(it);
    ::SetWindowPos(child, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::SendMessage(child, WM_SIZE, SIZE_RESTORED, 0);
  // The menu bar is redrawn only when a maximised child came back, since only that changed its
  // buttons.
  if (style & WS_MAXIMIZE) RedrawFrameBar(client);
}

void ArrangeIcons(HWND client);

// A minimised child keeps only its caption, in a row at the bottom.
void Minimize(HWND client, ClientState& s, HWND child) {
  DWORD style = static_cast<DWORD>(::GetWindowLong(child, GWL_STYLE));
  if (style & WS_MINIMIZE) return;
  // Minimising a maximised child first restores it and clears the client's maximised flag, so the
  // rectangle saved next is the normal one.
  if (style & WS_MAXIMIZE) {
    Restore(client, s, child);
    s.maximized = false;
  }
  RECT w;
  ::GetWindowRect(child, &w);
  ::MapWindowPoints(nullptr, client, reinterpret_cast<LPPOINT>(&w), 2);
  s.restore[child] = w;
  ::SetWindowLong(child, GWL_STYLE, static_cast<LONG>(::GetWindowLong(child, GWL_STYLE) | WS_MINIMIZE));
  ArrangeIcons(client);
  ::SendMessage(child, WM_SIZE, SIZE_MINIMIZED, 0);
  // The active child keeps the focus while it shows only its caption.
  if (child == s.active) ::SetFocus(child);
}

// ---- Scrolling the children ----

// The children's rectangles (client coordinates) joined with the client
// area; the area alone while a child is maximised.
RECT ChildBounds(HWND client, const ClientState& s) {
  RECT bounds = ClientArea(client);
  // A maximised active child covers the area exactly, so the other children are ignored and no
  // bars appear.
  if (s.active && (::GetWindowLong(s.active, GWL_STYLE) & WS_MAXIMIZE)) return bounds;
  for (HWND k : Children(client)) {
    if (!::IsWindowVisible(k)) continue;
    RECT r;
    ::GetWindowRect(k, &r);
    ::MapWindowPoints(nullptr, client, reinterpret_cast<LPPOINT>(&r), 2);
    ::UnionRect(&bounds, &bounds, &r);
  }
  return bounds;
}

void SetBarRange(HWND client, int bar, int low, int high, int page) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = low;
  // Scroll ranges are inclusive, hence the minus one: bounds -50 to 800 with a 600 pixel area give
  // nMin -50, nMax 799, page 600, and position 0 sits 50 pixels into the range.
  si.nMax = high - 1;
  si.nPage = static_cast<UINT>(page);
  si.nPos = 0;  // the children's coordinates start at the client's origin
  ::SetScrollInfo(client, bar, &si, TRUE);
}

// A scroll bar along each side that a child extends beyond, none where all
// of them lie within the client area (as Windows' MDI client shows them).
void CalcChildScroll(HWND client, ClientState& s) {
  // Cleared first, so a request made while measuring posts a fresh message.
  s.scrollPending = false;
  // A bar shown takes room from the other side's area: a second round sees it.
  for (int round = 0; round < 2; ++round) {
    const RECT area = ClientArea(client), bounds = ChildBounds(client, s);
    const bool across = bounds.left < area.left || bounds.right > area.right;
    const bool down = bounds.top < area.top || bounds.bottom > area.bottom;
    ::ShowScrollBar(client, SB_HORZ, across);
    ::ShowScrollBar(client, SB_VERT, down);
  }
  const RECT area = ClientArea(client), bounds = ChildBounds(client, s);
  SetBarRange(client, SB_HORZ, bounds.left, bounds.right, area.right - area.left);
  SetBarRange(client, SB_VERT, bounds.top, bounds.bottom, area.bottom - area.top);
}

// WM_HSCROLL and WM_VSCROLL: the children move by what the bar moved.
void ScrollChildren(HWND client, ClientState& s, int bar, int code) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  if (!::GetScrollInfo(client, bar, &si)) return;
  // One line step is the thickness of a scroll bar.
  const int line = ::GetSystemMetrics(bar == SB_HORZ ? SM_CXVSCROLL : SM_CYHSCROLL);
  const int page = static_cast<int>(si.nPage);
  int pos = si.nPos;
  switch (code) {
    case SB_LINEUP:
      pos -= line;
      break;
    case SB_LINEDOWN:
      pos += line;
      break;
    case SB_PAGEUP:
      pos -= page;
      break;
    case SB_PAGEDOWN:
      pos += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      pos = si.nTrackPos;
      break;
    case SB_TOP:
      pos = si.nMin;
      break;
    case SB_BOTTOM:
      pos = si.nMax;
      break;
    default:
      return;
  }
  // The position stays within the range minus one page. With nMin -50, nMax 799 and page 600, the
  // largest position is 200: moving there shifts every child 200 pixels left, and the new measure
  // gives bounds -250 to 600 with the position back at 0.
  pos = std::clamp(pos, si.nMin, std::max(si.nMin, si.nMax - page + 1));
  const int moved = pos - si.nPos;
  if (moved == 0) return;
  const int dx = bar == SB_HORZ ? -moved : 0, dy = bar == SB_VERT ? -moved : 0;
  for (HWND k : Children(client)) {
    RECT r;
    ::GetWindowRect(k, &r);
    ::MapWindowPoints(nullptr, client, reinterpret_cast<LPPOINT>(&r), 2);
    ::SetWindowPos(k, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::InvalidateRect(client, nullptr, TRUE);
  // Children's coordinates always start at the client's origin, so after moving them the range is
  // measured again rather than the position kept.
  CalcChildScroll(client, s);
}

void RefreshWindowMenu(HWND client, ClientState& s) {
  // Does nothing without a writer or a window popup.
  if (!g_windowList || !s.windowMenu) return;
  // A batch of children opening writes the list once, when the hold ends.
  if (s.listHolds > 0) {
    s.listDue = true;
    return;
  }
  std::vector<HWND> kids = Children(client);
  // Sorted by control ID, which is creation order, so each child keeps its number however the
  // z-order changes.
  std::sort(kids.begin(), kids.end(), [](HWND a, HWND b) { return ::GetDlgCtrlID(a) < ::GetDlgCtrlID(b); });
  std::vector<std::pair<UINT, CString>> items;
  for (HWND h : kids) {
    if (!::IsWindowVisible(h)) continue;
    // Titles longer than 255 characters are cut off.
    char text[256] = {};
    ::GetWindowText(h, text, sizeof text);
    items.emplace_back(static_cast<UINT>(::GetDlgCtrlID(h)), CString(text));
  }
  g_windowList(s.windowMenu, s.idFirstChild, items,
               s.active ? static_cast<UINT>(::GetDlgCtrlID(s.active)) : 0);
}

void Activate(HWND client, ClientState& s, HWND child) {
  if (child == s.active) return;
  HWND old = s.active;
  // Whether the old child was maximised is read before anything changes, because restoring it
  // below clears that bit.
  bool wasMax = old && (::GetWindowLong(old, GWL_STYLE) & WS_MAXIMIZE);
  s.active = child;
  if (old && ::IsWindow(old)) {
    ::SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    ::SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  }
  if (child) {
    ::SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (wasMax && ::IsWindow(old)) Restore(client, s, old);
    // The new child becomes maximised when the old one was, or when the client is in the maximised
    // state.
    if (wasMax || s.maximized) Maximize(client, s, child);
    ::SendMessage(child, WM_NCACTIVATE, TRUE, 0);
    ::SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    HWND focus = ::GetFocus();
    // The focus moves only when it is outside the child, so a control inside the child that
    // already has the focus keeps it.
    if (!focus || (focus != child && !::IsChild(child, focus))) ::SetFocus(child);
  }
  RefreshWindowMenu(client, s);
}

HWND NextOf(HWND client, HWND from, bool previous) {
  std::vector<HWND> kids = Children(client);
  kids.erase(std::remove_if(kids.begin(), kids.end(), [](HWND h) { return !::IsWindowVisible(h); }),
             kids.end());
  // With fewer than two visible children there is nothing to switch to.
  if (kids.size() < 2) return nullptr;
  auto it = std::find(kids.begin(), kids.end(), from);
  if (it == kids.end()) return kids.front();
  // The previous one is always the bottom-most child, because activation brings it on top and so
  // steps backwards through the z-order. The next one is the child below `from`, wrapping round to
  // the top.
  return previous ? kids.back() : (it + 1 == kids.end() ? kids.front() : *(it + 1));
}

void Cascade(HWND client, ClientState& s) {
  std::vector<HWND> kids = Children(client);
  // The bottom child is placed first and each later one goes on top, so the old z-order is kept.
  std::reverse(kids.begin(), kids.end());  // the active one ends on top, last
  RECT area = ClientArea(client);
  // Each child is placed one caption and frame height below and to the right of the one before it.
  int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
  int w = (area.right - area.left) * 3 / 4, h = (area.bottom - area.top) * 3 / 4;
  int n = 0;
  for (HWND k : kids) {
    if (!::IsWindowVisible(k) || (::GetWindowLong(k, GWL_STYLE) & WS_MINIMIZE)) continue;
    Restore(client, s, k);
    ::SetWindowPos(k, HWND_TOP, n * step, n * step, w, h, SWP_NOACTIVATE);
    ++n;
  }
  s.maximized = false;
}

void Tile(HWND client, ClientState& s, bool horizontal) {
  std::vector<HWND> kids;
  for (HWND k : Children(client))
    if (::IsWindowVisible(k) && !(::GetWindowLong(k, GWL_STYLE) & WS_MINIMIZE)) kids.push_back(k);
  if (kids.empty()) return;
  RECT area = ClientArea(client);
  int n = static_cast<int>(kids.size());
  int w = area.right - area.left, h = area.bottom - area.top;
  for (int i = 0; i < n; ++i) {
    Restore(client, s, kids[static_cast<size_t>(i)]);
    // Horizontal tiling stacks the children, vertical puts them side by side.
    if (horizontal)
      ::SetWindowPos(kids[static_cast<size_t>(i)], nullptr, 0, h * i / n, w, h * (i + 1) / n - h * i / n,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    else
      ::SetWindowPos(kids[static_cast<size_t>(i)], nullptr, w * i / n, 0, w * (i + 1) / n - w * i / n, h,
                     SWP_NOZORDER | SWP_NOACTIVATE);
  }
  s.maximized = false;
}

void ArrangeIcons(HWND client) {
  RECT area = ClientArea(client);
  // Minimised children are placed left to right along the bottom edge, each 160 pixels wide, so
  // the second starts at x 160.
  int x = 0, w = 160, h = ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYFRAME);
  for (HWND k : Children(client)) {
    if (!(::GetWindowLong(k, GWL_STYLE) & WS_MINIMIZE)) continue;
    ::SetWindowPos(k, nullptr, x, area.bottom - h, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    x += w;
  }
}

HWND CreateChild(HWND client, ClientState& s, const MDICREATESTRUCT* mcs) {
  DWORD style = mcs->style | WS_CHILD | WS_CLIPSIBLINGS;
  // Unless the client has MDIS_ALLCHILDSTYLES, every child gets the full caption, frame and
  // min/max boxes.
  if (!(::GetWindowLong(client, GWL_STYLE) & MDIS_ALLCHILDSTYLES))
    style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
  RECT area = ClientArea(client);
  int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
  int n = static_cast<int>(Children(client).size());
  // A default position walks down the diagonal by one step per existing child, back at the origin
  // for the ninth.
  if (x == CW_USEDEFAULT) x = y = (n % 8) * step;
  // A default or zero width gives three quarters of the client area in both directions: 800 by 600
  // becomes 600 by 450.
  if (cx == CW_USEDEFAULT || cx == 0) {
    cx = (area.right - area.left) * 3 / 4;
    cy = (area.bottom - area.top) * 3 / 4;
  }
  UINT id = s.idFirstChild + s.nextId++;
  // The child is created hidden; WM_MDICREATE shows and activates it. The MDICREATESTRUCT goes
  // along as the creation parameter.
  return ::CreateWindowEx(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, style & ~WS_VISIBLE, x, y, cx, cy,
                          client, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                          static_cast<HINSTANCE>(mcs->hOwner), const_cast<MDICREATESTRUCT*>(mcs));
}

LRESULT CALLBACK ClientProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
      ClientState s;
      if (cs && cs->lpCreateParams) {
        auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams);
        s.windowMenu = static_cast<HMENU>(ccs->hWindowMenu);
        s.idFirstChild = ccs->idFirstChild;
      }
      // Messages that arrive before this point or after WM_NCDESTROY find no state and go to
      // DefWindowProc.
      States()[h] = s;
      return 0;
    }
    case WM_NCDESTROY:
      States().erase(h);
      return ::DefWindowProc(h, msg, wp, lp);
    default:
      break;
  }
  ClientState* s = StateOf(h);
  if (!s) return ::DefWindowProc(h, msg, wp, lp);
  // A destroyed active child is forgotten before any message uses it.
  if (s->active && !::IsWindow(s->active)) s->active = nullptr;
  switch (msg) {
    case WM_MDICREATE: {
      auto* mcs = reinterpret_cast<MDICREATESTRUCT*>(lp);
      HWND child = mcs ? CreateChild(h, *s, mcs) : nullptr;
      if (child) {
        ::ShowWindow(child, SW_SHOW);
        Activate(h, *s, child);
      }
      return reinterpret_cast<LRESULT>(child);
    }
    case WM_MDIDESTROY: {
      HWND child = reinterpret_cast<HWND>(wp);
      if (!::IsWindow(child)) return 0;
      if (child == s->active) {
        // The next child is activated before this one is destroyed, so the maximised state can
        // pass to it.
        HWND next = NextOf(h, child, false);
        bool max = s->maximized;
        Activate(h, *s, next);
        // The flag is put back as it stood before the switch.
        s->maximized = max;
      }
      s->restore.erase(child);
      ::DestroyWindow(child);
      RedrawFrameBar(h);
      // When no other child could be chosen before the destroy (for example when fewer than two
      // were visible), the top remaining child becomes active.
      if (!s->active) {
        std::vector<HWND> kids = Children(h);
        if (!kids.empty()) Activate(h, *s, kids.front());
      }
      RefreshWindowMenu(h, *s);
      return 0;
    }
    case WM_MDIACTIVATE: {
      HWND child = reinterpret_cast<HWND>(wp);
      if (child && ::GetParent(child) == h) Activate(h, *s, child);
      return 0;
    }
    case WM_MDIGETACTIVE:
      // lParam, when given, points to a BOOL that receives whether the active child is maximised.
      if (lp)
        *reinterpret_cast<BOOL*>(lp) =
            s->active && (::GetWindowLong(s->active, GWL_STYLE) & WS_MAXIMIZE) ? TRUE : FALSE;
      return reinterpret_cast<LRESULT>(s->active);
    case WM_MDINEXT: {
      // wParam names the child to start from, otherwise the active one; a non-zero lParam asks for
      // the previous child.
      HWND from = wp ? reinterpret_cast<HWND>(wp) : s->active;
      HWND next = NextOf(h, from, lp != 0);
      if (next) {
        Activate(h, *s, next);
        // Going forward sends the old child to the bottom, so repeated steps visit every child.
        if (!lp && from)
          ::SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
      return 0;
    }
    case WM_MDIMAXIMIZE: {
      HWND child = reinterpret_cast<HWND>(wp);
      if (child && child != s->active) Activate(h, *s, child);
      if (child) Maximize(h, *s, child);
      return 0;
    }
    case WM_MDIRESTORE: {
      HWND child = reinterpret_cast<HWND>(wp);
      if (child) Restore(h, *s, child);
      // The client leaves the maximised state even if no child was named.
      s->maximized = false;
      return 0;
    }
    case WM_MDICASCADE:
      Cascade(h, *s);
      return TRUE;
    case WM_MDITILE:
      Tile(h, *s, (wp & MDITILE_HORIZONTAL) != 0);
      return TRUE;
    case WM_MDIICONARRANGE:
      ArrangeIcons(h);
      return 0;
    case kMDIMinimize:
      if (HWND child = reinterpret_cast<HWND>(wp); child && ::GetParent(child) == h) Minimize(h, *s, child);
      return 0;
    case WM_MDISETMENU: {
      HWND frame = ::GetParent(h);
      HMENU old = FrameMenus().get(frame);
      // The same menu again changes nothing of the frame (no new layout).
      if (wp && reinterpret_cast<HMENU>(wp) != old) FrameMenus().set(frame, reinterpret_cast<HMENU>(wp));
      if (lp) s->windowMenu = reinterpret_cast<HMENU>(lp);
      RefreshWindowMenu(h, *s);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_MDIREFRESHMENU:
      RefreshWindowMenu(h, *s);
      return reinterpret_cast<LRESULT>(FrameMenus().get(::GetParent(h)));
    case WM_SIZE:
      // Children noted from a guessed size are resized only once the root window's size no longer
      // waits for the window manager.
      if (!s->sizedFromGuess.empty() && !mirt_ui::SizeAwaitsWindowManager(::GetAncestor(h, GA_ROOT)))
        ResizeSizedFromGuess(h, *s);
      // A maximised active child is stretched to the new area; its restore rectangle stays as it
      // was.
      if (s->active && (::GetWindowLong(s->active, GWL_STYLE) & WS_MAXIMIZE)) Maximize(h, *s, s->active);
      RequestChildScroll(h);
      return 0;
    case kMDICalcChildScroll:
      CalcChildScroll(h, *s);
      return 0;
    case mirt_ui::kMDIGetRestoredRect: {
      const auto it = s->restore.find(reinterpret_cast<HWND>(wp));
      // A rectangle is returned only while the child is still maximised or minimised, otherwise 0.
      if (it == s->restore.end() || !lp ||
          !(::GetWindowLong(it->first, GWL_STYLE) & (WS_MAXIMIZE | WS_MINIMIZE)))
        return 0;
      *reinterpret_cast<RECT*>(lp) = it->second;
      return 1;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      ScrollChildren(h, *s, msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wp));
      return 0;
    case WM_PARENTNOTIFY:
      // The active child's destruction clears it, so nothing later refers to the dead window.
      if (LOWORD(wp) == WM_DESTROY && reinterpret_cast<HWND>(lp) == s->active) s->active = nullptr;
      return 0;
    default:
      return ::DefWindowProc(h, msg, wp, lp);
  }
}

}  // namespace

void NoteSizedFromGuess(HWND client, HWND child) {
  // Records the child's current rectangle, which ResizeSizedFromGuess later compares with to tell
  // whether the child was moved or sized. Clients without state are ignored.
  if (ClientState* s = StateOf(client)) s->sizedFromGuess[child] = PlaceOf(client, child);
}

void RequestChildScroll(HWND client) {
  ClientState* s = StateOf(client);
  // A window without client state gets a message on each request.
  if (!s) {
    ::PostMessage(client, kMDICalcChildScroll, 0, 0);
    return;
  }
  // One message on its way measures every move made before it arrives.
  if (!s->scrollPending && ::PostMessage(client, kMDICalcChildScroll, 0, 0)) s->scrollPending = true;
}

MDIWindowListHold::MDIWindowListHold(HWND client) : m_client(client) {
  if (ClientState* s = StateOf(client)) ++s->listHolds;
}

MDIWindowListHold::~MDIWindowListHold() {
  ClientState* s = StateOf(m_client);
  // The count never drops below zero. Only the last hold to end writes the list, and only if a
  // change was held back; the exchange clears that mark.
  if (!s || s->listHolds == 0 || --s->listHolds > 0 || !std::exchange(s->listDue, false)) return;
  RefreshWindowMenu(m_client, *s);
}

LPCSTR MDIClientClass() {
  // Registered once per process, on the first call; an existing class of that name is left as it
  // is.
  static bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = ClientProc;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // The background is the system's application-workspace colour.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1));
    wc.lpszClassName = "MDICLIENT";
    WNDCLASS existing;
    if (!::GetClassInfo(nullptr, "MDICLIENT", &existing)) ::RegisterClass(&wc);
    return true;
  }();
  (void)registered;
  return "MDICLIENT";
}

void SetWindowListWriter(WindowListWriter writer) { g_windowList = writer; }

}  // namespace afx

BOOL TranslateMDISysAccel(HWND client, LPMSG msg) {
  // Only key-down messages with Ctrl held and Alt up qualify.
  if (!client || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  if (!(::GetKeyState(VK_CONTROL) & 0x8000) || (::GetKeyState(VK_MENU) & 0x8000)) return FALSE;
  // A frame disabled under a modal dialog closes and switches no children.
  if (HWND frame = ::GetParent(client); frame && !::IsWindowEnabled(frame)) return FALSE;
  WPARAM command = 0;
  // Ctrl+Tab switches children just as Ctrl+F6 does.
  if (msg->wParam == VK_F4)
    command = SC_CLOSE;
  else if (msg->wParam == VK_F6 || msg->wParam == VK_TAB)
    command = (::GetKeyState(VK_SHIFT) & 0x8000) ? SC_PREVWINDOW : SC_NEXTWINDOW;
  HWND active = reinterpret_cast<HWND>(::SendMessage(client, WM_MDIGETACTIVE, 0, 0));
  // Returns TRUE only when a command was sent to an enabled active child, so other keys go on to
  // normal translation.
  if (!command || !active || !::IsWindowEnabled(active)) return FALSE;
  ::SendMessage(active, WM_SYSCOMMAND, command, MAKELPARAM('-', 0));
  return TRUE;
}
