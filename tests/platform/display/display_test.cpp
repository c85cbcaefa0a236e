// The window layer under a real X display, driven by real pointer and
// keyboard input, bare and under a window manager; the program's end.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <sstream>
#include <vector>

#include "probe_fixture.h"

namespace display_test {
namespace {

TEST_P(ProbeTest, TypedKeysReachTheFocusedView) {
  constexpr auto kText = "abc";
  ProgramState s = display->Sync();
  auto views = Views(s);
  ASSERT_EQ(views.size(), 2u);
  const std::string focused = s.focus;
  ASSERT_TRUE(focused == views[0] || focused == views[1]) << "focus " << focused;
  display->Type(kText);
  s = display->Sync();
  EXPECT_EQ(TypedInto(s, focused), kText);
  Picture("typed");
}

// A picture taken at a sync shows what the program painted before it: each
// letter typed shows in the view's text row (above its caret) at the next
// sync, the paint of a key being the last work before the answer.
TEST_P(ProbeTest, EachTypedLetterShowsOnTheScreenAtTheNextSync) {
  constexpr auto kLetter = "i";  // narrow: all of them fit in the row
  constexpr int kLetters = 80;
  constexpr int kTextRowHeight = 20;  // the row "Typed: ..." at the top, above the caret
  ProgramState s = display->Sync();
  const WindowState* view = s.ByHandle(s.focus);
  ASSERT_TRUE(view) << "focus " << s.focus;
  const mirt_test::ScreenRect row{view->rect.x, view->rect.y, view->rect.width, kTextRowHeight};
  std::vector<unsigned> before = display->Pixels(row);
  for (int i = 0; i < kLetters; ++i) {
    display->Type(kLetter);
    display->Sync();
    const std::vector<unsigned> now = display->Pixels(row);
    ASSERT_NE(now, before) << "letter " << i + 1 << " not on the screen at the sync";
    before = now;
  }
  Picture("typed_letters");
}

TEST_P(ProbeTest, ScreenMetricsAreTheRealScreens) {
  ProgramState s = display->Sync();
  std::istringstream in(s.Value("screen"));
  int cx = 0, cy = 0, left = -1, top = -1, right = 0, bottom = 0;
  int virtualCx = 0, virtualCy = 0, fullCx = 0, maximizedCx = 0, maxTrackCy = 0;
  in >> cx >> cy >> left >> top >> right >> bottom >> virtualCx >> virtualCy >> fullCx >> maximizedCx >>
      maxTrackCy;
  EXPECT_EQ(cx, RealDisplay::kScreenWidth);
  EXPECT_EQ(cy, RealDisplay::kScreenHeight);
  // The metrics made from the screen follow it too; a maximised window's
  // frame (4 a side) lies outside the work area.
  EXPECT_EQ(virtualCx, RealDisplay::kScreenWidth);
  EXPECT_EQ(virtualCy, RealDisplay::kScreenHeight);
  EXPECT_EQ(fullCx, right - left);
  EXPECT_EQ(maximizedCx, right - left + 8);
  EXPECT_EQ(maxTrackCy, RealDisplay::kScreenHeight + 8);
  // The work area lies on the screen (a window manager may keep panels out of it).
  EXPECT_GE(left, 0);
  EXPECT_GE(top, 0);
  EXPECT_LE(right, RealDisplay::kScreenWidth);
  EXPECT_LE(bottom, RealDisplay::kScreenHeight);
  EXPECT_GT(right - left, RealDisplay::kScreenWidth / 2);
}

TEST_P(ProbeTest, TheStatusBarShowsTheIdlePromptFromTheStart) {
  constexpr auto kIdlePrompt = "Ready";
  // Nothing was done yet: no menu was opened.
  ProgramState s = display->WaitFor([&](const ProgramState& st) { return st.Value("status") == kIdlePrompt; },
                                    "the idle prompt");
  EXPECT_EQ(Commands(s), "");
}

// Alt+F4 ends the program normally; under LeakSanitizer its report at the
// end (libraries that talk to the display included) is clean, or the exit
// status says otherwise.
TEST_P(ProbeTest, AltF4EndsTheProgramWithoutLeaks) {
  display->WaitForKeysIn(MainFrame(display->Sync())->xid, "the main frame");
  display->Key("alt+F4");
  ASSERT_TRUE(display->WaitForExit());
  const int status = display->ProgramExitStatus();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Another client holding the server (a window manager while it drags)
// stalls no post: a message posted is queued at once, whatever the display
// does; nor does an atom looked up before, or the lock keys asked again
// before another message is taken, wait for it.
class GrabbedServerTest : public ProbeTest {
 protected:
  std::vector<std::string> ProbeArgs() const override { return {"--grabbed"}; }
};

TEST_P(GrabbedServerTest, PostsKnownAtomsAndLockKeysDoNotWaitForTheServer) {
  constexpr double kNoWaitMs = 2500;  // half the probe's hold: a wait runs into it
  ProgramState s = display->Sync();
  std::istringstream in(s.Value("grabbed"));
  double postMs = -1, atomMs = -1, keysMs = -1;
  int sameAtom = 0, sameCaps = 0;
  ASSERT_TRUE(in >> postMs >> atomMs >> sameAtom >> keysMs >> sameCaps) << "grabbed: " << s.Value("grabbed");
  EXPECT_LT(postMs, kNoWaitMs);
  EXPECT_LT(atomMs, kNoWaitMs);
  EXPECT_EQ(sameAtom, 1);
  EXPECT_LT(keysMs, kNoWaitMs);
  EXPECT_EQ(sameCaps, 1);
}

INSTANTIATE_TEST_SUITE_P(Display, GrabbedServerTest, ::testing::Values(WindowManager::kNone),
                         mirt_test::WindowManagerName());

INSTANTIATE_TEST_SUITE_P(Display, ProbeTest, ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
}  // namespace display_test
