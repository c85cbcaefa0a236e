// The runner that gives each test a process of its own, run on a probe
// program whose tests fail when they share a process, a settings folder or
// the registry. The runner forks the program, or starts it afresh when it
// already runs threads (the probe's MIRT_PROBE_THREAD=1); both ways are run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

struct ProbeRun {
  int exit_code = -1;
  std::string output;
};

// The probe runs as CTest starts a program: it makes its own settings folder.
ProbeRun RunProbe(const std::string& env, const std::string& args) {
  std::string command = "env -u MIRT_TEST_ROOT -u MIRT_TEST_ROOT_MAKER " + env + " '" +
                        mirt_test::ProgramDir() + "/each_test_alone_probe' " + args + " 2>&1";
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

bool Has(const std::string& output, const std::string& text) {
  return output.find(text) != std::string::npos;
}

// How the runner starts each test: legend: name, the environment that makes it.
struct StartCase {
  const char* name;
  const char* env;
};
const StartCase kStarts[] = {
    {"Forked", "MIRT_TEST_EACH_ALONE=1 MIRT_PROBE_THREAD=0"},
    {"StartedAfresh", "MIRT_TEST_EACH_ALONE=1 MIRT_PROBE_THREAD=1"},
};
void PrintTo(const StartCase& start, std::ostream* os) { *os << start.name; }

class EachTestAloneStart : public testing::TestWithParam<StartCase> {};

TEST(EachTestAlone, ProbeFailsWhenItsTestsShareAProcess) {
  ProbeRun run = RunProbe("MIRT_TEST_EACH_ALONE=0", "");
  EXPECT_NE(run.exit_code, 0) << run.output;
}

TEST_P(EachTestAloneStart, EveryTestRunsInAFreshProcessWithFreshSettingsAndDisabledOnesAreLeftOut) {
  ProbeRun run = RunProbe(GetParam().env, "");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(Has(run.output, "3 of 3 passed")) << run.output;
}

TEST_P(EachTestAloneStart, AHangingOrCrashingTestFailsAndTheOthersStillRun) {
  // The limit leaves a sanitized probe on a loaded machine time to start and
  // end; only the hanging test reaches it.
  ProbeRun run = RunProbe(std::string(GetParam().env) + " MIRT_TEST_ALONE_TIMEOUT=10",
                          "--gtest_also_run_disabled_tests");
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_TRUE(Has(run.output, "3 of 6 passed")) << run.output;
  for (const char* name : {"Probe.DISABLED_Hangs", "Probe.DISABLED_Crashes", "Each/DISABLED_Param.Crashes/0"})
    EXPECT_TRUE(Has(run.output, std::string("failed: ") + name)) << name << "\n" << run.output;
}

TEST_P(EachTestAloneStart, AHangEndsInTimeForTheSummaryWithinTheProgramsLimit) {
  const auto start = std::chrono::steady_clock::now();
  ProbeRun run =
      RunProbe(std::string(GetParam().env) + " MIRT_TEST_ALONE_TIMEOUT=30 MIRT_TEST_PROGRAM_TIMEOUT=8",
               "--gtest_also_run_disabled_tests '--gtest_filter=Probe.DISABLED_Hangs:Probe.First'");
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LT(elapsed, std::chrono::seconds(8)) << run.output;
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_TRUE(Has(run.output, "of 2 passed")) << run.output;
  EXPECT_TRUE(Has(run.output, "failed: Probe.DISABLED_Hangs")) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Runner, EachTestAloneStart, testing::ValuesIn(kStarts),
                         [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST(EachTestAlone, TheSeedRepeatsTheOrderAndTheFilterHolds) {
  ProbeRun a = RunProbe("MIRT_TEST_EACH_ALONE=1", "--gtest_random_seed=7");
  ProbeRun b = RunProbe("MIRT_TEST_EACH_ALONE=1", "--gtest_random_seed=7");
  EXPECT_EQ(Order(a.output).size(), 3u) << a.output;
  EXPECT_EQ(Order(a.output), Order(b.output));
  ProbeRun filtered = RunProbe("MIRT_TEST_EACH_ALONE=1", "'--gtest_filter=Probe.*-Probe.Second'");
  EXPECT_EQ(Order(filtered.output).size(), 2u) << filtered.output;
  EXPECT_FALSE(Has(filtered.output, "Probe.Second")) << filtered.output;
}

}  // namespace
