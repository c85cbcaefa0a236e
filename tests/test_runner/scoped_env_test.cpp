// The environment guard of the tests: whatever a test sets, the variable
// is as it was after the test's scope.
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr auto kVariable = "MIRT_SCOPED_ENV_TEST";

// The variable as "unset" or "=value".
std::string State() {
  const char* value = std::getenv(kVariable);
  return value ? std::string("=") + value : "unset";
}

TEST(ScopedEnv, TheVariableIsAsItWasAfterTheScope) {
  struct Case {
    const char* before;  // null: not set
    const char* during;  // null: cleared
  };
  const Case cases[] = {
      {nullptr, "x"},   {"", "x"},          {"", nullptr}, {"old", "x"},
      {"old", nullptr}, {nullptr, nullptr}, {"old", ""},
  };
  for (const Case& c : cases) {
    if (c.before)
      setenv(kVariable, c.before, 1);
    else
      unsetenv(kVariable);
    const std::string before = State();
    {
      mirt_test::ScopedEnv guard(kVariable, c.during);
      EXPECT_EQ(State(), c.during ? std::string("=") + c.during : "unset");
      guard.Set("again");
      EXPECT_EQ(State(), "=again");
    }
    EXPECT_EQ(State(), before);
  }
  unsetenv(kVariable);
}

}  // namespace
