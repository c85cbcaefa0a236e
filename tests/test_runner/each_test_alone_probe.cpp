// Tests that pass only when each runs alone: they share a counter and the
// settings folder, and each fails where another ran before it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

int g_runs = 0;

void RunsAlone(const char* mark) {
  ++g_runs;
  EXPECT_EQ(g_runs, 1);
  std::filesystem::path home = std::getenv("HOME");
  EXPECT_TRUE(std::filesystem::is_empty(home / "config")) << "settings left by another test";
  std::ofstream(home / "config" / mark) << mark;
}

TEST(Probe, First) { RunsAlone("first"); }
TEST(Probe, Second) { RunsAlone("second"); }
TEST(Probe, Third) { RunsAlone("third"); }

TEST(Probe, DISABLED_Hangs) { std::this_thread::sleep_for(std::chrono::hours(1)); }
TEST(Probe, DISABLED_Crashes) { std::abort(); }

}  // namespace
