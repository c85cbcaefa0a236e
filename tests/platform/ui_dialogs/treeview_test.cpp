// The tree view through CTreeCtrl: insertion order and sorting, navigation,
// expanding with its notifications, selection by keys and mouse, in-place
// label editing, deletion.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../ui/ui_test_support.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/afxctrl.h"
#include "tests/support/test_support.h"

namespace {

// Notice names in arrival order, compared whole by the tests. SetUp empties it, and a test empties
// it again after setup steps whose own notices it does not check.
std::vector<std::string> g_events;
// The answer to TVN_ENDLABELEDIT: true lets the typed text become the label, false keeps the old
// one.
bool g_acceptEdit = true;
// The answer to TVN_ITEMEXPANDING. Nonzero refuses the expand or collapse.
bool g_vetoExpand = false;
// The data of each deleted item in notice order; the notice for the item
// whose data is g_deleteTrigger deletes g_deleteAlso.
std::vector<LPARAM> g_deletedData;
// -1 matches none of the data these tests give items, so by default no notice deletes anything.
LPARAM g_deleteTrigger = -1;
// The item deleted from inside the trigger's notice. Null until a test names one.
HTREEITEM g_deleteAlso = nullptr;

// The tree's parent window procedure. It records each notice, answers the two veto questions from
// the globals, supplies callback text, and lets every other message go to DefWindowProc.
LRESULT CALLBACK TreeParent(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(l);
    switch (hdr->code) {
      case TVN_SELCHANGING:
        g_events.push_back("selchanging");
        break;
      case TVN_SELCHANGED: {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(l);
        g_events.push_back(std::string("selchanged ") + std::to_string(nm->action));
        break;
      }
      case TVN_ITEMEXPANDING:
        g_events.push_back("expanding");
        // TRUE refuses the change. In ExpandingNotifiesAndCanBeRefused, this makes Expand return
        // FALSE, and no "expanded" follows.
        return g_vetoExpand;
      case TVN_ITEMEXPANDED:
        g_events.push_back("expanded");
        break;
      case TVN_BEGINLABELEDIT:
        g_events.push_back("beginedit");
        break;
      case TVN_ENDLABELEDIT: {
        auto* di = reinterpret_cast<NMTVDISPINFO*>(l);
        g_events.push_back(std::string("endedit ") + (di->item.pszText ? di->item.pszText : "(cancel)"));
        // With false, the tree keeps its old text even though the notice carried the new one. The
        // second LabelEditing case shows this.
        return g_acceptEdit;
      }
      case TVN_DELETEITEM: {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(l);
        g_events.push_back("delete");
        // itemOld.lParam carries the data of the item being deleted, which identifies it after its
        // handle is gone.
        g_deletedData.push_back(nm->itemOld.lParam);
        // This nested deletion runs while the tree is still deleting the parent. The test expects
        // the target reported at that moment and never again.
        if (nm->itemOld.lParam == g_deleteTrigger)
          SendMessage(hdr->hwndFrom, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(g_deleteAlso));
        break;
      }
      case TVN_GETDISPINFO: {
        auto* di = reinterpret_cast<NMTVDISPINFO*>(l);
        // The text is filled only when asked for, and bounded by the tree's own buffer size. Any
        // item whose text is LPSTR_TEXTCALLBACK reads "called back".
        if (di->item.mask & TVIF_TEXT) lstrcpyn(di->item.pszText, "called back", di->item.cchTextMax);
        break;
      }
    }
    // Every other notice, and every one that breaks out of the switch, answers 0.
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The parent uses TreeParent, so all of the tree's notices reach the recorder.
    top_ = ui_test::MakeTop(300, 300, WS_POPUP | WS_VISIBLE, TreeParent);
    // TVS_EDITLABELS is required for EditLabel in the editing tests. The control id is 5.
    ASSERT_TRUE(tree_.Create(
        WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS,
        CRect(0, 0, 200, 200), CWnd::FromHandle(top_), 5));
    // The globals are reset after Create, so each test starts with an empty record and the default
    // answers, whatever the previous test left.
    g_events.clear();
    g_acceptEdit = true;
    g_vetoExpand = false;
    g_deletedData.clear();
    g_deleteTrigger = -1;
    g_deleteAlso = nullptr;
  }
  void TearDown() override {
    // The tree is destroyed before its parent window.
    tree_.DestroyWindow();
    DestroyWindow(top_);
  }
  HWND top_ = nullptr;
  CTreeCtrl tree_;
};

TEST_F(TreeTest, StructureAndNavigation) {
  HTREEITEM a = tree_.InsertItem("a");
  HTREEITEM c = tree_.InsertItem("c");
  // TVI_SORT places b among the root siblings by text: after a, before c.
  HTREEITEM b = tree_.InsertItem("b", TVI_ROOT, TVI_SORT);
  // TVI_FIRST puts "first" ahead of the sorted ones, giving first, a, b, c.
  HTREEITEM first = tree_.InsertItem("first", TVI_ROOT, TVI_FIRST);
  HTREEITEM a1 = tree_.InsertItem("a1", a);
  // a2 goes after a1 under a, so a has two children and the tree six items.
  HTREEITEM a2 = tree_.InsertItem("a2", a, a1);
  EXPECT_EQ(tree_.GetCount(), 6u);
  std::vector<std::string> roots;
  for (HTREEITEM i = tree_.GetRootItem(); i; i = tree_.GetNextSiblingItem(i))
    roots.push_back((LPCSTR)tree_.GetItemText(i));
  EXPECT_EQ(roots, (std::vector<std::string>{"first", "a", "b", "c"}));
  EXPECT_EQ(tree_.GetChildItem(a), a1);
  EXPECT_EQ(tree_.GetNextSiblingItem(a1), a2);
  EXPECT_EQ(tree_.GetParentItem(a2), a);
  EXPECT_EQ(tree_.GetParentItem(a), nullptr);
  EXPECT_EQ(tree_.GetPrevSiblingItem(b), a);
  EXPECT_TRUE(tree_.ItemHasChildren(a));
  EXPECT_FALSE(tree_.ItemHasChildren(c));
  // Collapsed children are not visible rows.
  EXPECT_EQ(tree_.GetNextVisibleItem(a), b);
  // Only after expanding does a's first child become the next shown row.
  tree_.Expand(a, TVE_EXPAND);
  EXPECT_EQ(tree_.GetNextVisibleItem(a), a1);
  EXPECT_EQ(tree_.GetItemState(a, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));
  tree_.SetItemData(a2, 42);
  EXPECT_EQ(tree_.GetItemData(a2), 42u);
  // With LPSTR_TEXTCALLBACK, every read of the text asks the parent through TVN_GETDISPINFO.
  tree_.SetItemText(c, LPSTR_TEXTCALLBACK);
  EXPECT_STREQ(tree_.GetItemText(c), "called back");
  (void)first;
}

TEST_F(TreeTest, ExpandingNotifiesAndCanBeRefused) {
  HTREEITEM a = tree_.InsertItem("a");
  tree_.InsertItem("a1", a);
  HTREEITEM leaf = tree_.InsertItem("leaf");
  // Toggling a collapsed item expands it, recording "expanding" and "expanded".
  EXPECT_TRUE(tree_.Expand(a, TVE_TOGGLE));
  // The leaf sends no notice at all, which is why the final record holds only three entries.
  EXPECT_FALSE(tree_.Expand(leaf, TVE_EXPAND));  // nothing to show
  g_vetoExpand = true;
  // The veto leaves a expanded, and only "expanding" is recorded for the collapse.
  EXPECT_FALSE(tree_.Expand(a, TVE_COLLAPSE));
  EXPECT_TRUE(tree_.GetItemState(a, TVIS_EXPANDED));
  EXPECT_EQ(g_events, (std::vector<std::string>{"expanding", "expanded", "expanding"}));
}

TEST_F(TreeTest, KeysAndMouseSelect) {
  HTREEITEM a = tree_.InsertItem("a");
  HTREEITEM a1 = tree_.InsertItem("a1", a);
  HTREEITEM b = tree_.InsertItem("b");
  // a is selected before the key steps, so the first Right acts on a.
  tree_.SelectItem(a);
  g_events.clear();
  tree_.SetFocus();
  struct Step {
    WPARAM key;
    HTREEITEM selected;
    bool expanded;
  };
  // Trace: Right on collapsed a expands it and keeps the selection. Right on expanded a moves to
  // a1. Down goes to the next shown row, b. Up returns to a1. Left on a child selects its parent
  // a. Left on expanded a collapses it.
  const Step steps[] = {{VK_RIGHT, a, true}, {VK_RIGHT, a1, true}, {VK_DOWN, b, true},
                        {VK_UP, a1, true},   {VK_LEFT, a, true},   {VK_LEFT, a, false}};
  for (const Step& s : steps) {
    tree_.SendMessage(WM_KEYDOWN, s.key, 0);
    EXPECT_EQ(tree_.GetSelectedItem(), s.selected) << s.key;
    EXPECT_EQ(tree_.GetItemState(a, TVIS_EXPANDED) != 0, s.expanded) << s.key;
  }
  RECT r;
  // TRUE asks for the label's rectangle only, so a point 2 px inside it hits the label itself.
  ASSERT_TRUE(tree_.GetItemRect(b, &r, TRUE));
  UINT flags = 0;
  EXPECT_EQ(tree_.HitTest(CPoint(r.left + 2, r.top + 2), &flags), b);
  EXPECT_EQ(flags, static_cast<UINT>(TVHT_ONITEMLABEL));
  g_events.clear();
  tree_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 2, r.top + 2));
  tree_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(r.left + 2, r.top + 2));
  EXPECT_EQ(tree_.GetSelectedItem(), b);
  // A click gives exactly one selchanging and one selchanged, whose action 1 is TVC_BYMOUSE.
  EXPECT_EQ(g_events, (std::vector<std::string>{"selchanging", "selchanged 1"}));
}

TEST_F(TreeTest, LabelEditing) {
  HTREEITEM a = tree_.InsertItem("old");
  struct Case {
    bool accept;
    WPARAM key;
    const char* typed;
    const char* result;
    const char* event;
  };
  // Case 1: accepted Enter renames to "new". Case 2: refused Enter keeps "new", though the notice
  // carried "other". Case 3: Escape sends a null text, shown as "(cancel)", and the label stays.
  const Case cases[] = {{true, VK_RETURN, "new", "new", "endedit new"},
                        {false, VK_RETURN, "other", "new", "endedit other"},
                        {true, VK_ESCAPE, "gone", "new", "endedit (cancel)"}};
  for (const Case& c : cases) {
    g_events.clear();
    g_acceptEdit = c.accept;
    // EditLabel sends TVN_BEGINLABELEDIT and returns the edit control placed over the label.
    CEdit* edit = tree_.EditLabel(a);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(tree_.GetEditControl()->m_hWnd, edit->m_hWnd);
    // The handle is kept because the key sent to it ends editing and destroys the window, which is
    // checked next.
    HWND e = edit->m_hWnd;
    ::SetWindowText(e, c.typed);
    ::SendMessage(e, WM_KEYDOWN, c.key, 0);
    EXPECT_FALSE(::IsWindow(e));
    EXPECT_STREQ(tree_.GetItemText(a), c.result);
    EXPECT_EQ(g_events, (std::vector<std::string>{"beginedit", c.event}));
  }
}

TEST_F(TreeTest, DeletingReportsEachItemAndClearsTheSelection) {
  HTREEITEM a = tree_.InsertItem("a");
  HTREEITEM a1 = tree_.InsertItem("a1", a);
  tree_.InsertItem("a2", a);
  tree_.Expand(a, TVE_EXPAND);
  tree_.SelectItem(a1);
  g_events.clear();
  // Deleting a removes its two children too: three notices, one per item.
  EXPECT_TRUE(tree_.DeleteItem(a));
  EXPECT_EQ(g_events, (std::vector<std::string>{"delete", "delete", "delete"}));
  EXPECT_EQ(tree_.GetCount(), 0u);
  // The selected a1 was among the deleted items, so nothing stays selected.
  EXPECT_EQ(tree_.GetSelectedItem(), nullptr);
  EXPECT_FALSE(tree_.DeleteItem(a));  // a stale handle
}

// Deleting a parent reports its children first to last, then the parent; a
// notice that deletes a later sibling leaves that sibling reported once.
TEST_F(TreeTest, DeletingChildrenReportsEachOnceInOrder) {
  constexpr LPARAM kParent = 100;
  constexpr LPARAM kChildren[] = {1, 2, 3, 4};
  constexpr LPARAM kTrigger = 2, kAlso = 4;
  HTREEITEM parent =
      tree_.InsertItem(TVIF_TEXT | TVIF_PARAM, "parent", 0, 0, 0, 0, kParent, TVI_ROOT, TVI_LAST);
  for (LPARAM data : kChildren) {
    // The long InsertItem form is used because it carries item data, which identifies each child
    // in the notices.
    HTREEITEM k = tree_.InsertItem(TVIF_TEXT | TVIF_PARAM, "child", 0, 0, 0, 0, data, parent, TVI_LAST);
    if (data == kAlso) g_deleteAlso = k;
  }
  tree_.Expand(parent, TVE_EXPAND);
  g_deleteTrigger = kTrigger;
  EXPECT_TRUE(tree_.DeleteItem(parent));
  // Trace: 1 and 2 are reported. 2's notice deletes 4, so 4 is reported inside it. Then 3 is
  // reported. 4 is skipped as already gone. The parent comes last.
  EXPECT_EQ(g_deletedData, (std::vector<LPARAM>{1, 2, 4, 3, kParent}));
  EXPECT_EQ(tree_.GetCount(), 0u);
}

TEST_F(TreeTest, ScrollCodesMoveItsFirstVisibleRow) {
  constexpr int kItems = 40;
  std::vector<HTREEITEM> items;
  for (int i = 0; i < kItems; ++i) items.push_back(tree_.InsertItem(("item " + std::to_string(i)).c_str()));
  // The number of whole rows the tree shows at once.
  const int page = static_cast<int>(tree_.GetVisibleCount());
  // The highest index the first shown row can reach. For example, with 40 items and 10 rows shown,
  // it is 30.
  const int lastTop = kItems - page;
  constexpr int kThumb = 7;
  // Each step pairs a scroll code with the item index the top row must reach. The thumb position
  // goes in the high word of wParam.
  for (const auto& step : ui_test::ScrollSteps(page, lastTop, kThumb)) {
    tree_.SendMessage(WM_VSCROLL, MAKEWPARAM(step.code, kThumb), 0);
    EXPECT_EQ(tree_.GetFirstVisibleItem(), items[step.top]) << step.code;
  }
}

std::vector<std::string> SiblingsForward(CTreeCtrl& t, HTREEITEM first) {
  std::vector<std::string> out;
  for (HTREEITEM i = first; i; i = t.GetNextSiblingItem(i)) out.push_back((LPCSTR)t.GetItemText(i));
  return out;
}

// The siblings from `first` on, found backwards from the last of them.
std::vector<std::string> SiblingsBackward(CTreeCtrl& t, HTREEITEM first) {
  // The last sibling is found forward, then the list is built backward by inserting at the front,
  // so it reads in forward order. It equals the forward list only if the previous links mirror the
  // next links.
  HTREEITEM last = first;
  while (HTREEITEM next = t.GetNextSiblingItem(last)) last = next;
  std::vector<std::string> out;
  for (HTREEITEM i = last; i; i = t.GetPrevSiblingItem(i)) out.insert(out.begin(), (LPCSTR)t.GetItemText(i));
  return out;
}

std::vector<std::string> ShownRows(CTreeCtrl& t) {
  std::vector<std::string> out;
  for (HTREEITEM i = t.GetRootItem(); i; i = t.GetNextVisibleItem(i)) out.push_back((LPCSTR)t.GetItemText(i));
  return out;
}

int ScrollMax(CTreeCtrl& t, int bar) {
  // SIF_RANGE fills only nMin and nMax.
  SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
  ::GetScrollInfo(t.m_hWnd, bar, &si);
  return si.nMax;
}

HTREEITEM ItemNamed(CTreeCtrl& t, const std::string& text) {
  // Only shown rows are searched, so an item under a collapsed parent is not found.
  for (HTREEITEM i = t.GetRootItem(); i; i = t.GetNextItem(i, TVGN_NEXTVISIBLE))
    if (std::string((LPCSTR)t.GetItemText(i)) == text) return i;
  return nullptr;
}

// Next and previous siblings and the rows shown, after each insertion,
// deletion, sort and expansion; the vertical range holds every row.
TEST_F(TreeTest, SiblingsAndRowsFollowEachChange) {
  using Names = std::vector<std::string>;
  HTREEITEM b = tree_.InsertItem("b");
  HTREEITEM d = tree_.InsertItem("d");
  HTREEITEM a = tree_.InsertItem("a", TVI_ROOT, TVI_FIRST);
  HTREEITEM c = tree_.InsertItem("c", TVI_ROOT, b);
  // Trace: b and d are appended, a is put first, and c goes after b. Sorted, e lands after d,
  // giving a, b, c, d, e.
  tree_.InsertItem("e", TVI_ROOT, TVI_SORT);
  HTREEITEM c1 = tree_.InsertItem("c1", c);
  tree_.InsertItem("c2", c);
  tree_.InsertItem("a1", a);
  HTREEITEM z = nullptr;
  struct Step {
    const char* what;
    std::function<void()> change;
    Names siblings;  // of the first top-level item on
    Names rows;
  };
  const Step steps[] = {
      {"inserted", [] {}, {"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
      {"c expanded",
       [&] { tree_.Expand(c, TVE_EXPAND); },
       {"a", "b", "c", "d", "e"},
       {"a", "b", "c", "c1", "c2", "d", "e"}},
      {"a expanded",
       [&] { tree_.Expand(a, TVE_EXPAND); },
       {"a", "b", "c", "d", "e"},
       {"a", "a1", "b", "c", "c1", "c2", "d", "e"}},
      {"b deleted",
       [&] { tree_.DeleteItem(b); },
       {"a", "c", "d", "e"},
       {"a", "a1", "c", "c1", "c2", "d", "e"}},
      {"a deleted", [&] { tree_.DeleteItem(a); }, {"c", "d", "e"}, {"c", "c1", "c2", "d", "e"}},
      {"c1 deleted", [&] { tree_.DeleteItem(c1); }, {"c", "d", "e"}, {"c", "c2", "d", "e"}},
      {"the last deleted", [&] { tree_.DeleteItem(ItemNamed(tree_, "e")); }, {"c", "d"}, {"c", "c2", "d"}},
      {"z inserted first",
       [&] { z = tree_.InsertItem("z", TVI_ROOT, TVI_FIRST); },
       {"z", "c", "d"},
       {"z", "c", "c2", "d"}},
      {"sorted", [&] { tree_.SortChildren(TVI_ROOT); }, {"c", "d", "z"}, {"c", "c2", "d", "z"}},
      {"inserted after d",
       [&] { tree_.InsertItem("y", TVI_ROOT, d); },
       {"c", "d", "y", "z"},
       {"c", "c2", "d", "y", "z"}},
      {"c collapsed by its state",
       [&] { tree_.SetItemState(c, 0, TVIS_EXPANDED); },
       {"c", "d", "y", "z"},
       {"c", "d", "y", "z"}},
      {"c expanded by its state",
       [&] { tree_.SetItemState(c, TVIS_EXPANDED, TVIS_EXPANDED); },
       {"c", "d", "y", "z"},
       {"c", "c2", "d", "y", "z"}},
  };
  for (const Step& step : steps) {
    // The changes build on each other, so each expected list assumes every earlier step has run.
    step.change();
    EXPECT_EQ(SiblingsForward(tree_, tree_.GetRootItem()), step.siblings) << step.what;
    EXPECT_EQ(SiblingsBackward(tree_, tree_.GetRootItem()), step.siblings) << step.what;
    EXPECT_EQ(ShownRows(tree_), step.rows) << step.what;
    const auto rows = static_cast<int>(step.rows.size());
    // One scroll unit per shown row: with 7 rows, the range ends at 6.
    EXPECT_EQ(ScrollMax(tree_, SB_VERT), rows - 1) << step.what;
    EXPECT_EQ(std::string((LPCSTR)tree_.GetItemText(tree_.GetNextItem(nullptr, TVGN_LASTVISIBLE))),
              step.rows.back())
        << step.what;
    // The root is always the first shown row here, so nothing is shown before it.
    EXPECT_EQ(tree_.GetPrevVisibleItem(tree_.GetRootItem()), nullptr) << step.what;
  }
  // y went in after d, so z is still the last top-level item after the sort.
  EXPECT_EQ(tree_.GetNextSiblingItem(z), nullptr);
  EXPECT_EQ(tree_.GetPrevSiblingItem(tree_.GetRootItem()), nullptr);
}

// The sideways range ends at the right end of the widest label shown, and
// is empty while every label shown fits.
TEST_F(TreeTest, SidewaysRangeFollowsTheLabelsShown) {
  constexpr auto kLong = "a label far longer than the tree is wide, reaching past its right edge";
  constexpr auto kLonger = "a label far longer than the tree is wide, reaching past its right edge, and more";
  constexpr auto kWide = "Überlänge: äöü ÄÖÜ ß éèê — a label of other letters, wider than the tree";
  constexpr auto kShort = "short";
  constexpr auto kFits = "a label that fits";
  // A negative height asks GDI for this character height. The larger font makes kFits too wide for
  // the tree.
  constexpr int kLargeFontHeight = -40;
  LOGFONT lf{};
  lf.lfHeight = kLargeFontHeight;
  HFONT large = CreateFontIndirect(&lf);
  // The font in use is saved so a later step can restore it.
  auto before = reinterpret_cast<HFONT>(tree_.SendMessage(WM_GETFONT));
  HTREEITEM parent = tree_.InsertItem("parent");
  HTREEITEM label = tree_.InsertItem(kLong, parent);
  HTREEITEM later = nullptr;
  // The right edge of the label's text rectangle, which the expected horizontal range is measured
  // against.
  auto rightEnd = [&](HTREEITEM item) {
    RECT r{};
    tree_.GetItemRect(item, &r, TRUE);
    return static_cast<int>(r.right);
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    HTREEITEM* widest;  // null: every label fits
  };
  // A label under a collapsed parent is not shown and adds no range. A rename, edit, insertion,
  // deletion or font change only counts while the label is shown.
  const Step steps[] = {
      {"under a collapsed item", [] {}, nullptr},
      {"expanded", [&] { tree_.Expand(parent, TVE_EXPAND); }, &label},
      {"collapsed", [&] { tree_.Expand(parent, TVE_COLLAPSE); }, nullptr},
      {"expanded again", [&] { tree_.Expand(parent, TVE_EXPAND); }, &label},
      {"renamed short", [&] { tree_.SetItemText(label, kShort); }, nullptr},
      {"renamed to other letters", [&] { tree_.SetItemText(label, kWide); }, &label},
      {"renamed long", [&] { tree_.SetItemText(label, kLong); }, &label},
      {"a longer one inserted", [&] { later = tree_.InsertItem(kLonger, parent); }, &later},
      {"the longer one deleted", [&] { tree_.DeleteItem(later); }, &label},
      {"renamed by editing",
       [&] {
         CEdit* edit = tree_.EditLabel(label);
         ASSERT_NE(edit, nullptr);
         ::SetWindowText(edit->m_hWnd, kShort);
         ::SendMessage(edit->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
       },
       nullptr},
      {"renamed long by editing",
       [&] {
         CEdit* edit = tree_.EditLabel(label);
         ASSERT_NE(edit, nullptr);
         ::SetWindowText(edit->m_hWnd, kLonger);
         ::SendMessage(edit->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
       },
       &label},
      {"renamed to fit", [&] { tree_.SetItemText(label, kFits); }, nullptr},
      {"a larger font", [&] { tree_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(large), TRUE); },
       &label},
      {"the font before", [&] { tree_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(before), TRUE); },
       nullptr},
      {"deleted", [&] { tree_.DeleteItem(label); }, nullptr},
  };
  for (const Step& step : steps) {
    step.change();
    // The range covers pixels 0 to right end minus 1. For example, a label ending at 350 gives a
    // maximum of 349, and 0 when all labels fit.
    EXPECT_EQ(ScrollMax(tree_, SB_HORZ), step.widest ? rightEnd(*step.widest) - 1 : 0) << step.what;
  }
  // This is deleted only after the tree went back to the earlier font and no longer draws with it.
  DeleteObject(large);
}

// Scrolled into the middle of nested open items, the paint draws each row
// where its rectangle says: the selected label's highlight lies in its row
// and in no other.
TEST_F(TreeTest, PaintDrawsTheRowsFromTheFirstVisibleOne) {
  constexpr int kChildren = 20;
  constexpr int kSelectedChild = 5;
  HTREEITEM a = tree_.InsertItem("a");
  HTREEITEM a2 = nullptr;
  for (int i = 1; i <= 3; ++i) {
    HTREEITEM k = tree_.InsertItem(("a" + std::to_string(i)).c_str(), a);
    // a2 is kept because it becomes the first shown row.
    if (i == 2) a2 = k;
  }
  HTREEITEM b = tree_.InsertItem("b");
  HTREEITEM chosen = nullptr;
  for (int i = 1; i <= kChildren; ++i) {
    HTREEITEM k = tree_.InsertItem(("b" + std::to_string(i)).c_str(), b);
    // b5 is kept as the item to select.
    if (i == kSelectedChild) chosen = k;
  }
  tree_.InsertItem("c");
  tree_.Expand(a, TVE_EXPAND);
  tree_.Expand(b, TVE_EXPAND);
  tree_.SetFocus();
  tree_.SelectItem(chosen);
  // This scrolls so a2 is the top row, while the selected b5 lies further down in the middle of
  // nested open items.
  tree_.SelectSetFirstVisible(a2);
  ASSERT_EQ(tree_.GetFirstVisibleItem(), a2);
  // This paints now, so the pixels read below are current.
  tree_.UpdateWindow();
  // The picture is saved for inspection under a name from the test support.
  ui_test::Picture(tree_.m_hWnd)
      .save(QString::fromStdString(mirt_test::PicturePath("treeview_scrolled_selection")));
  RECT label{};
  ASSERT_TRUE(tree_.GetItemRect(chosen, &label, TRUE));
  // The row height in pixels, which spaces each row's rectangle.
  const int height = static_cast<int>(tree_.SendMessage(TVM_GETITEMHEIGHT));
  // Inside the highlight, clear of the focus rectangle's dots and the text.
  const int x = label.left + 3;
  const int y = label.top + 3;
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  // a, a1..a3, b, b1..b4 lie above the chosen item; a and a1 above a2.
  constexpr int kChosenRow = 1 + 3 + 1 + kSelectedChild - 1, kFirstRow = 2;
  EXPECT_EQ(label.top, (kChosenRow - kFirstRow) * height);
  EXPECT_EQ(ui_test::Pixel(tree_.m_hWnd, x, y), highlight);
  // One row up and one row down must not show the highlight, proving it is drawn only in its own
  // row.
  EXPECT_NE(ui_test::Pixel(tree_.m_hWnd, x, y - height), highlight);
  EXPECT_NE(ui_test::Pixel(tree_.m_hWnd, x, y + height), highlight);
}

}  // namespace
