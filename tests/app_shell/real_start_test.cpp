// The IDE program under a real X server: its main window comes up and
// Alt+F4 closes it, ending the program, whatever placement the last run
// saved.
#include <gtest/gtest.h>

#include <string>

#include "platform/sys/reg_file_format.h"
#include "tests/app_project/real_ide.h"
#include "tests/support/real_input.h"
#include "tests/support/test_support.h"

namespace {

using mirt_test::ProgramState;
using mirt_test::RealDisplay;
using mirt_test::WindowManager;

constexpr auto kMainTitle = "MIRT";
constexpr int kStartTimeoutMs = 20000;

bool MainWindowShown(const ProgramState& s) { return s.TopLevelTitled(kMainTitle) != nullptr; }

class ShellRealInput : public ::testing::TestWithParam<WindowManager> {};

TEST_P(ShellRealInput, TheMainWindowComesUpAndAltF4EndsTheProgram) {
  RealDisplay display(GetParam());
  ASSERT_TRUE(display.Start(mirt_test::ProgramDir() + "/mirt2")) << display.Error();
  display.WaitFor(MainWindowShown, "the main window", kStartTimeoutMs);
  display.SavePicture(GetParam() == WindowManager::kNone ? "mirt2_started" : "mirt2_started_openbox");
  display.Key("alt+F4");
  EXPECT_TRUE(display.WaitForExit());
}

// The hive the program wrote on its close, with "Window size"'s "Rect"
// made `rect`; false when the program wrote no such key.
bool SavePlacement(const std::string& hiveFile, const std::string& rect) {
  constexpr auto kSectionTail = "\\Window size", kEntry = "Rect";
  constexpr uint32_t kText = 1;  // REG_SZ
  plat::regfile::ParseResult hive = plat::regfile::Parse(mirt_test::ReadFile(hiveFile));
  for (plat::regfile::Key& key : hive.keys) {
    const std::string tail = kSectionTail;
    if (key.path.size() < tail.size() ||
        key.path.compare(key.path.size() - tail.size(), tail.size(), tail) != 0)
      continue;
    for (plat::regfile::Value& v : key.values)
      if (v.name == kEntry) v = {kEntry, kText, rect + std::string(1, '\0')};
    mirt_test::WriteFile(hiveFile, plat::regfile::Format(hive.keys));
    return true;
  }
  return false;
}

// Saved placements that are empty, absurd, off the screen or not numbers:
// the main window still comes up mapped on the screen with a usable size,
// and Alt+F4 ends the program.
TEST(ShellRealStart, EveryPlacementTheLastRunSavedGivesAUsableWindow) {
  constexpr const char* kPlacements[] = {
      "0000 0000 0000 0000", "0040 0040 0040 0520",    "-99999999 -99999999 99999999 99999999", "abc",
      "0300 0200 0100 0100", "-9000 -9000 -8000 -8000"};
  constexpr int kUsableSide = 100;
  real_ide::FreshConfigFolder config("placement");
  const std::string hiveFile = config.Path() + "/HKEY_CURRENT_USER.reg";
  {
    real_ide::RealIde first(WindowManager::kOpenbox);
    ASSERT_TRUE(first.Start());
    first.End();
  }
  for (const char* placement : kPlacements) {
    SCOPED_TRACE(placement);
    ASSERT_TRUE(SavePlacement(hiveFile, placement)) << "the close saves the placement";
    real_ide::RealIde ide(WindowManager::kOpenbox);
    ASSERT_TRUE(ide.Start());
    RealDisplay& display = ide.Display();
    const unsigned long xid = ide.MainWindow();
    display.WaitFor([&](const ProgramState&) { return display.IsMapped(xid); }, "the main window mapped",
                    kStartTimeoutMs);
    const mirt_test::ScreenRect frame = display.FrameRect(xid);
    EXPECT_GE(frame.width, kUsableSide);
    EXPECT_GE(frame.height, kUsableSide);
    EXPECT_TRUE(frame.Contains(frame.CenterX(), frame.CenterY()) && frame.CenterX() >= 0 &&
                frame.CenterY() >= 0 && frame.CenterX() < RealDisplay::kScreenWidth &&
                frame.CenterY() < RealDisplay::kScreenHeight)
        << "the window's middle is on the screen: " << frame.x << "," << frame.y << " " << frame.width << "x"
        << frame.height;
    ide.End();
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ShellRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
