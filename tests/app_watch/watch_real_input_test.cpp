// The Variable bar under a real X server: a person selects a value, edits
// it with F2, typing and Enter, moves to another watch with the arrow keys
// and removes it with Delete; in a host session gdb assigns the edited
// value, and without a session the edit is refused with a message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/host_debug_program.h"
#include "tests/support/real_input.h"
#include "tests/support/test_support.h"

namespace {

using mirt_test::ProgramState;
using mirt_test::RealDisplay;
using mirt_test::WindowManager;

// Rows of the probe: s, s.a, s.b, n.
constexpr int kMemberRow = 1, kNumberRow = 3;
constexpr long long kMessageTextId = 0xFFFF;
constexpr int kGdbWaitMs = 20000;

// The text of the message box shown, "" when none is.
std::string MessageBoxText(const ProgramState& s) {
  if (!s.Find("#32770")) return "";
  for (const auto& w : s.windows)
    if (w.id == kMessageTextId && w.visible) return w.text;
  return "";
}

class WatchRealInputTest : public ::testing::TestWithParam<WindowManager> {
 protected:
  void SetUp() override { StartProbe({}, "cell3.1"); }
  void StartProbe(const std::vector<std::string>& args, const std::string& lastCell) {
    display = std::make_unique<RealDisplay>(GetParam());
    ASSERT_TRUE(display->Start(mirt_test::ProgramDir() + "/watch_probe", args)) << display->Error();
    display->WaitFor([&](const ProgramState& p) { return !p.Value(lastCell).empty(); }, "the watch rows",
                     kGdbWaitMs);
    // The frame gets the input in its own time (placed by a window manager too).
    display->WaitFor(
        [this](const ProgramState& p) {
          for (const auto& w : p.windows)
            if (w.text == "Watch probe" && w.xid) return display->KeysGoTo(w.xid);
          return false;
        },
        "the input going to the probe's frame");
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

// From the name, F2 and Tab reach the value's editor without the pointer:
// the name is kept as it was, the value typed there is assigned, and the
// next F2 edits the value again.
TEST_P(WatchRealInputTest, AValueIsEditedByKeysAlone) {
  ClickCell(kNumberRow, 0);
  const std::string nameCell = std::to_string(kNumberRow) + ".0";
  const std::string valueCell = std::to_string(kNumberRow) + ".1";
  display->WaitFor([&](const ProgramState& p) { return p.Value("row") == nameCell; }, "the clicked name");
  display->Key("F2");
  display->WaitFor([](const ProgramState& p) { return p.Value("editing") == "3"; }, "the name editor");
  display->Key("Tab");
  display->WaitFor(
      [&](const ProgramState& p) { return p.Value("editing") == "3" && p.Value("row") == valueCell; },
      "the value editor");
  display->Key("ctrl+a");
  display->Type("42");
  display->Key("Return");
  ProgramState s =
      display->WaitFor([](const ProgramState& p) { return p.Value("editing") == "-1"; }, "the edit to end");
  EXPECT_EQ(s.Value("writes"), "n=42;");
  EXPECT_EQ(s.Value("value3"), "42");
  EXPECT_EQ(s.Value("watches"), "2");
  display->Key("F2");
  s = display->WaitFor([](const ProgramState& p) { return p.Value("editing") == "3"; },
                       "the value editor again");
  EXPECT_EQ(s.Value("row"), valueCell);
  display->Key("Escape");
  display->WaitFor([](const ProgramState& p) { return p.Value("editing") == "-1"; }, "the edit to end again");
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

// A host session (gdb) has no evaluator: gdb assigns the value, the cell
// shows what gdb then reads back (0x4D typed, 77 shown), and the program
// runs on with it (a = 77, b = 2).
TEST_P(WatchRealInputTest, AValueEditedInAHostSessionIsAssignedByGdb) {
  const std::string dir = mirt_test::MakeTempDir("watch_gdb");
  const std::string source = mirt_test::WriteFile(dir + "/prog.c", mirt_test::kHostDebugProgram);
  const std::string program = dir + "/prog";
  ASSERT_EQ(std::system(("gcc -g -O0 -o '" + program + "' '" + source + "'").c_str()), 0);
  StartProbe({"host", program, source, std::to_string(mirt_test::kHostAddFirstLine)}, "cell0.1");
  display->WaitFor([](const ProgramState& p) { return p.Value("value0") == "1"; }, "a's value from gdb",
                   kGdbWaitMs);
  ClickCell(0, 1);
  display->WaitFor([&](const ProgramState& p) { return p.Value("row") == "0.1"; }, "the clicked row");
  display->Key("F2");
  display->WaitFor([](const ProgramState& p) { return p.Value("editing") == "0"; }, "the value editor");
  display->Key("ctrl+a");
  display->Type("0x4D");
  display->Key("Return");
  ProgramState s = display->WaitFor(
      [](const ProgramState& p) { return p.Value("editing") == "-1" && p.Value("value0") == "77"; },
      "gdb's value after the edit", kGdbWaitMs);
  EXPECT_EQ(MessageBoxText(s), "");
  display->Key("F5");
  s = display->WaitFor(
      [](const ProgramState& p) { return p.Value("output").find("total=") != std::string::npos; },
      "the program's end", kGdbWaitMs);
  EXPECT_NE(s.Value("output").find("total=79|"), std::string::npos) << s.Value("output");
}

// A host session's long takes the number typed whole: 64 bits, not cut
// to 32 ("0x100000005" stays 4294967301, not 5), and a decimal beyond a
// double's 53 bits arrives exactly (not ...992); the program reads back
// what was typed.
TEST_P(WatchRealInputTest, AHostSessionsLongTakesTheNumberTypedExactly) {
  constexpr int kStopLine = 5;  // the printf: big is assigned just before it runs
  constexpr auto kLongProgram =
      "#include <stdio.h>\n"
      "int main(void) {\n"
      "  long big = 1;\n"
      "  big = big * 1;\n"
      "  printf(\"big=%ld\\n\", big);\n"
      "  return 0;\n"
      "}\n";
  // Legend: typed into the value, what the program prints.
  const struct {
    const char* typed;
    const char* printed;
  } kCases[] = {{"0x100000005", "big=4294967301|"}, {"9007199254740993", "big=9007199254740993|"}};
  const std::string dir = mirt_test::MakeTempDir("watch_long");
  const std::string source = mirt_test::WriteFile(dir + "/big.c", kLongProgram);
  const std::string program = dir + "/big";
  ASSERT_EQ(std::system(("gcc -g -O0 -o '" + program + "' '" + source + "'").c_str()), 0);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    StartProbe({"host", program, source, std::to_string(kStopLine), "big"}, "cell0.1");
    display->WaitFor([](const ProgramState& p) { return p.Value("value0") == "1"; }, "big's value from gdb",
                     kGdbWaitMs);
    ClickCell(0, 1);
    display->WaitFor([&](const ProgramState& p) { return p.Value("row") == "0.1"; }, "the clicked row");
    display->Key("F2");
    display->WaitFor([](const ProgramState& p) { return p.Value("editing") == "0"; }, "the value editor");
    display->Key("ctrl+a");
    for (const char* k = c.typed; *k; ++k) display->Type(std::string(1, *k));
    display->Key("Return");
    ProgramState s = display->WaitFor([](const ProgramState& p) { return p.Value("editing") == "-1"; },
                                      "the edit to end", kGdbWaitMs);
    EXPECT_EQ(MessageBoxText(s), "");
    display->Key("F5");
    s = display->WaitFor(
        [](const ProgramState& p) { return p.Value("output").find("big=") != std::string::npos; },
        "the program's end", kGdbWaitMs);
    EXPECT_NE(s.Value("output").find(c.printed), std::string::npos) << s.Value("output");
  }
}

// An edit nothing can take is refused with a message saying why; nothing
// is written and the cell keeps its value.
TEST_P(WatchRealInputTest, AnEditThatCannotBeAssignedIsRefusedWithAMessage) {
  // Legend: the probe's session ("board": one with an evaluator, "none":
  // no session), what is typed into the value, the message.
  struct Case {
    const char* session;
    const char* typed;
    const char* message;
  };
  const Case kCases[] = {
      {"none", "77", "This session cannot assign values."},
      {"board", "1F", "\"1F\" is not a number."},
      {"board", "0x10000000000000000",
       "\"0x10000000000000000\" is too large: a value takes at most 64 bits."},
      {"board", "9007199254740993",
       "\"9007199254740993\" cannot be assigned exactly: this session takes whole numbers up to 2^53."},
  };
  const std::string numberCell = std::to_string(kNumberRow) + ".1";
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.session) + " " + c.typed);
    StartProbe({c.session}, "cell3.1");
    ClickCell(kNumberRow, 1);
    display->WaitFor([&](const ProgramState& p) { return p.Value("row") == numberCell; }, "the clicked row");
    display->Key("F2");
    display->WaitFor([](const ProgramState& p) { return p.Value("editing") == std::to_string(kNumberRow); },
                     "the value editor");
    display->Key("ctrl+a");
    display->Type(c.typed);
    display->Key("Return");
    // The box takes the keys in the window manager's time, or in the
    // display's when there is none: a person answers it once it has them.
    ProgramState s = display->WaitFor(
        [this](const ProgramState& p) {
          const auto* box = p.Find("#32770");
          return !MessageBoxText(p).empty() && box && box->xid && display->HasInputFocus(box->xid);
        },
        "the message with the keys");
    EXPECT_EQ(MessageBoxText(s), c.message);
    display->Key("Return");
    s = display->WaitFor([](const ProgramState& p) { return !p.Find("#32770"); }, "the message answered");
    EXPECT_EQ(s.Value("writes"), "");
    EXPECT_EQ(s.Value("value" + std::to_string(kNumberRow)), "7 (0x7)");
  }
}

INSTANTIATE_TEST_SUITE_P(Bare, WatchRealInputTest, ::testing::Values(WindowManager::kNone));
INSTANTIATE_TEST_SUITE_P(Openbox, WatchRealInputTest, ::testing::Values(WindowManager::kOpenbox));

}  // namespace
