// Journey: a bar put in the main window by Float In Main Window (its
// context menu) comes to the front with the keys, maximises as a document
// does, and after the IDE is ended and started again comes back in the
// main window at its place and size, maximised when it was; the screen
// then shows what a whole repaint draws. Bare and under openbox.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/afx/afxres.h"
#include "tests/app_project/real_ide.h"
#include "tests/support/bar_reach.h"
#include "tests/support/host_debug_program.h"
#include "tests/support/screen_compare.h"
#include "tests/support/test_support.h"

namespace {

using mirt_test::kGripperReach;
using mirt_test::kStatusBarReach;
using real_ide::kFloatInMainWindowCommand;
using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::ScreenRect;
using real_ide::WindowManager;
using real_ide::WindowState;

constexpr int kCaptionReach = 8;    // a point this far into a document window lies on its caption
constexpr int kCaptionGrab = 40;    // this far from a caption's left end, clear of its icon
constexpr int kFillSlack = 4;       // a maximised child's client area may miss the MDI area by its edge
constexpr int kRightPresses = 2;    // Right selects the item, at the latest the second opens it
constexpr int kKeyAnswerMs = 5000;  // a key in the tree shows within it

// Legend: the bar, its window id, where its gripper strip lies as it
// stands docked at the start (kTop: along its top edge; kLeft: down its
// left edge), whether a project is opened (the Project bar shows with
// one), and whether the bar is maximised in the main window before the end.
enum class Gripper { kTop, kLeft };
enum class WithProject { kNo, kYes };
enum class Maximised { kNo, kYes };
struct BarCase {
  const char* name;
  long long id;
  Gripper gripper;
  WithProject project;
  Maximised maximised;
};
const BarCase kCases[] = {
    {"output", 59139, Gripper::kLeft, WithProject::kNo, Maximised::kNo},
    {"project", 59142, Gripper::kTop, WithProject::kYes, Maximised::kYes},
};

const WindowState* BarWindow(const ProgramState& s, long long id) {
  for (const WindowState& w : s.windows)
    if (w.id == id && w.parent != "0") return &w;
  return nullptr;
}

// The MDI child that holds the bar floating in the main window, else null.
const WindowState* ChildOf(const ProgramState& s, long long id) {
  const WindowState* bar = BarWindow(s, id);
  const WindowState* dock = bar ? s.ByHandle(bar->parent) : nullptr;
  if (!dock || dock->id != AFX_IDW_DOCKBAR_FLOAT) return nullptr;
  const WindowState* child = s.ByHandle(dock->parent);
  const WindowState* client = child ? s.ByHandle(child->parent) : nullptr;
  return client && client->className == "MDICLIENT" ? child : nullptr;
}

bool InMainWindow(const ProgramState& s, long long id) {
  const WindowState* child = ChildOf(s, id);
  const WindowState* bar = BarWindow(s, id);
  return child && child->visible && bar && bar->visible;
}

// The rectangle relative to the MDI client's top-left corner.
ScreenRect InClient(const ProgramState& s, ScreenRect r) {
  const WindowState* client = s.Find("MDICLIENT");
  if (client) r.x -= client->rect.x, r.y -= client->rect.y;
  return r;
}

// The bar fills the whole MDI area: its child is maximised.
bool FillsMainWindow(const ProgramState& s, long long id) {
  const WindowState* bar = BarWindow(s, id);
  const WindowState* client = s.Find("MDICLIENT");
  return InMainWindow(s, id) && client && std::abs(bar->rect.x - client->rect.x) <= kFillSlack &&
         std::abs(bar->rect.y - client->rect.y) <= kFillSlack &&
         bar->rect.width >= client->rect.width - kFillSlack &&
         bar->rect.height >= client->rect.height - kFillSlack;
}

class MainWindowBarJourney : public testing::TestWithParam<WindowManager> {
 protected:
  std::string Suffix(const BarCase& c) const {
    return std::string("_") + c.name + (GetParam() == WindowManager::kOpenbox ? "_openbox" : "");
  }

  // The bar's context menu (a right click on its gripper strip), then Float In Main Window.
  void FloatInMainWindow(RealIde& ide, const BarCase& c) {
    RealDisplay& display = ide.Display();
    ProgramState s = display.WaitFor(
        [&c](const ProgramState& p) {
          const WindowState* w = BarWindow(p, c.id);
          return w && w->visible && w->rect.width > 0;
        },
        std::string(c.name) + " shown docked");
    const WindowState* main = real_ide::MainWindowOf(s);
    ASSERT_NE(main, nullptr);
    display.Click(main->rect.CenterX(), main->rect.y + main->rect.height - kStatusBarReach);
    ide.KeysBackInMain();
    s = display.Sync();
    const WindowState* w = BarWindow(s, c.id);
    ASSERT_NE(w, nullptr);
    if (c.gripper == Gripper::kLeft)
      display.Click(w->rect.x + kGripperReach / 2, w->rect.CenterY(), 3);
    else
      display.Click(w->rect.CenterX(), w->rect.y + kGripperReach, 3);
    s = display.WaitFor(
        [](const ProgramState& p) {
          return real_ide::FindMenuItem(real_ide::MenuItems(p), kFloatInMainWindowCommand) != nullptr;
        },
        "the bar's context menu");
    const real_ide::MenuItem item =
        *real_ide::FindMenuItem(real_ide::MenuItems(s), kFloatInMainWindowCommand);
    EXPECT_FALSE(item.checked);
    display.Click(item.rect.CenterX(), item.rect.CenterY());
    display.WaitFor([&c](const ProgramState& p) { return InMainWindow(p, c.id); },
                    std::string(c.name) + " in the main window");
  }

  // The child in front holds the keys: they are within the bar.
  void KeysInBar(const BarCase& c) {
    auto within = [&c](const ProgramState& p) {
      const WindowState* bar = BarWindow(p, c.id);
      for (const WindowState* w = p.ByHandle(p.focus); w; w = p.ByHandle(w->parent))
        if (bar && w->hwnd == bar->hwnd) return true;
      return false;
    };
    m_display->WaitFor(within, std::string("the keys in ") + c.name);
  }

  // A double click on the child's caption maximises it.
  void Maximise(const BarCase& c) {
    const ProgramState s = m_display->Sync();
    const WindowState* child = ChildOf(s, c.id);
    ASSERT_NE(child, nullptr);
    m_display->DoubleClick(child->rect.x + kCaptionGrab, child->rect.y + kCaptionReach);
    m_display->WaitFor([&c](const ProgramState& p) { return FillsMainWindow(p, c.id); },
                       std::string(c.name) + " maximised in the main window");
  }

  RealDisplay* m_display = nullptr;
};

TEST_P(MainWindowBarJourney, ABarInTheMainWindowTakesTheKeysAndComesBackThereAfterARestart) {
  const bool openbox = GetParam() == WindowManager::kOpenbox;
  for (const BarCase& c : kCases) {
    SCOPED_TRACE(c.name);
    real_ide::FreshConfigFolder config(std::string("mainwindowbar_") + c.name + (openbox ? "_openbox" : ""));
    const std::string folder = mirt_test::MakeTempDir("main window bar");
    mirt_test::WriteFile(folder + "/demo.c", mirt_test::kHostDebugProgram);
    const std::string project = mirt_test::WriteFile(folder + "/demo.kpj", mirt_test::kHostDebugProject);
    std::vector<std::string> args;
    if (c.project == WithProject::kYes) args.push_back(project);
    ScreenRect placed;
    {
      RealIde ide(GetParam());
      ASSERT_TRUE(ide.Start(args));
      m_display = &ide.Display();
      FloatInMainWindow(ide, c);
      if (HasFatalFailure()) return;
      KeysInBar(c);
      if (c.project == WithProject::kYes) {
        // The next keys land in the tree: Home, then Right opens the project's item.
        auto sources = [](const ProgramState& p) {
          ScreenRect group;
          return real_ide::Reported(p, "project-tree-item", "Sources", group);
        };
        m_display->Key("Home");
        for (int press = 0; press < kRightPresses && !sources(m_display->Sync()); ++press) {
          m_display->Key("Right");
          m_display->TryWaitFor(sources, kKeyAnswerMs);
        }
        m_display->WaitFor(sources, "the Sources group shown by the keys");
      }
      ProgramState s = m_display->Sync();
      const WindowState* child = ChildOf(s, c.id);
      ASSERT_NE(child, nullptr);
      placed = InClient(s, child->rect);
      EXPECT_EQ(mirt_test::DifferenceFromWholeRepaint(*m_display, "main_window_bar_floated" + Suffix(c)), "");
      if (c.maximised == Maximised::kYes) {
        Maximise(c);
        KeysInBar(c);
        EXPECT_EQ(mirt_test::DifferenceFromWholeRepaint(*m_display, "main_window_bar_maximised" + Suffix(c)),
                  "");
      }
      m_display->SavePicture("main_window_bar_before_end" + Suffix(c));
      s = m_display->Sync();
      const WindowState* main = real_ide::MainWindowOf(s);
      ASSERT_NE(main, nullptr);
      m_display->Click(main->rect.CenterX(), main->rect.y + main->rect.height - kStatusBarReach);
      ASSERT_EQ(real_ide::AltF4KeepingChanges(*m_display), 0);
    }
    RealIde again(GetParam());
    ASSERT_TRUE(again.Start());
    m_display = &again.Display();
    const bool maximised = c.maximised == Maximised::kYes;
    ProgramState s = m_display->WaitFor(
        [&c, maximised](const ProgramState& p) {
          return InMainWindow(p, c.id) && (!maximised || FillsMainWindow(p, c.id));
        },
        std::string(c.name) + " in the main window again");
    if (c.project == WithProject::kYes)
      s = m_display->WaitFor(
          [](const ProgramState& p) {
            ScreenRect root;
            return real_ide::Reported(p, "project-tree-item", "demo.elf", root);
          },
          "the project in the tree");
    if (!maximised) {
      const WindowState* child = ChildOf(s, c.id);
      ASSERT_NE(child, nullptr);
      EXPECT_EQ(InClient(s, child->rect), placed);
    }
    m_display->SavePicture("main_window_bar_restarted" + Suffix(c));
    EXPECT_EQ(mirt_test::DifferenceFromWholeRepaint(*m_display, "main_window_bar_restarted" + Suffix(c)), "");
    const ProgramState now = m_display->Sync();  // keeps the window found in it
    const WindowState* main = real_ide::MainWindowOf(now);
    ASSERT_NE(main, nullptr);
    m_display->Click(main->rect.CenterX(), main->rect.y + main->rect.height - kStatusBarReach);
    EXPECT_EQ(real_ide::AltF4KeepingChanges(*m_display), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, MainWindowBarJourney,
                         testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         [](const testing::TestParamInfo<WindowManager>& info) {
                           return info.param == WindowManager::kNone ? std::string("Bare")
                                                                     : std::string("Openbox");
                         });

}  // namespace
