// Debugging in the IDE under a real X server, as a person does it: the
// tool bar's Make builds a host-gcc project, its Step Over starts gdb and
// stops in main, a click and the caret keys reach a line where F9 sets a
// breakpoint, F5 runs to it (the execution mark), a watch from the Debug
// menu, F10 steps over and the watch changes; the commands gdb does
// nothing for (Step Out, Run To Cursor, Reset, Set IP, the I/O ports) are
// greyed, say why in the status bar and leave the execution mark where it
// is; Shift+F5 ends the session and leaves none of gdb's own questions in
// the Build pane.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/host_debug_program.h"
#include "tests/app_project/real_ide.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::HasValue;
using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::Reported;
using real_ide::ScreenRect;
using real_ide::Shows;
using real_ide::WindowManager;

constexpr int kMainFirstLine = mirt_test::kHostMainFirstLine, kCallLine = mirt_test::kHostCallLine,
              kPrintLine = mirt_test::kHostPrintLine;
constexpr auto kDebugSource = mirt_test::kHostDebugProgram;
constexpr auto kDebugProject =
    "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=demo.elf\r\nSOURCEFILES=demo.c \r\n"
    "TOOLDIR=/usr/bin\r\nMAKE=make\r\nCC=gcc\r\nCFLAGS=-g "
    "-O0\r\nOBJSUFFIX=o\r\nCARDCLASS=QJX\r\nCARDNUMBER=0\r\n";
constexpr auto kWatchBefore = "total=0", kWatchAfter = "total=3";
constexpr int kDebugWaitMs = 60000;
// The Debug menu's items by their place (separators counted) and the
// keys of those that have one.
constexpr int kResetItem = 4, kStepOutItem = 8, kRunToCursorItem = 9, kSetIpItem = 10, kIoPortsItem = 16;
constexpr auto kStepOutKey = "shift+F11", kRunToCursorKey = "ctrl+F10";
constexpr auto kGdbSessionReason = "gdb session";
constexpr auto kGdbKillQuestion = "Kill the program being debugged?";
constexpr int kMenuSteps = 20;
constexpr auto kIoPortTitle = "I/O-Port Access";

class DebugRealInput : public ::testing::TestWithParam<WindowManager> {};

std::string StatusText(const ProgramState& s) { return s.Value("status-text"); }

// The hot item of the open popup menu ("menu BAR HOT"), -1 when none.
int MenuHot(const ProgramState& s) {
  const std::string v = s.Value("menu");
  const size_t blank = v.rfind(' ');
  return blank == std::string::npos ? -1 : std::stoi(v.substr(blank + 1));
}

// Debug menu item `item` made hot from the keyboard: the state then.
ProgramState DebugMenuItem(RealDisplay& display, int item) {
  display.Key("alt+d");
  ProgramState s = display.Sync();
  for (int i = 0; i < kMenuSteps && MenuHot(s) != item; ++i) {
    display.Key("Down");
    s = display.Sync();
  }
  EXPECT_EQ(MenuHot(s), item) << s.Value("menu");
  return s;
}

TEST_P(DebugRealInput, BuildBreakStepWatchAndStop) {
  const std::string folder = mirt_test::MakeTempDir("debugreal");
  mirt_test::WriteFile(folder + "/demo.c", kDebugSource);
  const std::string project = mirt_test::WriteFile(folder + "/demo.kpj", kDebugProject);
  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start({project}));
  RealDisplay& display = ide.Display();
  ProgramState s = ide.Make();
  ASSERT_NE(s.Value("build-pane-last-line").find("successfully"), std::string::npos)
      << s.Value("build-pane-last-line");

  // The tool bar's Step Over without a session starts gdb and stops at
  // main's first line.
  ScreenRect stepButton;
  ASSERT_TRUE(Reported(s, "toolbar-button", "32780", stepButton));
  display.Click(stepButton.CenterX(), stepButton.CenterY());
  display.WaitFor(Shows("source-execution-line", std::to_string(kMainFirstLine)), "the stop in main",
                  kDebugWaitMs);
  s = display.Sync();
  // A click on the line before main's first (main's opening line, shown
  // in the smallest frame too), then the caret goes down to the call. The
  // stop put the caret on main's first line, so the caret on the clicked
  // line shows the click was taken: a window manager may hold a click a
  // while and let keys typed after it through first.
  constexpr int kClickedLine = kMainFirstLine - 1;
  ScreenRect clicked;
  ASSERT_TRUE(Reported(s, "source-line", std::to_string(kClickedLine), clicked));
  display.Click(clicked.x + clicked.width / 2, clicked.CenterY());
  display.WaitFor(Shows("source-caret-line", std::to_string(kClickedLine)), "the caret on the clicked line");
  for (int line = kClickedLine; line < kCallLine; ++line) display.Key("Down");
  display.WaitFor(Shows("source-caret-line", std::to_string(kCallLine)), "the caret on the call");
  display.Key("F9");
  display.WaitFor(Shows("source-breakpoint-line", std::to_string(kCallLine)), "the breakpoint mark");

  display.Key("F5");
  display.WaitFor(Shows("source-execution-line", std::to_string(kCallLine)), "the stop at the breakpoint",
                  kDebugWaitMs);

  ide.WatchExpression("total");
  display.WaitFor(Shows("watch", kWatchBefore), "the watch's first value", kDebugWaitMs);

  display.Key("F10");
  display.WaitFor(Shows("source-execution-line", std::to_string(kPrintLine)), "the step over", kDebugWaitMs);
  s = display.WaitFor(Shows("watch", kWatchAfter), "the watch's new value", kDebugWaitMs);
  EXPECT_TRUE(HasValue(s, "debug-session", "1"));
  display.SavePicture(GetParam() == WindowManager::kNone ? "debug_stopped" : "debug_stopped_openbox");

  // gdb does nothing for these: their keys leave the mark where the
  // program stands.
  display.Key(kStepOutKey);
  display.Key(kRunToCursorKey);
  s = display.Sync();
  EXPECT_TRUE(HasValue(s, "source-execution-line", std::to_string(kPrintLine)));
  // In the menu each is greyed with the reason in the status bar; Return
  // on it does nothing.
  for (int item : {kResetItem, kStepOutItem, kRunToCursorItem, kSetIpItem, kIoPortsItem}) {
    s = DebugMenuItem(display, item);
    EXPECT_NE(StatusText(s).find(kGdbSessionReason), std::string::npos) << item << ": " << StatusText(s);
    display.Key("Return");
    display.Key("Escape");
    display.Key("Escape");
    s = display.WaitFor([](const ProgramState& p) { return MenuHot(p) < 0; }, "the menu closed");
    EXPECT_TRUE(HasValue(s, "source-execution-line", std::to_string(kPrintLine))) << item;
    EXPECT_TRUE(HasValue(s, "debug-session", "1")) << item;
    EXPECT_EQ(s.TopLevelTitled(kIoPortTitle), nullptr) << item;
  }

  display.Key("shift+F5");
  s = display.WaitFor(Shows("debug-session", "0"), "the end of the session", kDebugWaitMs);
  for (const auto& [k, v] : s.values) EXPECT_NE(k, "source-execution-line") << v;
  EXPECT_EQ(real_ide::BuildPaneLineWith(s, kGdbKillQuestion), "") << real_ide::BuildPaneLines(s);

  display.Key("alt+F4");
  // The IDE may first ask whether to keep the project's changes.
  if (!display.WaitForExitOr([](const ProgramState& p) { return p.Find("#32770") != nullptr; },
                             "the question to keep the project's changes")) {
    display.Key("Return");
    display.WaitForExit();
  }
  EXPECT_FALSE(display.ProgramRunning());
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, DebugRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
