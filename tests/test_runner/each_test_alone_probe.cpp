// Tests that pass only when each runs alone: they share a counter, the
// settings folder and the registry, and each fails where another ran before
// it. The registry is opened while the program loads, as libraries do, so
// its file is fixed before any test runs. With MIRT_PROBE_THREAD=1 a thread
// runs from the start (a runner can then not fork the program).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>

#include "platform/sys/registry.h"

namespace {

const char kKey[] = "Software\\EachTestAloneProbe";

const bool g_registryOpened = [] {
  HKEY key = nullptr;
  if (RegCreateKey(HKEY_CURRENT_USER, kKey, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}();

const bool g_threadStarted = [] {
  const char* v = std::getenv("MIRT_PROBE_THREAD");
  if (!v || std::string_view(v) != "1") return false;
  std::thread([] {
    while (true) pause();
  }).detach();
  return true;
}();

int g_runs = 0;

void RunsAlone(const char* mark) {
  ++g_runs;
  EXPECT_EQ(g_runs, 1);
  std::filesystem::path config = std::filesystem::path(std::getenv("HOME")) / "config";
  EXPECT_FALSE(std::filesystem::exists(config / "ran")) << "settings left by another test";
  std::ofstream(config / "ran") << mark;

  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, kKey, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueEx(key, "ran", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND)
      << "a registry value left by another test";
  EXPECT_EQ(RegSetValueEx(key, "ran", 0, REG_SZ, reinterpret_cast<const BYTE*>(mark), std::strlen(mark) + 1),
            ERROR_SUCCESS);
  RegCloseKey(key);
  std::ifstream file(config / "HKEY_CURRENT_USER.reg");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"ran\"=\"" + std::string(mark) + "\""), std::string::npos)
      << "the registry was written outside the test's own settings folder:\n"
      << text;
}

TEST(Probe, First) { RunsAlone("first"); }
TEST(Probe, Second) { RunsAlone("second"); }
TEST(Probe, Third) { RunsAlone("third"); }

TEST(Probe, DISABLED_Hangs) { std::this_thread::sleep_for(std::chrono::hours(1)); }
TEST(Probe, DISABLED_Crashes) { std::abort(); }

// A parameterised suite is disabled by the name it is instantiated under.
class DISABLED_Param : public testing::TestWithParam<int> {};
TEST_P(DISABLED_Param, Crashes) { std::abort(); }
INSTANTIATE_TEST_SUITE_P(Each, DISABLED_Param, testing::Values(0));

}  // namespace
