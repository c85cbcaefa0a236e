// The IDE's dialogs on a real X server, bare and under openbox: every one,
// its own and the toolkit's, opens centred on its owner and wholly on the
// screen with a frame that offers no maximising; a modal one minimised by
// the window manager comes back with the IDE; the New Project dialog shows
// while its folder chooser is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app_project/real_ide.h"
#include "tests/support/real_input.h"
#include "tests/support/test_support.h"

namespace {

using mirt_test::ProgramState;
using mirt_test::RealDisplay;
using mirt_test::ScreenRect;
using mirt_test::WindowManager;
using mirt_test::WindowState;

constexpr auto kNewProjectTitle = "New Project";
constexpr long long kFolderButton = 3;  // New Project's "..."
constexpr auto kFolderTitle = "Choose a directory";
// How far a dialog's middle may lie from its owner's: the two frames'
// decorations differ (a sizeable main window has a handle at its bottom).
constexpr int kCentreSlack = 8;

// Legend: a dialog of the IDE opened from the main window with a source
// open, the keys that open it, its title, whether a person may size it (a
// file dialog, which the window manager may then maximise), the picture.
// (Find and Replace are left out: they open away from the caret's row.)
enum class Sizable { kNo, kYes };
struct IdeDialog {
  std::vector<std::string> keys;
  const char* title;
  Sizable sizable;
  const char* picture;
};
const IdeDialog kDialogs[] = {
    {{"alt+h", "Down", "Return"}, "About MIRT", Sizable::kNo, "about"},
    {{"alt+f", "Up", "Up", "Return"}, "Editor options", Sizable::kNo, "options"},  // File > Options
    {{"alt+f", "Up", "Up", "Up", "Up", "Return"}, "Print Setup", Sizable::kNo, "print_setup"},  // Page Setup
    {{"ctrl+p"}, "Print", Sizable::kNo, "print"},
    {{"ctrl+o"}, "Open A File", Sizable::kYes, "open"},
    {{"alt+f", "a"}, "Save As", Sizable::kYes, "save_as"},
    {{"alt+p", "Return"}, kNewProjectTitle, Sizable::kNo, "new_project"},
};

class DialogsRealInput : public ::testing::TestWithParam<WindowManager> {
 protected:
  std::string Picture(const std::string& name) const {
    return name + (GetParam() == WindowManager::kOpenbox ? "_openbox" : "");
  }
};

// The visible top-level window whose title is `title` (a prefix of it).
const WindowState* TopTitled(const ProgramState& s, const std::string& title) {
  return s.TopLevelTitled(title);
}

// A dialog's frame, as the window manager placed it, lies wholly on the
// screen, centred on its owner's frame as far as the screen lets it.
void ExpectCentred(RealDisplay& display, unsigned long dialog, unsigned long owner) {
  const ScreenRect d = display.FrameRect(dialog), o = display.FrameRect(owner);
  EXPECT_GE(d.x, 0);
  EXPECT_GE(d.y, 0);
  EXPECT_LE(d.x + d.width, RealDisplay::kScreenWidth);
  EXPECT_LE(d.y + d.height, RealDisplay::kScreenHeight);
  auto within = [](int at, int size, int screen) { return std::clamp(at, 0, std::max(0, screen - size)); };
  const int wantX = within(o.CenterX() - d.width / 2, d.width, RealDisplay::kScreenWidth);
  const int wantY = within(o.CenterY() - d.height / 2, d.height, RealDisplay::kScreenHeight);
  EXPECT_LE(std::abs(d.x - wantX), kCentreSlack)
      << "at " << d.x << "," << d.y << " over " << o.x << "," << o.y << " " << o.width << "x" << o.height;
  EXPECT_LE(std::abs(d.y - wantY), kCentreSlack)
      << "at " << d.x << "," << d.y << " over " << o.x << "," << o.y << " " << o.width << "x" << o.height;
}

// What the window manager offers on a dialog's frame: no maximising of one
// a person may not size, and minimising only where the manager insists on
// offering it (openbox offers it on every window but tool bars and menus).
void ExpectFrame(RealDisplay& display, unsigned long xid, WindowManager wm, Sizable sizable) {
  mirt_test::FrameRequest r = mirt_test::FrameRequestOf(display, xid);
  if (wm == WindowManager::kOpenbox)
    display.WaitFor(
        [&](const ProgramState&) {
          r = mirt_test::FrameRequestOf(display, xid);
          return !display.Property(xid, "_NET_WM_ALLOWED_ACTIONS").empty();
        },
        "the window manager's answer to the dialog's hints");
  EXPECT_EQ(r.type, "_NET_WM_WINDOW_TYPE_DIALOG");
  EXPECT_NE(r.transientFor, 0u);
  EXPECT_FALSE(r.minimise);
  EXPECT_FALSE(r.maximise);
  EXPECT_EQ(r.fixedSize, sizable == Sizable::kNo);
  if (sizable == Sizable::kNo) {
    EXPECT_FALSE(r.managerAllowsMaximise);
  }
}

// Waits until a top-level window titled `title` is shown and the window
// manager has placed it; its native window.
unsigned long AwaitDialog(RealDisplay& display, const std::string& title) {
  ProgramState s = display.WaitFor(
      [&](const ProgramState& p) {
        const WindowState* w = TopTitled(p, title);
        return w && w->xid != 0 && display.IsMapped(w->xid);
      },
      "the dialog " + title);
  const unsigned long xid = TopTitled(s, title)->xid;
  display.WaitForClickable(xid, title);
  return xid;
}

void CloseDialog(real_ide::RealIde& ide, unsigned long xid, const std::string& title) {
  RealDisplay& display = ide.Display();
  display.WaitForKeysIn(xid, title);
  display.Key("Escape");
  display.WaitFor([&](const ProgramState& p) { return TopTitled(p, title) == nullptr; }, title + " closed");
}

// Every dialog the IDE opens from its main window, the toolkit's file
// dialog, the folder chooser of New Project and a question box: centred
// on the owner and on the screen, no maximising offered.
TEST_P(DialogsRealInput, EveryDialogOpensCentredOnItsOwner) {
  const std::string folder = mirt_test::MakeTempDir("dialog places \xc3\xa4");
  const std::string source = mirt_test::WriteFile(folder + "/placed file \xc3\xb6.c", "int placed;\n");
  real_ide::RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start({source}));
  RealDisplay& display = ide.Display();
  const unsigned long main = ide.MainWindow();
  for (const IdeDialog& dialog : kDialogs) {
    SCOPED_TRACE(dialog.title);
    ide.KeysBackInMain();
    for (const std::string& key : dialog.keys) display.Key(key);
    const unsigned long xid = AwaitDialog(display, dialog.title);
    EXPECT_EQ(display.TransientFor(xid), main);
    ExpectCentred(display, xid, main);
    ExpectFrame(display, xid, GetParam(), dialog.sizable);
    display.SavePicture(Picture(std::string("placed_") + dialog.picture));
    if (std::string(dialog.title) == kNewProjectTitle) {
      // Its "..." opens the folder chooser over it.
      ProgramState s = display.Sync();
      const WindowState* box = real_ide::Dialog(s, kNewProjectTitle);
      ASSERT_NE(box, nullptr);
      const WindowState* button = real_ide::Control(s, *box, kFolderButton);
      ASSERT_NE(button, nullptr);
      display.Click(button->rect.CenterX(), button->rect.CenterY());
      const unsigned long chooser = AwaitDialog(display, kFolderTitle);
      ExpectCentred(display, chooser, xid);
      ExpectFrame(display, chooser, GetParam(), Sizable::kYes);
      display.SavePicture(Picture("placed_folder_chooser"));
      CloseDialog(ide, chooser, kFolderTitle);
    }
    CloseDialog(ide, xid, dialog.title);
  }
  // A question box: Close All with the source changed.
  ide.KeysBackInMain();
  display.Type("x");
  display.Key("alt+f");
  display.Key("c");
  ProgramState s = display.WaitFor(
      [&](const ProgramState& p) {
        const WindowState* box = p.Find("#32770");
        return box && box->xid != 0 && display.IsMapped(box->xid);
      },
      "the question to save the source");
  const unsigned long box = s.Find("#32770")->xid;
  display.WaitForClickable(box, "the question");
  ExpectCentred(display, box, main);
  ExpectFrame(display, box, GetParam(), Sizable::kNo);
  display.SavePicture(Picture("placed_question"));
  display.Key("Escape");
  display.WaitFor([](const ProgramState& p) { return p.Find("#32770") == nullptr; }, "the question closed");
  ide.KeysBackInMain();
}

// What only a window manager does (minimise a window, move it by its title
// bar): under openbox alone.
using ManagerRealInput = DialogsRealInput;

// The New Project dialog shows while its folder chooser is open: with the
// chooser dragged aside by its title bar, what shows of the dialog is what
// showed before the chooser opened (but for its buttons, where the keys
// went). A window manager moves the chooser: under openbox alone.
TEST_P(ManagerRealInput, TheNewProjectDialogShowsUnderItsFolderChooser) {
  constexpr int kTitleReach = 10;              // a point this far into a frame lies on its title bar
  constexpr int kAsideX = 360, kAsideY = 330;  // how far the chooser is dragged
  constexpr double kSameShare = 0.9;           // the share of the uncovered pixels that must be as before
  real_ide::RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start());
  RealDisplay& display = ide.Display();
  ide.KeysBackInMain();
  display.Key("alt+p");
  display.Key("Return");
  const unsigned long xid = AwaitDialog(display, kNewProjectTitle);
  ProgramState s = display.Sync();
  const WindowState* box = real_ide::Dialog(s, kNewProjectTitle);
  ASSERT_NE(box, nullptr);
  const WindowState* button = real_ide::Control(s, *box, kFolderButton);
  ASSERT_NE(button, nullptr);
  const ScreenRect dialog = display.FrameAtRest(xid);
  const std::vector<unsigned> before = display.Pixels(dialog);
  display.Click(button->rect.CenterX(), button->rect.CenterY());
  const unsigned long chooser = AwaitDialog(display, kFolderTitle);
  const ScreenRect at = display.FrameRect(chooser);
  display.ManagerDrag(at.x + at.width / 2, at.y + kTitleReach, at.x + at.width / 2 + kAsideX,
                      at.y + kTitleReach + kAsideY);
  display.WaitFor([&](const ProgramState&) { return display.FrameRect(chooser).x != at.x; },
                  "the chooser aside");
  // The drag's last steps may still be on their way, and what the chooser
  // uncovered is drawn once the manager has moved it.
  const ScreenRect aside = display.FrameAtRest(chooser);
  const std::vector<unsigned> shown = display.Pixels(dialog);
  int uncovered = 0, same = 0;
  for (int y = 0; y < dialog.height; ++y)
    for (int x = 0; x < dialog.width; ++x) {
      if (aside.Contains(dialog.x + x, dialog.y + y)) continue;
      const size_t i = static_cast<size_t>(y) * dialog.width + x;
      ++uncovered;
      if (shown[i] == before[i]) ++same;
    }
  display.SavePicture(Picture("new_project_under_chooser"));
  ASSERT_GT(uncovered, dialog.width * dialog.height / 4);
  EXPECT_GE(same, uncovered * kSameShare) << same << " of " << uncovered << " pixels as before";
  CloseDialog(ide, chooser, kFolderTitle);
  CloseDialog(ide, xid, kNewProjectTitle);
}

// True when the window is not shown or the window manager holds it minimised.
bool Hidden(RealDisplay& display, unsigned long xid) {
  const std::vector<std::string> state = display.Property(xid, "_NET_WM_STATE");
  return !display.IsMapped(xid) ||
         std::find(state.begin(), state.end(), "_NET_WM_STATE_HIDDEN") != state.end();
}

// openbox offers minimising every dialog, and minimises its owner with it.
// A modal dialog of the IDE's own (About) and a question box of the
// toolkit's minimised from openbox's window menu (Alt+Space, "Iconify")
// come back at once with the main window, above it, and take keys again.
TEST_P(ManagerRealInput, AModalDialogMinimisedComesBackWithTheIde) {
  // Legend: the keys that open a modal dialog (the question: a letter typed
  // into the source, then File > Close All), its title ("" for the question
  // box), the picture.
  struct Modal {
    std::vector<std::string> keys;
    std::string title;
    const char* picture;
  } modals[] = {
      {{"alt+h", "Down", "Return"}, "About MIRT", "minimised_about"},
      {{"x", "alt+f", "c"}, "", "minimised_question"},
  };
  const std::string folder = mirt_test::MakeTempDir("dialog minimised \xc3\xa4");
  const std::string source = mirt_test::WriteFile(folder + "/minimised \xc3\xb6.c", "int minimised;\n");
  for (const Modal& modal : modals) {
    SCOPED_TRACE(modal.picture);
    real_ide::RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start({source}));
    RealDisplay& display = ide.Display();
    const unsigned long main = ide.MainWindow();
    ide.KeysBackInMain();
    for (const std::string& key : modal.keys) display.Key(key);
    auto find = [&](const ProgramState& p) {
      return modal.title.empty() ? p.Find("#32770") : TopTitled(p, modal.title);
    };
    ProgramState s = display.WaitFor(
        [&](const ProgramState& p) {
          const WindowState* w = find(p);
          return w && w->xid != 0 && display.IsMapped(w->xid);
        },
        "the modal dialog");
    const unsigned long xid = find(s)->xid;
    display.WaitForKeysIn(xid, "the modal dialog");
    display.OpenWindowMenu();
    display.Key("n");
    display.WaitFor(
        [&](const ProgramState& p) {
          const WindowState* w = find(p);
          return w && !Hidden(display, xid) && !Hidden(display, main) && display.IsStackedAbove(xid, main);
        },
        "the dialog and the main window back");
    display.SavePicture(modal.picture);
    // The keys go to the dialog again: Escape closes it, and the main
    // window has them back.
    display.WaitForKeysIn(xid, "the dialog back");
    display.Key("Escape");
    display.WaitFor([&](const ProgramState& p) { return find(p) == nullptr; }, "the dialog closed");
    ide.KeysBackInMain();
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, DialogsRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

INSTANTIATE_TEST_SUITE_P(WindowManagers, ManagerRealInput, ::testing::Values(WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
