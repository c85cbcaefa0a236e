// A gdb session whose program floods its output, in the IDE on a real
// display: a stand-in gdb answers "r" with three lines of 50 MB. While
// they flow the IDE answers keys at once, Shift+F5 ends the session within
// a second, and the IDE's memory stays within a small multiple of what
// the Build pane holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app_project/real_ide.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::Shows;
using real_ide::WindowManager;
using Clock = std::chrono::steady_clock;

constexpr auto kFolder = "Flut über Nacht";
constexpr auto kProject =
    "VERSION=MIRT-KPJ0\r\nENVIRON=Linux host C++ (gcc)\r\nEXE=demo prog.elf\r\nSOURCEFILES=demo.c\r\n"
    "TOOLDIR=/usr/bin\r\nMAKE=make\r\nCC=gcc\r\nCFLAGS=-g "
    "-O0\r\nOBJSUFFIX=o\r\nCARDCLASS=QJX\r\nCARDNUMBER=0\r\n";
constexpr auto kSource = "int main(void) { return 0; }\n";
// gdb's stand-in: a prompt after each command; "r" floods as a running
// program does (gdb reads nothing meanwhile), then the program ends.
constexpr auto kFloodGdb =
    "#!/bin/sh\n"
    "printf '(gdb) '\n"
    "while IFS= read -r command; do\n"
    "  case \"$command\" in\n"
    "    r|c) for n in 1 2 3; do head -c 52428800 /dev/zero | tr '\\0' x; echo; done\n"
    "         echo '[Inferior 1 (process 1) exited normally]' ;;\n"
    "    q) exit 0 ;;\n"
    "  esac\n"
    "  printf '(gdb) '\n"
    "done\n";
constexpr size_t kFlowingBytes = 8u << 20;  // the pane holds this much: the flood is on
constexpr int kKeyAnswers = 8;
constexpr auto kKeyAnswerLimit = std::chrono::milliseconds(100);
constexpr auto kEndLimit = std::chrono::milliseconds(1000);
// The sanitizers make every copy of the flood many times slower and keep
// freed memory aside: their build checks what happens, the optimised build
// also how fast and in how much memory.
constexpr bool kMeasured = !mirt_test::kAddressSanitizer;
constexpr int kDebugWaitMs = 60000;
// Peak memory: what the IDE used before the flood, the pane's text kept
// twice (its own copy and the edit's), and room for the batches in flight.
constexpr double kCopiesOfPane = 3.0;
constexpr long kSlackKb = 64 * 1024;

long ProcStatusKb(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return -1;
}

size_t PaneBytes(const ProgramState& s) {
  const std::string v = s.Value("build-pane-bytes");
  return v.empty() ? 0 : std::stoull(v);
}

TEST(GdbFloodReal, KeysAnsweredSessionEndedAndMemoryBoundedWhileOutputFloods) {
  const std::string folder = mirt_test::MakeTempDir("gdbflood") + "/" + kFolder;
  std::filesystem::create_directories(folder);
  mirt_test::WriteFile(folder + "/demo.c", kSource);
  const std::string project = mirt_test::WriteFile(folder + "/demo.kpj", kProject);
  // Any ELF file makes a host program for the session; the stand-in never runs it.
  std::filesystem::copy_file("/bin/true", folder + "/demo prog.elf");
  const std::string gdb = mirt_test::WriteFile(folder + "/fake gdb.sh", kFloodGdb);
  ASSERT_EQ(chmod(gdb.c_str(), 0755), 0);
  ASSERT_EQ(setenv("MIRT_GDB", ("\"" + gdb + "\"").c_str(), 1), 0);

  RealIde ide(WindowManager::kNone);
  ASSERT_TRUE(ide.Start({project}));
  RealDisplay& display = ide.Display();
  const pid_t pid = display.ProgramPid();
  const long before = ProcStatusKb(pid, "VmRSS");

  display.Key("F5");  // Go: gdb starts and runs the program
  display.WaitFor([](const ProgramState& p) { return PaneBytes(p) >= kFlowingBytes; },
                  "the flood in the pane", kDebugWaitMs);
  ASSERT_FALSE(HasFailure());

  // Keys while it flows: each answered (handled, and the program idle
  // again) within the limit.
  std::vector<Clock::duration> answers;
  ProgramState s;
  for (int i = 0; i < kKeyAnswers; ++i) {
    const auto t0 = Clock::now();
    display.Key(i % 2 ? "Up" : "Down");
    ASSERT_TRUE(display.TrySync(kDebugWaitMs, s));
    answers.push_back(Clock::now() - t0);
  }
  std::sort(answers.begin(), answers.end());
  const auto ms = [](Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
  };
  std::cout << "key answers while flooding: fastest " << ms(answers.front()) << " ms, median "
            << ms(answers[answers.size() / 2]) << " ms, slowest " << ms(answers.back()) << " ms" << std::endl;
  if (kMeasured) EXPECT_LE(answers[answers.size() / 2], kKeyAnswerLimit);
  const size_t flowing = PaneBytes(s);
  EXPECT_TRUE(real_ide::HasValue(s, "debug-session", "1")) << "the flood ended before the keys";

  const auto endAsked = Clock::now();
  display.Key("shift+F5");
  s = display.WaitFor(Shows("debug-session", "0"), "the end of the session", kDebugWaitMs);
  const auto ended = Clock::now() - endAsked;
  std::cout << "Shift+F5 ended the session in " << ms(ended) << " ms" << std::endl;
  if (kMeasured) EXPECT_LE(ended, kEndLimit);
  // The IDE answers at once afterwards: nothing more flows in.
  const size_t kept = PaneBytes(s);
  ASSERT_TRUE(display.TrySync(kMeasured ? static_cast<int>(kEndLimit.count()) : kDebugWaitMs, s));
  EXPECT_EQ(PaneBytes(s), kept);

  const long peak = ProcStatusKb(pid, "VmHWM");
  std::cout << "memory: " << before << " kB before, peak " << peak << " kB, pane " << kept / 1024 << " kB ("
            << flowing / 1024 << " kB while keys were pressed)" << std::endl;
  if (kMeasured)
    EXPECT_LE(peak, before + static_cast<long>(kCopiesOfPane * static_cast<double>(kept) / 1024) + kSlackKb);
  display.SavePicture("gdb_flood_ended");
  ide.End();
}

}  // namespace
