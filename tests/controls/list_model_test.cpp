// The list as a model, without a window: items, selection, focus, search,
// callbacks and the records.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "controls/list_ctrl.h"
#include "controls/subitem_text_storage.h"

namespace {

// A list that records what it hands to its hooks.
class ModelList : public SECListCtrl {
 public:
  // Stores a copy of each LV_ITEM the list passes to the hook; only the struct is copied, so
  // pszText still points at the caller's text.
  void OnSetItem(const LV_ITEM* pItem) override { setItems.push_back(*pItem); }
  std::vector<LV_ITEM> setItems;
};

// Appends "row 0", "row 1", and so on at the end; the temporary string lives until InsertItem
// returns. The first insertion into an empty list also selects and focuses row 0.
void AddRows(SECListBaseC& list, int count) {
  for (int i = 0; i < count; ++i) list.InsertItem(list.GetItemCount(), ("row " + std::to_string(i)).c_str());
}

// Same as the input tests' Selected, but taking the list by reference.
std::vector<int> SelectedRows(const SECListBaseC& list) {
  std::vector<int> rows;
  for (DWORD r : list.GetSelection().Rows()) rows.push_back(static_cast<int>(r));
  return rows;
}

TEST(ListModel, NewListIsEmptyWithItsDefaults) {
  SECListCtrl list;
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(list.GetColumnCount(), 0);
  EXPECT_EQ(list.GetSubItemCount(), 0);
  // -1 marks no focus, anchor or drop target.
  EXPECT_EQ(list.GetTopIndex(), 0);
  EXPECT_EQ(list.GetFocusIndex(), -1);
  EXPECT_EQ(list.GetAnchorIndex(), -1);
  EXPECT_EQ(list.GetDropHilightIndex(), -1);
  EXPECT_EQ(list.GetHeaderHeight(), 20);
  EXPECT_EQ(list.GetTypeAheadPeriod(), 250u);
  // No editor window exists until a label edit starts.
  EXPECT_EQ(list.GetEditControl()->GetSafeHwnd(), nullptr);
}

TEST(ListModel, FirstRowIsFocusedAndSelected) {
  SECListCtrl list;
  list.InsertItem(0, "first");
  // The first row becomes focused and selected at once, which is why later tests call
  // DeselectAllExcept(-1) before setting their own selection.
  EXPECT_EQ(list.GetFocusIndex(), 0);
  EXPECT_EQ(list.GetItemState(0, LVIS_SELECTED | LVIS_FOCUSED), UINT(LVIS_SELECTED | LVIS_FOCUSED));
}

TEST(ListModel, InsertingAboveTheFocusKeepsTheSameRecordFocused) {
  SECListCtrl list;
  AddRows(list, 5);
  list.SetFocusItem(3, TRUE);
  list.SelectItem(4, TRUE);
  list.SelectItem(1, TRUE);
  // Before the insertion the selection is {0, 1, 3, 4}: row 0 from the first insertion, and 3 from
  // SetFocusItem with TRUE.
  SECListItem* focused = list.GetItemRecord(3);
  // Inserting at 2 moves every row from 2 up by one: 3 and 4 become 4 and 5, rows 0 and 1 stay,
  // and the focus follows its record to 4.
  list.InsertItem(2, "new");
  EXPECT_EQ(list.GetItemRecord(list.GetFocusIndex()), focused);
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{0, 1, 4, 5}));
}

TEST(ListModel, DeletingTheFocusedLastRowFocusesAndSelectsTheRowAbove) {
  SECListCtrl list;
  AddRows(list, 4);
  list.DeselectAllExcept(-1);
  list.SetFocusItem(3, TRUE);
  // Deleting the last row while it holds the focus moves the focus to the row above and selects
  // it.
  list.DeleteItem(3);
  EXPECT_EQ(list.GetFocusIndex(), 2);
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{2}));
}

TEST(ListModel, DeletingARangeMovesLaterStateDown) {
  SECListCtrl list;
  AddRows(list, 10);
  list.DeselectAllExcept(-1);
  for (int row : {1, 3, 4, 8}) list.SelectItem(row, TRUE);
  // Focusing 9 with TRUE selects it, so the selection is {1, 3, 4, 8, 9}.
  list.SetFocusItem(9, TRUE);
  list.SetDropHilightIndex(7);
  // Rows 3 to 5 go: the selected 3 and 4 vanish, 1 stays, and 8 and 9 become 5 and 6; the focus 9
  // becomes 6 and the drop target 7 becomes 4.
  list.DeleteItem(3, 3);  // rows 3, 4, 5
  EXPECT_EQ(list.GetItemCount(), 7);
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{1, 5, 6}));
  EXPECT_EQ(list.GetFocusIndex(), 6);
  EXPECT_EQ(list.GetDropHilightIndex(), 4);
}

TEST(ListModel, InsertionPlacesOutsideTheRowsAreClampedOrRefused) {
  constexpr int kBeyond = 50;
  SECListCtrl list;
  AddRows(list, 3);
  // A place past the end is clamped to the end, and the new row's index, 3, is returned; a
  // negative place is refused with -1, and nothing is added.
  EXPECT_EQ(list.InsertItem(kBeyond, "end"), 3);
  EXPECT_EQ(list.GetItemCount(), 4);
  EXPECT_EQ(list.InsertItem(-5, "nowhere"), -1);
  EXPECT_EQ(list.GetItemCount(), 4);
  LV_ITEM lvi{};
  lvi.mask = LVIF_TEXT;
  // pszText is a non-const pointer in LV_ITEM, hence the cast.
  lvi.pszText = const_cast<char*>("before first");
  // Inserting before row 0's record puts the new row at index 0.
  EXPECT_EQ(list.InsertItemBefore(list.GetItemRecord(0), &lvi), 0);
  EXPECT_EQ(list.GetItemCount(), 5);
}

TEST(ListModel, CallbackTextIsKeptAndHandedToTheHook) {
  ModelList list;
  list.InsertItem(0, LPSTR_TEXTCALLBACK);
  // The insertion may itself pass through the hook, so the record is cleared before the call under
  // test.
  list.setItems.clear();
  LV_ITEM lvi{};
  lvi.mask = LVIF_TEXT;
  lvi.pszText = const_cast<char*>("owner text");
  // LVIF_TEXT alone hands the item to the hook exactly once with its mask unchanged, and the row
  // stays a callback item.
  list.SetItem(&lvi);
  ASSERT_EQ(list.setItems.size(), 1u);
  EXPECT_EQ(list.setItems[0].mask, UINT(LVIF_TEXT));
  EXPECT_TRUE(list.IsCallbackItem(0));
  lvi.mask = LVIF_TEXT | LVIF_DI_SETITEM;
  // With LVIF_DI_SETITEM the list keeps the text: it reads back with length 10, the characters of
  // "owner text", and the row stops being a callback item.
  list.SetItem(&lvi);
  char buffer[32];
  EXPECT_EQ(list.GetItemText(0, 0, buffer, sizeof buffer), 10);
  EXPECT_STREQ(buffer, "owner text");
  EXPECT_FALSE(list.IsCallbackItem(0));
}

TEST(ListModel, GetItemReportsTheControlsOwnStateBits) {
  SECListCtrl list;
  AddRows(list, 2);
  // The cut bit lives in the record; SetFocusItem(1, TRUE) adds selected and focused.
  list.SetItemState(1, LVIS_CUT, LVIS_CUT);
  list.SetFocusItem(1, TRUE);
  LV_ITEM lvi{};
  lvi.mask = LVIF_STATE;
  lvi.iItem = 1;
  lvi.stateMask = LVIS_SELECTED | LVIS_FOCUSED | LVIS_CUT;
  // GetItem reports all three bits, yet the record's m_state holds only LVIS_CUT: selection and
  // focus are kept by the list, outside the record.
  ASSERT_TRUE(list.GetItem(&lvi));
  EXPECT_EQ(lvi.state, UINT(LVIS_SELECTED | LVIS_FOCUSED | LVIS_CUT));
  EXPECT_EQ(list.GetItemRecord(1)->m_state, UINT(LVIS_CUT));
}

// Each step sets `state` under `mask` on row 1; `after` is the row's whole
// state then, read back under every mask of `kReadMasks`. The record's own
// bits (cut, and two fields an owner keeps there) and the list's (selected,
// focused, drop target) change together and apart.
TEST(ListModel, RowStatesReadBackAfterEachChange) {
  constexpr UINT kLowField = 0x0F00, kHighField = 0xF000;
  // kLow2 puts 2 in the lower 4-bit field and kHigh3 puts 3 in the upper one.
  constexpr UINT kLow2 = 2u << 8, kHigh3 = 3u << 12;
  constexpr UINT kAll = LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED | LVIS_CUT | kLowField | kHighField;
  struct Step {
    UINT state, mask, after;
  };
  // The steps run in order on row 1, each `after` building on the one before. Setting 0 under a
  // mask clears only those bits, as in the sixth step; the eighth sets under kAll, so every bit
  // except SELECTED and CUT is cleared, the fields included.
  const Step kSteps[] = {
      {LVIS_CUT, LVIS_CUT, LVIS_CUT},
      {LVIS_SELECTED, LVIS_SELECTED, LVIS_CUT | LVIS_SELECTED},
      {LVIS_FOCUSED, LVIS_FOCUSED, LVIS_CUT | LVIS_SELECTED | LVIS_FOCUSED},
      {LVIS_DROPHILITED, LVIS_DROPHILITED, LVIS_CUT | LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED},
      {kLow2 | kHigh3, kLowField | kHighField,
       LVIS_CUT | LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED | kLow2 | kHigh3},
      {0, LVIS_SELECTED | LVIS_CUT, LVIS_FOCUSED | LVIS_DROPHILITED | kLow2 | kHigh3},
      {0, LVIS_FOCUSED | LVIS_DROPHILITED, kLow2 | kHigh3},
      {LVIS_SELECTED | LVIS_CUT, kAll, LVIS_SELECTED | LVIS_CUT},
      {0, LVIS_SELECTED, LVIS_CUT},
  };
  const UINT kReadMasks[] = {
      LVIS_SELECTED, LVIS_FOCUSED, LVIS_DROPHILITED, LVIS_CUT, LVIS_SELECTED | LVIS_CUT, kLowField,
      kHighField,    kAll};
  SECListCtrl list;
  AddRows(list, 3);
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    const Step& step = kSteps[i];
    // Each change is expected to succeed.
    ASSERT_TRUE(list.SetItemState(1, step.state, step.mask));
    for (UINT mask : kReadMasks)
      EXPECT_EQ(list.GetItemState(1, mask), step.after & mask)
          << "step " << i << " mask " << std::hex << mask;
    EXPECT_EQ(list.IsItemSelected(1), (step.after & LVIS_SELECTED) != 0) << "step " << i;
    // The record keeps exactly the cut bit and the two fields of `after`; the bits the list holds
    // never reach it.
    EXPECT_EQ(list.GetItemRecord(1)->m_state, step.after & (LVIS_CUT | kLowField | kHighField))
        << "step " << i;
    // Row 2 is never changed, so no step may leak into a neighbour.
    EXPECT_EQ(list.GetItemState(2, kAll), 0u) << "step " << i;
  }
}

TEST(ListModel, TextCopiesAreBoundedAndTerminated) {
  constexpr const char* kText = "abcdefgh";
  SECListCtrl list;
  list.InsertItem(0, kText);
  // The size given counts the terminator: 1 leaves only the terminator, 4 gives three letters, 8
  // gives seven, and 9 or more give all eight.
  struct Case {
    int size;
    const char* expect;
  } cases[] = {{1, ""}, {4, "abc"}, {8, "abcdefg"}, {9, "abcdefgh"}, {20, "abcdefgh"}};
  for (const Case& c : cases) {
    // One byte more than the size given, filled with 'X', so a write past the given size shows in
    // that last byte.
    std::vector<char> buffer(static_cast<size_t>(c.size) + 1, 'X');
    list.GetItemText(0, 0, buffer.data(), c.size);
    EXPECT_STREQ(buffer.data(), c.expect) << "size " << c.size;
    EXPECT_EQ(buffer[static_cast<size_t>(c.size)], 'X') << "wrote past the buffer, size " << c.size;
  }
}

TEST(ListModel, GetNextItemFollowsItsFlags) {
  SECListCtrl list;
  AddRows(list, 6);
  list.DeselectAllExcept(-1);
  list.SelectItem(2, TRUE);
  list.SelectItem(4, TRUE);
  // Row 3 gets the focus without being selected; row 0's selection from the first insertion was
  // cleared above.
  list.SetFocusItem(3, FALSE);
  list.SetDropHilightIndex(5);
  // From -1 the search starts before row 0. LVNI_ABOVE searches upward, as from 5 to the selected
  // 4 and from 2 to nothing; LVNI_ALL and LVNI_BELOW take the next row down, with -1 past the
  // last; LVNI_TORIGHT from 1 gives 2 in this list.
  struct Case {
    int from;
    int flags;
    int expect;
  } cases[] = {
      {-1, LVNI_SELECTED, 2},
      {2, LVNI_SELECTED, 4},
      {4, LVNI_SELECTED, -1},
      {5, LVNI_SELECTED | LVNI_ABOVE, 4},
      {2, LVNI_SELECTED | LVNI_ABOVE, -1},
      {-1, LVNI_FOCUSED, 3},
      {-1, LVNI_DROPHILITED, 5},
      {3, LVNI_ALL, 4},
      {5, LVNI_ALL, -1},
      {3, LVNI_ABOVE, 2},
      {0, LVNI_ABOVE, -1},
      {1, LVNI_BELOW, 2},
      {1, 0x1000, -1},
      {1, LVNI_TORIGHT, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(list.GetNextItem(c.from, c.flags), c.expect) << "from " << c.from << " flags " << c.flags;
}

TEST(ListModel, SingleSelectionKeepsOneRowAndSwitchingOffMultiClearsThem) {
  SECListCtrl list;
  AddRows(list, 5);
  for (int row : {1, 2, 3}) list.SelectItem(row, TRUE);
  EXPECT_EQ(list.GetSelectedCount(), 4);  // row 0 came with the first insertion
  // Turning multi-select off clears every selection and sets LVS_SINGLESEL.
  list.EnableMultiSelect(FALSE);
  EXPECT_EQ(list.GetSelectedCount(), 0);
  EXPECT_TRUE(list.HasListStyle(LVS_SINGLESEL));
  list.SelectItem(1, TRUE);
  // Under single selection, selecting row 3 drops row 1.
  list.SelectItem(3, TRUE);
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{3}));
}

// The scan of short arrays and the bisection of long ones must give the
// same answers as a plain set, whatever the order of changes.
TEST(ListSelection, AgreesWithASetUnderRandomChanges) {
  constexpr int kRows = 64;
  constexpr int kSteps = 20000;
  // A fixed seed, so every run makes the same changes.
  std::mt19937 random(23);
  SECListSelection selection;
  std::set<DWORD> expected;
  for (int step = 0; step < kSteps; ++step) {
    const DWORD row = random() % kRows;
    // Add comes twice as often as Remove or Find, so the array tends to grow.
    switch (random() % 4) {
      case 0:
      case 1:
        // Add returns true only for a row not yet there, as set::insert's second does; Remove
        // returns true only for a row that was there.
        EXPECT_EQ(selection.Add(row), expected.insert(row).second);
        break;
      case 2:
        EXPECT_EQ(selection.Remove(row), expected.erase(row) == 1);
        break;
      default: {
        // Find gives whether the row is present and its insertion index, the count of smaller
        // rows, which lower_bound's distance matches.
        const auto pos = selection.Find(row);
        const auto it = expected.lower_bound(row);
        EXPECT_EQ(pos.found, it != expected.end() && *it == row);
        EXPECT_EQ(pos.index, std::distance(expected.begin(), it));
      }
    }
    // Now and then the array is cut back below the scan limit.
    if (random() % 500 == 0)
      while (expected.size() > 3) {
        selection.Remove(*expected.begin());
        expected.erase(expected.begin());
      }
    // The whole row list is compared after every step, so a mismatch shows at the step that made
    // it.
    ASSERT_EQ(selection.Rows(), std::vector<DWORD>(expected.begin(), expected.end())) << "step " << step;
  }
}

TEST(ListSelection, ScanAndBisectionMeetAtTheLimit) {
  // One size at the scan limit and one past it, so both search paths are checked on the same kind
  // of data.
  for (int size : {SECListSelection::kScanLimit, SECListSelection::kScanLimit + 1}) {
    SECListSelection selection;
    // Rows 0, 2, 4, up to 2 * (size - 1).
    for (int i = 0; i < size; ++i) selection.Add(static_cast<DWORD>(i * 2));
    for (int probe = -1; probe <= size * 2; ++probe) {
      if (probe < 0) continue;
      const auto pos = selection.Find(static_cast<DWORD>(probe));
      // Even probes below size * 2 are present. The expected index is the insertion point: probe 3
      // falls between 2 and 4 and gets (3 + 1) / 2 = 2, the index of 4; probe size * 2 gets size,
      // past the end.
      EXPECT_EQ(pos.found, probe % 2 == 0 && probe < size * 2) << size << " " << probe;
      EXPECT_EQ(pos.index, (probe + 1) / 2) << size << " " << probe;
    }
  }
}

// The running height sums against plain sums, through appends, inserts,
// erasures and height changes in any order.
TEST(ListHeightIndex, AgreesWithPlainSums) {
  constexpr int kSteps = 3000;
  constexpr int kMaxHeight = 30;
  // A fixed seed makes the run repeatable; heights run 1 to 30, never 0, so every row covers at
  // least one y.
  std::mt19937 random(7);
  SECListHeightIndex index;
  std::vector<int> heights;
  for (int step = 0; step < kSteps; ++step) {
    const int height = static_cast<int>(random() % kMaxHeight) + 1;
    const int count = static_cast<int>(heights.size());
    // Cases 0 and 1 append, 5 inserts a block, 2 inserts one row, 3 erases up to three rows, and
    // the rest change one height.
    switch (random() % 6) {
      case 0:
      case 1:
        index.Append(height);
        heights.push_back(height);
        break;
      case 5: {
        // Many rows at once, at the end (a wide parent's rows) or within.
        constexpr int kMaxBlock = 40;
        const int n = static_cast<int>(random() % kMaxBlock) + 1;
        std::vector<int> block(static_cast<size_t>(n));
        for (int& h : block) h = static_cast<int>(random() % kMaxHeight) + 1;
        // Half the time, and always on an empty index, the block goes at the end; otherwise at a
        // random row within.
        const int at = random() % 2 == 0 || count == 0 ? count : static_cast<int>(random() % count);
        // Given at once, or pushed one by one after the last row and placed.
        if (random() % 2 == 0) {
          index.Insert(at, block.data(), n);
        } else {
          for (const int h : block) index.PushRaw(h);
          // PlacePushed moves the n rows just pushed after the last row to position at.
          index.PlacePushed(at, n);
        }
        heights.insert(heights.begin() + at, block.begin(), block.end());
        break;
      }
      case 2: {
        const int at = count ? static_cast<int>(random() % count) : 0;
        index.Insert(at, height);
        heights.insert(heights.begin() + at, height);
        break;
      }
      case 3:
        if (count) {
          const int at = static_cast<int>(random() % count);
          // n is cut so the erased rows never run past the end.
          const int n = std::min(count - at, static_cast<int>(random() % 3) + 1);
          index.Erase(at, n);
          heights.erase(heights.begin() + at, heights.begin() + at + n);
        }
        break;
      default:
        if (count) {
          const int at = static_cast<int>(random() % count);
          index.Set(at, height);
          heights[static_cast<size_t>(at)] = height;
        }
    }
    // Only every 97th step is checked, step 0 included, as each check walks every row.
    if (step % 97 != 0) continue;
    long long sum = 0;
    for (int row = 0; row <= static_cast<int>(heights.size()); ++row) {
      // Before(row) is the sum of the heights of the rows before it, so Before(count) is the
      // total.
      ASSERT_EQ(index.Before(row), sum) << "step " << step << " row " << row;
      if (row < static_cast<int>(heights.size())) {
        // RowAt maps both the first and the last y of a row's span back to that row.
        EXPECT_EQ(index.RowAt(sum), row);
        EXPECT_EQ(index.RowAt(sum + heights[static_cast<size_t>(row)] - 1), row);
        sum += heights[static_cast<size_t>(row)];
      }
    }
  }
}

// Rows pushed after the last one and placed: at the end few (summed one by
// one) or many (summed again at the next question), within, or first.
struct PushedRowsCase {
  int before;
  int pushed;
  int at;
};
// Rows placed after 100 at the end, after 8 at the end, at 10 of 50, first of 20, and into an
// empty index.
constexpr PushedRowsCase kPushedRowsCases[] = {{100, 3, 100}, {8, 5, 8}, {50, 7, 10}, {20, 4, 0}, {0, 6, 0}};

TEST(ListHeightIndex, RowsPushedAfterTheLastArePlacedWhereAsked) {
  for (const PushedRowsCase& c : kPushedRowsCases) {
    SECListHeightIndex index;
    std::vector<int> heights;
    for (int i = 0; i < c.before; ++i) {
      // Heights 1 to 7 before and 10 and up for the pushed rows, so a misplaced row changes the
      // sums.
      index.Append(i % 7 + 1);
      heights.push_back(i % 7 + 1);
    }
    // Sums asked for first: the index is up to date when the rows come.
    (void)index.Before(c.before);
    std::vector<int> block;
    for (int i = 0; i < c.pushed; ++i) block.push_back(10 + i);
    for (const int h : block) index.PushRaw(h);
    index.PlacePushed(c.at, c.pushed);
    heights.insert(heights.begin() + c.at, block.begin(), block.end());
    index.Append(3);  // a row after them is summed on top of them
    heights.push_back(3);
    long long sum = 0;
    for (int row = 0; row <= static_cast<int>(heights.size()); ++row) {
      ASSERT_EQ(index.Before(row), sum) << "before " << c.before << " at " << c.at << " row " << row;
      if (row < static_cast<int>(heights.size())) {
        EXPECT_EQ(index.RowAt(sum), row);
        sum += heights[static_cast<size_t>(row)];
      }
    }
  }
}

TEST(ListRecords, SubItemsCountFromOne) {
  SECListItem item;
  // AddSubItem returns 0 and then 1, but GetSubItem counts from 1: 1 and 2 exist, 0 and 3 do not.
  EXPECT_EQ(item.AddSubItem(), 0);
  EXPECT_EQ(item.AddSubItem(), 1);
  EXPECT_EQ(item.GetSubItem(0), nullptr);
  ASSERT_NE(item.GetSubItem(2), nullptr);
  EXPECT_EQ(item.GetSubItem(3), nullptr);
  // A new sub-item's text starts as LPSTR_TEXTCALLBACK.
  EXPECT_EQ(item.GetSubItem(1)->m_pszText, LPSTR_TEXTCALLBACK);
}

TEST(SubItemTextStorage, StoresGrowsAndMovesTexts) {
  SECSubItemTextStorage storage;
  const auto node = reinterpret_cast<HTREEITEM>(0x10);
  // Setting text 3 first also makes 1 and 2, which read back as empty strings and report success.
  storage.SetSubItemText(node, 3, "C");
  char buffer[8];
  EXPECT_TRUE(storage.GetSubItemText(node, 1, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
  storage.SetSubItemText(node, 1, "A");
  storage.SetSubItemText(node, 2, "B");
  // Moving text 1 to place 3 shifts 2 and 3 down one: A, B, C becomes B, C, A.
  EXPECT_TRUE(storage.MoveSubItemText(node, 1, 3));
  std::string order;
  for (int n = 1; n <= 3; ++n) {
    storage.GetSubItemText(node, n, buffer, sizeof buffer);
    order += buffer;
  }
  EXPECT_EQ(order, "BCA");
  // Place 4 was never made, and a node never stored has nothing to move.
  EXPECT_FALSE(storage.GetSubItemText(node, 4, buffer, sizeof buffer));
  EXPECT_FALSE(storage.MoveSubItemText(reinterpret_cast<HTREEITEM>(0x20), 1, 2));
  // RemoveItem drops every text of the node.
  storage.RemoveItem(node);
  EXPECT_FALSE(storage.GetSubItemText(node, 1, buffer, sizeof buffer));
}

TEST(SubItemTextStorage, ALongTextIsCutAndTerminated) {
  SECSubItemTextStorage storage;
  const auto node = reinterpret_cast<HTREEITEM>(0x10);
  storage.SetSubItemText(node, 1, "abcdef");
  char buffer[5] = {'X', 'X', 'X', 'X', 'X'};
  // Size 4 of a 5-byte buffer: three letters and the terminator, with the fifth byte left alone.
  storage.GetSubItemText(node, 1, buffer, 4);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(buffer[4], 'X');
}

}  // namespace
