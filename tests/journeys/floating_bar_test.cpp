// Journey: the Project bar floated by a double click on its gripper comes
// back floating after the IDE is closed and started again: its frame is
// shown, mapped and above the main frame where it was left, with a window
// manager and without.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

constexpr long long kProjectBar = 59142, kProjectTree = 3097;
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

// Floats the shown Project bar by double clicks on its gripper, the keys
// first at the main window; the state once its frame stands above the
// main frame.
ProgramState FloatProjectBar(RealDisplay& display) {
  ProgramState s = display.WaitFor(
      [](const ProgramState& p) {
        const WindowState* w = FloatWindow(p, kProjectBar);
        return w && w->visible && w->rect.width > 0;
      },
      "the Project bar");
  EXPECT_EQ(FloatDockSide(s, kProjectBar), AFX_IDW_DOCKBAR_LEFT);
  // The keys to the main window first: a window manager may take a click
  // on an inactive window for itself.
  const WindowState* started = FloatMainWindow(s);
  if (!started) {
    ADD_FAILURE() << "no main window";
    return s;
  }
  display.Click(started->rect.CenterX(), started->rect.y + started->rect.height - kStatusBarReach);
  s = display.WaitFor(
      [&display](const ProgramState& p) {
        const WindowState* main = FloatMainWindow(p);
        return main && main->xid != 0 && display.HasInputFocus(main->xid);
      },
      "the keys at the main window", kFocusWaitMs);
  // A double click on the gripper floats the bar.
  const WindowState* bar = FloatWindow(s, kProjectBar);
  if (!bar) {
    ADD_FAILURE() << "no Project bar";
    return s;
  }
  display.DoubleClick(bar->rect.CenterX(), bar->rect.y + kGripperReach);
  display.WaitFor([](const ProgramState& p) { return FloatDockSide(p, kProjectBar) != AFX_IDW_DOCKBAR_LEFT; },
                  "the Project bar undocked", kFloatWaitMs);
  return display.WaitFor([&display](const ProgramState& p) { return FloatFrameAboveMain(display, p); },
                         "the Project bar floating above the main frame");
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
    ProgramState s = FloatProjectBar(display);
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

// Legend: keys pressed one after the other in the floating bar, and the
// menu state they leave ("hot item of the bar" and, with a menu open, its
// hot item).
struct MenuKeys {
  std::vector<std::string> keys;
  const char* menu;
};
// Without a document the bar holds File, Project, View, Debug and Help (F10
// is the IDE's Step Over, not a menu key).
const MenuKeys kMenuKeys[] = {
    {{"alt+f"}, "0 0"},           // Alt with File's letter: File open, its first item hot
    {{"alt", "Down"}, "0 0"},     // a lone Alt highlights File; Down opens it
    {{"alt", "Right"}, "1"},      // a lone Alt highlights File; Right moves to Project
    {{"alt+p", "Right"}, "2 0"},  // Project open; Right opens View, the next menu
};
constexpr auto kNoMenu = "-1";

// Each of the keys above, with the keys in the floating Project bar's
// tree, reaches the main frame's menu; Esc leaves the keys in the tree.
void MenuKeysFromTheFloatingBar(RealIde& ide, const std::string& picture) {
  RealDisplay& display = ide.Display();
  for (const MenuKeys& keys : kMenuKeys) {
    SCOPED_TRACE(keys.keys.front());
    ProgramState s = display.Sync();
    const WindowState* tree = s.Find("SysTreeView32", kProjectTree);
    ASSERT_NE(tree, nullptr);
    const std::string treeHandle = tree->hwnd;
    const WindowState* frame = FloatTopLevel(s, kProjectBar);
    ASSERT_NE(frame, nullptr);
    // The click goes once the window manager has given the keys to the
    // program: to the floating frame, or else to the main window.
    const unsigned long focused = display.HasInputFocus(frame->xid) ? frame->xid : ide.MainWindow();
    ASSERT_TRUE(ide.ClickFor(
        focused, tree->rect,
        [&](const ProgramState& p) { return p.focus == treeHandle && p.Value("menu") == kNoMenu; },
        "the keys in the floating tree"));
    for (const std::string& key : keys.keys) display.Key(key);
    s = display.WaitFor([&](const ProgramState& p) { return p.Value("menu") == keys.menu; },
                        std::string("the menu state ") + keys.menu);
    display.SavePicture(picture + "_" + keys.keys.front());
    for (int level = 0; level < 2 && s.Value("menu") != kNoMenu; ++level) {
      display.Key("Escape");
      s = display.Sync();
    }
    s = display.WaitFor([&](const ProgramState& p) { return p.Value("menu") == kNoMenu; },
                        "the menus closed");
    EXPECT_EQ(s.focus, treeHandle);
  }
}

// The Project bar floated, its tree with the keys: Alt with a letter and a
// lone Alt work the main frame's menu, as they do docked; and so
// again after a restart brought the bar back floating.
TEST_P(FloatingBarJourney, AltKeysInTheFloatingProjectBarWorkTheMainMenu) {
  const bool openbox = GetParam() == WindowManager::kOpenbox;
  real_ide::FreshConfigFolder config(openbox ? "floatingkeys_openbox" : "floatingkeys");
  const std::string folder = mirt_test::MakeTempDir("floating keys \xc3\xa4");
  mirt_test::WriteFile(folder + "/demo.c", mirt_test::kHostDebugProgram);
  const std::string project =
      mirt_test::WriteFile(folder + "/demo \xc3\xb6.kpj", mirt_test::kHostDebugProject);
  {
    RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start({project}));
    FloatProjectBar(ide.Display());
    MenuKeysFromTheFloatingBar(ide, openbox ? "floating_keys_openbox" : "floating_keys");
    const ProgramState s = ide.Display().Sync();
    ASSERT_NE(FloatMainWindow(s), nullptr);
    ASSERT_EQ(FloatClose(ide.Display(), *FloatMainWindow(s)), 0);
  }
  RealIde again(GetParam());
  ASSERT_TRUE(again.Start());
  RealDisplay& display = again.Display();
  display.WaitFor([&display](const ProgramState& p) { return FloatFrameAboveMain(display, p); },
                  "the Project bar floating again");
  MenuKeysFromTheFloatingBar(again, openbox ? "floating_keys_again_openbox" : "floating_keys_again");
  EXPECT_EQ(FloatClose(display, *FloatMainWindow(display.Sync())), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, FloatingBarJourney,
                         testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         [](const testing::TestParamInfo<WindowManager>& info) {
                           return info.param == WindowManager::kNone ? std::string("Bare")
                                                                     : std::string("Openbox");
                         });

}  // namespace
