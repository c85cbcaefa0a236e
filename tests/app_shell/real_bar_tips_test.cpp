// The IDE's tool bar under a real X server, driven by the pointer: resting
// on a button shows its tip near the pointer and its prompt in the status
// bar; leaving the bar takes both away.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/support/real_input.h"

namespace {

using mirt_test::ProgramState;
using mirt_test::ScreenRect;
using mirt_test::WindowManager;
using mirt_test::WindowState;

constexpr auto kSaveCommand = "57603";
constexpr auto kSaveTip = "Save", kSavePrompt = "Save the active document", kIdlePrompt = "Ready";
constexpr auto kTipClass = "tooltips_class32";
constexpr unsigned kTipFill = 0xFFFFE1;  // the tip's own background
constexpr int kTipReach = 48;            // how far from the pointer a tip may stand

class BarTipsRealInput : public ::testing::TestWithParam<WindowManager> {};

TEST_P(BarTipsRealInput, TheSaveButtonsTipAndPromptShowWhileThePointerRestsOnIt) {
  real_ide::RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  mirt_test::RealDisplay& display = ide.Display();
  ProgramState s = display.Sync();
  EXPECT_EQ(s.Value("status-text"), kIdlePrompt);
  ScreenRect save;
  ASSERT_TRUE(real_ide::Reported(s, "toolbar-button", kSaveCommand, save));
  display.MoveTo(save.CenterX(), save.CenterY());
  s = display.WaitFor(
      [](const ProgramState& st) {
        const WindowState* tip = st.Find(kTipClass);
        return tip && tip->text == kSaveTip && st.Value("status-text") == kSavePrompt;
      },
      "the Save button's tip and prompt");
  display.SavePicture(GetParam() == WindowManager::kNone ? "save_tip" : "save_tip_openbox");
  const WindowState* tip = s.Find(kTipClass);
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(display.IsMapped(tip->xid));
  const ScreenRect screen{0, 0, mirt_test::RealDisplay::kScreenWidth, mirt_test::RealDisplay::kScreenHeight};
  EXPECT_TRUE(screen.Contains(tip->rect.x, tip->rect.y) &&
              screen.Contains(tip->rect.x + tip->rect.width - 1, tip->rect.y + tip->rect.height - 1));
  EXPECT_LE(std::abs(tip->rect.CenterY() - save.CenterY()), kTipReach);
  EXPECT_LE(std::abs(tip->rect.x - save.CenterX()), kTipReach);
  EXPECT_EQ(display.PixelAt(tip->rect.x + 1, tip->rect.y + 1), kTipFill);
  // Down onto the empty MDI client: both go.
  display.MoveTo(save.CenterX(), save.CenterY() + kTipReach * 3);
  display.WaitFor(
      [](const ProgramState& st) { return !st.Find(kTipClass) && st.Value("status-text") == kIdlePrompt; },
      "the tip gone and the idle prompt back");
  ide.End();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, BarTipsRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
