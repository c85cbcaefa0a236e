// Test entry point: every test program runs headless, with a private
// temporary settings directory, so no test touches the user's settings.
// Libraries may read settings while they load, before main runs, so the
// program starts itself again once the environment is in place. The
// folder goes with the process that made it: a child started from the
// program itself (a death test's) runs in it and leaves it be. With
// MIRT_TEST_EACH_ALONE=1 each test runs in a process of its own
// (each_test_alone.h).
#include <gtest/gtest.h>

#include "tests/support/each_test_alone.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char kRootVar[] = "MIRT_TEST_ROOT";
const char kMakerVar[] = "MIRT_TEST_ROOT_MAKER";

int RestartWithPrivateSettings(char** argv) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "mirt-test-XXXXXX").string();
  char* root = mkdtemp(tmpl.data());
  if (!root) return 2;
  std::string config = std::string(root) + "/config";
  std::filesystem::create_directories(config);
  setenv(kRootVar, root, 1);
  setenv(kMakerVar, std::to_string(getpid()).c_str(), 1);
  setenv("MIRT_CONFIG_DIR", config.c_str(), 1);
  setenv("HOME", root, 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const auto started = std::chrono::steady_clock::now().time_since_epoch();
  setenv(mirt_test::kStartedVar,
         std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(started).count()).c_str(), 1);
  execv("/proc/self/exe", argv);
  return 2;
}

bool MadeTheRoot() {
  const char* maker = std::getenv(kMakerVar);
  return maker && std::to_string(getpid()) == maker;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv(kRootVar) || !std::getenv(kMakerVar)) return RestartWithPrivateSettings(argv);
  const std::vector<std::string> args(argv, argv + argc);
  testing::InitGoogleTest(&argc, argv);
  int rc = mirt_test::WantsEachTestAlone() ? mirt_test::RunEachTestAlone(args) : RUN_ALL_TESTS();
  if (MadeTheRoot()) {
    std::error_code ec;
    std::filesystem::remove_all(std::getenv(kRootVar), ec);
  }
  return rc;
}
