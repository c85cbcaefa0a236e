// The list box: strings or owner-drawn items with data, sorted or not,
// single, multiple and extended selection, tab stops, scrolling, and
// LBN_* notifications. The drop-down list of a combo box ("ComboLBox")
// is the same control reporting to its combo box.
#include <algorithm>
#include <vector>

#include "platform/base/charcase.h"
#include "platform/base/winstring.h"
#include "platform/ui/controls_impl.h"
#include "platform/ui/listbox_impl.h"
#include "platform/ui/system_classes.h"

namespace mirt_ui {
namespace {

// One row of the list. `text` is used when the list keeps strings. `data` holds the item data; in
// an owner-drawn list without LBS_HASSTRINGS it also holds the pointer passed in as the string.
// `selected` counts only in multiple- and extended-selection lists. `height` is set only for
// LBS_OWNERDRAWVARIABLE, from WM_MEASUREITEM or LB_SETITEMHEIGHT.
struct Item {
  std::string text;
  ULONG_PTR data = 0;
  bool selected = false;
  int height = 0;
};

// Caps how many emptied strings ListResetContent and ListReplaceContent keep for reuse, so the
// storage held after a reset stays bounded.
constexpr size_t kSpareTexts = 256;
constexpr int kTextMargin = 2;  // pixels before a row's text, and after it in a fitted extent

// Per-window state, made on WM_NCCREATE and freed on WM_NCDESTROY through ControlStateMessage.
// Insert and Delete shift `cur` so it keeps naming the same item. Delete pulls `caret` back into
// range, and SetTop keeps `top` within the rows that can be scrolled to.
struct ListState {
  std::vector<Item> items;
  std::vector<std::string> spareTexts;  // storage of emptied items, for a refill
  // Stays -1 when nothing is selected; multiple-selection lists use Item::selected instead.
  int cur = -1;                         // single selection
  int caret = 0;                        // focus item
  // The fixed end of a shift-extended range in LBS_EXTENDEDSEL lists; UserSelect moves it only on
  // plain or control clicks.
  int anchor = 0;
  int top = 0;
  // 0 means unknown: ItemHeight then measures it from the font's line height, and WM_SETFONT sets
  // it back to 0 for string lists.
  int itemHeight = 0;
  std::vector<int> tabs;  // pixels
  // Set while a button-down holds the mouse capture, so mouse moves drag the selection.
  bool tracking = false;
  bool noRedraw = false;
  bool scrollStale = false;  // items changed while redraw was off
  bool vscroll = false;      // made with WS_VSCROLL: the bar comes and goes with the items
  bool hscroll = false;      // made with WS_HSCROLL: the bar comes when the extent is wider
  int extent = 0;            // LB_SETHORIZONTALEXTENT, pixels
  int left = 0;              // pixels scrolled sideways
};

bool OwnerDraw(HWND h) { return StyleOf(h) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE); }
// Owner-drawn lists keep texts only with LBS_HASSTRINGS; otherwise the "string" argument is stored
// as item data.
bool HasStrings(HWND h) { return !OwnerDraw(h) || (StyleOf(h) & LBS_HASSTRINGS); }
bool MultiSel(HWND h) { return StyleOf(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }
int Count(const ListState& s) { return static_cast<int>(s.items.size()); }
bool Valid(const ListState& s, int i) { return i >= 0 && i < Count(s); }

// Case-insensitive prefix test that compares each byte after mirt::ToUpper1252. A text shorter
// than the prefix never matches.
bool PrefixMatch(const std::string& t, const char* p, size_t n) {
  if (t.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (mirt::ToUpper1252(static_cast<unsigned char>(t[i])) !=
        mirt::ToUpper1252(static_cast<unsigned char>(p[i])))
      return false;
  return true;
}

// The parent hears of clicks and selections only when the style asks (LBS_NOTIFY).
void NotifyWhenAsked(HWND h, int code) {
  if (StyleOf(h) & LBS_NOTIFY) NotifyParent(h, code);
}

// Caches the font's line height on first use. The floor of 1 keeps PageSize from dividing by zero
// when the font or LB_SETITEMHEIGHT gives 0.
int ItemHeight(HWND h, ListState& s) {
  if (!s.itemHeight) s.itemHeight = FontLineHeight(ControlFont(h));
  return std::max(1, s.itemHeight);
}

// Whole rows that fit in the client height, at least 1. A client 100 pixels high with 16-pixel
// rows gives 6. Variable-height lists are counted with the shared height too.
int PageSize(HWND h, ListState& s) {
  RECT r;
  GetClientRect(h, &r);
  return std::max(1, static_cast<int>(r.bottom / ItemHeight(h, s)));
}

// The range runs over item indices with a page of one screenful of rows. For example, 20 items, 6
// rows per page and top 3 give range 0–19, page 6, position 3.
void UpdateScroll(HWND h, ListState& s) {
  // The style bit goes while the bar is hidden, so the wish is kept apart.
  if (!s.vscroll) return;
  // While redraw is off the bar follows once, when it is turned on again.
  s.scrollStale = s.noRedraw;
  if (s.noRedraw) return;
  SCROLLINFO si{sizeof si,
                SIF_RANGE | SIF_PAGE | SIF_POS,
                0,
                std::max(0, Count(s) - 1),
                static_cast<UINT>(PageSize(h, s)),
                s.top,
                0};
  // With LBS_DISABLENOSCROLL the bar stays shown but disabled when every row fits.
  if (StyleOf(h) & LBS_DISABLENOSCROLL) si.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(h, SB_VERT, &si, TRUE);
}

// Erases and repaints only while redraw is on. WM_SETREDRAW invalidates the whole list when redraw
// comes back, so changes made meanwhile still reach the screen.
void Redraw(HWND h, ListState& s) {
  if (!s.noRedraw) InvalidateRect(h, nullptr, TRUE);
}

// The client rectangle starts at 0, so its right edge is the width.
int ClientWidth(HWND h) {
  RECT c;
  GetClientRect(h, &c);
  return c.right;
}

// Rows wider than the list are reached sideways when the list was made
// with WS_HSCROLL: the bar shows while the extent is wider than the list.
void UpdateHorzScroll(HWND h, ListState& s) {
  // Without WS_HSCROLL the list never scrolls sideways, so the offset is held at 0.
  if (!s.hscroll) {
    s.left = 0;
    return;
  }
  const int width = ClientWidth(h);
  // The offset can go no further than to bring the extent's end to the right edge: an extent of
  // 300 in a list 200 wide allows 0–100.
  s.left = std::clamp(s.left, 0, std::max(0, s.extent - width));
  // When the extent fits, the range is 0–0, so the bar has nothing to scroll.
  SCROLLINFO si{sizeof si,
                SIF_RANGE | SIF_PAGE | SIF_POS,
                0,
                s.extent > width ? s.extent - 1 : 0,
                static_cast<UINT>(std::max(0, width)),
                s.left,
                0};
  if (StyleOf(h) & LBS_DISABLENOSCROLL) si.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(h, SB_HORZ, &si, TRUE);
}

// Clamps like UpdateHorzScroll, and does nothing without WS_HSCROLL or when the offset would not
// change.
void SetLeft(HWND h, ListState& s, int left) {
  left = std::clamp(left, 0, std::max(0, s.extent - ClientWidth(h)));
  if (!s.hscroll || left == s.left) return;
  s.left = left;
  UpdateHorzScroll(h, s);
  Redraw(h, s);
}

// A negative extent counts as 0. UpdateHorzScroll then re-clamps the offset, which can scroll the
// list back left.
void SetExtent(HWND h, ListState& s, int extent) {
  s.extent = std::max(0, extent);
  UpdateHorzScroll(h, s);
  Redraw(h, s);
}

// One step sideways: an average character.
int HorzLine(HWND h) { return std::max(1, static_cast<int>(FontBaseUnits(ControlFont(h)).cx)); }

// The line codes step by one average character. Other codes reuse the vertical ScrolledTop, with
// the client width as the page and the extent as the bottom. SetLeft bounds the result.
int ScrolledLeft(HWND h, ListState& s, WPARAM wp) {
  switch (LOWORD(wp)) {
    case SB_LINELEFT:
      return s.left - HorzLine(h);
    case SB_LINERIGHT:
      return s.left + HorzLine(h);
    default:
      return ScrolledTop(wp, s.left, ClientWidth(h), s.extent);
  }
}

// Keeps the last page full when there are enough items: 20 items with a page of 6 allow tops 0–14,
// and a list shorter than a page stays at 0. The bar and image are updated only when the top
// really moves.
void SetTop(HWND h, ListState& s, int top) {
  top = std::clamp(top, 0, std::max(0, Count(s) - PageSize(h, s)));
  if (top == s.top) return;
  s.top = top;
  UpdateScroll(h, s);
  Redraw(h, s);
}

// Scrolls as little as possible: an item above the view becomes the top, and one below becomes the
// last visible row. With a page of 6, top 0 and item 9, the top becomes 4.
void EnsureVisible(HWND h, ListState& s, int i) {
  if (!Valid(s, i)) return;
  if (i < s.top)
    SetTop(h, s, i);
  else if (i >= s.top + PageSize(h, s))
    SetTop(h, s, i - PageSize(h, s) + 1);
}

// Asks the notification target for a height. Variable lists ask for every inserted item; fixed
// lists ask only when item 0 arrives and no shared height is set yet. The font's line height is
// offered as the default.
void MeasureItem(HWND h, ListState& s, int i, DWORD style) {
  if (!(style & LBS_OWNERDRAWVARIABLE) && !(i == 0 && (style & LBS_OWNERDRAWFIXED) && !s.itemHeight)) return;
  MEASUREITEMSTRUCT mis{ODT_LISTBOX,
                        static_cast<UINT>(GetDlgCtrlID(h)),
                        static_cast<UINT>(i),
                        0,
                        static_cast<UINT>(FontLineHeight(ControlFont(h))),
                        s.items[i].data};
  SendMessage(NotifyTarget(h), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  if (style & LBS_OWNERDRAWFIXED)
    s.itemHeight = static_cast<int>(mis.itemHeight);
  else
    s.items[i].height = static_cast<int>(mis.itemHeight);
}

// At inserts at the given index (-1 appends); Sorted searches for the place.
enum class ListInsertOrder { At, Sorted };

// The window style is read once per item: a refill adds many.
int Insert(HWND h, ListState& s, int at, LPCSTR str, ListInsertOrder order) {
  const DWORD style = StyleOf(h);
  const bool strings = !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
  Item it;
  // Swapping in a kept string lets `assign` reuse its capacity instead of allocating.
  if (strings) {
    if (!s.spareTexts.empty()) {
      it.text.swap(s.spareTexts.back());
      s.spareTexts.pop_back();
    }
    it.text.assign(str ? str : "");
  } else
    it.data = reinterpret_cast<ULONG_PTR>(str);
  if (order == ListInsertOrder::Sorted) {
    at = 0;
    if (strings) {
      while (at < Count(s) && lstrcmpi(s.items[at].text.c_str(), it.text.c_str()) <= 0) ++at;
    } else {
      // Owner-drawn sorting sends one WM_COMPAREITEM per existing item, with itemID2 -1 marking
      // the new item. It stops at the first item the target reports as greater.
      while (at < Count(s)) {
        COMPAREITEMSTRUCT cis{ODT_LISTBOX,
                              static_cast<UINT>(GetDlgCtrlID(h)),
                              h,
                              static_cast<UINT>(at),
                              s.items[at].data,
                              static_cast<UINT>(-1),
                              it.data,
                              0};
        if (static_cast<int>(
                SendMessage(NotifyTarget(h), WM_COMPAREITEM, cis.CtlID, reinterpret_cast<LPARAM>(&cis))) > 0)
          break;
        ++at;
      }
    }
  } else if (at < 0 || at > Count(s)) {
    // Only -1 appends; any other out-of-range index fails before the list is changed.
    if (at != -1) return LB_ERR;
    at = Count(s);
  }
  if (at == Count(s))
    s.items.push_back(std::move(it));
  else
    s.items.insert(s.items.begin() + at, std::move(it));
  // An insert at or before the selected item moves the selection index along with that item.
  if (s.cur >= at) ++s.cur;
  // Measured after the insert, so index `at` is valid inside MeasureItem.
  MeasureItem(h, s, at, style);
  UpdateScroll(h, s);
  Redraw(h, s);
  return at;
}

// `i` must be valid. Owner-drawn lists send WM_DELETEITEM while the item and its data still exist.
// Selection flags live in the items, so they move with them.
void Delete(HWND h, ListState& s, int i) {
  if (OwnerDraw(h)) {
    DELETEITEMSTRUCT dis{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(h)), static_cast<UINT>(i), h,
                         s.items[i].data};
    SendMessage(NotifyTarget(h), WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  }
  s.items.erase(s.items.begin() + i);
  if (s.cur == i)
    s.cur = -1;
  else if (s.cur > i)
    --s.cur;
  if (s.caret >= Count(s)) s.caret = std::max(0, Count(s) - 1);
  // SetTop re-clamps the top for the shorter list but updates the bar only when the top moves. The
  // explicit UpdateScroll covers the shrunken range.
  SetTop(h, s, s.top);
  UpdateScroll(h, s);
  Redraw(h, s);
}

// Owner-drawn items are deleted one at a time from the end, so each one reaches WM_DELETEITEM.
// String lists skip that and keep up to kSpareTexts strings' storage.
void ListResetContent(HWND h, ListState& s) {
  if (OwnerDraw(h)) {
    while (Count(s)) Delete(h, s, Count(s) - 1);
  } else {
    // A list is often emptied to be filled again: the storage of a
    // screenful of texts is kept for that.
    s.spareTexts.clear();
    for (Item& item : s.items) {
      if (s.spareTexts.size() >= kSpareTexts) break;
      s.spareTexts.push_back(std::move(item.text));
    }
    s.items.clear();
  }
  Redraw(h, s);
  s.cur = -1;
  // Caret, anchor and top go back to the start; the selected flags went with the items.
  s.top = s.caret = s.anchor = 0;
  UpdateScroll(h, s);
}

// An unsorted list of plain strings takes the texts into the items it has,
// which keep their storage; the others are emptied and filled item by item.
// Either way the bar and the image follow once, at the end.
LRESULT ListReplaceContent(HWND h, ListState& s, int count, const LPCSTR* texts) {
  // A negative count, or a positive count with no array, fails before anything changes.
  if (count < 0 || (count > 0 && !texts)) return LB_ERR;
  const bool noRedraw = s.noRedraw;
  // With redraw off, each Insert only marks the bar stale and paints nothing. The caller's setting
  // is put back before the single update at the end.
  s.noRedraw = true;
  const DWORD style = StyleOf(h);
  // Sorted and owner-drawn lists go item by item through Insert, so sorting, WM_MEASUREITEM and
  // WM_DELETEITEM still happen.
  if (style & (LBS_SORT | LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) {
    ListResetContent(h, s);
    const auto order = style & LBS_SORT ? ListInsertOrder::Sorted : ListInsertOrder::At;
    for (int i = 0; i < count; ++i) Insert(h, s, -1, texts[i], order);
  } else {
    // Before resize destroys them, items past the new count give their strings to the spare pool,
    // up to kSpareTexts.
    for (int i = count; i < Count(s) && s.spareTexts.size() < kSpareTexts; ++i)
      s.spareTexts.push_back(std::move(s.items[i].text));
    // Items below `kept` are overwritten in place. Replacing 10 items with 4 keeps 4 and pools the
    // texts of 5 items; replacing 4 with 10 keeps 4 and fills the 6 new ones from the pool.
    const int kept = std::min(count, Count(s));
    s.items.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      Item& item = s.items[i];
      if (i >= kept && !s.spareTexts.empty()) {
        item.text.swap(s.spareTexts.back());
        s.spareTexts.pop_back();
      }
      item.text.assign(texts[i] ? texts[i] : "");
      // Every item starts over as a fresh one: no data, not selected, no measured height.
      item.data = 0;
      item.selected = false;
      item.height = 0;
    }
    s.cur = -1;
    s.top = s.caret = s.anchor = 0;
  }
  s.noRedraw = noRedraw;
  UpdateScroll(h, s);
  Redraw(h, s);
  return Count(s);
}

// Starts just after `after` and wraps, so each item is tried once. With 5 items and `after` 3, the
// order is 4, 0, 1, 2, 3; -1 or an out-of-range value starts at 0. Lists without strings compare
// the pointer with the item data.
int Find(HWND h, ListState& s, int after, LPCSTR str, bool exact) {
  int n = Count(s);
  if (n == 0 || !str) return LB_ERR;
  size_t len = strlen(str);
  // An empty text is no prefix of anything: it would match every entry.
  if (len == 0 && !exact && HasStrings(h)) return LB_ERR;
  int start = (after < -1 || after >= n) ? 0 : after + 1;
  for (int k = 0; k < n; ++k) {
    int i = (start + k) % n;
    if (!HasStrings(h)) {
      if (s.items[i].data == reinterpret_cast<ULONG_PTR>(str)) return i;
      continue;
    }
    const std::string& t = s.items[i].text;
    if (exact ? lstrcmpi(t.c_str(), str) == 0 : PrefixMatch(t, str, len)) return i;
  }
  return LB_ERR;
}

// The row's rectangle as drawn: scrolled sideways, and as wide as the extent.
RECT DrawnRow(const ListState& s, RECT r) {
  // Widened to the extent so a selected row's highlight covers text that has been scrolled in.
  if (s.hscroll) r.right = std::max<LONG>(r.right, s.extent);
  OffsetRect(&r, -s.left, 0);
  return r;
}

// Owner-drawn rows get one WM_DRAWITEM with the selection, focus and disabled state. Other rows
// are filled when selected, then drawn transparently with tab stops. The text colour is restored
// after each row, so a grey set by PaintListbox holds for the following rows.
void DrawItem(HWND h, ListState& s, HDC dc, int i, const RECT& row, bool focused) {
  const Item& it = s.items[i];
  const RECT r = DrawnRow(s, row);
  bool selected = MultiSel(h) ? it.selected : i == s.cur;
  if (OwnerDraw(h)) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = ODA_DRAWENTIRE;
    if (selected) dis.itemState |= ODS_SELECTED;
    if (focused && i == s.caret) dis.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(h)) dis.itemState |= ODS_DISABLED;
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = it.data;
    SendMessage(NotifyTarget(h), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  COLORREF oldText = GetTextColor(dc);
  if (selected) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  SetBkMode(dc, TRANSPARENT);
  bool tabs = StyleOf(h) & LBS_USETABSTOPS;
  // Text starts kTextMargin in, and the tab origin is that same x, so tab stops count from the
  // text's start.
  TabbedTextOut(dc, r.left + kTextMargin, r.top, it.text.c_str(), static_cast<int>(it.text.size()),
                tabs ? static_cast<int>(s.tabs.size()) : 0, tabs && !s.tabs.empty() ? s.tabs.data() : nullptr,
                r.left + kTextMargin);
  SetTextColor(dc, oldText);
  if (focused && i == s.caret) DrawFocusRect(dc, &r);
}

// The width of the widest row's text from row `first` on as the rows draw
// it, with its margins.
int WidestRow(HWND h, ListState& s, int first) {
  // Lists without strings have nothing to measure, so the current extent is kept as it is.
  if (!HasStrings(h)) return s.extent;
  // Measures on a memory DC with the control's font and the same tab stops as DrawItem, so the
  // fitted extent matches what is drawn.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(h));
  const bool tabs = StyleOf(h) & LBS_USETABSTOPS;
  int widest = 0;
  for (int i = std::max(0, first); i < Count(s); ++i) {
    const Item& it = s.items[i];
    const DWORD size = GetTabbedTextExtent(dc, it.text.c_str(), static_cast<int>(it.text.size()),
                                           tabs ? static_cast<int>(s.tabs.size()) : 0,
                                           tabs && !s.tabs.empty() ? s.tabs.data() : nullptr);
    widest = std::max(widest, static_cast<int>(LOWORD(size)));
  }
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  // Margins on both sides; 0 when there are no rows to measure or every text is empty.
  return widest ? widest + 2 * kTextMargin : 0;
}

// Rows are placed relative to the top row. Variable heights add up the rows in between, and the
// offset is negative above the top. With top 2 and rows 2 and 3 at heights 14 and 16, row 3 spans
// 14–30. An index past the items, such as 0 in an empty list, takes the shared height.
RECT ItemRect(HWND h, ListState& s, int i) {
  RECT c;
  GetClientRect(h, &c);
  int y = 0;
  if (StyleOf(h) & LBS_OWNERDRAWVARIABLE) {
    if (i >= s.top)
      for (int k = s.top; k < i; ++k) y += s.items[k].height;
    else
      for (int k = i; k < s.top; ++k) y -= s.items[k].height;
    return RECT{0, y, c.right, y + (Valid(s, i) ? s.items[i].height : ItemHeight(h, s))};
  }
  y = (i - s.top) * ItemHeight(h, s);
  return RECT{0, y, c.right, y + ItemHeight(h, s)};
}

// Walks the rows from the top. `outside` stays true unless y falls inside a row. A point above the
// rows gives the top row, one below them gives the last item, and an empty list gives 0.
int ItemFromPoint(HWND h, ListState& s, int y, bool* outside) {
  *outside = true;
  if (Count(s) == 0) return 0;
  for (int i = s.top; i < Count(s); ++i) {
    RECT r = ItemRect(h, s, i);
    if (y < r.top) break;
    if (y < r.bottom) {
      *outside = false;
      return i;
    }
  }
  return y < 0 ? s.top : Count(s) - 1;
}

void PaintListbox(HWND h, ListState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(h));
  // The parent picks the colours through WM_CTLCOLORLISTBOX; its brush fills the whole client area
  // before any row is drawn.
  HBRUSH bg = ControlColors(h, dc, WM_CTLCOLORLISTBOX);
  RECT c;
  GetClientRect(h, &c);
  FillRect(dc, &c, bg);
  if (!IsWindowEnabled(h)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  bool focused = GetFocus() == h;
  // Rows are drawn from the top until one starts below the client area.
  for (int i = s.top; i < Count(s); ++i) {
    RECT r = ItemRect(h, s, i);
    if (r.top >= c.bottom) break;
    DrawItem(h, s, dc, i, r, focused);
  }
  // A focused empty list still shows a focus rectangle where row 0 would be.
  if (focused && Count(s) == 0) {
    RECT r = ItemRect(h, s, 0);
    DrawFocusRect(dc, &r);
  }
  SelectObject(dc, oldFont);
  EndPaint(h, &ps);
}

// Selection by the user: notifies LBN_SELCHANGE when it changed.
void UserSelect(HWND h, ListState& s, int i, WPARAM keys, bool toggle) {
  // LBS_NOSEL lists ignore user selection entirely; even the caret stays put.
  if (!Valid(s, i) || (StyleOf(h) & LBS_NOSEL)) return;
  bool changed = false;
  DWORD style = StyleOf(h);
  // In LBS_MULTIPLESEL lists only a toggle (a click or space) flips an item; moves without a
  // toggle change just the caret.
  if (style & LBS_MULTIPLESEL) {
    if (toggle) {
      s.items[i].selected = !s.items[i].selected;
      changed = true;
    }
  } else if (style & LBS_EXTENDEDSEL) {
    // Shift selects from the anchor to i, and with control also keeps earlier selections. The
    // anchor stays put, so with anchor 2 a shift-click on 5 selects 2–5, and a later shift-click
    // on 0 selects 0–2.
    if (keys & MK_SHIFT) {
      int a = std::min(s.anchor, i), b = std::max(s.anchor, i);
      for (int k = 0; k < Count(s); ++k) {
        bool sel = (k >= a && k <= b) || ((keys & MK_CONTROL) && s.items[k].selected);
        if (s.items[k].selected != sel) changed = true;
        s.items[k].selected = sel;
      }
    } else if (keys & MK_CONTROL) {
      // A control-click toggles only the clicked item and moves the anchor to it.
      if (toggle) {
        s.items[i].selected = !s.items[i].selected;
        changed = true;
      }
      s.anchor = i;
    } else {
      // A plain click leaves only i selected.
      for (int k = 0; k < Count(s); ++k) {
        bool sel = k == i;
        if (s.items[k].selected != sel) changed = true;
        s.items[k].selected = sel;
      }
      s.anchor = i;
    }
  } else {
    changed = s.cur != i;
    s.cur = i;
  }
  // The caret follows every user selection, even one that changed nothing.
  s.caret = i;
  EnsureVisible(h, s, i);
  Redraw(h, s);
  if (changed) NotifyWhenAsked(h, LBN_SELCHANGE);
}

void KeyDown(HWND h, ListState& s, WPARAM vk) {
  if (vk == VK_LEFT || vk == VK_RIGHT) {
    SetLeft(h, s, ScrolledLeft(h, s, vk == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT));
    return;
  }
  if (Count(s) == 0) return;
  // Moves start from the caret in multi-selection lists and from the selection in single ones, or
  // from 0 when nothing is selected.
  int from = MultiSel(h) ? s.caret : (s.cur < 0 ? 0 : s.cur);
  int to = from;
  switch (vk) {
    case VK_UP:
      to = from - 1;
      break;
    case VK_DOWN:
      // In a single-selection list with nothing selected, Down selects the first item rather than
      // the second.
      to = s.cur < 0 && !MultiSel(h) ? 0 : from + 1;
      break;
    case VK_PRIOR:
      // Page moves go one row short of a page, so the old edge row stays in view: page 6 from row
      // 10 goes to 15.
      to = from - PageSize(h, s) + 1;
      break;
    case VK_NEXT:
      to = from + PageSize(h, s) - 1;
      break;
    case VK_HOME:
      to = 0;
      break;
    case VK_END:
      to = Count(s) - 1;
      break;
    case VK_SPACE:
      // Space toggles the caret's item through the control-click path, which in extended lists
      // also moves the anchor.
      if (MultiSel(h)) UserSelect(h, s, s.caret, MK_CONTROL, true);
      return;
    default:
      return;
  }
  to = std::clamp(to, 0, Count(s) - 1);
  WPARAM keys = 0;
  // Only shift is read from the keyboard, so in an extended list an unshifted arrow leaves just
  // the new item selected.
  if (GetKeyState(VK_SHIFT) & 0x8000) keys |= MK_SHIFT;
  // In LBS_MULTIPLESEL lists arrows move only the caret; the selection stays as it is.
  if (StyleOf(h) & LBS_MULTIPLESEL) {
    s.caret = to;
    EnsureVisible(h, s, to);
    Redraw(h, s);
    return;
  }
  UserSelect(h, s, to, keys, false);
}

// Stops come in dialog units and are converted at a quarter of the average character width: with a
// width of 8, a stop of 32 becomes 64 pixels.
void SetTabStops(HWND h, ListState& s, int count, const INT* stops) {
  SIZE base = FontBaseUnits(ControlFont(h));
  s.tabs.clear();
  if (count == 0) s.tabs.push_back(2 * base.cx);  // every 8 dialog units
  for (int i = 0; i < count; ++i) s.tabs.push_back(stops[i] * base.cx / 4);
}

LRESULT Command(HWND h, ListState& s, UINT msg, WPARAM wp, LPARAM lp) {
  // Most LB_ messages take the item index in wParam.
  int i = static_cast<int>(wp);
  switch (msg) {
    case LB_ADDSTRING:
      return Insert(h, s, -1, reinterpret_cast<LPCSTR>(lp),
                    StyleOf(h) & LBS_SORT ? ListInsertOrder::Sorted : ListInsertOrder::At);
    case LB_INSERTSTRING:
      return Insert(h, s, i, reinterpret_cast<LPCSTR>(lp), ListInsertOrder::At);
    case LB_DELETESTRING:
      if (!Valid(s, i)) return LB_ERR;
      Delete(h, s, i);
      // Answers with the number of items left.
      return Count(s);
    case LB_RESETCONTENT:
      ListResetContent(h, s);
      return 0;
    case LB_GETCOUNT:
      return Count(s);
    case LB_GETTEXT:
      if (!Valid(s, i)) return LB_ERR;
      // Without strings, the item's data is copied in place of text and its size returned.
      if (!HasStrings(h)) {
        if (lp) *reinterpret_cast<ULONG_PTR*>(lp) = s.items[i].data;
        return sizeof(ULONG_PTR);
      }
      // Copies the text with its terminator, so the buffer needs LB_GETTEXTLEN plus one bytes.
      if (lp) memcpy(reinterpret_cast<char*>(lp), s.items[i].text.c_str(), s.items[i].text.size() + 1);
      return static_cast<LRESULT>(s.items[i].text.size());
    case LB_GETTEXTLEN:
      if (!Valid(s, i)) return LB_ERR;
      return HasStrings(h) ? static_cast<LRESULT>(s.items[i].text.size()) : sizeof(ULONG_PTR);
    case LB_GETITEMDATA:
      if (!Valid(s, i)) return LB_ERR;
      return static_cast<LRESULT>(s.items[i].data);
    case LB_SETITEMDATA:
      if (!Valid(s, i)) return LB_ERR;
      s.items[i].data = static_cast<ULONG_PTR>(lp);
      return TRUE;
    case LB_GETCURSEL:
      // Multi-selection lists answer with the caret, or LB_ERR when the list is empty.
      if (MultiSel(h)) return Valid(s, s.caret) ? s.caret : LB_ERR;
      return s.cur;
    case LB_SETCURSEL:
      if (MultiSel(h)) return LB_ERR;
      // An invalid index, -1 included, clears the selection and still answers LB_ERR.
      s.cur = Valid(s, i) ? i : -1;
      if (s.cur >= 0) {
        s.caret = s.cur;
        EnsureVisible(h, s, s.cur);
      }
      Redraw(h, s);
      return Valid(s, i) ? i : LB_ERR;
    case LB_GETSEL:
      if (!Valid(s, static_cast<int>(wp))) return LB_ERR;
      return MultiSel(h) ? s.items[i].selected : i == s.cur;
    case LB_SETSEL: {
      if (!MultiSel(h)) return LB_ERR;
      int idx = static_cast<int>(lp);
      // Index -1 sets or clears every item and leaves the caret alone; a single index also moves
      // the caret.
      if (idx == -1) {
        for (auto& it : s.items) it.selected = wp != 0;
      } else {
        if (!Valid(s, idx)) return LB_ERR;
        s.items[idx].selected = wp != 0;
        s.caret = idx;
      }
      Redraw(h, s);
      return 0;
    }
    case LB_GETSELCOUNT: {
      if (!MultiSel(h)) return LB_ERR;
      return std::count_if(s.items.begin(), s.items.end(), [](const Item& it) { return it.selected; });
    }
    case LB_GETSELITEMS: {
      if (!MultiSel(h)) return LB_ERR;
      int n = 0;
      auto* out = reinterpret_cast<INT*>(lp);
      // wParam is the capacity of the output array; at most that many indices are written, in
      // ascending order.
      for (int k = 0; k < Count(s) && n < i; ++k)
        if (s.items[k].selected) out[n++] = k;
      return n;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
      if (!MultiSel(h)) return LB_ERR;
      int a, b;
      bool on;
      // LB_SELITEMRANGE takes the range in the low and high words of lParam and the on/off flag in
      // wParam. The EX form takes first and last in wParam and lParam, and a reversed pair means
      // deselect: wParam 5, lParam 2 clears items 2–5.
      if (msg == LB_SELITEMRANGE) {
        a = LOWORD(lp), b = HIWORD(lp), on = wp != 0;
      } else {
        a = static_cast<int>(wp), b = static_cast<int>(lp), on = a <= b;
      }
      if (a > b) std::swap(a, b);
      // Only existing items are touched, however far the range reaches.
      for (int k = std::max(0, a); k <= std::min(b, Count(s) - 1); ++k) s.items[k].selected = on;
      Redraw(h, s);
      return 0;
    }
    case LB_FINDSTRING:
      return Find(h, s, i, reinterpret_cast<LPCSTR>(lp), false);
    case LB_FINDSTRINGEXACT:
      return Find(h, s, i, reinterpret_cast<LPCSTR>(lp), true);
    // A prefix search. Multi-selection lists add the match to their selection and move the caret;
    // single ones go through LB_SETCURSEL. Neither sends LBN_SELCHANGE.
    case LB_SELECTSTRING: {
      int f = Find(h, s, i, reinterpret_cast<LPCSTR>(lp), false);
      if (f == LB_ERR) return LB_ERR;
      if (MultiSel(h)) {
        s.items[f].selected = true;
        s.caret = f;
        Redraw(h, s);
      } else {
        Command(h, s, LB_SETCURSEL, static_cast<WPARAM>(f), 0);
      }
      return f;
    }
    case LB_GETTOPINDEX:
      return s.top;
    case LB_SETTOPINDEX:
      // Index 0 is accepted for an empty list.
      if (!Valid(s, i) && i != 0) return LB_ERR;
      SetTop(h, s, i);
      return 0;
    case LB_GETCARETINDEX:
      return s.caret;
    case LB_SETCARETINDEX:
      if (!Valid(s, i)) return LB_ERR;
      s.caret = i;
      EnsureVisible(h, s, i);
      Redraw(h, s);
      return 0;
    case LB_GETANCHORINDEX:
      return s.anchor;
    case LB_SETANCHORINDEX:
      s.anchor = i;
      return 0;
    case LB_SETTABSTOPS:
      SetTabStops(h, s, i, reinterpret_cast<const INT*>(lp));
      Redraw(h, s);
      return TRUE;
    case LB_GETITEMRECT:
      // For an empty list, index 0 gives the rectangle row 0 would have.
      if (!Valid(s, i) && !(i == 0 && Count(s) == 0)) return LB_ERR;
      if (lp) *reinterpret_cast<RECT*>(lp) = ItemRect(h, s, i);
      return 1;
    case LB_GETITEMHEIGHT:
      if ((StyleOf(h) & LBS_OWNERDRAWVARIABLE) && Valid(s, i)) return s.items[i].height;
      return ItemHeight(h, s);
    case LB_SETITEMHEIGHT:
      // Takes the low word of lParam: per item in variable lists with a valid index, otherwise the
      // shared height. A shared height of 0 makes ItemHeight measure it from the font again.
      if ((StyleOf(h) & LBS_OWNERDRAWVARIABLE) && Valid(s, i))
        s.items[i].height = LOWORD(lp);
      else
        s.itemHeight = LOWORD(lp);
      UpdateScroll(h, s);
      Redraw(h, s);
      return 0;
    case LB_ITEMFROMPOINT: {
      bool outside;
      int idx = ItemFromPoint(h, s, GET_Y_LPARAM(lp), &outside);
      RECT c;
      GetClientRect(h, &c);
      if (GET_X_LPARAM(lp) < 0 || GET_X_LPARAM(lp) >= c.right) outside = true;
      // The low word is the nearest row, and the high word is 1 when the point lies on no row or
      // outside the client width.
      return MAKELONG(idx, outside ? 1 : 0);
    }
    case LB_SETHORIZONTALEXTENT:
      SetExtent(h, s, i);
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return s.extent;
    // Accepted and ignored, with 0 as the answer.
    case LB_SETCOLUMNWIDTH:
    case LB_INITSTORAGE:
    case LB_SETCOUNT:
      return 0;
  }
  return 0;
}

void ButtonDown(HWND h, ListState& s, WPARAM keys, LPARAM lp) {
  // A combo box's list leaves the focus where it is.
  if (GetFocus() != h && !IsComboList(h)) SetFocus(h);
  // SetFocus sends messages to other windows that may destroy this one; then there is nothing left
  // to do.
  if (!IsWindow(h)) return;
  RECT c;
  GetClientRect(h, &c);
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  // A click outside a combo box's list goes to ComboListChosen with false, and no row is selected.
  if (IsComboList(h) && !PtInRect(&c, p)) return ComboListChosen(h, false);
  bool outside;
  int i = ItemFromPoint(h, s, p.y, &outside);
  if (outside) return;
  UserSelect(h, s, i, keys, true);
  // Single and extended lists capture the mouse so a drag moves the selection; LBS_MULTIPLESEL
  // lists only toggle on each click.
  s.tracking = !(StyleOf(h) & LBS_MULTIPLESEL);
  if (s.tracking) SetCapture(h);
}

LRESULT CALLBACK ListProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT fontResult;
  if ((msg == WM_SETFONT || msg == WM_GETFONT) && HandleFontMessage(h, msg, wp, lp, &fontResult)) {
    // A new font clears the cached height of string lists, so rows are measured again. Owner-drawn
    // lists keep the height their owner gave.
    if (auto* s = ControlState<ListState>(h); s && msg == WM_SETFONT && !OwnerDraw(h)) s->itemHeight = 0;
    return fontResult;
  }
  ListState* s;
  LRESULT outside;
  if (ControlStateMessage(h, msg, wp, lp, &s, &outside)) return outside;
  // The whole LB_ message range goes to Command.
  if (msg >= LB_ADDSTRING && msg <= LB_ITEMFROMPOINT) return Command(h, *s, msg, wp, lp);
  if (msg == LB_REPLACECONTENT)
    return ListReplaceContent(h, *s, static_cast<int>(wp), reinterpret_cast<const LPCSTR*>(lp));
  // wParam is the first row to measure. From 0, the extent becomes the widest row, which can
  // shrink it. From a later row it only grows: an extent of 300 stays 300 when the new rows
  // measure 250.
  if (msg == LB_FITHORIZONTALEXTENT) {
    const int first = static_cast<int>(wp);
    const int widest = WidestRow(h, *s, first);
    SetExtent(h, *s, first > 0 ? std::max(s->extent, widest) : widest);
    return s->extent;
  }
  // A combo box's list never takes the activation from the dialog it drops in.
  if (msg == WM_MOUSEACTIVATE && IsComboList(h)) return MA_NOACTIVATE;
  // While a combo box's list is not dropped, mouse messages are swallowed and any drag is ended.
  if (msg >= WM_MOUSEFIRST && msg <= WM_MBUTTONDBLCLK && IsComboList(h) && !IsComboListDropped(h)) {
    s->tracking = false;
    return 0;
  }
  switch (msg) {
    case WM_CREATE:
      // The scroll bar wishes are taken from the style once, at creation.
      s->vscroll = StyleOf(h) & WS_VSCROLL;
      s->hscroll = StyleOf(h) & WS_HSCROLL;
      // Default tab stops are set before the first paint.
      SetTabStops(h, *s, 0, nullptr);
      UpdateScroll(h, *s);
      UpdateHorzScroll(h, *s);
      return 0;
    case WM_DESTROY:
      // Owner-drawn items are deleted here, while the window still exists, so the target gets each
      // WM_DELETEITEM before WM_NCDESTROY frees the state.
      if (OwnerDraw(h)) {
        while (Count(*s)) Delete(h, *s, Count(*s) - 1);
      }
      return DefWindowProc(h, msg, wp, lp);
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      PaintListbox(h, *s);
      return 0;
    case WM_SETREDRAW:
      // wParam 0 stops drawing. A nonzero value catches up the stale bar and repaints everything
      // once.
      s->noRedraw = !wp;
      if (wp && s->scrollStale) UpdateScroll(h, *s);
      if (wp) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      // Arrows and characters are kept from the dialog's own navigation.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      // Repainted without erasing, to show or hide the focus rectangle.
      InvalidateRect(h, nullptr, FALSE);
      NotifyWhenAsked(h, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      InvalidateRect(h, nullptr, FALSE);
      NotifyWhenAsked(h, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      ButtonDown(h, *s, wp, lp);
      return 0;
    case WM_MOUSEMOVE:
      // During a drag, or in a combo's list holding the capture, the row under the pointer is
      // selected when it differs from the current one. Only the shift state is passed on.
      if ((s->tracking || IsComboList(h)) && GetCapture() == h) {
        bool outside;
        int i = ItemFromPoint(h, *s, GET_Y_LPARAM(lp), &outside);
        if (!outside && i != (MultiSel(h) ? s->caret : s->cur)) UserSelect(h, *s, i, wp & MK_SHIFT, false);
      }
      return 0;
    case WM_LBUTTONUP:
      // A combo box's list chooses the row only when the button goes up inside it. A plain list
      // ends its drag and lets the capture go.
      if (IsComboList(h)) {
        RECT c;
        GetClientRect(h, &c);
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        s->tracking = false;
        if (PtInRect(&c, p)) ComboListChosen(h, true);
      } else if (s->tracking) {
        s->tracking = false;
        ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      bool outside;
      ItemFromPoint(h, *s, GET_Y_LPARAM(lp), &outside);
      // LBN_DBLCLK is sent only when the double-click lands on a row.
      if (!outside) NotifyWhenAsked(h, LBN_DBLCLK);
      return 0;
    }
    case WM_KEYDOWN:
      // The target gets WM_VKEYTOITEM with the key and the caret. An answer of -2 means handled, 0
      // or more is an index to select, and other answers fall through to the normal handling.
      if (StyleOf(h) & LBS_WANTKEYBOARDINPUT) {
        LRESULT r = SendMessage(NotifyTarget(h), WM_VKEYTOITEM, MAKEWPARAM(wp, s->caret),
                                reinterpret_cast<LPARAM>(h));
        if (r == -2) return 0;
        if (r >= 0) {
          UserSelect(h, *s, static_cast<int>(r), 0, false);
          return 0;
        }
      }
      KeyDown(h, *s, wp);
      return 0;
    case WM_CHAR: {
      // Control characters and lists without strings are ignored. Each typed character is a
      // one-letter prefix searched after the current item, so repeating it cycles: with "Apple",
      // "Avocado", "Banana" and item 0 current, 'a' goes to 1, then back to 0.
      if (wp < ' ' || !HasStrings(h)) return 0;
      char prefix[2] = {static_cast<char>(wp), 0};
      int from = MultiSel(h) ? s->caret : s->cur;
      int f = Find(h, *s, from, prefix, false);
      if (f != LB_ERR) UserSelect(h, *s, f, 0, false);
      return 0;
    }
    case WM_VSCROLL: {
      // The item count is passed as the bottom; SetTop bounds the result.
      SetTop(h, *s, ScrolledTop(wp, s->top, PageSize(h, *s), Count(*s)));
      return 0;
    }
    case WM_MOUSEWHEEL:
      // Three rows per 120-unit notch: a delta of +120 moves the top up 3 rows.
      SetTop(h, *s, s->top - 3 * static_cast<short>(HIWORD(wp)) / 120);
      return 0;
    case WM_HSCROLL:
      SetLeft(h, *s, ScrolledLeft(h, *s, wp));
      return 0;
    case WM_SIZE:
      // Both bars are fitted to the new client size, which can also re-clamp the sideways offset.
      UpdateScroll(h, *s);
      UpdateHorzScroll(h, *s);
      return 0;
    case WM_ENABLE:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

// Both classes use the same procedure: "LISTBOX" with CS_PARENTDC, and the combo box's "ComboLBox"
// with CS_SAVEBITS.
void RegisterListBox() {
  RegisterControlClass("LISTBOX", ListProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
  RegisterControlClass("ComboLBox", ListProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW);
}
// The initializer hands RegisterListBox to AddSystemClass at static initialization; the bool only
// gives the call a place to run.
const bool kListboxRegistered = AddSystemClass(&RegisterListBox);

}  // namespace
}  // namespace mirt_ui
