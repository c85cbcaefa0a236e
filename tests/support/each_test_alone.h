// Runs each test of the program alone: a process of its own with a fresh
// settings folder, the tests in a random order. The process forks from the
// state main starts in (no test run yet), so a test never sees what another
// left behind, and the program costs hardly more than one process.
#pragma once

#include <string>
#include <vector>

namespace mirt_test {

// The environment variable that asks for it ("1"); CI sets it.
inline constexpr char kEachTestAloneVar[] = "MIRT_TEST_EACH_ALONE";
// The seconds each test may take (default 600) and the seconds the whole
// program may take (default: no limit); CTest passes both.
inline constexpr char kTestTimeoutVar[] = "MIRT_TEST_ALONE_TIMEOUT";
inline constexpr char kProgramTimeoutVar[] = "MIRT_TEST_PROGRAM_TIMEOUT";
// When the program started, before it started itself again with its own
// settings folder (nanoseconds of the steady clock); its time counts from there.
inline constexpr char kStartedVar[] = "MIRT_TEST_STARTED";

// True when the variable asks for it and the flags do not list tests.
bool WantsEachTestAlone();

// Runs every test the filter selects, each in a child of its own, in an
// order shuffled by the random seed flag (a seed of 0 takes one from the
// clock); prints the seed, the failures and a summary. A test past its time
// is killed; the tests left when the program's time is nearly up are not
// run, so that the summary is still written. args: the program's arguments
// as main got them (a child started afresh keeps its gtest flags). Returns
// the exit code.
int RunEachTestAlone(const std::vector<std::string>& args);

}  // namespace mirt_test
