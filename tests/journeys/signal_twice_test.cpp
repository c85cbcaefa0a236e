// Journey: two signals in a row while a large edited file is open (a
// logout that repeats its request, a person pressing Ctrl+C twice). The
// second signal comes while the end still writes the file's recovery
// file: the end goes on until the recovery file and the settings are
// written, then the program ends with the first signal's status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/app_project/real_ide.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::WindowManager;

constexpr auto kFileName = "große Liste.txt";
constexpr auto kLine = "a line of a large text file that takes its time to be written out again\n";
// Large enough that writing its recovery file takes a while on any disk.
constexpr size_t kFileBytes = size_t{256} << 20;
constexpr auto kTyped = "x";
constexpr auto kRecoveredSuffix = ".recovered";
constexpr auto kSettingsFile = "HKEY_CURRENT_USER.reg";
constexpr const char* kWrittenSettings[] = {"\\Open Files]", "\\Window size]", "\\Layout-Summary]",
                                            "\\Views]"};
constexpr int kLoadWaitMs = 180000;
constexpr auto kWriteWait = std::chrono::seconds(180);

// True while `pid` holds a file open in `folder` for writing that has no
// name yet, or a temporary one: its recovery file being written.
bool WritesInto(pid_t pid, const std::string& folder) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    std::error_code linkError;
    const std::string target = std::filesystem::read_symlink(entry.path(), linkError).string();
    if (linkError || target.rfind(folder + "/", 0) != 0) continue;
    if (target.find(" (deleted)") != std::string::npos || target.find(".tmp-") != std::string::npos)
      return true;
  }
  return false;
}

TEST(SignalTwiceJourney, ASecondSignalWhileTheRecoveryFileIsWrittenKeepsItAndTheSettings) {
  real_ide::FreshConfigFolder config("signaltwice");
  const std::string folder = mirt_test::MakeTempDir("signaltwice");
  std::string text;
  text.reserve(kFileBytes + std::strlen(kLine));
  while (text.size() < kFileBytes) text += kLine;
  const std::string file = mirt_test::WriteFile(folder + "/" + kFileName, text);

  RealIde ide(WindowManager::kNone);
  ASSERT_TRUE(ide.Start({file}));
  RealDisplay& display = ide.Display();
  display.WaitFor([](const ProgramState& p) { return real_ide::DocumentShown(p, kFileName); }, "the file",
                  kLoadWaitMs);
  ASSERT_TRUE(ide.ClickSourceLine(1));
  display.Key("Home");
  display.Type(kTyped);
  display.WaitFor(
      [](const ProgramState& p) { return real_ide::DocumentShown(p, std::string(kFileName) + " *"); },
      "the file marked modified");

  const pid_t pid = display.ProgramPid();
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  const auto until = std::chrono::steady_clock::now() + kWriteWait;
  bool writing = false;
  while (!(writing = WritesInto(pid, folder)) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(writing) << "the recovery file was never seen being written";
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  const bool stillWriting = WritesInto(pid, folder);

  ASSERT_TRUE(display.WaitForExit());
  const int status = display.ProgramExitStatus();
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                 << (stillWriting ? ", the recovery file half written" : "");
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  std::cout << "the second signal came " << (stillWriting ? "while" : "as")
            << " the recovery file was written" << std::endl;

  const std::string recovered = mirt_test::ReadFile(file + kRecoveredSuffix);
  EXPECT_EQ(recovered.size(), text.size() + 1);
  EXPECT_TRUE(recovered == kTyped + text) << "the recovery file is not the edited text";
  EXPECT_TRUE(mirt_test::ReadFile(file) == text) << "the file itself changed";
  const std::string settings = mirt_test::ReadFile(config.Path() + "/" + kSettingsFile);
  for (const char* key : kWrittenSettings) EXPECT_NE(settings.find(key), std::string::npos) << key;
}

}  // namespace
