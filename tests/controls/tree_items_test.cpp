// The tree's label editing, disabled and hidden subtrees, bold labels,
// moving and sorting by callback, texts of further columns, drag images,
// the drop-target timer and a picture of all of them.
#include <algorithm>
#include <cstring>
#include <string>

#include "tests/controls/tree_fixture.h"
#include "platform/ui/sysmetrics.h"
#include "ui_test_support.h"

namespace tree_test {
namespace {

using Texts = std::vector<std::string>;

// Without TVS_EDITLABELS, EditLabel fails, as the read-only case below shows.
constexpr DWORD kEditableTree = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS;

// Replies of the owner to the two edit notifications, and what it saw.
struct EditOwnerScript {
  // A nonzero reply to the begin notice vetoes the edit, so no editor opens.
  LRESULT beginReply = 0;
  // A nonzero reply to the end notice keeps the typed text; 0 leaves the old label.
  LRESULT endReply = 0;
  // It is copied with strcpy into the notification's own text buffer, so it must fit there.
  const char* rewrite = nullptr;  // written into the end-edit copy when set
  // Stays false when the end notice carries a null text, which happens on a cancelled edit.
  bool sawText = false;
  std::string seenText;
};

void ScriptEdits(TreeOwner& owner, EditOwnerScript& script) {
  // The lambda captures script by reference, so script must stay alive while the tree can still
  // send edit notices; all other codes are answered 0.
  owner.answer = [&script](NMHDR* hdr) -> LRESULT {
    if (hdr->code == static_cast<UINT>(TVN_BEGINLABELEDIT)) return script.beginReply;
    if (hdr->code != static_cast<UINT>(TVN_ENDLABELEDIT)) return 0;
    auto* info = reinterpret_cast<TV_DISPINFO*>(hdr);
    script.sawText = info->item.pszText != nullptr;
    if (script.sawText) script.seenText = info->item.pszText;
    // Only a present text can be rewritten.
    if (script.sawText && script.rewrite) std::strcpy(info->item.pszText, script.rewrite);
    return script.endReply;
  };
}

TEST_F(TreeTest, LabelEditEndsAsTheOwnerAnswers) {
  constexpr const char* kOld = "old name";
  constexpr const char* kTyped = "new name";
  constexpr const char* kRewritten = "owner's name";
  struct Case {
    const char* what;
    LRESULT endReply;
    BOOL commit;
    const char* rewrite;
    const char* label;  // afterwards
    bool ownerSawText;
  };
  // A refused edit (reply 0) and a cancelled one (commit FALSE) both leave the old label; a
  // cancelled edit shows the owner no text even though the reply is 1.
  const Case kCases[] = {
      {"accepted", 1, TRUE, nullptr, kTyped, true},
      {"refused by the owner", 0, TRUE, nullptr, kOld, true},
      {"cancelled", 1, FALSE, nullptr, kOld, false},
      {"rewritten by the owner", 1, TRUE, kRewritten, kRewritten, true},
  };
  for (const Case& c : kCases) {
    // Each case gets a fresh tree, because the previous one is deleted at the end of the loop.
    Make(kEditableTree);
    EditOwnerScript script;
    script.endReply = c.endReply;
    script.rewrite = c.rewrite;
    ScriptEdits(owner, script);
    const HTREEITEM item = tree->InsertItem(kOld);
    ASSERT_TRUE(tree->EditLabel(item)) << c.what;
    CEdit* edit = tree->GetEditControl();
    ASSERT_NE(edit->GetSafeHwnd(), nullptr) << c.what;
    edit->SetWindowText(kTyped);
    owner.notices.clear();
    EXPECT_TRUE(tree->EndLabelEdit(c.commit)) << c.what;
    EXPECT_EQ(tree->GetItemText(item), CString(c.label)) << c.what;
    EXPECT_EQ(script.sawText, c.ownerSawText) << c.what;
    if (c.ownerSawText) {
      EXPECT_EQ(script.seenText, kTyped) << c.what;
    }
    // Each ended edit sends the registered message exactly once, whether it is accepted, refused
    // or cancelled, with the item's handle as lParam.
    ASSERT_EQ(owner.endEdits.size(), 1u) << c.what;
    EXPECT_EQ(owner.endEdits[0], reinterpret_cast<LPARAM>(item)) << c.what;
    owner.endEdits.clear();
    // Nulling the pointer lets the next Make start clean and keeps TearDown from deleting the tree
    // twice.
    delete tree;
    tree = nullptr;
  }
}

TEST_F(TreeTest, ABeginEditVetoOrAReadOnlyTreeStartsNoEdit) {
  Make(TVS_HASBUTTONS);
  const HTREEITEM item = tree->InsertItem("fixed");
  // The read-only attempt sends no notice, since the table below holds only the vetoed begin.
  EXPECT_FALSE(tree->EditLabel(item));
  tree->SetTreeStyle(kEditableTree);
  EditOwnerScript script;
  script.beginReply = 1;
  ScriptEdits(owner, script);
  EXPECT_FALSE(tree->EditLabel(item));
  // An index of -1 means no row is being edited.
  EXPECT_EQ(tree->GetEditIndex(), -1);
  ExpectNotices({{static_cast<UINT>(TVN_BEGINLABELEDIT), item, TVIF_TEXT}});
}

TEST_F(TreeTest, AnEditedLabelKeepsAtMost2047Bytes) {
  Make(kEditableTree);
  EditOwnerScript script;
  script.endReply = 1;
  ScriptEdits(owner, script);
  const HTREEITEM item = tree->InsertItem("short");
  ASSERT_TRUE(tree->EditLabel(item));
  constexpr int kTypedLength = 3000;
  tree->GetEditControl()->SetWindowText(std::string(kTypedLength, 'x').c_str());
  tree->EndLabelEdit(TRUE);
  // 3000 typed characters are cut to the buffer's size less one byte, which holds the terminating
  // null.
  EXPECT_EQ(tree->GetItemText(item).GetLength(), kSECTreeLabelBufferSize - 1);
}

// An edit started in one column ends in that column, whichever column is
// current: a label edit ends with TVN_ENDLABELEDIT and the registered
// message, a value edit with the list's end-edit notice for its sub-item.
TEST_F(TreeTest, AnEditEndsInTheColumnItWasStartedIn) {
  constexpr const char* kLabel = "x";
  constexpr const char* kValue = "7";
  constexpr const char* kTyped = "typed";
  constexpr int kRow = 0;
  constexpr int kLabelColumn = 0;
  constexpr int kValueColumn = 1;
  struct Case {
    const char* what;
    int currentColumn;  // made current by a tree edit that is cancelled
    int editColumn;
    UINT endCode;
    const char* label;  // afterwards
    const char* value;
    size_t endEdits;  // registered end-of-edit messages
  };
  // A value edit is ended with the list's notice and sends no registered message; a label edit
  // sends TVN_ENDLABELEDIT and one registered message.
  const Case kCases[] = {
      {"value edit with the label current", kLabelColumn, kValueColumn, UINT(LVN_ENDLABELEDITA), kLabel,
       kTyped, 0},
      {"label edit with the value current", kValueColumn, kLabelColumn, UINT(TVN_ENDLABELEDIT), kTyped,
       kValue, 1},
  };
  for (const Case& c : kCases) {
    Make(kEditableTree);
    tree->InsertColumn(kValueColumn, "value", LVCFMT_LEFT, 60, kValueColumn, -1, TRUE);
    tree->EnableSubItemTexts(TRUE);
    // Returning the comparison as a boolean answers 1 to either end code and 0 to everything else.
    owner.answer = [](NMHDR* hdr) -> LRESULT {  // every end of an edit accepted
      return hdr->code == static_cast<UINT>(TVN_ENDLABELEDIT) || hdr->code == UINT(LVN_ENDLABELEDITA);
    };
    const HTREEITEM item = tree->InsertItem(kLabel);
    ASSERT_TRUE(tree->SetItemText(item, kValueColumn, kValue)) << c.what;
    // This edit is started and then cancelled only to make c.currentColumn the current column.
    ASSERT_TRUE(tree->EditLabel(item, c.currentColumn)) << c.what;
    tree->EndLabelEdit(FALSE);
    ASSERT_EQ(tree->GetCurrentColumn(), c.currentColumn) << c.what;
    owner.notices.clear();
    owner.endEdits.clear();
    // This overload takes a row and a column and returns the editor, non-null when the edit opens.
    ASSERT_NE(tree->EditLabel(kRow, c.editColumn), nullptr) << c.what;
    EXPECT_EQ(tree->GetEditColumn(), c.editColumn) << c.what;
    tree->GetEditControl()->SetWindowText(kTyped);
    EXPECT_TRUE(tree->EndLabelEdit(TRUE)) << c.what;
    // Only end codes are kept, so other notices sent during the edit do not affect the comparison.
    std::vector<UINT> ends;
    for (const TreeNotice& n : owner.notices)
      if (n.code == static_cast<UINT>(TVN_ENDLABELEDIT) || n.code == UINT(LVN_ENDLABELEDITA))
        ends.push_back(n.code);
    EXPECT_EQ(ends, std::vector<UINT>{c.endCode}) << c.what;
    EXPECT_EQ(tree->GetItemText(item), CString(c.label)) << c.what;
    EXPECT_EQ(tree->GetItemText(item, kValueColumn), CString(c.value)) << c.what;
    EXPECT_EQ(owner.endEdits.size(), c.endEdits) << c.what;
    delete tree;
    tree = nullptr;
  }
}

// The list's own row setter (used by its edit) writes column 0 into the node.
TEST_F(TreeTest, TheListsRowSetterWritesTheItem) {
  Make();
  const HTREEITEM item = tree->InsertItem("before");
  // Calls the base-class setter by row index, bypassing the tree's own overload.
  tree->SECListBaseC::SetItemText(0, 0, "after");
  EXPECT_EQ(tree->GetItemText(item), CString("after"));
  tree->SECListBaseC::SetItemData(0, 99);
  EXPECT_EQ(tree->GetItemData(item), 99);
  EXPECT_EQ(tree->GetItemAt(0), item);
}

// The list measures labels from the cell's left; the tree draws them
// indented, and a click on the drawn label selects its item.
TEST_F(TreeTest, AClickOnAnIndentedShortLabelSelectsItsItem) {
  Make();
  const HTREEITEM parent = tree->InsertItem("parent");
  const HTREEITEM inner = tree->InsertItem("in", parent);
  const HTREEITEM deepest = tree->InsertItem("x", inner);
  tree->ExpandAll(TVI_ROOT);
  CRect row;
  ASSERT_TRUE(tree->GetItemRect(2, &row));
  constexpr int kIntoLabel = 4;
  // Four pixels past the row's indentation lands inside the label where the tree draws it, not
  // where the list would measure it from the cell's left.
  const CPoint at(tree->GetIndentWidth(deepest) + kIntoLabel, row.CenterPoint().y);
  tree->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  tree->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  EXPECT_EQ(tree->GetSelectedItem(), deepest);
  UINT flags = 0;
  EXPECT_EQ(tree->HitTest(at.x, at.y, &flags), deepest);
  EXPECT_EQ(flags, 0x4000u | TVHT_ONITEMLABEL);
}

TEST_F(TreeTest, ADisabledSubtreeIsGreyAndMayBeHidden) {
  Make();
  const HTREEITEM parent = tree->InsertItem("parent");
  const HTREEITEM child = tree->InsertItem("child", parent);
  tree->InsertItem("other");
  tree->Expand(parent, TVE_EXPAND);
  EXPECT_TRUE(tree->DisableItem(parent, TRUE));
  // Disabling the parent also disables its child.
  EXPECT_TRUE(tree->IsItemDisabled(child));
  EXPECT_EQ(tree->QueryRowStateBits(1, 0x300), 0x100u);
  EXPECT_EQ(tree->GetFirstDisabledItem(), parent);
  // Only the parent is listed as disabled; the child is disabled through it, so the list ends
  // after the parent.
  EXPECT_EQ(tree->GetNextDisabledItem(parent), nullptr);

  tree->SetHideDisabledItems(TRUE);
  // Hiding disabled items removes both the parent and its child from the rows.
  EXPECT_EQ(RowTexts(), (Texts{"other"}));
  EXPECT_EQ(tree->GetFirstHiddenItem(), parent);
  tree->SetHideDisabledItems(FALSE);
  EXPECT_EQ(RowTexts(), (Texts{"parent", "child", "other"}));

  EXPECT_TRUE(tree->HideItem(child, TRUE));
  // ShowAllItems undoes HideItem, so no hidden item remains and all three rows return.
  EXPECT_TRUE(tree->ShowAllItems());
  EXPECT_EQ(tree->GetFirstHiddenItem(), nullptr);
  EXPECT_EQ(RowTexts(), (Texts{"parent", "child", "other"}));
  EXPECT_TRUE(tree->DisableItem(parent, FALSE));
  EXPECT_FALSE(tree->IsItemDisabled(child));
}

// Counts the pixels of one colour in a rectangle of a window.
int CountColour(HWND hwnd, const CRect& area, COLORREF colour) {
  // Only exact colour matches are counted, so blended edge pixels are not.
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) count += ui_test::Pixel(hwnd, x, y) == colour ? 1 : 0;
  return count;
}

TEST_F(TreeTest, DisabledRowsAreDrawnInTheDisabledColourAndBoldOnesHeavier) {
  // With style 0 the row has no dotted lines, so grey pixels can only come from text.
  Make(0);  // no lines: their dots share the grey
  constexpr const char* kLabel = "WWWW MMMM";
  tree->InsertItem(kLabel);
  const HTREEITEM second = tree->InsertItem(kLabel);
  const HTREEITEM third = tree->InsertItem(kLabel);
  // The first row stays plain as the reference, the second is disabled and the third is bold.
  tree->DisableItem(second, TRUE);
  tree->SetItemState(third, TVIS_BOLD, TVIS_BOLD);
  tree->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const COLORREF grey = tree->GetDisabledTextColor();
  const COLORREF ink = tree->GetTextColor();
  ASSERT_NE(grey, ink);
  CRect rows[3];
  for (int row = 0; row < 3; ++row) ASSERT_TRUE(tree->GetItemRect(row, &rows[row]));
  const HWND hwnd = tree->m_hWnd;
  // The plain row has no grey at all, and the disabled row has more grey than normal ink.
  EXPECT_EQ(CountColour(hwnd, rows[0], grey), 0);
  EXPECT_GT(CountColour(hwnd, rows[1], grey), 0);
  EXPECT_GT(CountColour(hwnd, rows[1], grey), CountColour(hwnd, rows[1], ink));
  SavePicture("bold_and_disabled");
  // With the same text, the bold row lays down more ink pixels than the plain one.
  EXPECT_GT(CountColour(hwnd, rows[2], ink), CountColour(hwnd, rows[0], ink));
}

// Children of a disabled item are grey too, also right after the dotted
// lines and the buttons have been drawn in other colours.
TEST_F(TreeTest, TheDescendantsOfADisabledItemAreGrey) {
  Make();
  const HTREEITEM parent = tree->InsertItem("parent");
  const HTREEITEM child = tree->InsertItem("WWWW MMMM", parent);
  tree->InsertItem("WWWW MMMM", child);
  tree->ExpandAll(TVI_ROOT);
  tree->DisableItem(parent, TRUE);
  tree->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const COLORREF ink = tree->GetTextColor();
  for (int row = 1; row < 3; ++row) {
    CRect rect;
    ASSERT_TRUE(tree->GetItemRect(row, &rect));
    // Starting at the indent width leaves out the lines and buttons to the label's left, which are
    // drawn in other colours.
    rect.left = tree->GetIndentWidth(tree->GetItemAt(row));
    EXPECT_EQ(CountColour(tree->m_hWnd, rect, ink), 0) << "row " << row;
    EXPECT_GT(CountColour(tree->m_hWnd, rect, tree->GetDisabledTextColor()), 0) << "row " << row;
  }
}

// Pixels darker than mid-grey in a rectangle of a window (text ink).
int CountDark(HWND hwnd, const CRect& area) {
  // A pixel counts as dark only when all three channels are below 0x80.
  constexpr int kMidGrey = 0x80;
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const COLORREF c = ui_test::Pixel(hwnd, x, y);
      count += GetRValue(c) < kMidGrey && GetGValue(c) < kMidGrey && GetBValue(c) < kMidGrey ? 1 : 0;
    }
  }
  return count;
}

TEST_F(TreeTest, TheIndentMarkerWrapsTheRestInAColumnAfterTheFirstPart) {
  Make(0);  // no lines or buttons: only the label inks the row
  // The label-wrap extended style lets the part after the marker wrap in its own column.
  tree->SetExtendedStyle(kSECTreeExLabelWrap);
  constexpr const char* kFirst = "Name:";
  constexpr const char* kRest = "a value long enough to wrap over several lines of its column";
  // The marker text sits between the first part and the rest; the node keeps the text after it in
  // m_pMarkerParts.
  const HTREEITEM item = tree->InsertItem((std::string(kFirst) + "\\{HI}" + kRest).c_str());
  tree->InsertItem("next");
  tree->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  SavePicture("indent_marker");
  CRect marked, plain;
  ASSERT_TRUE(tree->GetItemRect(0, &marked));
  ASSERT_TRUE(tree->GetItemRect(1, &plain));
  // The wrapped rest makes the row more than twice as high as a plain one.
  EXPECT_GT(marked.Height(), 2 * plain.Height());
  const auto* node = reinterpret_cast<const _Node*>(item);
  ASSERT_TRUE(node->m_bHasMarker);
  ASSERT_NE(node->m_pMarkerParts, nullptr);
  EXPECT_EQ(node->m_pMarkerParts->after, CString(kRest));
  constexpr int kTextLeft = 6;
  // With no lines or buttons the text starts 6 pixels in, so a marker width of 40 would put the
  // rest's column at 46.
  const int column = kTextLeft + node->m_nMarkerWidth;
  const HWND hwnd = tree->m_hWnd;
  // The first line's height is taken to be a plain row's height.
  const int firstLineBottom = marked.top + plain.Height();
  EXPECT_GT(CountDark(hwnd, CRect(kTextLeft, marked.top, column - 1, firstLineBottom)), 0);
  // Below the first line nothing stands under the first part; the rest does.
  EXPECT_EQ(CountDark(hwnd, CRect(0, firstLineBottom, column - 1, marked.bottom)), 0);
  EXPECT_GT(CountDark(hwnd, CRect(column, firstLineBottom, marked.right, marked.bottom)), 0);
}

TEST_F(TreeTest, MovingAnItemTakesItsSubtreeAndRefusesItsOwnSubtree) {
  Make();
  const HTREEITEM a = tree->InsertItem("a");
  const HTREEITEM a1 = tree->InsertItem("a1", a);
  tree->InsertItem("a1x", a1);
  const HTREEITEM b = tree->InsertItem("b");
  const HTREEITEM b1 = tree->InsertItem("b1", b);
  tree->ExpandAll(TVI_ROOT);
  tree->Select(b, TVGN_CARET);
  EXPECT_EQ(RowTexts(), (Texts{"a", "a1", "a1x", "b", "b1"}));

  // An item cannot be moved under its own child or under itself.
  EXPECT_FALSE(tree->MoveItem(a, a1));
  EXPECT_FALSE(tree->MoveItem(a, a));
  // An insert-after item under another parent: refused, nothing moves.
  EXPECT_FALSE(tree->MoveItem(a1, b, TRUE, a1));
  EXPECT_EQ(RowTexts(), (Texts{"a", "a1", "a1x", "b", "b1"}));

  // Moving a1 after b1 under b brings its child a1x along, and the selection stays on b.
  EXPECT_TRUE(tree->MoveItem(a1, b, TRUE, b1));
  EXPECT_EQ(tree->GetParentItem(a1), b);
  EXPECT_EQ(tree->GetNextSiblingItem(b1), a1);
  EXPECT_EQ(RowTexts(), (Texts{"a", "b", "b1", "a1", "a1x"}));
  EXPECT_EQ(tree->GetSelectedItem(), b);
  // TVI_FIRST under TVI_ROOT puts b1 first among the top-level rows.
  EXPECT_TRUE(tree->MoveItem(b1, TVI_ROOT, TRUE, TVI_FIRST));
  EXPECT_EQ(RowTexts(), (Texts{"b1", "a", "b", "a1", "a1x"}));
}

int CALLBACK CompareData(LPARAM upper, LPARAM lower, LPARAM sign) {
  // The three-way comparison of the item data is multiplied by sign; for example, data 3 against
  // data 1 with sign 1 gives 1, so 3 sorts after 1.
  return static_cast<int>(sign) * (upper < lower ? -1 : upper > lower ? 1 : 0);
}

TEST_F(TreeTest, SortingByCallbackOrdersByItemData) {
  Make();
  struct Item {
    const char* text;
    LPARAM data;
  };
  constexpr Item kItems[] = {{"three", 3}, {"one", 1}, {"two", 2}, {"one again", 1}};
  for (const Item& i : kItems)
    tree->InsertItem(TVIF_TEXT | TVIF_PARAM, i.text, 0, 0, 0, 0, i.data, TVI_ROOT, TVI_LAST);
  TVSORTCB sort{};
  sort.hParent = TVI_ROOT;
  sort.lpfnCompare = CompareData;
  sort.lParam = 1;
  EXPECT_TRUE(tree->SortChildrenCB(&sort));
  // The two items with data 1 keep their insertion order, "one" before "one again".
  EXPECT_EQ(RowTexts(), (Texts{"one", "one again", "two", "three"}));
  EXPECT_TRUE(tree->SortChildrenCB(&sort, FALSE, FALSE));
  // With both extra arguments FALSE the data comes out descending, while the tied pair still keeps
  // its insertion order.
  EXPECT_EQ(RowTexts(), (Texts{"three", "two", "one", "one again"}));
  // A null sort description is refused.
  EXPECT_FALSE(tree->SortChildrenCB(nullptr));
}

TEST_F(TreeTest, FurtherColumnTextsLiveByItemAndFollowColumnMoves) {
  Make();
  tree->InsertColumn(1, "value", LVCFMT_LEFT, 60, 1, -1, TRUE);
  tree->InsertColumn(2, "type", LVCFMT_LEFT, 60, 2, -1, TRUE);
  tree->EnableSubItemTexts(TRUE);
  ASSERT_TRUE(tree->HasSubItemTexts());
  const HTREEITEM parent = tree->InsertItem("x");
  const HTREEITEM child = tree->InsertItem("x.low", parent);
  EXPECT_TRUE(tree->SetItemText(parent, 1, "7"));
  EXPECT_TRUE(tree->SetItemText(parent, 2, "int"));
  // The child's row is not shown because its parent is collapsed, yet its text is still stored.
  EXPECT_TRUE(tree->SetItemText(child, 1, "3"));  // no row: kept anyway
  // Column 4 lies beyond the three columns, so the call fails.
  EXPECT_FALSE(tree->SetItemText(parent, 4, "beyond the columns"));
  EXPECT_EQ(tree->GetItemText(child, 1), CString("3"));
  // The rows show what the storage holds.
  char shown[64] = {};
  // The list's row getter reads row 0, column 1 and returns the value stored on the item.
  tree->SECListBaseC::GetItemText(0, 1, shown, sizeof shown);
  EXPECT_STREQ(shown, "7");
  tree->MoveColumn(2, 1);
  // After MoveColumn(2, 1) the two further columns swap their texts.
  EXPECT_EQ(tree->GetItemText(parent, 1), CString("int"));
  EXPECT_EQ(tree->GetItemText(parent, 2), CString("7"));
  tree->EnableSubItemTexts(FALSE);
  EXPECT_FALSE(tree->HasSubItemTexts());
}

// A two-image list of 16-pixel squares.
void FillImages(CWnd* wnd, CImageList& images) {
  // Two images, each filled with one of the two colours.
  ui_test::MakeSquareImages(wnd, images, RGB(200, 40, 40), RGB(40, 160, 40));
}

TEST_F(TreeTest, ADragImageShowsTheIconWithTheTextBesideIt) {
  Make();
  const HTREEITEM item = tree->InsertItem("dragged", 1, 1);
  // Without an image list there is no drag image.
  EXPECT_EQ(tree->CreateDragImage(item), nullptr);  // no images yet
  FillImages(tree, images);
  tree->SetImageList(&images, LVSIL_SMALL);
  CImageList* drag = tree->CreateDragImage(item);
  ASSERT_NE(drag, nullptr);
  IMAGEINFO info{};
  ASSERT_TRUE(drag->GetImageInfo(0, &info));
  constexpr int kIconWidth = 16;
  constexpr int kGap = 6;
  // The image is wider than the icon plus its gap because the text is drawn beside the icon.
  EXPECT_GT(CRect(info.rcImage).Width(), kIconWidth + kGap);
  delete drag;
  // Image index 7 lies outside the two-image list, so no drag image is made.
  EXPECT_EQ(tree->CreateDragImage(tree->InsertItem("no icon", 7, 7)), nullptr);
}

TEST_F(TreeTest, BesideAnIconTheButtonGrowsWithTheRowUnderTheIconsCentre) {
  Make();
  FillImages(tree, images);
  tree->SetImageList(&images, LVSIL_SMALL);
  const HTREEITEM parent = tree->InsertItem("parent", 0, 0);
  tree->InsertItem("child", 1, 1, parent);
  CRect row, plainBox;  // plainBox: the same button without images
  ASSERT_TRUE(tree->GetItemRect(0, &row));
  CRect box;
  ASSERT_TRUE(tree->GetButtonRect(0, &box));
  // The box beside an icon: 20/33 of the row's height, at most 15.
  constexpr int kMaxSide = 15, kBoxShare = 20, kRowShare = 33;
  // For example, a row 20 pixels high gives 400/33 = 12; 12 is even, so one pixel is added and the
  // width is 13.
  const int side = std::min(kMaxSide, row.Height() * kBoxShare / kRowShare);
  const int evenExtra = side % 2 == 0 ? 1 : 0;
  EXPECT_EQ(box.Width(), side + evenExtra);
  // The small images sit 2 pixels into the cell and are 16 high: centre 10.
  constexpr int kIconCentre = 10;
  // The box's centre must be within one pixel of the icon's centre.
  EXPECT_LE(std::abs(box.CenterPoint().y - (row.top + kIconCentre)), 1);
  // Without images the box keeps its fixed size.
  tree->SetImageList(nullptr, LVSIL_SMALL);
  // Row heights are recomputed without icons before the box is measured again.
  tree->ResetItemHeights();
  ASSERT_TRUE(tree->GetButtonRect(0, &plainBox));
  constexpr int kPlainSide = 8;
  // The fixed side is 8, plus 1, giving a width of 9.
  EXPECT_EQ(plainBox.Width(), kPlainSide + 1);
}

TEST_F(TreeTest, HoveringOverADropTargetExpandsItWhenTheTimerFires) {
  Make();
  const HTREEITEM parent = tree->InsertItem("parent");
  tree->InsertItem("child", parent);
  tree->SetExtendedStyle(kSECTreeExHoverExpand);
  EXPECT_TRUE(tree->SelectDropTarget(parent));
  EXPECT_EQ(tree->GetNextItem(nullptr, TVGN_DROPHILITE), parent);
  // The timer message is sent directly instead of waiting for the timer to fire.
  tree->SendMessage(WM_TIMER, kSECTreeHoverTimer, 0);
  EXPECT_TRUE(tree->IsItemExpanded(parent));
  // A null target clears the drop highlight.
  EXPECT_TRUE(tree->SelectDropTarget(nullptr));
  EXPECT_EQ(tree->GetNextItem(nullptr, TVGN_DROPHILITE), nullptr);
}

TEST_F(TreeTest, InsertingSeveralItemsAppendsThemInOneStep) {
  Make();
  const HTREEITEM parent = tree->InsertItem("parent", TVI_ROOT, TVI_LAST);
  tree->InsertItem("old child", parent);
  tree->Expand(parent, TVE_EXPAND);
  constexpr const char* kNames[] = {"x", "y", "z"};
  TV_ITEM items[3] = {};
  TV_ITEM* pointers[3] = {};
  for (int i = 0; i < 3; ++i) {
    items[i].mask = TVIF_TEXT;
    items[i].pszText = const_cast<LPSTR>(kNames[i]);
    pointers[i] = &items[i];
  }
  EXPECT_FALSE(tree->InsertItems(nullptr, parent, 3));
  // A null array and a count of zero are both refused, and neither adds a row.
  EXPECT_FALSE(tree->InsertItems(pointers, parent, 0));
  EXPECT_TRUE(tree->InsertItems(pointers, parent, 3));
  EXPECT_EQ(RowTexts(), (Texts{"parent", "old child", "x", "y", "z"}));
  // The count is four: the old child plus the three new items, appended after it.
  EXPECT_EQ(tree->CountItems(parent, FALSE, FALSE), 4);
}

TEST_F(TreeTest, TheTreeTakesAPlaceholdersPlaceAndTabOrder) {
  constexpr UINT kBeforeId = 11, kPlaceholderId = 12, kAfterId = 13;
  CWnd before, placeholder, after;
  // The windows are created in this order, so before comes just ahead of placeholder among the
  // owner's children.
  ASSERT_TRUE(before.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &owner, kBeforeId));
  ASSERT_TRUE(placeholder.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS,
                                 CRect(20, 30, 180, 150), &owner, kPlaceholderId));
  ASSERT_TRUE(after.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &owner, kAfterId));
  tree = new SECTreeCtrl;
  // No child has this ID, so creation fails.
  EXPECT_FALSE(tree->CreateFromDlgItem(kPlaceholderId + 100, &owner));
  ASSERT_TRUE(tree->CreateFromDlgItem(kPlaceholderId, &owner));
  // The placeholder is destroyed; the tree takes its rectangle, its ID, its place after before and
  // its TVS_HASBUTTONS style.
  EXPECT_EQ(placeholder.GetSafeHwnd(), nullptr);
  EXPECT_EQ(tree->GetDlgCtrlID(), static_cast<int>(kPlaceholderId));
  CRect rect;
  tree->GetWindowRect(&rect);
  owner.ScreenToClient(&rect);
  EXPECT_EQ(rect, CRect(20, 30, 180, 150));
  EXPECT_EQ(tree->GetWindow(GW_HWNDPREV)->GetSafeHwnd(), before.GetSafeHwnd());
  EXPECT_TRUE(tree->GetTreeStyle() & TVS_HASBUTTONS);
  // Label tips are turned on both in the tree's extended style and in the list's style.
  EXPECT_TRUE(tree->GetExtendedStyle() & kSECTreeExLabelTips);
  EXPECT_TRUE(tree->HasListStyleEx(LVXS_LABELTIPS));
}

TEST_F(TreeTest, DragsAreToldToTheOwnerUnlessTurnedOff) {
  Make();
  const HTREEITEM item = tree->InsertItem("dragged");
  tree->SelectItem(item);
  owner.notices.clear();
  struct Case {
    DWORD style;
    bool told;
  };
  // The second case adds TVS_DISABLEDRAGDROP, which should suppress the begin-drag notice.
  const Case kCases[] = {{TVS_HASBUTTONS, true}, {TVS_HASBUTTONS | TVS_DISABLEDRAGDROP, false}};
  for (const Case& c : kCases) {
    tree->SetTreeStyle(c.style);
    CRect row;
    tree->GetItemRect(0, &row);
    const CPoint from(tree->GetIndentWidth(item) + 4, row.CenterPoint().y);
    constexpr int kDragDistance = 30;
    tree->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    // The button is held through two moves of 30 and 31 pixels below the press point.
    tree->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x, from.y + kDragDistance));
    tree->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x, from.y + kDragDistance + 1));
    tree->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(from.x, from.y + kDragDistance + 1));
    int drags = 0;
    for (const TreeNotice& n : owner.notices) drags += n.code == static_cast<UINT>(TVN_BEGINDRAG) ? 1 : 0;
    // With drags allowed, exactly one TVN_BEGINDRAG reaches the owner.
    EXPECT_EQ(drags, c.told ? 1 : 0) << std::hex << c.style;
    // After the button is released, no row drag is still running.
    EXPECT_FALSE(tree->IsRowDragging());
    owner.notices.clear();
  }
}

TEST_F(TreeTest, WithSingleExpandSelectingOpensTheItemAndClosesTheOneBefore) {
  Make(TVS_HASBUTTONS | TVS_SINGLEEXPAND);
  const HTREEITEM a = tree->InsertItem("a");
  tree->InsertItem("a1", a);
  const HTREEITEM b = tree->InsertItem("b");
  tree->InsertItem("b1", b);
  tree->Select(a, TVGN_CARET);
  // Clicks 4 pixels into the label of the item's row, so the click hits the label and not the
  // button.
  auto clickLabel = [this](HTREEITEM item) {
    CRect row;
    tree->GetItemRect(tree->FindRow(item), &row);
    const CPoint at(tree->GetIndentWidth(item) + 4, row.CenterPoint().y);
    tree->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    tree->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  };
  // a is already selected, so clicking it toggles it open.
  clickLabel(a);  // the selected item: toggled open
  EXPECT_TRUE(tree->IsItemExpanded(a));
  clickLabel(b);
  EXPECT_EQ(tree->GetSelectedItem(), b);
  EXPECT_TRUE(tree->IsItemExpanded(b));
  // Selecting b opens b and closes a, so a's child row disappears.
  EXPECT_FALSE(tree->IsItemExpanded(a));
  EXPECT_EQ(RowTexts(), (Texts{"a", "b", "b1"}));
}

// The leftmost column of dark (text) ink in client rows top..bottom, from x
// = `from` on; -1 when none. The tree's dotted lines and the icons are lighter.
int LeftmostTextInk(HWND h, int from, int top, int bottom) {
  // A pixel counts as text ink only when its brightest channel is below 110.
  constexpr int kDark = 110;
  CRect client;
  ::GetClientRect(h, &client);
  // Whole columns are scanned from left to right, so the first column holding any dark pixel is
  // returned.
  for (int x = from; x < client.right; ++x)
    for (int y = top; y < bottom; ++y) {
      const COLORREF c = ui_test::Pixel(h, x, y);
      if (std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) < kDark) return x;
    }
  return -1;
}

enum class RowImage { kNone, kSmall };

// The editor opens over the label where the row draws it, right of the
// row's indentation and icon, at any depth.
TEST_F(TreeTest, TheLabelEditorOpensOverTheLabelAtAnyDepth) {
  // The editor may start up to 8 pixels left of the text, but never to its right.
  constexpr int kEditorLeftOfText = 8;  // the editor's own margin before the text
  struct Case {
    int depth;
    RowImage image;
  };
  constexpr Case kCases[] = {
      {1, RowImage::kNone}, {6, RowImage::kNone}, {1, RowImage::kSmall}, {6, RowImage::kSmall}};
  for (const Case& c : kCases) {
    SCOPED_TRACE("depth " + std::to_string(c.depth) + (c.image == RowImage::kSmall ? ", with an image" : ""));
    Make(kEditableTree);
    // The image list is local to the iteration; it is detached before the tree is deleted and
    // before the list goes out of scope.
    CImageList rowImages;
    if (c.image == RowImage::kSmall) {
      FillImages(tree, rowImages);
      tree->SetImageList(&rowImages, LVSIL_SMALL);
    }
    // An image index of -1 gives a row with no icon.
    const int image = c.image == RowImage::kSmall ? 0 : -1;
    HTREEITEM parent = TVI_ROOT;
    for (int level = 1; level < c.depth; ++level) parent = tree->InsertItem("level", image, image, parent);
    const HTREEITEM deep = tree->InsertItem("deep", image, image, parent);
    tree->ExpandAll(TVI_ROOT, TRUE);
    tree->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CRect row;
    ASSERT_TRUE(tree->GetItemRect(tree->FindRow(deep), &row));
    // The text starts right of the lines and the icon drawn before it.
    const int textLeft = LeftmostTextInk(tree->m_hWnd, tree->GetIndentWidth(deep), row.top, row.bottom);
    ASSERT_GE(textLeft, 0);
    ASSERT_TRUE(tree->EditLabel(deep));
    SavePicture(std::string("editor_depth_") + std::to_string(c.depth) + (image >= 0 ? "_image" : ""));
    CRect editor;
    tree->GetEditControl()->GetWindowRect(&editor);
    tree->ScreenToClient(&editor);
    EXPECT_LE(editor.left, textLeft);
    EXPECT_GE(editor.left, textLeft - kEditorLeftOfText);
    tree->EndLabelEdit(FALSE);
    // Detaches the local image list before the tree is deleted.
    tree->SetImageList(nullptr, LVSIL_SMALL);
    delete tree;
    tree = nullptr;
  }
}

TEST_F(TreeTest, PictureWithBoldDisabledAndAnOpenEdit) {
  Make(kEditableTree);
  // This test uses the fixture's images member, which outlives the tree that TearDown deletes.
  FillImages(tree, images);
  tree->SetImageList(&images, LVSIL_SMALL);
  const HTREEITEM project = tree->InsertItem("project", 0, 0);
  tree->InsertItem("main.c", 1, 1, project);
  const HTREEITEM board = tree->InsertItem("board", 0, 0, project);
  tree->InsertItem("zor.cfg", 1, 1, board);
  const HTREEITEM old = tree->InsertItem("old sources", 0, 0, project);
  tree->InsertItem("legacy.c", 1, 1, old);
  const HTREEITEM notes = tree->InsertItem("notes", 1, 1);
  tree->ExpandAll(TVI_ROOT);
  tree->SetItemState(board, TVIS_BOLD, TVIS_BOLD);
  tree->DisableItem(old, TRUE);
  // The editor is left open so the picture shows it.
  ASSERT_TRUE(tree->EditLabel(notes));
  SavePicture("bold_disabled_edit");
  // The edit is cancelled before TearDown deletes the tree.
  tree->EndLabelEdit(FALSE);
}

}  // namespace
}  // namespace tree_test
