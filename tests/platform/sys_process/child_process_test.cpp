/*
 * Tests a Windows-style process API running on a POSIX system. It covers CreateProcess with pipes
 * for the standard handles, exit codes, working directory and environment block, how the command
 * line is split, failure codes, waits, and ending a whole process group through TerminateProcess
 * and plat::EndProcessGroup. The Child helper creates two pipes, gives their child-side ends to
 * the new process and closes them in this process right away, so output reads end with
 * ERROR_BROKEN_PIPE once the child side has closed its copies. Tests call ReadAll before ExitCode,
 * and the destructor ends and closes whatever a test leaves open. ProcessGone and WaitGone check
 * descendants through /proc.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "platform/sys/environment.h"
#include "platform/sys/file.h"
#include "platform/sys/pipe.h"
#include "platform/sys/process.h"
#include "tests/support/test_support.h"

namespace {

// Ended, or a zombie that nobody has collected yet.
bool ProcessGone(pid_t pid) {
  // Signal 0 sends nothing and only checks the pid, so a failure counts as gone; a zombie still
  // passes this check, hence the state read below.
  if (kill(pid, 0) != 0) return true;
  std::string stat = mirt_test::ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // The state letter sits two characters after the last ')', since the command name in parentheses
  // may itself hold ')'; for "123 (sleep) Z ..." paren is 10 and stat[12] is 'Z'. An empty read
  // returns false, so callers simply poll again.
  size_t paren = stat.rfind(')');
  return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z';
}

// A child whose standard output and error share one pipe, input on another.
struct Child {
  // inWrite is set to nullptr by a test that closes it itself, so the destructor does not close it
  // a second time.
  HANDLE outRead = nullptr, inWrite = nullptr;
  PROCESS_INFORMATION pi{};
  BOOL started = FALSE;
  DWORD error = 0;

  // The command line is taken by value because CreateProcess gets a writable buffer through
  // data().
  explicit Child(std::string commandLine, const char* dir = nullptr, const char* env = nullptr) {
    HANDLE outWrite, inRead;
    CreatePipe(&outRead, &outWrite, nullptr, 0);
    CreatePipe(&inRead, &inWrite, nullptr, 0);
    STARTUPINFO si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    si.hStdInput = inRead;
    si.hStdOutput = outWrite;
    // Output and error share one write end, so their bytes arrive in the order the child wrote
    // them, as "out\nerr\n" expects.
    si.hStdError = outWrite;
    started = CreateProcess(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0xA10,
                            const_cast<char*>(env), dir, &si, &pi);
    // Saved at once, before the CloseHandle calls below can change the last error; FailuresSayWhy
    // compares this value.
    error = GetLastError();
    // The child-side ends are closed here, or this process's own write end would keep the output
    // pipe open and ReadAll would never see the pipe break.
    CloseHandle(outWrite);
    CloseHandle(inRead);
  }
  // Ends a child the test left running; TerminateProcess on an ended process leaves its exit code
  // as it was.
  ~Child() {
    CloseHandle(outRead);
    if (inWrite) CloseHandle(inWrite);
    if (started) {
      TerminateProcess(pi.hProcess, 1);
      CloseHandle(pi.hProcess);
      CloseHandle(pi.hThread);
    }
  }
  // Collects output until the first failed read, which must be ERROR_BROKEN_PIPE: every writer on
  // the child side has closed, descendants holding the handle included.
  std::string ReadAll() {
    std::string all;
    char buf[256];
    DWORD n;
    while (ReadFile(outRead, buf, sizeof buf, &n, nullptr)) all.append(buf, n);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
    return all;
  }
  // Waits without limit, so call it after the child has been made to end; if GetExitCodeProcess
  // fails, 0 is returned.
  DWORD ExitCode() {
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    return code;
  }
};

TEST(CreateProcess, OutputAndErrorArriveOnOnePipe) {
  Child c("sh -c \"echo out; echo err 1>&2; exit 3\"");
  ASSERT_TRUE(c.started);
  EXPECT_EQ(c.ReadAll(), "out\nerr\n");
  EXPECT_EQ(c.ExitCode(), 3u);
}

TEST(CreateProcess, InputReachesTheChild) {
  Child c("cat");
  ASSERT_TRUE(c.started);
  DWORD n;
  WriteFile(c.inWrite, "line\n", 5, &n, nullptr);
  // Closing the only write end gives cat end of input, so it exits with 0; the handle is nulled
  // for the destructor.
  CloseHandle(c.inWrite);
  c.inWrite = nullptr;
  EXPECT_EQ(c.ReadAll(), "line\n");
  EXPECT_EQ(c.ExitCode(), 0u);
}

TEST(CreateProcess, DirectoryAndEnvironmentBlock) {
  std::string dir = mirt_test::MakeTempDir("cwd");
  // Each entry ends with its own NUL, and the literal's implicit NUL adds the empty entry that
  // ends the block.
  const char env[] = "MIRT_A=one\0MIRT_B=two\0";
  Child c("sh -c \"pwd; echo $MIRT_A-$MIRT_B\"", dir.c_str(), env);
  ASSERT_TRUE(c.started);
  char real[4096];
  // The block holds no PWD, so pwd prints the physical directory, and the temp path is resolved to
  // match it.
  ASSERT_TRUE(realpath(dir.c_str(), real));
  EXPECT_EQ(c.ReadAll(), std::string(real) + "\none-two\n");
}

TEST(CreateProcess, ArgumentsAreSplitAsOnWindows) {
  // The child sees the line printf "[%s]" "a b" c\"d "" and splits it into "[%s]", "a b", c"d and
  // an empty word, giving "[a b][c\"d][]".
  Child c("printf \"[%s]\" \"a b\" c\\\"d \"\"");
  ASSERT_TRUE(c.started);
  EXPECT_EQ(c.ReadAll(), "[a b][c\"d][]");
}

TEST(CreateProcess, TheProgramsOwnNameUsesSlashes) {
  constexpr auto kLine = "\\bin\\cat /proc/self/cmdline";
  // /proc/self/cmdline ends every argument with a NUL; sizeof counts the literal's final NUL, so
  // all 28 bytes are compared.
  constexpr char kArguments[] = "/bin/cat\0/proc/self/cmdline";  // each ends with a NUL
  Child c(kLine);
  ASSERT_TRUE(c.started);
  EXPECT_EQ(c.ReadAll(), std::string(kArguments, sizeof kArguments));
}

TEST(CreateProcess, FailuresSayWhy) {
  struct Case {
    const char* line;
    const char* dir;
    DWORD error;
  } cases[] = {
      {"no-such-program-xyz arg", nullptr, ERROR_FILE_NOT_FOUND},
      {"sh -c true", "/no/such/folder", ERROR_DIRECTORY},
      {"", nullptr, ERROR_FILE_NOT_FOUND},
  };
  // A failed start leaves started FALSE, so the destructor does not terminate anything.
  for (const Case& k : cases) {
    Child c(k.line, k.dir);
    EXPECT_FALSE(c.started) << k.line;
    EXPECT_EQ(c.error, k.error) << k.line;
  }
}

TEST(CreateProcess, StillActiveUntilItEndsAndWaitsTimeOut) {
  Child c("sleep 0.3");
  ASSERT_TRUE(c.started);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(c.pi.hProcess, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  // The 20 ms wait times out while sleep 0.3 still runs; the 5000 ms wait then ends with the
  // process.
  EXPECT_EQ(WaitForSingleObject(c.pi.hProcess, 20), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(WaitForSingleObject(c.pi.hProcess, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(c.pi.hThread, 0), WAIT_OBJECT_0);
  EXPECT_EQ(c.ExitCode(), 0u);
}

TEST(CreateProcess, WaitForAnyOfAProcessAndAnEvent) {
  Child c("sleep 5");
  ASSERT_TRUE(c.started);
  HANDLE ev = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  // The helper thread waits until this thread is blocked, so the event is set during
  // WaitForMultipleObjects and not before it begins.
  const pid_t waiter = gettid();
  std::thread t([&] {
    EXPECT_TRUE(mirt_test::WaitUntilThreadSleepsOnAWord(waiter));  // in the wait
    SetEvent(ev);
  });
  HANDLE both[2] = {c.pi.hProcess, ev};
  // With bWaitAll FALSE the result is WAIT_OBJECT_0 plus the index of the signalled handle; index
  // 1 is the event, because sleep 5 is still running.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 5000), WAIT_OBJECT_0 + 1);
  t.join();
  CloseHandle(ev);
}

TEST(TerminateProcess, EndsTheWholeGroupWithTheGivenCode) {
  std::string dir = mirt_test::MakeTempDir("grp");
  std::string pidFile = dir + "/pid";
  // sh puts sleep 30 in the background in its own group, writes that pid to the file and waits, so
  // the grandchild outlives nothing unless the group is ended.
  Child c("sh -c \"sleep 30 & echo $! > '" + pidFile + "'; wait\"");
  ASSERT_TRUE(c.started);
  pid_t grandchild = 0;
  for (int i = 0; i < 200 && !grandchild; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // atoi gives 0 while the file is missing or empty, which keeps the loop polling, for up to 200
    // × 10 ms.
    grandchild = atoi(mirt_test::ReadFile(pidFile).c_str());
  }
  ASSERT_GT(grandchild, 0);
  ASSERT_TRUE(TerminateProcess(c.pi.hProcess, 42));
  EXPECT_EQ(c.ExitCode(), 42u);
  bool gone = false;
  for (int i = 0; i < 200 && !gone; ++i) {
    // The grandchild may linger as a zombie after being killed, and ProcessGone counts that as
    // gone.
    gone = ProcessGone(grandchild);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone);
  // Ending an ended process still succeeds, and the first code, 42, is kept.
  EXPECT_TRUE(TerminateProcess(c.pi.hProcess, 5));  // already ended: nothing changes
  EXPECT_EQ(c.ExitCode(), 42u);
}

// Waits up to two seconds for a pid to be gone.
bool WaitGone(pid_t pid) {
  for (int i = 0; i < 200; ++i) {
    if (ProcessGone(pid)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A member that ignores the request to end outlives the group's leader:
// the kill after the grace ends it.
TEST(EndProcessGroup, KillsAMemberThatOutlivesTheLeaderAfterTheGrace) {
  std::string pidFile = mirt_test::MakeTempDir("grace") + "/pid";
  // The ignored SIGTERM survives exec, so the sleep that replaces the subshell keeps ignoring it.
  Child c("sh -c \"(trap '' TERM; exec sleep 30) & echo $! > '" + pidFile + "'; wait\"");
  ASSERT_TRUE(c.started);
  pid_t member = 0;
  for (int i = 0; i < 200 && !member; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    member = atoi(mirt_test::ReadFile(pidFile).c_str());
  }
  ASSERT_GT(member, 0);
  // The member has its trap once the system says it ignores SIGTERM.
  auto ignoresTerm = [member] {
    const std::string status = mirt_test::ReadFile("/proc/" + std::to_string(member) + "/status");
    const size_t at = status.find("SigIgn:");
    return at != std::string::npos &&
           (std::strtoull(status.c_str() + at + 7, nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
  };
  for (int i = 0; i < 200 && !ignoresTerm(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(ignoresTerm());
  // The leader ends with code 3 at once; the member, which ignores the request, is to be killed
  // when the 2000 ms grace runs out.
  ASSERT_TRUE(plat::EndProcessGroup(c.pi.hProcess, 3, 2000));  // a grace a busy machine does not outrun
  EXPECT_EQ(c.ExitCode(), 3u);
  // Checked right after the call, well inside the grace, so the member must still exist.
  EXPECT_FALSE(ProcessGone(member));  // within the grace
  EXPECT_TRUE(WaitGone(member));
}

// Once the leader is reaped its id may be handed out again: a new group
// under that id is not killed when the grace ends.
TEST(EndProcessGroup, SparesANewGroupThatTookTheReapedLeadersId) {
  constexpr auto kLastPid = "/proc/sys/kernel/ns_last_pid";
  if (access(kLastPid, W_OK) != 0) GTEST_SKIP() << "this process cannot choose the next process id";
  constexpr DWORD kGraceMs = 500;
  Child c("sleep 30");
  ASSERT_TRUE(c.started);
  // The leader's pid is also its group id, which the pending kill targets.
  const pid_t id = static_cast<pid_t>(c.pi.dwProcessId);
  ASSERT_TRUE(plat::EndProcessGroup(c.pi.hProcess, 3, kGraceMs));
  EXPECT_EQ(c.ExitCode(), 3u);
  // Other processes of the machine may take the id first: a few tries.
  pid_t taker = -1;
  // Each try sets ns_last_pid to id − 1 so the next fork gets id; a child that got another pid is
  // killed and reaped before retrying, up to 20 tries.
  for (int attempt = 0; attempt < 20 && taker != id; ++attempt) {
    if (taker > 0) {
      kill(taker, SIGKILL);
      waitpid(taker, nullptr, 0);
    }
    mirt_test::WriteFile(kLastPid, std::to_string(id - 1));
    taker = fork();
    if (taker == 0) {
      // The forked child leads a new group and sleeps in pause until it is signalled.
      setpgid(0, 0);
      pause();
      _exit(0);
    }
    ASSERT_GT(taker, 0);
  }
  if (taker != id) {
    kill(taker, SIGKILL);
    waitpid(taker, nullptr, 0);
    GTEST_SKIP() << "the leader's id went to another process";
  }
  // Both parent and child call setpgid, so the group exists before the grace ends whichever of
  // them runs first.
  setpgid(taker, taker);  // the group made before the grace ends, whoever runs first
  std::this_thread::sleep_for(std::chrono::milliseconds(2 * kGraceMs));
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs; its pid would mean the kill after
  // the grace reached the new group.
  EXPECT_EQ(waitpid(taker, &status, WNOHANG), 0) << "the new group was killed";
  kill(taker, SIGKILL);
  waitpid(taker, nullptr, 0);
}

TEST(CreateProcess, ProgramFoundOnThePathOfThisProcess) {
  std::string dir = mirt_test::MakeTempDir("bin");
  std::string tool = mirt_test::WriteFile(dir + "/mirt-hello", "#!/bin/sh\necho hello \"$@\"\n");
  chmod(tool.c_str(), 0755);
  char old[8192];
  GetEnvironmentVariable("PATH", old, sizeof old);
  // The tool's folder goes first on this process's PATH; the child is started as mirt-hello.exe
  // and relies on the search dropping ".exe".
  SetEnvironmentVariable("PATH", (dir + ":" + old).c_str());
  {
    Child c("mirt-hello.exe world");
    ASSERT_TRUE(c.started);
    EXPECT_EQ(c.ReadAll(), "hello world\n");
  }
  SetEnvironmentVariable("PATH", old);
}

}  // namespace
