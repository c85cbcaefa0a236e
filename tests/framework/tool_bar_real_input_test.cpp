// Tool bars driven with real pointer input on a private X server: hovering
// and clicking a button runs its command once, and in customise mode a
// button dragged onto the other bar moves there; a button's tip shows by
// the pointer and keeps the place and size the layer gave it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/real_input.h"
#include "tests/support/test_support.h"

// After the toolkit's headers: Xlib's Status macro breaks them.
#include <X11/Xlib.h>

using mirt_test::ProgramState;
using mirt_test::RealDisplay;
using mirt_test::ScreenRect;
using mirt_test::WindowManager;

namespace {

constexpr unsigned kStandard = 0xE810, kMore = 0xE811;
constexpr unsigned kIdNew = 100, kIdOpen = 101, kIdPrint = 103;
constexpr unsigned kHotBit = 0x2000000;

struct Button {
  unsigned bar;
  int index;
  unsigned id;
  ScreenRect rect;
  unsigned style;
};

std::vector<Button> Buttons(const ProgramState& s) {
  std::vector<Button> out;
  for (const auto& [key, value] : s.values) {
    if (key != "button") continue;
    std::istringstream in(value);
    Button b{};
    in >> b.bar >> b.index >> b.id >> b.rect.x >> b.rect.y >> b.rect.width >> b.rect.height >> std::hex >>
        b.style;
    out.push_back(b);
  }
  return out;
}

const Button* Find(const std::vector<Button>& buttons, unsigned bar, unsigned id) {
  for (const Button& b : buttons)
    if (b.bar == bar && b.id == id) return &b;
  return nullptr;
}

std::vector<unsigned> Ids(const std::vector<Button>& buttons, unsigned bar) {
  std::vector<unsigned> ids;
  for (const Button& b : buttons)
    if (b.bar == bar) ids.push_back(b.id);
  return ids;
}

std::vector<int> Commands(const ProgramState& s) {
  std::istringstream in(s.Value("commands"));
  std::vector<int> out;
  for (int n; in >> n;) out.push_back(n);
  return out;
}

ProgramState Started(RealDisplay& display, const std::vector<std::string>& args) {
  EXPECT_TRUE(display.Start(mirt_test::ProgramDir() + "/tool_bar_probe", args)) << display.Error();
  // A window manager places each top-level window as it maps it: the
  // buttons' places hold once every shown one is mapped.
  return display.WaitFor(
      [&display](const ProgramState& s) {
        if (Find(Buttons(s), kMore, kIdPrint) == nullptr) return false;
        for (const mirt_test::WindowState& w : s.windows)
          if (w.parent == "0" && w.visible && w.xid != 0 && !display.IsMapped(w.xid)) return false;
        return true;
      },
      "the probe's tool bars on the screen");
}

}  // namespace

TEST(ToolBarRealInputTest, HoverAndClickRunTheCommandOnce) {
  RealDisplay display(WindowManager::kNone);
  ProgramState s = Started(display, {});
  const std::vector<Button> buttons = Buttons(s);
  const Button* button = Find(buttons, kStandard, kIdNew);
  ASSERT_NE(button, nullptr);
  display.MoveTo(button->rect.CenterX(), button->rect.CenterY());
  s = display.WaitFor(
      [](const ProgramState& st) {
        const std::vector<Button> now = Buttons(st);
        const Button* b = Find(now, kStandard, kIdNew);
        return b && (b->style & kHotBit);
      },
      "the hot button under the pointer");
  display.SavePicture("toolbar_hover");
  display.Click(button->rect.CenterX(), button->rect.CenterY());
  s = display.WaitFor([](const ProgramState& st) { return Commands(st).size() == 4 && Commands(st)[0] >= 1; },
                      "the button's command");
  EXPECT_EQ(Commands(s), (std::vector<int>{1, 0, 0, 0}));
}

TEST(ToolBarRealInputTest, ACustomiseDragMovesAButtonToTheOtherBar) {
  RealDisplay display(WindowManager::kNone);
  ProgramState s = Started(display, {"--customize"});
  const std::vector<Button> before = Buttons(s);
  const Button* from = Find(before, kMore, kIdPrint);
  const Button* onto = Find(before, kStandard, kIdNew);
  ASSERT_NE(from, nullptr);
  ASSERT_NE(onto, nullptr);
  // The dragged outline's left edge lands a few pixels into "New": the button goes after it.
  const int dx = onto->rect.x + 5 - from->rect.x;
  display.Drag(from->rect.CenterX(), from->rect.CenterY(), from->rect.CenterX() + dx, onto->rect.CenterY());
  s = display.WaitFor(
      [](const ProgramState& st) { return Find(Buttons(st), kStandard, kIdPrint) != nullptr; },
      "the button on the other bar");
  EXPECT_EQ(Ids(Buttons(s), kStandard), (std::vector<unsigned>{kIdNew, kIdPrint, kIdOpen, 0, 102}));
  EXPECT_EQ(Ids(Buttons(s), kMore), (std::vector<unsigned>{kIdOpen}));
  EXPECT_EQ(Commands(s), (std::vector<int>{0, 0, 0, 0}));
  display.SavePicture("toolbar_customise_drag");
}

namespace {

constexpr auto kTipClass = "tooltips_class32";
constexpr auto kIdlePrompt = "Ready";
constexpr unsigned kTipFill = 0xFFFFE1;  // the tip's own background
// A tip stands below the pointer, or above it where the screen ends.
constexpr int kTipReach = 48;

struct TipCase {
  const char* where;
  std::vector<std::string> args;
  unsigned bar, id;
  const char* prompt;
  const char* tip;
};

class ToolBarTipRealInput : public ::testing::TestWithParam<WindowManager> {};

const mirt_test::WindowState* ShownTip(const ProgramState& s) { return s.Find(kTipClass); }

// Resting on a button shows its tip near the pointer and on the screen and
// its prompt in the status bar; leaving the bar takes both away again.
TEST_P(ToolBarTipRealInput, RestingOnAButtonShowsItsTipAndPromptUntilThePointerLeaves) {
  const TipCase cases[] = {
      {"docked", {}, kStandard, kIdNew, "Make a new thing", "New thing"},
      {"floating", {"--float"}, kMore, kIdPrint, "Print the thing", "Print thing"},
      {"screen corner", {"--corner"}, kStandard, kIdOpen, "Open a thing", "Open thing"},
  };
  for (const TipCase& c : cases) {
    SCOPED_TRACE(c.where);
    RealDisplay display(GetParam());
    ProgramState s = Started(display, c.args);
    EXPECT_EQ(s.Value("status"), kIdlePrompt);
    const std::vector<Button> buttons = Buttons(s);
    const Button* button = Find(buttons, c.bar, c.id);
    ASSERT_NE(button, nullptr);
    const int x = button->rect.CenterX(), y = button->rect.CenterY();
    display.MoveTo(x, y);
    s = display.WaitFor(
        [&](const ProgramState& st) {
          const mirt_test::WindowState* tip = ShownTip(st);
          return tip && tip->text == c.tip && st.Value("status") == c.prompt;
        },
        "the tip and the prompt");
    const mirt_test::WindowState* tip = ShownTip(s);
    ASSERT_NE(tip, nullptr) << "status: " << s.Value("status");
    display.SavePicture(std::string("tip_") + c.where +
                        (GetParam() == WindowManager::kNone ? "" : "_openbox"));
    EXPECT_TRUE(display.IsMapped(tip->xid));
    const mirt_test::ScreenRect screen{0, 0, RealDisplay::kScreenWidth, RealDisplay::kScreenHeight};
    EXPECT_TRUE(screen.Contains(tip->rect.x, tip->rect.y) &&
                screen.Contains(tip->rect.x + tip->rect.width - 1, tip->rect.y + tip->rect.height - 1))
        << tip->rect.x << "," << tip->rect.y << " " << tip->rect.width << "x" << tip->rect.height;
    EXPECT_LE(std::abs(tip->rect.CenterY() - y), kTipReach);
    EXPECT_LE(tip->rect.x, x);
    EXPECT_GT(tip->rect.x + tip->rect.width, x - kTipReach);
    // What the tip paints is on the screen: its background inside the frame.
    EXPECT_EQ(display.PixelAt(tip->rect.x + 1, tip->rect.y + 1), kTipFill);
    // Away from the bars, onto the frame's empty client area.
    display.MoveTo(x, y + kTipReach * 3);
    display.WaitFor(
        [&](const ProgramState& st) { return !ShownTip(st) && st.Value("status") == kIdlePrompt; },
        "the tip gone and the idle prompt back");
  }
}

// A tip's native window was made before the tip had a size; the window
// system's report of a size the layer never gave it afterwards (the echo
// of that first size, here sent by another client) does not become the
// tip's: it keeps the place and size it was shown with by the pointer.
TEST(ToolBarTipRealInputBare, ATipKeepsItsPlaceAgainstAReportOfAnotherSize) {
  constexpr int kOtherWidth = 640, kOtherHeight = 480;  // a top-level window's size before it has one
  RealDisplay display(WindowManager::kNone);
  ProgramState s = Started(display, {});
  const std::vector<Button> buttons = Buttons(s);
  const Button* button = Find(buttons, kStandard, kIdNew);
  ASSERT_NE(button, nullptr);
  display.MoveTo(button->rect.CenterX(), button->rect.CenterY());
  s = display.WaitFor([](const ProgramState& st) { return ShownTip(st) != nullptr; }, "the tip");
  ASSERT_NE(ShownTip(s), nullptr);
  const mirt_test::WindowState shown = *ShownTip(s);
  ASSERT_NE(shown.xid, 0u);
  ::Display* x = XOpenDisplay(display.DisplayName().c_str());
  ASSERT_NE(x, nullptr);
  XResizeWindow(x, shown.xid, kOtherWidth, kOtherHeight);
  XSync(x, False);
  XCloseDisplay(x);
  // The program has taken the report once it answers a sync sent after it.
  s = display.Sync();
  const mirt_test::WindowState* tip = ShownTip(s);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->rect.x, shown.rect.x);
  EXPECT_EQ(tip->rect.y, shown.rect.y);
  EXPECT_EQ(tip->rect.width, shown.rect.width);
  EXPECT_EQ(tip->rect.height, shown.rect.height);
  // And so it stands on the screen.
  const ScreenRect onScreen = display.FrameRect(shown.xid);
  EXPECT_EQ(onScreen.x, shown.rect.x);
  EXPECT_EQ(onScreen.y, shown.rect.y);
  EXPECT_EQ(onScreen.width, shown.rect.width);
  EXPECT_EQ(onScreen.height, shown.rect.height);
}

INSTANTIATE_TEST_SUITE_P(Display, ToolBarTipRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
