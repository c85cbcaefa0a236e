/*
 * Tests the parts of the installation-file editor that have no window: the flag lists that map a
 * DWORD to one choice per list and back, the line checker and verdict texts built on
 * InsInterpreter, the naming rule of Save As, and the text file reader and writer. Two tests check
 * that a save never leaves a partial file: a forked writer killed at random moments, and a write
 * under a file size limit, must each leave either the whole old file or the whole new one.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "a_qjx/ins_editor_lines.h"
#include "a_qjx/ins_flags.h"
#include "a_qjx/ins_interpreter.h"
#include "a_qjx/ins_text_file.h"
#include "a_qjx/ins_texts.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/test_support.h"

namespace {

TEST(InsFlags, ValueSelectsOneEntryPerList) {
  constexpr DWORD kFlags = 0x1908;
  const char* expected[kInsFlagLists] = {
      "NI-Task", "QxINST (if bit 3 of PDT flag is =0)", "highest", "Assembler large", "datasize", "Call",
      "Activate"};
  int selections[kInsFlagLists];
  for (int list = 0; list < kInsFlagLists; ++list) {
    // InsFlagSelection gives the index of the entry a value selects in one list, or -1 when none
    // matches; InsFlagsValue rebuilds the value from all selections, so the round trip must return
    // kFlags.
    selections[list] = InsFlagSelection(list, kFlags);
    ASSERT_GE(selections[list], 0) << list;
    EXPECT_STREQ(InsFlagListAt(list).entries[selections[list]].text, expected[list]);
  }
  EXPECT_EQ(InsFlagsValue(selections), kFlags);
}

TEST(InsFlags, ListsWithoutSelectionAddNothing) {
  constexpr DWORD kUnlistedFormat = 7u << 6;  // program format 7 has no entry
  EXPECT_EQ(InsFlagSelection(3, kUnlistedFormat), -1);
  // Lists set to -1 add no bits, so only entry 3 of list 0 and entry 1 of list 6 contribute,
  // together 0x1003.
  int selections[kInsFlagLists] = {3, -1, -1, -1, -1, -1, 1};
  EXPECT_EQ(InsFlagsValue(selections), 0x1003u);
}

TEST(InsFlags, StartValueOfTheSelection) {
  struct Case {
    const char* selection;
    DWORD value;
  };
  // The selection is read as hex after surrounding spaces are trimmed; text that is not a whole
  // hex number, such as "task", "" or "1.5", gives 0.
  const Case cases[] = {{"1a", 0x1A}, {"task", 0}, {"", 0}, {" 1908 ", 0x1908}, {"1.5", 0}, {"FF", 0xFF}};
  for (const Case& c : cases) EXPECT_EQ(InsFlagsStartValue(c.selection), c.value) << c.selection;
}

TEST(InsEditorLines, SaveAsReplacesOnlyTheExtensionOfTheFileName) {
  struct Case {
    const char* chosen;
    const char* stored;
  };
  const Case cases[] = {
      {"C:\\ins.d\\board.txt", "C:\\ins.d\\board.ins"},
      {"/tmp/v1.2/setup", "/tmp/v1.2/setup.ins"},
      {"/tmp/setup.ins", "/tmp/setup.ins"},
      {"/tmp/a.b.c", "/tmp/a.b.ins"},
      {"/tmp/.hidden", "/tmp/.hidden.ins"},
  };
  // Only the part after the last dot of the file name is replaced with .ins; a dot in a folder
  // name or the leading dot of a hidden name is not an extension, and a name without one gets .ins
  // appended.
  for (const Case& c : cases) EXPECT_EQ(std::string(InsFileName(c.chosen)), c.stored) << c.chosen;
}

TEST(InsEditorLines, CommentsAndEmptyLinesPrintNothing) {
  InsInterpreter interpreter;
  // The report starts non-empty, so the check proves that CheckInsLine empties it.
  CString report = "x";
  // The line starting with a quote is the file header and is treated like a comment.
  for (const char* line : {"   ; a comment", "", "   ", "'KALVEN - INSTALLATION FILE"}) {
    EXPECT_EQ(CheckInsLine(interpreter, 0, line, InsExecute::CheckOnly, &report), InsLineOutcome::Good)
        << line;
    EXPECT_TRUE(report.IsEmpty()) << line;
  }
}

TEST(InsEditorLines, ReportsOfGoodAndBadLines) {
  InsInterpreter interpreter;
  CString report;
  EXPECT_EQ(CheckInsLine(interpreter, 7, "  Q8DEVICE 1 ", InsExecute::CheckOnly, &report),
            InsLineOutcome::Good);
  // A good line is reported trimmed, after CR LF and its number padded to three digits in
  // parentheses; a bad one gets "Line n:", a banner and the error text.
  EXPECT_EQ(std::string(report), "\r\n(007) Q8DEVICE 1");
  EXPECT_EQ(CheckInsLine(interpreter, 3, "Q5DEVICE 1", InsExecute::CheckOnly, &report),
            InsLineOutcome::Error);
  EXPECT_EQ(
      std::string(report),
      std::string("\r\nLine 3: Q5DEVICE 1\r\n*************** Error ***************\r\n") + ins::kNoKeyword);
}

TEST(InsEditorLines, VerdictIsOkOrTheResultText) {
  InsInterpreter interpreter;
  // Leading spaces and a trailing CR LF do not stop the line being accepted, and a good verdict's
  // help carries the keyword's help text.
  InsLineVerdict good = VerdictOfLine(interpreter, " Q8DEVICE 1\r\n");
  EXPECT_EQ(std::string(good.syntax), "OK");
  EXPECT_EQ(std::string(good.help), ins::kDeviceHelp);
  InsLineVerdict bad = VerdictOfLine(interpreter, "Q5DEVICE 1");
  EXPECT_EQ(std::string(bad.syntax), ins::kNoKeyword);
}

TEST(InsEditorLines, SyntaxCheckEnds) {
  // Zero errors ends with OK; any other count ends with that count.
  EXPECT_EQ(std::string(SyntaxCheckEnd(0)), "\r\n----------OK----------");
  EXPECT_EQ(std::string(SyntaxCheckEnd(2)), "\r\n----------2 Error(s)----------");
}

TEST(InsTextFile, LineEndsReadAsLfAndWrittenAsCrLf) {
  constexpr auto kBytes = "a\r\nb\rc";
  // Both CR LF and a lone CR read as LF, and a last line without an end gets one.
  EXPECT_EQ(std::string(InsTextOfBytes(kBytes, std::char_traits<char>::length(kBytes))), "a\nb\nc\n");
  EXPECT_EQ(std::string(InsTextOfBytes("", 0)), "");
  const std::string path = mirt_test::MakeTempDir("ins") + "/t.ins";
  ASSERT_TRUE(WriteInsText(path.c_str(), "x\ny\r\n"));
  // Writing turns each LF into CR LF and keeps an existing CR LF as a single one.
  EXPECT_EQ(mirt_test::ReadFile(path), "x\r\ny\r\n");
  CString back;
  ASSERT_TRUE(ReadInsText(path.c_str(), &back));
  EXPECT_EQ(std::string(back), "x\ny\n");
  // A missing file makes ReadInsText fail.
  EXPECT_FALSE(ReadInsText((path + ".missing").c_str(), &back));
}

// Two texts of 2 MB each, as saved (CR LF).
struct InsTexts {
  CString oldText, newText;
  std::string oldBytes, newBytes;
};

InsTexts TwoLargeTexts() {
  std::string oldLines, newLines;
  // 200000 lines of 11 characters make 2.2 MB of LF text, or 2.4 MB once saved with CR LF.
  for (int i = 0; i < 200000; ++i) {
    oldLines += "Q8DEVICE 1\n";
    newLines += "Q8RESET 22\n";
  }
  InsTexts t{CString(oldLines.c_str()), CString(newLines.c_str()), {}, {}};
  // The expected bytes on disk, with each LF turned into CR LF as WriteInsText writes them.
  for (char c : oldLines) t.oldBytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (char c : newLines) t.newBytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return t;
}

// A save killed at any moment leaves the old file or the new one, never a
// part of either.
TEST(InsTextFile, ASaveKilledAnywhereLeavesAWholeFile) {
  const InsTexts t = TwoLargeTexts();
  const std::string path = mirt_test::MakeTempDir("ins-kill") + "/t.ins";
  ASSERT_TRUE(WriteInsText(path.c_str(), t.oldText));
  // A fixed seed makes the kill moments the same on every run.
  std::mt19937 random(88);
  for (int round = 0; round < 30; ++round) {
    int started[2];
    ASSERT_EQ(0, pipe(started));
    const pid_t saver = fork();
    // The child writes one byte to the pipe, so the parent waits until saving has begun, then
    // saves the two texts in turn until it is killed.
    if (saver == 0) {
      (void)!write(started[1], "s", 1);
      for (int i = 0;; ++i) WriteInsText(path.c_str(), i % 2 ? t.oldText : t.newText);
    }
    char c;
    ASSERT_EQ(1, read(started[0], &c, 1));
    // Kills the saver at a random moment within 20 ms of its start.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    kill(saver, SIGKILL);
    // Reaping the child before the read ensures no write is still in progress.
    waitpid(saver, nullptr, 0);
    close(started[0]);
    close(started[1]);
    const std::string bytes = mirt_test::ReadFile(path);
    // A mix of the two texts, or a cut-off one, fails this check.
    ASSERT_TRUE(bytes == t.oldBytes || bytes == t.newBytes)
        << "round " << round << ": " << bytes.size() << " bytes";
  }
}

// A save that runs out of space fails and keeps the old file whole.
TEST(InsTextFile, ASaveOnAFullDiskKeepsTheOldFile) {
  const InsTexts t = TwoLargeTexts();
  const std::string path = mirt_test::MakeTempDir("ins-full") + "/t.ins";
  ASSERT_TRUE(WriteInsText(path.c_str(), "Q8DEVICE 1\n"));
  {
    // Under a 64 KiB file size limit, the 2.4 MB text cannot be written, so the save must fail.
    mirt_test::FileSizeLimit full(64 * 1024);
    EXPECT_FALSE(WriteInsText(path.c_str(), t.newText));
  }
  // The old one-line file is still there, with its CR LF.
  EXPECT_EQ(mirt_test::ReadFile(path), "Q8DEVICE 1\r\n");
}

}  // namespace
