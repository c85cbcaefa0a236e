// Runs each test of the program alone: a process of its own with a fresh
// settings folder, the tests in a random order. The process forks from the
// state main starts in (no test run yet), so a test never sees what another
// left behind, and the program costs hardly more than one process.
#pragma once

namespace mirt_test {

// The environment variable that asks for it ("1"); CI sets it.
inline constexpr char kEachTestAloneVar[] = "MIRT_TEST_EACH_ALONE";

// True when the variable asks for it and the flags do not list tests.
bool WantsEachTestAlone();

// Runs every test the filter selects, each in a child of its own, in an
// order shuffled by the random seed flag (a seed of 0 takes one from the
// clock); prints the seed, the failures and a summary. Returns the exit code.
int RunEachTestAlone(const char* program);

}  // namespace mirt_test
