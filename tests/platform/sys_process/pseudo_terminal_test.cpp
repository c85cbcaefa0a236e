// The terminal a program runs on while another reads what it writes: the
// bytes come as written, also after the terminal was let go of, and ending
// the terminal's programs ends its session's groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/file.h"
#include "platform/sys/pipe.h"
#include "platform/sys/process.h"
#include "platform/sys/pseudo_terminal.h"
#include "tests/support/test_support.h"

namespace {

constexpr auto kWait = std::chrono::seconds(20);

enum class Until { kStarted, kEnded };

// Runs `command` with /bin/sh, and waits for its end when asked.
void RunShell(const std::string& command, Until until = Until::kStarted) {
  STARTUPINFO si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string line = "/bin/sh -c \"" + command + "\"";
  ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  if (until == Until::kEnded) WaitForSingleObject(pi.hProcess, INFINITE);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

// Reads until the text holds `count` line feeds.
std::string ReadLines(HANDLE terminal, int count) {
  std::string text;
  char buffer[256];
  DWORD read = 0;
  while (std::count(text.begin(), text.end(), '\n') < count &&
         ReadFile(terminal, buffer, sizeof buffer, &read, nullptr))
    text.append(buffer, read);
  return text;
}

bool ProcessRuns(int pid) {
  const std::string stat = mirt_test::ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

TEST(PseudoTerminal, TheProgramsBytesComeAsWrittenAndTheTerminalOutlivesThem) {
  HANDLE terminal = nullptr;
  std::string name;
  ASSERT_TRUE(plat::CreatePseudoTerminal(&terminal, &name));
  EXPECT_EQ(name.rfind("/dev/", 0), 0u) << name;
  // Two programs one after the other: no CR before a line feed, no echo.
  struct Case {
    const char* printed;  // printf's format
    const char* read;
    int lines;
  } const kCases[] = {{"one\\ntwo\\n", "one\ntwo\n", 2}, {"three\\r\\n", "three\r\n", 1}};
  for (const Case& c : kCases) {
    RunShell("printf '" + std::string(c.printed) + "' > " + name);
    EXPECT_EQ(ReadLines(terminal, c.lines), c.read);
  }
  EXPECT_FALSE(plat::EndTerminalPrograms(terminal)) << "no program has it as its terminal";
  // Let go of once the last program has ended: what it wrote still comes,
  // then the reads end.
  RunShell("printf 'last\\n' > " + name, Until::kEnded);
  ASSERT_TRUE(plat::HangUpTerminal(terminal));
  EXPECT_EQ(ReadLines(terminal, 1), "last\n");
  char buffer[16];
  DWORD read = 0;
  EXPECT_FALSE(ReadFile(terminal, buffer, sizeof buffer, &read, nullptr));
  CloseHandle(terminal);
}

TEST(PseudoTerminal, EndingItsProgramsEndsTheSessionsGroupStoppedOrRunning) {
  HANDLE terminal = nullptr;
  std::string name;
  ASSERT_TRUE(plat::CreatePseudoTerminal(&terminal, &name));
  // A session whose leader takes the terminal as its own (as gdb's program
  // does), with a process started in its group and one stopped.
  RunShell("exec setsid sh -c 'exec <>" + name +
           " >&0 2>&0; sleep 600 & a=$!; sleep 600 & b=$!; kill -STOP $b; echo $$ $a $b; wait'");
  std::istringstream pids(ReadLines(terminal, 1));
  std::vector<int> group(3, 0);
  for (int& pid : group) pids >> pid;
  for (int pid : group) {
    ASSERT_GT(pid, 1);
    EXPECT_TRUE(ProcessRuns(pid)) << pid;
  }
  EXPECT_TRUE(plat::EndTerminalPrograms(terminal));
  auto anyRuns = [&] { return std::any_of(group.begin(), group.end(), ProcessRuns); };
  const auto until = std::chrono::steady_clock::now() + kWait;
  while (anyRuns() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  EXPECT_FALSE(anyRuns());
  HANDLE pipeRead = nullptr, pipeWrite = nullptr;
  ASSERT_TRUE(CreatePipe(&pipeRead, &pipeWrite, nullptr, 0));
  EXPECT_FALSE(plat::EndTerminalPrograms(pipeRead)) << "a pipe has no programs of its own";
  CloseHandle(pipeRead);
  CloseHandle(pipeWrite);
  CloseHandle(terminal);
}

}  // namespace
