// Popup menus: the popup windows of the layer (class "#32768"), their
// layout and drawing (owner-drawn items measured and drawn by the owner),
// and the modal tracking loop, answered by a test when one scripted it.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/charcase.h"
#include "platform/ui/hooks.h"
#include "platform/ui/gdi.h"
#include "platform/ui/controls_impl.h"
#include "platform/ui/menu_impl.h"
#include "platform/ui/modal.h"
#include "platform/ui/system_classes.h"
#include "platform/ui/thread_queue.h"

namespace mirt_ui {
namespace {

// Window class of every popup level; RegisterPopupClass gives it PopupProc as its procedure.
const char kPopupClass[] = "#32768";
// Window property through which a popup window finds its Level, so that PopupProc paints the right
// menu and hot item.
const char kLevelProp[] = "MirtMenuLevel";
// Space at each side of an item: the check mark sits in the left one and the sub-menu arrow in the
// right one, and the text is inset by it on both sides.
const int kGutter = 18;

// One open popup: its menu, its window, the highlighted position (-1 for none) and one rectangle
// per item, in the menu's item order.
struct Level {
  HMENU menu = nullptr;
  HWND wnd = nullptr;
  int hot = -1;
  // They start inside the 3-pixel edge. Painting moves the viewport origin by (3, 3) and HitTest
  // subtracts 3, so client x is rect x + 3.
  std::vector<RECT> rects;  // client coordinates of each item
};

// The one tracking session. levels[0] is the root popup, and each later level is the sub-menu of
// the hot item of the level before it. chosen stays 0 unless a command is picked, and done ends
// the loop.
struct Tracker {
  HWND owner = nullptr;
  std::vector<Level> levels;
  UINT chosen = 0;
  bool done = false;
  BarTrack* bar = nullptr;  // a menu bar's popup
};

// The running session, or null. While it is set, TrackPopupMenuEx refuses to start, and EndMenu
// and the test-hook queries read it.
Tracker* g_active = nullptr;
BarTrack* g_nextBar = nullptr;

// Regular and bold copies of the stock GUI font, made on the first call and kept for the life of
// the process; the default item uses bold.
HFONT MenuFont(bool bold) {
  static HFONT normal = nullptr, heavy = nullptr;
  if (!normal) {
    LOGFONT lf{};
    GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    normal = CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    heavy = CreateFontIndirect(&lf);
  }
  return bold ? heavy : normal;
}

// Separators and grayed or disabled items can be highlighted but never chosen or opened.
bool Selectable(const MenuItem& it) {
  return !(it.type & MF_SEPARATOR) && !(it.state & (MF_GRAYED | MF_DISABLED));
}

// Gives the size of an item including both gutters. For example, a label 60 wide and 13 high with
// an accelerator 30 wide gives 60 + 30 + 24 = 114 and then {150, max(17, 18)} = {150, 18}.
SIZE MeasureItem(HWND owner, HDC dc, const MenuItem& it) {
  if (it.type & MF_SEPARATOR) return SIZE{0, 8};
  // The owner sizes owner-drawn items through WM_MEASUREITEM. With no owner, the zeroed struct
  // gives width 2 * kGutter and height 0.
  if (it.type & MF_OWNERDRAW) {
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.id, 0, 0, it.data};
    if (owner) SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    return SIZE{static_cast<LONG>(mis.itemWidth) + 2 * kGutter, static_cast<LONG>(mis.itemHeight)};
  }
  // This must be the font PaintItem draws with, or the measured width won't fit the drawn text.
  SelectObject(dc, MenuFont(it.state & MF_DEFAULT));
  std::string label = MenuLabel(it.text), accel = MenuAccelText(it.text);
  RECT r{0, 0, 0, 0};
  DrawText(dc, label.c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT);
  int w = r.right;
  if (!accel.empty()) {
    RECT a{0, 0, 0, 0};
    DrawText(dc, accel.c_str(), -1, &a, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    w += a.right + 24;
  }
  return SIZE{w + 2 * kGutter, std::max<LONG>(r.bottom + 4, 18)};
}

// Lays the items out; returns the window size.
SIZE Layout(HWND owner, Level& lv) {
  // Works in two passes: it measures every item to find the common row width (never below 80),
  // then stacks rows of that width top to bottom.
  MenuObj* m = FindMenu(lv.menu);
  lv.rects.clear();
  if (!m) return SIZE{10, 10};
  HDC dc = CreateCompatibleDC(nullptr);
  std::vector<SIZE> sizes;
  int width = 80;
  for (const MenuItem& it : m->items) {
    sizes.push_back(MeasureItem(owner, dc, it));
    width = std::max<int>(width, sizes.back().cx);
  }
  DeleteDC(dc);
  int y = 0;
  for (const SIZE& s : sizes) {
    lv.rects.push_back(RECT{0, y, width, y + s.cy});
    y += s.cy;
  }
  // The extra 6 is the 3-pixel raised edge on each side.
  return SIZE{width + 6, y + 6};
}

// Draws the mark centred in the left gutter at cx = r.left + 9. The check is three strokes one
// pixel apart, drawn with the pen the caller selected.
void DrawCheck(HDC dc, const RECT& r, bool radio) {
  int cx = (r.left + r.left + kGutter) / 2, cy = (r.top + r.bottom) / 2;
  if (radio) {
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Ellipse(dc, cx - 3, cy - 3, cx + 3, cy + 3);
    SelectObject(dc, old);
    return;
  }
  for (int i = 0; i < 3; ++i) {
    MoveToEx(dc, cx - 4, cy - 1 + i, nullptr);
    LineTo(dc, cx - 1, cy + 2 + i);
    LineTo(dc, cx + 5, cy - 4 + i);
  }
}

void DrawArrow(HDC dc, const RECT& r) {
  int x = r.right - 10, y = (r.top + r.bottom) / 2;
  POINT p[3] = {{x, y - 4}, {x + 4, y}, {x, y + 4}};
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Polygon(dc, p, 3);
  SelectObject(dc, oldBrush);
}

// Hot text items get the highlight colours, but a grayed item keeps the gray text colour even when
// hot.
void PaintItem(HWND owner, HMENU menu, HDC dc, const MenuItem& it, RECT r, bool hot) {
  if (it.type & MF_SEPARATOR) {
    RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    return;
  }
  bool grayed = it.state & (MF_GRAYED | MF_DISABLED);
  if (it.type & MF_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = it.id;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState =
        (hot ? ODS_SELECTED : 0) | (grayed ? ODS_GRAYED : 0) | ((it.state & MF_CHECKED) ? ODS_CHECKED : 0);
    // For menus, the HMENU travels in hwndItem, as in the Win32 owner-draw convention.
    dis.hwndItem = reinterpret_cast<HWND>(menu);
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = it.data;
    if (owner) SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  FillRect(dc, &r, GetSysColorBrush(hot ? COLOR_HIGHLIGHT : COLOR_MENU));
  COLORREF color = GetSysColor(grayed ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  SetTextColor(dc, color);
  // The check mark and arrow use a pen in the text colour, so they follow the grayed and hot
  // states.
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  if (it.state & MF_CHECKED) DrawCheck(dc, r, it.type & MFT_RADIOCHECK);
  if (it.sub) DrawArrow(dc, r);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  SetBkMode(dc, TRANSPARENT);
  SelectObject(dc, MenuFont(it.state & MF_DEFAULT));
  RECT t{r.left + kGutter, r.top, r.right - kGutter, r.bottom};
  DrawText(dc, MenuLabel(it.text).c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER);
  std::string accel = MenuAccelText(it.text);
  if (!accel.empty())
    DrawText(dc, accel.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
}

LRESULT CALLBACK PopupProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // WM_PAINT fills the whole client area itself.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT c;
      GetClientRect(h, &c);
      FillRect(dc, &c, GetSysColorBrush(COLOR_MENU));
      RECT edge = c;
      DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
      auto* lv = static_cast<Level*>(GetProp(h, kLevelProp));
      MenuObj* m = lv ? FindMenu(lv->menu) : nullptr;
      if (m) {
        SetViewportOrgEx(dc, 3, 3, nullptr);
        // Owner-drawn items go to the running session's owner; with no session nothing is sent.
        for (size_t i = 0; i < m->items.size() && i < lv->rects.size(); ++i)
          PaintItem(g_active ? g_active->owner : nullptr, lv->menu, dc, m->items[i], lv->rects[i],
                    static_cast<int>(i) == lv->hot);
      }
      EndPaint(h, &ps);
      return 0;
    }
    // A click must not activate the popup, so activation stays with the owner while the loop reads
    // the keyboard.
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
  }
  return DefWindowProc(h, msg, wp, lp);
}

void RegisterPopupClass() {
  WNDCLASS wc{};
  wc.style = CS_SAVEBITS | CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = PopupProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kPopupClass;
  RegisterClass(&wc);
}
// The flag exists only so that RegisterPopupClass is handed to AddSystemClass while this file's
// globals are initialised.
const bool kMenuTrackRegistered = AddSystemClass(&RegisterPopupClass);

void Notify(Tracker& t, UINT msg, WPARAM wp, LPARAM lp) {
  if (t.owner && IsWindow(t.owner)) SendMessage(t.owner, msg, wp, lp);
}

// Keeps a popup of size sz at (x, y) on the work area and off `exclude`
// (the bar item it drops from): it goes above or below the rectangle
// (TPM_VERTICAL) or beside it, where there is room.
POINT PlacePopup(int x, int y, SIZE sz, UINT flags, const RECT* exclude) {
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  // Example: in a work area 1024 wide, a 200-wide popup at x 900 clamps to 824. If it then
  // overlaps a bar item spanning y 0..20 under TPM_VERTICAL, it moves to y 20 when it fits below,
  // and otherwise just above the item.
  x = std::max<int>(work.left, std::min<int>(x, work.right - sz.cx));
  y = std::max<int>(work.top, std::min<int>(y, work.bottom - sz.cy));
  RECT placed{x, y, x + sz.cx, y + sz.cy}, overlap;
  if (exclude && IntersectRect(&overlap, &placed, exclude)) {
    if (flags & TPM_VERTICAL)
      y = exclude->bottom + sz.cy <= work.bottom ? exclude->bottom
                                                 : std::max<int>(work.top, exclude->top - sz.cy);
    else
      x = exclude->right + sz.cx <= work.right ? exclude->right
                                               : std::max<int>(work.left, exclude->left - sz.cx);
  }
  return POINT{x, y};
}

// Layout comes after WM_INITMENUPOPUP, so the owner can still change the items. index is the
// item's position in the parent menu, 0 for the root.
void OpenLevel(Tracker& t, HMENU menu, int x, int y, UINT flags, int index, bool notify,
               const RECT* exclude = nullptr) {
  if (notify && !(flags & TPM_NONOTIFY))
    Notify(t, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(index, FALSE));
  t.levels.push_back(Level{menu, nullptr, -1, {}});
  Level& lv = t.levels.back();
  SIZE sz = Layout(t.owner, lv);
  // The alignment flags move the given point from the popup's left/top to its right or centre and
  // its bottom or middle, before the popup is kept on screen.
  if (flags & TPM_RIGHTALIGN)
    x -= sz.cx;
  else if (flags & TPM_CENTERALIGN)
    x -= sz.cx / 2;
  if (flags & TPM_BOTTOMALIGN)
    y -= sz.cy;
  else if (flags & TPM_VCENTERALIGN)
    y -= sz.cy / 2;
  POINT at = PlacePopup(x, y, sz, flags, exclude);
  x = at.x;
  y = at.y;
  lv.wnd = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kPopupClass, "", WS_POPUP, x, y, sz.cx, sz.cy,
                          nullptr, nullptr, nullptr, nullptr);
  // push_back may have moved every Level, so each window's prop is set again, not only the new
  // one's.
  for (Level& l : t.levels)
    if (l.wnd) SetProp(l.wnd, kLevelProp, &l);
  SetWindowPos(lv.wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  UpdateWindow(lv.wnd);
}

// Closes the levels deeper than depth, innermost first. depth 0 closes all of them; a depth at or
// beyond the open count does nothing.
void CloseFrom(Tracker& t, size_t depth) {
  while (t.levels.size() > depth) {
    HWND w = t.levels.back().wnd;
    t.levels.pop_back();
    if (IsWindow(w)) {
      RemoveProp(w, kLevelProp);
      DestroyWindow(w);
    }
  }
  // The props point into the vector; keep them current.
  for (Level& lv : t.levels) SetProp(lv.wnd, kLevelProp, &lv);
}

// Setting the same value again is a no-op, so repeated mouse moves send nothing. WM_MENUSELECT
// carries the position for a sub-menu item and the command id otherwise. A hot value of -1 only
// repaints.
void SetHot(Tracker& t, size_t depth, int hot) {
  Level& lv = t.levels[depth];
  if (lv.hot == hot) return;
  lv.hot = hot;
  InvalidateRect(lv.wnd, nullptr, FALSE);
  MenuObj* m = FindMenu(lv.menu);
  if (!m || hot < 0) return;
  const MenuItem& it = m->items[static_cast<size_t>(hot)];
  UINT flags = it.type | it.state | (it.sub ? MF_POPUP : 0) | MF_HILITE;
  WPARAM item = it.sub ? static_cast<WPARAM>(hot) : it.id;
  Notify(t, WM_MENUSELECT, MAKEWPARAM(item, flags), reinterpret_cast<LPARAM>(lv.menu));
}

// Closes any deeper chain first, so one path stays open. The child opens 3 pixels inside the
// parent's right edge, level with the hot row: a row at y 40 in a window whose top is 100 opens at
// y 140.
void OpenSub(Tracker& t, size_t depth) {
  Level& lv = t.levels[depth];
  MenuObj* m = FindMenu(lv.menu);
  if (!m || lv.hot < 0) return;
  const MenuItem& it = m->items[static_cast<size_t>(lv.hot)];
  if (!it.sub || !Selectable(it)) return;
  CloseFrom(t, depth + 1);
  RECT wr;
  GetWindowRect(t.levels[depth].wnd, &wr);
  const RECT& r = t.levels[depth].rects[static_cast<size_t>(t.levels[depth].hot)];
  OpenLevel(t, it.sub, wr.right - 3, wr.top + r.top, 0, t.levels[depth].hot, true);
}

// The level and item under a screen point; false outside every popup.
bool HitTest(Tracker& t, POINT screen, size_t* depth, int* item) {
  // Searches innermost first, so an overlapping sub-menu wins over its parent. A point on a
  // popup's edge gives item -1 but still counts as inside.
  for (size_t d = t.levels.size(); d-- > 0;) {
    RECT wr;
    GetWindowRect(t.levels[d].wnd, &wr);
    if (!PtInRect(&wr, screen)) continue;
    *depth = d;
    *item = -1;
    POINT p{screen.x - wr.left - 3, screen.y - wr.top - 3};
    for (size_t i = 0; i < t.levels[d].rects.size(); ++i)
      if (PtInRect(&t.levels[d].rects[i], p)) *item = static_cast<int>(i);
    return true;
  }
  return false;
}

// An item with a sub-menu opens it instead of ending the session; any other selectable item ends
// the session with its id.
void Choose(Tracker& t, size_t depth) {
  Level& lv = t.levels[depth];
  MenuObj* m = FindMenu(lv.menu);
  if (!m || lv.hot < 0) return;
  const MenuItem& it = m->items[static_cast<size_t>(lv.hot)];
  if (!Selectable(it)) return;
  if (it.sub) return OpenSub(t, depth);
  t.chosen = it.id;
  t.done = true;
}

// With 4 items and none hot, a step of +1 lands on 0 and -1 lands on 3, and from 3 a step of +1
// wraps to 0. Separators are stepped over.
void MoveHot(Tracker& t, int dir) {
  size_t d = t.levels.size() - 1;
  MenuObj* m = FindMenu(t.levels[d].menu);
  if (!m || m->items.empty()) return;
  int n = static_cast<int>(m->items.size());
  int i = t.levels[d].hot;
  for (int k = 0; k < n; ++k) {
    i = ((i < 0 ? (dir > 0 ? -1 : 0) : i) + dir + n) % n;
    if (!(m->items[static_cast<size_t>(i)].type & MF_SEPARATOR)) break;
  }
  SetHot(t, d, i);
}

// The first letter of an item without an underlined one, upper case; 0 for
// a separator or an item with an underlined letter.
int FirstLetterOf(const MenuItem& item) {
  if ((item.type & MF_SEPARATOR) || item.text.empty() || MnemonicOf(item.text) != 0) return 0;
  return mirt::ToUpper1252(static_cast<unsigned char>(item.text[0]));
}

// A letter chooses the item it underlines; else an item without an
// underlined letter that begins with it: the only one is chosen, of several
// the next after the highlighted one is highlighted.
bool Mnemonic(Tracker& t, int ch) {
  size_t d = t.levels.size() - 1;
  MenuObj* m = FindMenu(t.levels[d].menu);
  if (!m) return false;
  int want = mirt::ToUpper1252(static_cast<unsigned char>(ch));
  // An underlined letter wins over first letters and chooses at once; a disabled match is only
  // highlighted.
  for (size_t i = 0; i < m->items.size(); ++i)
    if (MnemonicOf(m->items[i].text) == want) {
      SetHot(t, d, static_cast<int>(i));
      Choose(t, d);
      return true;
    }
  std::vector<int> begins;
  for (size_t i = 0; i < m->items.size(); ++i)
    if (FirstLetterOf(m->items[i]) == want) begins.push_back(static_cast<int>(i));
  if (begins.empty()) return false;
  if (begins.size() == 1) {
    SetHot(t, d, begins[0]);
    Choose(t, d);
    return true;
  }
  // Example: items 1, 4 and 6 begin with the letter. With 4 hot, 6 becomes hot; with 6 hot, the
  // highlight wraps to 1.
  const int hot = t.levels[d].hot;
  auto next = std::find_if(begins.begin(), begins.end(), [hot](int i) { return i > hot; });
  SetHot(t, d, next == begins.end() ? begins[0] : *next);
  return true;
}

// The root popup holds the mouse capture, so every mouse message reaches the loop and is converted
// to a screen point. Key and character messages feed the menu and are not dispatched; all other
// messages are dispatched, so windows keep painting and running timers.
void RunLoop(Tracker& t) {
  MenuTakesOverPress(ThreadQueue::Current(), t.owner, t.levels[0].wnd);
  SetCapture(t.levels[0].wnd);
  while (!t.done && !t.levels.empty()) {
    MSG m;
    // WM_QUIT is posted again so that the caller's own loop also ends.
    if (!GetMessage(&m, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (CallMsgFilter(&m, MSGF_MENU)) continue;
    // If another window takes the capture, a mouse message dismisses the menu; any other message
    // takes the capture back.
    if (GetCapture() != t.levels[0].wnd && m.message != WM_PAINT && m.message != WM_TIMER) {
      if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) break;
      SetCapture(t.levels[0].wnd);
    }
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
      POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
      ClientToScreen(m.hwnd, &p);
      size_t depth;
      int item;
      bool inside = HitTest(t, p, &depth, &item);
      // Moving over a popup highlights the item and opens its sub-menu, and moving outside changes
      // nothing. A button release on an item chooses it; a press outside every popup dismisses the
      // menu.
      if (m.message == WM_MOUSEMOVE && inside) {
        CloseFrom(t, depth + 1);
        SetHot(t, depth, item);
        OpenSub(t, depth);
      } else if (m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP) {
        if (inside && item >= 0) {
          SetHot(t, depth, item);
          Choose(t, depth);
        }
      } else if ((m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN) && !inside) {
        break;
      }
      continue;
    }
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
      size_t d = t.levels.size() - 1;
      switch (m.wParam) {
        case VK_UP:
          MoveHot(t, -1);
          break;
        case VK_DOWN:
          MoveHot(t, 1);
          break;
        // Right highlights the first item of the opened sub-menu. Where nothing opens at a bar
        // popup's root, the session ends with step +1.
        case VK_RIGHT:
          OpenSub(t, d);
          if (t.levels.size() > d + 1) {
            MoveHot(t, 1);
          } else if (t.bar) {
            t.bar->step = 1;
            t.done = true;
          }
          break;
        case VK_LEFT:
          if (d > 0) {
            CloseFrom(t, d);
          } else if (t.bar) {
            t.bar->step = -1;
            t.done = true;
          }
          break;
        case VK_RETURN:
          Choose(t, d);
          break;
        case VK_ESCAPE:
          if (d > 0) {
            CloseFrom(t, d);
          } else {
            if (t.bar) t.bar->escaped = true;
            t.done = true;
          }
          break;
        case VK_MENU:
        case VK_F10:
          t.done = true;
          break;
        default:
          TranslateMessage(&m);  // a letter comes back as WM_CHAR: the item's mnemonic
          break;
      }
      continue;
    }
    if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
      Mnemonic(t, static_cast<int>(m.wParam));
      continue;
    }
    // Key-ups are dropped because their key-downs were never dispatched.
    if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  if (GetCapture() == (t.levels.empty() ? nullptr : t.levels[0].wnd)) ReleaseCapture();
}

// A scripted answer counts only for an enabled command of the menu.
bool IsChoosable(HMENU menu, UINT id) {
  // Sub-menus are searched by command id. An id that is absent, a sub-menu, disabled or grayed is
  // refused.
  HMENU owner = nullptr;
  MenuItem* it = FindItem(menu, id, false, &owner);
  if (!it || it->sub || !Selectable(*it)) return false;
  return true;
}

bool IsSystemMenu(HWND w, HMENU menu) { return w && GetSystemMenu(w, FALSE) == menu; }

}  // namespace
}  // namespace mirt_ui

using namespace mirt_ui;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
  // Only one popup menu can be tracked at a time.
  if (!FindMenu(menu) || g_active) return FALSE;
  RegisterSystemClasses();
  Tracker t;
  t.owner = owner;
  // g_nextBar is cleared so that a later call doesn't inherit the bar state.
  t.bar = std::exchange(g_nextBar, nullptr);
  t.levels.reserve(16);
  Tracker* saved = g_active;
  g_active = &t;
  bool notify = !(flags & TPM_NONOTIFY);
  if (notify) Notify(t, WM_ENTERMENULOOP, TRUE, 0);
  OpenLevel(t, menu, x, y, flags, 0, notify, params ? &params->rcExclude : nullptr);
  if (t.bar && t.bar->keyboard) MoveHot(t, 1);
  UINT answer = 0;
  // A scripted answer comes first, then the run without a display, then the real loop. A scripted
  // id that is not an enabled command of this menu counts as dismissed, 0. The popup is opened and
  // notified in every case.
  if (TakeMenuAnswer(menu, &answer)) {
    t.chosen = answer && IsChoosable(menu, answer) ? answer : 0;
  } else if (plat::IsHeadless()) {
    ReportHeadless("menu", MenuSummary(menu), "0");
  } else {
    RunLoop(t);
  }
  // The windows are closed and g_active restored before the closing notifications, so the owner's
  // handlers may start another menu.
  CloseFrom(t, 0);
  g_active = saved;
  if (notify) {
    // Flags 0xFFFF with no menu tell the owner the menu has closed.
    Notify(t, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    Notify(t, WM_EXITMENULOOP, TRUE, 0);
  }
  RecordModal("menu", MenuSummary(menu), t.chosen);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(t.chosen);
  // The choice is posted, so it arrives after this call returns. The result is TRUE even when the
  // menu was dismissed.
  if (t.chosen && owner && !(flags & TPM_NONOTIFY)) {
    if (IsSystemMenu(owner, menu))
      PostMessage(owner, WM_SYSCOMMAND, t.chosen, 0);
    else
      PostMessage(owner, WM_COMMAND, t.chosen, 0);
  }
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
  if (!g_active) return FALSE;
  g_active->done = true;
  // Wakes a GetMessage that is blocked in RunLoop, so the loop sees done and ends.
  PostMessage(nullptr, WM_NULL, 0, 0);
  return TRUE;
}

namespace mirt_ui {

void SetBarTrack(BarTrack* track) { g_nextBar = track; }

// Example: " 2 -1" means item 2 of the root is hot and the sub-menu has no hot item.
std::string MenuPopupHotItems() {
  std::string out;
  if (g_active)
    for (const Level& lv : g_active->levels) out += " " + std::to_string(lv.hot);
  return out;
}

// Screen position is window origin + 3 + row: a window at y 50 with a row at y 18 gives y 71.
// Separators are skipped.
std::string MenuPopupItemLines() {
  std::string out;
  if (!g_active || g_active->levels.empty()) return out;
  const Level& lv = g_active->levels.back();
  RECT wr;
  GetWindowRect(lv.wnd, &wr);
  const int n = GetMenuItemCount(lv.menu);
  for (int i = 0; i < n && i < static_cast<int>(lv.rects.size()); ++i) {
    const UINT state = GetMenuState(lv.menu, static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) continue;
    char text[256] = {};
    GetMenuString(lv.menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    const RECT& r = lv.rects[static_cast<size_t>(i)];
    out += "menu-item " + std::to_string(GetMenuItemID(lv.menu, i)) + " " +
           ((state & MF_CHECKED) ? "1 " : "0 ") + ((state & MF_GRAYED) ? "1 " : "0 ") +
           (i == lv.hot ? "1 " : "0 ") + std::to_string(wr.left + 3 + r.left) + " " +
           std::to_string(wr.top + 3 + r.top) + " " + std::to_string(r.right - r.left) + " " +
           std::to_string(r.bottom - r.top) + " " + text + "\n";
  }
  return out;
}

}  // namespace mirt_ui

// Menu bar items are tried first. Otherwise item is a position in an open popup level that shows
// the menu, returned in screen coordinates.
BOOL GetMenuItemRect(HWND h, HMENU menu, UINT item, LPRECT r) {
  if (r && h && MenuBarItemRect(h, menu, item, r)) return TRUE;
  if (!g_active || !r) return FALSE;
  for (Level& lv : g_active->levels) {
    if (lv.menu != menu || item >= lv.rects.size()) continue;
    RECT wr;
    GetWindowRect(lv.wnd, &wr);
    *r = lv.rects[item];
    OffsetRect(r, wr.left + 3, wr.top + 3);
    return TRUE;
  }
  return FALSE;
}
