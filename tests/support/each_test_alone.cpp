#include "tests/support/each_test_alone.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/registry.h"

extern char** environ;

namespace mirt_test {
namespace {

// gtest's filter syntax: "pos1:pos2-neg1:neg2", with * and ? as wildcards.
bool Wildcard(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool AnyMatches(std::string_view patterns, std::string_view name) {
  while (true) {
    size_t colon = patterns.find(':');
    if (Wildcard(patterns.substr(0, colon), name)) return true;
    if (colon == std::string_view::npos) return false;
    patterns.remove_prefix(colon + 1);
  }
}

bool FilterSelects(const std::string& filter, const std::string& name) {
  size_t dash = filter.find('-');
  std::string positive = filter.substr(0, dash);
  if (positive.empty()) positive = "*";
  if (!AnyMatches(positive, name)) return false;
  return dash == std::string::npos || !AnyMatches(std::string_view(filter).substr(dash + 1), name);
}

// As gtest has it: a suite or a test whose name, or whose last part after
// an instantiation's prefix, starts with DISABLED_.
bool IsDisabled(const char* suite, const char* test) {
  constexpr std::string_view kDisabled = "DISABLED_*:*/DISABLED_*";
  return AnyMatches(kDisabled, suite) || AnyMatches(kDisabled, test);
}

std::vector<std::string> SelectedTests() {
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  const std::string filter = GTEST_FLAG_GET(filter);
  const bool with_disabled = GTEST_FLAG_GET(also_run_disabled_tests);
  std::vector<std::string> names;
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const testing::TestSuite& suite = *unit.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const testing::TestInfo& info = *suite.GetTestInfo(j);
      std::string name = std::string(suite.name()) + "." + info.name();
      if (!with_disabled && IsDisabled(suite.name(), info.name())) continue;
      if (FilterSelects(filter, name)) names.push_back(std::move(name));
    }
  }
  return names;
}

int ThreadCount() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
  return 0;
}

enum class Start { kFork, kExec };

// A fresh folder for the child's settings. A forked child takes the settings
// the program wrote while it loaded (a child started afresh writes its own),
// so that it finds what a fresh start would.
std::string MakeRoot(Start start) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "mirt-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return {};
  const std::filesystem::path config = tmpl + "/config";
  std::error_code ec;
  const char* loaded = std::getenv("MIRT_CONFIG_DIR");
  if (start == Start::kFork && loaded)
    std::filesystem::copy(loaded, config, std::filesystem::copy_options::recursive, ec);
  std::filesystem::create_directories(config, ec);
  return tmpl;
}

// The child's environment: this one with a fresh settings folder of its own.
std::vector<std::string> ChildEnvironment(const std::string& root) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string_view v(*e);
    auto is = [&](std::string_view name) { return v.substr(0, name.size() + 1) == std::string(name) + "="; };
    if (is("MIRT_TEST_ROOT") || is("MIRT_CONFIG_DIR") || is("HOME") || is(kEachTestAloneVar)) continue;
    env.emplace_back(v);
  }
  env.push_back("MIRT_TEST_ROOT=" + root);
  env.push_back("MIRT_CONFIG_DIR=" + root + "/config");
  env.push_back("HOME=" + root);
  return env;
}

// The parent's arguments for a child started afresh: its gtest flags stay
// (disabled tests run, failures break, ...), those that choose and order the
// tests give way to the one test.
std::vector<std::string> ChildArguments(const std::vector<std::string>& parent, const std::string& name) {
  static constexpr std::string_view kReplaced[] = {
      "--gtest_filter=", "--gtest_shuffle", "--gtest_random_seed=", "--gtest_repeat=", "--gtest_brief"};
  std::vector<std::string> args;
  for (const std::string& arg : parent) {
    auto replaced = [&](std::string_view flag) {
      return std::string_view(arg).substr(0, flag.size()) == flag;
    };
    if (args.empty() || std::none_of(std::begin(kReplaced), std::end(kReplaced), replaced))
      args.push_back(arg);
  }
  args.push_back("--gtest_filter=" + name);
  args.push_back("--gtest_brief=1");
  return args;
}

std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

[[noreturn]] void RunInChild(Start start, const std::vector<std::string>& parent_args,
                             const std::string& name, const std::vector<std::string>& env) {
  setpgid(0, 0);
  if (start == Start::kExec) {
    // Threads of the parent do not exist here: start afresh instead.
    // The maker variable stays the parent's: the folder is the parent's to remove.
    std::vector<std::string> args = ChildArguments(parent_args, name);
    execve("/proc/self/exe", Pointers(args).data(), Pointers(env).data());
    _exit(127);
  }
  clearenv();
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  // The registry fixed its files in the parent's settings folder when it was
  // first used (libraries read it while they load): read it again from here.
  plat::ReloadRegistry();
  GTEST_FLAG_SET(filter, name);
  GTEST_FLAG_SET(brief, true);
  GTEST_FLAG_SET(shuffle, false);
  std::exit(RUN_ALL_TESTS());
}

using Clock = std::chrono::steady_clock;

bool Ended(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Waits until the child ends or the deadline passes; false when it passed.
// The child's process descriptor wakes the wait; without one it looks now
// and then.
bool EndsBefore(pid_t pid, Clock::time_point deadline) {
  int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  bool ended = false;
  while (!(ended = Ended(pid))) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    if (fd < 0) {
      usleep(static_cast<useconds_t>(std::min<long long>(left.count(), 20) * 1000));
      continue;
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), INT_MAX))) < 0 && errno != EINTR) {
      close(fd);
      fd = -1;
    }
  }
  if (fd >= 0) close(fd);
  return ended;
}

// Waits for the child, past the deadline killing its process group; returns
// its exit code.
int WaitFor(pid_t pid, Clock::time_point deadline) {
  const auto start = Clock::now();
  if (!EndsBefore(pid, deadline)) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);  // also before it made its group
    std::fprintf(stderr, "[each test alone] killed after %lld s\n",
                 static_cast<long long>(
                     std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count()));
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // What the test left running in its group goes with it.
  kill(-pid, SIGKILL);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::chrono::seconds SecondsFrom(const char* variable, long otherwise) {
  const char* v = std::getenv(variable);
  long s = v ? std::atol(v) : 0;
  return std::chrono::seconds(s > 0 ? s : otherwise);
}

Clock::time_point ProgramStart() {
  const char* v = std::getenv(kStartedVar);
  if (!v) return Clock::now();
  const auto started = Clock::time_point(std::chrono::nanoseconds(std::atoll(v)));
  return std::min(started, Clock::now());
}

unsigned Seed() {
  int flag = GTEST_FLAG_GET(random_seed);
  if (flag > 0) return static_cast<unsigned>(flag);
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<unsigned>(now % 99999) + 1;
}

}  // namespace

bool WantsEachTestAlone() {
  const char* v = std::getenv(kEachTestAloneVar);
  return v && std::string_view(v) == "1" && !GTEST_FLAG_GET(list_tests);
}

int RunEachTestAlone(const std::vector<std::string>& args) {
  // The program's whole run ends a fifth of its limit (at most 30 s) before
  // the limit, so that the summary is written before the program is killed.
  const auto start = ProgramStart();
  const auto program_limit =
      std::chrono::duration_cast<std::chrono::milliseconds>(SecondsFrom(kProgramTimeoutVar, 24 * 3600));
  const auto program_end = start + program_limit -
                           std::min<std::chrono::milliseconds>(program_limit / 5, std::chrono::seconds(30));
  const auto per_test = SecondsFrom(kTestTimeoutVar, 600);

  std::vector<std::string> names = SelectedTests();
  unsigned seed = Seed();
  std::shuffle(names.begin(), names.end(), std::mt19937(seed));
  std::printf("[each test alone] %zu tests, seed %u (--gtest_random_seed=%u repeats the order)\n",
              names.size(), seed, seed);
  std::fflush(nullptr);
  std::vector<std::string> failed;
  std::vector<std::string> not_run;
  for (const std::string& name : names) {
    if (Clock::now() >= program_end) {
      not_run.push_back(name);
      continue;
    }
    const Start how = ThreadCount() > 1 ? Start::kExec : Start::kFork;
    std::string root = MakeRoot(how);
    if (root.empty()) {
      std::perror("[each test alone] mkdtemp");
      return 2;
    }
    std::printf("[each test alone] run %s\n", name.c_str());
    std::vector<std::string> env = ChildEnvironment(root);
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
      std::perror("[each test alone] fork");
      return 2;
    }
    if (pid == 0) RunInChild(how, args, name, env);
    int rc = WaitFor(pid, std::min(Clock::now() + per_test, program_end));
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    if (rc != 0) {
      failed.push_back(name);
      std::printf("[each test alone] FAILED %s (exit %d)\n", name.c_str(), rc);
      std::fflush(nullptr);
    }
  }
  const size_t passed = names.size() - failed.size() - not_run.size();
  std::printf("[each test alone] %zu of %zu passed, seed %u\n", passed, names.size(), seed);
  for (const std::string& name : failed) std::printf("[each test alone] failed: %s\n", name.c_str());
  for (const std::string& name : not_run)
    std::printf("[each test alone] not run, the program's time was up: %s\n", name.c_str());
  std::fflush(nullptr);
  return passed == names.size() ? 0 : 1;
}

}  // namespace mirt_test
