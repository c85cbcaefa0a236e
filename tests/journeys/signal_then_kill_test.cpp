// Journey: a session manager ends the IDE with SIGTERM and, as the end
// takes its time, with SIGKILL a moment later. A large edited file and a
// new document typed into are open; the kill comes as soon as the large
// file's recovery file is on disk, before the new document's is written.
// The next start names the recovery file that is on disk, the whole edited
// text, and no other.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app_project/real_ide.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::BoxTells;
using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::WindowManager;
using real_ide::WindowState;

constexpr auto kFileName = "große Liste.txt";
constexpr auto kUntitledTitle = "untitled 1";
constexpr auto kLine = "a line of a large text file that takes its time to be written out again\n";
// Large enough that its recovery file takes a while to be written.
constexpr size_t kFileBytes = size_t{24} << 20;
constexpr auto kTyped = "x";
constexpr auto kRecoveredSuffix = ".recovered";
constexpr auto kMessageBoxClass = "#32770";
constexpr int kLoadWaitMs = 120000;
constexpr auto kWriteWait = std::chrono::seconds(180);

// Waits until `path` stands on disk, at the longest `limit`; true when it
// does. The folder tells each file moved into it or written there, so the
// wait ends as the file comes (it is put in place by a rename).
bool AwaitFile(const std::filesystem::path& path, std::chrono::milliseconds limit) {
  const int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd < 0 || inotify_add_watch(fd, path.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
    ADD_FAILURE() << "cannot watch " << path.parent_path();
    if (fd >= 0) close(fd);
    return false;
  }
  const auto until = std::chrono::steady_clock::now() + limit;
  bool found = false;
  while (!(found = std::filesystem::exists(path))) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd events{fd, POLLIN, 0};
    poll(&events, 1, static_cast<int>(left.count()));
    char buffer[4096];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
  }
  close(fd);
  return found;
}

// Types a letter at the start of the active document `name`.
void Edit(RealIde& ide, const std::string& name) {
  RealDisplay& display = ide.Display();
  ASSERT_TRUE(ide.ClickSourceLine(1));
  display.Key("Home");
  display.Type(kTyped);
  display.WaitFor([&name](const ProgramState& p) { return real_ide::DocumentShown(p, name + " *"); },
                  name + " marked modified");
}

TEST(SignalThenKillJourney, EveryRecoveryFileOnDiskIsNamedAtTheNextStart) {
  real_ide::FreshConfigFolder config("signalkill");
  const std::string folder = mirt_test::MakeTempDir("signalkill");
  std::string text;
  text.reserve(kFileBytes + std::strlen(kLine));
  while (text.size() < kFileBytes) text += kLine;
  const std::string file = mirt_test::WriteFile(folder + "/" + kFileName, text);
  const std::string recovered = file + kRecoveredSuffix;
  const std::string untitled = config.Path() + "/Recovered/" + kUntitledTitle + kRecoveredSuffix;

  RealIde ide(WindowManager::kNone);
  ASSERT_TRUE(ide.Start({file}));
  RealDisplay& display = ide.Display();
  display.WaitFor([](const ProgramState& p) { return real_ide::DocumentShown(p, kFileName); }, "the file",
                  kLoadWaitMs);
  Edit(ide, kFileName);
  display.Key("ctrl+n");
  display.WaitFor([](const ProgramState& p) { return real_ide::DocumentShown(p, kUntitledTitle); },
                  "the new document");
  display.Type(kTyped);
  display.WaitFor(
      [](const ProgramState& p) { return real_ide::DocumentShown(p, std::string(kUntitledTitle) + " *"); },
      "the new document marked modified");

  const pid_t pid = display.ProgramPid();
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  AwaitFile(recovered, kWriteWait);
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  ASSERT_TRUE(display.WaitForExit());
  const int status = display.ProgramExitStatus();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the end came before the kill";
  ASSERT_TRUE(std::filesystem::exists(recovered)) << "no recovery file was written";
  EXPECT_TRUE(mirt_test::ReadFile(recovered) == kTyped + text) << "the recovery file is not the edited text";
  EXPECT_TRUE(mirt_test::ReadFile(file) == text) << "the file itself changed";
  std::cout << "the new document's recovery file was " << (std::filesystem::exists(untitled) ? "" : "not ")
            << "on disk at the kill" << std::endl;

  RealDisplay again(WindowManager::kNone);
  ASSERT_TRUE(again.Start(mirt_test::ProgramDir() + "/mirt2")) << again.Error();
  ProgramState s = again.WaitFor([](const ProgramState& p) { return p.Find(kMessageBoxClass) != nullptr; },
                                 "the box naming the kept files", kLoadWaitMs);
  again.SavePicture("journey_signal_then_kill_kept");
  EXPECT_TRUE(BoxTells(s, recovered)) << recovered;
  EXPECT_EQ(BoxTells(s, untitled), std::filesystem::exists(untitled)) << untitled;
}

}  // namespace
