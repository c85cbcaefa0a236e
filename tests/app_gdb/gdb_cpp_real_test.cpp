// A C++ program debugged with this machine's gdb in the IDE on a real
// display, by keys and clicks: a breakpoint on a blank line moves to the
// line gdb chose and F9 there removes it (F5 then runs to the end), a line
// gdb refuses is told in a box and keeps no mark; a struct holding a
// std::vector watched over ten steps shows its members with no box and no
// "does not answer"; Step Into strlen stops in the C library (no arrow, the
// place told, the call stack and the watches asked again) and Step Out
// comes back to the caller.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::HasValue;
using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::Shows;
using real_ide::WindowManager;

constexpr auto kSource =
    "#include <cstring>\n"
    "#include <string>\n"
    "#include <vector>\n"
    "struct Bag {\n"
    "  int id;\n"
    "  std::vector<int> items;\n"
    "  std::string name;\n"
    "};\n"
    "int Twice(int v) { return v * 2; }\n"
    "\n"
    "int main() {\n"
    "  Bag bag{1, {}, \"bag\"};\n"
    "  const char* text = \"hello\";\n"
    "  int n = 0;\n"
    "  for (int i = 0; i < 12; ++i) {\n"
    "    bag.items.push_back(i);\n"
    "\n"
    "    bag.id = Twice(i);\n"
    "  }\n"
    "  n = (int)std::strlen(text);\n"
    "  bag.id += n;\n"
    "  return bag.id > 100 ? 1 : 0;\n"
    "}\n"
    "// the end\n"
    "// of the file\n";
// Lines of kSource: main's first, the push, the blank line in the loop
// and the line gdb puts its breakpoint on, the call of strlen, the line
// after it, a comment line after the code (gdb sets nothing there).
constexpr int kMainFirstLine = 12, kPushLine = 16, kBlankLine = 17, kTwiceLine = 18, kStrlenLine = 20,
              kAfterStrlenLine = 21, kCommentLine = 25;
constexpr auto kProject =
    "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=demo.elf\r\nSOURCEFILES=demo.cpp \r\n"
    "TOOLDIR=/usr/bin\r\nMAKE=make\r\nCC=g++\r\nCFLAGS=-g -O0\r\nOBJSUFFIX=o\r\nCARDCLASS=QJX\r\n"
    "CARDNUMBER=0\r\n";
constexpr int kDebugWaitMs = 60000;
constexpr long long kViewCallStack = 32773;
constexpr auto kNoAnswer = "does not answer";
constexpr auto kNoMenu = "-1";

class GdbCppReal : public ::testing::TestWithParam<WindowManager> {
 protected:
  // The program built with g++ -g beside its project; the IDE started on
  // it, and gdb stopped at main's first line by Step Over.
  bool StartStopped(RealIde& ide) {
    m_folder = mirt_test::MakeTempDir("gdbcpp");
    const std::string source = mirt_test::WriteFile(m_folder + "/demo.cpp", kSource);
    m_project = mirt_test::WriteFile(m_folder + "/demo.kpj", kProject);
    const std::string compile = "g++ -g -O0 -o '" + m_folder + "/demo.elf' '" + source + "'";
    if (std::system(compile.c_str()) != 0) {
      ADD_FAILURE() << compile;
      return false;
    }
    if (!ide.Start({m_project})) return false;
    ide.Display().Key("F10");
    ide.Display().WaitFor(Shows("source-execution-line", std::to_string(kMainFirstLine)), "the stop in main",
                          kDebugWaitMs);
    return true;
  }

  // A step by `key`, and the state once the program stopped on `line`.
  static ProgramState StepTo(RealDisplay& display, const std::string& key, int line) {
    display.Key(key);
    return display.WaitFor(Shows("source-execution-line", std::to_string(line)),
                           key + " to line " + std::to_string(line), kDebugWaitMs);
  }

  std::string m_folder, m_project;
  const mirt_test::ScopedEnv m_realGdb{"MIRT_GDB", nullptr};
};

std::vector<int> BreakpointLines(const ProgramState& s) {
  std::vector<int> lines;
  for (const auto& [k, v] : s.values)
    if (k == "source-breakpoint-line") lines.push_back(std::stoi(v));
  return lines;
}

// The value of the watch row `path` ("" when no row has that path).
std::string WatchRow(const ProgramState& s, const std::string& path) {
  for (const auto& [k, v] : s.values)
    if (k == "watch-row" && v.rfind(path + "=", 0) == 0) return v.substr(path.size() + 1);
  return "";
}

bool HasWatchRow(const ProgramState& s, const std::string& path) {
  for (const auto& [k, v] : s.values)
    if (k == "watch-row" && v.rfind(path + "=", 0) == 0) return true;
  return false;
}

std::vector<std::string> CallStackLines(const ProgramState& s) {
  std::vector<std::string> lines;
  for (const auto& [k, v] : s.values)
    if (k == "callstack-line") lines.push_back(v);
  return lines;
}

// No box of any kind, and nothing says the debugger does not answer.
void ExpectNoBoxAndNoSilence(const ProgramState& s, const std::string& when) {
  EXPECT_EQ(s.Find("#32770"), nullptr) << when << ": a box";
  EXPECT_EQ(s.Value("status-text").find(kNoAnswer), std::string::npos) << when;
  for (const auto& [k, v] : s.values) {
    if (k == "debug-pane-line") EXPECT_EQ(v.find(kNoAnswer), std::string::npos) << when;
  }
}

TEST_P(GdbCppReal, ABreakpointGdbMovedIsRemovedWhereItStandsAndARefusedOneIsTold) {
  RealIde ide(GetParam());
  ASSERT_TRUE(StartStopped(ide));
  RealDisplay& display = ide.Display();

  // F9 on the blank line: the mark moves to the line gdb chose.
  ASSERT_TRUE(ide.ClickSourceLine(kBlankLine));
  display.Key("F9");
  ProgramState s = display.WaitFor(Shows("source-breakpoint-line", std::to_string(kTwiceLine)),
                                   "the mark on gdb's line", kDebugWaitMs);
  EXPECT_EQ(BreakpointLines(s), std::vector<int>{kTwiceLine});
  display.SavePicture(GetParam() == WindowManager::kNone ? "gdb_cpp_moved_mark"
                                                         : "gdb_cpp_moved_mark_openbox");

  // F9 where the mark now stands removes gdb's breakpoint.
  ASSERT_TRUE(ide.ClickSourceLine(kTwiceLine));
  display.Key("F9");
  s = display.WaitFor([](const ProgramState& p) { return BreakpointLines(p).empty(); }, "the mark gone");

  // A line gdb sets nothing on: told in a box, no mark. The caret goes
  // down to it from the last line in sight.
  ASSERT_TRUE(ide.ClickSourceLine(kStrlenLine));
  for (int line = kStrlenLine; line < kCommentLine; ++line) display.Key("Down");
  display.WaitFor(Shows("source-caret-line", std::to_string(kCommentLine)), "the caret on the comment");
  display.Key("F9");
  s = display.WaitFor([](const ProgramState& p) { return p.TopLevelTitled("Error") != nullptr; },
                      "the box that tells", kDebugWaitMs);
  EXPECT_TRUE(BreakpointLines(s).empty());
  bool told = false;
  for (const auto& [k, v] : s.values)
    told = told ||
           (k == "debug-pane-line" && v.find("Unable to set breakpoint at line 25") != std::string::npos);
  EXPECT_TRUE(told) << "the Debug pane names the line";
  display.WaitForKeysIn(s.TopLevelTitled("Error")->xid, "the keys in the box");
  display.Key("Return");
  s = display.WaitFor([](const ProgramState& p) { return p.TopLevelTitled("Error") == nullptr; },
                      "the box gone");
  EXPECT_TRUE(BreakpointLines(s).empty());

  // F5 runs to the end: gdb stops nowhere.
  ide.KeysBackInMain();
  display.Key("F5");
  s = display.WaitFor(Shows("debug-session", "0"), "the program's end", kDebugWaitMs);
  for (const auto& [k, v] : s.values) EXPECT_NE(k, "source-execution-line") << v;
  real_ide::AltF4KeepingChanges(display);
  EXPECT_FALSE(display.ProgramRunning());
  // No breakpoint was kept for the project.
  const std::string list = m_folder + "/demo.bpl";
  EXPECT_TRUE(!std::filesystem::exists(list) || mirt_test::ReadFile(list).empty())
      << mirt_test::ReadFile(list);
}

TEST_P(GdbCppReal, AStructHoldingAVectorIsWatchedOverTenStepsWithoutABox) {
  RealIde ide(GetParam());
  ASSERT_TRUE(StartStopped(ide));
  RealDisplay& display = ide.Display();
  ASSERT_TRUE(ide.ClickSourceLine(kPushLine));
  display.Key("F9");
  display.WaitFor(Shows("source-breakpoint-line", std::to_string(kPushLine)), "the mark", kDebugWaitMs);
  StepTo(display, "F5", kPushLine);
  ide.WatchExpression("bag");
  ProgramState s = display.WaitFor(
      [](const ProgramState& p) { return WatchRow(p, "bag.items") == "std::vector of length 0, capacity 0"; },
      "the empty vector", kDebugWaitMs);
  EXPECT_EQ(WatchRow(s, "bag.name"), "\"bag\"");
  ExpectNoBoxAndNoSilence(s, "the watch");

  // Through the loop: push, the call, the loop's head, again.
  const int loop[] = {kTwiceLine, 15, kPushLine};
  int pushed = 1;  // the first push runs with the first step
  for (int step = 0; step < 10; ++step) {
    const int line = loop[step % 3];
    s = StepTo(display, "F10", line);
    const std::string length = "std::vector of length " + std::to_string(pushed);
    s = display.WaitFor(
        [&](const ProgramState& p) {
          return WatchRow(p, "bag.items").rfind(length + ",", 0) == 0 &&
                 HasWatchRow(p, "bag.items[" + std::to_string(pushed - 1) + "]");
        },
        "the vector of " + std::to_string(pushed) + " after step " + std::to_string(step + 1), kDebugWaitMs);
    EXPECT_EQ(WatchRow(s, "bag.items[" + std::to_string(pushed - 1) + "]"), std::to_string(pushed - 1));
    EXPECT_FALSE(HasWatchRow(s, "bag.items[" + std::to_string(pushed) + "]")) << "a row the vector lacks";
    ExpectNoBoxAndNoSilence(s, "step " + std::to_string(step + 1));
    if (line == kPushLine) ++pushed;  // the next step pushes
  }
  display.SavePicture(GetParam() == WindowManager::kNone ? "gdb_cpp_vector_watch"
                                                         : "gdb_cpp_vector_watch_openbox");
  display.Key("shift+F5");
  display.WaitFor(Shows("debug-session", "0"), "the end of the session", kDebugWaitMs);
  real_ide::AltF4KeepingChanges(display);
}

TEST_P(GdbCppReal, StepIntoACLibraryFunctionAndStepOutAgain) {
  RealIde ide(GetParam());
  ASSERT_TRUE(StartStopped(ide));
  RealDisplay& display = ide.Display();
  ASSERT_TRUE(ide.ClickSourceLine(kStrlenLine));
  display.Key("F9");
  display.WaitFor(Shows("source-breakpoint-line", std::to_string(kStrlenLine)), "the mark", kDebugWaitMs);
  StepTo(display, "F5", kStrlenLine);

  // The Call Stack from the View menu; watches of where the program stands.
  display.Key("alt+v");
  ProgramState s = display.WaitFor(
      [](const ProgramState& p) { return real_ide::FindMenuItem(real_ide::MenuItems(p), kViewCallStack); },
      "the View menu");
  const real_ide::MenuItem item = *real_ide::FindMenuItem(real_ide::MenuItems(s), kViewCallStack);
  display.Click(item.rect.CenterX(), item.rect.CenterY());
  display.WaitFor([](const ProgramState& p) { return p.Value("menu") == kNoMenu; }, "the menu closed");
  ide.WatchExpression("$pc");
  ide.WatchExpression("n");
  s = display.WaitFor(
      [](const ProgramState& p) {
        return WatchRow(p, "$pc").find("<main()") != std::string::npos && WatchRow(p, "n") == "0";
      },
      "the watches in main", kDebugWaitMs);

  // Step Into strlen: no source, no arrow; the place is told, the call
  // stack and the watches are asked again.
  display.Key("F11");
  s = display.WaitFor(
      [](const ProgramState& p) {
        const auto stack = CallStackLines(p);
        return WatchRow(p, "$pc").find("strlen") != std::string::npos && stack.size() >= 2 &&
               stack[0].find("strlen") != std::string::npos;
      },
      "the stop in strlen", kDebugWaitMs);
  for (const auto& [k, v] : s.values) EXPECT_NE(k, "source-execution-line") << v;
  EXPECT_NE(s.Value("status-text").find("strlen"), std::string::npos) << s.Value("status-text");
  EXPECT_NE(s.Value("status-text").find("libc"), std::string::npos) << s.Value("status-text");
  const auto stack = CallStackLines(s);
  EXPECT_NE(stack[1].find("main ()"), std::string::npos) << stack[1];
  EXPECT_NE(stack[1].find("demo.cpp:20"), std::string::npos) << stack[1];
  EXPECT_EQ(s.Value("callstack-top-line"), "0") << "the innermost frame in sight";
  ExpectNoBoxAndNoSilence(s, "in strlen");
  display.SavePicture(GetParam() == WindowManager::kNone ? "gdb_cpp_in_strlen" : "gdb_cpp_in_strlen_openbox");

  // Step Out: back at the call, the stack and the watches with it.
  s = StepTo(display, "shift+F11", kStrlenLine);
  s = display.WaitFor(
      [](const ProgramState& p) {
        const auto lines = CallStackLines(p);
        return WatchRow(p, "$pc").find("<main()") != std::string::npos && !lines.empty() &&
               lines[0].find("main ()") != std::string::npos;
      },
      "the stack and the watch back in main", kDebugWaitMs);
  EXPECT_EQ(CallStackLines(s).size(), 1u) << "one frame, no blank lines";
  s = StepTo(display, "F10", kAfterStrlenLine);
  s = display.WaitFor([](const ProgramState& p) { return WatchRow(p, "n") == "5"; }, "strlen's result",
                      kDebugWaitMs);
  ExpectNoBoxAndNoSilence(s, "after Step Out");
  display.Key("shift+F5");
  display.WaitFor(Shows("debug-session", "0"), "the end of the session", kDebugWaitMs);
  real_ide::AltF4KeepingChanges(display);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, GdbCppReal,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
