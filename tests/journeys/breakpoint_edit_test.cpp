// Journey: a breakpoint follows the lines typed and deleted above it. A
// host project in a folder whose name has blanks and non-ASCII letters; F9
// on the call of add; three lines typed above it and one of them deleted;
// Make, then F5 starts gdb, which stops where the mark stands; the IDE
// ends. The next start shows the mark on the same line, the ".bpl" names
// it, and F5 stops there again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/support/host_debug_program.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::Shows;
using real_ide::WindowManager;

constexpr auto kFolderName = "bp edits \xC3\xA4\xC3\xB6";
constexpr auto kRoot = "demo.elf", kSource = "demo.c";
// The mark goes on the call of add; three lines are typed after main's
// first line and the first of them is deleted again: the call ends two
// lines lower.
constexpr int kMarkedLine = mirt_test::kHostCallLine, kTypedAfter = mirt_test::kHostMainFirstLine;
constexpr auto kTypedLines = "\n  int extra1 = 1;\n  int extra2 = 2;\n  int extra3 = 3;";
constexpr int kDeletedLine = kTypedAfter + 1;
constexpr int kMovedLine = kMarkedLine + 2;
constexpr int kDebugWaitMs = 60000;

std::string LineText(int n) { return std::to_string(n); }

class BreakpointEditJourney : public ::testing::TestWithParam<WindowManager> {
 protected:
  std::string Picture(const std::string& name) const {
    return "journey_bpedit_" + name + (GetParam() == WindowManager::kNone ? "" : "_openbox");
  }
};

TEST_P(BreakpointEditJourney, TheStopIsAtTheMarkAfterEditsAndTheNextDay) {
  real_ide::FreshConfigFolder config("bpeditjourney");
  const std::string folder = mirt_test::MakeTempDir("bpedit") + "/" + kFolderName;
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  mirt_test::WriteFile(folder + "/" + kSource, mirt_test::kHostDebugProgram);
  const std::string project = mirt_test::WriteFile(folder + "/demo.kpj", mirt_test::kHostDebugProject);
  const std::string breakpointFile = folder + "/demo.bpl";

  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start({project}));
  RealDisplay& display = ide.Display();
  ASSERT_TRUE(ide.OpenFromProjectTree(kRoot, kSource));
  ASSERT_TRUE(ide.ClickSourceLine(kMarkedLine));
  display.Key("F9");
  display.WaitFor(Shows("source-breakpoint-line", LineText(kMarkedLine)), "the breakpoint mark");

  // Lines typed above the mark, then one of them deleted (selected with
  // Shift+Down from its start).
  ASSERT_TRUE(ide.ClickSourceLine(kTypedAfter));
  display.Key("End");
  display.Type(kTypedLines);
  display.WaitFor(Shows("source-breakpoint-line", LineText(kMarkedLine + 3)), "the mark three lines down");
  ASSERT_TRUE(ide.ClickSourceLine(kDeletedLine));
  display.Key("Home");
  display.Key("shift+Down");
  display.Key("Delete");
  display.WaitFor(Shows("source-breakpoint-line", LineText(kMovedLine)), "the mark one line up again");
  display.SavePicture(Picture("edited"));

  ProgramState s = ide.Make();
  ASSERT_NE(s.Value("build-pane-last-line").find("successfully"), std::string::npos)
      << real_ide::BuildPaneLines(s);
  display.Key("F5");
  s = display.WaitFor(Shows("source-execution-line", LineText(kMovedLine)), "the stop at the mark",
                      kDebugWaitMs);
  EXPECT_TRUE(real_ide::HasValue(s, "source-breakpoint-line", LineText(kMovedLine)));
  display.SavePicture(Picture("stopped"));
  display.Key("shift+F5");
  display.WaitFor(Shows("debug-session", "0"), "the end of the session", kDebugWaitMs);
  ide.End();
  const std::string listed = mirt_test::ReadFile(breakpointFile);
  EXPECT_NE(listed.find(std::string(kSource) + "\n" + LineText(kMovedLine) + "\n"), std::string::npos)
      << listed;

  // The next day: the mark, the list and the stop are on the same line.
  RealIde again(GetParam());
  ASSERT_TRUE(again.Start());
  RealDisplay& day2 = again.Display();
  day2.WaitFor(Shows("source-breakpoint-line", LineText(kMovedLine)), "the mark kept",
               real_ide::kStartWaitMs);
  ASSERT_FALSE(HasFailure());
  day2.Key("F5");
  day2.WaitFor(Shows("source-execution-line", LineText(kMovedLine)), "the stop at the kept mark",
               kDebugWaitMs);
  day2.SavePicture(Picture("second_day"));
  day2.Key("shift+F5");
  day2.WaitFor(Shows("debug-session", "0"), "the end of the second session", kDebugWaitMs);
  again.End();
  EXPECT_EQ(mirt_test::ReadFile(breakpointFile), listed);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, BreakpointEditJourney,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
