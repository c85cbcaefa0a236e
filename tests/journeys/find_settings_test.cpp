// Journey: Find Next pressed again and again in the Find dialog leaves the
// settings file alone; the dialog's options and search text reach it, as
// one section with the same bytes, by every way the dialog and the program
// end: Exit and SIGTERM with the dialog still open, SIGKILL once it closed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::WindowManager;
using real_ide::WindowState;

constexpr auto kFileName = "suche.txt";
// Line 3 differs in case only: Match case steps over it.
constexpr auto kText = "start\nalpha\nALPHA\nalpha\nx alpha\n";
constexpr auto kPattern = "alpha";
constexpr int kMatchLines[] = {2, 4, 5};
constexpr auto kFindTitle = "Find";
constexpr long long kMatchCaseBox = 1041;
constexpr auto kSettingsFile = "/HKEY_CURRENT_USER.reg";
constexpr auto kSectionEnd = "\\Settings\\Find]";
// The section as the dialog's presses write it into a fresh settings file.
constexpr auto kSection =
    "\"Regular expressions\"=dword:00000000\n"
    "\"Match case\"=dword:00000001\n"
    "\"Forward\"=dword:00000001\n"
    "\"Wrap search\"=dword:00000001\n"
    "\"Find1\"=\"alpha\"\n";

// The values of the find section in the settings file, each line ended by
// "\n" ("" when it has none).
std::string FindSection(const std::string& settings) {
  std::string lines;  // without carriage returns, whichever line ends the file has
  for (char c : settings)
    if (c != '\r') lines += c;
  const size_t head = lines.find(kSectionEnd);
  if (head == std::string::npos) return "";
  const size_t start = lines.find('\n', head) + 1;
  const size_t end = lines.find("\n\n", start);
  return lines.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

// The file as it stands: its bytes and which file it is (a write replaces it).
struct OnDisk {
  std::string bytes;
  ino_t inode = 0;
  bool operator==(const OnDisk&) const = default;
};
OnDisk Read(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {mirt_test::ReadFile(path), st.st_ino};
}

enum class WayOut { kExitWithDialogOpen, kSigtermWithDialogOpen, kSigkillAfterDialogClosed };

class FindSettingsJourney : public ::testing::TestWithParam<WayOut> {};

TEST_P(FindSettingsJourney, FindNextWritesNothingUntilTheDialogOrTheProgramEnds) {
  real_ide::FreshConfigFolder config("findsettings");
  const std::string folder = mirt_test::MakeTempDir("findsettings");
  const std::string file = mirt_test::WriteFile(folder + "/" + kFileName, kText);
  const std::string settings = config.Path() + kSettingsFile;

  RealIde ide(WindowManager::kNone);
  ASSERT_TRUE(ide.Start({file}));
  RealDisplay& display = ide.Display();
  display.WaitFor([](const ProgramState& p) { return real_ide::DocumentShown(p, kFileName); }, "the file");
  ASSERT_TRUE(ide.ClickSourceLine(1));
  display.Key("ctrl+f");
  ProgramState s = ide.SettledDialog(kFindTitle);
  const WindowState* dialog = real_ide::Dialog(s, kFindTitle);
  ASSERT_NE(dialog, nullptr);
  const unsigned long find = dialog->xid;
  display.WaitFor([&display, find](const ProgramState&) { return display.HasInputFocus(find); },
                  "the keyboard in Find");
  display.Key("ctrl+a");
  display.Type(kPattern);
  ASSERT_TRUE(ide.ClickControl(display.Sync(), kFindTitle, kMatchCaseBox));
  display.WaitFor([&display, find](const ProgramState&) { return display.HasInputFocus(find); },
                  "the keyboard back in Find");

  const OnDisk before = Read(settings);
  for (int line : kMatchLines) {
    display.Key("Return");
    display.WaitFor(real_ide::Shows("source-caret-line", std::to_string(line)),
                    "the match on line " + std::to_string(line));
    EXPECT_TRUE(Read(settings) == before) << "Find Next wrote the settings, before line " << line;
  }
  display.SavePicture("journey_find_settings_pressed");

  const pid_t pid = display.ProgramPid();
  switch (GetParam()) {
    case WayOut::kExitWithDialogOpen:
      ASSERT_TRUE(ide.ClickSourceLine(1));
      display.Key("alt+F4");
      ASSERT_TRUE(display.WaitForExit());
      EXPECT_TRUE(WIFEXITED(display.ProgramExitStatus()));
      break;
    case WayOut::kSigtermWithDialogOpen:
      ASSERT_EQ(::kill(pid, SIGTERM), 0);
      ASSERT_TRUE(display.WaitForExit());
      EXPECT_TRUE(WIFEXITED(display.ProgramExitStatus()));
      break;
    case WayOut::kSigkillAfterDialogClosed:
      display.Key("Escape");
      display.WaitFor([](const ProgramState& p) { return real_ide::Dialog(p, kFindTitle) == nullptr; },
                      "Find closed");
      ASSERT_EQ(::kill(pid, SIGKILL), 0);
      ASSERT_TRUE(display.WaitForExit());
      break;
  }
  EXPECT_EQ(FindSection(mirt_test::ReadFile(settings)), kSection);
  EXPECT_EQ(mirt_test::ReadFile(file), kText);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, FindSettingsJourney,
                         ::testing::Values(WayOut::kExitWithDialogOpen, WayOut::kSigtermWithDialogOpen,
                                           WayOut::kSigkillAfterDialogClosed),
                         [](const ::testing::TestParamInfo<WayOut>& info) {
                           switch (info.param) {
                             case WayOut::kExitWithDialogOpen:
                               return std::string("Exit");
                             case WayOut::kSigtermWithDialogOpen:
                               return std::string("Sigterm");
                             case WayOut::kSigkillAfterDialogClosed:
                               return std::string("SigkillAfterClose");
                           }
                           return std::string();
                         });

}  // namespace
