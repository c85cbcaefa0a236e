// Journey: what the screen shows after each of a seeded random walk of
// steps (the main window sized through the server, maximised and restored,
// bars floated and docked again, another program's window mapped over the
// IDE and taken away, the IDE ended and started again with the same
// settings), with a project and its source open, bare and under openbox:
// after each step the screen equals what a whole repaint of every window
// draws, to the pixel. The seed is printed; MIRT_SCREEN_SEED repeats a
// walk. Pictures of a step that differs (the screen, the repainted one,
// the difference in red) land beside the test's other pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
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
using real_ide::kFloatInMainWindowCommand;
using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::WindowManager;
using real_ide::WindowState;

constexpr auto kSeedVariable = "MIRT_SCREEN_SEED";
constexpr int kSteps = 14;
constexpr int kCaptionGrab = 30;  // a point this far into a floating frame's caption
constexpr int kStepWaitMs = 30000;

// Legend: a bar the walk floats and docks, and its window id.
struct Bar {
  const char* name;
  long long id;
};
const Bar kBars[] = {
    {"project", 59142},
    {"output", 59139},
};

// Legend: the steps of the walk.
enum class Step {
  kResize,
  kMaximiseOrRestore,
  kFloatOrDock,
  kFloatInMainWindow,
  kUncover,
  kMenu,
  kDragDocument,
  kRestart,
  kCount
};
const char* const kStepNames[] = {
    "resize", "maximise_or_restore", "float_or_dock", "float_in_main_window", "uncover",
    "menu",   "drag_document",       "restart"};
constexpr int kDocumentCaptionReach = 8;  // a point this far into a document window lies on its caption

// Legend: a walk the test takes without the variable, so that one commit
// gives one answer: its window manager and its seed. The walks after the
// first of each window manager found a fault once.
struct FixedWalk {
  WindowManager wm;
  unsigned seed;
};
const FixedWalk kFixedWalks[] = {
    {WindowManager::kNone, 1106070899u},
    // A float, then a resize: a document's part under the MDI area's
    // scroll bar kept the bar's picture after the bar went.
    {WindowManager::kNone, 265163239u},
    {WindowManager::kOpenbox, 715754008u},
};

// MIRT_SCREEN_SEED=N walks seed N instead (once for each window manager),
// MIRT_SCREEN_SEED=random a new walk.
bool SeedGiven() { return std::getenv(kSeedVariable) != nullptr; }

unsigned Seed(const FixedWalk& walk) {
  const char* s = std::getenv(kSeedVariable);
  if (s && std::string(s) == "random") return std::random_device{}();
  if (s) return static_cast<unsigned>(std::strtoul(s, nullptr, 10));
  return walk.seed;
}

bool FirstOfItsWindowManager(const FixedWalk& walk) {
  for (const FixedWalk& w : kFixedWalks)
    if (w.wm == walk.wm) return w.seed == walk.seed;
  return false;
}

// The innermost shown window at a screen point, the program's windows
// taken front to back (each list of the hook is in front-to-back order);
// nullptr when none.
const WindowState* ShownAt(const ProgramState& s, int x, int y) {
  const WindowState* at = nullptr;
  std::string parent = "0";
  for (bool deeper = true; deeper;) {
    deeper = false;
    for (const WindowState& w : s.windows)
      if (w.parent == parent && w.visible && w.rect.Contains(x, y)) {
        at = &w;
        parent = w.hwnd;
        deeper = true;
        break;
      }
  }
  return at;
}

const WindowState* BarWindow(const ProgramState& s, long long id) {
  for (const WindowState& w : s.windows)
    if (w.id == id && w.parent != "0") return &w;
  return nullptr;
}

// The id of the window that holds the bar: a dock bar's while it is docked
// or floats in its own frame, another while it floats in the main window.
long long Holder(const ProgramState& s, long long id) {
  const WindowState* w = BarWindow(s, id);
  const WindowState* holder = w ? s.ByHandle(w->parent) : nullptr;
  return holder ? holder->id : 0;
}

const WindowState* TopLevelOf(const ProgramState& s, const WindowState* w) {
  while (w && w->parent != "0") w = s.ByHandle(w->parent);
  return w;
}

// Floating in a frame of its own (a bar floating in the main window lies
// in a floating dock bar too, within a document window).
bool Floating(const ProgramState& s, long long id) {
  const WindowState* top = TopLevelOf(s, BarWindow(s, id));
  return Holder(s, id) == AFX_IDW_DOCKBAR_FLOAT && top && top != real_ide::MainWindowOf(s);
}

bool Docked(const ProgramState& s, long long id) {
  const long long holder = Holder(s, id);
  return holder >= AFX_IDW_DOCKBAR_TOP && holder <= AFX_IDW_DOCKBAR_BOTTOM;
}

class ScreenWalk {
 public:
  ScreenWalk(WindowManager wm, unsigned seed, std::string project, std::string suffix)
      : m_wm(wm), m_rng(seed), m_project(std::move(project)), m_suffix(std::move(suffix)) {}

  bool Start() {
    m_ide = std::make_unique<RealIde>(m_wm);
    if (!m_ide->Start({m_project})) return false;
    if (!real_ide::DocumentShown(Display().Sync(), "demo.c") &&
        !m_ide->OpenProjectSources("demo.elf", {"demo.c"}))
      return false;
    Display().SyncRepaintedWhole();  // carets steady from now on
    return true;
  }

  RealDisplay& Display() { return m_ide->Display(); }

  // The screen against a whole repaint of every window: 0 pixels differ.
  void Compare(const std::string& step) {
    const std::string name = "screen_" + std::to_string(m_step) + "_" + step + m_suffix;
    const std::string difference = mirt_test::DifferenceFromWholeRepaint(Display(), name);
    if (!difference.empty()) ADD_FAILURE() << "step " << m_step << " (" << step << "): " << difference;
  }

  void Walk(int steps) {
    Compare("start");
    for (m_step = 1; m_step <= steps && !testing::Test::HasFatalFailure(); ++m_step) {
      const auto step = static_cast<Step>(Pick(static_cast<int>(Step::kCount)));
      const char* name = kStepNames[static_cast<int>(step)];
      std::cout << "step " << m_step << ": " << name << std::endl;
      switch (step) {
        case Step::kResize:
          Resize();
          break;
        case Step::kMaximiseOrRestore:
          MaximiseOrRestore();
          break;
        case Step::kFloatOrDock:
          FloatOrDock(kBars[Pick(static_cast<int>(std::size(kBars)))]);
          break;
        case Step::kFloatInMainWindow:
          FloatInMainWindow(kBars[Pick(static_cast<int>(std::size(kBars)))]);
          break;
        case Step::kUncover:
          Uncover();
          break;
        case Step::kMenu:
          Menu();
          break;
        case Step::kDragDocument:
          DragDocument();
          break;
        case Step::kRestart:
          Restart();
          break;
        case Step::kCount:
          break;
      }
      if (testing::Test::HasFatalFailure()) return;
      Compare(name);
    }
  }

  int End() { return real_ide::AltF4KeepingChanges(Display()); }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

  const WindowState* Main(const ProgramState& s) { return real_ide::MainWindowOf(s); }

  // The main window sized through the server, as xdotool's windowsize does.
  void Resize() {
    const int width = 640 + Pick(RealDisplay::kScreenWidth - 640);
    const int height = 480 + Pick(RealDisplay::kScreenHeight - 480);
    std::cout << "  to " << width << " x " << height << std::endl;
    Display().ResizeWindow(m_ide->MainWindow(), width, height);
    Display().SyncWithWindowManager();
  }

  bool Maximised(const ProgramState& s) {
    const WindowState* main = Main(s);
    return main && main->rect.width >= RealDisplay::kScreenWidth - 20;
  }

  // Under a window manager it is asked, as a task bar does; bare, the main
  // window's own system menu (Alt+Space) does it.
  void MaximiseOrRestore() {
    const bool maximise = !Maximised(Display().Sync());
    std::cout << "  " << (maximise ? "maximise" : "restore") << std::endl;
    if (m_wm == WindowManager::kOpenbox) {
      Display().AskManagerToMaximise(m_ide->MainWindow(), maximise);
    } else {
      m_ide->KeysBackInMain();
      Display().Key("alt+space");
      Display().WaitFor([](const ProgramState& p) { return p.Value("menu") != "-1"; }, "the system menu");
      Display().Key(maximise ? "x" : "r");
    }
    Display().SyncWithWindowManager();
    Display().TryWaitFor([this, maximise](const ProgramState& p) { return Maximised(p) == maximise; },
                         kStepWaitMs);
  }

  // A docked bar floated by a double click on its gripper; a floating one
  // docked again by a double click on its frame's caption.
  void FloatOrDock(const Bar& bar) {
    ProgramState s = Display().Sync();
    const WindowState* w = BarWindow(s, bar.id);
    if (!w || !w->visible || (!Docked(s, bar.id) && !Floating(s, bar.id))) return;
    const bool floating = Floating(s, bar.id);
    std::cout << "  " << bar.name << (floating ? " docked" : " floated") << std::endl;
    if (floating) {
      const WindowState* frame = TopLevelOf(s, w);
      ASSERT_NE(frame, nullptr);
      const int caption = w->rect.y - frame->rect.y;
      Display().DoubleClick(frame->rect.x + kCaptionGrab, frame->rect.y + caption / 2);
    } else {
      m_ide->KeysBackInMain();
      s = Display().Sync();
      w = BarWindow(s, bar.id);
      ASSERT_NE(w, nullptr);
      // Docked along a side the strip runs along its top; along the top
      // or bottom, down its left.
      if (w->rect.height > w->rect.width)
        Display().DoubleClick(w->rect.CenterX(), w->rect.y + kGripperReach);
      else
        Display().DoubleClick(w->rect.x + kGripperReach / 2, w->rect.CenterY());
    }
    Display().WaitFor([&bar, floating](const ProgramState& p) { return Floating(p, bar.id) != floating; },
                      std::string(bar.name) + (floating ? " docked" : " floating"), kStepWaitMs);
    Display().SyncWithWindowManager();
  }

  // The bar's context menu (a right click on its gripper strip): Float In
  // Main Window, checked or not.
  void FloatInMainWindow(const Bar& bar) {
    ProgramState s = Display().Sync();
    const WindowState* w = BarWindow(s, bar.id);
    if (!w || !w->visible || Floating(s, bar.id)) return;
    const bool docked = Docked(s, bar.id);
    m_ide->KeysBackInMain();
    s = Display().Sync();
    w = BarWindow(s, bar.id);
    ASSERT_NE(w, nullptr);
    if (w->rect.width >= w->rect.height && docked)
      Display().Click(w->rect.x + kGripperReach / 2, w->rect.CenterY(), 3);
    else
      Display().Click(w->rect.CenterX(), w->rect.y + kGripperReach, 3);
    ProgramState menu;
    const bool shown = Display().TryWaitFor(
        [](const ProgramState& p) {
          return real_ide::FindMenuItem(real_ide::MenuItems(p), kFloatInMainWindowCommand) != nullptr;
        },
        kStepWaitMs, &menu);
    if (!shown) {
      std::cout << "  " << bar.name << ": no context menu" << std::endl;
      Display().Key("Escape");
      Display().Sync();
      return;
    }
    const std::vector<real_ide::MenuItem> items = real_ide::MenuItems(menu);
    const real_ide::MenuItem* item = real_ide::FindMenuItem(items, kFloatInMainWindowCommand);
    std::cout << "  " << bar.name << (item->checked ? " docked again" : " floated in the main window")
              << std::endl;
    Display().Click(item->rect.CenterX(), item->rect.CenterY());
    Display().WaitFor([](const ProgramState& p) { return p.Value("menu") == "-1"; }, "the menu closed");
    Display().SyncWithWindowManager();
  }

  // Another program's window mapped over the main window, then taken away.
  void Uncover() {
    const ProgramState state = Display().Sync();
    const WindowState* main = Main(state);
    ASSERT_NE(main, nullptr);
    real_ide::ScreenRect area = main->rect;
    area.x += Pick(std::max(1, area.width / 2));
    area.y += Pick(std::max(1, area.height / 2));
    area.width = std::max(40, area.width / 2);
    area.height = std::max(40, area.height / 2);
    const unsigned long cover = Display().MapCover(area);
    Display().Sync();
    Display().UnmapCover(cover);
    Display().SyncWithWindowManager();
  }

  // The View menu opened from the keyboard (while open, the screen shows
  // what a whole repaint draws) and closed again: what it covered shows
  // again.
  void Menu() {
    m_ide->KeysBackInMain();
    Display().Key("alt+v");
    Display().WaitFor([](const ProgramState& p) { return !real_ide::MenuItems(p).empty(); }, "the View menu");
    Compare("menu_open");
    Display().Key("Escape");
    Display().Key("Escape");
    Display().WaitFor([](const ProgramState& p) { return p.Value("menu") == "-1"; }, "the menu closed");
  }

  // The source's document window dragged by its caption, partly out of
  // the main window's client area at times.
  void DragDocument() {
    const ProgramState s = Display().Sync();
    const WindowState* document = nullptr;
    for (const WindowState& w : s.windows)
      if (w.visible && w.parent != "0" && w.text.find("demo.c") != std::string::npos) document = &w;
    const WindowState* main = Main(s);
    if (!document || !main) return;
    const int fromX = document->rect.x + kCaptionGrab, fromY = document->rect.y + kDocumentCaptionReach;
    // Its caption out of sight (beyond the MDI area, or under a bar or
    // another document) is not there to take.
    if (ShownAt(s, fromX, fromY) != document) {
      std::cout << "  its caption out of sight" << std::endl;
      return;
    }
    const int toX = main->rect.x + Pick(main->rect.width), toY = main->rect.y + Pick(main->rect.height);
    std::cout << "  from " << fromX << "," << fromY << " to " << toX << "," << toY << std::endl;
    Display().Drag(fromX, fromY, toX, toY);
    Display().SyncWithWindowManager();
  }

  // Ended and started again with the same settings folder.
  void Restart() {
    ASSERT_EQ(End(), 0);
    ASSERT_TRUE(Start());
  }

  WindowManager m_wm;
  std::mt19937 m_rng;
  std::string m_project, m_suffix;
  std::unique_ptr<RealIde> m_ide;
  int m_step = 0;
};

class ScreenRepaintJourney : public testing::TestWithParam<FixedWalk> {};

TEST_P(ScreenRepaintJourney, EveryStepShowsWhatAWholeRepaintDraws) {
  if (SeedGiven() && !FirstOfItsWindowManager(GetParam())) GTEST_SKIP() << "the seed given walks once";
  const WindowManager wm = GetParam().wm;
  const bool openbox = wm == WindowManager::kOpenbox;
  const unsigned seed = Seed(GetParam());
  std::cout << "screen walk seed " << seed << " (" << kSeedVariable << "=" << seed << " repeats the walk)"
            << std::endl;
  RecordProperty("seed", std::to_string(seed));
  real_ide::FreshConfigFolder config(openbox ? "screenwalk_openbox" : "screenwalk");
  const std::string folder = mirt_test::MakeTempDir("screen walk");
  mirt_test::WriteFile(folder + "/demo.c", mirt_test::kHostDebugProgram);
  const std::string project = mirt_test::WriteFile(folder + "/demo.kpj", mirt_test::kHostDebugProject);
  ScreenWalk walk(wm, seed, project, (openbox ? "_openbox_" : "_bare_") + std::to_string(seed));
  ASSERT_TRUE(walk.Start());
  walk.Walk(kSteps);
  if (HasFatalFailure()) return;
  EXPECT_EQ(walk.End(), 0);
}

// Named by the window manager and the seed: "Bare_1106070899".
std::string WalkName(const testing::TestParamInfo<FixedWalk>& info) {
  return std::string(info.param.wm == WindowManager::kOpenbox ? "Openbox" : "Bare") + "_" +
         std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(Walk, ScreenRepaintJourney, testing::ValuesIn(kFixedWalks), WalkName);

}  // namespace
