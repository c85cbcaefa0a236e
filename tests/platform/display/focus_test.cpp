// Clicks activate and focus: WM_MOUSEACTIVATE reaches views and MDI
// children, and the keys follow the click.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "probe_fixture.h"

// Xlib's macros (Status, None, Bool) clash with other headers: last.
#include <X11/Xlib.h>

namespace display_test {
namespace {

constexpr auto kTyped = "xy";
constexpr int kInset = 6;  // pixels inside a window's visible edge

// The `field`th number (from 0) of the program's line `key`, -1 when none.
int Count(const ProgramState& s, const std::string& key, size_t field = 0) {
  std::istringstream in(s.Value(key));
  int n = -1;
  for (size_t i = 0; i <= field; ++i)
    if (!(in >> n)) return -1;
  return n;
}

using FocusTest = ProbeTest;

TEST_P(FocusTest, ClickInAnInactiveChildsViewActivatesItAndTakesTheKeys) {
  ProgramState s = display->Sync();
  auto views = Views(s);
  ASSERT_EQ(views.size(), 2u);
  const std::string focused = s.focus;
  const std::string other = focused == views[0] ? views[1] : views[0];
  const WindowState* otherView = s.ByHandle(other);
  const WindowState* activeFrame = FrameOf(s, focused);
  ASSERT_TRUE(otherView && activeFrame);
  // The inactive child lies under the active one: click its uncovered left strip.
  int x = otherView->rect.x + kInset, y = otherView->rect.y + otherView->rect.height / 2;
  ASSERT_FALSE(activeFrame->rect.Contains(x, y));
  display->Click(x, y);
  // A window manager may hold the press until it has looked at it.
  WaitForKeysTo(other);
  display->Type(kTyped);
  s = display->Sync();
  EXPECT_EQ(TypedInto(s, other), kTyped);
  EXPECT_EQ(TypedInto(s, focused), "");
  // The clicked child is the active one now: it lies on top.
  const WindowState* otherFrame = FrameOf(s, other);
  ASSERT_NE(otherFrame, nullptr);
  EXPECT_EQ(s.Value("mdiactive"), otherFrame->hwnd);
  Picture("clicked");
}

TEST_P(FocusTest, ClickOnTheViewAfterTheBarsListGivesTheKeysBackToTheView) {
  ProgramState s = display->Sync();
  const std::string view = s.focus;
  const WindowState* list = s.ByHandle(s.Value("barlist"));
  ASSERT_NE(list, nullptr);
  const std::string listHwnd = list->hwnd;
  display->Click(list->rect.x + kInset * 2, list->rect.y + kInset * 2);
  s = display->WaitFor([&](const ProgramState& st) { return st.focus == listHwnd; }, "the focus on the list");
  const WindowState* v = s.ByHandle(view);
  ASSERT_NE(v, nullptr);
  display->Click(v->rect.CenterX(), v->rect.CenterY());
  WaitForKeysTo(view);
  display->Type(kTyped);
  s = display->Sync();
  EXPECT_EQ(TypedInto(s, view), kTyped);
}

TEST_P(FocusTest, KeysGoBackToTheViewWhenAModalDialogCloses) {
  ProgramState s = display->Sync();
  const std::string view = s.focus;
  display->Key("ctrl+g");
  s = display->WaitFor([](const ProgramState& st) { return st.Find("#32770") != nullptr; }, "the dialog");
  display->WaitForKeysIn(s.Find("#32770")->xid, "the keys in the dialog");
  display->Key("Escape");
  s = display->WaitFor([](const ProgramState& st) { return st.Find("#32770") == nullptr; },
                       "the dialog closed");
  // A window manager hands the keyboard back to the main frame in its own time.
  WaitForKeysTo(view);
  display->Type(kTyped);
  s = display->Sync();
  EXPECT_EQ(s.focus, view);
  EXPECT_EQ(TypedInto(s, view), kTyped);
}

// The keys go where the display put them, at the control that had them in
// that window: the modeless find dialog, then the main frame, each raised
// by the display alone (no click inside), then Esc closes the dialog.
TEST_P(FocusTest, AWindowTheDisplayActivatesTakesTheNextKeysAtItsFocusedControl) {
  ProgramState s = display->Sync();
  const std::string view = s.focus;
  const WindowState* main = MainFrame(s);
  ASSERT_TRUE(main && main->xid);
  const unsigned long mainXid = main->xid;
  s = TypeInNewFindDialog(view, "ab");
  const unsigned long findXid = FindDialog(s)->xid;

  // Legend: the window the display activates, the letter typed then, and
  // where it landed: the find field selects its whole text as it takes the
  // keys back, so the letter stands for it.
  struct Case {
    const char* what;
    bool findDialog;  // else the main frame
    const char* typed;
    const char* findText;  // the find field's text after it
    const char* viewText;  // the view's typed text after it
  };
  const Case kCases[] = {
      {"the find dialog after a click on the view", true, "c", "c", ""},
      {"the main frame after the find dialog", false, "x", "c", "x"},
      {"the find dialog again", true, "d", "d", "x"},
  };
  // The view takes the keys by a click first: the main frame is active.
  const WindowState* v = s.ByHandle(view);
  ASSERT_NE(v, nullptr);
  const int x = v->rect.x + kInset, y = v->rect.y + v->rect.height - kInset;
  ASSERT_FALSE(FindDialog(s)->rect.Contains(x, y));
  display->Click(x, y);
  WaitForKeysTo(view);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const unsigned long xid = c.findDialog ? findXid : mainXid;
    display->ActivateByTheDisplay(xid);
    display->WaitFor([&](const ProgramState&) { return display->HasInputFocus(xid); }, "the display's keys");
    display->Type(c.typed);
    s = display->Sync();
    EXPECT_EQ(FindFieldText(s), c.findText);
    EXPECT_EQ(TypedInto(s, view), c.viewText);
  }
  Picture("find_raised");
  const int closed = Count(s, "finds", 1);
  display->Key("Escape");
  s = display->WaitFor([](const ProgramState& st) { return FindDialog(st) == nullptr; },
                       "Esc closing the dialog");
  EXPECT_EQ(Count(s, "finds", 1), closed + 1);
}

// The driver holds that the keys go to a window only where a typed key
// would land: with the focus on the pointer, not while another client's
// window lies over it under the pointer (a frame being taken down). Under a
// window manager only the focus the manager gives counts, and it gives it
// back at once: no moment to look at.
TEST_P(FocusTest, TheDriverSeesTheKeysGoToAWindowOnlyWhereTheyWouldLand) {
  if (GetParam() == WindowManager::kOpenbox) GTEST_SKIP() << "the window manager refocuses at once";
  ProgramState s = display->Sync();
  const WindowState* main = MainFrame(s);
  ASSERT_TRUE(main && main->xid);
  const unsigned long xid = main->xid;
  const mirt_test::ScreenRect r = main->rect;
  ::Display* x = XOpenDisplay(display->DisplayName().c_str());
  ASSERT_NE(x, nullptr);
  XSetWindowAttributes cover{};
  cover.override_redirect = True;
  const Window over = XCreateWindow(x, DefaultRootWindow(x), r.x, r.y, static_cast<unsigned>(r.width),
                                    static_cast<unsigned>(r.height), 0, CopyFromParent, InputOutput,
                                    CopyFromParent, CWOverrideRedirect, &cover);
  XMapRaised(x, over);
  XSync(x, False);
  display->MoveTo(r.CenterX(), r.CenterY());
  XSetInputFocus(x, PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(x, False);
  EXPECT_FALSE(display->KeysGoTo(xid));  // a key would go to the window over it
  XDestroyWindow(x, over);
  XSync(x, False);
  EXPECT_TRUE(display->KeysGoTo(xid));
  XCloseDisplay(x);
}

INSTANTIATE_TEST_SUITE_P(Display, FocusTest, ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
}  // namespace display_test
