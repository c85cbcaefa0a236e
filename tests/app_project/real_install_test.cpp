// Project > Install on a board that does not start, in the IDE on a real
// display: Yes to the reset, Yes to the search for the Vantor system, and
// the file dialog comes up; cancelling it goes on with the installation.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::WindowManager;

// One board of type 8 that does not come up.
constexpr auto kDownRack = "board 0 type=8 address=300 irq=10 down\n";
constexpr auto kRackVariable = "MIRT_BOARDS";
constexpr auto kProjectName = "rig";
constexpr auto kInstallationFile = "Q8DEVICE 0\r\n";
// Project, Settings, Make, Build All, Install (separators are skipped).
constexpr int kInstallItemDowns = 7;
constexpr auto kResetQuestion = "Card could not be started.";
constexpr auto kVantorQuestion = "Could not find Vantor name in registry.";
constexpr int kInstallWaitMs = 60000;
constexpr int kAnswersAtMost = 8;
constexpr auto kInstallEnd = "installation failed";

constexpr long long kMessageTextId = 0xFFFF;

// The text of the message box shown, "" when none is.
std::string MessageBoxText(const ProgramState& s) {
  if (!s.Find("#32770")) return "";
  for (const auto& w : s.windows)
    if (w.id == kMessageTextId && w.visible) return w.text;
  return "";
}

// True when a message box shows and its window has the keys on the
// server (a window manager hands them over in its own time).
bool MessageBoxHasKeys(RealDisplay& display, const ProgramState& s) {
  const auto* box = s.Find("#32770");
  return box && box->xid != 0 && display.HasInputFocus(box->xid);
}

// Waits for the message box holding `text` with the keys and answers it
// with its default button.
void AnswerMessageBox(RealDisplay& display, const char* text) {
  display.WaitFor(
      [&display, text](const ProgramState& p) {
        return MessageBoxText(p).find(text) != std::string::npos && MessageBoxHasKeys(display, p);
      },
      text, kInstallWaitMs);
  display.Key("Return");
}

class InstallRealInput : public ::testing::TestWithParam<WindowManager> {
 protected:
  void SetUp() override {
    m_rack.emplace(kRackVariable,
                   mirt_test::WriteFile(mirt_test::MakeTempDir("downrack") + "/rack.txt", kDownRack));
  }
  std::optional<mirt_test::ScopedEnv> m_rack;
};

TEST_P(InstallRealInput, TheVantorQuestionOpensItsFileDialog) {
  real_ide::FreshConfigFolder config("vantorinstall");
  const std::string folder = mirt_test::MakeTempDir("vantor install");
  const std::string projectDir = folder + "/" + kProjectName;
  ASSERT_EQ(mkdir(projectDir.c_str(), 0755), 0);
  mirt_test::WriteFile(projectDir + "/" + kProjectName + ".ins", kInstallationFile);

  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  RealDisplay& display = ide.Display();
  ASSERT_TRUE(ide.NewBoardProject(folder, kProjectName));

  display.Key("alt+p");
  for (int i = 0; i < kInstallItemDowns; ++i) display.Key("Down");
  display.Key("Return");
  AnswerMessageBox(display, kResetQuestion);   // Yes
  AnswerMessageBox(display, kVantorQuestion);  // Yes
  ProgramState s = display.WaitFor([](const ProgramState& p) { return !p.Value("toolkit-dialog").empty(); },
                                   "the file dialog", kInstallWaitMs);
  ASSERT_FALSE(HasFailure());
  display.SavePicture(GetParam() == WindowManager::kNone ? "install_vantor_dialog"
                                                         : "install_vantor_dialog_openbox");
  ide.KeysInFileDialog();
  display.Key("Escape");
  s = display.WaitFor([](const ProgramState& p) { return p.Value("toolkit-dialog").empty(); },
                      "the file dialog closed", kInstallWaitMs);
  // The installation goes on (and fails on the board that is down); its
  // messages are answered until the Debug pane tells its end.
  for (int i = 0; i < kAnswersAtMost; ++i) {
    s = display.WaitFor(
        [&display](const ProgramState& p) {
          return MessageBoxHasKeys(display, p) || real_ide::HasValue(p, "debug-pane-line", kInstallEnd);
        },
        "a message or the installation's end", kInstallWaitMs);
    if (!MessageBoxHasKeys(display, s) || HasFailure()) break;
    display.Key("Return");
    display.WaitFor([](const ProgramState& p) { return !p.Find("#32770"); }, "the message answered");
  }
  EXPECT_TRUE(real_ide::HasValue(s, "debug-pane-line", kInstallEnd));
  ide.ExitSaving();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, InstallRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
