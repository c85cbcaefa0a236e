// The runner that gives each test a process of its own, run on a probe
// program whose tests fail when they share a process or a settings folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

struct ProbeRun {
  int exit_code = -1;
  std::string output;
};

ProbeRun RunProbe(const std::string& env, const std::string& args) {
  std::string command =
      "env " + env + " '" + mirt_test::ProgramDir() + "/each_test_alone_probe' " + args + " 2>&1";
  ProbeRun run;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::vector<std::string> Order(const std::string& output) {
  std::vector<std::string> names;
  const std::string tag = "[each test alone] run ";
  for (size_t at = output.find(tag); at != std::string::npos; at = output.find(tag, at + 1)) {
    size_t end = output.find('\n', at);
    names.push_back(output.substr(at + tag.size(), end - at - tag.size()));
  }
  return names;
}

TEST(EachTestAlone, ProbeFailsWhenItsTestsShareAProcess) {
  ProbeRun run = RunProbe("MIRT_TEST_EACH_ALONE=0", "");
  EXPECT_NE(run.exit_code, 0) << run.output;
}

TEST(EachTestAlone, EveryTestRunsInAFreshProcessWithFreshSettings) {
  ProbeRun run = RunProbe("MIRT_TEST_EACH_ALONE=1", "");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("3 of 3 passed"), std::string::npos) << run.output;
}

TEST(EachTestAlone, TheSeedRepeatsTheOrderAndTheFilterHolds) {
  ProbeRun a = RunProbe("MIRT_TEST_EACH_ALONE=1", "--gtest_random_seed=7");
  ProbeRun b = RunProbe("MIRT_TEST_EACH_ALONE=1", "--gtest_random_seed=7");
  EXPECT_EQ(Order(a.output).size(), 3u) << a.output;
  EXPECT_EQ(Order(a.output), Order(b.output));
  ProbeRun filtered = RunProbe("MIRT_TEST_EACH_ALONE=1", "'--gtest_filter=Probe.*-Probe.Second'");
  EXPECT_EQ(Order(filtered.output).size(), 2u) << filtered.output;
  EXPECT_EQ(filtered.output.find("Probe.Second"), std::string::npos) << filtered.output;
}

TEST(EachTestAlone, AHangingOrCrashingTestFailsAndTheOthersStillRun) {
  ProbeRun run =
      RunProbe("MIRT_TEST_EACH_ALONE=1 MIRT_TEST_ALONE_TIMEOUT=2", "--gtest_also_run_disabled_tests");
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_NE(run.output.find("3 of 5 passed"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("failed: Probe.DISABLED_Hangs"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("failed: Probe.DISABLED_Crashes"), std::string::npos) << run.output;
}

}  // namespace
