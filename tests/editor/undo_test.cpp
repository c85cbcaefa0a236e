#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/editor/edit_test_util.h"
#include "tests/support/each_test_alone.h"
#include "tests/support/test_support.h"

using edit_test::At;
using edit_test::Lines;
using edit_test::SetText;
using V = std::vector<std::string>;

namespace {

void Type(EditBuffer& buffer, int line, int offset, const char* text) {
  for (int i = 0; text[i] != '\0'; ++i) {
    ASSERT_EQ(buffer.InsertChar(At(buffer, line, offset + i), text[i], TRUE, TRUE), 0);
  }
}

}  // namespace

TEST(Undo, TypingOnOneLineIsOneStepAndOnTwoLinesTwo) {
  EditBuffer buffer;
  SetText(buffer, "\n\n");
  Type(buffer, 1, 0, "abc");
  EXPECT_EQ(buffer.Undo(), 3);
  EXPECT_EQ(Lines(buffer), (V{"\n", "\n"}));
  EXPECT_EQ(buffer.Undo(), 0);
  EXPECT_EQ(buffer.Redo(), 3);
  EXPECT_EQ(Lines(buffer), (V{"abc\n", "\n"}));
  Type(buffer, 2, 0, "xy");
  ASSERT_TRUE(buffer.Undo());
  EXPECT_EQ(Lines(buffer), (V{"abc\n", "\n"}));
  ASSERT_TRUE(buffer.Undo());
  EXPECT_EQ(Lines(buffer), (V{"\n", "\n"}));
}

TEST(Undo, GroupsUndoTogetherAndTwoGroupsNeverShareAStamp) {
  EditBuffer buffer;
  SetText(buffer, "abc\n");
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(buffer.BeginUndoGroup(), 1);
    EXPECT_NE(buffer.GetUndoGroup(), 0u);
    EditPos at = At(buffer, 1, 0);
    ASSERT_EQ(buffer.InsertString(at, "<", TRUE, TRUE), 0);
    at = At(buffer, 1, 1);
    ASSERT_EQ(buffer.SplitLine(at, TRUE), 0);
    EXPECT_EQ(buffer.EndUndoGroup(), 0);
    EXPECT_EQ(buffer.GetUndoGroup(), 0u);
  }
  EXPECT_NE(buffer.m_pUndoRing[0].group, buffer.m_pUndoRing[2].group);
  EXPECT_EQ(buffer.Undo(), 2);
  EXPECT_EQ(Lines(buffer), (V{"<\n", "abc\n"}));
  EXPECT_EQ(buffer.Undo(), 2);
  EXPECT_EQ(Lines(buffer), V{"abc\n"});
}

TEST(Undo, NestedGroupsShareTheOuterStampAndEndNeverGoesNegative) {
  EditBuffer buffer;
  EXPECT_EQ(buffer.EndUndoGroup(), 0);
  EXPECT_EQ(buffer.BeginUndoGroup(), 1);
  UINT stamp = buffer.GetUndoGroup();
  EXPECT_EQ(buffer.BeginUndoGroup(), 2);
  EXPECT_EQ(buffer.GetUndoGroup(), stamp);
  EXPECT_EQ(buffer.EndUndoGroup(), 1);
  EXPECT_EQ(buffer.GetUndoGroup(), stamp);
  EXPECT_EQ(buffer.EndUndoGroup(), 0);
}

TEST(Undo, AFullRingDropsTheOldestQuarter) {
  EditBuffer buffer;
  SetText(buffer, "\n");
  for (int i = 0; i < kUndoRecords; ++i) {
    EditPos at = At(buffer, 1, 0);
    ASSERT_EQ(buffer.SplitLine(at, TRUE), 0);
  }
  EXPECT_EQ(buffer.m_nUndoCount, kUndoRecords);
  EditPos at = At(buffer, 1, 0);
  ASSERT_EQ(buffer.SplitLine(at, TRUE), 0);
  EXPECT_EQ(buffer.m_nUndoCount, kUndoRecords - kUndoDrop + 1);
  EXPECT_EQ(buffer.m_nUndoPos, buffer.m_nUndoCount);
}

TEST(Undo, AFullRingWithManyStepsUndoneDropsTheRedoTailFirst) {
  EditBuffer buffer;
  SetText(buffer, "\n");
  for (int i = 0; i < kUndoRecords; ++i) {
    EditPos at = At(buffer, 1, 0);
    ASSERT_EQ(buffer.SplitLine(at, TRUE), 0);
  }
  for (int i = 0; i < kUndoRecords - 100; ++i) ASSERT_TRUE(buffer.Undo());
  EditPos at = At(buffer, 1, 0);
  ASSERT_EQ(buffer.InsertString(at, "x", TRUE, TRUE), 0);
  EXPECT_EQ(buffer.m_nUndoCount, 101);
  EXPECT_EQ(buffer.m_nUndoPos, 101);
  EXPECT_EQ(buffer.Undo(), 1);
  EXPECT_EQ(buffer.Undo(), 1);  // the splits before it are still there
  EXPECT_EQ(Lines(buffer).size(), 100u);
}

TEST(Undo, ANewEditDiscardsTheRedoTail) {
  EditBuffer buffer;
  SetText(buffer, "ab\n");
  EditPos at = At(buffer, 1, 2);
  ASSERT_EQ(buffer.SplitLine(at, TRUE), 0);
  ASSERT_TRUE(buffer.Undo());
  ASSERT_EQ(buffer.InsertChar(At(buffer, 1, 0), 'x', TRUE, TRUE), 0);
  EXPECT_EQ(buffer.Redo(), 0);
  EXPECT_EQ(buffer.m_nUndoCount, 1);
}

TEST(Undo, OverwriteAtTheLineEndIsUndoneByDeleting) {
  EditBuffer buffer;
  SetText(buffer, "ab\ncd\n");
  ASSERT_EQ(buffer.InsertChar(At(buffer, 1, 2), 'Z', FALSE, TRUE), 0);
  ASSERT_EQ(buffer.InsertChar(At(buffer, 2, 0), 'Q', FALSE, TRUE), 0);
  EXPECT_EQ(Lines(buffer), (V{"abZ\n", "Qd\n"}));
  ASSERT_TRUE(buffer.Undo());
  ASSERT_TRUE(buffer.Undo());
  EXPECT_EQ(Lines(buffer), (V{"ab\n", "cd\n"}));
  ASSERT_TRUE(buffer.Redo());
  EXPECT_EQ(Lines(buffer), (V{"abZ\n", "cd\n"}));
}

TEST(Undo, AReplayThatFailsLeavesTextAndPositionAndSaysWhy) {
  EditBuffer buffer;
  SetText(buffer, "ab\n");
  ASSERT_EQ(buffer.InsertChar(At(buffer, 1, 0), 'x', TRUE, TRUE), 0);
  buffer.SetReadOnly(TRUE);
  EXPECT_FALSE(buffer.Undo());
  EXPECT_EQ(buffer.LastUndoError(), EDIT_READ_ONLY);
  EXPECT_EQ(buffer.m_nUndoPos, 1);
  EXPECT_EQ(Lines(buffer), V{"xab\n"});
  buffer.SetReadOnly(FALSE);
  EXPECT_TRUE(buffer.Undo());
  EXPECT_EQ(buffer.LastUndoError(), 0);
  EXPECT_EQ(Lines(buffer), V{"ab\n"});
}

// A line of 40,000 letters loads as pieces without line ends; a deletion
// across them is given back byte for byte and piece for piece, and redone.
TEST(Undo, DeletionsAcrossTheCutsOfALongLineComeBackWhole) {
  const std::string bytes = "a\n" + std::string(40000, 'q') + "\nz\n";
  const std::string path = mirt_test::WriteFile(mirt_test::MakeTempDir("undo") + "/long.c", bytes);
  struct Case {
    int line, offset, endLine, endOffset;
  };
  const Case kCases[] = {{2, 100, 2, 200}, {2, 100, 3, 100}, {2, 100, 4, 100}, {1, 1, 4, 0}, {2, 0, 5, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.line) + "," + std::to_string(c.offset) + " - " + std::to_string(c.endLine) +
                 "," + std::to_string(c.endOffset));
    EditBuffer buffer;
    ASSERT_EQ(buffer.LoadFile(path.c_str()), 0);
    const V loaded = Lines(buffer);
    ASSERT_GT(loaded.size(), 4u);
    EditPos from = At(buffer, c.line, c.offset);
    EditPos to = At(buffer, c.endLine, c.endOffset);
    ASSERT_EQ(buffer.DeleteRange(from, to, TRUE), 0);
    const V deleted = Lines(buffer);
    ASSERT_NE(deleted, loaded);
    ASSERT_TRUE(buffer.Undo());
    EXPECT_EQ(Lines(buffer), loaded);
    EXPECT_EQ(buffer.TextBytes(), bytes);
    ASSERT_TRUE(buffer.Redo());
    EXPECT_EQ(Lines(buffer), deleted);
    ASSERT_TRUE(buffer.Undo());
    EXPECT_EQ(buffer.TextBytes(), bytes);
  }
}

// Redo puts back the lines the file had when inserted, not what it holds now.
TEST(Undo, RedoOfInsertFileGivesTheLinesInsertedThen) {
  const std::string dir = mirt_test::MakeTempDir("undo");
  const std::string path = mirt_test::WriteFile(dir + "/part.c", "one\ntwo\n");
  EditBuffer buffer;
  SetText(buffer, "top\nend\n");
  EditPos at = At(buffer, 2, 0);
  ASSERT_EQ(buffer.InsertFile(at, path.c_str(), TRUE), 0);
  const V inserted = Lines(buffer);
  ASSERT_EQ(inserted, (V{"top\n", "one\n", "two\n", "end\n"}));
  ASSERT_TRUE(buffer.Undo());
  EXPECT_EQ(Lines(buffer), (V{"top\n", "end\n"}));
  mirt_test::WriteFile(path, "changed since\n");
  ASSERT_TRUE(buffer.Redo());
  EXPECT_EQ(Lines(buffer), inserted);
  ASSERT_TRUE(buffer.Undo());
  EXPECT_EQ(Lines(buffer), (V{"top\n", "end\n"}));
}

// Column blocks over tabs: the cells go, a tab cut by an edge leaves blanks
// for its cells outside, and undo and redo give the lines exactly.
TEST(Undo, ColumnCellsOverTabsDeleteExactlyAndComeBackExactly) {
  struct Case {
    const char* text;
    int left, right;
    V after;
  };
  const Case kCases[] = {
      {"    int a;\n\tif (a) {\n\t\tb = 1;\n", 0, 3, {" int a;\n", " if (a) {\n", " \tb = 1;\n"}},
      {"a\tb\nabcdefgh\n", 2, 3, {"a  b\n", "abdefgh\n"}},
      {"ab\nabcdef\n", 3, 5, {"ab\n", "abcf\n"}},
      {"\tx\n", 1, 2, {"   x\n"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EditBuffer buffer;
    buffer.m_nTabSize = 4;
    SetText(buffer, c.text);
    const V before = Lines(buffer);
    ASSERT_EQ(buffer.DeleteColumnCells(buffer.GetLine(1), buffer.GetLine(static_cast<int>(before.size())),
                                       c.left, c.right, TRUE),
              0);
    EXPECT_EQ(Lines(buffer), c.after);
    ASSERT_TRUE(buffer.Undo());
    EXPECT_EQ(Lines(buffer), before);
    ASSERT_TRUE(buffer.Redo());
    EXPECT_EQ(Lines(buffer), c.after);
  }
}

// A block pasted past the ends of the lines pads them and adds a line:
// undo takes all of it back, redo gives the same text as the paste.
TEST(Undo, AColumnBlockPasteUndoesItsPaddingAndAddedLines) {
  EditBuffer buffer;
  buffer.m_bKeepTabs = FALSE;
  SetText(buffer, "abcdef\nabcdef\nx");
  const V before = Lines(buffer);
  EditPos at = At(buffer, 3, 1);
  ASSERT_EQ(buffer.InsertColumnBlock(at, "cd\r\ncd", 6, TRUE), 0);
  const V pasted = Lines(buffer);
  ASSERT_EQ(pasted, (V{"abcdef\n", "abcdef\n", "xcd\n", " cd\n"}));
  ASSERT_TRUE(buffer.Undo());
  EXPECT_EQ(Lines(buffer), before);
  ASSERT_TRUE(buffer.Redo());
  EXPECT_EQ(Lines(buffer), pasted);
}

// A full ring drops whole steps, the oldest first: a group cut by the
// oldest quarter goes with it. A step bigger than the ring is kept whole
// (the ring grows for it) and undone and redone by one Undo and one Redo;
// the steps before it make room, the one after it is kept too.
TEST(Undo, AFullRingDropsTheOldestWholeStepsAndKeepsTheNewestWhateverItsSize) {
  constexpr int kGroup = kUndoDrop + 88;
  EditBuffer buffer;
  SetText(buffer, "\n");
  auto split = [&buffer] {
    EditPos at = At(buffer, 1, 0);
    ASSERT_EQ(buffer.SplitLine(at, TRUE), 0);
  };
  buffer.BeginUndoGroup();
  for (int i = 0; i < kGroup; ++i) split();
  buffer.EndUndoGroup();
  for (int i = kGroup; i < kUndoRecords; ++i) split();
  split();
  EXPECT_EQ(buffer.m_nUndoCount, kUndoRecords - kGroup + 1);
  while (buffer.Undo() != 0) {
  }
  EXPECT_EQ(Lines(buffer).size(), static_cast<size_t>(kGroup + 1));  // the group's lines all stay
  const size_t before = Lines(buffer).size();
  buffer.MarkSaved();
  buffer.BeginUndoGroup();
  for (int i = 0; i < 2 * kUndoRecords + 10; ++i) split();
  buffer.EndUndoGroup();
  const size_t big = Lines(buffer).size();
  ASSERT_TRUE(buffer.CanUndo());
  EXPECT_EQ(buffer.Undo(), 2 * kUndoRecords + 10);
  EXPECT_EQ(Lines(buffer).size(), before);
  EXPECT_TRUE(buffer.IsAtSavedState());
  EXPECT_FALSE(buffer.CanUndo());
  EXPECT_EQ(buffer.Redo(), 2 * kUndoRecords + 10);
  EXPECT_EQ(Lines(buffer).size(), big);
  split();  // a step after it is kept, and so is the big one
  EXPECT_EQ(buffer.Undo(), 1);
  EXPECT_EQ(buffer.Undo(), 2 * kUndoRecords + 10);
  EXPECT_EQ(Lines(buffer).size(), before);
  // Once it is no longer the newest, it is the oldest, and makes room:
  // the ring is back to its size.
  ASSERT_EQ(buffer.Redo(), 2 * kUndoRecords + 10);
  split();
  split();
  EXPECT_EQ(buffer.m_nUndoCapacity, kUndoRecords);
  EXPECT_EQ(buffer.Undo(), 1);
  EXPECT_EQ(buffer.Undo(), 1);
  EXPECT_FALSE(buffer.CanUndo());
  EXPECT_EQ(Lines(buffer).size(), big);
}

// A run of typed characters on one line is one Undo's step, and a full ring
// drops it whole: one that the oldest quarter cuts goes with it.
TEST(Undo, AFullRingDropsARunOfTypedCharactersWhole) {
  constexpr int kRun = kUndoDrop + 88;
  EditBuffer buffer;
  SetText(buffer, "\n\n");
  for (int i = 0; i < kRun; ++i) ASSERT_EQ(buffer.InsertChar(At(buffer, 1, i), 'a', TRUE, TRUE), 0);
  const std::string typed = edit_test::Text(buffer);
  for (int i = kRun; i <= kUndoRecords; ++i) {
    EditPos at = At(buffer, 2, 0);
    ASSERT_EQ(buffer.SplitLine(at, TRUE), 0);
  }
  EXPECT_EQ(buffer.m_nUndoCount, kUndoRecords - kRun + 1);
  while (buffer.Undo() != 0) {
  }
  EXPECT_EQ(edit_test::Text(buffer), typed);
}

// A run typed on one line that alone fills the ring loses its oldest
// characters as older steps would be lost: the ring keeps its size and each
// key costs the same however long the run (kept whole, the ring doubled and
// every key walked the whole run). One Undo takes back the kept newest part;
// a run one short of the ring is still taken back whole. Keys typed in the
// view each open a group of their own.
TEST(Undo, ARunTypedPastTheRingKeepsItsNewestPartAndTheRingItsSize) {
  struct Case {
    int typed;
    bool whole;    // one Undo takes back all of it
    bool grouped;  // each key in a group of its own
  };
  for (const Case c :
       {Case{kUndoRecords - 1, true, false}, Case{kUndoRecords + 1, false, false},
        Case{200'000, false, false}, Case{kUndoRecords - 1, true, true}, Case{200'000, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.typed << (c.grouped ? " grouped" : ""));
    EditBuffer buffer;
    SetText(buffer, "x\n");
    for (int i = 0; i < c.typed; ++i) {
      if (c.grouped) buffer.BeginUndoGroup();
      ASSERT_EQ(buffer.InsertChar(At(buffer, 1, i), static_cast<char>('a' + i % 26), TRUE, TRUE), 0);
      if (c.grouped) buffer.EndUndoGroup();
    }
    EXPECT_EQ(buffer.m_nUndoCapacity, kUndoRecords);
    EXPECT_LE(buffer.m_nUndoCount, kUndoRecords);
    const int kept = buffer.m_nUndoCount;
    EXPECT_EQ(buffer.Undo(), kept);
    EXPECT_FALSE(buffer.CanUndo());
    if (c.whole)
      EXPECT_EQ(kept, c.typed);
    else
      EXPECT_GE(kept, kUndoRecords - kUndoDrop);
    std::string left;
    for (int i = 0; i < c.typed - kept; ++i) left += static_cast<char>('a' + i % 26);
    EXPECT_EQ(Lines(buffer), (V{left + "x\n"}));
    EXPECT_EQ(buffer.Redo(), kept);
    EXPECT_EQ(Lines(buffer)[0].size(), static_cast<size_t>(c.typed) + 2);
  }
}

// Once memory ran out part way through a command, its records are gone: the
// rest of it is not recorded, and a refusal after it cannot take back what
// it did (the text stays; the view then leaves the selection gone). The
// ring, grown for the command, cannot grow again while the address space is
// held to a little more than the process has. Run in a fresh process of its
// own, whose heap holds no free block as big as the grown ring.
TEST(Undo, AGroupWhoseRecordsWereLostIsNotTakenBack) {
  if (mirt_test::kAddressSanitizer) GTEST_SKIP() << "the sanitizer's own memory needs address space";
  constexpr char kFresh[] = "MIRT_UNDO_LOST_GROUP_FRESH";
  if (std::getenv(kFresh) == nullptr) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv(kFresh, "1", 1);
      setenv(mirt_test::kEachTestAloneVar, "0", 1);  // this one test, in this process
      execl("/proc/self/exe", "/proc/self/exe",
            "--gtest_filter=Undo.AGroupWhoseRecordsWereLostIsNotTakenBack", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the test failed in its own process";
    return;
  }
  constexpr int kLines = 512;
  constexpr int kRecords = 1 << 19;
  EditBuffer buffer;
  SetText(buffer, std::string(kLines, '\n'));
  struct Command {
    explicit Command(EditBuffer& b) : buffer(b) { buffer.BeginUndoGroup(); }
    ~Command() { buffer.EndUndoGroup(); }
    EditBuffer& buffer;
  } command(buffer);
  for (int i = 0; i < kRecords; ++i)
    buffer.InsertChar(At(buffer, 1 + i % kLines, i / kLines), 'a', TRUE, TRUE);
  ASSERT_EQ(buffer.m_nUndoCapacity, kRecords);
  long pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  ASSERT_GT(pages, 0);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
  rlimit held = old;
  held.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (8 << 20);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &held), 0);
  const int typed = buffer.InsertChar(At(buffer, 1, 0), 'a', TRUE, TRUE);
  setrlimit(RLIMIT_AS, &old);
  ASSERT_EQ(typed, 0);
  ASSERT_EQ(buffer.m_nUndoCapacity, kRecords) << "the ring grew under the limit";
  EXPECT_EQ(buffer.m_nUndoCount, 0);
  ASSERT_EQ(buffer.InsertChar(At(buffer, 1, 0), 'b', TRUE, TRUE), 0);
  EXPECT_EQ(buffer.m_nUndoCount, 0);  // the rest of the command is not recorded
  const std::string before = edit_test::Text(buffer);
  EXPECT_FALSE(buffer.TakeBackOpenGroup());
  EXPECT_TRUE(edit_test::Text(buffer) == before);
}

// Lines cut for width have no line end between them: joining two of them
// changes no byte, and its undo and redo write none either. The same for
// the last line, which typing gives a line end: undo takes it back.
TEST(Undo, JoiningLinesCutForWidthAndTypingIntoAnEndlessLastLineUndoByteForByte) {
  const std::string wide(kMaxLineColumns, 'w');
  EditBuffer buffer;
  buffer.SetLineEndType(LINEEND_LF);
  SetText(buffer, "a\n" + wide + wide + "tail\nz");
  ASSERT_EQ(Lines(buffer).size(), 5u);  // a, two pieces of kMaxLineColumns, the rest, z
  const std::string text = edit_test::Text(buffer);
  EditPos second = At(buffer, 3, 0);
  EditPos end = At(buffer, 3, kMaxLineColumns);
  ASSERT_EQ(buffer.DeleteRange(second, end, TRUE), 0);  // the second piece emptied
  const std::string emptied = edit_test::Text(buffer);
  EditPos join = At(buffer, 3, 0);
  ASSERT_EQ(buffer.JoinLines(join, TRUE), 0);
  EXPECT_TRUE(edit_test::Text(buffer) == emptied);
  ASSERT_TRUE(buffer.Undo());
  EXPECT_EQ(Lines(buffer)[2], "");
  EXPECT_EQ(edit_test::Text(buffer).size(), emptied.size()) << "no line end written";
  EXPECT_TRUE(edit_test::Text(buffer) == emptied);
  ASSERT_TRUE(buffer.Redo());
  EXPECT_TRUE(edit_test::Text(buffer) == emptied);
  ASSERT_TRUE(buffer.Undo());
  ASSERT_TRUE(buffer.Undo());
  EXPECT_TRUE(edit_test::Text(buffer) == text);
  // The last line "z" has no line end; typing gives it one.
  const int last = static_cast<int>(Lines(buffer).size());
  ASSERT_EQ(buffer.InsertChar(At(buffer, last, 1), '!', TRUE, TRUE), 0);
  ASSERT_EQ(buffer.InsertChar(At(buffer, last, 2), '?', TRUE, TRUE), 0);
  EXPECT_TRUE(edit_test::Text(buffer) == text + "!?\n");
  EXPECT_EQ(buffer.Undo(), 3);
  EXPECT_EQ(edit_test::Text(buffer).size(), text.size()) << "the line end taken away";
  EXPECT_TRUE(edit_test::Text(buffer) == text);
  EXPECT_EQ(buffer.Redo(), 3);
  EXPECT_TRUE(edit_test::Text(buffer) == text + "!?\n");
  ASSERT_TRUE(buffer.Undo());
  EditPos past = At(buffer, last, 4);  // padding, then a string, as one command
  buffer.BeginUndoGroup();
  ASSERT_EQ(buffer.InsertString(past, "xy", TRUE, TRUE), 0);
  buffer.EndUndoGroup();
  const std::string padded = edit_test::Text(buffer);
  EXPECT_EQ(padded.substr(padded.size() - 3), "xy\n");
  EXPECT_TRUE(buffer.Undo());
  EXPECT_EQ(Lines(buffer).back(), "z");
}
