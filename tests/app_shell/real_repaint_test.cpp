// The IDE on a real X server, bare and under openbox: a source closed in a
// document window that is not maximised leaves the MDI area's background
// where its window stood, on the first day and again on the next.
#include <gtest/gtest.h>

#include <cstdio>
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

constexpr unsigned kWorkspace = 0x808080;  // COLOR_APPWORKSPACE
constexpr int kClientEdge = 2;             // the MDI client's sunken edge
constexpr auto kMdiClient = "MDICLIENT";

class RepaintRealInput : public ::testing::TestWithParam<WindowManager> {};

// The document windows shown in the MDI area.
std::vector<ScreenRect> Documents(const ProgramState& s, const WindowState& client) {
  std::vector<ScreenRect> out;
  for (const WindowState& w : s.windows)
    if (w.visible && w.parent == client.hwnd) out.push_back(w.rect);
  return out;
}

// The pixels of the MDI area that no document window covers and that do
// not show its background: "" when none, else how many and the first.
std::string NotWorkspace(RealDisplay& display, const ProgramState& s) {
  const WindowState* client = s.Find(kMdiClient);
  if (!client) return "no MDI area";
  const ScreenRect in{client->rect.x + kClientEdge, client->rect.y + kClientEdge,
                      client->rect.width - 2 * kClientEdge, client->rect.height - 2 * kClientEdge};
  const std::vector<ScreenRect> over = Documents(s, *client);
  const std::vector<unsigned> pixels = display.Pixels(in);
  int wrong = 0;
  char first[64] = "";
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      bool covered = false;
      for (const ScreenRect& r : over) covered = covered || r.Contains(in.x + x, in.y + y);
      const unsigned p = pixels[static_cast<size_t>(y) * in.width + x];
      if (covered || p == kWorkspace) continue;
      if (wrong++ == 0) std::snprintf(first, sizeof first, " first at %d,%d: %06x", in.x + x, in.y + y, p);
    }
  return wrong ? std::to_string(wrong) + " pixels" + first : "";
}

// The source named at the start, closed by File > Close All; the IDE
// ends, and the next day the same again.
TEST_P(RepaintRealInput, AClosedSourceLeavesTheWorkspaceBehind) {
  const std::string folder = mirt_test::MakeTempDir("closed source \xc3\xa4");
  const std::string source = mirt_test::WriteFile(folder + "/closed file \xc3\xb6.c", "int closed;\n");
  const std::string picture = GetParam() == WindowManager::kOpenbox ? "_openbox" : "";
  for (const char* day : {"first", "second"}) {
    SCOPED_TRACE(day);
    real_ide::RealIde ide(GetParam());
    ASSERT_TRUE(ide.Start({source}));
    RealDisplay& display = ide.Display();
    ProgramState s = display.WaitFor(
        [](const ProgramState& p) { return real_ide::DocumentShown(p, "closed file"); }, "the source shown");
    ide.KeysBackInMain();
    display.Key("alt+f");
    display.Key("c");
    s = display.WaitFor([](const ProgramState& p) { return !real_ide::DocumentShown(p, "closed file"); },
                        "the source closed");
    EXPECT_EQ(NotWorkspace(display, s), "");
    display.SavePicture(std::string("closed_source_") + day + picture);
    ide.End();
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, RepaintRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
