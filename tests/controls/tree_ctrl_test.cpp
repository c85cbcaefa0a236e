// The tree control in a window: insertion, deletion, expansion and
// selection notifications, keys, stale handles and a picture.
#include <string>

#include "tests/controls/tree_fixture.h"
#include "platform/ui/sysmetrics.h"
#include "ui_test_support.h"

namespace tree_test {
namespace {

using Texts = std::vector<std::string>;

// TVI_SORT compares without case and puts a new text after equal ones, so "A" stays before the
// later "a"; TVI_SORTDESCENDING puts "c" above them all.
TEST_F(TreeTest, SortedInsertionIgnoresCaseAndKeepsEqualTextsInOrder) {
  Make();
  constexpr const char* kTexts[] = {"b", "A", "a"};
  for (const char* text : kTexts) tree->InsertItem(text, TVI_ROOT, TVI_SORT);
  EXPECT_EQ(RowTexts(), (Texts{"A", "a", "b"}));
  tree->InsertItem("c", TVI_ROOT, TVI_SORTDESCENDING);
  EXPECT_EQ(RowTexts().front(), "c");
}

// fig is the third child. SortChildren orders the children without case and stably, Apple before
// apple. The second call, on the root, sorts both levels descending while Apple still precedes
// apple.
TEST_F(TreeTest, SortingChildrenReordersNodesAndRowsAndKeepsTheCaret) {
  Make();
  const HTREEITEM parent = tree->InsertItem("parent");
  constexpr const char* kTexts[] = {"pear", "Apple", "fig", "apple"};
  for (const char* text : kTexts) tree->InsertItem(text, parent);
  tree->InsertItem("zeta");
  tree->Expand(parent, TVE_EXPAND);
  const HTREEITEM fig = tree->GetNextSiblingItem(tree->GetNextSiblingItem(tree->GetChildItem(parent)));
  tree->Select(fig, TVGN_CARET);
  EXPECT_TRUE(tree->SortChildren(parent));
  EXPECT_EQ(RowTexts(), (Texts{"parent", "Apple", "apple", "fig", "pear", "zeta"}));
  // The caret follows fig's handle, not the position fig had before sorting.
  EXPECT_EQ(tree->GetSelectedItem(), fig);
  EXPECT_TRUE(tree->SortChildren(nullptr, TRUE, FALSE));
  EXPECT_EQ(RowTexts(), (Texts{"zeta", "parent", "pear", "fig", "Apple", "apple"}));
}

// TVI_ROOT and nullptr both name the root. GetCount counts every item, rows or not; the collapsed
// child has no row, yet the visible item after it is second and the one before second is first.
TEST_F(TreeTest, NavigationFromTheRootAndTheTopLevel) {
  Make();
  const HTREEITEM first = tree->InsertItem("first");
  const HTREEITEM second = tree->InsertItem("second");
  const HTREEITEM child = tree->InsertItem("child", first);
  EXPECT_EQ(tree->GetChildItem(TVI_ROOT), first);
  EXPECT_EQ(tree->GetChildItem(nullptr), first);
  EXPECT_EQ(tree->GetParentItem(first), nullptr);
  EXPECT_EQ(tree->GetParentItem(child), first);
  EXPECT_EQ(tree->GetNextSiblingItem(first), second);
  EXPECT_EQ(tree->GetPrevSiblingItem(second), first);
  // The child is collapsed away: it has no row, but its visible neighbours are known.
  EXPECT_EQ(tree->FindRow(child), -1);
  EXPECT_EQ(tree->GetNextItem(child, TVGN_NEXTVISIBLE), second);
  EXPECT_EQ(tree->GetNextItem(second, TVGN_PREVIOUSVISIBLE), first);
  EXPECT_EQ(tree->GetCount(), 3);
  // An insert-after handle that is not a child is refused.
  EXPECT_EQ(tree->InsertItem("stray", first, second), nullptr);
  EXPECT_EQ(tree->GetCount(), 3);
}

// Deletion notices go deepest first within each top-level item, then on to the next; afterwards
// the control holds no items or rows and takes new inserts.
TEST_F(TreeTest, DeleteAllTellsChildrenBeforeParentsAndLeavesAUsableControl) {
  Make();
  const HTREEITEM parent = tree->InsertItem("parent");
  const HTREEITEM child = tree->InsertItem("child", parent);
  const HTREEITEM grandchild = tree->InsertItem("grandchild", child);
  const HTREEITEM other = tree->InsertItem("other");
  owner.notices.clear();
  EXPECT_TRUE(tree->DeleteAllItems());
  ExpectNotices({{TVN_DELETEITEM, grandchild, 0},
                 {TVN_DELETEITEM, child, 0},
                 {TVN_DELETEITEM, parent, 0},
                 {TVN_DELETEITEM, other, 0}});
  // GetItemCount counts rows and GetCount counts items; both must be 0.
  EXPECT_EQ(tree->GetItemCount(), 0);
  EXPECT_EQ(tree->GetCount(), 0);
  EXPECT_NE(tree->InsertItem("again"), nullptr);
  EXPECT_EQ(RowTexts(), (Texts{"again"}));
}

// The rows go before the items: an owner that reads the tree while it is
// told of each deletion finds no row of a deleted item.
TEST_F(TreeTest, DeleteAllWithShownRowsLeavesNoRowOfADeletedItem) {
  Make();
  const HTREEITEM parent = tree->InsertItem("parent");
  for (const char* text : {"one", "two", "three"}) tree->InsertItem(text, parent);
  tree->Expand(parent, TVE_EXPAND);
  tree->SelectItem(tree->GetChildItem(parent));
  tree->UpdateWindow();
  ASSERT_EQ(tree->GetItemCount(), 4);
  std::vector<int> rowsSeen;
  // Records the row count as each deletion is announced; all four see 0, so the rows were gone
  // before any item.
  owner.answer = [this, &rowsSeen](NMHDR* hdr) -> LRESULT {
    if (hdr->code == TVN_DELETEITEM) rowsSeen.push_back(tree->GetItemCount());
    return 0;
  };
  EXPECT_TRUE(tree->DeleteAllItems());
  EXPECT_EQ(rowsSeen, std::vector<int>(4, 0));
  owner.answer = nullptr;
  // After the clear, inserting, expanding and painting show only the new rows.
  const HTREEITEM again = tree->InsertItem("again");
  tree->InsertItem("below", again);
  tree->Expand(again, TVE_EXPAND);
  tree->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(RowTexts(), (Texts{"again", "below"}));
}

// Expanding shows the new rows down to the last child's, which need not be
// the last new row (its own children follow it) and may have no row at all.
TEST_F(TreeTest, ExpandingScrollsToTheLastChildsRow) {
  struct Case {
    const char* name;
    bool lastChildOpen;    // the last child's own children have rows too
    bool lastChildHidden;  // the last child has no row
    int lastVisible;       // the last fully visible row after the expansion
  };
  // With 30 top-level items, parent 20 lies below the first page, so expanding it must scroll. Its
  // rows are 20 to 23, and the view scrolls until the last child's row 23 is the last full one,
  // even when that child's own two rows follow at 24 and 25. A hidden last child has no row, so
  // the view does not move.
  constexpr int kParents = 30;
  constexpr int kExpanded = 20;
  const Case cases[] = {
      {"a closed last child", false, false, kExpanded + 3},
      {"an open last child", true, false, kExpanded + 3},
      {"a hidden last child", false, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    std::vector<HTREEITEM> parents;
    for (int i = 0; i < kParents; ++i)
      parents.push_back(tree->InsertItem(("parent " + std::to_string(i)).c_str()));
    const HTREEITEM target = parents[kExpanded];
    tree->InsertItem("first", target);
    tree->InsertItem("second", target);
    const HTREEITEM last = tree->InsertItem("last", target);
    // The last child gets two children so that, when open, rows follow its own.
    for (const char* text : {"inner one", "inner two"}) tree->InsertItem(text, last);
    if (c.lastChildOpen) tree->Expand(last, TVE_EXPAND);
    if (c.lastChildHidden) tree->HideItem(last, TRUE);
    tree->UpdateWindow();
    ASSERT_EQ(tree->GetTopIndex(), 0);
    const int lastBefore = tree->GetLastFullyVisibleIndex();
    ASSERT_LT(lastBefore, kExpanded);
    EXPECT_TRUE(tree->Expand(target, TVE_EXPAND));
    tree->UpdateWindow();
    // A negative lastVisible marks the case where the last full row must stay what it was.
    EXPECT_EQ(tree->GetLastFullyVisibleIndex(), c.lastVisible < 0 ? lastBefore : c.lastVisible);
    if (c.lastVisible >= 0) {
      // The row at that index must be the last child itself, not one of its children.
      EXPECT_EQ(tree->GetItemAt(c.lastVisible), last);
    }
    delete tree;
    tree = nullptr;
  }
}

// Keypad * asks an item that names children of its own (an owner that adds
// them as it expands), and passes over one that names none.
TEST_F(TreeTest, ExpandAllAsksOnlyItemsThatMayHaveChildren) {
  Make();
  // Inserts a top-level item whose cChildren says whether it names children.
  auto insertNaming = [this](const char* text, int children) {
    TV_INSERTSTRUCT insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
    insert.item.pszText = const_cast<LPSTR>(text);
    insert.item.cChildren = children;
    return tree->InsertItem(&insert);
  };
  const HTREEITEM naming = insertNaming("names one", 1);
  const HTREEITEM bare = insertNaming("names none", 0);
  // Adds a child under "names one" on any expanding notice, so if "names none" were asked too, a
  // second "added" row would appear.
  owner.answer = [this, naming](NMHDR* hdr) -> LRESULT {
    if (hdr->code == TVN_ITEMEXPANDING) tree->InsertItem("added", naming);
    return 0;
  };
  owner.notices.clear();
  EXPECT_TRUE(tree->ExpandAll(TVI_ROOT, TRUE));
  EXPECT_EQ(RowTexts(), (Texts{"names one", "added", "names none"}));
  // No notice at all may be about the item that named none.
  for (const TreeNotice& notice : owner.notices) EXPECT_NE(notice.item, bare) << notice.code;
}

TEST_F(TreeTest, ToggleTwiceShowsAndHidesTheChildren) {
  Make();
  const HTREEITEM parent = tree->InsertItem("parent");
  tree->InsertItem("one", parent);
  tree->InsertItem("two", parent);
  tree->InsertItem("after");
  owner.notices.clear();
  EXPECT_TRUE(tree->Expand(parent, TVE_TOGGLE));
  EXPECT_EQ(RowTexts(), (Texts{"parent", "one", "two", "after"}));
  EXPECT_TRUE(tree->Expand(parent, TVE_TOGGLE));
  EXPECT_EQ(RowTexts(), (Texts{"parent", "after"}));
  // Both notices carry the action taken, TVE_EXPAND or TVE_COLLAPSE, not TVE_TOGGLE.
  ExpectNotices({{TVN_ITEMEXPANDING, parent, TVE_EXPAND},
                 {TVN_ITEMEXPANDED, parent, TVE_EXPAND},
                 {TVN_ITEMEXPANDING, parent, TVE_COLLAPSE},
                 {TVN_ITEMEXPANDED, parent, TVE_COLLAPSE}});
}

// TVE_COLLAPSERESET collapses and then deletes the children, deepest first, between the expanding
// and expanded notices; afterwards the parent reports no children and the child's handle is stale.
TEST_F(TreeTest, CollapseResetDeletesTheChildrenAfterHidingThem) {
  Make();
  const HTREEITEM parent = tree->InsertItem("parent");
  const HTREEITEM child = tree->InsertItem("child", parent);
  const HTREEITEM grandchild = tree->InsertItem("grandchild", child);
  tree->InsertItem("after");
  tree->ExpandAll(parent);
  owner.notices.clear();
  EXPECT_TRUE(tree->Expand(parent, TVE_COLLAPSERESET | TVE_COLLAPSE));
  ExpectNotices({{TVN_ITEMEXPANDING, parent, TVE_COLLAPSERESET | TVE_COLLAPSE},
                 {TVN_DELETEITEM, grandchild, 0},
                 {TVN_DELETEITEM, child, 0},
                 {TVN_ITEMEXPANDED, parent, TVE_COLLAPSERESET | TVE_COLLAPSE}});
  EXPECT_EQ(RowTexts(), (Texts{"parent", "after"}));
  EXPECT_FALSE(tree->ItemHasChildren(parent));
  EXPECT_FALSE(tree->IsValidHandle(child));
}

// Collapsing a subtree goes only into expanded items: below a child that
// was already collapsed every item keeps its state.
TEST_F(TreeTest, CollapseAllLeavesWhatLiesBelowACollapsedChild) {
  Make();
  const HTREEITEM a = tree->InsertItem("A");
  const HTREEITEM b = tree->InsertItem("B", a);
  const HTREEITEM c = tree->InsertItem("C", b);
  tree->InsertItem("D", c);
  const HTREEITEM e = tree->InsertItem("E", a);
  tree->InsertItem("F", e);
  tree->ExpandAll(a);
  // B is collapsed first, so CollapseAll from A collapses A and E but does not reach C, which
  // stays expanded; re-expanding A and B shows D at once, while F stays hidden under E.
  ASSERT_TRUE(tree->Expand(b, TVE_COLLAPSE));
  EXPECT_TRUE(tree->CollapseAll(a, TRUE));
  EXPECT_FALSE(tree->IsItemExpanded(a));
  EXPECT_FALSE(tree->IsItemExpanded(b));
  EXPECT_TRUE(tree->IsItemExpanded(c));
  EXPECT_FALSE(tree->IsItemExpanded(e));
  EXPECT_TRUE(tree->Expand(a, TVE_EXPAND));
  EXPECT_TRUE(tree->Expand(b, TVE_EXPAND));
  EXPECT_EQ(RowTexts(), (Texts{"A", "B", "C", "D", "E"}));
}

// x is 10 pixels past the parent's indent, on its label. A plain double-click expands; a Shift
// double-click leaves it expanded.
TEST_F(TreeTest, DoubleClickOnALabelToggles) {
  Make();
  const HTREEITEM parent = tree->InsertItem("parent");
  tree->InsertItem("child", parent);
  CRect row;
  ASSERT_TRUE(tree->GetItemRect(0, &row));
  const CPoint at(tree->GetIndentWidth(parent) + 10, row.CenterPoint().y);
  tree->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  EXPECT_TRUE(tree->IsItemExpanded(parent));
  tree->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON | MK_SHIFT, MAKELPARAM(at.x, at.y));
  EXPECT_TRUE(tree->IsItemExpanded(parent));
}

// A nonzero answer to TVN_ITEMEXPANDING vetoes the expansion: Expand returns FALSE and the item
// stays collapsed.
TEST_F(TreeTest, AVetoedExpansionChangesNothing) {
  Make();
  const HTREEITEM parent = tree->InsertItem("parent");
  tree->InsertItem("child", parent);
  owner.answer = [](NMHDR* hdr) -> LRESULT { return hdr->code == TVN_ITEMEXPANDING ? 1 : 0; };
  EXPECT_FALSE(tree->Expand(parent, TVE_EXPAND));
  EXPECT_FALSE(tree->IsItemExpanded(parent));
  // The count is of rows, so 1 means the child never got one.
  EXPECT_EQ(tree->GetItemCount(), 1);
}

// With I_CHILDRENCALLBACK the tree asks the owner through TVN_GETDISPINFO with TVIF_CHILDREN
// before expanding; the owner answers 1 and adds the child while the expanding notice is handled.
TEST_F(TreeTest, CallbackChildrenAreAskedForAndFilledInWhileExpanding) {
  Make();
  TV_INSERTSTRUCT insert{};
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
  insert.item.pszText = const_cast<LPSTR>("lazy");
  insert.item.cChildren = I_CHILDRENCALLBACK;
  const HTREEITEM lazy = tree->InsertItem(&insert);
  owner.notices.clear();
  owner.answer = [this, lazy](NMHDR* hdr) -> LRESULT {
    if (hdr->code == TVN_GETDISPINFO) reinterpret_cast<TV_DISPINFO*>(hdr)->item.cChildren = 1;
    if (hdr->code == TVN_ITEMEXPANDING) tree->InsertItem("loaded", lazy);
    return 0;
  };
  EXPECT_TRUE(tree->Expand(lazy, TVE_EXPAND));
  EXPECT_EQ(RowTexts(), (Texts{"lazy", "loaded"}));
  ExpectNotices({{TVN_GETDISPINFO, lazy, TVIF_CHILDREN},
                 {TVN_ITEMEXPANDING, lazy, TVE_EXPAND},
                 {TVN_ITEMEXPANDED, lazy, TVE_EXPAND}});
}

// ExpandAll also expands children the owner adds during an expansion: "loaded" ends expanded with
// its child shown. The owner loads only under "lazy", so nothing else grows.
TEST_F(TreeTest, ExpandAllVisitsChildrenTheOwnerAddsWhileExpanding) {
  Make();
  TV_INSERTSTRUCT insert{};
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
  insert.item.pszText = const_cast<LPSTR>("lazy");
  insert.item.cChildren = I_CHILDRENCALLBACK;
  const HTREEITEM lazy = tree->InsertItem(&insert);
  const HTREEITEM after = tree->InsertItem("after");
  tree->InsertItem("after's child", after);
  HTREEITEM loaded = nullptr;
  owner.answer = [&](NMHDR* hdr) -> LRESULT {
    if (hdr->code == TVN_GETDISPINFO) reinterpret_cast<TV_DISPINFO*>(hdr)->item.cChildren = 1;
    auto* view = reinterpret_cast<NM_TREEVIEW*>(hdr);
    if (hdr->code == TVN_ITEMEXPANDING && view->itemNew.hItem == lazy) {
      loaded = tree->InsertItem("loaded", lazy);
      tree->InsertItem("loaded's child", loaded);
    }
    return 0;
  };
  EXPECT_TRUE(tree->ExpandAll(TVI_ROOT, TRUE));
  EXPECT_EQ(RowTexts(), (Texts{"lazy", "loaded", "loaded's child", "after", "after's child"}));
  EXPECT_TRUE(tree->IsItemExpanded(loaded));
}

// Labels wider than the window, so that the widest one gives the content width.
TEST_F(TreeTest, TheContentWidthFollowsLabelTextsAndTheFont) {
  const std::string kLabel(60, 'x');
  const std::string kLongerLabel(90, 'x');
  Make();
  std::vector<HTREEITEM> parents;
  for (int p = 0; p < 3; ++p) {
    parents.push_back(tree->InsertItem(kLabel.c_str()));
    for (int c = 0; c < 3; ++c) tree->InsertItem(kLabel.c_str(), parents.back());
  }
  tree->ExpandAll(TVI_ROOT, TRUE);
  // Both label lengths are wider than the window. The content width follows the widest visible
  // row: collapsing the parent that holds the 90-character label drops it back to base, while
  // collapsing another parent changes nothing.
  const int base = tree->GetContentWidth();
  const HTREEITEM child = tree->GetChildItem(parents[1]);
  tree->SetItemText(child, kLongerLabel.c_str());
  const int longer = tree->GetContentWidth();
  EXPECT_GT(longer, base);
  // Expanding and collapsing elsewhere measures again: the widths stay.
  tree->Expand(parents[2], TVE_COLLAPSE);
  EXPECT_EQ(tree->GetContentWidth(), longer);
  tree->Expand(parents[2], TVE_EXPAND);
  EXPECT_EQ(tree->GetContentWidth(), longer);
  // The widest row going and coming back.
  tree->Expand(parents[1], TVE_COLLAPSE);
  EXPECT_EQ(tree->GetContentWidth(), base);
  tree->Expand(parents[1], TVE_EXPAND);
  EXPECT_EQ(tree->GetContentWidth(), longer);
  tree->SetItemText(child, kLabel.c_str());
  EXPECT_EQ(tree->GetContentWidth(), base);
  // A larger font widens every label once the layout is made again.
  constexpr int kLargePoints = 240;
  CFont large;
  ASSERT_TRUE(large.CreatePointFont(kLargePoints, "Sans"));
  tree->SetItemFont(&large);
  tree->RecalcLayout();
  EXPECT_GT(tree->GetContentWidth(), base);
  // A null font goes back to the default, and the width with it.
  tree->SetItemFont(nullptr);
  tree->RecalcLayout();
  EXPECT_EQ(tree->GetContentWidth(), base);
}

// Labels that fit the window need not be measured for the content width; once
// the window is narrower than they are, they give it as if measured at once.
TEST_F(TreeTest, NarrowingTheWindowGivesTheContentWidthOfLabelsLaidOutWide) {
  constexpr int kNarrowWidth = 60;
  const std::string kShortLabel = "short label";
  const std::string kLongerLabel = "a longer label";
  Make();
  auto build = [&] {
    tree->DeleteAllItems();
    const HTREEITEM parent = tree->InsertItem(kShortLabel.c_str());
    tree->InsertItem(kShortLabel.c_str(), parent);
    tree->InsertItem(kLongerLabel.c_str(), parent);
    tree->ExpandAll(TVI_ROOT, TRUE);
  };
  // Resizes only, keeping position and Z order, then lays the tree out again.
  auto resize = [&](int width) {
    tree->SetWindowPos(nullptr, 0, 0, width, kTreeHeight, SWP_NOZORDER | SWP_NOMOVE);
    tree->RecalcLayout();
  };
  auto insideWidth = [&] {
    CRect inside;
    tree->GetInsideRect(&inside);
    return inside.Width();
  };
  resize(kNarrowWidth);
  build();
  // Built in the narrow window, the labels are wider than it. Built again at full width, they fit
  // and the content width is the inside width; narrowing without rebuilding must then give
  // measuredNarrow, not the wide window's width.
  const int measuredNarrow = tree->GetContentWidth();
  ASSERT_GT(measuredNarrow, insideWidth());
  resize(kTreeWidth);
  build();
  EXPECT_EQ(tree->GetContentWidth(), insideWidth());
  resize(kNarrowWidth);
  EXPECT_EQ(tree->GetContentWidth(), measuredNarrow);
}

// Collapsing hides the selected child, so the selection moves to the parent, with TVN_SELCHANGING
// and TVN_SELCHANGED, both TVC_BYMOUSE, between the expanding and expanded notices.
TEST_F(TreeTest, CollapsingMovesTheSelectionUpToTheItem) {
  Make();
  const HTREEITEM parent = tree->InsertItem("parent");
  const HTREEITEM child = tree->InsertItem("child", parent);
  tree->Expand(parent, TVE_EXPAND);
  ASSERT_TRUE(tree->Select(child, TVGN_CARET));
  EXPECT_EQ(tree->GetSelectedItem(), child);
  owner.notices.clear();
  EXPECT_TRUE(tree->Expand(parent, TVE_COLLAPSE));
  EXPECT_EQ(tree->GetSelectedItem(), parent);
  ExpectNotices({{TVN_ITEMEXPANDING, parent, TVE_COLLAPSE},
                 {TVN_SELCHANGING, parent, TVC_BYMOUSE},
                 {TVN_SELCHANGED, parent, TVC_BYMOUSE},
                 {TVN_ITEMEXPANDED, parent, TVE_COLLAPSE}});
}

// Selecting a leaf under two collapsed ancestors expands both so it gets a row.
TEST_F(TreeTest, SelectingACollapsedItemOpensItsAncestors) {
  Make();
  const HTREEITEM top = tree->InsertItem("top");
  const HTREEITEM middle = tree->InsertItem("middle", top);
  const HTREEITEM leaf = tree->InsertItem("leaf", middle);
  EXPECT_TRUE(tree->Select(leaf, TVGN_CARET));
  EXPECT_EQ(RowTexts(), (Texts{"top", "middle", "leaf"}));
  EXPECT_EQ(tree->GetSelectedItem(), leaf);
}

// Deleting the parent also deletes the child; every later call with either handle fails or returns
// empty, and no orphan is inserted.
TEST_F(TreeTest, StaleHandlesAreRefused) {
  Make();
  const HTREEITEM parent = tree->InsertItem("parent");
  const HTREEITEM child = tree->InsertItem("child", parent);
  ASSERT_TRUE(tree->DeleteItem(parent));
  EXPECT_FALSE(tree->IsValidHandle(child));
  EXPECT_EQ(tree->GetChildItem(parent), nullptr);
  EXPECT_EQ(tree->GetNextSiblingItem(child), nullptr);
  EXPECT_FALSE(tree->SetItemText(child, "gone"));
  EXPECT_FALSE(tree->DeleteItem(child));
  EXPECT_FALSE(tree->Expand(parent, TVE_EXPAND));
  EXPECT_FALSE(tree->ItemHasChildren(parent));
  EXPECT_EQ(tree->InsertItem("orphan", child), nullptr);
  EXPECT_EQ(tree->GetItemText(child), CString());
}

// A limit of 0 is raised to 1, and the collapse still removes all twelve child rows.
TEST_F(TreeTest, AnAnimationLimitOfZeroStillCollapsesInSteps) {
  constexpr int kChildren = 12;
  Make();
  tree->SetExtendedStyle(kSECTreeExAnimate);
  tree->SetAnimateLimit(0);
  EXPECT_EQ(tree->GetAnimateLimit(), 1u);
  const HTREEITEM parent = tree->InsertItem("parent");
  for (int i = 0; i < kChildren; ++i) tree->InsertItem(("child " + std::to_string(i)).c_str(), parent);
  tree->Expand(parent, TVE_EXPAND);
  EXPECT_EQ(tree->GetItemCount(), kChildren + 1);
  EXPECT_TRUE(tree->Expand(parent, TVE_COLLAPSE));
  EXPECT_EQ(tree->GetItemCount(), 1);
  // One update after the single step of all rows, and one at the end.
  EXPECT_GE(tree->GetAnimationSteps(), 2);
}

TEST_F(TreeTest, KeysExpandDescendClimbAndCollapse) {
  Make();
  const HTREEITEM parent = tree->InsertItem("parent");
  const HTREEITEM child = tree->InsertItem("child", parent);
  ASSERT_TRUE(tree->Select(parent, TVGN_CARET));
  struct Step {
    UINT key;
    HTREEITEM selected;
    BOOL expanded;
  };
  // Each step's selection and expanded state are checked after the key: Right expands, then
  // descends; Left climbs from the leaf, then collapses; numeric plus and minus expand and
  // collapse.
  const Step kSteps[] = {
      {VK_RIGHT, parent, TRUE},  // expands
      {VK_RIGHT, child, TRUE},   // goes to the first child
      {VK_LEFT, parent, TRUE},   // a leaf: goes to the parent
      {VK_LEFT, parent, FALSE},  // collapses
      {VK_ADD, parent, TRUE},    // numeric plus expands
      {VK_SUBTRACT, parent, FALSE},
  };
  for (const Step& step : kSteps) {
    tree->SendMessage(WM_KEYDOWN, step.key, 0);
    EXPECT_EQ(tree->GetSelectedItem(), step.selected) << "key " << step.key;
    EXPECT_EQ(tree->IsItemExpanded(parent), step.expanded) << "key " << step.key;
  }
  owner.notices.clear();
  // Keypad * expands the parent, and the owner's first notice is TVN_KEYDOWN with the key as its
  // action.
  tree->SendMessage(WM_KEYDOWN, VK_MULTIPLY, 0);
  EXPECT_TRUE(tree->IsItemExpanded(parent));
  EXPECT_EQ(owner.notices.front().code, static_cast<UINT>(TVN_KEYDOWN));
  EXPECT_EQ(owner.notices.front().action, static_cast<UINT>(VK_MULTIPLY));
  // '+' and '-' are keys of the tree, not type-ahead text.
  tree->SendMessage(WM_CHAR, '+', 0);
  EXPECT_TRUE(tree->GetTypeAheadText().IsEmpty());
}

// Exactly the calls the watch window makes on its tree.
TEST_F(TreeTest, WatchWindowOperations) {
  Make();
  TV_INSERTSTRUCT insert{};
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM;
  insert.item.pszText = const_cast<LPSTR>("counter = 1");
  insert.item.lParam = 7;
  // The insert struct is reused with only hParent and text changed, so both children carry lParam
  // 7 too.
  const HTREEITEM watch = tree->InsertItem(&insert);
  insert.hParent = watch;
  insert.item.pszText = const_cast<LPSTR>("low = 1");
  const HTREEITEM low = tree->InsertItem(&insert);
  insert.item.pszText = const_cast<LPSTR>("high = 0");
  const HTREEITEM high = tree->InsertItem(&insert);

  // TVIF_HANDLE marks hItem as the item to change; only the text is set.
  TV_ITEM update{};
  update.mask = TVIF_TEXT | TVIF_HANDLE;
  update.hItem = watch;
  update.pszText = const_cast<LPSTR>("counter = 2");
  EXPECT_TRUE(tree->SetItem(&update));
  EXPECT_EQ(tree->GetItemText(watch), CString("counter = 2"));
  // The watch has children because two were inserted under it, not through a TVIF_CHILDREN flag.
  EXPECT_TRUE(tree->ItemHasChildren(watch));
  EXPECT_FALSE(tree->ItemHasChildren(low));
  EXPECT_EQ(tree->GetChildItem(watch), low);
  EXPECT_EQ(tree->GetNextSiblingItem(low), high);
  EXPECT_EQ(tree->GetItemAt(0), watch);
  // watch is collapsed, so only row 0 exists.
  EXPECT_EQ(tree->GetItemAt(1), nullptr);
  tree->Select(watch, TVGN_CARET);
  EXPECT_EQ(tree->GetSelectedItem(), watch);
  // A refresh drops the children; the old handles are refused afterwards.
  EXPECT_TRUE(tree->DeleteItem(low));
  EXPECT_TRUE(tree->DeleteItem(high));
  EXPECT_FALSE(tree->ItemHasChildren(watch));
  // The same update with low's deleted handle must fail.
  update.hItem = low;
  EXPECT_FALSE(tree->SetItem(&update));
}

// hidden is a collapsed child with no row; setting its data must not add one.
TEST_F(TreeTest, SetItemParamOnARowlessItemOnlyChangesTheData) {
  Make();
  const HTREEITEM parent = tree->InsertItem("parent");
  const HTREEITEM hidden = tree->InsertItem("hidden", parent);
  EXPECT_TRUE(tree->SetItemData(hidden, 42));
  EXPECT_EQ(tree->GetItemData(hidden), 42);
  EXPECT_EQ(tree->GetItemCount(), 1);
}

// Hiding removes a's row, and showing it again puts it back ahead of b.
TEST_F(TreeTest, HiddenItemsLoseTheirRowsAndComeBack) {
  Make();
  const HTREEITEM a = tree->InsertItem("a");
  tree->InsertItem("b");
  EXPECT_TRUE(tree->HideItem(a, TRUE));
  EXPECT_TRUE(tree->IsItemHidden(a));
  EXPECT_EQ(RowTexts(), (Texts{"b"}));
  EXPECT_TRUE(tree->HideItem(a, FALSE));
  EXPECT_EQ(RowTexts(), (Texts{"a", "b"}));
}

// Counts the pixels of a colour in a rectangle of the tree window.
int CountPixels(HWND hwnd, const CRect& area, COLORREF colour) {
  int count = 0;
  // The rectangle is half-open: its right and bottom edges are excluded.
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) count += ui_test::Pixel(hwnd, x, y) == colour ? 1 : 0;
  return count;
}

TEST_F(TreeTest, HitTestFlagsAcrossARow) {
  Make();
  const HTREEITEM parent = tree->InsertItem("parent");
  const HTREEITEM child = tree->InsertItem("child", parent);
  tree->Expand(parent, TVE_EXPAND);
  CRect button;
  ASSERT_TRUE(tree->GetButtonRect(0, &button));
  CRect childRow;
  ASSERT_TRUE(tree->GetItemRect(1, &childRow));
  // A child's label starts one indent after its indent width.
  const int labelX = tree->GetIndentWidth(child) + static_cast<int>(tree->GetIndent());
  struct Case {
    CPoint at;
    HTREEITEM item;
    UINT flags;
  };
  // The button and indent hits come from the parent's button and the child's row left of it; a
  // point inside the window below the rows hits nothing, one below the window reports TVHT_BELOW,
  // and both return no item.
  const Case kCases[] = {
      {button.CenterPoint(), parent, 0x4000 | TVHT_ONITEMBUTTON},
      {CPoint(button.left + 1, childRow.CenterPoint().y), child, 0x4000 | TVHT_ONITEMINDENT},
      {CPoint(labelX, childRow.CenterPoint().y), child, 0x4000 | TVHT_ONITEMLABEL},
      {CPoint(labelX, kTreeHeight - 10), nullptr, TVHT_NOWHERE},
      {CPoint(labelX, kTreeHeight + 10), nullptr, TVHT_BELOW},
  };
  for (const Case& c : kCases) {
    UINT flags = 0;
    EXPECT_EQ(tree->HitTest(c.at.x, c.at.y, &flags), c.item) << c.at.x << "," << c.at.y;
    EXPECT_EQ(flags, c.flags) << c.at.x << "," << c.at.y;
  }
}

// Press and release on the button expands; a second press alone collapses, without waiting for the
// release.
TEST_F(TreeTest, ClickingTheButtonTogglesTheItem) {
  Make();
  const HTREEITEM parent = tree->InsertItem("parent");
  tree->InsertItem("child", parent);
  CRect button;
  ASSERT_TRUE(tree->GetButtonRect(0, &button));
  const CPoint at = button.CenterPoint();
  tree->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  tree->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  EXPECT_TRUE(tree->IsItemExpanded(parent));
  // The count is of rows: 2 means the child is shown.
  EXPECT_EQ(tree->GetItemCount(), 2);
  tree->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  EXPECT_FALSE(tree->IsItemExpanded(parent));
  EXPECT_EQ(tree->GetItemCount(), 1);
}

TEST_F(TreeTest, ButtonsShowPlusOrMinusAndLinesAreDotted) {
  Make();
  const HTREEITEM open = tree->InsertItem("open");
  tree->InsertItem("inner", open);
  const HTREEITEM closed = tree->InsertItem("closed");
  tree->InsertItem("hidden", closed);
  tree->Expand(open, TVE_EXPAND);
  tree->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const COLORREF ink = ::GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  CRect openBox, closedBox;
  ASSERT_TRUE(tree->GetButtonRect(0, &openBox));
  ASSERT_TRUE(tree->GetButtonRect(2, &closedBox));
  const HWND hwnd = tree->m_hWnd;
  // Minus: ink on the centre row only; plus: also on the centre column.
  const CPoint openCentre((openBox.left + openBox.right - 1) / 2, (openBox.top + openBox.bottom - 1) / 2);
  // Box right and bottom are exclusive, hence the - 1 in both centres: a 9-pixel box from 0 gives
  // (0 + 9 - 1) / 2 = 4.
  const CPoint closedCentre((closedBox.left + closedBox.right - 1) / 2,
                            (closedBox.top + closedBox.bottom - 1) / 2);
  // Minus has ink left of centre but not above; plus has ink above it; the box corner is drawn in
  // the shadow colour.
  EXPECT_EQ(ui_test::Pixel(hwnd, openCentre.x - 1, openCentre.y), ink);
  EXPECT_NE(ui_test::Pixel(hwnd, openCentre.x, openCentre.y - 1), ink);
  EXPECT_EQ(ui_test::Pixel(hwnd, closedCentre.x, closedCentre.y - 1), ink);
  EXPECT_EQ(ui_test::Pixel(hwnd, openBox.left, openBox.top), shadow);
  // The line from "open" down past "inner" to "closed" runs below the open box,
  // every other pixel.
  CRect innerRow;
  ASSERT_TRUE(tree->GetItemRect(1, &innerRow));
  const CRect column(openCentre.x, innerRow.top, openCentre.x + 1, innerRow.bottom);
  const int dots = CountPixels(hwnd, column, shadow);
  // Dotted means about half the inner row's height is shadow, one pixel either way allowed.
  EXPECT_GE(dots, innerRow.Height() / 2 - 1);
  EXPECT_LE(dots, innerRow.Height() / 2 + 1);
}

TEST_F(TreeTest, ExtendedStyleBitsSetTheListStyles) {
  Make();
  // A new tree: single selection, no header.
  EXPECT_TRUE(tree->HasListStyle(LVS_SINGLESEL | LVS_NOCOLUMNHEADER | LVS_NOLABELWRAP));
  struct Case {
    DWORD treeEx;
    DWORD listOn;
    DWORD listOff;
    DWORD listExOn;
  };
  // SetExtendedStyle replaces the whole word: the last case sets only label tips, and
  // LVS_NOCOLUMNHEADER returns because the header bit is gone. Header alone sets LVS_NOSORTHEADER;
  // adding buttons and drag clears it and sets LVXS_HEADERDRAGDROP.
  const Case kCases[] = {
      {kSECTreeExMultiSelect, 0, LVS_SINGLESEL, 0},
      {kSECTreeExHeader, LVS_NOSORTHEADER, LVS_NOCOLUMNHEADER, 0},
      {kSECTreeExHeader | kSECTreeExHeaderButtons | kSECTreeExHeaderDrag, 0, LVS_NOSORTHEADER,
       LVXS_HEADERDRAGDROP},
      {kSECTreeExLabelTips, LVS_NOCOLUMNHEADER, 0, LVXS_LABELTIPS},
  };
  for (const Case& c : kCases) {
    tree->SetExtendedStyle(c.treeEx);
    EXPECT_EQ(tree->GetListStyle() & (c.listOn | c.listOff), c.listOn) << std::hex << c.treeEx;
    // Hex output names the failing case's tree bits.
    EXPECT_EQ(tree->GetListStyleEx() & c.listExOn, c.listExOn) << std::hex << c.treeEx;
  }
  // Both words at once: the editing and always-shown selection bits live in the list's style.
  tree->ModifyStyles(0, TVS_EDITLABELS | TVS_SHOWSELALWAYS, 0, kSECTreeExMultiSelect);
  DWORD style = 0, exStyle = 0;
  tree->GetStyles(style, exStyle);
  // ModifyStyles sets bits in the tree style and extended word in one call; the tree bits come
  // back through GetStyles and also appear as their list bits, and multiple selection clears
  // LVS_SINGLESEL.
  EXPECT_TRUE(tree->HasListStyle(LVS_EDITLABELS | LVS_SHOWSELALWAYS));
  EXPECT_EQ(style & (TVS_EDITLABELS | TVS_SHOWSELALWAYS),
            static_cast<DWORD>(TVS_EDITLABELS | TVS_SHOWSELALWAYS));
  EXPECT_TRUE(exStyle & kSECTreeExMultiSelect);
  EXPECT_FALSE(tree->HasListStyle(LVS_SINGLESEL));
}

TEST_F(TreeTest, Picture) {
  Make();
  const HTREEITEM project = tree->InsertItem("project");
  tree->InsertItem("main.c", project);
  const HTREEITEM board = tree->InsertItem("board", project);
  tree->InsertItem("zor.cfg", board);
  tree->InsertItem("notes");
  // Expands project and board; board is drawn bold in the saved picture.
  tree->ExpandAll(project);
  tree->SetItemState(board, TVIS_BOLD, TVIS_BOLD);
  EXPECT_EQ(tree->GetItemCount(), 5);
  SavePicture("expanded");
}

}  // namespace
}  // namespace tree_test
