// A modal dialog keeps the keys against its owner: while it is up, the
// owner's floating bar takes no pointer input, and a click on the bar or on
// the disabled owner brings the dialog forward with the keys, so that Esc
// still closes it, as do keys the display gives either of them; a capture
// held as a modal window opens ends; with a window manager and without.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "probe_fixture.h"

namespace display_test {
namespace {

constexpr auto kDialogClass = "#32770";
constexpr int kGrab = 2;      // a press this far inside the docked bar lies on its gripper
constexpr int kInset = 12;    // pixels into a window's client area
constexpr int kCancelId = 2;  // IDCANCEL

using ModalOwnerTest = ProbeTest;

const WindowState* TopOf(const ProgramState& s, const WindowState* w) {
  while (w && w->parent != "0") w = s.ByHandle(w->parent);
  return w;
}

// The bar's floating frame, once it floats.
const WindowState* FloatingFrame(const ProgramState& s) {
  const WindowState* top = TopOf(s, ProbeTest::ListBar(s));
  return top && top != ProbeTest::MainFrame(s) ? top : nullptr;
}

// Floats the list bar by a double click on its gripper; the state once its
// frame is mapped.
ProgramState FloatTheBar(RealDisplay& d) {
  ProgramState s = d.Sync();
  const WindowState* bar = ProbeTest::ListBar(s);
  EXPECT_NE(bar, nullptr);
  if (!bar) return s;
  d.DoubleClick(bar->rect.x + kGrab, bar->rect.y + kGrab);
  return d.WaitFor(
      [&](const ProgramState& st) {
        const WindowState* frame = FloatingFrame(st);
        return frame && frame->xid && d.IsMapped(frame->xid);
      },
      "the bar floating");
}

struct Point {
  int x = -1, y = -1;
};

// A point a little inside `target` that no top-level window above its own
// (with its manager's frame) covers; x is -1 when there is none. A floated
// bar lies over the owner's views where it was docked.
Point UncoveredPoint(RealDisplay& d, const ProgramState& s, const WindowState* target) {
  const mirt_test::ScreenRect r = target->rect;
  const Point candidates[] = {{r.x + kInset, r.y + kInset},
                              {r.x + r.width - kInset, r.y + r.height - kInset},
                              {r.CenterX(), r.CenterY()},
                              {r.x + r.width - kInset, r.y + kInset},
                              {r.x + kInset, r.y + r.height - kInset}};
  const WindowState* own = TopOf(s, target);
  for (const Point& p : candidates) {
    bool covered = false;
    for (const WindowState& w : s.windows)
      if (w.parent == "0" && w.visible && w.xid && &w != own && d.IsStackedAbove(w.xid, own->xid) &&
          d.FrameRect(w.xid).Contains(p.x, p.y))
        covered = true;
    if (!covered) return p;
  }
  return {};
}

// The keys to the owner, then its modal dialog with the keys; the
// dialog's native window.
unsigned long OpenTheDialog(RealDisplay& d, ProgramState& s, const std::string& before) {
  const WindowState* main = ProbeTest::MainFrame(s);
  EXPECT_NE(main, nullptr);
  if (!main) return 0;
  const unsigned long owner = main->xid;
  d.Click(main->rect.x + main->rect.width / 2, main->rect.y + main->rect.height - kInset);
  d.WaitFor([&](const ProgramState&) { return d.HasInputFocus(owner); },
            "the keys in the owner before " + before);
  d.Key("ctrl+g");
  s = d.WaitFor([](const ProgramState& st) { return st.Find(kDialogClass) != nullptr; }, "the dialog");
  const unsigned long dialog = s.Find(kDialogClass)->xid;
  s = d.WaitFor([&](const ProgramState&) { return dialog && d.HasInputFocus(dialog); },
                "the keys in the dialog before " + before);
  return dialog;
}

// The layer's focus in the dialog and the server's keys there.
bool KeysInDialog(RealDisplay& d, const ProgramState& st, unsigned long dialog) {
  const WindowState* focus = st.ByHandle(st.focus);
  return focus && TopOf(st, focus) && TopOf(st, focus)->xid == dialog && d.HasInputFocus(dialog);
}

// Esc closes the dialog, the `closed`th one cancelled.
void EscClosesTheDialog(RealDisplay& d, int closed, const std::string& after) {
  d.Key("Escape");
  const std::string answered = std::to_string(closed) + " 2";  // IDCANCEL
  const ProgramState s = d.WaitFor([&](const ProgramState& st) { return st.Value("dialogs") == answered; },
                                   "Esc closing the dialog after " + after);
  EXPECT_EQ(s.Find(kDialogClass), nullptr) << after;
}

// What reaches a window behind the modal dialog: a person's click, or the
// keys the display hands it on its own after the dialog took them (a
// window manager acting late on a click, or on the toolkit's request to
// activate the window pressed).
enum class Reach { kClick, kKeysGiven };
struct Case {
  const char* what;
  Reach reach;
  bool onBar;  // the floating bar (its list, its frame), else the owner (its first view, its frame)
};

TEST_P(ModalOwnerTest, WhatReachesAWindowBehindTheModalDialogLeavesItTheKeys) {
  const Case kCases[] = {
      {"a click on the floating bar", Reach::kClick, true},
      {"a click on the disabled owner", Reach::kClick, false},
      {"the keys given to the floating bar's frame", Reach::kKeysGiven, true},
      {"the keys given to the disabled owner", Reach::kKeysGiven, false},
  };
  ProgramState s = FloatTheBar(*display);
  ASSERT_NE(FloatingFrame(s), nullptr);
  int closed = 0;
  for (const Case& c : kCases) {
    const unsigned long dialog = OpenTheDialog(*display, s, c.what);
    const std::string barList = s.Value("barlist");
    const std::string before = Commands(s);
    if (c.reach == Reach::kClick) {
      const WindowState* target = c.onBar ? s.ByHandle(barList) : s.ByHandle(Views(s).front());
      ASSERT_NE(target, nullptr) << c.what;
      const Point at = UncoveredPoint(*display, s, target);
      ASSERT_GE(at.x, 0) << c.what << ": covered";
      display->Click(at.x, at.y);
    } else {
      const WindowState* given = c.onBar ? FloatingFrame(s) : MainFrame(s);
      ASSERT_TRUE(given && given->xid) << c.what;
      display->GiveInputFocus(given->xid);
    }
    s = display->WaitFor([&](const ProgramState& st) { return KeysInDialog(*display, st, dialog); },
                         std::string("the keys back in the dialog after ") + c.what);
    EXPECT_NE(s.focus, barList) << c.what;
    EXPECT_EQ(Commands(s), before) << c.what;
    Picture(std::string(c.onBar ? "bar" : "owner") + (c.reach == Reach::kClick ? "" : "_keys_given"));
    EscClosesTheDialog(*display, ++closed, c.what);
  }
}

// A modal window opens while a window of its owner holds the capture (a
// person holds the button down on the bar's list and presses the keys that
// open it): the capture ends, and a click on the window's Cancel answers
// it. The layer's dialog disables the owner; the message box leaves it
// enabled, and a capture kept would take the box's every press.
TEST_P(ModalOwnerTest, ACaptureInTheOwnerEndsWhenAModalWindowOpens) {
  // Legend: what opens, its key, the state line that counts the answers,
  // and that line once Cancel answered the first one.
  struct Case {
    const char* what;
    const char* key;
    const char* answers;
    const char* cancelled;
  };
  const Case kCases[] = {
      {"the modal dialog", "ctrl+g", "dialogs", "1 2"},
      {"the message box", "ctrl+m", "msgbox", "1 2"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ProgramState s = display->Sync();
    const WindowState* list = s.ByHandle(s.Value("barlist"));
    ASSERT_NE(list, nullptr);
    const std::string listHwnd = list->hwnd;
    display->MoveTo(list->rect.x + kInset, list->rect.y + kInset);
    display->Press();
    s = display->WaitFor([&](const ProgramState& st) { return st.capture == listHwnd; },
                         "the list's capture");
    display->Key(c.key);
    s = display->WaitFor([](const ProgramState& st) { return st.Find(kDialogClass) != nullptr; }, c.what);
    display->Release();
    s = display->WaitForClickable(s.Find(kDialogClass)->xid, c.what);
    EXPECT_EQ(s.capture, "0");
    const WindowState* window = s.Find(kDialogClass);
    ASSERT_NE(window, nullptr);
    const WindowState* cancel = nullptr;
    for (const WindowState& w : s.windows)
      if (w.parent == window->hwnd && w.id == kCancelId) cancel = &w;
    ASSERT_NE(cancel, nullptr);
    display->Click(cancel->rect.CenterX(), cancel->rect.CenterY());
    s = display->WaitFor([&](const ProgramState& st) { return st.Value(c.answers) == c.cancelled; },
                         std::string("a click on Cancel answering ") + c.what);
    EXPECT_EQ(s.Find(kDialogClass), nullptr);
  }
}

// A dialog opened with the keys in a floating bar (File > Dialog by Alt+F
// from the bar's list) belongs to the main frame, not to the bar's frame:
// transient for the main frame and centred on it.
TEST_P(ModalOwnerTest, ADialogOpenedFromAFloatingBarBelongsToTheMainFrame) {
  constexpr int kCentreSlack = 8;  // the frames' decorations differ
  ProgramState s = display->Sync();
  const WindowState* floating = s.ByHandle(s.Value("floatframe"));
  const WindowState* main = MainFrame(s);
  ASSERT_TRUE(floating && main);
  const unsigned long mainXid = main->xid, floatXid = floating->xid;
  display->WaitFor([&](const ProgramState&) { return display->IsMapped(floatXid); }, "the floating frame");
  display->Click(floating->rect.CenterX(), floating->rect.CenterY());
  display->WaitFor(
      [&](const ProgramState& st) {
        const WindowState* focus = st.ByHandle(st.focus);
        return focus && TopOf(st, focus) && TopOf(st, focus)->xid == floatXid && display->KeysGoTo(floatXid);
      },
      "the keys in the floating bar");
  display->Key("alt+f");
  display->Key("d");
  s = display->WaitFor(
      [&](const ProgramState& st) {
        const WindowState* d = st.Find(kDialogClass);
        return d && d->xid && display->IsMapped(d->xid);
      },
      "the dialog");
  const unsigned long dialog = s.Find(kDialogClass)->xid;
  display->WaitForClickable(dialog, "the dialog");
  EXPECT_EQ(display->TransientFor(dialog), mainXid);
  const mirt_test::ScreenRect d = display->FrameRect(dialog), m = display->FrameRect(mainXid);
  EXPECT_LE(std::abs(d.CenterX() - m.CenterX()), kCentreSlack) << d.x << "," << d.y;
  EXPECT_LE(std::abs(d.CenterY() - m.CenterY()), kCentreSlack) << d.x << "," << d.y;
  Picture("from_floating_bar");
  display->WaitForKeysIn(dialog, "the dialog");
  display->Key("Escape");
  display->WaitFor([](const ProgramState& st) { return st.Find(kDialogClass) == nullptr; },
                   "the dialog closed");
}

INSTANTIATE_TEST_SUITE_P(Display, ModalOwnerTest,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
}  // namespace display_test
