// The framework's test application under a real X server: each frame kind
// comes up, a real click on a workbook tab activates that worksheet, and in
// menu-bar mode real keys and pointer moves open and move across the menu
// bar's menus and work a maximised child's caption buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/support/bar_reach.h"
#include "tests/support/real_input.h"
#include "tests/support/test_support.h"

namespace {

using mirt_test::kGripperReach;
using mirt_test::ProgramState;
using mirt_test::RealDisplay;
using mirt_test::WindowManager;

struct SheetTab {
  std::string hwnd;
  int x = 0, y = 0;
};

std::vector<SheetTab> Sheets(const ProgramState& s) {
  std::vector<SheetTab> out;
  for (const auto& [key, value] : s.values) {
    if (key != "sheet") continue;
    std::istringstream in(value);
    int index = 0;
    SheetTab tab;
    in >> index >> tab.hwnd >> tab.x >> tab.y;
    out.push_back(tab);
  }
  return out;
}

std::string AppProgram() { return mirt_test::ProgramDir() + "/framework_frames_app"; }

struct ScreenPoint {
  int x = 0, y = 0;
};

// The menu bar's state: in menu mode, the open or menu-mode button.
struct BarState {
  int menuMode = 0, dropIndex = -1;
};
BarState Bar(const ProgramState& s) {
  BarState b;
  std::istringstream in(s.Value("menubar"));
  in >> b.menuMode >> b.dropIndex;
  return b;
}

// The shown menu buttons by title: index and centre.
struct MenuButton {
  int index = -1;
  ScreenPoint at;
};
MenuButton Button(const ProgramState& s, const std::string& title) {
  for (const auto& [key, value] : s.values) {
    if (key != "menubtn") continue;
    std::istringstream in(value);
    MenuButton b;
    std::string name;
    in >> b.index >> name >> b.at.x >> b.at.y;
    if (name == title) return b;
  }
  return {};
}

ScreenPoint CaptionBox(const ProgramState& s, int box) {
  for (const auto& [key, value] : s.values) {
    if (key != "capbox") continue;
    std::istringstream in(value);
    int b = -1;
    ScreenPoint p;
    in >> b >> p.x >> p.y;
    if (b == box) return p;
  }
  return {};
}

// The titles of the shown menu buttons, left to right.
std::vector<std::string> Titles(const ProgramState& s) {
  std::vector<std::string> out;
  for (const auto& [key, value] : s.values) {
    if (key != "menubtn") continue;
    std::istringstream in(value);
    int index = 0;
    std::string name;
    in >> index >> name;
    out.push_back(name);
  }
  return out;
}

// A popup is open when the layer's menu line names a level after the bar item.
bool PopupOpen(const ProgramState& s) { return s.Value("menu").find(' ') != std::string::npos; }

// The open popup belongs to the button titled `title`.
bool Open(const ProgramState& s, const std::string& title) {
  return PopupOpen(s) && Bar(s).dropIndex == Button(s, title).index && Button(s, title).index >= 0;
}

std::vector<std::string> MenuBarArgs(std::initializer_list<const char*> more) {
  std::vector<std::string> args = {"mdi", "menubar", "bmpmenus"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(FramesRealInput, EachFrameKindComesUp) {
  for (const char* kind : {"workbook", "mdi", "sdi"}) {
    RealDisplay display(WindowManager::kNone);
    ASSERT_TRUE(display.Start(AppProgram(), {kind, "caption", "bmpmenus"})) << display.Error();
    const ProgramState s =
        display.WaitFor([&](const ProgramState& st) { return st.Value("kind") == kind; }, "the frame kind");
    bool mainShown = false;
    for (const auto& w : s.windows)
      mainShown = mainShown || (w.parent == "0" && w.visible && w.text.rfind("Frames", 0) == 0);
    EXPECT_TRUE(mainShown) << kind;
    display.SavePicture(std::string("frames_app_") + kind);
  }
}

TEST(FramesRealInput, ClickingAWorkbookTabActivatesItsSheet) {
  RealDisplay display(WindowManager::kNone);
  ASSERT_TRUE(display.Start(AppProgram(), {"workbook"})) << display.Error();
  ProgramState s =
      display.WaitFor([](const ProgramState& st) { return Sheets(st).size() >= 3; }, "three sheets");
  const std::vector<SheetTab> tabs = Sheets(s);
  for (size_t target : {size_t{0}, size_t{1}, size_t{0}}) {
    display.Click(tabs[target].x, tabs[target].y);
    s = display.WaitFor([&](const ProgramState& st) { return st.Value("mdiactive") == tabs[target].hwnd; },
                        "sheet " + std::to_string(target) + " active");
    EXPECT_EQ(s.Value("mdiactive"), tabs[target].hwnd);
  }
  display.SavePicture("frames_app_workbook_clicked");
}

TEST(FramesRealInput, EachFrameKindComesUpInMenuBarMode) {
  for (const char* kind : {"workbook", "mdi", "sdi"}) {
    RealDisplay display(WindowManager::kNone);
    ASSERT_TRUE(display.Start(AppProgram(), {kind, "menubar"})) << display.Error();
    const ProgramState s = display.WaitFor(
        [&](const ProgramState& st) { return st.Value("kind") == kind && Button(st, "File").index >= 0; },
        "the menu bar's File menu");
    EXPECT_EQ(Bar(s).menuMode, 0) << kind;
    display.SavePicture(std::string("frames_app_menu_bar_") + kind);
  }
}

TEST(FramesRealInput, AltLetterOpensAMenuAndArrowsMoveAcrossMenus) {
  RealDisplay display(WindowManager::kNone);
  ASSERT_TRUE(display.Start(AppProgram(), MenuBarArgs({}))) << display.Error();
  ProgramState s =
      display.WaitFor([](const ProgramState& st) { return Button(st, "Window").index >= 0; }, "the menu bar");
  // The active sheet's menu: the first, the Window menu and the last.
  const std::vector<std::string> titles = Titles(s);
  ASSERT_GE(titles.size(), 3u);
  ASSERT_EQ(titles.back(), "Window");
  const std::string first = titles.front(), beforeWindow = titles[titles.size() - 2];
  display.Key("alt+w");
  s = display.WaitFor([](const ProgramState& st) { return Open(st, "Window"); }, "the Window menu open");
  display.SavePicture("frames_app_menu_bar_popup");
  // Right past the last menu wraps to the first, Left goes back.
  display.Key("Right");
  s = display.WaitFor([&](const ProgramState& st) { return Open(st, first); }, "the first menu open");
  display.Key("Left");
  s = display.WaitFor([](const ProgramState& st) { return Open(st, "Window"); }, "back on Window");
  display.Key("Left");
  s = display.WaitFor([&](const ProgramState& st) { return Open(st, beforeWindow); },
                      "the menu before Window");
  display.Key("Escape");
  s = display.WaitFor([](const ProgramState& st) { return !PopupOpen(st) && Bar(st).dropIndex < 0; },
                      "all menus closed");
  // Alt alone enters menu mode on the first menu; Left moves to the last; Down opens it.
  display.Key("alt");
  s = display.WaitFor([](const ProgramState& st) { return Bar(st).menuMode == 1; }, "menu mode");
  EXPECT_EQ(Bar(s).dropIndex, Button(s, first).index);
  display.Key("Left");
  s = display.WaitFor([&](const ProgramState& st) { return Bar(st).dropIndex == Button(st, "Window").index; },
                      "Window hot in menu mode");
  EXPECT_FALSE(PopupOpen(s));
  display.Key("Down");
  s = display.WaitFor([](const ProgramState& st) { return Open(st, "Window"); }, "Window opened by Down");
  display.Key("Escape");
  s = display.WaitFor([](const ProgramState& st) { return !PopupOpen(st); }, "closed again");
}

TEST(FramesRealInput, ClickingAMenuButtonOpensItAndHoveringSwitches) {
  constexpr int kHoverStep = 4;  // pixels between pointer moves
  RealDisplay display(WindowManager::kNone);
  ASSERT_TRUE(display.Start(AppProgram(), MenuBarArgs({}))) << display.Error();
  ProgramState s =
      display.WaitFor([](const ProgramState& st) { return Button(st, "Window").index >= 0; }, "the menu bar");
  const std::vector<std::string> titles = Titles(s);
  ASSERT_GE(titles.size(), 2u);
  const std::string left = titles[titles.size() - 2];  // Window's left neighbour
  const MenuButton from = Button(s, left), window = Button(s, "Window");
  display.Click(from.at.x, from.at.y);
  s = display.WaitFor([&](const ProgramState& st) { return Open(st, left); }, "the neighbour's menu open");
  // Along the bar onto Window, as a hand moves.
  for (int x = from.at.x; x <= window.at.x; x += kHoverStep) display.MoveTo(x, window.at.y);
  display.MoveTo(window.at.x, window.at.y);
  s = display.WaitFor([](const ProgramState& st) { return Open(st, "Window"); },
                      "Window open after hovering");
  // A click on the open button closes its menu.
  display.Click(window.at.x, window.at.y);
  s = display.WaitFor([](const ProgramState& st) { return !PopupOpen(st) && Bar(st).dropIndex < 0; },
                      "the menu closed");
}

// The number of MDI children the application reports.
int Children(const ProgramState& s) {
  int n = 0;
  std::istringstream(s.Value("mdichildren")) >> n;
  return n;
}

TEST(FramesRealInput, AMaximisedChildsCaptionButtonsOnTheMenuBar) {
  RealDisplay display(WindowManager::kNone);
  ASSERT_TRUE(display.Start(AppProgram(), MenuBarArgs({"maximise"}))) << display.Error();
  ProgramState s = display.WaitFor(
      [](const ProgramState& st) { return CaptionBox(st, 2).x > 0 && st.Value("mdichildren").size() > 2; },
      "the caption buttons of the maximised child");
  display.SavePicture("frames_app_menu_bar_maximised");
  int children = 0, maximised = 0;
  std::istringstream(s.Value("mdichildren")) >> children >> maximised;
  EXPECT_EQ(maximised, 1);
  // Close: one child fewer.
  const ScreenPoint close = CaptionBox(s, 2);
  display.Click(close.x, close.y);
  s = display.WaitFor([&](const ProgramState& st) { return Children(st) == children - 1; }, "a child closed");
  // The next child is maximised in its place; restore brings the boxes down.
  s = display.WaitFor([](const ProgramState& st) { return CaptionBox(st, 1).x > 0; },
                      "the next child's boxes");
  const ScreenPoint restore = CaptionBox(s, 1);
  display.Click(restore.x, restore.y);
  s = display.WaitFor(
      [](const ProgramState& st) {
        int n = 0, max = 1;
        std::istringstream(st.Value("mdichildren")) >> n >> max;
        return max == 0 && CaptionBox(st, 1).x == 0;
      },
      "the child restored");
}

// A double click on the maximised child's icon on the menu bar runs its
// system menu's default command (Close): the first press opens the menu,
// which takes the second.
TEST(FramesRealInput, ADoubleClickOnAMaximisedChildsIconClosesIt) {
  RealDisplay display(WindowManager::kNone);
  ASSERT_TRUE(display.Start(AppProgram(), MenuBarArgs({"maximise"}))) << display.Error();
  ProgramState s =
      display.WaitFor([](const ProgramState& st) { return !st.Value("sysicon").empty() && Children(st) > 1; },
                      "the maximised child's icon on the menu bar");
  const int children = Children(s);
  ScreenPoint icon;
  std::istringstream(s.Value("sysicon")) >> icon.x >> icon.y;
  display.DoubleClick(icon.x, icon.y);
  s = display.WaitFor([&](const ProgramState& st) { return Children(st) == children - 1 && !PopupOpen(st); },
                      "the child closed and its menu gone");
  display.SavePicture("frames_app_icon_double_clicked");
}

// Bare and under a window manager.
class FramesRealInputWm : public ::testing::TestWithParam<WindowManager> {
 protected:
  std::string Suffix() const { return GetParam() == WindowManager::kOpenbox ? "_openbox" : ""; }
};

const mirt_test::WindowState* MainFrame(const ProgramState& s) {
  for (const auto& w : s.windows)
    if (w.parent == "0" && w.visible && w.text.rfind("Frames", 0) == 0) return &w;
  return nullptr;
}

const mirt_test::WindowState* WithId(const ProgramState& s, long long id) {
  for (const auto& w : s.windows)
    if (w.id == id && w.parent != "0") return &w;
  return nullptr;
}

// The worksheet that holds a window (its index among the sheets), -1 when none.
int SheetHolding(const ProgramState& s, const mirt_test::WindowState* w) {
  const std::vector<SheetTab> tabs = Sheets(s);
  for (; w; w = w->parent == "0" ? nullptr : s.ByHandle(w->parent))
    for (size_t i = 0; i < tabs.size(); ++i)
      if (tabs[i].hwnd == w->hwnd) return static_cast<int>(i);
  return -1;
}

// A bar floated in the main window while a document is maximised: a click
// on its tab activates it maximised over the MDI area, and its tab, not the
// document's, is the one shown raised. The bar fills its child, maximised
// and restored.
TEST_P(FramesRealInputWm, ClickingAFloatedBarsTabRaisesItOverAMaximisedDocument) {
  constexpr long long kWatchBar = 0xE852;
  constexpr int kChildFrameReach = 6;  // a child's frame border is at most this wide
  RealDisplay display(GetParam());
  ASSERT_TRUE(display.Start(AppProgram(), {"workbook", "menubar", "maximise", "floatlast"}))
      << display.Error();
  ProgramState s = display.WaitFor(
      [](const ProgramState& st) { return Sheets(st).size() == 4 && st.Find("MDICLIENT") != nullptr; },
      "three documents and the floated bar");
  const mirt_test::WindowState* main = MainFrame(s);
  ASSERT_NE(main, nullptr);
  s = display.WaitForClickable(main->xid, "the main frame");
  const int barSheet = SheetHolding(s, WithId(s, kWatchBar));
  ASSERT_GE(barSheet, 0);
  // Floating in the main window brings the bar to the front: a document's
  // tab puts a document over it first.
  const SheetTab document = Sheets(s)[barSheet == 0 ? 1 : 0];
  display.Click(document.x, document.y);
  s = display.WaitFor([&](const ProgramState& st) { return st.Value("mdiactive") == document.hwnd; },
                      "a document's sheet active");
  EXPECT_NE(s.Value("raisedtab"), std::to_string(barSheet));
  const SheetTab tab = Sheets(s)[barSheet];
  display.Click(tab.x, tab.y);
  s = display.WaitFor([&](const ProgramState& st) { return st.Value("mdiactive") == tab.hwnd; },
                      "the bar's sheet active");
  display.SavePicture("frames_app_bar_raised" + Suffix());
  EXPECT_EQ(s.Value("raisedtab"), std::to_string(barSheet));
  int children = 0, maximised = 0;
  std::istringstream(s.Value("mdichildren")) >> children >> maximised;
  EXPECT_EQ(maximised, 1);
  // The bar's child takes the whole area, as a maximised document does.
  const mirt_test::WindowState* area = s.Find("MDICLIENT");
  const mirt_test::WindowState* sheet = s.ByHandle(tab.hwnd);
  ASSERT_TRUE(area && sheet);
  EXPECT_LE(sheet->rect.x, area->rect.x);
  EXPECT_LE(sheet->rect.y, area->rect.y);
  EXPECT_GE(sheet->rect.x + sheet->rect.width, area->rect.x + area->rect.width);
  EXPECT_GE(sheet->rect.y + sheet->rect.height, area->rect.y + area->rect.height);
  // The bar fills the child's client area (as far as the MDI area shows
  // it), as a document's view does, and follows the child when the child
  // is restored.
  const auto fills = [&](const ProgramState& st, const char* when) {
    const mirt_test::WindowState* bar = WithId(st, kWatchBar);
    const mirt_test::WindowState* child = st.ByHandle(tab.hwnd);
    const mirt_test::WindowState* client = st.Find("MDICLIENT");
    ASSERT_TRUE(bar && child && client) << when;
    const int right = std::min(child->rect.x + child->rect.width, client->rect.x + client->rect.width);
    const int bottom = std::min(child->rect.y + child->rect.height, client->rect.y + client->rect.height);
    EXPECT_GE(bar->rect.x + bar->rect.width, right - kChildFrameReach) << when << ": bar " << bar->rect.width;
    EXPECT_GE(bar->rect.y + bar->rect.height, bottom - kChildFrameReach)
        << when << ": bar " << bar->rect.height;
  };
  fills(s, "maximised");
  const ScreenPoint restore = CaptionBox(s, 1);
  ASSERT_GT(restore.x, 0);
  display.Click(restore.x, restore.y);
  s = display.WaitFor(
      [](const ProgramState& st) {
        int n = 0, max = 1;
        std::istringstream(st.Value("mdichildren")) >> n >> max;
        return max == 0;
      },
      "the bar's child restored");
  display.SavePicture("frames_app_bar_restored" + Suffix());
  fills(s, "restored");
}

// A document dragged partly out of the MDI area can be reached again: the
// area shows a scroll bar along that side, and clicks on its far arrow
// bring the document back into view.
TEST_P(FramesRealInputWm, TheMdiAreaScrollsToADocumentBeyondItsSide) {
  constexpr int kCaptionReach = 8;  // a point this far into a child lies on its caption
  constexpr int kArrowReach = 6;    // a point this far into the area's corner lies on the bar's far arrow
  constexpr int kMaxArrowClicks = 80;
  RealDisplay display(GetParam());
  ASSERT_TRUE(display.Start(AppProgram(), {"mdi"})) << display.Error();
  ProgramState s = display.WaitFor(
      [](const ProgramState& st) { return !st.Value("mdiactive").empty() && st.Find("MDICLIENT"); },
      "the documents");
  s = display.WaitForClickable(MainFrame(s)->xid, "the main frame");
  const std::string active = s.Value("mdiactive");
  const mirt_test::WindowState* child = s.ByHandle(active);
  const mirt_test::WindowState* area = s.Find("MDICLIENT");
  ASSERT_TRUE(child && area);
  // Dragged by its caption until its right part lies beyond the area's side.
  const int from = child->rect.x + kCaptionReach * 4, y = child->rect.y + kCaptionReach;
  const int beyond = area->rect.x + area->rect.width - child->rect.width / 2;
  display.Drag(from, y, from + (beyond - child->rect.x), y, 8);
  s = display.WaitFor(
      [&](const ProgramState& st) {
        const auto* c = st.ByHandle(active);
        const auto* a = st.Find("MDICLIENT");
        return c && a && c->rect.x + c->rect.width > a->rect.x + a->rect.width;
      },
      "the document partly beyond the area's side");
  display.SavePicture("frames_app_mdi_beyond" + Suffix());
  area = s.Find("MDICLIENT");
  const int arrowX = area->rect.x + area->rect.width - kArrowReach,
            arrowY = area->rect.y + area->rect.height - kArrowReach;
  bool inView = false;
  for (int i = 0; i < kMaxArrowClicks && !inView; ++i) {
    const int before = s.ByHandle(active)->rect.x;
    display.Click(arrowX, arrowY);
    s = display.Sync();
    const auto* c = s.ByHandle(active);
    const auto* a = s.Find("MDICLIENT");
    ASSERT_LT(c->rect.x, before) << "the arrow's click moved the document";
    inView = c->rect.x + c->rect.width <= a->rect.x + a->rect.width;
  }
  EXPECT_TRUE(inView);
  display.SavePicture("frames_app_mdi_scrolled" + Suffix());
}

// The floating Watch bar dragged by its caption into the column of the
// docked Project bar: the two share the column, and neither is left with
// no more than its gripper; a double click on the Watch bar's gripper
// floats it and one on its caption docks it again, still sharing.
TEST_P(FramesRealInputWm, ABarDockedIntoAColumnSharesItsRoom) {
  constexpr long long kProjectBar = 0xE850, kWatchBar = 0xE852;
  constexpr int kShownRoom = 60;  // a bar this long shows more than its gripper
  RealDisplay display(GetParam());
  ASSERT_TRUE(display.Start(AppProgram(), {"sdi"})) << display.Error();
  ProgramState s = display.WaitFor(
      [](const ProgramState& st) {
        const auto* w = WithId(st, kWatchBar);
        return w && w->visible && WithId(st, kProjectBar);
      },
      "the bars");
  s = display.WaitForClickable(MainFrame(s)->xid, "the main frame");
  const auto* project = WithId(s, kProjectBar);
  const auto* watch = WithId(s, kWatchBar);
  const auto* frame = s.ByHandle(s.ByHandle(watch->parent)->parent);
  ASSERT_TRUE(project && watch && frame);
  const long long projectDock = s.ByHandle(project->parent)->id;
  // The caption's middle, carried to the middle of the Project bar's upper half.
  const int grabX = frame->rect.CenterX(), grabY = frame->rect.y + (watch->rect.y - frame->rect.y) / 2;
  display.Drag(grabX, grabY, project->rect.CenterX(), project->rect.y + project->rect.height / 3, 12);
  s = display.WaitFor(
      [&](const ProgramState& st) {
        const auto* w = WithId(st, kWatchBar);
        return w && w->visible && st.ByHandle(w->parent) && st.ByHandle(w->parent)->id == projectDock;
      },
      "the Watch bar docked beside the Project bar");
  display.SavePicture("frames_app_column_shared" + Suffix());
  const auto sharing = [&](const ProgramState& st, const char* when) {
    const auto* p = WithId(st, kProjectBar);
    const auto* w = WithId(st, kWatchBar);
    ASSERT_TRUE(p && w) << when;
    EXPECT_EQ(p->rect.x, w->rect.x) << when << ": one column";
    EXPECT_GE(p->rect.height, kShownRoom) << when;
    EXPECT_GE(w->rect.height, kShownRoom) << when;
  };
  sharing(s, "docked by a drag");
  // Floated by a double click on its gripper, docked again by one on its caption.
  watch = WithId(s, kWatchBar);
  display.DoubleClick(watch->rect.CenterX(), watch->rect.y + kGripperReach);
  s = display.WaitFor(
      [&](const ProgramState& st) {
        const auto* w = WithId(st, kWatchBar);
        return w && w->visible && st.ByHandle(w->parent)->id != projectDock;
      },
      "the Watch bar floating");
  watch = WithId(s, kWatchBar);
  frame = s.ByHandle(s.ByHandle(watch->parent)->parent);
  display.DoubleClick(frame->rect.CenterX(), frame->rect.y + (watch->rect.y - frame->rect.y) / 2);
  s = display.WaitFor(
      [&](const ProgramState& st) {
        const auto* w = WithId(st, kWatchBar);
        return w && w->visible && st.ByHandle(w->parent)->id == projectDock;
      },
      "the Watch bar docked again");
  display.SavePicture("frames_app_column_redocked" + Suffix());
  sharing(s, "docked again");
}

INSTANTIATE_TEST_SUITE_P(Display, FramesRealInputWm,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
