// The programs and libraries find each other wherever bin/ lies, and
// "cmake --install" puts a program that starts into any prefix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/real_input.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr auto kMainTitle = "MIRT";
constexpr int kStartTimeoutMs = 60000;

// What a command printed on its standard output; the exit status in *status.
std::string Output(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char block[4096];
  size_t n;
  while ((n = fread(block, 1, sizeof block, pipe)) > 0) out.append(block, n);
  int rc = pclose(pipe);
  if (status) *status = rc;
  return out;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// The run path of an ELF file, as readelf shows it ("" when none).
std::string RunPath(const fs::path& file) {
  std::string dynamic = Output("readelf -d " + Quoted(file.string()) + " 2>/dev/null");
  size_t at = dynamic.find("path: [");
  if (at == std::string::npos) return "";
  at += 7;
  return dynamic.substr(at, dynamic.find(']', at) - at);
}

// Reads the magic number only: the sanitizer build's programs are big.
bool IsElf(const fs::path& file) {
  constexpr char kMagic[] = {0x7f, 'E', 'L', 'F'};
  char head[sizeof kMagic] = {};
  std::ifstream in(file, std::ios::binary);
  return in.read(head, sizeof head) && std::equal(head, head + sizeof head, kMagic);
}

TEST(Installation, ProgramsAndLibrariesOfBinLookOnlyBesideThemselves) {
  int checked = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(mirt_test::ProgramDir())) {
    if (!e.is_regular_file() || !IsElf(e.path())) continue;
    EXPECT_EQ(RunPath(e.path()), "$ORIGIN") << e.path();
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST(Installation, InstalledProgramStartsAndEnds) {
  const std::string prefix = mirt_test::MakeTempDir("install") + "/a prefix";
  int status = -1;
  std::string log = Output(Quoted(MIRT_CMAKE_COMMAND) + " --install " + Quoted(MIRT_BUILD_DIR) +
                               " --prefix " + Quoted(prefix) + " 2>&1",
                           &status);
  ASSERT_EQ(status, 0) << log;
  const fs::path bin = fs::path(prefix) / "bin";
  for (const char* name : {"mirt2", "libmirtplatform.so", "libytn1.so", "liba_qjx.so", "libtbcopt.so",
                           "libgnuopt.so", "librizo32.so", "mirt.cfg", "host_gcc.kpt", "KERNLQJX.EXE"})
    EXPECT_TRUE(fs::exists(bin / name)) << name;
  EXPECT_EQ(RunPath(bin / "libytn1.so"), "$ORIGIN");

  // The installed program comes up on a display and ends with its window.
  {
    ::unsetenv("LD_LIBRARY_PATH");
    mirt_test::RealDisplay display(mirt_test::WindowManager::kNone);
    ASSERT_TRUE(display.Start((bin / "mirt2").string())) << display.Error();
    display.WaitForKeysInTopLevel(kMainTitle, "the installed program's main window", kStartTimeoutMs);
    display.Key("alt+F4");
    EXPECT_TRUE(display.WaitForExit());
  }
  fs::remove_all(prefix);
}

}  // namespace
