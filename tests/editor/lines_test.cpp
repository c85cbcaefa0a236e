/*
 * Checks EditBuffer's line list and the editpool allocator under it. The areas covered are
 * creating and growing line texts within kMaxLineBytes, looking lines up by number, tab columns,
 * line-end types, bookmarks on splits, title marking, returning slabs and holding the pool across
 * threads, and the line-count limit. Each test builds its own EditBuffer, loads it through SetText
 * and reads it back through Lines, At and GetLine from the shared helpers. The title test swaps
 * the static s_pfnMarkTitle hook and restores the saved one at its end, so later tests see the
 * original hook.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "editor/linepool.h"
#include "tests/editor/edit_test_util.h"
#include "tests/support/test_support.h"

using edit_test::At;
using edit_test::Lines;
using edit_test::SetText;

TEST(EditLines, NewBufferHasOneEmptyLineAndTheDefaultLineEnd) {
  EditBuffer buffer;
  ASSERT_NE(buffer.m_pLines, nullptr);
  EXPECT_EQ(buffer.m_pLines->next(), nullptr);
  EXPECT_EQ(buffer.m_pLines->length, 0);
  EXPECT_EQ(buffer.m_nLineCount, 1);
  EXPECT_EQ(buffer.m_nLineEndType, LINEEND_LF);
  EXPECT_STREQ(buffer.m_szLineEnd, "\n");
  EXPECT_FALSE(buffer.IsModified());
}

// The blocks of texts (an 8-byte header, then the room) grow in 16-byte steps.
TEST(EditLines, LineTextsGrowInSixteenByteStepsWithSlack) {
  EditBuffer buffer;
  // The expected capacities all fit request plus 16, rounded up to a multiple of 16, less the
  // 8-byte header: 17 gives 33, then 48, then 40; 64 gives 80, then 72.
  const struct { int request, capacity; } cases[] = {{64, 72}, {1, 24}, {16, 24}, {17, 40}, {100, 120}};
  for (const auto& c : cases) {
    EditLine* line = buffer.CreateLine(c.request);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(TextCapacity(line), c.capacity) << c.request;
    EXPECT_EQ(line->lineNumber, 1);
    // A new text is zero-filled over its whole capacity, not just the requested bytes.
    for (int i = 0; i < TextCapacity(line); ++i) ASSERT_EQ(line->text[i], 0);
    buffer.FreeLine(line);
  }
  // A zero request makes a record with no text at all; ReserveLine then gives it one.
  EditLine* empty = buffer.CreateLine(0);
  EXPECT_EQ(empty->text, nullptr);
  EXPECT_TRUE(buffer.ReserveLine(empty, 5));
  EXPECT_GT(TextCapacity(empty), 5);
  buffer.FreeLine(empty);
}

// A line's length holds kMaxLineBytes at most: no text is made or grown
// with room for more, so the length cannot wrap.
TEST(EditLines, TextsAreNeverGivenRoomPastTheLongestLine) {
  const struct {
    int made, reserved;
    bool grows;
  } cases[] = {
      {kMaxLineBytes / 2, kMaxLineBytes, true},         // to the limit exactly
      {kMaxLineBytes - 100, kMaxLineBytes - 50, true},  // growth by half stops at the limit
      {1000, kMaxLineBytes + 1, false},
  };
  EditBuffer buffer;
  for (const auto& c : cases) {
    EditLine* line = buffer.CreateLine(c.made);
    ASSERT_NE(line, nullptr);
    int before = TextCapacity(line);
    // ReserveLine reports FALSE for a request past kMaxLineBytes and leaves the capacity as it
    // was.
    EXPECT_EQ(buffer.ReserveLine(line, c.reserved) != FALSE, c.grows) << c.reserved;
    // kMaxLineBytes + 1 is room for the longest line plus the NUL that the next test reads at
    // text[kMaxLineBytes].
    EXPECT_LE(TextCapacity(line), kMaxLineBytes + 1) << c.reserved;
    if (c.grows) {
      EXPECT_GT(TextCapacity(line), c.reserved);
    } else {
      EXPECT_EQ(TextCapacity(line), before);
    }
    buffer.FreeLine(line);
  }
  // CreateLine returns null instead of making a text past the limit.
  EXPECT_EQ(buffer.CreateLine(kMaxLineBytes + 1), nullptr);
}

TEST(EditLines, ALineAtTheLongestTakesNoMoreBytes) {
  EditBuffer buffer;
  SetText(buffer, "x\n");
  EditLine* line = buffer.GetLine(1);
  // The line is filled by hand to exactly kMaxLineBytes: kMaxLineBytes - 1 content bytes and one
  // '\n'. ContentLength then leaves out the line end.
  ASSERT_TRUE(buffer.ReserveLine(line, kMaxLineBytes));
  std::memset(line->text, 'a', kMaxLineBytes - 1);
  line->text[kMaxLineBytes - 1] = '\n';
  line->length = kMaxLineBytes;
  EXPECT_EQ(line->length, kMaxLineBytes);
  EXPECT_EQ(buffer.ContentLength(line), kMaxLineBytes - 1);
  EditPos at{line, 0};
  // Refused for the limit, and the message names it.
  EXPECT_EQ(buffer.InsertChar(at, 'b', TRUE, FALSE), EDIT_LINE_TOO_LONG);
  // Both the single-char and the string insert must leave the text untouched, its terminating NUL
  // included.
  EXPECT_EQ(buffer.InsertString(at, "bc", TRUE, FALSE), EDIT_LINE_TOO_LONG);
  EXPECT_EQ(line->length, kMaxLineBytes);
  EXPECT_EQ(line->text[0], 'a');
  EXPECT_EQ(line->text[kMaxLineBytes], '\0');
}

TEST(EditLines, GetLineCountsFromTheHeadAndClampsToTheLastLine) {
  EditBuffer buffer;
  SetText(buffer, "one\ntwo\nthree\n");
  EXPECT_STREQ(buffer.GetLine(1)->text, "one\n");
  EXPECT_STREQ(buffer.GetLine(2)->text, "two\n");
  // Zero, negative and past-the-end numbers all give the last line.
  EXPECT_STREQ(buffer.GetLine(0)->text, "three\n");
  EXPECT_STREQ(buffer.GetLine(-3)->text, "three\n");
  EXPECT_STREQ(buffer.GetLine(99)->text, "three\n");
  // Renumbering from the second of three lines is expected to give 3.
  EXPECT_EQ(buffer.Renumber(buffer.GetLine(2)), 3);
  int index = 0;
  // Walking up from the third line to the head reports 3 through index.
  EXPECT_EQ(buffer.GetHead(buffer.GetLine(3), &index), buffer.GetLine(1));
  EXPECT_EQ(index, 3);
}

// GetLine goes on from the line it found last: every change of the lines
// above or at that line, and every change of the whole list, leaves it
// finding each line by its place.
TEST(EditLines, GetLineFindsEachLineAfterEveryKindOfLineChange) {
  constexpr auto kText = "l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\n";
  using Change = void (*)(EditBuffer&);
  struct Case {
    const char* name;
    Change change;
  };
  const Case cases[] = {
      {"split above",
       [](EditBuffer& b) {
         EditPos at = At(b, 2, 1);
         b.SplitLine(at, TRUE);
       }},
      {"join above",
       [](EditBuffer& b) {
         EditPos at = At(b, 2, 2);
         b.JoinLines(at, TRUE);
       }},
      {"join at the hint",
       [](EditBuffer& b) {
         EditPos at = At(b, 5, 2);
         b.JoinLines(at, TRUE);
       }},
      {"insert lines above",
       [](EditBuffer& b) {
         EditPos at = At(b, 3, 0);
         // 9 is the byte count of the three inserted lines, three bytes each.
         b.InsertText(at, "n1\nn2\nn3\n", 9, TRUE, nullptr);
       }},
      {"delete lines above",
       [](EditBuffer& b) {
         EditPos from = At(b, 2, 1);
         EditPos to = At(b, 5, 1);
         b.DeleteRange(from, to, TRUE);
       }},
      {"delete the hint's line",
       [](EditBuffer& b) {
         EditPos from = At(b, 5, 0);
         EditPos to = At(b, 7, 0);
         b.DeleteRange(from, to, TRUE);
       }},
      {"undo a split",
       [](EditBuffer& b) {
         EditPos at = At(b, 1, 1);
         b.SplitLine(at, TRUE);
         // Moves the remembered place below the split, so the undo removes a line above it.
         b.GetLine(6);
         b.Undo();
       }},
      {"insert a file above",
       [](EditBuffer& b) {
         const std::string path =
             mirt_test::WriteFile(mirt_test::MakeTempDir("lines") + "/f.txt", "f1\nf2\n");
         EditPos at = At(b, 2, 0);
         b.InsertFile(at, path.c_str(), TRUE);
       }},
      {"new text", [](EditBuffer& b) { SetText(b, "a\nb\n"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditBuffer buffer;
    buffer.SetLineEndType(LINEEND_LF);
    SetText(buffer, kText);
    ASSERT_STREQ(buffer.GetLine(6)->text, "l6\n");
    c.change(buffer);
    std::vector<EditLine*> records;
    // The records in list order, walked from the head, are the truth each GetLine result is
    // checked against.
    for (EditLine* l = buffer.GetHead(buffer.m_pLines); l != nullptr; l = l->next()) records.push_back(l);
    const int count = static_cast<int>(records.size());
    // Down from the end, then up from the start: each look-up goes on
    // from the one before.
    for (int n = count; n >= 1; --n) EXPECT_EQ(buffer.GetLine(n), records[n - 1]) << n;
    for (int n = 1; n <= count; ++n) EXPECT_EQ(buffer.GetLine(n), records[n - 1]) << n;
    // A number past the end still clamps to the last record after the change.
    EXPECT_EQ(buffer.GetLine(count + 3), records.back());
  }
}

TEST(EditLines, ColumnsExpandTabsToTheNextStop) {
  EditBuffer buffer;
  buffer.SetTabSize(4);
  SetText(buffer, "a\tbc\t\td\n");
  EditLine* line = buffer.GetLine(1);
  // offset -> column
  const int columns[][2] = {{0, 0}, {1, 1}, {2, 4}, {3, 5}, {4, 6}, {5, 8}, {6, 12}, {7, 13}, {10, 16}};
  for (const auto& c : columns) EXPECT_EQ(buffer.OffsetToColumn(line, c[0]), c[1]) << c[0];
  // column -> offset: the byte whose span covers the column
  const int offsets[][2] = {{0, 0}, {1, 1}, {2, 1},  {3, 1},  {4, 2},
                            {7, 4}, {8, 5}, {11, 5}, {12, 6}, {20, 14}};
  for (const auto& c : offsets) EXPECT_EQ(buffer.ColumnToOffset(line, c[0]), c[1]) << c[0];
  EditLine* bare = buffer.CreateLine(0);
  // A line with no text maps columns and offsets one to one.
  EXPECT_EQ(buffer.ColumnToOffset(bare, 7), 7);
  EXPECT_EQ(buffer.OffsetToColumn(bare, 7), 7);
  buffer.FreeLine(bare);
}

TEST(EditLines, LineEndTypesSetTheLineEndBytes) {
  EditBuffer buffer;
  const struct {
    int type;
    const char* end;
  } cases[] = {{0, "\r\n"}, {1, "\n\r"}, {2, "\n"}, {3, "\r"}};
  for (const auto& c : cases) {
    buffer.SetLineEndType(c.type);
    EXPECT_STREQ(buffer.m_szLineEnd, c.end);
    EXPECT_EQ(buffer.m_nLineEndLength, (int)strlen(c.end));
  }
  // An unknown type is stored as given, and the line-end bytes become "\r", as for type 3.
  buffer.SetLineEndType(7);
  EXPECT_EQ(buffer.m_nLineEndType, 7);
  EXPECT_STREQ(buffer.m_szLineEnd, "\r");
}

TEST(EditLines, IsBeforeComparesLinesByTheirOrder) {
  EditBuffer buffer;
  SetText(buffer, "a\nb\nc\n");
  EditPos a = edit_test::At(buffer, 1, 1), c = edit_test::At(buffer, 3, 0);
  EXPECT_TRUE(buffer.IsBefore(a, c));
  EXPECT_FALSE(buffer.IsBefore(c, a));
  // Equal positions count as before, so this comparison is not strict.
  EXPECT_TRUE(buffer.IsBefore(a, edit_test::At(buffer, 1, 1)));
  EXPECT_FALSE(buffer.IsBefore(a, edit_test::At(buffer, 1, 0)));
}

TEST(EditLines, ExpandTabsKeepsLineEndsAndRestartsColumns) {
  EditBuffer buffer;
  buffer.SetTabSize(4);
  int n = 0;
  // The tab after "ab" becomes two spaces up to stop 4. After "\r\n" the column starts over, so
  // the leading tab becomes four spaces. The result is malloc'd, and n receives its length.
  char* out = buffer.ExpandTabs("ab\tc\r\n\tx", 8, 2, &n);
  EXPECT_EQ(std::string(out, n), "ab  c\r\n    x");
  std::free(out);
}

TEST(EditLines, BookmarkOfAnEmptyLineMovesToTheLineSplitBelowIt) {
  EditBuffer buffer;
  SetText(buffer, "a\n\nb\n");
  EditLine* empty = buffer.GetLine(2);
  empty->flags |= LINE_BOOKMARK;
  EditPos at{empty, 0};
  ASSERT_EQ(buffer.SplitLine(at, FALSE), 0);
  EXPECT_FALSE(buffer.GetLine(2)->flags & LINE_BOOKMARK);
  EXPECT_TRUE(buffer.GetLine(3)->flags & LINE_BOOKMARK);
  EXPECT_EQ(Lines(buffer), (std::vector<std::string>{"a\n", "\n", "\n", "b\n"}));
}

namespace {
int g_titleMarks = 0;
// Counts only the calls that mark the title, not the ones that clear it.
void CountMark(CDocument*, BOOL marked) { g_titleMarks += marked ? 1 : 0; }
}  // namespace

TEST(EditLines, TheDocumentTitleIsMarkedOncePerModification) {
  EditBuffer buffer;
  auto* saved = EditBuffer::s_pfnMarkTitle;
  EditBuffer::s_pfnMarkTitle = CountMark;
  g_titleMarks = 0;
  // With no document set, setting the modified flag calls no hook.
  buffer.SetModified(TRUE);  // no document yet
  EXPECT_EQ(g_titleMarks, 0);
  buffer.SetModified(FALSE);
  buffer.SetDocument(reinterpret_cast<CDocument*>(&buffer));
  // The repeated TRUE must not mark the title a second time.
  buffer.SetModified(TRUE);
  buffer.SetModified(TRUE);
  EXPECT_EQ(g_titleMarks, 1);
  EXPECT_TRUE(buffer.m_bTitleMarked);
  // Clearing the flag also clears m_bTitleMarked, so the next modification marks the title again.
  buffer.SetModified(FALSE);
  EXPECT_FALSE(buffer.m_bTitleMarked);
  buffer.SetModified(TRUE);
  EXPECT_EQ(g_titleMarks, 2);
  EditBuffer::s_pfnMarkTitle = saved;
}

// Records and texts fill slabs of their own; closing a big text (some of
// its lines grown by typing, some joined away) hands the slabs back, but
// for the few kept for the next lines.
TEST(EditLines, ClosingABigTextHandsItsSlabsBack) {
  constexpr int kLines = 400000;  // several slabs of records and of texts
  constexpr int kTypeEvery = 7;
  constexpr size_t kSlab = 2u << 20;
  // kSlab is 2 MiB, so up to 8 MiB above the starting total may remain after closing.
  constexpr size_t kKept = 4 * kSlab;  // two being filled, two empty ones kept
  size_t before = editpool::SlabBytes();
  {
    std::string text;
    for (int i = 0; i < kLines; ++i) text += "line " + std::to_string(i) + " of some text\n";
    EditBuffer buffer;
    SetText(buffer, text);
    // SlabBytes staying flat after loading 400000 lines means the blocks came from somewhere other
    // than the slabs.
    if (editpool::SlabBytes() == before) GTEST_SKIP() << "blocks come from the heap in this build";
    EditLine* line = buffer.m_pLines;
    // On every seventh line in the first half, typing at the start grows the text. Joining at the
    // content end, just before the line end, then frees the next line's record and text.
    for (int n = 1; n < kLines / 2; ++n, line = line->next()) {
      if (n % kTypeEvery != 0) continue;
      EditPos at{line, 0};
      ASSERT_EQ(buffer.InsertString(at, "typed ", TRUE, FALSE), 0);
      EditPos join{line, buffer.ContentLength(line)};
      ASSERT_EQ(buffer.JoinLines(join, FALSE), 0);
    }
    // While the buffer is open, its slabs must be more than the kept allowance, or the check after
    // closing would prove nothing.
    EXPECT_GT(editpool::SlabBytes(), before + kKept);
  }
  // Once the buffer is destroyed, at most the four kept slabs remain above the starting total.
  EXPECT_LE(editpool::SlabBytes(), before + kKept);
}

// The thread holding the pool makes any pool call without waiting on
// itself; another thread's call waits for the hold to end.
TEST(EditLines, APoolHoldServesItsThreadAndKeepsOthersWaiting) {
  constexpr size_t kText = 48;
  constexpr size_t kRecord = 32;
  constexpr auto kWhileHeld = std::chrono::milliseconds(20);
  // The probe tells a pooled build from a heap one: only the pool raises SlabBytes.
  void* probe = editpool::Alloc(kText, editpool::Stream::kTexts);
  bool pooled = editpool::SlabBytes() > 0;
  editpool::Free(probe, kText);
  if (!pooled) GTEST_SKIP() << "blocks come from the heap in this build";
  std::atomic<bool> otherDone{false};
  std::thread other;
  void* otherBlock = nullptr;
  {
    // Every pool call inside this scope is made by the thread holding the pool and must return
    // without blocking.
    editpool::Hold hold;
    void* text = editpool::Alloc(kText, editpool::Stream::kTexts);
    ASSERT_NE(text, nullptr);
    std::memset(text, 'x', kText);
    void* record = nullptr;
    void* paired = nullptr;
    ASSERT_TRUE(editpool::AllocPair(kRecord, kText, &record, &paired));
    EXPECT_GT(editpool::SlabBytes(), 0u);
    editpool::Free(text, kText);
    hold.Yield();
    {
      editpool::FreeBatch batch;
      batch.Free(record, kRecord);
      batch.Free(paired, kText);
    }
    // The other thread's Alloc must still be waiting after kWhileHeld, and it finishes only once
    // the hold ends at the scope's close.
    other = std::thread([&] {
      otherBlock = editpool::Alloc(kText, editpool::Stream::kTexts);
      otherDone = true;
    });
    std::this_thread::sleep_for(kWhileHeld);
    EXPECT_FALSE(otherDone.load());
  }
  other.join();
  ASSERT_NE(otherBlock, nullptr);
  // The other thread's block comes back zero-filled, even though a same-size text freed during the
  // hold was filled with 'x'.
  for (size_t i = 0; i < kText; ++i) ASSERT_EQ(static_cast<char*>(otherBlock)[i], 0);
  editpool::Free(otherBlock, kText);
}

// A buffer numbers at most kMaxLineNumber lines: an edit that would add
// lines past that is refused as when memory runs out, and one that stays
// within it goes through. The count is set near the limit; the lines
// themselves are few.
TEST(EditLines, EditsThatWouldNumberMoreLinesThanARecordHoldsAreRefused) {
  constexpr auto kText = "one\ntwo\n";
  const std::string kFile =
      mirt_test::WriteFile(mirt_test::MakeTempDir("limit") + "/three lines.c", "a\nb\nc\n");
  enum class Edit { kSplit, kInsertTwoLineEnds, kInsertOneLineEnd, kInsertFile };
  struct Case {
    Edit edit;
    int room;  // lines the buffer may still get
    bool refused;
  };
  // A split adds one line. "x\ny\nz" has two line ends and "x\ny" one. The file has three, so room
  // 2 is too little for it.
  const Case kCases[] = {
      {Edit::kSplit, 0, true},
      {Edit::kSplit, 1, false},
      {Edit::kInsertTwoLineEnds, 1, true},
      {Edit::kInsertTwoLineEnds, 2, false},
      {Edit::kInsertOneLineEnd, 0, true},
      {Edit::kInsertOneLineEnd, 1, false},
      {Edit::kInsertFile, 2, true},
      {Edit::kInsertFile, 100, false},
  };
  for (const Case& c : kCases) {
    // The trace id is the edit's index times 1000 plus the room.
    SCOPED_TRACE(static_cast<int>(c.edit) * 1000 + c.room);
    EditBuffer buffer;
    buffer.SetLockFiles(FALSE);
    SetText(buffer, kText);
    const std::vector<std::string> before = Lines(buffer);
    // Only the count is forced near the limit; the buffer still holds two lines.
    buffer.m_nLineCount = kMaxLineNumber - c.room;
    EditPos at = At(buffer, 1, 1);
    int rc = 0;
    int length = 0;
    switch (c.edit) {
      case Edit::kSplit:
        rc = buffer.SplitLine(at, TRUE);
        break;
      case Edit::kInsertTwoLineEnds:
        rc = buffer.InsertText(at, "x\ny\nz", 5, TRUE, &length);
        break;
      case Edit::kInsertOneLineEnd:
        rc = buffer.InsertText(at, "x\ny", 3, TRUE, &length);
        break;
      case Edit::kInsertFile:
        rc = buffer.InsertFile(at, kFile.c_str(), TRUE);
        break;
    }
    if (c.refused) {
      // The message names the limit reached, not the memory.
      EXPECT_EQ(rc, EDIT_TOO_MANY_LINES);
      EXPECT_NE(std::string(EditResultText(rc)).find("134,217,727 lines"), std::string::npos);
      // A refused edit leaves the lines exactly as they were.
      EXPECT_EQ(Lines(buffer), before);
    } else {
      EXPECT_EQ(rc, 0);
      EXPECT_GT(Lines(buffer).size(), before.size());
    }
  }
}
