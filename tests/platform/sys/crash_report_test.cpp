// A fatal signal is told on standard error with the stack, and the process
// still dies of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/sys/crash_report.h"
#include "platform/base/sanitized.h"

namespace {

constexpr bool kSanitizedBuild = mirt::kAddressSanitized;

constexpr auto kStackHead = "), the stack:\n";
constexpr auto kFrameMark = "[0x";  // each frame line ends with its address

// The signal a child takes after installing the report, and the head of
// what it must write.
struct FatalCase {
  int signal;
  const char* head;
};
constexpr FatalCase kFatalCases[] = {
    {SIGSEGV, "fatal signal 11 (SIGSEGV"},
    {SIGBUS, "fatal signal 7 (SIGBUS"},
    {SIGABRT, "fatal signal 6 (SIGABRT"},
};

// A child that installs the report and takes `signal`; what it wrote to
// standard error and its wait status.
std::string RunFatalChild(int signal, int& status) {
  int fds[2];
  if (::pipe(fds) != 0) return "";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[0]);
    plat::ReportFatalSignals();
    ::raise(signal);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  ::waitpid(pid, &status, 0);
  return text;
}

TEST(CrashReportTest, FatalSignalWritesItsStackAndStillEndsTheProcess) {
  if (kSanitizedBuild) GTEST_SKIP() << "the sanitizers report faults themselves";
  for (const FatalCase& c : kFatalCases) {
    int status = 0;
    const std::string text = RunFatalChild(c.signal, status);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.head << ": status " << status;
    EXPECT_NE(text.find(c.head), std::string::npos) << text;
    const size_t stack = text.find(kStackHead);
    ASSERT_NE(stack, std::string::npos) << text;
    EXPECT_NE(text.find(kFrameMark, stack), std::string::npos) << "no frame: " << text;
  }
}

}  // namespace
