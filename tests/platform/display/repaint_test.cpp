// What a window leaves on the screen when it goes away: each area a window
// uncovers as it closes, moves, shrinks or leaves shows what lies under it,
// never its old pixels nor white. Document children closed, moved and
// shrunk by the pointer over the MDI area; a docked bar floated; a floating
// frame moved over the MDI area and closed; a dialog, a message box and a
// menu opened and closed over the documents; a dialog closed by a command
// that then keeps the program busy.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "probe_fixture.h"
#include "tests/support/screen_compare.h"

namespace display_test {
namespace {

constexpr unsigned kWorkspace = 0x808080;  // COLOR_APPWORKSPACE: the MDI area's background
constexpr int kClientEdge = 2;             // the MDI client's sunken edge
constexpr int kCaptionReach = 10;          // a point this far below a child's top lies on its caption
constexpr int kCornerReach = 2;        // a point this far inside a child's corner lies on its sizing border
constexpr int kFloatCaptionReach = 6;  // a point this far into a floating frame lies on its caption
constexpr int kCloseBoxReach = 8;      // from a floating frame's top right corner to its close box
constexpr int kDragSteps = 12;
constexpr auto kMdiClient = "MDICLIENT";

using RepaintTest = ProbeTest;
using mirt_test::ScreenRect;

ScreenRect Intersected(const ScreenRect& a, const ScreenRect& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// The MDI area within the client's edge.
ScreenRect MdiArea(const ProgramState& s) {
  const WindowState* client = s.Find(kMdiClient);
  if (!client) return {};
  return {client->rect.x + kClientEdge, client->rect.y + kClientEdge, client->rect.width - 2 * kClientEdge,
          client->rect.height - 2 * kClientEdge};
}

// The shown document children and top-level windows other than the main
// frame: what may stand over the MDI area.
std::vector<ScreenRect> Over(const ProgramState& s) {
  std::vector<ScreenRect> out;
  const WindowState* client = s.Find(kMdiClient);
  const WindowState* main = ProbeTest::MainFrame(s);
  for (const WindowState& w : s.windows) {
    if (!w.visible) continue;
    if ((client && w.parent == client->hwnd) || (w.parent == "0" && main && w.hwnd != main->hwnd))
      out.push_back(w.rect);
  }
  return out;
}

// The pixels of `area` that lie on the bare MDI area (no child or other
// window over them) and do not show its background: "" when none, else how
// many and the first.
std::string NotWorkspace(RealDisplay& display, const ProgramState& s, const ScreenRect& area) {
  const ScreenRect in = Intersected(area, MdiArea(s));
  if (in.width == 0 || in.height == 0) return "";
  const std::vector<ScreenRect> over = Over(s);
  const std::vector<unsigned> pixels = display.Pixels(in);
  int wrong = 0;
  char first[64] = "";
  for (int y = 0; y < in.height; ++y) {
    for (int x = 0; x < in.width; ++x) {
      const int px = in.x + x, py = in.y + y;
      bool covered = false;
      for (const ScreenRect& r : over) covered = covered || r.Contains(px, py);
      const unsigned p = pixels[static_cast<size_t>(y) * in.width + x];
      if (covered || p == kWorkspace) continue;
      if (wrong++ == 0) std::snprintf(first, sizeof first, " first at %d,%d: %06x", px, py, p);
    }
  }
  return wrong ? std::to_string(wrong) + " pixels" + first : "";
}

// The frame of the active document child.
const WindowState* ActiveChild(const ProgramState& s) { return s.ByHandle(s.Value("mdiactive")); }

// Document children closed, moved and shrunk leave the MDI area's
// background where they were.
TEST_P(RepaintTest, ADocumentChildLeavesTheWorkspaceBehind) {
  constexpr int kMoveX = 90, kMoveY = 70;  // how far the caption is dragged
  ProgramState s = display->Sync();
  // Legend: what the pointer or the keys do to the active child.
  struct Step {
    const char* name;
    std::function<void(const WindowState& child)> act;
  } steps[] = {
      {"closed", [&](const WindowState&) { display->Key("ctrl+F4"); }},
      {"moved",
       [&](const WindowState& c) {
         display->Drag(c.rect.CenterX(), c.rect.y + kCaptionReach, c.rect.CenterX() + kMoveX,
                       c.rect.y + kCaptionReach + kMoveY, kDragSteps);
       }},
      {"shrunk",
       [&](const WindowState& c) {
         const int x = c.rect.x + c.rect.width - kCornerReach, y = c.rect.y + c.rect.height - kCornerReach;
         display->Drag(x, y, x - 150, y - 110, kDragSteps);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const WindowState* child = ActiveChild(s);
    ASSERT_NE(child, nullptr);
    const WindowState before = *child;
    step.act(before);
    auto changed = [&](const ProgramState& st) {
      const WindowState* c = st.ByHandle(before.hwnd);
      return !c || c->rect.x != before.rect.x || c->rect.width != before.rect.width;
    };
    s = display->WaitFor(changed, std::string("the child ") + step.name);
    // A drag's last steps may still be on their way: the next step starts
    // from where the child comes to rest.
    constexpr int kSyncsToRest = 50;
    ScreenRect last{};
    for (int i = 0; i < kSyncsToRest; ++i) {
      const WindowState* c = s.ByHandle(before.hwnd);
      if (!c || c->rect == last) break;
      last = c->rect;
      s = display->SyncWithWindowManager();
    }
    // A child dragged by its caption goes as far as the pointer did.
    if (std::string(step.name) == "moved") {
      const WindowState* c = s.ByHandle(before.hwnd);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->rect.x - before.rect.x, kMoveX);
      EXPECT_EQ(c->rect.y - before.rect.y, kMoveY);
    }
    EXPECT_EQ(NotWorkspace(*display, s, before.rect), "");
    Picture(step.name);
  }
}

// The MDI area's scroll bar over part of one document, shown while another
// document reaches below the area and gone once that one is moved back in:
// where the bar stood the first document shows, as a whole repaint draws it
// (the first document neither moved, nor changed its size, nor was
// activated meanwhile).
TEST_P(RepaintTest, ADocumentShowsWhereTheWorkspaceScrollBarWas) {
  constexpr int kUnderBar = 8;     // how far into the MDI area's right edge the first document reaches
  constexpr int kBeyond = 60;      // how far the second document reaches below the area
  constexpr int kBelowFirst = 12;  // a point of the second this far above its bottom lies below the first
  ProgramState s = display->SyncRepaintedWhole();  // carets steady from now on
  const std::vector<std::string> views = Views(s);
  ASSERT_EQ(views.size(), 2u);
  const ScreenRect area = MdiArea(s);
  const int areaBottom = area.y + area.height;
  // A child brought to the front by a click on a point of it in sight.
  auto activate = [&](const WindowState& frame, int x, int y) {
    const std::string hwnd = frame.hwnd;
    display->Click(x, y);
    display->WaitFor([&](const ProgramState& st) { return st.Value("mdiactive") == hwnd; },
                     "the child active");
  };
  // The first, at the back, sized by its bottom right corner to reach under
  // the bar's place.
  const WindowState* first = FrameOf(s, views[0]);
  ASSERT_NE(first, nullptr);
  const ScreenRect r = first->rect;
  const std::string firstHwnd = first->hwnd;
  activate(*first, r.CenterX(), r.y + kCaptionReach);
  const int right = area.x + area.width - kUnderBar;
  display->Drag(r.x + r.width - kCornerReach, r.y + r.height - kCornerReach, right - kCornerReach,
                r.y + r.height - kCornerReach, kDragSteps);
  s = display->WaitFor(
      [&](const ProgramState& st) {
        const WindowState* f = st.ByHandle(firstHwnd);
        return f && f->rect.x + f->rect.width == right;
      },
      "the first child sized");
  // The second, brought to the front by a click below the first, moved by
  // its caption to reach below the area, and back.
  const WindowState* second = FrameOf(s, views[1]);
  ASSERT_NE(second, nullptr);
  const ScreenRect at = second->rect;
  ASSERT_GT(at.y + at.height, r.y + r.height + kBelowFirst);
  const std::string secondHwnd = second->hwnd;
  activate(*second, at.CenterX(), at.y + at.height - kBelowFirst);
  const int down = areaBottom - (at.y + at.height) + kBeyond;
  display->Drag(at.CenterX(), at.y + kCaptionReach, at.CenterX(), at.y + kCaptionReach + down, kDragSteps);
  display->WaitFor(
      [&](const ProgramState& st) {
        const WindowState* f = st.ByHandle(secondHwnd);
        return f && f->rect.y == at.y + down;
      },
      "the second child below the area");
  EXPECT_EQ(mirt_test::DifferenceFromWholeRepaint(*display, PictureName("bar")), "");
  display->Drag(at.CenterX(), at.y + down + kCaptionReach, at.CenterX(), at.y + kCaptionReach, kDragSteps);
  display->WaitFor(
      [&](const ProgramState& st) {
        const WindowState* f = st.ByHandle(secondHwnd);
        return f && f->rect.y == at.y;
      },
      "the second child back in the area");
  EXPECT_EQ(mirt_test::DifferenceFromWholeRepaint(*display, PictureName("no_bar")), "");
}

// The main menu bar in menu mode, with its popup open (Alt+F) or without
// (F10): the frame repainted whole keeps the item highlighted as the screen
// shows it, and the popup its items.
TEST_P(RepaintTest, AMenuBarInMenuModeShowsWhatAWholeRepaintDraws) {
  // Legend: the keys that enter menu mode, whether a popup opens, the keys that leave.
  struct Case {
    const char* name;
    const char* open;
    bool popup;
    std::vector<std::string> close;
  } cases[] = {
      {"popup", "alt+f", true, {"Escape", "Escape"}},
      {"bar", "F10", false, {"Escape"}},
  };
  ProgramState s = display->SyncRepaintedWhole();  // carets steady from now on
  const std::string view = s.focus;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaitForKeysTo(view);
    display->Key(c.open);
    display->WaitFor(
        [&c](const ProgramState& st) { return st.Value("menu") != "-1" && (!c.popup || st.Find("#32768")); },
        std::string("menu mode with ") + c.open);
    EXPECT_EQ(mirt_test::DifferenceFromWholeRepaint(*display, PictureName(c.name)), "");
    for (const std::string& key : c.close) display->Key(key);
    display->WaitFor([](const ProgramState& st) { return st.Value("menu") == "-1"; }, "menu mode left");
  }
}

// A docked bar floated by a double click on its gripper, and the floating
// frame it went to moved over the MDI area and closed by its close box.
// (Under openbox a press on a floating frame just made is at times lost
// before it reaches the program, as the docking tests found: bare server.)
using BarRepaintTest = RepaintTest;
TEST_P(BarRepaintTest, ABarLeavesTheWorkspaceBehind) {
  ProgramState s = display->Sync();
  const WindowState* bar = ListBar(s);
  ASSERT_NE(bar, nullptr);
  const ScreenRect docked = bar->rect;
  display->DoubleClick(docked.x + kClientEdge, docked.y + kClientEdge);
  s = display->WaitFor(
      [&](const ProgramState& st) {
        const WindowState* b = ListBar(st);
        const WindowState* top = b ? st.ByHandle(b->parent) : nullptr;
        while (top && top->parent != "0") top = st.ByHandle(top->parent);
        return top && top != MainFrame(st) && top->xid && display->IsMapped(top->xid);
      },
      "the bar floating");
  EXPECT_EQ(NotWorkspace(*display, s, docked), "") << "where the bar was docked";
  Picture("floated");
  // The frame of the bar: over the MDI area, then closed.
  const WindowState* frame = ListBar(s);
  while (frame && frame->parent != "0") frame = s.ByHandle(frame->parent);
  ASSERT_NE(frame, nullptr);
  const std::string frameHwnd = frame->hwnd;
  ScreenRect at = display->FrameRect(frame->xid);
  const ScreenRect area = MdiArea(s);
  const int toX = area.x + area.width / 2, toY = area.y + area.height / 3;
  display->Drag(at.x + at.width / 2, at.y + kFloatCaptionReach, toX, toY, kDragSteps);
  s = display->WaitFor(
      [&](const ProgramState& st) {
        const WindowState* f = st.ByHandle(frameHwnd);
        return f && f->visible && area.Contains(f->rect.x, f->rect.y);
      },
      "the floating frame over the MDI area");
  at = display->FrameRect(s.ByHandle(frameHwnd)->xid);
  Picture("over");
  display->Click(at.x + at.width - kCloseBoxReach, at.y + kCloseBoxReach);
  s = display->WaitFor(
      [&](const ProgramState& st) {
        const WindowState* f = st.ByHandle(frameHwnd);
        return !f || !f->visible;
      },
      "the floating frame closed");
  EXPECT_EQ(NotWorkspace(*display, s, at), "") << "where the floating frame was";
  Picture("closed");
}

// The area of the first visible window of a class, with the window
// manager's frame around a top-level one.
bool ShownArea(RealDisplay& display, const ProgramState& s, const std::string& cls, ScreenRect& area) {
  const WindowState* w = s.Find(cls);
  if (!w) return false;
  area = w->xid ? display.FrameRect(w->xid) : w->rect;
  return true;
}

// A dialog, a message box and a menu opened over the documents and closed
// leave the screen as it was before they opened (the caret of the view
// with the keys aside, which blinks).
TEST_P(RepaintTest, ADialogAMessageBoxAndAMenuLeaveWhatWasUnderThem) {
  // Legend: the keys that open it, its class, the keys that close it.
  struct Case {
    const char* name;
    const char* open;
    const char* cls;
    std::vector<std::string> close;
  } cases[] = {
      {"dialog", "ctrl+g", "#32770", {"Escape"}},
      {"message_box", "ctrl+m", "#32770", {"Escape"}},
      {"menu", "alt+f", "#32768", {"Escape", "Escape"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramState s = display->Sync();
    const std::string view = s.focus;
    WaitForKeysTo(view);
    const WindowState* main = MainFrame(s);
    ASSERT_NE(main, nullptr);
    const ScreenRect screen = main->rect;
    const std::vector<unsigned> before = display->Pixels(screen);
    display->Key(c.open);
    ScreenRect area;
    s = display->WaitFor(
        [&](const ProgramState& st) {
          const WindowState* w = st.Find(c.cls);
          return w && (!w->xid || display->IsMapped(w->xid)) && ShownArea(*display, st, c.cls, area);
        },
        std::string("the ") + c.name);
    // A menu never takes the keys from the window manager.
    if (const WindowState* w = s.Find(c.cls); w && w->xid && !display->IsOverrideRedirect(w->xid))
      display->WaitForKeysIn(w->xid, c.name);
    s = display->Sync();
    ShownArea(*display, s, c.cls, area);
    Picture(std::string(c.name) + "_open");
    for (const std::string& key : c.close) display->Key(key);
    s = display->WaitFor([&](const ProgramState& st) { return !st.Find(c.cls); },
                         std::string(c.name) + " closed");
    WaitForKeysTo(view);
    // The window manager takes its frame away in its own time.
    s = display->SyncWithWindowManager();
    const WindowState* v = s.ByHandle(view);
    ASSERT_NE(v, nullptr);
    const ScreenRect caret{v->rect.x, v->rect.y, 40, 60};  // the caret stands near the view's top left
    const std::vector<unsigned> after = display->Pixels(screen);
    int changed = 0;
    std::string first;
    for (int y = 0; y < screen.height; ++y)
      for (int x = 0; x < screen.width; ++x) {
        const size_t i = static_cast<size_t>(y) * screen.width + x;
        const int px = screen.x + x, py = screen.y + y;
        if (!area.Contains(px, py) || caret.Contains(px, py) || before[i] == after[i]) continue;
        if (changed++ == 0) first = std::to_string(px) + "," + std::to_string(py);
      }
    EXPECT_EQ(changed, 0) << "pixels changed where it was, the first at " << first;
    Picture(std::string(c.name) + "_closed");
  }
}

// A dialog closed by a command that then keeps the program busy (a long
// walk over a text): the screen shows what lay under the dialog at once,
// not the dialog's picture until the program is done.
TEST_P(RepaintTest, AClosedDialogLeavesTheScreenAtOnceWhileTheProgramIsBusy) {
  constexpr int kUncoveredWithinMs = 750;  // half the probe's busy time
  ProgramState s = display->Sync();
  s = TypeInNewFindDialog(s.focus, "busy");
  const unsigned long dialog = FindDialog(s)->xid;
  display->SyncRepaintedWhole();
  const ScreenRect area = display->FrameRect(dialog);
  const std::vector<unsigned> withTheDialog = display->Pixels(area);
  display->Key("Return");  // Find Next
  // The screen is read without waiting for the program, which is busy.
  const auto pressed = std::chrono::steady_clock::now();
  long long ms = 0;
  bool uncovered = false;
  while (!uncovered && ms <= RealDisplay::kWaitTimeoutMs) {
    uncovered = display->PixelsNow(area) != withTheDialog;
    ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed)
             .count();
  }
  Picture("busy_uncovered");
  EXPECT_TRUE(uncovered) << "the dialog's picture stayed";
  EXPECT_LE(ms, kUncoveredWithinMs) << "the dialog's picture stayed " << ms << " ms";
  s = display->WaitFor([](const ProgramState& st) { return st.Value("busy-walks") == "1"; },
                       "the walk's end");
  EXPECT_EQ(mirt_test::DifferenceFromWholeRepaint(*display, PictureName("busy_done")), "");
}

// The pictures an area of the screen showed from `since` until `withinMs`
// later, read without waiting for the program (which is busy), each with
// the time it first showed.
struct ShownPicture {
  long long ms;
  std::vector<unsigned> pixels;
};
std::vector<ShownPicture> ShownWithin(RealDisplay& display, const ScreenRect& area,
                                      std::chrono::steady_clock::time_point since, int withinMs) {
  std::vector<ShownPicture> out;
  for (;;) {
    std::vector<unsigned> now = display.PixelsNow(area);
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
            .count();
    if (ms > withinMs) break;
    if (out.empty() || out.back().pixels != now) out.push_back({ms, std::move(now)});
  }
  return out;
}

// How many pixels of `area` that `counts` picks differ between two of its
// pictures, and the first ("" when none).
std::string Differing(const ScreenRect& area, const std::vector<unsigned>& a, const std::vector<unsigned>& b,
                      const std::function<bool(int x, int y)>& counts) {
  int wrong = 0;
  char first[64] = "";
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) {
      const size_t i = static_cast<size_t>(y) * area.width + x;
      const int px = area.x + x, py = area.y + y;
      if (!counts(px, py) || a[i] == b[i]) continue;
      if (wrong++ == 0)
        std::snprintf(first, sizeof first, " first at %d,%d: %06x, not %06x", px, py, a[i], b[i]);
    }
  return wrong ? std::to_string(wrong) + " pixels" + first : "";
}

// The probe's message box ("Message"), once it has its native window.
const WindowState* NoteBox(const ProgramState& s) {
  for (const WindowState& w : s.windows)
    if (w.className == "#32770" && w.text == "Message" && w.visible && w.xid) return &w;
  return nullptr;
}

// A top-level window hidden, moved, shrunk or minimised by a command that
// then keeps the program busy, an outline drawn on the screen taken back, a
// message box of the toolkit answered and a menu item chosen before the
// program stays busy: where it no longer stands, the screen shows what a
// whole repaint draws there once the program is done, within a bound well
// under the busy time, not its old picture.
TEST_P(RepaintTest, WhatATopLevelWindowLeavesShowsAtOnceWhileTheProgramIsBusy) {
  constexpr int kShownWithinMs = 750;  // half the probe's busy time
  constexpr int kCaretBox = 60;        // a view's caret stands within this of its top left
  enum class Window { kFindDialog, kBarFrame, kOutline, kNoteBox, kSolo, kMenu };
  enum class Needs { kAnyDisplay, kWindowManager };  // a bare server minimises nothing
  // Legend: the text Find Next is given (the probe's change; for the menu,
  // the key that chooses Probe > Walk), the one it is given first to set
  // the scene (no busy time), the window that changes, what the change needs.
  struct Case {
    const char* text;
    const char* first;
    Window window;
    Needs needs;
  } cases[] = {
      {"hide", "", Window::kFindDialog, Needs::kAnyDisplay},
      {"move", "", Window::kFindDialog, Needs::kAnyDisplay},
      {"shrink", "", Window::kFindDialog, Needs::kAnyDisplay},
      {"bar-out", "bar-over", Window::kBarFrame, Needs::kAnyDisplay},
      {"outline-off", "outline-on", Window::kOutline, Needs::kAnyDisplay},
      {"note", "", Window::kNoteBox, Needs::kAnyDisplay},
      {"solo-minimise", "solo-over", Window::kSolo, Needs::kWindowManager},
      {"w", "", Window::kMenu, Needs::kAnyDisplay},
  };
  ProgramState s = display->SyncRepaintedWhole();  // carets steady from now on
  const std::string view = s.focus;
  // Find Next with a text in a new find dialog; returns its native window.
  auto findNext = [&](const std::string& text) {
    s = TypeInNewFindDialog(view, text);
    return FindDialog(s)->xid;
  };
  for (const Case& c : cases) {
    if (c.needs == Needs::kWindowManager && GetParam() == WindowManager::kNone) continue;
    SCOPED_TRACE(c.text);
    if (*c.first) {
      findNext(c.first);
      display->Key("Return");
      s = display->WaitFor([](const ProgramState& st) { return !st.Find("#32770"); }, "the scene set");
    }
    unsigned long changing = 0;
    ScreenRect area;
    if (c.window == Window::kMenu) {
      WaitForKeysTo(view);
      display->Key("alt+p");
      s = display->WaitFor(
          [](const ProgramState& st) {
            const WindowState* m = st.Find("#32768");
            return m && m->xid;
          },
          "the Probe menu");
      changing = s.Find("#32768")->xid;
    } else {
      changing = findNext(c.text);
    }
    if (c.window == Window::kBarFrame) {
      const WindowState* barFrame = s.ByHandle(s.Value("floatframe"));
      ASSERT_NE(barFrame, nullptr);
      changing = barFrame->xid;
    } else if (c.window == Window::kOutline) {
      changing = 0;
      std::istringstream(s.Value("outline")) >> area.x >> area.y >> area.width >> area.height;
      ASSERT_GT(area.width, 0);
    } else if (c.window == Window::kNoteBox) {
      display->Key("Return");  // Find Next asks
      s = display->WaitFor([](const ProgramState& st) { return NoteBox(st) != nullptr; }, "the message box");
      changing = NoteBox(s)->xid;
      display->WaitForKeysIn(changing, "the keys in the message box");
    } else if (c.window == Window::kSolo) {
      const WindowState* solo = s.TopLevelTitled("Solo");
      ASSERT_TRUE(solo && solo->xid);
      changing = solo->xid;
    }
    s = display->SyncRepaintedWhole();
    if (changing) area = display->FrameRect(changing);
    // Only what is on the screen is read (a window may stand partly off it).
    area = Intersected(area, {0, 0, RealDisplay::kScreenWidth, RealDisplay::kScreenHeight});
    ASSERT_GT(area.width * area.height, 0) << "nothing of it on the screen";
    const std::string walks = std::to_string(std::stoi(s.Value("busy-walks")) + 1);
    display->Key(c.window == Window::kMenu ? c.text : "Return");  // Find Next, the box's answer, the item
    const std::vector<ShownPicture> shown =
        ShownWithin(*display, area, std::chrono::steady_clock::now(), kShownWithinMs);
    Picture(std::string(c.text) + "_busy");
    s = display->WaitFor([&](const ProgramState& st) { return st.Value("busy-walks") == walks; },
                         "the walk's end");
    s = display->SyncRepaintedWhole();
    // Where the window stands now, and the carets (which the change may
    // show or take away while the program is busy) do not count.
    const auto still = std::find_if(s.windows.begin(), s.windows.end(), [&](const WindowState& w) {
      return changing && w.xid == changing && w.visible;
    });
    const ScreenRect stands =
        still != s.windows.end() && display->IsMapped(changing) ? display->FrameRect(changing) : ScreenRect{};
    std::vector<ScreenRect> carets;
    for (const std::string& v : Views(s))
      if (const WindowState* w = s.ByHandle(v))
        carets.push_back({w->rect.x, w->rect.y, kCaretBox, kCaretBox});
    auto left = [&](int x, int y) {
      if (stands.Contains(x, y)) return false;
      for (const ScreenRect& r : carets)
        if (r.Contains(x, y)) return false;
      return true;
    };
    const std::vector<unsigned> repainted = display->Pixels(area);
    ASSERT_FALSE(shown.empty());
    const ShownPicture* match = nullptr;
    for (const ShownPicture& p : shown)
      if (!match && Differing(area, p.pixels, repainted, left).empty()) match = &p;
    EXPECT_NE(match, nullptr) << "within " << kShownWithinMs << " ms the screen kept "
                              << Differing(area, shown.back().pixels, repainted, left);
    EXPECT_EQ(mirt_test::DifferenceFromWholeRepaint(*display, PictureName(std::string(c.text) + "_done")),
              "");
    // The find dialog still in sight closes.
    s = display->Sync();
    if (const WindowState* d = s.Find("#32770"); d && d->visible && display->IsMapped(d->xid)) {
      display->Key("Escape");
      display->WaitFor([](const ProgramState& st) { return !st.Find("#32770"); }, "the find dialog closed");
    }
  }
}

// The probe's main frame's image, in bytes, as the probe reports it.
long long FrameImageBytes(const ProgramState& s) {
  long long frame = -1;
  std::istringstream(s.Value("images")) >> frame;
  return frame;
}

// The main frame hidden and shown again a moment later, and (under a
// window manager) minimised and restored by the person through the
// manager: while the frame is not mapped it holds no image, and once shown
// again the screen is what a whole repaint draws.
TEST_P(RepaintTest, AFrameShownAgainShowsWhatAWholeRepaintDraws) {
  constexpr long long kLetGo = 4;               // an image let go is one pixel
  constexpr unsigned kScreenBackground = 0;     // the screen's black beside the windows
  constexpr int kFrameRowInside = 2;            // a row this far inside the window's edge lies on it
  enum class Back { kByItself, kByThePerson };  // the probe shows it again, or the person restores it
  // Legend: the text Find Next is given (the probe's change), how the frame comes back.
  struct Case {
    const char* text;
    Back back;
  } cases[] = {
      {"frame-blink", Back::kByItself},
      {"frame-minimise", Back::kByThePerson},
  };
  ProgramState s = display->SyncRepaintedWhole();  // carets steady from now on
  const std::string view = s.focus;
  const unsigned long frame = MainFrame(s)->xid;
  ASSERT_GT(FrameImageBytes(s), kLetGo);
  for (const Case& c : cases) {
    // A bare server minimises nothing.
    if (c.back == Back::kByThePerson && GetParam() == WindowManager::kNone) continue;
    SCOPED_TRACE(c.text);
    s = TypeInNewFindDialog(view, c.text);
    display->Key("Return");
    if (c.back == Back::kByThePerson) {
      display->WaitFor(
          [&](const ProgramState& st) {
            return !st.Find("#32770") && !display->IsMapped(frame) && FrameImageBytes(st) <= kLetGo;
          },
          "the frame minimised, its image let go");
      display->ActivateByTheDisplay(frame);
    }
    // The find dialog goes with the change; the frame shows again.
    display->WaitFor(
        [&](const ProgramState& st) {
          const WindowState* main = MainFrame(st);
          return !st.Find("#32770") && main && main->visible && display->IsMapped(frame) &&
                 FrameImageBytes(st) > kLetGo;
        },
        "the frame shown again");
    // A manager draws its restore as a title bar growing from the task bar
    // first: the window is in place once its top and bottom rows show on
    // the screen's black.
    const ScreenRect at = MainFrame(s)->rect;
    display->WaitFor(
        [&](const ProgramState&) {
          return display->PixelAt(at.CenterX(), at.y + kFrameRowInside) != kScreenBackground &&
                 display->PixelAt(at.CenterX(), at.y + at.height - kFrameRowInside) != kScreenBackground;
        },
        "the frame in place");
    EXPECT_EQ(mirt_test::DifferenceFromWholeRepaint(*display, PictureName(c.text)), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Display, RepaintTest,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

INSTANTIATE_TEST_SUITE_P(Display, BarRepaintTest, ::testing::Values(WindowManager::kNone),
                         mirt_test::WindowManagerName());

}  // namespace
}  // namespace display_test
