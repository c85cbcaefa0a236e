// Journey: the Project bar floated by a double click on its gripper comes
// back floating after the IDE is closed and started again: its frame is
// shown, mapped and above the main frame where it was left, with a window
// manager and without.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/afx/afxres.h"
#include "tests/app_project/real_ide.h"
#include "tests/support/bar_reach.h"
#include "tests/support/host_debug_program.h"
#include "tests/support/test_support.h"

namespace {

using mirt_test::kGripperReach;
using mirt_test::kStatusBarReach;
using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::WindowManager;
using real_ide::WindowState;

constexpr long long kProjectBar = 59142, kProjectTree = 3097;
constexpr int kFocusWaitMs = 60000;
constexpr int kFloatWaitMs = 30000;  // a double click on the gripper floats the bar within it
constexpr int kCaptionGrab = 30;     // a point this far into a floating frame's caption moves it
constexpr int kParkSlack = 24;       // how far a dragged frame may stand from where the pointer put it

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
  return real_ide::AltF4KeepingChanges(display);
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

// The bytes the editor of demo.c holds ("document <modified> <bytes> ...").
long long DemoBytes(const ProgramState& s) {
  for (const auto& [key, rest] : s.values)
    if (key == "document" && rest.find("demo.c") != std::string::npos) {
      int modified = 0;
      long long bytes = -1;
      std::istringstream(rest) >> modified >> bytes;
      return bytes;
    }
  return -1;
}

// A letter typed once the keys should be in demo.c's editor lands there
// (the editor's text one byte longer), not in the tree.
void TypedLetterLandsInDemo(RealDisplay& display, const std::string& letter, const std::string& what) {
  const long long before = DemoBytes(display.Sync());
  ASSERT_GE(before, 0) << what;
  display.Type(letter);
  display.WaitFor([before](const ProgramState& p) { return DemoBytes(p) == before + 1; },
                  "the letter " + letter + " in demo.c's editor " + what);
}

// Enter on a source in the floating tree opens it with the keys: the next
// letter lands in its editor; a double click on the source already in
// front gives the keys back to it too.
TEST_P(FloatingBarJourney, ASourceOpenedFromTheFloatingTreeTakesTheKeys) {
  const bool openbox = GetParam() == WindowManager::kOpenbox;
  real_ide::FreshConfigFolder config(openbox ? "floatingopen_openbox" : "floatingopen");
  const std::string folder = mirt_test::MakeTempDir("floating open");
  mirt_test::WriteFile(folder + "/demo.c", mirt_test::kHostDebugProgram);
  const std::string project = mirt_test::WriteFile(folder + "/demo.kpj", mirt_test::kHostDebugProject);
  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start({project}));
  RealDisplay& display = ide.Display();
  FloatProjectBar(display);
  ProgramState s = display.Sync();
  real_ide::ScreenRect root;
  ASSERT_TRUE(real_ide::Reported(s, "project-tree-item", "demo.elf", root));
  const WindowState* frame = FloatTopLevel(s, kProjectBar);
  ASSERT_NE(frame, nullptr);
  const unsigned long focused = display.HasInputFocus(frame->xid) ? frame->xid : ide.MainWindow();
  ASSERT_TRUE(ide.ClickFor(
      focused, root,
      [](const ProgramState& p) {
        const WindowState* tree = p.Find("SysTreeView32", kProjectTree);
        return tree && p.focus == tree->hwnd;
      },
      "the keys in the floating tree"));
  display.Key("Home");
  display.Key("Right");  // the root opens
  display.WaitFor(
      [](const ProgramState& p) {
        real_ide::ScreenRect group;
        return real_ide::Reported(p, "project-tree-item", "Sources", group);
      },
      "the Sources group");
  display.Key("Down");
  display.Key("Right");  // "Sources" opens
  display.Key("Down");
  display.Key("Return");
  display.WaitFor([](const ProgramState& p) { return real_ide::DocumentShown(p, "demo.c"); },
                  "demo.c's editor");
  TypedLetterLandsInDemo(display, "x", "after Enter");
  TypedLetterLandsInDemo(display, "y", "a second letter");
  display.SavePicture(openbox ? "floating_open_enter_openbox" : "floating_open_enter");
  // The keys back in the tree, then a double click on the source in front.
  s = display.Sync();
  real_ide::ScreenRect item;
  ASSERT_TRUE(real_ide::Reported(s, "project-tree-item", "demo.c", item));
  display.DoubleClick(item.CenterX(), item.CenterY());
  display.WaitFor(
      [](const ProgramState& p) {
        const WindowState* tree = p.Find("SysTreeView32", kProjectTree);
        return tree && p.focus != tree->hwnd && real_ide::DocumentShown(p, "demo.c");
      },
      "the keys out of the tree after the double click");
  TypedLetterLandsInDemo(display, "z", "after a double click on it in front");
  s = display.Sync();
  EXPECT_TRUE(real_ide::Reported(s, "project-tree-item", "demo.c", item))
      << "the source stays in the project";
}

// ---- Every bar floated, hidden and shown by View and by its frame ----

// Legend: the bar's window id, its View command, whether a debug session
// must run for View to offer it, where its gripper strip lies (kTop: along
// its top edge; kLeft: along its left edge), and where its floating frame
// is parked after its walk (its top-left corner), clear of the grippers of
// the bars still docked.
enum class Gripper { kTop, kLeft };
enum class NeedsSession { kNo, kYes };
struct BarCase {
  const char* name;
  long long bar, view;
  NeedsSession session;
  Gripper gripper;
  int parkX, parkY;
};
const BarCase kBarCases[] = {
    {"project", 59142, 32817, NeedsSession::kNo, Gripper::kTop, 330, 80},
    {"output", 59139, 32771, NeedsSession::kNo, Gripper::kLeft, 330, 420},
    {"toolbar", AFX_IDW_TOOLBAR, ID_VIEW_TOOLBAR, NeedsSession::kNo, Gripper::kLeft, 330, 300},
    {"variables", 59138, 32772, NeedsSession::kYes, Gripper::kTop, 650, 80},
    {"callstack", 59140, 32773, NeedsSession::kYes, Gripper::kTop, 650, 420},
};
constexpr auto kMakeCommand = "32794", kStepOverCommand = "32780";
constexpr int kDebugWaitMs = 60000;
constexpr int kExitQuestions = 3;  // at most: the debugger's end, the project's changes, a document's

class BarSteps {
 public:
  BarSteps(RealIde& ide, std::string suffix) : m_display(ide.Display()), m_suffix(std::move(suffix)) {}

  // The keys to the main window: a click on its status bar.
  void KeysToMain() {
    ProgramState s = m_display.Sync();
    const WindowState* main = FloatMainWindow(s);
    ASSERT_NE(main, nullptr);
    m_display.Click(main->rect.CenterX(), main->rect.y + main->rect.height - kStatusBarReach);
    m_display.WaitFor(
        [this](const ProgramState& p) {
          const WindowState* m = FloatMainWindow(p);
          return m && m->xid != 0 && m_display.HasInputFocus(m->xid) && p.Value("menu") == kNoMenu;
        },
        "the keys at the main window", kFocusWaitMs);
  }

  // The View menu opened; the item of `command` as it shows.
  real_ide::MenuItem OpenView(long long command) {
    KeysToMain();
    m_display.Key("alt+v");
    ProgramState s = m_display.WaitFor(
        [command](const ProgramState& p) {
          return real_ide::FindMenuItem(real_ide::MenuItems(p), command) != nullptr;
        },
        "the View menu");
    return *real_ide::FindMenuItem(real_ide::MenuItems(s), command);
  }

  void CloseMenu() {
    for (int level = 0; level < 2 && m_display.Sync().Value("menu") != kNoMenu; ++level)
      m_display.Key("Escape");
    m_display.WaitFor([](const ProgramState& p) { return p.Value("menu") == kNoMenu; }, "the menu closed");
  }

  // The check the View menu shows for the bar.
  bool ViewChecked(const BarCase& c) {
    real_ide::MenuItem item = OpenView(c.view);
    CloseMenu();
    return item.checked;
  }

  // A click on the bar's View item.
  void ToggleByView(const BarCase& c) {
    real_ide::MenuItem item = OpenView(c.view);
    EXPECT_FALSE(item.greyed) << c.name;
    m_display.Click(item.rect.CenterX(), item.rect.CenterY());
    m_display.WaitFor([](const ProgramState& p) { return p.Value("menu") == kNoMenu; }, "the menu closed");
  }

  // The bar shown on the screen in its frame (the main one when docked),
  // or gone from it with its frame: no empty floating frame stays.
  ProgramState WaitShown(const BarCase& c, bool shown, const std::string& what) {
    return m_display.WaitFor(
        [this, &c, shown](const ProgramState& p) {
          const WindowState* bar = FloatWindow(p, c.bar);
          const WindowState* top = FloatTopLevel(p, c.bar);
          if (!bar || !top) return false;
          const bool frameOnScreen = top->visible && top->xid != 0 && m_display.IsMapped(top->xid);
          return shown ? bar->visible && frameOnScreen : !frameOnScreen;
        },
        std::string(c.name) + ": " + what);
  }

  // Floats the shown bar by a double click on its gripper.
  ProgramState Float(const BarCase& c) {
    ProgramState s = WaitShown(c, true, "shown docked");
    KeysToMain();
    s = m_display.Sync();
    const WindowState* bar = FloatWindow(s, c.bar);
    EXPECT_NE(bar, nullptr);
    if (!bar) return s;
    if (c.gripper == Gripper::kTop)
      m_display.DoubleClick(bar->rect.CenterX(), bar->rect.y + kGripperReach);
    else
      m_display.DoubleClick(bar->rect.x + kGripperReach / 2, bar->rect.CenterY());
    s = m_display.WaitFor(
        [&c](const ProgramState& p) {
          const WindowState* top = FloatTopLevel(p, c.bar);
          return FloatDockSide(p, c.bar) == AFX_IDW_DOCKBAR_FLOAT && top && top->visible;
        },
        std::string(c.name) + " floating", kFloatWaitMs);
    return WaitShown(c, true, "floating on the screen");
  }

  // A click on the floating frame's own close box (the right end of its caption).
  void CloseFrame(const BarCase& c) {
    ProgramState s = m_display.Sync();
    const WindowState* frame = FloatTopLevel(s, c.bar);
    const WindowState* bar = FloatWindow(s, c.bar);
    ASSERT_TRUE(frame && bar);
    const int caption = bar->rect.y - frame->rect.y;  // border and caption above the bar
    ASSERT_GT(caption, 0);
    m_display.Click(frame->rect.x + frame->rect.width - 1 - caption / 2, frame->rect.y + caption / 2);
  }

  // The floating frame dragged by its caption to its parking place.
  void Park(const BarCase& c) {
    ProgramState s = m_display.Sync();
    const WindowState* frame = FloatTopLevel(s, c.bar);
    const WindowState* bar = FloatWindow(s, c.bar);
    ASSERT_TRUE(frame && bar);
    const int caption = bar->rect.y - frame->rect.y;
    const int grabX = frame->rect.x + kCaptionGrab, grabY = frame->rect.y + caption / 2;
    m_display.Drag(grabX, grabY, c.parkX + kCaptionGrab, c.parkY + caption / 2);
    m_display.WaitFor(
        [&c](const ProgramState& p) {
          const WindowState* top = FloatTopLevel(p, c.bar);
          return top && std::abs(top->rect.x - c.parkX) <= kParkSlack &&
                 std::abs(top->rect.y - c.parkY) <= kParkSlack;
        },
        std::string(c.name) + " parked");
  }

  void Picture(const BarCase& c, const std::string& step) {
    m_display.SavePicture(std::string("bars_") + c.name + "_" + step + m_suffix);
  }

  // Float, hide and show by View, close by the frame, show by View.
  void Walk(const BarCase& c) {
    SCOPED_TRACE(c.name);
    if (!FloatWindow(m_display.Sync(), c.bar) || !FloatWindow(m_display.Sync(), c.bar)->visible)
      ToggleByView(c);
    Float(c);
    EXPECT_TRUE(ViewChecked(c));
    Picture(c, "floating");
    ToggleByView(c);
    WaitShown(c, false, "hidden by View with its frame");
    EXPECT_FALSE(ViewChecked(c));
    Picture(c, "hidden_by_view");
    ToggleByView(c);
    WaitShown(c, true, "shown again by View with its frame");
    EXPECT_TRUE(ViewChecked(c));
    CloseFrame(c);
    WaitShown(c, false, "gone with its closed frame");
    EXPECT_FALSE(ViewChecked(c));
    Picture(c, "frame_closed");
    ToggleByView(c);
    WaitShown(c, true, "back by View after its frame was closed");
    EXPECT_TRUE(ViewChecked(c));
    Picture(c, "back");
    Park(c);
  }

  // File > Exit (Up from the menu's first item wraps to its last), each
  // question on the way (end the debugger, keep the project's changes)
  // answered by its default button; the exit status.
  int Exit() {
    KeysToMain();
    m_display.Key("alt+f");
    m_display.Key("Up");
    m_display.Key("Return");
    for (int question = 0; question < kExitQuestions; ++question) {
      if (m_display.WaitForExitOr([](const ProgramState& p) { return p.Find("#32770") != nullptr; },
                                  "a question before the end"))
        break;
      const ProgramState s = m_display.Sync();
      m_display.WaitForKeysIn(s.Find("#32770")->xid, "the keys in the question");
      m_display.Key("Return");
      if (m_display.WaitForExitOr([](const ProgramState& p) { return p.Find("#32770") == nullptr; },
                                  "the question gone"))
        break;
    }
    return m_display.ProgramRunning() ? -1 : m_display.ProgramExitStatus();
  }

  void StartSession() {
    ProgramState s = m_display.Sync();
    real_ide::ScreenRect button;
    ASSERT_TRUE(real_ide::Reported(s, "toolbar-button", kMakeCommand, button));
    m_display.Click(button.CenterX(), button.CenterY());
    s = m_display.WaitFor(
        [](const ProgramState& p) {
          return p.Value("build-pane-last-line").find("Build terminated") != std::string::npos;
        },
        "the build's end", real_ide::kBuildWaitMs);
    ASSERT_NE(s.Value("build-pane-last-line").find("successfully"), std::string::npos);
    ASSERT_TRUE(real_ide::Reported(s, "toolbar-button", kStepOverCommand, button));
    m_display.Click(button.CenterX(), button.CenterY());
    m_display.WaitFor([](const ProgramState& p) { return p.Value("debug-session") == "1"; },
                      "the debug session", kDebugWaitMs);
  }

 private:
  RealDisplay& m_display;
  std::string m_suffix;
};

// For every bar: floated, hidden and shown by View, its frame closed by its
// own close box and the bar shown by View: the frame goes and comes with
// its bar, and the View menu's check follows. After a restart the bars
// shown come back floating with their frames, and the one hidden last
// comes back hidden, with no empty frame on the screen, and View shows it.
TEST_P(FloatingBarJourney, EveryFloatingBarGoesAndComesWithItsFrameByViewAndByItsCloseBox) {
  const bool openbox = GetParam() == WindowManager::kOpenbox;
  const std::string suffix = openbox ? "_openbox" : "";
  real_ide::FreshConfigFolder config(openbox ? "floatingbars_openbox" : "floatingbars");
  const std::string folder = mirt_test::MakeTempDir("floating bars \xc3\xa4");
  mirt_test::WriteFile(folder + "/demo.c", mirt_test::kHostDebugProgram);
  const std::string project =
      mirt_test::WriteFile(folder + "/demo \xd0\xbf.kpj", mirt_test::kHostDebugProject);
  const BarCase& hiddenLast = kBarCases[1];  // the output bar, hidden by View before the end
  {
    RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start({project}));
    BarSteps steps(ide, suffix);
    bool session = false;
    for (const BarCase& c : kBarCases) {
      if (c.session == NeedsSession::kYes && !session) {
        steps.StartSession();
        session = true;
      }
      steps.Walk(c);
      if (HasFatalFailure()) return;
    }
    steps.ToggleByView(hiddenLast);
    steps.WaitShown(hiddenLast, false, "hidden by View before the end");
    ASSERT_EQ(steps.Exit(), 0);
  }
  RealIde again(GetParam());
  ASSERT_TRUE(again.Start());
  BarSteps steps(again, suffix);
  for (const BarCase& c : kBarCases) {
    if (c.session == NeedsSession::kYes || &c == &hiddenLast) continue;
    SCOPED_TRACE(c.name);
    ProgramState s = steps.WaitShown(c, true, "floating again after the restart");
    EXPECT_EQ(FloatDockSide(s, c.bar), AFX_IDW_DOCKBAR_FLOAT);
    EXPECT_TRUE(steps.ViewChecked(c));
  }
  // No empty frame: every top-level window shown is the main one or holds a shown bar.
  ProgramState s = again.Display().Sync();
  again.Display().SavePicture("bars_restarted" + suffix);
  for (const BarCase& c : kBarCases) {
    const WindowState* top = FloatTopLevel(s, c.bar);
    const WindowState* bar = FloatWindow(s, c.bar);
    if (top && top->visible && top != FloatMainWindow(s)) {
      EXPECT_TRUE(bar && bar->visible) << c.name << ": an empty frame '" << top->text << "'";
    }
  }
  EXPECT_FALSE(steps.ViewChecked(hiddenLast));
  steps.ToggleByView(hiddenLast);
  s = steps.WaitShown(hiddenLast, true, "shown by View after the restart");
  EXPECT_EQ(FloatDockSide(s, hiddenLast.bar), AFX_IDW_DOCKBAR_FLOAT);
  EXPECT_TRUE(steps.ViewChecked(hiddenLast));
  again.Display().SavePicture("bars_restarted_output_back" + suffix);
  EXPECT_EQ(steps.Exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, FloatingBarJourney,
                         testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         [](const testing::TestParamInfo<WindowManager>& info) {
                           return info.param == WindowManager::kNone ? std::string("Bare")
                                                                     : std::string("Openbox");
                         });

}  // namespace
