// The tree under a real X server, driven by real pointer and key input:
// the buttons, the keys that expand, collapse and climb, and a label edit.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/real_input.h"
#include "tests/support/test_support.h"

namespace {

using mirt_test::ProgramState;
using mirt_test::RealDisplay;
using mirt_test::WindowManager;

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

ScreenPoint PointOf(const ProgramState& s, const std::string& key) {
  ScreenPoint p;
  std::istringstream in(s.Value(key));
  in >> p.x >> p.y;
  return p;
}

class TreeRealInputTest : public ::testing::TestWithParam<WindowManager> {
 protected:
  void SetUp() override {
    display = std::make_unique<RealDisplay>(GetParam());
    ASSERT_TRUE(display->Start(mirt_test::ProgramDir() + "/tree_probe")) << display->Error();
    display->WaitFor([](const ProgramState& p) { return !p.Value("row0").empty(); }, "the tree");
    // Clicks go to the probe once the window manager has given it the keys.
    display->WaitForProgramClickable("the tree's window");
  }
  void ClickAt(const ProgramState& s, const std::string& key) {
    const ScreenPoint p = PointOf(s, key);
    display->Click(p.x, p.y);
  }
  std::unique_ptr<RealDisplay> display;
};

TEST_P(TreeRealInputTest, ButtonsKeysAndALabelEdit) {
  ProgramState s = display->Sync();
  ASSERT_EQ(s.Value("rows"), "3");
  ASSERT_FALSE(s.Value("button0").empty());
  // The button opens "sources": its two children get rows below it.
  const auto opened = [](const ProgramState& p) { return p.Value("rows") == "5"; };
  ClickAt(s, "button0");
  s = display->WaitFor(opened, "sources to open");
  EXPECT_EQ(s.Value("text1"), "main.c");
  EXPECT_EQ(s.Value("text3"), "headers");
  // A click on a child's label selects it; Left climbs to the parent, and
  // Left again closes it.
  ClickAt(s, "row2");
  s = display->WaitFor([](const ProgramState& p) { return p.Value("selected") == "board.c"; },
                       "board.c selected");
  display->Key("Left");
  s = display->WaitFor([](const ProgramState& p) { return p.Value("selected") == "sources"; }, "the parent");
  display->Key("Left");
  s = display->WaitFor([](const ProgramState& p) { return p.Value("rows") == "3"; }, "sources to close");
  // Right opens it again; the keypad plus would too, but typing '+' adds nothing.
  display->Key("Right");
  s = display->WaitFor([](const ProgramState& p) { return p.Value("rows") == "5"; }, "sources to open again");
  // The button closes it.
  ClickAt(s, "button0");
  s = display->WaitFor([](const ProgramState& p) { return p.Value("rows") == "3"; },
                       "sources to close again");
  // F2 edits the caret item's label; typing replaces it and Return keeps it.
  ClickAt(s, "row2");
  s = display->WaitFor([](const ProgramState& p) { return p.Value("selected") == "notes"; },
                       "notes selected");
  display->Key("F2");
  s = display->WaitFor([](const ProgramState& p) { return p.Value("editing") == "2"; }, "the editor");
  display->Type("todo");
  display->Key("Return");
  s = display->WaitFor([](const ProgramState& p) { return p.Value("editing") == "-1"; }, "the edit to end");
  EXPECT_EQ(s.Value("text2"), "todo");
  EXPECT_EQ(s.Value("endedits"), "1");
  display->SavePicture(GetParam() == WindowManager::kNone ? "tree_after_edit" : "tree_after_edit_wm");
}

// The first Right on an item never opened opens it; the next goes to its
// first child.
TEST_P(TreeRealInputTest, TheFirstRightOpensAnItemNeverOpened) {
  ProgramState s = display->Sync();
  ClickAt(s, "row0");
  display->WaitFor([](const ProgramState& p) { return p.Value("selected") == "sources"; },
                   "sources selected");
  display->Key("Right");
  s = display->WaitFor([](const ProgramState& p) { return p.Value("rows") == "5"; }, "sources to open");
  EXPECT_EQ(s.Value("selected"), "sources");
  display->Key("Right");
  display->WaitFor([](const ProgramState& p) { return p.Value("selected") == "main.c"; }, "its first child");
}

// Legend: letters typed one after the other within one search, and the
// label selected after each.
struct TypedLetter {
  const char* letter;
  const char* selected;
};
// Each row one search, ended before the next begins.
const std::vector<std::vector<TypedLetter>> kTypeAheadSearches = {
    {{"n", "notes"}},
    {{"a", "anchor"}, {"s", "asa"}, {"m", "asm"}},  // the second and third letter go on the search
    {{"n", "notes"}},
    {{"ä", "äther"}},    // not the label in another script
    {{"ü", "ünicode"}},  // a letter of two bytes compared whole
    {{"Ж", "жук"}},      // letter case aside, in any script
    {{"中", "中文标签"}},
    {{"a", "anchor"}, {"s", "asa"}},
};

class TreeTypeAheadTest : public ::testing::TestWithParam<WindowManager> {};

// Letters typed into the tree select the label they begin, search after
// search: each search ends on its own and the next starts afresh.
TEST_P(TreeTypeAheadTest, EachSearchTakesItsLettersWhole) {
  RealDisplay display(GetParam());
  ASSERT_TRUE(display.Start(mirt_test::ProgramDir() + "/tree_probe", {"letters"})) << display.Error();
  display.WaitFor([](const ProgramState& p) { return p.Value("text0") == "notes"; }, "the tree");
  ProgramState s = display.WaitForProgramClickable("the tree's window");
  const ScreenPoint row = PointOf(s, "row1");
  display.Click(row.x, row.y);
  display.WaitFor([](const ProgramState& p) { return p.Value("selected") == "anchor"; }, "anchor selected");
  for (const std::vector<TypedLetter>& search : kTypeAheadSearches) {
    display.WaitFor([](const ProgramState& p) { return p.Value("typeahead") == "0"; },
                    "the last search's end");
    for (const TypedLetter& typed : search) {
      SCOPED_TRACE(typed.letter);
      display.Type(typed.letter);
      s = display.WaitFor([&](const ProgramState& p) { return p.Value("selected") == typed.selected; },
                          std::string("the tree at ") + typed.selected);
      EXPECT_EQ(s.Value("typeahead"), "1");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, TreeTypeAheadTest,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, TreeRealInputTest,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
