// The gdb session end to end: this machine's gdb debugging a program
// built with gcc -g at test time, reported to a stand-in frame.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "debugger/session/debugger_gdb.h"
#include "debugger/session/gdb_process.h"
#include "project/project_data.h"
#include "debugger/breakpoints/breakpoint_list.h"
#include "debugger/session/debug_session.h"
#include "debugger/session/frame_messages.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/window.h"
#include "tests/support/host_debug_program.h"
#include "tests/support/hostile_names.h"
#include "tests/support/scoped_env.h"
#include "tests/debugger_session/frame_recorder.h"
#include "tests/support/test_support.h"

namespace {

using session_test::FakeFrame;
using session_test::FrameRecord;

constexpr int kAddFirstLine = mirt_test::kHostAddFirstLine, kAddReturnLine = mirt_test::kHostAddReturnLine,
              kMainFirstLine = mirt_test::kHostMainFirstLine, kCallLine = mirt_test::kHostCallLine;
constexpr auto kProgram = mirt_test::kHostDebugProgram;
constexpr DWORD kWaitMs = 20000;

class GdbSessionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A folder deep enough that gdb's frame lines pass 80 characters (gdb
    // must not wrap them).
    dir_ = mirt_test::MakeTempDir("gdb") + "/a folder whose long name puts the frame lines past eighty";
    std::filesystem::create_directories(dir_);
    source_ = mirt_test::WriteFile(dir_ + "/prog.c", kProgram);
    exe_ = dir_ + "/prog";
    const std::string compile = "gcc -g -O0 -o '" + exe_ + "' '" + source_ + "'";
    built_ = std::system(compile.c_str()) == 0;
  }
  void SetUp() override {
    ASSERT_TRUE(built_) << "gcc could not build the test program";
    debugger_ = std::make_unique<CDebuggerGDB>(exe_.c_str(), frame_.Window(), &active_);
  }
  void TearDown() override { debugger_.reset(); }

  // The texts of the records of one message since the last Take.
  std::vector<std::string> Texts(UINT message) {
    std::vector<std::string> texts;
    for (const FrameRecord& r : frame_.Records())
      if (r.message == message) texts.push_back(r.text);
    return texts;
  }
  size_t Count(UINT message) { return Texts(message).size(); }
  // The Build pane's output so far as whole lines, each with its line feed:
  // one message carries the lines read back to back.
  std::vector<std::string> OutputLines() {
    std::string all;
    for (const std::string& text : Texts(WM_OUTPUT_TEXT)) all += text;
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(all.substr(at, end + 1 - at));
    return lines;
  }
  // What reached one output pane since the last Take.
  std::string PaneText(WPARAM pane) {
    std::string text;
    for (const FrameRecord& r : frame_.Records())
      if (r.message == WM_OUTPUT_TEXT && r.wParam == pane) text += r.text;
    return text;
  }
  // Pumps until `n` messages of the kind arrived since the last Take.
  bool WaitFor(UINT message, size_t n) {
    return frame_.PumpUntil([&] { return Count(message) >= n; }, kWaitMs);
  }
  bool WaitStopped() {
    return frame_.PumpUntil([&] { return debugger_->m_state == CDebuggerGDB::kStopped; }, kWaitMs);
  }
  // The stop as "<file name>:<line>"; the path comes with '\' separators.
  std::string LastStop() {
    auto stops = Texts(WM_STOP_LOCATION);
    if (stops.empty()) return "";
    std::string stop = stops.back().substr(0, stops.back().find('@'));
    EXPECT_EQ(stop.rfind("\\", 0), 0u) << stop;
    return stop.substr(stop.rfind('\\') + 1);
  }

  static std::string dir_, source_, exe_;
  static bool built_;
  FakeFrame frame_;
  int active_ = 0;
  std::unique_ptr<CDebuggerGDB> debugger_;
};
std::string GdbSessionTest::dir_, GdbSessionTest::source_, GdbSessionTest::exe_;
bool GdbSessionTest::built_ = false;

// A stop past line 32,767 keeps its line number.
TEST_F(GdbSessionTest, AStopBeyondLine32767KeepsItsLine) {
  constexpr int kBlankLines = 40000;
  constexpr int kStopLine = kBlankLines + 3;  // the body's first statement
  const std::string source = mirt_test::WriteFile(
      dir_ + "/big.c", std::string(kBlankLines, '\n') + "int main(void)\n{\n  return 0;\n}\n");
  const std::string exe = dir_ + "/big";
  ASSERT_EQ(std::system(("gcc -g -O0 -o '" + exe + "' '" + source + "'").c_str()), 0);
  debugger_ = std::make_unique<CDebuggerGDB>(exe.c_str(), frame_.Window(), &active_);
  debugger_->SetLineBreakpoint(source.c_str(), kStopLine, 1);
  debugger_->Go();
  ASSERT_TRUE(WaitFor(WM_STOP_LOCATION, 1));
  EXPECT_EQ(LastStop(), "big.c:" + std::to_string(kStopLine));
}

// A breakpoint at line 70,000 keeps its line through the breakpoint list
// file, a new session that reads it, and gdb.
TEST_F(GdbSessionTest, ABreakpointBeyondLine65535SurvivesTheListFileAndStopsThere) {
  constexpr int kFileLines = 70014;
  constexpr int kMainLine = 69998;           // "int main(void) {"
  constexpr int kBreakLine = kMainLine + 2;  // 70,000: "  x = x + 1;"
  constexpr auto kMainBody = "int main(void) {\n  volatile int x = 1;\n  x = x + 1;\n  return x - 2;\n}\n";
  const std::string text =
      std::string(kMainLine - 1, '\n') + kMainBody + std::string(kFileLines - (kMainLine + 4), '\n');
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), kFileLines);
  const std::string folder = dir_ + "/wide lines";
  std::filesystem::create_directories(folder);
  const std::string source = mirt_test::WriteFile(folder + "/main.c", text);
  const std::string exe = folder + "/main";
  ASSERT_EQ(std::system(("gcc -g -O0 -o '" + exe + "' '" + source + "'").c_str()), 0);

  const std::string project = folder + "/wide.kpj";
  g_breakpointList.RemoveAll();
  g_breakpointList.AddBreakpoint(CBreakpoint(source.c_str(), kBreakLine));
  ASSERT_TRUE(g_breakpointList.SaveBreakpoints(project.c_str()));
  EXPECT_EQ(mirt_test::ReadFile(CBreakpointList::ListFilePath(project.c_str())),
            source + "\n" + std::to_string(kBreakLine) + "\n");
  // The next day: the list comes back from the file, and the session sets it.
  ASSERT_TRUE(g_breakpointList.IsEmpty());
  g_breakpointList.LoadBreakpoints(project.c_str());
  ASSERT_EQ(g_breakpointList.GetCount(), 1);
  EXPECT_EQ(g_breakpointList.GetHead().line, kBreakLine);
  debugger_ = std::make_unique<CDebuggerGDB>(exe.c_str(), frame_.Window(), &active_);
  g_breakpointList.RemoveAll();
  debugger_->Go();
  ASSERT_TRUE(WaitFor(WM_STOP_LOCATION, 1));
  EXPECT_EQ(LastStop(), "main.c:" + std::to_string(kBreakLine));
}

TEST_F(GdbSessionTest, BreakpointStepCallStackWatchesAndTheEnd) {
  EXPECT_EQ(active_, 1);
  EXPECT_FALSE(debugger_->IsRunning());
  debugger_->SetLineBreakpoint(source_.c_str(), kAddFirstLine, 1);
  debugger_->Go();
  EXPECT_TRUE(debugger_->IsRunning());
  ASSERT_TRUE(WaitFor(WM_STOP_LOCATION, 1));
  EXPECT_EQ(LastStop(), "prog.c:" + std::to_string(kAddFirstLine));
  ASSERT_TRUE(WaitStopped());

  frame_.Take();
  debugger_->RequestCallStack();
  ASSERT_TRUE(WaitFor(WM_CALLSTACK_TEXT, 2));
  auto frames = Texts(WM_CALLSTACK_TEXT);
  EXPECT_EQ(frames[0].rfind("add (a=1, b=2) at ", 0), 0u) << frames[0];
  EXPECT_NE(frames[1].find("in main () at "), std::string::npos) << frames[1];
  EXPECT_NE(frames[1].find("prog.c:" + std::to_string(kCallLine) + "\r\n"), std::string::npos) << frames[1];

  frame_.Take();
  debugger_->EvaluateWatch("nosuch");
  debugger_->EvaluateWatch("a");
  debugger_->EvaluateWatch("*(int*)0");
  debugger_->EvaluateWatch("b");
  ASSERT_TRUE(WaitFor(WM_WATCH_VALUE, 4));
  // gdb's complaint is the value: the watch says why.
  const std::vector<std::string> values = {"|<not defined>", "int|1",
                                           "|<Cannot access memory at address 0x0>", "int|2"};
  EXPECT_EQ(Texts(WM_WATCH_VALUE), values);

  frame_.Take();
  debugger_->StepOver(1);
  ASSERT_TRUE(WaitFor(WM_STOP_LOCATION, 1));
  EXPECT_EQ(LastStop(), "prog.c:" + std::to_string(kAddReturnLine));
  ASSERT_TRUE(WaitStopped());
  debugger_->EvaluateWatch("s");
  ASSERT_TRUE(WaitFor(WM_WATCH_VALUE, 1));
  EXPECT_EQ(Texts(WM_WATCH_VALUE).back(), "int|3");

  frame_.Take();
  debugger_->Go();
  ASSERT_TRUE(frame_.WaitForMessage(WM_DEBUG_FINISHED, kWaitMs));
  auto finished = Texts(WM_DEBUG_FINISHED);
  EXPECT_NE(finished[0].find("exited normally"), std::string::npos) << finished[0];
  EXPECT_EQ(debugger_->m_state.load(), CDebuggerGDB::kNotStarted);
  for (const FrameRecord& r : frame_.Records())
    if (r.message == WM_DEBUG_FINISHED) {
      EXPECT_EQ(r.delivery, session_test::Delivery::Posted);
    }
  // The frame ends the session when the program ended; what the program
  // wrote before its end has come by then.
  debugger_.reset();
  auto output = OutputLines();
  EXPECT_NE(std::find(output.begin(), output.end(), "total=3\n"), output.end())
      << "a whole line for the Build pane";
}

// A watch edited in a host session is assigned by gdb: the program runs on
// with the value.
TEST_F(GdbSessionTest, AnAssignedWatchValueReachesTheProgram) {
  debugger_->SetLineBreakpoint(source_.c_str(), kAddFirstLine, 1);
  debugger_->Go();
  ASSERT_TRUE(WaitFor(WM_STOP_LOCATION, 1));
  ASSERT_TRUE(WaitStopped());
  frame_.Take();
  EXPECT_GT(debugger_->AssignWatch("a", "77"), 0);
  debugger_->EvaluateWatch("a");
  ASSERT_TRUE(WaitFor(WM_WATCH_VALUE, 1));
  EXPECT_EQ(Texts(WM_WATCH_VALUE), std::vector<std::string>{"int|77"});
  debugger_->Go();
  ASSERT_TRUE(frame_.WaitForMessage(WM_DEBUG_FINISHED, kWaitMs));
  debugger_.reset();
  auto output = OutputLines();
  EXPECT_NE(std::find(output.begin(), output.end(), "total=79\n"), output.end());
}

TEST_F(GdbSessionTest, FirstStepRunsToMainAndTypesSpanLines) {
  debugger_->TraceInto(1);
  ASSERT_TRUE(WaitFor(WM_STOP_LOCATION, 1));
  EXPECT_EQ(LastStop(), "prog.c:" + std::to_string(kMainFirstLine));
  ASSERT_TRUE(WaitStopped());
  debugger_->StepOver(1);
  ASSERT_TRUE(WaitFor(WM_STOP_LOCATION, 2));
  ASSERT_TRUE(WaitStopped());
  frame_.Take();
  debugger_->EvaluateWatch("p");
  ASSERT_TRUE(WaitFor(WM_WATCH_VALUE, 1));
  EXPECT_EQ(Texts(WM_WATCH_VALUE)[0], "struct pt {int x;int y;}|{x = 1, y = 2}");
  debugger_->StepOver(1);
  ASSERT_TRUE(WaitFor(WM_STOP_LOCATION, 1));
  ASSERT_TRUE(WaitStopped());
  frame_.Take();
  debugger_->TraceInto(1);
  ASSERT_TRUE(WaitFor(WM_STOP_LOCATION, 1));
  EXPECT_EQ(LastStop(), "prog.c:" + std::to_string(kAddFirstLine));
  ASSERT_TRUE(WaitStopped());
  EXPECT_EQ(debugger_->StopProgram(), 1);
  EXPECT_EQ(debugger_->m_state.load(), CDebuggerGDB::kNotStarted);
  EXPECT_EQ(debugger_->StopProgram(), 0);  // nothing to stop
}

TEST_F(GdbSessionTest, AGdbThatDiesEndsTheSessionAndAnswersOpenWatches) {
  debugger_->StepOver(1);
  ASSERT_TRUE(WaitFor(WM_STOP_LOCATION, 1));
  ASSERT_TRUE(WaitStopped());
  frame_.Take();
  debugger_->Process()->WriteCommand("shell kill -9 $PPID");
  debugger_->EvaluateWatch("total");
  ASSERT_TRUE(frame_.WaitForMessage(WM_DEBUG_FINISHED, kWaitMs));
  EXPECT_EQ(Texts(WM_DEBUG_FINISHED), std::vector<std::string>{CGDBProcess::kGdbEnded});
  EXPECT_EQ(Texts(WM_WATCH_VALUE), std::vector<std::string>{"|<not defined>"});
  debugger_.reset();
}

// A watch expression with a line break is one expression for gdb: the
// text after the break runs nothing.
TEST_F(GdbSessionTest, AWatchExpressionCannotStartACommand) {
  const std::string marker = dir_ + "/" + mirt_test::kInjectionMarker;
  debugger_->StepOver(1);
  ASSERT_TRUE(WaitFor(WM_STOP_LOCATION, 1));
  ASSERT_TRUE(WaitStopped());
  frame_.Take();
  debugger_->EvaluateWatch(("total\nshell touch '" + marker + "'").c_str());
  debugger_->EvaluateWatch("total");
  ASSERT_TRUE(WaitFor(WM_WATCH_VALUE, 2));
  EXPECT_EQ(Texts(WM_WATCH_VALUE)[0].rfind("|<A syntax error in expression", 0), 0u)
      << Texts(WM_WATCH_VALUE)[0];
  EXPECT_EQ(Texts(WM_WATCH_VALUE)[1], "int|0");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(GdbSessionTest, BreakpointsSetBeforeTheSessionStopTheProgram) {
  debugger_.reset();
  g_breakpointList.AddTail(CBreakpoint(source_.c_str(), kAddReturnLine));
  debugger_ = std::make_unique<CDebuggerGDB>(exe_.c_str(), frame_.Window(), &active_);
  g_breakpointList.RemoveAll();
  debugger_->Go();
  ASSERT_TRUE(WaitFor(WM_STOP_LOCATION, 1));
  EXPECT_EQ(LastStop(), "prog.c:" + std::to_string(kAddReturnLine));
}

// The frame's part of a session start, for a program of the host: no
// board, kernel or bars are involved.
class HostOnlySessionFrame : public DebugSessionFrame {
 public:
  explicit HostOnlySessionFrame(HWND window) : m_window(window) {}
  HWND Window() override { return m_window; }
  ProjectData* Project() override { return &m_project; }
  WORD InstallDebugKernel() override { return 1; }
  void RunInstallationFile() override {}
  void ClearExecutionMarkers() override {}
  bool IsBarVisible(DebugBar) override { return false; }
  void ShowBar(DebugBar, bool) override {}
  void RecalcLayout() override {}
  void GiveBarsEvaluators() override {}
  void CloseDisassembly() override {}

 private:
  HWND m_window;
  ProjectData m_project;
};

TEST_F(GdbSessionTest, AHostProgramStartsAGdbSession) {
  debugger_.reset();
  UseGdbForHostPrograms();
  HostOnlySessionFrame sessionFrame(frame_.Window());
  CDebugSession session(sessionFrame);
  int spare = 0;
  ASSERT_TRUE(session.StartDebugger(exe_.c_str(), &active_, &spare, 1));
  SetHostProgramDebuggerFactory(nullptr);
  auto* gdb = dynamic_cast<CDebuggerGDB*>(g_pCurrentDebugger);
  ASSERT_NE(gdb, nullptr);
  EXPECT_EQ(active_, 1);
  gdb->Go();
  EXPECT_TRUE(frame_.WaitForMessage(WM_DEBUG_FINISHED, kWaitMs));
  delete g_pCurrentDebugger;
  g_pCurrentDebugger = nullptr;
}

// Go without a session starts gdb and runs the program: one key press.
TEST_F(GdbSessionTest, OneGoStartsTheSessionAndRunsTheProgram) {
  debugger_.reset();
  UseGdbForHostPrograms();
  HostOnlySessionFrame sessionFrame(frame_.Window());
  CDebugSession session(sessionFrame);
  int spare = 0;
  active_ = 0;  // no session yet
  session.Go(exe_.c_str(), &active_, &spare);
  SetHostProgramDebuggerFactory(nullptr);
  EXPECT_EQ(active_, 1);
  ASSERT_NE(dynamic_cast<CDebuggerGDB*>(g_pCurrentDebugger), nullptr);
  EXPECT_TRUE(frame_.WaitForMessage(WM_DEBUG_FINISHED, kWaitMs));
  delete g_pCurrentDebugger;
  g_pCurrentDebugger = nullptr;
  auto output = OutputLines();
  EXPECT_NE(std::find(output.begin(), output.end(), "total=3\n"), output.end());
}

// A program that says its process id and then runs until it is stopped.
constexpr auto kEndlessProgram =
    "#include <stdio.h>\n"
    "#include <unistd.h>\n"
    "int main(void) {\n"
    "  printf(\"pid=%d\\n\", (int)getpid());\n"
    "  fflush(stdout);\n"
    "  for (;;) usleep(1000);\n"
    "}\n";

// Whether a process still runs (a zombie waiting for its parent does not).
bool GdbTestProcessRuns(int pid) {
  const std::string stat = mirt_test::ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

TEST_F(GdbSessionTest, EndingASessionWhileTheProgramRunsLeavesNothingRunning) {
  debugger_.reset();
  const std::string dir = mirt_test::MakeTempDir("endless");
  const std::string source = mirt_test::WriteFile(dir + "/endless.c", kEndlessProgram);
  const std::string exe = dir + "/endless";
  ASSERT_EQ(std::system(("gcc -g -O0 -o '" + exe + "' '" + source + "'").c_str()), 0);
  debugger_ = std::make_unique<CDebuggerGDB>(exe.c_str(), frame_.Window(), &active_);
  debugger_->Go();
  int pid = 0;
  ASSERT_TRUE(frame_.PumpUntil(
      [&] {
        for (const std::string& line : OutputLines())
          if (line.rfind("pid=", 0) == 0) pid = std::atoi(line.c_str() + 4);
        return pid != 0;
      },
      kWaitMs));
  EXPECT_TRUE(GdbTestProcessRuns(pid));
  EXPECT_TRUE(debugger_->IsRunning());
  const auto start = std::chrono::steady_clock::now();
  debugger_->StopProgram();
  debugger_.reset();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::milliseconds(CGDBProcess::kQuitWaitMs + kWaitMs / 4));
  EXPECT_TRUE(frame_.PumpUntil([&] { return !GdbTestProcessRuns(pid); }, kWaitMs));
}

// gdb's own lines, its banner and licence and "No stack." for a call stack
// asked before the program runs, go to the Debug pane; the Build pane gets
// only what the program printed.
TEST_F(GdbSessionTest, GdbsOwnLinesGoToTheDebugPaneAndTheProgramsToTheBuildPane) {
  debugger_->RequestCallStack();
  ASSERT_TRUE(frame_.PumpUntil(
      [&] { return PaneText(kOutputPaneDebug).find("No stack.") != std::string::npos; }, kWaitMs))
      << "Debug pane: " << PaneText(kOutputPaneDebug) << "\nBuild pane: " << PaneText(kOutputPaneBuild);
  EXPECT_NE(PaneText(kOutputPaneDebug).find("GNU gdb"), std::string::npos) << PaneText(kOutputPaneDebug);
  EXPECT_NE(PaneText(kOutputPaneDebug).find("free software"), std::string::npos)
      << PaneText(kOutputPaneDebug);
  debugger_->Go();
  ASSERT_TRUE(frame_.WaitForMessage(WM_DEBUG_FINISHED, kWaitMs));
  debugger_.reset();
  const std::string build = PaneText(kOutputPaneBuild);
  EXPECT_NE(build.find("total=3\n"), std::string::npos) << build;
  for (const char* gdbs : {"GNU gdb", "No stack.", "free software"})
    EXPECT_EQ(build.find(gdbs), std::string::npos) << gdbs << " in the Build pane: " << build;
  EXPECT_EQ(PaneText(kOutputPaneDebug).find("total=3"), std::string::npos);
}

// A program whose function takes as long as it is asked to; its
// breakpoint line calls it, with total at 1.
constexpr auto kWaitingProgram =
    "#include <unistd.h>\n"
    "int wait_ms(int ms) {\n"
    "  usleep(ms * 1000);\n"
    "  return 7;\n"
    "}\n"
    "int main(void) {\n"
    "  int total = 1;\n"
    "  total += wait_ms(1);\n"
    "  return total == 8 ? 0 : 1;\n"
    "}\n";
constexpr int kWaitingCallLine = 8;

// How gdb falls silent while it owes a watch's answer: stopped by a signal
// before it answers anything, or answering the type at once and the value
// only when the program's function returns.
enum class Silence { kStoppedBySignal, kCallInTheProgram };
// Legend: how gdb falls silent, the watch, the value it gets at last.
struct SilentWatch {
  Silence how;
  const char* expression;
  const char* value;
};
constexpr SilentWatch kSilentWatches[] = {
    {Silence::kStoppedBySignal, "total", "int|1"},
    {Silence::kCallInTheProgram, "wait_ms(4000)", "int|7"},
};

// Whether gdb here can call a function of `exe` stopped at `line` (its
// answer goes to `output`): on some processors (those with AMX state) gdb
// 13 cannot write the registers a call needs and answers "Couldn't write
// extended state status".
bool GdbCallsFunctionsIn(const std::string& exe, int line, const std::string& output) {
  const std::string command = "gdb -nx -batch -ex 'break " + std::to_string(line) +
                              "' -ex run -ex 'print wait_ms(0)' '" + exe + "' > '" + output + "' 2>&1";
  std::system(command.c_str());
  return mirt_test::ReadFile(output).find("$1 = 7") != std::string::npos;
}

// A gdb that stops answering leaves a command waiting: the session says
// how long, so that the frame can tell the user; gdb answering again ends
// the wait. Go waits for nothing: the program runs as long as it likes.
TEST_F(GdbSessionTest, ACommandGdbLeavesUnansweredIsTimed) {
  debugger_.reset();
  const std::string source = mirt_test::WriteFile(dir_ + "/waiting.c", kWaitingProgram);
  const std::string exe = dir_ + "/waiting";
  ASSERT_EQ(std::system(("gcc -g -O0 -o '" + exe + "' '" + source + "'").c_str()), 0);
  const std::string pidFile = dir_ + "/gdb.pid";
  const std::string wrapper = mirt_test::WriteFile(
      dir_ + "/gdb wrapper.sh", "#!/bin/sh\necho $$ > '" + pidFile + "'\nexec gdb \"$@\"\n");
  ASSERT_EQ(chmod(wrapper.c_str(), 0755), 0);
  constexpr DWORD kSilence = 1500;
  pid_t gdb = 0;
  const bool callsFunctions = GdbCallsFunctionsIn(exe, kWaitingCallLine, dir_ + "/gdb call probe.txt");
  for (const SilentWatch& watch : kSilentWatches) {
    SCOPED_TRACE(watch.expression);
    if (watch.how == Silence::kCallInTheProgram && !callsFunctions) continue;
    debugger_.reset();
    frame_.Take();
    std::remove(pidFile.c_str());
    {
      const mirt_test::ScopedEnv standIn("MIRT_GDB", "\"" + wrapper + "\"");
      debugger_ = std::make_unique<CDebuggerGDB>(exe.c_str(), frame_.Window(), &active_);
    }
    debugger_->SetLineBreakpoint(source.c_str(), kWaitingCallLine, 1);
    debugger_->Go();
    ASSERT_TRUE(WaitFor(WM_STOP_LOCATION, 1));
    ASSERT_TRUE(WaitStopped());
    // The stop is read before gdb's prompt ends the run's answer; once the
    // prompt comes, nothing is owed.
    EXPECT_TRUE(frame_.PumpUntil([&] { return debugger_->SilentForMs() == 0; }, kWaitMs));
    gdb = static_cast<pid_t>(std::atol(mirt_test::ReadFile(pidFile).c_str()));
    ASSERT_GT(gdb, 0);

    if (watch.how == Silence::kStoppedBySignal) {
      ASSERT_EQ(kill(gdb, SIGSTOP), 0);
    }
    debugger_->EvaluateWatch(watch.expression);
    EXPECT_TRUE(frame_.PumpUntil([&] { return debugger_->SilentForMs() >= kSilence; }, kWaitMs));
    EXPECT_EQ(Count(WM_WATCH_VALUE), 0u);
    if (watch.how == Silence::kStoppedBySignal) {
      ASSERT_EQ(kill(gdb, SIGCONT), 0);
    }
    ASSERT_TRUE(WaitFor(WM_WATCH_VALUE, 1));
    EXPECT_EQ(Texts(WM_WATCH_VALUE), std::vector<std::string>{watch.value});
    EXPECT_TRUE(frame_.PumpUntil([&] { return debugger_->SilentForMs() == 0; }, kWaitMs));
  }

  // The program runs to its end after Go: no answer is owed meanwhile.
  ASSERT_EQ(kill(gdb, SIGSTOP), 0);
  debugger_->Go();
  frame_.PumpUntil([] { return false; }, kSilence);
  EXPECT_EQ(debugger_->SilentForMs(), 0u);
  ASSERT_EQ(kill(gdb, SIGCONT), 0);
  EXPECT_TRUE(frame_.WaitForMessage(WM_DEBUG_FINISHED, kWaitMs));
  if (!callsFunctions) GTEST_SKIP() << "gdb on this machine cannot call a function of the program";
}

// A stand-in gdb: every run stops where there is no source; the first
// "frame" is answered only once `release` exists, and the second run never.
constexpr auto kLateFrameGdb =
    "#!/bin/sh\n"
    "runs=0\n"
    "printf '(gdb) '\n"
    "while IFS= read -r line; do\n"
    "  case \"$line\" in\n"
    "    r|c|n|s|finish)\n"
    "      runs=$((runs + 1))\n"
    "      if [ $runs -gt 1 ]; then exec sleep 600; fi\n"
    "      printf '0x0000000000401000 in foo () from /lib/libfoo.so\\n' ;;\n"
    "    frame)\n"
    "      while [ ! -e \"$0.release\" ]; do sleep 0.05; done\n"
    "      printf '#0  0x0000000000401000 in foo () from /lib/libfoo.so\\n' ;;\n"
    "    'info symbol'*) printf 'foo in section .text of /lib/libfoo.so\\n' ;;\n"
    "    q) exit 0 ;;\n"
    "  esac\n"
    "  printf '(gdb) '\n"
    "done\n";

// The run's answer says the program stopped; where it stands comes later.
// A step taken before that runs on: the late place does not stop it.
TEST_F(GdbSessionTest, APlaceWithoutSourceToldLateLeavesTheNextStepRunning) {
  debugger_.reset();
  const std::string gdb = mirt_test::WriteFile(mirt_test::MakeTempDir("lategdb") + "/gdb", kLateFrameGdb);
  ASSERT_EQ(chmod(gdb.c_str(), 0755), 0);
  {
    const mirt_test::ScopedEnv standIn("MIRT_GDB", gdb);
    debugger_ = std::make_unique<CDebuggerGDB>(exe_.c_str(), frame_.Window(), &active_);
  }
  debugger_->Go();
  ASSERT_TRUE(WaitStopped());
  debugger_->StepOver(0);
  EXPECT_TRUE(debugger_->IsRunning());
  // The stand-in frame records the first messages only: the place's is
  // caught on its way.
  static std::string place;
  place.clear();
  static WNDPROC recorder = nullptr;
  recorder = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
      frame_.Window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_STOP_WITHOUT_SOURCE) place = reinterpret_cast<const char*>(l);
        return CallWindowProc(recorder, h, m, w, l);
      })));
  mirt_test::WriteFile(gdb + ".release", "");
  ASSERT_TRUE(frame_.PumpUntil([] { return !place.empty(); }, kWaitMs));
  EXPECT_NE(place.find("foo"), std::string::npos) << place;
  EXPECT_TRUE(debugger_->IsRunning());
  SetWindowLongPtr(frame_.Window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recorder));
}

// A program printing what looks like gdb's output (stop annotations, one
// naming an absolute path, a prompt, a value line): gdb's reader never
// sees it. The one stop is the breakpoint's, a watch asked after the
// program's "$1 = 42" gets its own value, and every line of the program
// reaches the Build pane as it was printed.
TEST_F(GdbSessionTest, TheProgramsOutputIsNeverReadAsGdbs) {
  debugger_.reset();
  const std::string stopFile = dir_ + "/an absolute stop.c";
  const std::string source = mirt_test::WriteFile(dir_ + "/steer.c", mirt_test::kSteeringProgram);
  const std::string exe = dir_ + "/steer";
  ASSERT_EQ(std::system(
                ("gcc -g -O0 '-DSTOP_FILE=\"" + stopFile + "\"' -o '" + exe + "' '" + source + "'").c_str()),
            0);
  debugger_ = std::make_unique<CDebuggerGDB>(exe.c_str(), frame_.Window(), &active_);
  debugger_->SetLineBreakpoint(source.c_str(), mirt_test::kSteeringEndLine, 1);
  debugger_->Go();
  ASSERT_TRUE(WaitFor(WM_STOP_LOCATION, 1));
  ASSERT_TRUE(WaitStopped());
  debugger_->EvaluateWatch("1+1");
  ASSERT_TRUE(WaitFor(WM_WATCH_VALUE, 1));
  debugger_->Go();
  ASSERT_TRUE(frame_.WaitForMessage(WM_DEBUG_FINISHED, kWaitMs));
  debugger_.reset();
  EXPECT_EQ(Texts(WM_STOP_LOCATION).size(), 1u);
  EXPECT_EQ(LastStop(), "steer.c:" + std::to_string(mirt_test::kSteeringEndLine));
  EXPECT_EQ(Texts(WM_WATCH_VALUE), std::vector<std::string>{"int|2"});
  const std::vector<std::string> printed = {"\032\032new file.c:3:1:beg:0x10\n",
                                            "\032\032" + stopFile + ":3:1:beg:0x10\n",
                                            "(gdb) \n",
                                            "$1 = 42\n",
                                            "\032\032post-prompt\n",
                                            std::string(mirt_test::kSteeringLast) + "\n"};
  const std::vector<std::string> output = OutputLines();
  for (const std::string& line : printed)
    EXPECT_NE(std::find(output.begin(), output.end(), line), output.end()) << line;
}

// A program that starts a process of its own (which gdb does not follow)
// and prints both process ids, then waits.
constexpr auto kForkingProgram =
    "#include <stdio.h>\n"
    "#include <unistd.h>\n"
    "int main(void) {\n"
    "  if (fork() == 0) {\n"
    "    printf(\"child=%d\\n\", (int)getpid());\n"
    "    fflush(stdout);\n"
    "    for (;;) usleep(1000);\n"
    "  }\n"
    "  printf(\"parent=%d\\n\", (int)getpid());\n"
    "  fflush(stdout);\n"
    "  for (;;) usleep(1000);\n"
    "}\n";
constexpr int kForkingParentLoopLine = 11;

// Ending a session ends the program it started and the process that
// program started, whether the program runs or stands at a breakpoint.
TEST_F(GdbSessionTest, EndingASessionEndsTheProgramAndTheProcessesItStarted) {
  debugger_.reset();
  const std::string source = mirt_test::WriteFile(dir_ + "/forking.c", kForkingProgram);
  const std::string exe = dir_ + "/forking";
  ASSERT_EQ(std::system(("gcc -g -O0 -o '" + exe + "' '" + source + "'").c_str()), 0);
  enum class At { kRunning, kBreakpoint };
  for (At at : {At::kRunning, At::kBreakpoint}) {
    SCOPED_TRACE(at == At::kRunning ? "running" : "at a breakpoint");
    frame_.Take();
    debugger_ = std::make_unique<CDebuggerGDB>(exe.c_str(), frame_.Window(), &active_);
    if (at == At::kBreakpoint) debugger_->SetLineBreakpoint(source.c_str(), kForkingParentLoopLine, 1);
    debugger_->Go();
    int parent = 0, child = 0;
    ASSERT_TRUE(frame_.PumpUntil(
        [&] {
          for (const std::string& line : OutputLines()) {
            if (line.rfind("parent=", 0) == 0) parent = std::atoi(line.c_str() + 7);
            if (line.rfind("child=", 0) == 0) child = std::atoi(line.c_str() + 6);
          }
          return parent != 0 && child != 0;
        },
        kWaitMs));
    if (at == At::kBreakpoint) {
      ASSERT_TRUE(WaitFor(WM_STOP_LOCATION, 1));
    }
    EXPECT_TRUE(GdbTestProcessRuns(parent));
    EXPECT_TRUE(GdbTestProcessRuns(child));
    debugger_.reset();
    EXPECT_TRUE(
        frame_.PumpUntil([&] { return !GdbTestProcessRuns(parent) && !GdbTestProcessRuns(child); }, kWaitMs));
  }
}

// gcc run without a shell; true when it built the program.
bool CompileWithoutShell(const std::string& source, const std::string& exe) {
  const char* argv[] = {"gcc", "-g", "-O0", "-o", exe.c_str(), source.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "gcc", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Each hostile name as the folder, the program and the source of a
// session: gdb loads the program, stops at the source's breakpoint, and
// nothing in a name runs.
TEST(GdbHostileNames, TheProgramLoadsAndTheBreakpointStops) {
  const std::string root = mirt_test::MakeTempDir("gdb names");
  int i = 0;
  for (const mirt_test::HostileName& hostile : mirt_test::HostileSourceNames()) {
    SCOPED_TRACE(hostile.what);
    std::string stem = hostile.name.substr(0, hostile.name.size() - 2);
    std::string folder = root + "/" + std::to_string(++i) + stem.substr(0, 40);
    std::filesystem::create_directories(folder);
    std::string source = mirt_test::WriteFile(folder + "/" + hostile.name, kProgram);
    std::string exe = folder + "/" + stem;
    ASSERT_TRUE(CompileWithoutShell(source, exe));
    FakeFrame frame;
    int active = 0;
    {
      CDebuggerGDB debugger(exe.c_str(), frame.Window(), &active);
      EXPECT_EQ(debugger.SetLineBreakpoint(source.c_str(), kAddFirstLine, 1), 1);
      debugger.Go();
      ASSERT_TRUE(frame.PumpUntil(
          [&] {
            for (const FrameRecord& r : frame.Records())
              if (r.message == WM_STOP_LOCATION || r.message == WM_DEBUG_FINISHED) return true;
            return false;
          },
          kWaitMs));
      std::string stop;
      for (const FrameRecord& r : frame.Records())
        if (r.message == WM_STOP_LOCATION) stop = r.text.substr(0, r.text.rfind('@'));
      EXPECT_NE(stop.find(hostile.name + ":" + std::to_string(kAddFirstLine)), std::string::npos) << stop;
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + mirt_test::kInjectionMarker));
  }
}

// A name that would end gdb's command line is never sent.
TEST(GdbHostileNames, NamesWithALineBreakSendNoCommand) {
  EXPECT_EQ(CDebuggerGDB::GdbFileArgument("/tmp/a\nshell touch INJ"), "");
  EXPECT_EQ(CDebuggerGDB::GdbLocationFile("/tmp/a\rb.c"), "");
  EXPECT_EQ(CDebuggerGDB::GdbLocationFile("/tmp/both'\".c"), "");
  EXPECT_EQ(CDebuggerGDB::GdbFileArgument("/tmp/a \"b\\c"), "\"/tmp/a \\\"b/c\"");
}

// A breakpoint in a file gdb cannot name is not set, and the box says why.
TEST(GdbHostileNames, ABreakpointGdbCannotNameIsRefusedWithTheReason) {
  constexpr auto kBothQuotes = "/tmp/both'\".c";
  constexpr int kLine = 7;
  FakeFrame frame;
  int active = 0;
  CDebuggerGDB debugger("/bin/true", frame.Window(), &active);
  plat::ClearMessageBoxRecords();
  plat::PushMessageBoxAnswer(IDOK);
  EXPECT_EQ(debugger.SetLineBreakpoint(kBothQuotes, kLine, 1), 0);
  ASSERT_EQ(plat::MessageBoxRecords().size(), 1u);
  EXPECT_NE(plat::MessageBoxRecords()[0].text.find("both kinds of quotes"), std::string::npos);
  EXPECT_NE(plat::MessageBoxRecords()[0].text.find(kBothQuotes), std::string::npos);
  // Clearing it again asks nothing.
  EXPECT_EQ(debugger.SetLineBreakpoint(kBothQuotes, kLine, 0), 0);
  EXPECT_EQ(plat::MessageBoxRecords().size(), 1u);
}

TEST(GdbPath, DrivesAndBackslashesBecomeGdbForms) {
  struct Case {
    const char* path;
    const char* gdb;
  };
  const Case cases[] = {{"c:\\work\\app.exe", "//c/work/app.exe"},
                        {"/home/u/prog", "/home/u/prog"},
                        {"\\tmp\\gdbt\\t.c", "/tmp/gdbt/t.c"},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(CDebuggerGDB::GdbPath(c.path), c.gdb) << c.path;
}

}  // namespace
