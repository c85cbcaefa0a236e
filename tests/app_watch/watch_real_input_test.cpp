// The Variable bar under a real X server: a person selects a value, edits
// it with F2, typing and Enter, moves to another watch with the arrow keys
// and removes it with Delete.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/real_input.h"
#include "tests/support/test_support.h"

namespace {

using mirt_test::ProgramState;
using mirt_test::RealDisplay;
using mirt_test::WindowManager;

// Rows of the probe: s, s.a, s.b, n.
constexpr int kMemberRow = 1, kNumberRow = 3;

class WatchRealInputTest : public ::testing::TestWithParam<WindowManager> {
 protected:
  void SetUp() override {
    display = std::make_unique<RealDisplay>(GetParam());
    ASSERT_TRUE(display->Start(mirt_test::ProgramDir() + "/watch_probe")) << display->Error();
    display->WaitFor([](const ProgramState& p) { return !p.Value("cell3.1").empty(); }, "the watch rows");
    // A window manager places the frame and hands it the input in its own time.
    if (GetParam() == WindowManager::kOpenbox) {
      display->WaitFor(
          [this](const ProgramState& p) {
            for (const auto& w : p.windows)
              if (w.text == "Watch probe" && w.xid) return display->HasInputFocus(w.xid);
            return false;
          },
          "the input going to the probe's frame");
    }
  }
  void ClickCell(int row, int column) {
    std::istringstream in(display->Sync().Value("cell" + std::to_string(row) + "." + std::to_string(column)));
    int x = 0, y = 0;
    in >> x >> y;
    display->Click(x, y);
  }
  std::unique_ptr<RealDisplay> display;
};

TEST_P(WatchRealInputTest, AnEditedValueIsAssignedAndDeleteRemovesAWatch) {
  ClickCell(kMemberRow, 1);
  // A window manager may hand the click on after the sync that follows it.
  const std::string memberCell = std::to_string(kMemberRow) + ".1";
  display->WaitFor([&](const ProgramState& p) { return p.Value("row") == memberCell; }, "the clicked row");
  display->Key("F2");
  display->WaitFor([](const ProgramState& p) { return p.Value("editing") == "1"; }, "the value editor");
  display->Key("ctrl+a");
  display->Type("42");
  display->Key("Return");
  ProgramState s =
      display->WaitFor([](const ProgramState& p) { return p.Value("editing") == "-1"; }, "the edit to end");
  EXPECT_EQ(s.Value("writes"), "s.a=42;");
  EXPECT_EQ(s.Value("value1"), "42");
  display->SavePicture("watch_value_edited");

  display->Key("Down");
  display->Key("Down");
  EXPECT_EQ(display->Sync().Value("row"), std::to_string(kNumberRow) + ".1");
  display->Key("Delete");
  s = display->WaitFor([](const ProgramState& p) { return p.Value("watches") == "1"; }, "the watch to go");
  EXPECT_EQ(s.Value("watches"), "1");
}

// The value editor opens as wide as the value it holds ("7 (0x7)", a text
// the tree asks for as it paints), not one letter wide, and grows as a
// person types past its end.
TEST_P(WatchRealInputTest, TheValueEditorOpensWideEnoughForItsValue) {
  constexpr int kNarrowestLetter = 5;  // pixels of the editor's narrowest letter
  const std::string shown = "7 (0x7)";
  ClickCell(kNumberRow, 1);
  const std::string numberCell = std::to_string(kNumberRow) + ".1";
  display->WaitFor([&](const ProgramState& p) { return p.Value("row") == numberCell; }, "the clicked row");
  EXPECT_EQ(display->Sync().Value("value" + std::to_string(kNumberRow)), shown);
  display->Key("F2");
  ProgramState s = display->WaitFor(
      [](const ProgramState& p) { return p.Value("editing") != "-1" && p.Find("EDIT") != nullptr; },
      "the value editor");
  display->SavePicture(std::string("watch_value_editor") +
                       (GetParam() == WindowManager::kOpenbox ? "_openbox" : ""));
  const int opened = s.Find("EDIT")->rect.width;
  EXPECT_GE(opened, static_cast<int>(shown.size()) * kNarrowestLetter);
  display->Key("End");
  display->Type(" and more");
  s = display->Sync();
  EXPECT_GE(s.Find("EDIT")->rect.width, static_cast<int>((shown + " and more").size()) * kNarrowestLetter);
  display->SavePicture(std::string("watch_value_typed") +
                       (GetParam() == WindowManager::kOpenbox ? "_openbox" : ""));
  display->Key("Escape");
}

INSTANTIATE_TEST_SUITE_P(Bare, WatchRealInputTest, ::testing::Values(WindowManager::kNone));
INSTANTIATE_TEST_SUITE_P(Openbox, WatchRealInputTest, ::testing::Values(WindowManager::kOpenbox));

}  // namespace
