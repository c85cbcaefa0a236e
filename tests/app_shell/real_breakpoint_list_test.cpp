// The Edit Breakpoints list under a real X server, bare and under openbox:
// breakpoints in a source deep in folders have rows wider than the list,
// cut off at its edge; the list's sideways bar, its thumb dragged to the
// right, brings their line numbers into sight.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/app_project/real_ide.h"
#include "tests/support/host_debug_program.h"
#include "tests/support/test_support.h"

namespace {

using real_ide::ProgramState;
using real_ide::RealDisplay;
using real_ide::RealIde;
using real_ide::Reported;
using real_ide::ScreenRect;
using real_ide::Shows;
using real_ide::WindowManager;

constexpr auto kRoot = "demo.elf", kSource = "demo.c";
constexpr auto kTitle = "Breakpoints";
constexpr long long kList = 1014;
// Folder names of letters joined by "_", so that a row cut off at the
// list's edge has ink there.
constexpr auto kDeepFolders =
    "breakpoints_of_a_program_kept_deep_in_folders/another_level_of_folders_for_the_sources";
constexpr int kThumbGrab = 4;  // pixels into the thumb where the drag starts

// The reported row of the list whose text ends with ", line N".
bool RowOfLine(const ProgramState& s, int line, ScreenRect& row) {
  const std::string end = ", line " + std::to_string(line);
  for (const auto& [key, value] : s.values) {
    if (key != "breakpoint-list-row" || value.size() < end.size() ||
        value.compare(value.size() - end.size(), end.size(), end) != 0)
      continue;
    std::istringstream in(value);
    in >> row.x >> row.y >> row.width >> row.height;
    return true;
  }
  return false;
}

// The rightmost column of `row` on the screen holding anything but the
// `paper` colour, -1 when none does. The row's top and bottom pixel rows
// are left out (a focus rectangle's place).
int RightmostInk(const QImage& screen, const ScreenRect& row, QRgb paper) {
  for (int x = row.x + row.width - 1; x >= row.x; --x)
    for (int y = row.y + 1; y < row.y + row.height - 1; ++y)
      if (screen.pixel(x, y) != paper) return x;
  return -1;
}

class BreakpointListRealInput : public ::testing::TestWithParam<WindowManager> {
 protected:
  real_ide::FreshConfigFolder m_config{"realbplistcfg"};
};

TEST_P(BreakpointListRealInput, TheThumbDraggedRightShowsTheLineNumbers) {
  const std::string folder = mirt_test::MakeTempDir("bplist") + "/" + kDeepFolders;
  std::filesystem::create_directories(folder);
  mirt_test::WriteFile(folder + "/" + kSource, mirt_test::kHostDebugProgram);
  const std::string project = mirt_test::WriteFile(folder + "/demo.kpj", mirt_test::kHostDebugProject);

  RealIde ide(GetParam());
  ASSERT_TRUE(ide.Start({project}));
  RealDisplay& display = ide.Display();
  ASSERT_TRUE(ide.OpenFromProjectTree(kRoot, kSource));
  for (int line : {mirt_test::kHostCallLine, mirt_test::kHostPrintLine}) {
    ASSERT_TRUE(ide.ClickSourceLine(line));
    display.Key("F9");
    display.WaitFor(Shows("source-breakpoint-line", std::to_string(line)), "the breakpoint mark");
  }
  display.Key("alt+F9");
  ide.SettledDialog(kTitle);
  // The second row: the first is selected and has the focus.
  ScreenRect row, client;
  ProgramState s = display.WaitFor(
      [&](const ProgramState& p) { return RowOfLine(p, mirt_test::kHostPrintLine, row); }, "the rows listed");
  EXPECT_NE(s.Value("breakpoint-list-row").find(kDeepFolders), std::string::npos)
      << "rows name the whole path";
  ASSERT_TRUE(Reported(s, "breakpoint-list", "", client)) << "the list's client area";
  const real_ide::WindowState* dialog = real_ide::Dialog(s, kTitle);
  ASSERT_NE(dialog, nullptr);
  const real_ide::WindowState* list = real_ide::Control(s, *dialog, kList);
  ASSERT_NE(list, nullptr);
  const int listBottom = list->rect.y + list->rect.height, clientBottom = client.y + client.height;
  ASSERT_GT(listBottom - clientBottom, 0) << "the sideways bar below the rows";
  // Below the rows the list shows its paper.
  const QRgb paper = display.Screen().pixel(client.x + 1, clientBottom - 2);
  const int right = client.x + client.width - 1;
  EXPECT_GE(RightmostInk(display.Screen(), row, paper), right - 3) << "the row is cut off at the edge";
  display.SavePicture(std::string("breakpoint_list_cut") +
                      (GetParam() == WindowManager::kNone ? "" : "_openbox"));

  // The thumb lies right of the bar's left arrow, as wide as the bar is high.
  const int barMiddle = (clientBottom + listBottom) / 2, arrow = listBottom - clientBottom;
  display.Drag(client.x + arrow + kThumbGrab, barMiddle, right, barMiddle);
  display.Sync();
  display.SavePicture(std::string("breakpoint_list_scrolled") +
                      (GetParam() == WindowManager::kNone ? "" : "_openbox"));
  const int end = RightmostInk(display.Screen(), row, paper);
  EXPECT_LT(end, right - 1) << "the row's end, its line number, shows inside the list";
  EXPECT_GT(end, right - 12);

  display.Key("Escape");
  ide.End();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, BreakpointListRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
