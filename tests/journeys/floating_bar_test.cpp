// Journey: the Project bar floated by a double click on its gripper comes
// back floating after the IDE is closed and started again: its frame is
// shown, mapped and above the main frame where it was left, with a window
// manager and without.
#include <gtest/gtest.h>

#include <string>

#include "platform/afx/afxres.h"
#include "tests/app_project/real_ide.h"
#include "tests/support/host_debug_program.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::WindowManager;
using real_ide::WindowState;

constexpr long long kProjectBar = 59142;
constexpr int kGripperReach = 8;    // a point this far into a bar lies on its gripper strip
constexpr int kStatusBarReach = 6;  // a point this far above the main window's bottom lies on its status bar
constexpr int kFocusWaitMs = 60000;
constexpr int kFloatWaitMs = 30000;  // a double click on the gripper floats the bar within it

const WindowState* FloatWindow(const ProgramState& s, long long id) {
  for (const WindowState& w : s.windows)
    if (w.id == id && w.parent != "0") return &w;
  return nullptr;
}

// The id of the dock bar that holds the window with this id (0: none).
long long FloatDockSide(const ProgramState& s, long long id) {
  const WindowState* w = FloatWindow(s, id);
  const WindowState* dock = w ? s.ByHandle(w->parent) : nullptr;
  return dock ? dock->id : 0;
}

// The top-level window that holds the bar (its floating frame when it floats).
const WindowState* FloatTopLevel(const ProgramState& s, long long id) {
  const WindowState* w = FloatWindow(s, id);
  while (w && w->parent != "0") w = s.ByHandle(w->parent);
  return w;
}

const WindowState* FloatMainWindow(const ProgramState& s) {
  for (const WindowState& w : s.windows)
    if (w.parent == "0" && w.visible && w.text.rfind("MIRT", 0) == 0) return &w;
  return nullptr;
}

// Alt+F4 on the main window, keeping the project's changes when the IDE asks; the exit status.
int FloatClose(RealDisplay& display, const WindowState& main) {
  display.Click(main.rect.CenterX(),
                main.rect.y + main.rect.height - kStatusBarReach);  // the keys to the main window
  display.Key("alt+F4");
  // The IDE may first ask whether to keep the project's changes.
  if (!display.WaitForExitOr([](const ProgramState& p) { return p.Find("#32770") != nullptr; },
                             "the question to keep the project's changes")) {
    display.Key("Return");
    display.WaitForExit();
  }
  return display.ProgramRunning() ? -1 : display.ProgramExitStatus();
}

// The bar's floating frame shown, mapped and stacked above the main frame.
bool FloatFrameAboveMain(RealDisplay& display, const ProgramState& s) {
  const WindowState* frame = FloatTopLevel(s, kProjectBar);
  const WindowState* main = FloatMainWindow(s);
  return FloatDockSide(s, kProjectBar) == AFX_IDW_DOCKBAR_FLOAT && frame && main && frame != main &&
         frame->visible && frame->xid != 0 && display.IsMapped(frame->xid) &&
         display.IsStackedAbove(frame->xid, main->xid);
}

class FloatingBarJourney : public testing::TestWithParam<WindowManager> {};

TEST_P(FloatingBarJourney, TheFloatedProjectBarShowsAboveTheMainFrameAfterARestart) {
  real_ide::FreshConfigFolder config("floatingbar");
  const std::string folder = mirt_test::MakeTempDir("floating bar ä");
  mirt_test::WriteFile(folder + "/demo.c", mirt_test::kHostDebugProgram);
  const std::string project = mirt_test::WriteFile(folder + "/demo.kpj", mirt_test::kHostDebugProject);
  real_ide::ScreenRect floated;
  {
    RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start({project}));
    RealDisplay& display = ide.Display();
    ProgramState s = display.WaitFor(
        [](const ProgramState& p) {
          const WindowState* w = FloatWindow(p, kProjectBar);
          return w && w->visible && w->rect.width > 0;
        },
        "the Project bar");
    ASSERT_EQ(FloatDockSide(s, kProjectBar), AFX_IDW_DOCKBAR_LEFT);
    // The keys to the main window first: a window manager may take a click
    // on an inactive window for itself.
    const WindowState* started = FloatMainWindow(s);
    ASSERT_NE(started, nullptr);
    display.Click(started->rect.CenterX(), started->rect.y + started->rect.height - kStatusBarReach);
    s = display.WaitFor(
        [&display](const ProgramState& p) {
          const WindowState* main = FloatMainWindow(p);
          return main && main->xid != 0 && display.HasInputFocus(main->xid);
        },
        "the keys at the main window", kFocusWaitMs);
    // A double click on the gripper floats the bar.
    const WindowState* bar = FloatWindow(s, kProjectBar);
    ASSERT_NE(bar, nullptr);
    display.DoubleClick(bar->rect.CenterX(), bar->rect.y + kGripperReach);
    display.WaitFor(
        [](const ProgramState& p) { return FloatDockSide(p, kProjectBar) != AFX_IDW_DOCKBAR_LEFT; },
        "the Project bar undocked", kFloatWaitMs);
    s = display.WaitFor([&display](const ProgramState& p) { return FloatFrameAboveMain(display, p); },
                        "the Project bar floating above the main frame");
    display.SavePicture("project_bar_floating");
    floated = FloatTopLevel(s, kProjectBar)->rect;
    const WindowState* main = FloatMainWindow(s);
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(FloatClose(display, *main), 0);
  }

  RealIde again(GetParam());
  ASSERT_TRUE(again.Start());
  RealDisplay& display = again.Display();
  ProgramState s =
      display.WaitFor([&display](const ProgramState& p) { return FloatFrameAboveMain(display, p); },
                      "the Project bar floating above the main frame again");
  display.SavePicture("project_bar_restarted");
  const WindowState* bar = FloatWindow(s, kProjectBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->visible);
  // Where it was left, not moved by its frame's border and caption.
  const real_ide::ScreenRect restored = FloatTopLevel(s, kProjectBar)->rect;
  EXPECT_EQ(restored.x, floated.x);
  EXPECT_EQ(restored.y, floated.y);
  EXPECT_EQ(FloatClose(display, *FloatMainWindow(s)), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, FloatingBarJourney,
                         testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         [](const testing::TestParamInfo<WindowManager>& info) {
                           return info.param == WindowManager::kNone ? std::string("Bare")
                                                                     : std::string("Openbox");
                         });

}  // namespace
