// The hex-number field of the debugger's Go To dialog under a real X
// server, typed into key by key: what the filter lets through is judged
// where the caret and the selection really are (after Home, a click, a
// selection, and in the text a second opening shows), and Go To goes to
// the number the field shows, upper-case markers too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/real_input.h"
#include "tests/support/test_support.h"

namespace {

using mirt_test::ProgramState;
using mirt_test::RealDisplay;
using mirt_test::WindowManager;

constexpr int kEntry = 1001, kGoTo = 1009;

class HexFieldRealInputTest : public ::testing::TestWithParam<WindowManager> {
 protected:
  // Waits for the dialog's opening `n` with the keys.
  void WaitForOpening(int n) {
    const std::string opening = std::to_string(n);
    display->WaitFor(
        [&](const ProgramState& p) {
          const auto* dialog = p.Find("#32770");
          return p.Value("opening") == opening && !p.Value("tool").empty() && dialog &&
                 display->HasInputFocus(dialog->xid);
        },
        "the Go To dialog");
  }
  // Clicks the entry field at `x` (its centre when negative, else that far
  // inside its left edge) and waits until the program has it.
  void ClickEntry(int x = -1) {
    const ProgramState s = display->Sync();
    const auto* w = s.Find("EDIT", kEntry);
    ASSERT_TRUE(w);
    const std::string clicksBefore = s.Value("clicks");
    display->Click(x < 0 ? w->rect.CenterX() : w->rect.x + x, w->rect.CenterY());
    display->WaitFor(
        [&](const ProgramState& p) { return p.Value("clicks") != clicksBefore && p.focus == w->hwnd; },
        "the click on the entry");
  }
  void TypeKeys(const std::string& text) {
    for (char c : text) {
      display->Type(std::string(1, c));
      display->Sync();
    }
  }
  // Clicks Go To and waits for the number it went to.
  std::string GoTo() {
    const ProgramState s = display->Sync();
    const auto* button = s.Find("BUTTON", kGoTo);
    EXPECT_TRUE(button);
    if (!button) return "";
    const std::string before = s.Value("goto");
    display->Click(button->rect.CenterX(), button->rect.CenterY());
    const ProgramState after =
        display->WaitFor([&](const ProgramState& p) { return p.Value("goto") != before; }, "Go To");
    const std::string gotos = after.Value("goto");
    return gotos.substr(gotos.rfind(',') == std::string::npos ? 0 : gotos.rfind(',') + 1);
  }
  void TearDown() override {
    if (HasFailure() && display) display->SavePicture("hex_field_failed");
  }
  std::unique_ptr<RealDisplay> display;
};

TEST_P(HexFieldRealInputTest, KeysAreJudgedWhereTheCaretIsAndGoToUsesWhatTheFieldShows) {
  display = std::make_unique<RealDisplay>(GetParam());
  ASSERT_TRUE(display->Start(mirt_test::ProgramDir() + "/hex_field_probe")) << display->Error();
  WaitForOpening(1);
  struct Step {
    std::vector<const char*> keys;  // before typing
    const char* typed;
    const char* shown;
    const char* wentTo;
  };
  // Legend: keys, text typed key by key, the field afterwards, where Go To went.
  const Step steps[] = {
      {{}, "1234", "1234", "1234"},
      {{"shift+Home"}, "0x10", "0x10", "16"},  // over a selection
      {{"End", "shift+Home"}, "1FH", "1FH", "31"},
      {{"End", "shift+Home"}, "0X1F", "0X1F", "31"},
      {{"Home"}, "$", "$0X1F", "31"},  // $ only at the start
      {{"End", "shift+Home"}, "0", "0", "0"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.typed);
    ClickEntry();
    for (const char* key : step.keys) display->Key(key);
    TypeKeys(step.typed);
    EXPECT_EQ(display->Sync().Value("entry"), step.shown);
    EXPECT_EQ(GoTo(), step.wentTo);
  }
  // A click just inside the field puts the caret before the 0: an x there
  // is refused, a digit goes in front.
  ClickEntry(3);
  TypeKeys("x1");
  EXPECT_EQ(display->Sync().Value("entry"), "10");
  display->Key("Escape");
  // The second opening shows the text of the last Go To: keys go where the
  // caret is in it.
  WaitForOpening(2);
  ClickEntry();
  display->Key("End");
  TypeKeys("x1F");
  EXPECT_EQ(display->Sync().Value("entry"), "0x1F");
  EXPECT_EQ(GoTo(), "31");
  display->SavePicture("hex_field_go_to");
}

// Go To takes a number by the rule of every number field of the debugger:
// letters without a hex marker make no number ("1F" is refused with a
// message, not taken as 10), and the field gets the keys back.
TEST_P(HexFieldRealInputTest, GoToRefusesATextThatIsNoNumber) {
  display = std::make_unique<RealDisplay>(GetParam());
  ASSERT_TRUE(display->Start(mirt_test::ProgramDir() + "/hex_field_probe")) << display->Error();
  WaitForOpening(1);
  ClickEntry();
  TypeKeys("1F");
  const ProgramState s = display->Sync();
  const auto* button = s.Find("BUTTON", kGoTo);
  ASSERT_TRUE(button);
  display->Click(button->rect.CenterX(), button->rect.CenterY());
  constexpr long long kMessageTextId = 0xFFFF;
  auto message = [](const ProgramState& p) {
    for (const auto& w : p.windows)
      if (w.id == kMessageTextId && w.visible) return w.text;
    return std::string();
  };
  const ProgramState shown =
      display->WaitFor([&](const ProgramState& p) { return !message(p).empty(); }, "the message");
  EXPECT_EQ(message(shown), "\"1F\" is not a number.");
  display->WaitFor(
      [&](const ProgramState& p) {
        for (const auto& w : p.windows)
          if (w.id == kMessageTextId && w.visible)
            if (const auto* box = p.ByHandle(w.parent); box && box->xid) return display->KeysGoTo(box->xid);
        return false;
      },
      "the keys in the message");
  display->Key("Return");
  const ProgramState after =
      display->WaitFor([&](const ProgramState& p) { return message(p).empty(); }, "the message answered");
  EXPECT_EQ(after.Value("goto"), "");
  EXPECT_EQ(after.Value("entry"), "1F");
}

INSTANTIATE_TEST_SUITE_P(Display, HexFieldRealInputTest,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
