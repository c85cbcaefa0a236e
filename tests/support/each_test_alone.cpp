#include "tests/support/each_test_alone.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

bool IsDisabled(const char* suite, const char* test) {
  return std::strncmp(suite, "DISABLED_", 9) == 0 || std::strncmp(test, "DISABLED_", 9) == 0;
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

std::string MakeRoot() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "mirt-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return {};
  std::filesystem::create_directories(tmpl + "/config");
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

enum class Start { kFork, kExec };

[[noreturn]] void RunInChild(Start start, const char* program, const std::string& name,
                             const std::vector<std::string>& env) {
  setpgid(0, 0);
  std::string filter = "--gtest_filter=" + name;
  if (start == Start::kExec) {
    // Threads of the parent do not exist here: start afresh instead.
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // The maker variable stays the parent's: the folder is the parent's to remove.
    char* argv[] = {const_cast<char*>(program), filter.data(), const_cast<char*>("--gtest_brief=1"), nullptr};
    execve("/proc/self/exe", argv, envp.data());
    _exit(127);
  }
  clearenv();
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  GTEST_FLAG_SET(filter, name);
  GTEST_FLAG_SET(brief, true);
  GTEST_FLAG_SET(shuffle, false);
  std::exit(RUN_ALL_TESTS());
}

// Waits for the child; past the limit its process group is killed.
int WaitFor(pid_t pid, std::chrono::seconds limit) {
  int status = 0;
  int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0) {
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(limit.count() * 1000));
    close(fd);
    if (ready == 0) {
      std::fprintf(stderr, "[each test alone] killed after %lld s\n", static_cast<long long>(limit.count()));
      kill(-pid, SIGKILL);
    }
  }
  waitpid(pid, &status, 0);
  // What the test left running in its group goes with it.
  kill(-pid, SIGKILL);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::chrono::seconds Limit() {
  const char* v = std::getenv("MIRT_TEST_ALONE_TIMEOUT");
  long s = v ? std::atol(v) : 0;
  return std::chrono::seconds(s > 0 ? s : 600);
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

int RunEachTestAlone(const char* program) {
  std::vector<std::string> names = SelectedTests();
  unsigned seed = Seed();
  std::shuffle(names.begin(), names.end(), std::mt19937(seed));
  std::printf("[each test alone] %zu tests, seed %u (--gtest_random_seed=%u repeats the order)\n",
              names.size(), seed, seed);
  std::fflush(nullptr);
  std::vector<std::string> failed;
  const auto limit = Limit();
  for (const std::string& name : names) {
    std::string root = MakeRoot();
    if (root.empty()) {
      std::perror("[each test alone] mkdtemp");
      return 2;
    }
    std::printf("[each test alone] run %s\n", name.c_str());
    std::vector<std::string> env = ChildEnvironment(root);
    const Start start = ThreadCount() > 1 ? Start::kExec : Start::kFork;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
      std::perror("[each test alone] fork");
      return 2;
    }
    if (pid == 0) RunInChild(start, program, name, env);
    int rc = WaitFor(pid, limit);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    if (rc != 0) {
      failed.push_back(name);
      std::printf("[each test alone] FAILED %s (exit %d)\n", name.c_str(), rc);
      std::fflush(nullptr);
    }
  }
  std::printf("[each test alone] %zu of %zu passed, seed %u\n", names.size() - failed.size(), names.size(),
              seed);
  for (const std::string& name : failed) std::printf("[each test alone] failed: %s\n", name.c_str());
  return failed.empty() ? 0 : 1;
}

}  // namespace mirt_test
