// Input through the window's messages: the selection rule, drags, keys,
// type-ahead, the label-edit state machine and the notifications.
#include <string>

#include "tests/controls/list_fixture.h"

namespace list_test {
namespace {

// Copies the selection's rows into ints so they compare directly with the vector<int> literals
// below; every expectation lists rows in ascending order, so Rows() is expected to yield them that
// way.
std::vector<int> Selected(const SECListBaseC* list) {
  std::vector<int> rows;
  for (DWORD r : list->GetSelection().Rows()) rows.push_back(static_cast<int>(r));
  return rows;
}

// The notifications the owner got, in order, each with its row.
struct Expected {
  // Notification code as the owner recorded it; only this and item are compared here, not the
  // sub-item, key or text.
  UINT code;
  // Row the notification carried; -1 where it names no row, as for key notices.
  int item;
};
// The count is checked with ASSERT first, so a mismatch stops the test before the loop could read
// past the end of owner.notices; then each code and item is compared at the same position, so
// order matters.
void ExpectNotices(const NotifyOwner& owner, const std::vector<Expected>& expected) {
  ASSERT_EQ(owner.notices.size(), expected.size()) << "notifications";
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(owner.notices[i].code, expected[i].code) << "notification " << i;
    EXPECT_EQ(owner.notices[i].item, expected[i].item) << "notification " << i;
  }
}

TEST_F(ListTest, ClicksFollowTheSelectionRule) {
  // One click: the modifier keys held, the row whose label is clicked, and the selection and focus
  // expected after it.
  struct Step {
    UINT keys;
    int row;
    std::vector<int> selected;
    int focus;
  };
  // The steps run in order on one list, and each depends on the anchor left by those before. A
  // plain click on 2 selects {2}; Ctrl on 4 adds it; Ctrl on 2 drops 2 but moves the focus there;
  // Shift on 6 then selects 2 to 6, so the anchor stayed at 2; Shift on 1 gives {1, 2}, replacing
  // the range rather than adding to it; a plain click on 5 leaves only 5.
  const std::vector<Step> steps = {
      {0, 2, {2}, 2},           {MK_CONTROL, 4, {2, 4}, 4},
      {MK_CONTROL, 2, {4}, 2},  {MK_SHIFT, 6, {2, 3, 4, 5, 6}, 6},
      {MK_SHIFT, 1, {1, 2}, 1}, {0, 5, {5}, 5},
  };
  MakeReport(8);
  for (const Step& s : steps) {
    // The press carries MK_LBUTTON with the modifiers; the release carries only the modifiers, as
    // the button is up by then.
    Click(WM_LBUTTONDOWN, MK_LBUTTON | s.keys, LabelPoint(s.row));
    Click(WM_LBUTTONUP, s.keys, LabelPoint(s.row));
    EXPECT_EQ(Selected(list), s.selected) << "click on " << s.row << " keys " << s.keys;
    EXPECT_EQ(list->GetFocusIndex(), s.focus) << "click on " << s.row;
  }
}

TEST_F(ListTest, ShiftClickWithoutAnAnchorChangesNothing) {
  MakeReport(5);
  // Clearing the focus and deselecting every row (-1 names no row to keep) leaves no anchor, which
  // the ASSERT confirms before the Shift-click.
  list->SetFocusItem(-1, FALSE);
  list->DeselectAllExcept(-1);
  ASSERT_EQ(list->GetAnchorIndex(), -1);
  // With no anchor there is no start for a range: neither a selection nor a focus may appear.
  Click(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, LabelPoint(3));
  EXPECT_TRUE(Selected(list).empty());
  EXPECT_EQ(list->GetFocusIndex(), -1);
}

TEST_F(ListTest, APlainClickInAMultipleSelectionReducesItAtButtonUp) {
  MakeReport(6);
  // Row 0 is still selected from the first insertion, so adding 1 to 4 gives 0 to 4.
  list->SelectRange(1, 4, TRUE);
  list->SetFocusIndex(1);
  // A press on a row that is already selected leaves the whole selection in place; only the
  // release cuts it down to the clicked row and moves the focus there.
  Click(WM_LBUTTONDOWN, MK_LBUTTON, LabelPoint(3));
  EXPECT_EQ(Selected(list), (std::vector<int>{0, 1, 2, 3, 4}));
  Click(WM_LBUTTONUP, 0, LabelPoint(3));
  EXPECT_EQ(Selected(list), (std::vector<int>{3}));
  EXPECT_EQ(list->GetFocusIndex(), 3);
}

TEST_F(ListTest, RowDragsStartBeyondThreePixels) {
  MakeReport(4);
  const CPoint at = LabelPoint(1);
  // 3 pixels is still a click and 4 starts a row drag; each pass ends with a button-up, which must
  // end any drag so the next pass starts from rest.
  for (int distance : {3, 4}) {
    Click(WM_LBUTTONDOWN, MK_LBUTTON, at);
    Click(WM_MOUSEMOVE, MK_LBUTTON, at + CPoint(distance, 0));
    EXPECT_EQ(list->IsRowDragging(), distance > 3) << distance;
    Click(WM_LBUTTONUP, 0, at + CPoint(distance, 0));
    EXPECT_FALSE(list->IsRowDragging());
  }
}

TEST_F(ListTest, HeaderDragsStartBeyondOnePixelAndNeverOnTheFirstColumn) {
  MakeReport(2);
  // Adds the header drag style; the first argument removes nothing.
  list->ModifyListStyleEx(0, LVXS_HEADERDRAGDROP);
  struct Case {
    int x;
    int distance;
    bool drags;
  } cases[] = {{140, 1, false}, {140, 2, true}, {50, 5, false}};
  for (const Case& c : cases) {
    Click(WM_LBUTTONDOWN, MK_LBUTTON, CPoint(c.x, 5));
    Click(WM_MOUSEMOVE, MK_LBUTTON, CPoint(c.x + c.distance, 5));
    EXPECT_EQ(list->IsHeaderDragging(), c.drags) << c.x << " by " << c.distance;
    Click(WM_LBUTTONUP, 0, CPoint(c.x + c.distance, 5));
    EXPECT_FALSE(list->IsHeaderDragging());
  }
}

TEST_F(ListTest, DraggingAHeaderButtonMovesItsColumn) {
  MakeReport(2);
  list->ModifyListStyleEx(0, LVXS_HEADERDRAGDROP);
  list->AppendColumn("Extra", LVCFMT_LEFT, 50);
  constexpr int kValueX = 140;  // inside "Value"
  constexpr int kExtraRightHalf = 225;
  Click(WM_LBUTTONDOWN, MK_LBUTTON, CPoint(kValueX, 5));
  // The first move of 10 pixels starts the drag; the second reaches the right half of "Extra",
  // column 2, which makes the drop position 3, after it.
  Click(WM_MOUSEMOVE, MK_LBUTTON, CPoint(kValueX + 10, 5));
  Click(WM_MOUSEMOVE, MK_LBUTTON, CPoint(kExtraRightHalf, 5));
  EXPECT_EQ(list->GetDropColumn(), 3);
  Click(WM_LBUTTONUP, 0, CPoint(kExtraRightHalf, 5));
  // The headings swap places, yet the record now at position 2 still maps to the Value sub-item:
  // row 1's text through its iSubItem is "value 1", so only the column order moved, not the cell
  // data.
  EXPECT_EQ(list->GetColumnHeading(1), CString("Extra"));
  EXPECT_EQ(list->GetColumnHeading(2), CString("Value"));
  char buffer[32];
  list->GetItemText(1, list->GetColumnRecord(2)->iSubItem, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "value 1");
}

TEST_F(ListTest, AHeaderClickNotifiesItsColumn) {
  MakeReport(2);
  list->SetFocus();
  // Notices from setup and focusing are dropped, so only the click's are counted.
  owner.notices.clear();
  Click(WM_LBUTTONDOWN, MK_LBUTTON, CPoint(140, 5));
  Click(WM_LBUTTONUP, 0, CPoint(140, 5));
  ASSERT_FALSE(owner.notices.empty());
  // The column click comes first, with no row (-1) and the clicked column, 1, as sub-item;
  // NM_CLICK comes last, whatever lies between.
  EXPECT_EQ(owner.notices[0].code, UINT(LVN_COLUMNCLICK));
  EXPECT_EQ(owner.notices[0].item, -1);
  EXPECT_EQ(owner.notices[0].subItem, 1);
  EXPECT_EQ(owner.notices.back().code, UINT(NM_CLICK));
}

TEST_F(ListTest, KeysMoveTheFocusAndNotify) {
  MakeReport(3);
  // The focus starts at row 0 from the first insertion. Up at the top still notifies LVN_KEYDOWN
  // with no row and the key code.
  list->SendMessage(WM_KEYDOWN, VK_UP, 0);
  ExpectNotices(owner, {{LVN_KEYDOWN, -1}});
  EXPECT_EQ(owner.notices[0].key, VK_UP);
  owner.notices.clear();
  // Three Down presses from row 0 stop at the last row, 2, and the selection follows the focus.
  list->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  list->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  list->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(list->GetFocusIndex(), 2);
  EXPECT_EQ(Selected(list), (std::vector<int>{2}));
  owner.notices.clear();
  // Return gives LVN_KEYDOWN then NM_RETURN; Home gives only LVN_KEYDOWN and moves the focus to
  // row 0.
  list->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  list->SendMessage(WM_KEYDOWN, VK_HOME, 0);
  ExpectNotices(owner, {{LVN_KEYDOWN, -1}, {NM_RETURN, -1}, {LVN_KEYDOWN, -1}});
  EXPECT_EQ(list->GetFocusIndex(), 0);
  list->SendMessage(WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(list->GetFocusIndex(), 2);
  // Space on the focused row 2, which is selected, toggles it off and leaves nothing selected.
  list->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_TRUE(Selected(list).empty());
}

TEST_F(ListTest, TypeAheadSearchesFromTheRowAfterTheFocus) {
  // Make rather than MakeReport, so the labels can be chosen: only rows 0 and 2 begin with "a".
  Make(LVS_REPORT);
  list->AppendColumn("Name", LVCFMT_LEFT, 100);
  for (const char* label : {"abc", "xab", "abd"}) list->InsertItem(list->GetItemCount(), label);
  ASSERT_EQ(list->GetFocusIndex(), 0);
  // The focus is on row 0, so the search for "a" starts at row 1: "xab" does not match and "abd"
  // at row 2 does.
  list->SendMessage(WM_CHAR, 'a', 0);
  EXPECT_EQ(list->GetFocusIndex(), 2);
  // With "ab" the focused row "abd" still matches, so the focus stays at 2 rather than moving on
  // to "abc".
  list->SendMessage(WM_CHAR, 'b', 0);
  EXPECT_EQ(list->GetFocusIndex(), 2);
  EXPECT_EQ(list->GetTypeAheadText(), CString("ab"));
  // One tick after a key keeps the text; the next one without a key ends it.
  const UINT_PTR timer = list->GetTypeAheadTimer();
  ASSERT_NE(timer, 0u);
  list->SendMessage(WM_TIMER, timer, 0);
  EXPECT_EQ(list->GetTypeAheadText(), CString("ab"));
  list->SendMessage(WM_TIMER, timer, 0);
  EXPECT_TRUE(list->GetTypeAheadText().IsEmpty());
  // Ending the search also clears every flag, the failed bit among them.
  EXPECT_EQ(list->GetTypeAheadFlags(), 0u);
}

// A letter typed as its UTF-8 bytes searches once it is whole; a stray
// continuation byte after it adds nothing of the letter again.
TEST_F(ListTest, TypeAheadTakesALetterWholeAndAStrayByteOnItsOwn) {
  Make(LVS_REPORT);
  list->AppendColumn("Name", LVCFMT_LEFT, 100);
  // Row 1 begins with the two-byte letter followed by "t"; row 2 is that letter twice.
  for (const char* label : {"abc", "\xC3\xA9t\xC3\xA9", "\xC3\xA9\xC3\xA9"})
    list->InsertItem(list->GetItemCount(), label);
  // 0xC3 is a lead byte: alone it is half a letter, so the focus stays at row 0.
  list->SendMessage(WM_CHAR, 0xC3, 0);
  EXPECT_EQ(list->GetFocusIndex(), 0) << "half a letter searches nothing";
  // With 0xA9 the letter is whole, and the search from row 1 finds row 1.
  list->SendMessage(WM_CHAR, 0xA9, 0);
  EXPECT_EQ(list->GetFocusIndex(), 1);
  EXPECT_EQ(list->GetTypeAheadText(), CString("\xC3\xA9"));
  // A second 0xA9 has no lead byte, so it is kept as one byte; the text then begins neither row 1
  // (letter, "t") nor row 2 (letter, lead byte), so the focus stays.
  list->SendMessage(WM_CHAR, 0xA9, 0);
  EXPECT_EQ(list->GetTypeAheadText(), CString("\xC3\xA9\xA9")) << "the stray byte, not the letter again";
  EXPECT_EQ(list->GetFocusIndex(), 1);
}

TEST_F(ListTest, AFailedTypeAheadSwallowsKeysUntilItEnds) {
  MakeReport(3);
  // MakeReport's labels begin with "row", so "q" matches nothing and the search is marked failed.
  list->SendMessage(WM_CHAR, 'q', 0);
  EXPECT_TRUE(list->GetTypeAheadFlags() & kSECTypeAheadFailed);
  // While failed, later keys are dropped: the text stays "q" instead of "qr", and the focus does
  // not move.
  list->SendMessage(WM_CHAR, 'r', 0);
  EXPECT_EQ(list->GetTypeAheadText(), CString("q"));
  EXPECT_EQ(list->GetFocusIndex(), 0);
}

// Owner answers for the label-edit notifications.
struct EditAnswers {
  // Answer to LVN_BEGINLABELEDITA: 0 lets the editor open, and 1 refuses it, as
  // AnOwnerCanRefuseToStartAnEdit shows.
  LRESULT begin = 0;
  // Answer to LVN_ENDLABELEDITA: nonzero accepts the new text; 0 refuses it and the old text
  // returns.
  LRESULT end = 1;
};

class LabelEditTest : public ListTest {
 protected:
  void MakeEditable(EditAnswers answers, DWORD style = LVS_NOLABELWRAP) {
    // The default LVS_NOLABELWRAP makes Enter commit; passing 0 gives wrapping labels, where Enter
    // breaks the line instead.
    MakeReport(3, LVS_EDITLABELS | style);
    // The lambda keeps its own copy of answers, so it outlives this call; only the two ANSI
    // label-edit codes get these answers, and every other notice gets 0.
    owner.answer = [answers](NMHDR* hdr) -> LRESULT {
      if (hdr->code == LVN_BEGINLABELEDITA) return answers.begin;
      if (hdr->code == LVN_ENDLABELEDITA) return answers.end;
      return 0;
    };
  }
  // Two slow clicks on the focused row's label and the delay timer.
  void ClickTwiceAndWait(int row) {
    // The first click selects the row and arms a pending edit; the second, on the now selected
    // label, starts the delay timer. The timer message is then sent at once instead of waiting out
    // the delay.
    for (int i = 0; i < 2; ++i) {
      Click(WM_LBUTTONDOWN, MK_LBUTTON, LabelPoint(row));
      Click(WM_LBUTTONUP, 0, LabelPoint(row));
    }
    ASSERT_NE(list->GetLabelEditTimer(), 0u);
    list->SendMessage(WM_TIMER, list->GetLabelEditTimer(), 0);
  }
  // Text of column 0, the label being edited.
  CString CellText(int row) { return list->GetCellText(row, 0); }
};

TEST_F(LabelEditTest, TheSecondClickOnASelectedLabelOpensTheEditorAfterTheDelay) {
  MakeEditable({});
  // The first click only arms the edit for row 1; no timer runs yet.
  Click(WM_LBUTTONDOWN, MK_LBUTTON, LabelPoint(1));
  Click(WM_LBUTTONUP, 0, LabelPoint(1));
  EXPECT_EQ(list->GetPendingEditIndex(), 1);
  EXPECT_EQ(list->GetLabelEditTimer(), 0u);
  Click(WM_LBUTTONDOWN, MK_LBUTTON, LabelPoint(1));
  Click(WM_LBUTTONUP, 0, LabelPoint(1));
  // The second click on the same selected label starts the timer, and its tick opens the editor
  // over row 1 with the cell's text.
  const UINT_PTR timer = list->GetLabelEditTimer();
  ASSERT_NE(timer, 0u);
  list->SendMessage(WM_TIMER, timer, 0);
  EXPECT_EQ(list->GetEditIndex(), 1);
  ASSERT_NE(list->GetEditControl()->GetSafeHwnd(), nullptr);
  CString text;
  list->GetEditControl()->GetWindowText(text);
  EXPECT_EQ(text, CString("row 1"));
  EXPECT_EQ(owner.notices.back().code, UINT(LVN_BEGINLABELEDITA));
  EXPECT_EQ(owner.notices.back().item, 1);
}

TEST_F(LabelEditTest, ADoubleClickDisarmsThePendingEdit) {
  MakeEditable({});
  Click(WM_LBUTTONDOWN, MK_LBUTTON, LabelPoint(1));
  Click(WM_LBUTTONUP, 0, LabelPoint(1));
  // A double click after the first click drops the pending edit, so no timer can open the editor.
  Click(WM_LBUTTONDBLCLK, MK_LBUTTON, LabelPoint(1));
  EXPECT_EQ(list->GetPendingEditIndex(), -1);
  EXPECT_EQ(owner.notices.back().code, UINT(NM_DBLCLK));
}

TEST_F(LabelEditTest, TypingChangesTheCellAndEnterCommits) {
  MakeEditable({});
  ClickTwiceAndWait(1);
  CEdit* edit = list->GetEditControl();
  ASSERT_NE(edit->GetSafeHwnd(), nullptr);
  edit->SetWindowText("renamed");
  // The EN_UPDATE command is sent by hand with the editor's id and window; the list copies the
  // editor's text into the cell at once, before any commit.
  list->SendMessage(WM_COMMAND, MAKEWPARAM(kSECListEditId, EN_UPDATE),
                    reinterpret_cast<LPARAM>(edit->m_hWnd));
  EXPECT_EQ(CellText(1), CString("renamed"));
  // With LVS_NOLABELWRAP, Enter commits: the editor window is destroyed, no row is being edited,
  // and the end notice carries the new text.
  edit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(edit->GetSafeHwnd(), nullptr);
  EXPECT_EQ(list->GetEditIndex(), -1);
  EXPECT_EQ(CellText(1), CString("renamed"));
  EXPECT_EQ(owner.notices.back().code, UINT(LVN_ENDLABELEDITA));
  EXPECT_EQ(owner.notices.back().text, "renamed");
}

TEST_F(LabelEditTest, EnterInAWrappingLabelBreaksTheLine) {
  MakeEditable({}, 0);
  ClickTwiceAndWait(1);
  // With wrapping labels, Enter becomes a line break in the text, and the editor stays open on row
  // 1.
  list->GetEditControl()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_NE(list->GetEditControl()->GetSafeHwnd(), nullptr);
  EXPECT_EQ(list->GetEditIndex(), 1);
}

TEST_F(LabelEditTest, AnOwnerThatRefusesTheNewTextGetsTheOldOneBack) {
  // Begin is answered 0 (allowed) and end 0 (refused).
  MakeEditable({0, 0});
  ClickTwiceAndWait(1);
  CEdit* edit = list->GetEditControl();
  edit->SetWindowText("refused");
  list->SendMessage(WM_COMMAND, MAKEWPARAM(kSECListEditId, EN_UPDATE),
                    reinterpret_cast<LPARAM>(edit->m_hWnd));
  edit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  // The cell showed "refused" after the update; the refusal puts "row 1" back.
  EXPECT_EQ(CellText(1), CString("row 1"));
}

TEST_F(LabelEditTest, EscapeCancelsWithoutAText) {
  MakeEditable({});
  ClickTwiceAndWait(1);
  // Escape closes the editor; the end notice carries an empty text, and the cell is untouched.
  list->GetEditControl()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(list->GetEditControl()->GetSafeHwnd(), nullptr);
  EXPECT_EQ(owner.notices.back().code, UINT(LVN_ENDLABELEDITA));
  EXPECT_TRUE(owner.notices.back().text.empty());
  EXPECT_EQ(CellText(1), CString("row 1"));
}

TEST_F(LabelEditTest, AnOwnerCanRefuseToStartAnEdit) {
  // Begin is answered 1: the tick asks the owner, which refuses, so no editor window exists and no
  // row is being edited.
  MakeEditable({1, 1});
  ClickTwiceAndWait(1);
  EXPECT_EQ(list->GetEditControl()->GetSafeHwnd(), nullptr);
  EXPECT_EQ(list->GetEditIndex(), -1);
}

TEST_F(LabelEditTest, ALongCommittedTextIsHandedOverWhole) {
  MakeEditable({});
  ClickTwiceAndWait(1);
  // 3000 characters, with no EN_UPDATE sent, so the text reaches the list only at the commit.
  const std::string longText(3000, 'w');
  list->GetEditControl()->SetWindowText(longText.c_str());
  list->GetEditControl()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  // The owner receives all 3000 characters, while the cell keeps kSECListTextBufferSize - 1 of
  // them, the last byte of that buffer going to the terminator.
  EXPECT_EQ(owner.notices.back().text, longText);
  EXPECT_EQ(std::string(CellText(1)).size(), size_t(kSECListTextBufferSize - 1));
}

TEST_F(ListTest, DeletingARowNotifiesTheOwner) {
  MakeReport(3);
  // As in the key test, nothing from MakeReport is in owner.notices, so the single expected notice
  // is the deletion's, naming row 1.
  list->DeleteItem(1);
  ExpectNotices(owner, {{LVN_DELETEITEM, 1}});
}

}  // namespace
}  // namespace list_test

namespace list_test {
namespace {

// A divider drag: the moves and the release wait in the queue, and the press
// runs the modal resize loop that takes them.
TEST_F(ListTest, DraggingADividerResizesTheColumn) {
  constexpr int kDivider = 100;  // right edge of "Name"
  constexpr int kMinWidth = 10;
  // Column 0 starts at x = 0, so a drag to 130 makes the width 130; to -20 the width is held at
  // kMinWidth; a right click or Escape cancels, and the width returns to 100.
  struct Case {
    const char* what;
    int to;
    UINT end;  // the message that ends the drag
    int width;
  } cases[] = {
      {"wider", 130, WM_LBUTTONUP, 130},
      {"past the left edge", -20, WM_LBUTTONUP, kMinWidth},
      {"cancelled by a right click", 150, WM_RBUTTONDOWN, 100},
      {"cancelled by Escape", 150, WM_KEYDOWN, 100},
  };
  for (const Case& c : cases) {
    // Each case builds a fresh list so widths do not carry over, and deletes it at the end,
    // nulling the pointer so no freed list stays in the fixture.
    MakeReport(2);
    // Posted, not sent: these wait in the queue until the press below starts the resize loop,
    // which reads them in order.
    list->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.to, 5));
    if (c.end == WM_KEYDOWN)
      list->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    else
      list->PostMessage(c.end, 0, MAKELPARAM(c.to, 5));
    // Returns only after the loop has taken the move and the ending message; the button-up after
    // it arrives when no drag is running.
    Click(WM_LBUTTONDOWN, MK_LBUTTON, CPoint(kDivider, 5));
    Click(WM_LBUTTONUP, 0, CPoint(c.to, 5));
    EXPECT_EQ(list->GetColumnWidth(0), c.width) << c.what;
    // Every way of ending the drag releases the mouse capture.
    EXPECT_EQ(::GetCapture(), nullptr) << c.what;
    delete list;
    list = nullptr;
  }
}

}  // namespace
}  // namespace list_test
