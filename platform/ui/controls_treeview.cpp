// The tree view: items in a tree with text, images, states and data,
// expanding and collapsing, selection, scrolling, keyboard and mouse,
// in-place label editing, and TVN_* / NM_* notifications.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/charcase.h"
#include "platform/base/chunk_pool.h"
#include "platform/base/winstring.h"
#include "platform/ui/controls_impl.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/sure_width.h"
#include "platform/ui/system_classes.h"

namespace mirt_ui {
namespace {

// An item of the tree, or the tree's root, which is held in TreeState, has no parent and never
// counts as a row; each item's parent chain ends at that root, and Level counts only the ancestors
// below it.
struct Node {
  // The parent stays set while a deleted branch is taken down; the node is
  // in the tree while its parent lists it at `index`.
  Node* parent = nullptr;
  // The children in their shown order; Renumber keeps each child's `index` equal to its place here
  // after an insert, erase or sort.
  std::vector<Node*> kids;
  size_t index = 0;
  // Rows under the node while it is expanded: its children and the rows
  // under those that are expanded.
  int rowsBelow = 0;
  // The stored label; it is not used while `callbackText` is set, since TextOf then asks the
  // parent each time.
  std::string text;
  // Set by LPSTR_TEXTCALLBACK; such a label is never kept as measured (Measured is false for it),
  // so its width is found again on each use.
  bool callbackText = false;
  int image = 0, selImage = 0;
  // TVIS_* bits; TVIS_EXPANDED decides whether `rowsBelow` is counted in the ancestors' rows, so
  // it is changed only through SetExpanded.
  UINT state = 0;
  LPARAM param = 0;
  int children = -2;  // -2: as the kids say; I_CHILDRENCALLBACK; 0; 1
  // The label's measured width and the font it was measured in; -1 until
  // measured, and again once the text changes.
  int labelWidth = -1;
  // Compared with the tree's current font so a new font makes the stored width stale without
  // visiting every item.
  HFONT labelFont = nullptr;
  // The widest right end of the labels under it were it expanded, as the
  // sideways range counts them (see LabelEnds) for the inside's width
  // `widestLimit`; known while `widestKey` is the tree's.
  int widest = 0;
  // The inside's width that `widest` was found for; Widest reuses it only where that still holds
  // for a new limit.
  int widestLimit = 0;
  // 0 means forgotten; TreeState::widthKey is never 0, so a zeroed key never matches.
  unsigned widestKey = 0;
};

// The state of one tree window: the items, the selection and drop target, scrolling, label
// editing, the pressed item, and the caches for heights and label widths.
struct TreeState {
  // Its kids are the top level; its `rowsBelow` is the count of all shown rows, because AddRows
  // always updates it and RowCount reads it.
  Node root;
  // The items (besides the root); a handle is good while it names a live one.
  mirt::ChunkPool<Node> nodes;
  // Deletions under way, nested by notices; the pool gives its memory back
  // only when none is. The deletion notices of one go to the target and
  // with the id found when it began.
  int deleting = 0;
  HWND noticeTarget = nullptr;
  UINT_PTR noticeId = 0;
  // The caret item, whose TVIS_SELECTED bit is set; null when nothing is selected. Select keeps
  // the bit and this pointer together.
  Node* selected = nullptr;
  // The drop-highlighted item, whose TVIS_DROPHILITED bit TVM_SELECTITEM keeps in step; null when
  // none.
  Node* drop = nullptr;
  int top = 0;   // first visible row
  int left = 0;  // pixels scrolled to the left
  // Pixels per level; TVM_SETINDENT keeps it at least 4.
  int indent = 19;
  // 0 means the height follows the font and the image list (see ItemHeight); TVM_SETITEMHEIGHT
  // with -1 sets it back to 0.
  int itemHeight = 0;
  HIMAGELIST images = nullptr, stateImages = nullptr;
  // The label edit window and the item it edits; both are null when no edit is open.
  HWND edit = nullptr;
  Node* editing = nullptr;
  // Set while EndEdit runs, so the focus loss that destroying the edit sends back into EndEdit
  // returns at once.
  bool ending = false;
  // The item pressed with the left button, kept until the mouse is released or moves far enough to
  // start a drag; `pressedWasSelected` lets a release on an already selected label start editing.
  Node* pressed = nullptr;
  bool pressedWasSelected = false;
  POINT pressAt{0, 0};
  // The widest right end of the shown labels, unscrolled, as the sideways
  // range counts it (see LabelEnds).
  int contentWidth = 0;
  // The characters' widths in `charFont`, for labels' sure widths.
  HFONT charFont = nullptr;
  bool charsKnown = false;
  plat::SureCharWidths chars{};
  // The key of the items' widest ends (never 0), new whenever a thing they
  // depend on for every item changes: the font, where labels start, the
  // indent.
  unsigned widthKey = 1;
  // The font, label start and indent that the current `widthKey` was made for; LabelEnds makes a
  // new key when any of them differs.
  HFONT keyFont = nullptr;
  int keyStart = 0, keyIndent = 0;
  // The line height of `lineFont`; forgotten when a font is set.
  HFONT lineFont = nullptr;
  int lineHeight = 0;
};

// A handle is the node's address.
HTREEITEM H(Node* n) { return reinterpret_cast<HTREEITEM>(n); }

// A handle becomes a node only when the pool owns that address; any other handle gives null, so
// message handlers refuse it.
Node* N(TreeState& s, HTREEITEM h) {
  auto* n = reinterpret_cast<Node*>(h);
  return s.nodes.Owns(n) ? n : nullptr;
}

bool Expanded(const Node* n) { return n->state & TVIS_EXPANDED; }

// A node is in the tree only while its parent's list holds it at `index`; after DeleteKids swaps a
// list away or Detach erases an entry, this is false even though `parent` stays set.
bool Attached(const Node* n) {
  return n->parent && n->index < n->parent->kids.size() && n->parent->kids[n->index] == n;
}

// The labels under `p` and its ancestors changed.
void ForgetWidest(Node* p) {
  // Zeroing every key up to the root makes each cached widest end on that path miss, since a key
  // of 0 never equals the tree's.
  for (; p; p = p->parent) p->widestKey = 0;
}

// The rows `k` takes: its own and those under it when expanded.
int RowsOf(const Node* k) { return 1 + (Expanded(k) ? k->rowsBelow : 0); }

// Adds `delta` rows under `p` and to each ancestor that shows them.
void AddRows(Node* p, int delta) {
  // Each node on the path gains the rows; the walk stops above the first node that is collapsed or
  // detached, because its rows are not shown further up. For example, inserting under a collapsed
  // `p` adds 1 to `p->rowsBelow` only. The root is never attached, so it always takes the delta
  // and ends the walk.
  for (; p; p = p->parent) {
    p->rowsBelow += delta;
    if (!Attached(p) || !Expanded(p)) return;
  }
}

void SetExpanded(Node* n, bool open) {
  if (open == Expanded(n)) return;
  // Opening adds the node's rows below to its ancestors and closing takes them away; e.g. a node
  // with 3 rows below under the root changes the root's count by 3. A detached node changes no
  // ancestor.
  AddRows(Attached(n) ? n->parent : nullptr, open ? n->rowsBelow : -n->rowsBelow);
  ForgetWidest(n->parent);
  if (open)
    n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  else
    n->state &= ~TVIS_EXPANDED;
}

// Brings `index` back in line with each child's place from `from` on, after an insert, erase or
// sort has shifted them.
void Renumber(Node* p, size_t from) {
  for (size_t i = from; i < p->kids.size(); ++i) p->kids[i]->index = i;
}

bool HasKids(HWND h, Node* n) {
  // With I_CHILDRENCALLBACK the parent is asked through TVN_GETDISPINFO on every call; a stored
  // count of 0 or 1 answers directly, and the default -2 follows the actual children.
  if (n->children == I_CHILDRENCALLBACK) {
    NMTVDISPINFO di{};
    di.item.mask = TVIF_CHILDREN;
    di.item.hItem = H(n);
    di.item.lParam = n->param;
    NotifyParentNm(h, &di.hdr, TVN_GETDISPINFO);
    return di.item.cChildren != 0;
  }
  if (n->children >= 0) return n->children != 0;
  return !n->kids.empty();
}

// The rows shown are the items whose ancestors are all expanded, in order.
int RowCount(const TreeState& s) { return s.root.rowsBelow; }

// The item at `row` of the rows under `parent`, or null.
Node* NodeAtRow(const Node* parent, int row) {
  // Walks the children, taking one row for each child and its rows below when expanded. With kids
  // A (expanded, 2 rows below) and B: row 0 is A, row 1 is A's first row, and row 3 ends with 0
  // left on reaching B.
  if (row < 0) return nullptr;
  for (Node* k : parent->kids) {
    if (row == 0) return k;
    --row;
    const int below = Expanded(k) ? k->rowsBelow : 0;
    if (row < below) return NodeAtRow(k, row);
    row -= below;
  }
  return nullptr;
}

Node* NodeAtRow(TreeState& s, int row) { return NodeAtRow(&s.root, row); }

// The row after the shown item `n`, or null.
Node* NextRow(Node* n) {
  // The first child when open; otherwise the next sibling of the nearest node on the way up that
  // has one, or null at the end of the rows.
  if (Expanded(n) && !n->kids.empty()) return n->kids[0];
  for (; Attached(n); n = n->parent)
    if (n->index + 1 < n->parent->kids.size()) return n->parent->kids[n->index + 1];
  return nullptr;
}

int Level(const Node* n) {
  int l = 0;
  // The root and its direct children are not counted, so a top-level item is level 0.
  for (const Node* p = n->parent; p && p->parent; p = p->parent) ++l;
  return l;
}

// The line height of the tree's font, found once per font.
int LineHeight(HWND h, TreeState& s) {
  // Measured again only when the tree's font handle changes; WM_SETFONT clears `lineFont` to force
  // this.
  const HFONT font = ControlFont(h);
  if (font != s.lineFont) {
    s.lineHeight = FontLineHeight(font);
    s.lineFont = font;
  }
  return s.lineHeight;
}

int ItemHeight(HWND h, TreeState& s) {
  // The larger of the line height plus 3 and the icon height plus 1; e.g. a 13-pixel line and
  // 16-pixel icons give 17.
  if (s.itemHeight) return s.itemHeight;
  int fh = LineHeight(h, s) + 3;
  int ix = 0, iy = 0;
  if (s.images) ImageList_GetIconSize(s.images, &ix, &iy);
  return std::max(fh, iy + 1);
}

int PageRows(HWND h, TreeState& s) {
  RECT c;
  GetClientRect(h, &c);
  // Only whole rows count, and never fewer than 1, so page moves always go somewhere.
  return std::max(1, static_cast<int>(c.bottom / ItemHeight(h, s)));
}

std::string TextOf(HWND h, Node* n) {
  if (!n->callbackText) return n->text;
  // The parent may write into this buffer or point `pszText` at its own text; both cases are
  // handled below.
  char buf[260] = {0};
  NMTVDISPINFO di{};
  di.item.mask = TVIF_TEXT;
  di.item.hItem = H(n);
  di.item.lParam = n->param;
  di.item.pszText = buf;
  di.item.cchTextMax = sizeof buf;
  NotifyParentNm(h, &di.hdr, TVN_GETDISPINFO);
  // When the parent filled the buffer, the text is read from it within its size.
  if (di.item.pszText == buf) return plat::TextInBuffer(buf, sizeof buf);
  return di.item.pszText ? std::string(di.item.pszText) : std::string();
}

// Where the top level's items start, with the horizontal scrolling.
int RootIndent(HWND h, TreeState& s) {
  DWORD st = StyleOf(h);
  // One indent is kept for the root's lines or buttons only with TVS_LINESATROOT together with
  // lines or buttons; the sideways scroll offset is taken off.
  return ((st & TVS_LINESATROOT) && (st & (TVS_HASLINES | TVS_HASBUTTONS)) ? s.indent : 0) - s.left;
}

int ImageWidth(TreeState& s) {
  int ix = 0, iy = 0;
  if (s.images) ImageList_GetIconSize(s.images, &ix, &iy);
  // The icon width plus a 3-pixel gap, or nothing without an image list.
  return s.images ? ix + 3 : 0;
}

bool Measured(const Node* n, HFONT font) {
  return !n->callbackText && n->labelWidth >= 0 && n->labelFont == font;
}

// The label's text width; a stored text is measured once per font. `dc`
// holds the font already, or is null for one of the tree's own.
int LabelWidth(HWND h, Node* n, HDC dc = nullptr) {
  const HFONT font = ControlFont(h);
  if (Measured(n, font)) return n->labelWidth;
  const bool own = dc == nullptr;
  HGDIOBJ old = nullptr;
  if (own) {
    dc = GetDC(h);
    old = SelectObject(dc, font);
  }
  std::string t = TextOf(h, n);
  SIZE sz{};
  GetTextExtentPoint32(dc, t.c_str(), static_cast<int>(t.size()), &sz);
  if (own) {
    SelectObject(dc, old);
    ReleaseDC(h, dc);
  }
  n->labelWidth = sz.cx;
  n->labelFont = font;
  return sz.cx;
}

void SetText(Node* n, std::string text) {
  n->text = std::move(text);
  // -1 forces a new measurement, and the ancestors' widest ends are forgotten since this label's
  // end is part of them.
  n->labelWidth = -1;
  ForgetWidest(n->parent);
}

RECT LabelRect(HWND h, TreeState& s, Node* n, int row) {
  int y = (row - s.top) * ItemHeight(h, s);
  // E.g. indent 19 with root lines, no scrolling, level 1 and 16-pixel icons: 19 + 19 + 19 + 2 =
  // 59. The rectangle adds 4 pixels of padding to the label width.
  int x = RootIndent(h, s) + Level(n) * s.indent + ImageWidth(s) + 2;
  return RECT{x, y, x + LabelWidth(h, n) + 4, y + ItemHeight(h, s)};
}

// The row of `n` among the rows shown, or -1 when it is not shown: the
// rows of the siblings before it and of theirs before each ancestor.
int RowOf(TreeState& s, Node* n) {
  int row = 0;
  // Each step adds the rows of the siblings before `c`, plus one for `c`'s parent when that is an
  // item. With A (expanded; a1, a2) and B at the top: RowOf(a2) is 1 + 1 from a1, then nothing
  // before A, so 2.
  for (Node* c = n; c != &s.root; c = c->parent) {
    if (!Attached(c)) return -1;
    Node* p = c->parent;
    if (p != &s.root) {
      if (!Expanded(p)) return -1;
      ++row;
    }
    for (size_t i = 0; i < c->index; ++i) row += RowsOf(p->kids[i]);
  }
  return row;
}

// Finds the right ends of labels for the sideways scroll range: at most
// the widest end, and that end itself where it lies beyond the inside. A
// label is measured only when the sure bound of its width may end beyond
// `limit`, the inside's width; otherwise it counts with that bound.
struct LabelEnds {
  HWND h;
  TreeState& s;
  // The tree's font at construction; every measurement and the character widths use it.
  HFONT font;
  int limit;
  // Got only when a label must be measured; the destructor releases it.
  HDC dc = nullptr;

  LabelEnds(HWND tree, TreeState& state, int inside, int start)
      : h(tree), s(state), font(ControlFont(tree)), limit(inside) {
    // A new key makes every item's cached widest end stale at once; this happens when the font,
    // the label start or the indent differs from the one the key was made for.
    if (font != s.keyFont || start != s.keyStart || s.indent != s.keyIndent) {
      // Wrapping past the largest value skips 0, which stays the forgotten mark.
      s.widthKey = s.widthKey + 1 ? s.widthKey + 1 : 1;
      s.keyFont = font;
      s.keyStart = start;
      s.keyIndent = s.indent;
    }
  }
  LabelEnds(const LabelEnds&) = delete;
  LabelEnds& operator=(const LabelEnds&) = delete;
  ~LabelEnds() {
    if (dc) ReleaseDC(h, dc);
  }

  HDC Dc() {
    if (!dc) {
      dc = GetDC(h);
      SelectObject(dc, font);
    }
    return dc;
  }

  bool CharsKnown() {
    // The character widths are read once per font; a failed read is kept too, so that font uses
    // measurement only.
    if (s.charFont != font) {
      s.charsKnown = GetCharWidth(Dc(), plat::kFirstSureChar, plat::kLastSureChar, s.chars.data());
      s.charFont = font;
    }
    return s.charsKnown;
  }

  // The right end of `k`'s label starting at `x`, or its sure bound when
  // that lies within the limit.
  int End(Node* k, int x) {
    // An unmeasured stored label whose sure bound ends within the limit is not measured. E.g. x
    // 40, bound 100, limit 200: 144 is returned. A negative bound is not used.
    if (!Measured(k, font) && !k->callbackText && CharsKnown()) {
      const long long sure = plat::SureTextWidth(k->text.data(), k->text.size(), s.chars);
      if (sure >= 0 && x + sure + 4 <= limit) return static_cast<int>(x + sure + 4);
    }
    // Otherwise the real width is used, measured in this struct's context unless already known.
    return x + LabelWidth(h, k, Measured(k, font) ? nullptr : Dc()) + 4;
  }

  // The widest end of the labels shown under `parent` were it expanded,
  // whose children start at `x`. It is kept unless a label is called back,
  // and holds for any limit it lies within and any not below the one it
  // was found for.
  int Widest(Node* parent, int x) {
    // A cached end holds while it lies within the new limit, or while the new limit is not below
    // the one it was found for. E.g. found as 150 for 200: a limit of 180 keeps it, one of 120
    // does not, since bounds used below 200 may then need measuring.
    if (parent->widestKey == s.widthKey && (parent->widest <= limit || limit >= parent->widestLimit))
      return parent->widest;
    int widest = 0;
    bool keep = true;
    for (Node* k : parent->kids) {
      widest = std::max(widest, End(k, x));
      // Called-back labels and an expanded child whose own result was not kept make this result
      // unkeepable.
      keep = keep && !k->callbackText;
      if (Expanded(k)) {
        widest = std::max(widest, Widest(k, x + s.indent));
        keep = keep && k->widestKey == s.widthKey;
      }
    }
    parent->widest = widest;
    parent->widestLimit = limit;
    // An unkeepable result is stored with key 0 so the next call walks these children again.
    parent->widestKey = keep ? s.widthKey : 0;
    return widest;
  }
};

int Inside(HWND h) {
  RECT c;
  GetClientRect(h, &c);
  // The client width, used as the limit for sure bounds.
  return c.right;
}

// Where the labels of level 0 start, unscrolled.
int LabelStart(HWND h, TreeState& s) { return RootIndent(h, s) + s.left + ImageWidth(s) + 2; }

// Sets the sideways scroll range for content `width` wide.
void SetHorzRange(HWND h, TreeState& s, int width) {
  RECT c;
  GetClientRect(h, &c);
  s.contentWidth = width;
  // The offset is kept within what the content allows; e.g. content 300 in a 200-wide inside
  // allows 0 to 100, with range 0–299 and page 200. Content no wider than the inside gives range
  // 0.
  s.left = std::clamp(s.left, 0, std::max(0, width - static_cast<int>(c.right)));
  SCROLLINFO si{sizeof si,
                SIF_RANGE | SIF_PAGE | SIF_POS,
                0,
                width > c.right ? width - 1 : 0,
                static_cast<UINT>(c.right),
                s.left,
                0};
  SetScrollInfo(h, SB_HORZ, &si, TRUE);
}

// A label wider than the tree is reached by scrolling sideways (unless
// TVS_NOHSCROLL).
void UpdateHorzScroll(HWND h, TreeState& s) {
  // With TVS_NOHSCROLL the offset stays 0 and the range is left as it is.
  if (StyleOf(h) & TVS_NOHSCROLL) {
    s.left = 0;
    return;
  }
  const int start = LabelStart(h, s);
  LabelEnds ends(h, s, Inside(h), start);
  SetHorzRange(h, s, ends.Widest(&s.root, start));
}

void UpdateVertScroll(HWND h, TreeState& s) {
  int rows = RowCount(s);
  int page = PageRows(h, s);
  // The top row is kept so the last page is full where possible; e.g. 50 rows and 20 per page
  // allow tops 0 to 30.
  s.top = std::clamp(s.top, 0, std::max(0, rows - page));
  SCROLLINFO si{
      sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, rows - 1), static_cast<UINT>(page), s.top, 0};
  SetScrollInfo(h, SB_VERT, &si, TRUE);
}

void UpdateScroll(HWND h, TreeState& s) {
  UpdateVertScroll(h, s);
  UpdateHorzScroll(h, s);
}

// Both scroll ranges first, so the offsets are bounded before the whole tree is repainted.
void Changed(HWND h, TreeState& s) {
  UpdateScroll(h, s);
  InvalidateRect(h, nullptr, TRUE);
}

void EnsureVisible(HWND h, TreeState& s, Node* n) {
  bool expanded = false;
  // Closed ancestors are opened directly, without TVN_ITEMEXPANDING or TVN_ITEMEXPANDED notices.
  for (Node* p = n->parent; p && p->parent; p = p->parent)
    if (!Expanded(p)) {
      SetExpanded(p, true);
      expanded = true;
    }
  int row = RowOf(s, n);
  int page = PageRows(h, s);
  // Scrolls by as little as possible: e.g. top 5, 10 rows per page and row 20 give top 11, putting
  // the item on the last row.
  if (row < s.top)
    s.top = row;
  else if (row >= s.top + page)
    s.top = row - page + 1;
  // The rows stay the same unless an ancestor opened: only the position moves.
  if (expanded) {
    Changed(h, s);
  } else {
    UpdateVertScroll(h, s);
    InvalidateRect(h, nullptr, TRUE);
  }
}

// Only handle, state and lParam go into notices; text and images are not filled.
void Fill(TVITEM* it, Node* n) {
  it->hItem = H(n);
  it->state = n->state;
  it->lParam = n->param;
  it->mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
}

// Selection by the user or by TVM_SELECTITEM; false when refused.
bool Select(HWND h, TreeState& s, Node* n, UINT action) {
  // Selecting the current item again sends no notices.
  if (n == s.selected) return true;
  NMTREEVIEW nm{};
  nm.action = action;
  if (s.selected) Fill(&nm.itemOld, s.selected);
  if (n) Fill(&nm.itemNew, n);
  // A nonzero answer to TVN_SELCHANGING refuses the change; the parent may also destroy the tree
  // during it, hence the window check.
  if (NotifyParentNm(h, &nm.hdr, TVN_SELCHANGING)) return false;
  if (!IsWindow(h)) return false;
  // The old item's bit is cleared only while the pool still owns it.
  if (s.selected && s.nodes.Owns(s.selected)) s.selected->state &= ~TVIS_SELECTED;
  s.selected = n;
  if (n) {
    n->state |= TVIS_SELECTED;
    EnsureVisible(h, s, n);
  }
  InvalidateRect(h, nullptr, FALSE);
  // TVN_SELCHANGED carries the same old and new items and action as the TVN_SELCHANGING before it.
  NMTREEVIEW done = nm;
  NotifyParentNm(h, &done.hdr, TVN_SELCHANGED);
  return true;
}

void DeleteKids(HWND h, TreeState& s, Node* n);

bool Expand(HWND h, TreeState& s, Node* n, UINT code, UINT action) {
  bool open = Expanded(n);
  // The low two bits give collapse, expand or toggle; TVE_COLLAPSERESET lets the call go on even
  // when the state already matches.
  UINT what = code & 3;
  bool want = what == TVE_TOGGLE ? !open : what == TVE_EXPAND;
  if (want == open && !(code & TVE_COLLAPSERESET)) return false;
  // An item without children (asked of the parent for I_CHILDRENCALLBACK) is never expanded.
  if (want && !HasKids(h, n)) return false;
  NMTREEVIEW nm{};
  nm.action = want ? TVE_EXPAND : TVE_COLLAPSE;
  Fill(&nm.itemNew, n);
  (void)action;
  // The expanding notices are sent only when the state really changes; a nonzero answer refuses
  // it.
  if (want != open && NotifyParentNm(h, &nm.hdr, TVN_ITEMEXPANDING)) return false;
  SetExpanded(n, want);
  // Collapsing over the selection moves it to the collapsed item, since the selected row would be
  // hidden.
  if (!want && s.selected) {
    for (Node* p = s.selected->parent; p; p = p->parent)
      if (p == n) {
        Select(h, s, n, TVC_UNKNOWN);
        break;
      }
  }
  // TVE_COLLAPSERESET deletes the children with their notices and clears TVIS_EXPANDEDONCE, so the
  // next expansion looks like the first.
  if (code & TVE_COLLAPSERESET) {
    DeleteKids(h, s, n);
    n->state &= ~TVIS_EXPANDEDONCE;
  }
  Changed(h, s);
  // Filled again so TVN_ITEMEXPANDED carries the new state.
  Fill(&nm.itemNew, n);
  if (want != open) NotifyParentNm(h, &nm.hdr, TVN_ITEMEXPANDED);
  return true;
}

void DeleteDetached(HWND h, TreeState& s, Node* n);

// Deletes every child of `n` in order, in one pass: the children leave the
// list at once, so each goes without a search of its siblings. A child a
// notice deleted already is passed over.
void DeleteKids(HWND h, TreeState& s, Node* n) {
  // The rows and widest ends go first, and the list is swapped away so every child fails Attached
  // before any notice runs.
  AddRows(n, -n->rowsBelow);
  ForgetWidest(n);
  std::vector<Node*> kids;
  kids.swap(n->kids);
  // The outermost deletion captures the notice target and id, so nested deletions started by
  // notices report to the same place.
  if (s.deleting++ == 0) {
    s.noticeTarget = NotifyTarget(h);
    s.noticeId = static_cast<UINT_PTR>(GetDlgCtrlID(h));
  }
  for (Node* k : kids)
    if (s.nodes.Owns(k) && !Attached(k)) DeleteDetached(h, s, k);
  --s.deleting;
}

// Gives the items' memory back once the tree is empty, unless a deletion
// is under way that still reads deleted items.
void ReleaseIfEmpty(TreeState& s) {
  // While a deletion is under way the pool keeps its memory, since deleted items are still read.
  if (!s.deleting) s.nodes.ReleaseIfEmpty();
}

// Deletes a node that its parent no longer lists, with its children.
void DeleteDetached(HWND h, TreeState& s, Node* n) {
  // Children go first, so their TVN_DELETEITEM notices come before their parent's.
  DeleteKids(h, s, n);
  NMTREEVIEW nm{};
  Fill(&nm.itemOld, n);
  if (s.deleting)
    NotifyNm(h, s.noticeTarget, s.noticeId, &nm.hdr, TVN_DELETEITEM);
  else
    NotifyParentNm(h, &nm.hdr, TVN_DELETEITEM);
  // Pointers into the tree are cleared before the memory goes back to the pool.
  if (s.selected == n) s.selected = nullptr;
  if (s.drop == n) s.drop = nullptr;
  if (s.editing == n) s.editing = nullptr;
  s.nodes.Delete(n);
}

// Takes `n` out of its parent's list.
void Detach(Node* n) {
  if (!Attached(n)) return;
  Node* p = n->parent;
  // The node's own row and its shown rows leave each ancestor that shows them; the following
  // siblings are renumbered after the erase.
  AddRows(p, -RowsOf(n));
  ForgetWidest(p);
  p->kids.erase(p->kids.begin() + static_cast<long>(n->index));
  Renumber(p, n->index);
}

void Delete(HWND h, TreeState& s, Node* n) {
  // Children go first while the node is still listed, so their rows leave the ancestors through
  // AddRows; Detach then removes just the node's own row.
  DeleteKids(h, s, n);
  if (!s.nodes.Owns(n)) return;  // a notice deleted it
  Detach(n);
  DeleteDetached(h, s, n);
}

// Shows a label inserted under shown rows in the sideways range: only a
// wider one changes it.
void WidenFor(HWND h, TreeState& s, Node* n) {
  // Only a label on a shown row can widen the content, and only an end beyond the current width
  // changes the range; a narrower label leaves it.
  if (StyleOf(h) & TVS_NOHSCROLL) return;
  for (Node* p = n->parent; p != &s.root; p = p->parent)
    if (!Attached(p) || !Expanded(p)) return;
  const int start = LabelStart(h, s);
  LabelEnds ends(h, s, Inside(h), start);
  const int end = ends.End(n, start + Level(n) * s.indent);
  if (end > s.contentWidth) SetHorzRange(h, s, end);
}

Node* Insert(HWND h, TreeState& s, const TVINSERTSTRUCT* ins) {
  if (!ins) return nullptr;
  // A null handle or TVI_ROOT inserts at the top level; an unknown handle fails without creating
  // an item.
  Node* parent = (!ins->hParent || ins->hParent == TVI_ROOT) ? &s.root : N(s, ins->hParent);
  if (!parent) return nullptr;
  Node* n = s.nodes.New();
  n->parent = parent;
  const TVITEM& it = ins->item;
  if (it.mask & TVIF_TEXT) {
    if (it.pszText == LPSTR_TEXTCALLBACK)
      n->callbackText = true;
    else if (it.pszText)
      SetText(n, it.pszText);
  }
  if (it.mask & TVIF_IMAGE) n->image = it.iImage;
  if (it.mask & TVIF_SELECTEDIMAGE) n->selImage = it.iSelectedImage;
  if (it.mask & TVIF_PARAM) n->param = it.lParam;
  // TVIS_SELECTED is dropped here, since selection goes only through Select.
  if (it.mask & TVIF_STATE) n->state = it.state & it.stateMask & ~TVIS_SELECTED;
  if (it.mask & TVIF_CHILDREN) n->children = it.cChildren;
  auto& kids = parent->kids;
  size_t at = kids.size();
  // TVI_FIRST puts it first; TVI_LAST, null, an unknown handle or an item of another parent puts
  // it last.
  if (ins->hInsertAfter == TVI_FIRST) {
    at = 0;
  } else if (ins->hInsertAfter == TVI_SORT) {
    at = 0;
    // With TVI_SORT it goes after every sibling whose text compares not greater,
    // case-insensitively; e.g. "apple", "Pear" with "banana" gives place 1, and equal texts keep
    // their insertion order.
    const std::string text = TextOf(h, n);
    while (at < kids.size() && lstrcmpi(TextOf(h, kids[at]).c_str(), text.c_str()) <= 0) ++at;
  } else if (ins->hInsertAfter != TVI_LAST && ins->hInsertAfter) {
    Node* after = N(s, ins->hInsertAfter);
    if (after && after->parent == parent && Attached(after)) at = after->index + 1;
  }
  kids.insert(kids.begin() + static_cast<long>(at), n);
  Renumber(parent, at);
  // A change in the row count means the new item is shown; only then can the vertical range or the
  // content width change.
  const int rows = RowCount(s);
  AddRows(parent, RowsOf(n));
  ForgetWidest(parent);
  // Only the new row, if shown, can change the ranges.
  if (RowCount(s) != rows) {
    UpdateVertScroll(h, s);
    WidenFor(h, s, n);
  }
  InvalidateRect(h, nullptr, TRUE);
  return n;
}

Node* NextVisible(TreeState& s, Node* n, int step) {
  // Only a shown item has neighbours here; a hidden one gives null.
  int r = RowOf(s, n);
  return r < 0 ? nullptr : NodeAtRow(s, r + step);
}

Node* Sibling(Node* n, int step) {
  if (!Attached(n)) return nullptr;
  const auto& k = n->parent->kids;
  // A step past either end gives null.
  const long pos = static_cast<long>(n->index) + step;
  return pos >= 0 && pos < static_cast<long>(k.size()) ? k[static_cast<size_t>(pos)] : nullptr;
}

bool HasNextSibling(const Node* n) { return Attached(n) && n->index + 1 < n->parent->kids.size(); }

Node* GetNext(HWND h, TreeState& s, UINT code, Node* n) {
  // These codes need no item; all others do.
  switch (code) {
    case TVGN_ROOT:
      return s.root.kids.empty() ? nullptr : s.root.kids[0];
    case TVGN_CARET:
      return s.selected;
    case TVGN_DROPHILITE:
      return s.drop;
    case TVGN_FIRSTVISIBLE:
      return NodeAtRow(s, s.top);
    case TVGN_LASTVISIBLE:
      return NodeAtRow(s, RowCount(s) - 1);
  }
  // TVGN_CHILD without an item gives the first top-level item.
  if (!n) return code == TVGN_CHILD ? GetNext(h, s, TVGN_ROOT, nullptr) : nullptr;
  switch (code) {
    case TVGN_NEXT:
      return Sibling(n, 1);
    case TVGN_PREVIOUS:
      return Sibling(n, -1);
    case TVGN_PARENT:
      // The root is not an item, so a top-level item has no parent.
      return n->parent == &s.root ? nullptr : n->parent;
    case TVGN_CHILD:
      return n->kids.empty() ? nullptr : n->kids[0];
    case TVGN_NEXTVISIBLE:
      return NextVisible(s, n, 1);
    case TVGN_PREVIOUSVISIBLE:
      return NextVisible(s, n, -1);
  }
  return nullptr;
}

UINT HitTest(HWND h, TreeState& s, POINT p, Node** out) {
  *out = nullptr;
  RECT c;
  GetClientRect(h, &c);
  // Points outside the client are classified before rows are looked up.
  if (p.y < 0) return TVHT_ABOVE;
  if (p.y >= c.bottom) return TVHT_BELOW;
  if (p.x < 0) return TVHT_TOLEFT;
  if (p.x >= c.right) return TVHT_TORIGHT;
  int row = s.top + p.y / ItemHeight(h, s);
  Node* n = NodeAtRow(s, row);
  if (!n) return TVHT_NOWHERE;
  *out = n;
  int x0 = RootIndent(h, s) + Level(n) * s.indent;
  // The button zone is the indent just left of the item's start; further left is indent. With
  // indent 19 at level 0 and root lines, 0–18 is the button zone, then the icon, then the label.
  if (p.x < x0 - s.indent) return TVHT_ONITEMINDENT;
  if (p.x < x0) return (StyleOf(h) & TVS_HASBUTTONS) && HasKids(h, n) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
  if (p.x < x0 + ImageWidth(s)) return TVHT_ONITEMICON;
  RECT label = LabelRect(h, s, n, row);
  if (p.x < label.right) return TVHT_ONITEMLABEL;
  return TVHT_ONITEMRIGHT;
}

void DrawButton(HDC dc, int cx, int cy, bool open) {
  // A 9-pixel box centred on the point, with a minus sign; a closed item also gets the vertical
  // stroke that makes it a plus.
  RECT b{cx - 4, cy - 4, cx + 5, cy + 5};
  FillRect(dc, &b, GetSysColorBrush(COLOR_WINDOW));
  FrameRect(dc, &b, GetSysColorBrush(COLOR_BTNSHADOW));
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, cx - 2, cy, nullptr);
  LineTo(dc, cx + 3, cy);
  if (!open) {
    MoveToEx(dc, cx, cy - 2, nullptr);
    LineTo(dc, cx, cy + 3);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

void PaintTreeview(HWND h, TreeState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT c;
  GetClientRect(h, &c);
  FillRect(dc, &c, GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(h));
  SetBkMode(dc, TRANSPARENT);
  DWORD style = StyleOf(h);
  bool focused = GetFocus() == h;
  int ih = ItemHeight(h, s);
  HPEN dots = CreatePen(PS_DOT, 1, GetSysColor(COLOR_BTNSHADOW));
  int row = s.top;
  // Rows are walked from the top row with NextRow until past the bottom or the end of the tree.
  for (Node* n = NodeAtRow(s, row); n; n = NextRow(n), ++row) {
    int y = (row - s.top) * ih;
    if (y > c.bottom) break;
    int x0 = RootIndent(h, s) + Level(n) * s.indent;
    int cy = y + ih / 2;
    bool hasKids = HasKids(h, n);
    // The dotted connector runs down to the next sibling, or only to the middle for a last child,
    // then across to the item.
    if ((style & TVS_HASLINES) && (n->parent != &s.root || (style & TVS_LINESATROOT))) {
      HGDIOBJ old = SelectObject(dc, dots);
      int lx = x0 - s.indent / 2;
      MoveToEx(dc, lx, y, nullptr);
      LineTo(dc, lx, HasNextSibling(n) ? y + ih : cy);
      MoveToEx(dc, lx, cy, nullptr);
      LineTo(dc, x0, cy);
      // Each ancestor with a later sibling continues its vertical line through this row.
      for (Node* p = n->parent; p && p->parent; p = p->parent)
        if (HasNextSibling(p)) {
          int px = RootIndent(h, s) + Level(p) * s.indent - s.indent / 2;
          MoveToEx(dc, px, y, nullptr);
          LineTo(dc, px, y + ih);
        }
      SelectObject(dc, old);
    }
    if ((style & TVS_HASBUTTONS) && hasKids && (n->parent != &s.root || (style & TVS_LINESATROOT)))
      DrawButton(dc, x0 - s.indent / 2, cy, Expanded(n));
    int x = x0;
    if (s.images) {
      int ix = 0, iy = 0;
      ImageList_GetIconSize(s.images, &ix, &iy);
      int img = n == s.selected ? n->selImage : n->image;
      ImageList_Draw(s.images, img, dc, x, y + (ih - iy) / 2, ILD_TRANSPARENT);
      x += ix + 3;
    }
    RECT label = LabelRect(h, s, n, row);
    // The selection is shown only when focused or with TVS_SHOWSELALWAYS; the drop target always
    // shows. Unfocused selection uses the button face colours.
    bool hot = n == s.drop || (n == s.selected && (focused || (style & TVS_SHOWSELALWAYS)));
    // The item being edited is not highlighted, as the edit window covers its label.
    if (hot && n != s.editing) {
      bool strong = focused || n == s.drop;
      FillRect(dc, &label, GetSysColorBrush(strong ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
      SetTextColor(dc, GetSysColor(strong ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    } else {
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    }
    std::string t = TextOf(h, n);
    // The text is centred vertically in the row by the font's line height.
    TextOut(dc, label.left + 2, y + (ih - LineHeight(h, s)) / 2, t.c_str(), static_cast<int>(t.size()));
    if (focused && n == s.selected) DrawFocusRect(dc, &label);
  }
  DeleteObject(dots);
  SelectObject(dc, oldFont);
  EndPaint(h, &ps);
}

// ---- Label editing ----

void EndEdit(HWND h, TreeState& s, bool cancel) {
  // EndEdit re-enters through the edit's focus loss when it is destroyed; `ending` makes that call
  // return.
  if (!s.edit || s.ending) return;
  s.ending = true;
  Node* n = s.editing;
  std::string text = WindowTextOf(s.edit);
  NMTVDISPINFO di{};
  bool renamed = false;
  if (n && s.nodes.Owns(n)) {
    Fill(&di.item, n);
    di.item.mask |= TVIF_TEXT;
    // A cancel sends a null text, so the parent cannot accept it.
    di.item.pszText = cancel ? nullptr : text.data();
    di.item.cchTextMax = static_cast<int>(text.size()) + 1;
    // The text is taken only when the parent answers nonzero, the edit was not cancelled, and the
    // item survived the notice; it then replaces any callback label.
    if (NotifyParentNm(h, &di.hdr, TVN_ENDLABELEDIT) && !cancel && s.nodes.Owns(n)) {
      SetText(n, text);
      n->callbackText = false;
      renamed = true;
    }
  }
  // The fields are cleared before destroying the edit, so nothing reached during destruction sees
  // an edit in progress.
  HWND e = s.edit;
  s.edit = nullptr;
  s.editing = nullptr;
  if (IsWindow(e)) DestroyWindow(e);
  s.ending = false;
  // The parent may have destroyed the tree during the notice.
  if (!IsWindow(h)) return;
  // A new label may change the sideways range.
  if (renamed)
    Changed(h, s);
  else
    InvalidateRect(h, nullptr, TRUE);
}

// Property names on the edit window holding the tree's handle and the edit's previous window
// procedure.
const char kTreeOfEdit[] = "MirtTreeOfEdit";
const char kEditProc[] = "MirtTreeEditProc";

LRESULT CALLBACK LabelEditProc(HWND e, UINT msg, WPARAM wp, LPARAM lp) {
  auto old = reinterpret_cast<WNDPROC>(GetProp(e, kEditProc));
  HWND tree = static_cast<HWND>(GetProp(e, kTreeOfEdit));
  TreeState* s = tree ? ControlState<TreeState>(tree) : nullptr;
  // Asking for all keys lets Enter and Escape reach the edit in a dialog.
  if (s && msg == WM_GETDLGCODE) return DLGC_WANTALLKEYS | CallWindowProc(old, e, msg, wp, lp);
  // Enter accepts and Escape cancels, then focus goes back to the tree.
  if (s && msg == WM_KEYDOWN && (wp == VK_RETURN || wp == VK_ESCAPE)) {
    EndEdit(tree, *s, wp == VK_ESCAPE);
    SetFocus(tree);
    return 0;
  }
  // The matching characters of Enter and Escape are swallowed, so the edit does not get them.
  if (s && msg == WM_CHAR && (wp == '\r' || wp == 27)) return 0;
  // Losing focus accepts the edit, after the edit has handled the message itself.
  if (s && msg == WM_KILLFOCUS) {
    LRESULT r = CallWindowProc(old, e, msg, wp, lp);
    EndEdit(tree, *s, false);
    return r;
  }
  return CallWindowProc(old, e, msg, wp, lp);
}

HWND EditLabel(HWND h, TreeState& s, Node* n) {
  if (!n) return nullptr;
  // An edit already open is ended with its text accepted before a new one starts.
  EndEdit(h, s, false);
  EnsureVisible(h, s, n);
  NMTVDISPINFO di{};
  Fill(&di.item, n);
  std::string t = TextOf(h, n);
  di.item.pszText = t.data();
  // A nonzero answer to TVN_BEGINLABELEDIT refuses the edit.
  if (NotifyParentNm(h, &di.hdr, TVN_BEGINLABELEDIT) || !IsWindow(h)) return nullptr;
  RECT r = LabelRect(h, s, n, RowOf(s, n));
  RECT c;
  GetClientRect(h, &c);
  s.editing = n;
  // The edit spans from the label's left to the inside's right edge, at least 40 pixels, and has
  // child id 1.
  s.edit = CreateWindowEx(0, "EDIT", t.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r.left,
                          r.top, std::max<int>(c.right - r.left, 40), r.bottom - r.top, h,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1)), nullptr, nullptr);
  SendMessage(s.edit, WM_SETFONT, reinterpret_cast<WPARAM>(ControlFont(h)), FALSE);
  SetProp(s.edit, kTreeOfEdit, h);
  // The previous procedure is stored before subclassing, so LabelEditProc can pass messages on.
  SetProp(s.edit, kEditProc, reinterpret_cast<HANDLE>(GetWindowLongPtr(s.edit, GWL_WNDPROC)));
  SetWindowLongPtr(s.edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditProc));
  SetFocus(s.edit);
  SendMessage(s.edit, EM_SETSEL, 0, -1);
  return s.edit;
}

// ---- Items by message ----

BOOL GetItem(HWND h, TreeState& s, TVITEM* it) {
  Node* n = it ? N(s, it->hItem) : nullptr;
  if (!n) return FALSE;
  if (it->mask & TVIF_TEXT) {
    std::string t = TextOf(h, n);
    // The text is copied truncated to the caller's buffer; a null buffer or zero size copies
    // nothing.
    if (it->pszText && it->cchTextMax > 0) lstrcpyn(it->pszText, t.c_str(), it->cchTextMax);
  }
  if (it->mask & TVIF_IMAGE) it->iImage = n->image;
  if (it->mask & TVIF_SELECTEDIMAGE) it->iSelectedImage = n->selImage;
  if (it->mask & TVIF_PARAM) it->lParam = n->param;
  // A stateMask of 0 returns all state bits.
  if (it->mask & TVIF_STATE) it->state = n->state & (it->stateMask ? it->stateMask : 0xFFFFFFFF);
  if (it->mask & TVIF_CHILDREN)
    it->cChildren = n->children == I_CHILDRENCALLBACK ? I_CHILDRENCALLBACK : (HasKids(h, n) ? 1 : 0);
  return TRUE;
}

BOOL SetItem(HWND h, TreeState& s, const TVITEM* it) {
  Node* n = it ? N(s, it->hItem) : nullptr;
  if (!n) return FALSE;
  // Only a new label or rows shown or hidden change the scroll ranges.
  bool reshaped = false;
  if (it->mask & TVIF_TEXT) {
    n->callbackText = it->pszText == LPSTR_TEXTCALLBACK;
    SetText(n, n->callbackText || !it->pszText ? std::string() : it->pszText);
    reshaped = true;
  }
  if (it->mask & TVIF_IMAGE) n->image = it->iImage;
  if (it->mask & TVIF_SELECTEDIMAGE) n->selImage = it->iSelectedImage;
  if (it->mask & TVIF_PARAM) n->param = it->lParam;
  if (it->mask & TVIF_CHILDREN) n->children = it->cChildren;
  if (it->mask & TVIF_STATE) {
    // The selected and expanded bits are kept out of the plain copy: expansion must go through
    // SetExpanded to keep the row counts, and selection through Select.
    UINT mask = it->stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED);
    n->state = (n->state & ~mask) | (it->state & mask);
    if ((it->stateMask & TVIS_EXPANDED) && Expanded(n) != ((it->state & TVIS_EXPANDED) != 0)) {
      // SetExpanded sets TVIS_EXPANDEDONCE when opening, so it is cleared again if it was not set
      // before.
      const bool once = n->state & TVIS_EXPANDEDONCE;
      SetExpanded(n, it->state & TVIS_EXPANDED);
      if (!once) n->state &= ~TVIS_EXPANDEDONCE;
      reshaped = true;
    }
    // Only setting TVIS_SELECTED acts, by selecting the item.
    if ((it->stateMask & TVIS_SELECTED) && (it->state & TVIS_SELECTED)) Select(h, s, n, TVC_UNKNOWN);
  }
  if (reshaped)
    Changed(h, s);
  else
    InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

void Sort(HWND h, Node* parent, bool recurse, const std::function<bool(Node*, Node*)>& less) {
  // A stable sort keeps equal items in their order; only order changes, so the row counts stay
  // valid.
  std::stable_sort(parent->kids.begin(), parent->kids.end(), less);
  Renumber(parent, 0);
  if (recurse)
    for (Node* k : parent->kids) Sort(h, k, true, less);
}

LRESULT Command(HWND h, TreeState& s, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case TVM_INSERTITEM:
      // A null or unknown parent handle gives a null result.
      return reinterpret_cast<LRESULT>(H(Insert(h, s, reinterpret_cast<TVINSERTSTRUCT*>(lp))));
    case TVM_DELETEITEM: {
      auto item = reinterpret_cast<HTREEITEM>(lp);
      // A null handle or TVI_ROOT deletes every item.
      if (!item || item == TVI_ROOT) {
        DeleteKids(h, s, &s.root);
      } else if (Node* n = N(s, item)) {
        Delete(h, s, n);
      } else {
        return FALSE;
      }
      ReleaseIfEmpty(s);
      Changed(h, s);
      return TRUE;
    }
    case TVM_EXPAND: {
      Node* n = N(s, reinterpret_cast<HTREEITEM>(lp));
      return n && Expand(h, s, n, static_cast<UINT>(wp), TVC_UNKNOWN);
    }
    case TVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lp);
      // The item's handle is read from the start of the caller's RECT; a hidden item or unknown
      // handle fails.
      Node* n = r ? N(s, *reinterpret_cast<HTREEITEM*>(r)) : nullptr;
      int row = n ? RowOf(s, n) : -1;
      if (row < 0) return FALSE;
      // A nonzero wParam gives only the label's rectangle; zero gives the whole row across the
      // client.
      if (wp) {
        *r = LabelRect(h, s, n, row);
      } else {
        RECT c;
        GetClientRect(h, &c);
        int ih = ItemHeight(h, s);
        *r = RECT{0, (row - s.top) * ih, c.right, (row - s.top + 1) * ih};
      }
      return TRUE;
    }
    case TVM_GETCOUNT:
      // The number of items held in the pool.
      return static_cast<LRESULT>(s.nodes.Size());
    case TVM_GETINDENT:
      return s.indent;
    case TVM_SETINDENT:
      s.indent = std::max(static_cast<int>(wp), 4);
      Changed(h, s);
      return 0;
    case TVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wp == TVSIL_STATE ? s.stateImages : s.images);
    case TVM_SETIMAGELIST: {
      // Returns the previous list; the ranges and heights follow the new one.
      HIMAGELIST& slot = wp == TVSIL_STATE ? s.stateImages : s.images;
      HIMAGELIST old = slot;
      slot = reinterpret_cast<HIMAGELIST>(lp);
      Changed(h, s);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM:
      return reinterpret_cast<LRESULT>(
          H(GetNext(h, s, static_cast<UINT>(wp), N(s, reinterpret_cast<HTREEITEM>(lp)))));
    case TVM_SELECTITEM: {
      Node* n = N(s, reinterpret_cast<HTREEITEM>(lp));
      // A null handle is allowed, clearing the selection or drop target; an unknown nonzero handle
      // fails.
      if (!n && lp) return FALSE;
      if (wp == TVGN_CARET) return Select(h, s, n, TVC_UNKNOWN);
      if (wp == TVGN_DROPHILITE) {
        if (s.drop) s.drop->state &= ~TVIS_DROPHILITED;
        s.drop = n;
        if (n) n->state |= TVIS_DROPHILITED;
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
      }
      // The item is made visible and put on top; Changed then bounds the top, so near the end it
      // may not be the first row.
      if (wp == TVGN_FIRSTVISIBLE && n) {
        EnsureVisible(h, s, n);
        s.top = RowOf(s, n);
        Changed(h, s);
        return TRUE;
      }
      return FALSE;
    }
    case TVM_GETITEM:
      return GetItem(h, s, reinterpret_cast<TVITEM*>(lp));
    case TVM_SETITEM:
      return SetItem(h, s, reinterpret_cast<TVITEM*>(lp));
    case TVM_EDITLABEL:
      return reinterpret_cast<LRESULT>(EditLabel(h, s, N(s, reinterpret_cast<HTREEITEM>(lp))));
    case TVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(s.edit);
    case TVM_ENDEDITLABELNOW:
      EndEdit(h, s, wp != 0);
      return TRUE;
    case TVM_GETVISIBLECOUNT:
      return PageRows(h, s);
    case TVM_HITTEST: {
      auto* ht = reinterpret_cast<TVHITTESTINFO*>(lp);
      if (!ht) return 0;
      Node* n;
      ht->flags = HitTest(h, s, ht->pt, &n);
      ht->hItem = H(n);
      return reinterpret_cast<LRESULT>(H(n));
    }
    case TVM_SORTCHILDREN: {
      Node* p = (!lp || reinterpret_cast<HTREEITEM>(lp) == TVI_ROOT) ? &s.root
                                                                     : N(s, reinterpret_cast<HTREEITEM>(lp));
      if (!p) return FALSE;
      // A nonzero wParam sorts the whole subtree by text, case-insensitively.
      Sort(h, p, wp != 0,
           [&](Node* a, Node* b) { return lstrcmpi(TextOf(h, a).c_str(), TextOf(h, b).c_str()) < 0; });
      Changed(h, s);
      return TRUE;
    }
    case TVM_SORTCHILDRENCB: {
      auto* cb = reinterpret_cast<TVSORTCB*>(lp);
      if (!cb || !cb->lpfnCompare) return FALSE;
      Node* p = (!cb->hParent || cb->hParent == TVI_ROOT) ? &s.root : N(s, cb->hParent);
      if (!p) return FALSE;
      // The callback compares the items' lParam values, one level only.
      Sort(h, p, false,
           [&](Node* a, Node* b) { return cb->lpfnCompare(a->param, b->param, cb->lParam) < 0; });
      Changed(h, s);
      return TRUE;
    }
    case TVM_ENSUREVISIBLE: {
      Node* n = N(s, reinterpret_cast<HTREEITEM>(lp));
      if (!n) return FALSE;
      EnsureVisible(h, s, n);
      return TRUE;
    }
    case TVM_SETITEMHEIGHT: {
      int old = ItemHeight(h, s);
      // -1 goes back to the height from the font and images; the old height is returned.
      s.itemHeight = static_cast<short>(wp) == -1 ? 0 : static_cast<int>(wp);
      Changed(h, s);
      return old;
    }
    case TVM_GETITEMHEIGHT:
      return ItemHeight(h, s);
  }
  return 0;
}

bool KeyDown(HWND h, TreeState& s, WPARAM vk) {
  NMTVKEYDOWN kd{};
  kd.wVKey = static_cast<WORD>(vk);
  // A nonzero answer to TVN_KEYDOWN consumes the key; the parent may also destroy the tree.
  if (NotifyParentNm(h, &kd.hdr, TVN_KEYDOWN) || !IsWindow(h)) return true;
  Node* n = s.selected;
  const int rows = RowCount(s);
  if (rows == 0) return true;
  // With rows but no selection, any handled key selects the first row.
  if (!n) return Select(h, s, NodeAtRow(s, 0), TVC_BYKEYBOARD), true;
  int row = RowOf(s, n);
  // Targets are kept within the rows; e.g. row 3 with 10 rows per page and Page Up gives -6, so
  // row 0.
  auto go = [&](int r) { Select(h, s, NodeAtRow(s, std::clamp(r, 0, rows - 1)), TVC_BYKEYBOARD); };
  switch (vk) {
    case VK_UP:
      go(row - 1);
      break;
    case VK_DOWN:
      go(row + 1);
      break;
    case VK_PRIOR:
      go(row - PageRows(h, s) + 1);
      break;
    case VK_NEXT:
      go(row + PageRows(h, s) - 1);
      break;
    case VK_HOME:
      go(0);
      break;
    case VK_END:
      go(rows - 1);
      break;
    case VK_LEFT:
      // Left collapses an open item, otherwise moves to its parent; Right expands a closed item,
      // otherwise moves to its first child.
      if (Expanded(n) && HasKids(h, n))
        Expand(h, s, n, TVE_COLLAPSE, TVC_BYKEYBOARD);
      else if (n->parent != &s.root)
        Select(h, s, n->parent, TVC_BYKEYBOARD);
      break;
    case VK_BACK:
      if (n->parent != &s.root) Select(h, s, n->parent, TVC_BYKEYBOARD);
      break;
    case VK_RIGHT:
      if (!Expanded(n) && HasKids(h, n))
        Expand(h, s, n, TVE_EXPAND, TVC_BYKEYBOARD);
      else if (!n->kids.empty())
        Select(h, s, n->kids[0], TVC_BYKEYBOARD);
      break;
    case VK_ADD:
      Expand(h, s, n, TVE_EXPAND, TVC_BYKEYBOARD);
      break;
    case VK_SUBTRACT:
      Expand(h, s, n, TVE_COLLAPSE, TVC_BYKEYBOARD);
      break;
    case VK_F2:
      if (StyleOf(h) & TVS_EDITLABELS) EditLabel(h, s, n);
      break;
    case VK_RETURN: {
      NMHDR nm{};
      NotifyParentNm(h, &nm, NM_RETURN);
      break;
    }
    default:
      // Other keys are not handled and go to DefWindowProc.
      return false;
  }
  return true;
}

void ButtonDown(HWND h, TreeState& s, LPARAM lp, bool right) {
  // Taking focus may run code that destroys the tree.
  if (GetFocus() != h) SetFocus(h);
  if (!IsWindow(h)) return;
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  Node* n;
  UINT where = HitTest(h, s, p, &n);
  if (right) {
    NMHDR nm{};
    // A nonzero answer to NM_RCLICK suppresses WM_CONTEXTMENU, which gets screen coordinates.
    if (!NotifyParentNm(h, &nm, NM_RCLICK) && IsWindow(h)) {
      POINT sp = p;
      ClientToScreen(h, &sp);
      SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(sp.x, sp.y));
    }
    return;
  }
  // A click on a button toggles the item and sends no NM_CLICK.
  if (n && where == TVHT_ONITEMBUTTON) {
    Expand(h, s, n, TVE_TOGGLE, TVC_BYMOUSE);
    return;
  }
  // Only a hit on the item itself is pressed; `pressedWasSelected` is taken before Select changes
  // the selection.
  s.pressed = n && (where & TVHT_ONITEM) ? n : nullptr;
  s.pressedWasSelected = n == s.selected;
  s.pressAt = p;
  if (s.pressed) {
    Select(h, s, n, TVC_BYMOUSE);
    // Capture lets the drag test and the release reach the tree outside its client.
    SetCapture(h);
  }
  NMHDR nm{};
  NotifyParentNm(h, &nm, NM_CLICK);
}

LRESULT CALLBACK TreeProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT fontResult;
  // A new font makes the line height and the scroll ranges stale.
  if (HandleFontMessage(h, msg, wp, lp, &fontResult)) {
    // The rows' height and the labels' widths follow a new font.
    if (msg == WM_SETFONT)
      if (auto* st = ControlState<TreeState>(h)) {
        st->lineFont = nullptr;
        UpdateScroll(h, *st);
      }
    return fontResult;
  }
  TreeState* s;
  LRESULT answered;
  // Messages this answers return here; past it `s` is used as this tree's state.
  if (PaintedControlMessage(h, msg, wp, lp, &s, &answered, PaintTreeview)) return answered;
  // All TVM_* messages in this range go to Command.
  if (msg >= TV_FIRST && msg <= TVM_GETITEMHEIGHT) return Command(h, *s, msg, wp, lp);
  switch (msg) {
    case WM_DESTROY: {
      // The edit is cancelled and every item deleted with its notices before the window goes.
      EndEdit(h, *s, true);
      DeleteKids(h, *s, &s->root);
      ReleaseIfEmpty(*s);
      return DefWindowProc(h, msg, wp, lp);
    }
    case WM_SIZE:
      UpdateScroll(h, *s);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      InvalidateRect(h, nullptr, FALSE);
      NMHDR nm{};
      NotifyParentNm(h, &nm, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      return 0;
    }
    case WM_KEYDOWN:
      if (KeyDown(h, *s, wp)) return 0;
      break;
    case WM_CHAR: {
      // Control characters are ignored.
      if (wp < ' ') return 0;
      const int rows = RowCount(*s);
      const int start = s->selected ? RowOf(*s, s->selected) : -1;
      int want = mirt::ToUpper1252(static_cast<unsigned char>(wp));
      Node* n = start >= 0 ? s->selected : nullptr;
      // A search from the row after the selection, wrapping to the first row and trying each row
      // at most once, for a label whose first character matches case-insensitively; e.g. rows A,
      // b, C with A selected and 'c' typed tries b, then C.
      for (int k = 1; k <= rows; ++k) {
        n = n ? NextRow(n) : nullptr;
        if (!n) n = NodeAtRow(*s, 0);
        std::string t = TextOf(h, n);
        if (!t.empty() && mirt::ToUpper1252(static_cast<unsigned char>(t[0])) == want) {
          Select(h, *s, n, TVC_BYKEYBOARD);
          break;
        }
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
      ButtonDown(h, *s, lp, false);
      return 0;
    case WM_RBUTTONDOWN:
      ButtonDown(h, *s, lp, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s->pressed && GetCapture() == h && (wp & MK_LBUTTON) && !(StyleOf(h) & TVS_DISABLEDRAGDROP)) {
        int dx = GET_X_LPARAM(lp) - s->pressAt.x, dy = GET_Y_LPARAM(lp) - s->pressAt.y;
        // A drag starts once the mouse has moved at least 4 pixels from where it was pressed.
        if (dx * dx + dy * dy >= 16) {
          Node* n = s->pressed;
          s->pressed = nullptr;
          ReleaseCapture();
          NMTREEVIEW nm{};
          nm.action = TVC_BYMOUSE;
          Fill(&nm.itemNew, n);
          nm.ptDrag = POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
          NotifyParentNm(h, &nm.hdr, TVN_BEGINDRAG);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (s->pressed) {
        Node* n = s->pressed;
        s->pressed = nullptr;
        ReleaseCapture();
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        Node* at;
        // Releasing on the label of an item that was already selected when pressed starts editing
        // with TVS_EDITLABELS.
        if (s->pressedWasSelected && (StyleOf(h) & TVS_EDITLABELS) &&
            HitTest(h, *s, p, &at) == TVHT_ONITEMLABEL && at == n)
          EditLabel(h, *s, n);
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      NMHDR nm{};
      // A nonzero answer to NM_DBLCLK suppresses the toggle.
      if (NotifyParentNm(h, &nm, NM_DBLCLK) || !IsWindow(h)) return 0;
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      Node* n;
      if (HitTest(h, *s, p, &n) & (TVHT_ONITEM | TVHT_ONITEMBUTTON))
        Expand(h, *s, n, TVE_TOGGLE, TVC_BYMOUSE);
      return 0;
    }
    case WM_VSCROLL: {
      // Changed bounds the top row.
      s->top = ScrolledTop(wp, s->top, PageRows(h, *s), 1 << 30);
      Changed(h, *s);
      return 0;
    }
    case WM_HSCROLL: {
      // Changed bounds the offset.
      constexpr int kHorzLine = 8;
      RECT c;
      GetClientRect(h, &c);
      const WORD code = LOWORD(wp);
      // Line steps move 8 pixels; other codes go through ScrolledTop with the client width as
      // page.
      s->left = code == SB_LINELEFT    ? s->left - kHorzLine
                : code == SB_LINERIGHT ? s->left + kHorzLine
                                       : ScrolledTop(wp, s->left, c.right, 1 << 30);
      Changed(h, *s);
      return 0;
    }
    case WM_MOUSEWHEEL:
      // Each 120 of wheel delta moves three rows; e.g. 240 moves the top up 6, and Changed bounds
      // the result.
      s->top -= 3 * static_cast<short>(HIWORD(wp)) / 120;
      Changed(h, *s);
      return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive.
void RegisterTree() { RegisterControlClass(WC_TREEVIEW, TreeProc, CS_DBLCLKS, IDC_ARROW); }
// The class is added through AddSystemClass; the bool holds its result.
const bool kTreeviewRegistered = AddSystemClass(&RegisterTree);

}  // namespace
}  // namespace mirt_ui
