// The board tools under a real X server, driven by real pointer and key
// input through the tools probe.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/real_input.h"
#include "tests/support/test_support.h"

namespace {

using mirt_test::ProgramState;
using mirt_test::RealDisplay;
using mirt_test::WindowManager;

constexpr int kMemoryList = 1017, kMemoryGotoText = 1026, kMemoryPhysical = 1007, kMemorySegment = 1030,
              kMemoryOffset = 1031;
constexpr int kEepromHex = 1013, kEepromDec = 1014, kEepromChange = 1016, kEepromValues = 1000;
constexpr int kConverterPhysical = 1000, kConverterSegment = 1001, kConverterOffset = 1002;
constexpr long long kMessageTextId = 0xFFFF;
constexpr int kInsLinePosition = 1022, kInsSyntax = 1016, kInsSyntaxCheck = 1024, kInsMessages = 1176;
constexpr unsigned long kPageBytes = 0xA0;
constexpr unsigned long kGotoDistance = 0x1000;

std::string Probe() { return mirt_test::ProgramDir() + "/tools_probe"; }

// The text of an edit field of the tool, as the probe reports it.
std::string EditText(const ProgramState& s, int id) { return s.Value("edit" + std::to_string(id)); }

// The message box shown over the tool, null when none is.
const mirt_test::WindowState* MessageBox(const ProgramState& s) {
  for (const auto& w : s.windows)
    if (w.className == "#32770" && w.visible && w.parent == "0" && w.text != "" &&
        w.hwnd != s.Value("tool")) {
      for (const auto& child : s.windows)
        if (child.parent == w.hwnd && child.id == kMessageTextId && child.className == "Static") return &w;
    }
  return nullptr;
}

// The text of the message box shown, "" when none is.
std::string MessageBoxText(const ProgramState& s) {
  const auto* box = MessageBox(s);
  if (!box) return "";
  for (const auto& w : s.windows)
    if (w.parent == box->hwnd && w.id == kMessageTextId) return w.text;
  return "";
}

// The first row of a list box of the tool.
std::string FirstRow(const ProgramState& s, int id) {
  const std::string rows = s.Value("list" + std::to_string(id));
  return rows.substr(0, rows.find('|'));
}

unsigned long Hex(const std::string& text) { return std::stoul(text.empty() ? "0" : text, nullptr, 16); }

std::string HexText(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, "%lX", value);
  return text;
}

// Each test runs bare and under a window manager.
class ToolsRealInputTest : public ::testing::TestWithParam<WindowManager> {
 protected:
  ProgramState StartTool(const std::vector<std::string>& args) {
    display = std::make_unique<RealDisplay>(GetParam());
    EXPECT_TRUE(display->Start(Probe(), args)) << display->Error();
    ProgramState s = display->WaitFor(
        [](const ProgramState& p) { return !p.Value("tool").empty() && p.Find("#32770") != nullptr; },
        "the tool");
    // A window manager, or the display where there is none, hands the
    // dialog the keys in its own time.
    return display->WaitFor(
        [this](const ProgramState& p) {
          const auto* dialog = p.Find("#32770");
          return dialog && display->HasInputFocus(dialog->xid);
        },
        "the keys going to the tool");
  }
  // Clicks a window of the tool where it is now (a window manager may have
  // moved it) and waits until the program has handled the click (a window
  // manager may pass it on later) and the window has the focus it gives,
  // under a window manager also the keys, so that keys sent next reach it.
  void ClickOn(const char* className, int id) {
    const ProgramState s = display->Sync();
    const auto* w = s.Find(className, id);
    ASSERT_TRUE(w) << className << " " << id;
    const std::string clicked = w->hwnd;
    const std::string clicksBefore = s.Value("clicks");
    display->Click(w->rect.CenterX(), w->rect.CenterY());
    const bool managed = GetParam() == WindowManager::kOpenbox;
    // The editing component takes its clicks itself: only its focus shows them.
    const bool counted = std::string(className) != "Scintilla";
    display->WaitFor(
        [&](const ProgramState& p) {
          const auto* dialog = p.Find("#32770");
          return (!counted || p.Value("clicks") != clicksBefore) && p.focus == clicked &&
                 (!managed || (dialog && display->HasInputFocus(dialog->xid)));
        },
        std::string("the click on ") + className);
  }
  // Clicks an edit field of the tool just inside its left edge, which puts
  // the caret before its first character.
  void ClickAtStart(int id) {
    const ProgramState s = display->Sync();
    const auto* w = s.Find("EDIT", id);
    ASSERT_TRUE(w) << id;
    const std::string clicksBefore = s.Value("clicks");
    display->Click(w->rect.x + 3, w->rect.CenterY());
    display->WaitFor(
        [&](const ProgramState& p) { return p.Value("clicks") != clicksBefore && p.focus == w->hwnd; },
        "the click at the start of the field");
  }
  // Waits for a message box, checks its text and answers it with Enter.
  void AnswerMessage(const std::string& expected) {
    const ProgramState s =
        display->WaitFor([](const ProgramState& p) { return !MessageBoxText(p).empty(); }, "the message");
    EXPECT_EQ(MessageBoxText(s), expected);
    // The box takes the keys in its own time, with or without a window manager.
    display->WaitFor(
        [this](const ProgramState& p) {
          const auto* box = MessageBox(p);
          return box && display->KeysGoTo(box->xid);
        },
        "the keys going to the message");
    display->Key("Return");
    display->WaitFor([](const ProgramState& p) { return MessageBoxText(p).empty(); }, "the message answered");
  }
  // Types one key at a time, each handled before the next, as a person types.
  void TypeKeys(const std::string& text) {
    for (char c : text) {
      display->Type(std::string(1, c));
      display->Sync();
    }
  }
  void TearDown() override {
    if (HasFailure() && display) display->SavePicture(std::string("a_qjx_failed_") + CurrentTestName());
  }
  static std::string CurrentTestName() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    return name;
  }
  std::unique_ptr<RealDisplay> display;
};

// Page Down and Page Up in the list move the view a page; an address typed
// into the goto field and Enter show it; the converter follows typing.
TEST_P(ToolsRealInputTest, MemoryToolPagesWithKeysAndGoesToATypedAddress) {
  ProgramState s = StartTool({"memory"});
  const unsigned long start = Hex(s.Value("view"));
  ClickOn("LISTBOX", kMemoryList);
  display->Key("Next");

  s = display->Sync();
  EXPECT_EQ(Hex(s.Value("view")), start + kPageBytes);
  display->Key("Next");
  display->Key("Prior");
  s = display->Sync();
  EXPECT_EQ(Hex(s.Value("view")), start + kPageBytes);
  EXPECT_EQ(s.Value("row1").substr(0, 9),
            std::string(8 - HexText(start + kPageBytes).size(), '0') + HexText(start + kPageBytes) + ":");

  const unsigned long target = start + kGotoDistance;
  ClickOn("EDIT", kMemoryGotoText);
  display->Type(HexText(target));
  display->Key("Return");
  s = display->Sync();
  EXPECT_EQ(Hex(s.Value("view")), target);

  ClickOn("EDIT", kMemoryPhysical);
  display->Type("B8000");
  s = display->Sync();
  EXPECT_EQ(EditText(s, kMemorySegment), "B800");
  EXPECT_EQ(EditText(s, kMemoryOffset), "0000");
  display->SavePicture("a_qjx_memory_tool");
}

// The Address Converter keeps the physical address as it is typed, key by
// key, wherever the caret is put (a selection, Home, End, a click), and
// segment and offset follow it.
TEST_P(ToolsRealInputTest, AddressConverterKeepsThePhysicalAddressAsTyped) {
  StartTool({"converter"});
  struct Step {
    std::vector<const char*> keys;
    const char* typed;
    const char* physical;
    const char* segment;
    const char* offset;
  };
  // Legend: keys before typing, text typed key by key, the three fields afterwards.
  const Step steps[] = {
      {{"Home", "shift+End"}, "b8000", "b8000", "B800", "0000"},
      {{"Home"}, "0", "0b8000", "B800", "0000"},
      {{"End", "BackSpace"}, "", "0b800", "0B80", "0000"},
      {{"Home", "shift+End"}, "01234", "01234", "0123", "0004"},
  };
  ClickOn("EDIT", kConverterPhysical);
  for (const Step& step : steps) {
    for (const char* key : step.keys) display->Key(key);
    TypeKeys(step.typed);
    const ProgramState s = display->Sync();
    EXPECT_EQ(EditText(s, kConverterPhysical), step.physical) << step.typed;
    EXPECT_EQ(EditText(s, kConverterSegment), step.segment) << step.typed;
    EXPECT_EQ(EditText(s, kConverterOffset), step.offset) << step.typed;
  }
  // A click at the start puts the caret there: Delete takes the 0, and the
  // next digit goes in front.
  ClickAtStart(kConverterPhysical);
  display->Key("Delete");
  TypeKeys("5");
  const ProgramState s = display->Sync();
  EXPECT_EQ(EditText(s, kConverterPhysical), "51234");
  EXPECT_EQ(EditText(s, kConverterSegment), "5123");
  EXPECT_EQ(EditText(s, kConverterOffset), "0004");
  display->SavePicture("ytn1_address_converter_typed");
}

// The Address Converter reads the physical field whole, never cut: a
// segment and offset typed there ("B800:0000", nine keys) name that
// address, a text on the way to one converts to nothing, and an address of
// more than eight digits is out of range, not wrapped.
TEST_P(ToolsRealInputTest, AddressConverterReadsThePhysicalFieldWhole) {
  StartTool({"converter"});
  ClickOn("EDIT", kConverterPhysical);
  display->Key("Home");
  display->Key("shift+End");
  // Legend: text typed key by key after what stands there, the three fields afterwards.
  const struct {
    const char* typed;
    const char* physical;
    const char* segment;
    const char* offset;
  } steps[] = {
      {"B800", "B800", "0B80", "0000"},
      {":", "B800:", "", ""},
      {"0000", "B800:0000", "B800", "0000"},
  };
  for (const auto& step : steps) {
    TypeKeys(step.typed);
    const ProgramState s = display->Sync();
    EXPECT_EQ(EditText(s, kConverterPhysical), step.physical) << step.typed;
    EXPECT_EQ(EditText(s, kConverterSegment), step.segment) << step.typed;
    EXPECT_EQ(EditText(s, kConverterOffset), step.offset) << step.typed;
  }
  display->SavePicture("ytn1_address_converter_segment_offset");
  display->Key("Home");
  display->Key("shift+End");
  TypeKeys("10000");
  EXPECT_EQ(EditText(display->Sync(), kConverterSegment), "1000");
  // From 100000 on each key is out of range; the ninth digit too (beyond
  // 32 bits), not read as 0.
  for (int digits = 6; digits <= 9; ++digits) {
    SCOPED_TRACE(digits);
    display->Type("0");
    AnswerMessage("Error!    Physical address out of range.");  // line ends as the report shows them
    display->WaitFor(
        [this](const ProgramState& p) {
          const auto* dialog = p.Find("#32770");
          return dialog && display->HasInputFocus(dialog->xid);
        },
        "the keys back in the converter");
  }
  const ProgramState s = display->Sync();
  EXPECT_EQ(EditText(s, kConverterPhysical), "100000000");
  EXPECT_EQ(EditText(s, kConverterSegment), "0000");
}

// Change writes the word the decimal field shows, or refuses the field with
// a message and writes nothing: above 65535, or emptied with Backspace.
TEST_P(ToolsRealInputTest, EepromChangeWritesTheDecimalFieldOrRefusesIt) {
  ProgramState s = StartTool({"eeprom"});
  const std::string before = FirstRow(s, kEepromValues);
  ASSERT_FALSE(before.empty());
  struct Refused {
    const char* typed;
    int backspaces;
    const char* message;
  };
  // Legend: text typed over the selected field, Backspaces after it, the message.
  const Refused refused[] = {
      {"65536", 0, "Please enter an integer between 0 and 65535."},
      {"99999", 0, "Please enter an integer between 0 and 65535."},
      {"77", 2, "Please enter a positive integer."},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.typed);
    ClickOn("EDIT", kEepromDec);
    display->Key("Home");
    display->Key("shift+End");
    TypeKeys(r.typed);
    for (int i = 0; i < r.backspaces; ++i) display->Key("BackSpace");
    s = display->Sync();
    const auto* change = s.Find("BUTTON", kEepromChange);
    ASSERT_TRUE(change);
    display->Click(change->rect.CenterX(), change->rect.CenterY());
    AnswerMessage(r.message);
    EXPECT_EQ(FirstRow(display->Sync(), kEepromValues), before);
  }
  // A word in range, with Enter in the field.
  ClickOn("EDIT", kEepromDec);
  display->Key("Home");
  display->Key("shift+End");
  TypeKeys("4660");
  display->Key("Return");
  s = display->WaitFor([](const ProgramState& p) { return FirstRow(p, kEepromValues) == "00\t1234"; },
                       "the word written");
  EXPECT_EQ(s.Value("hexvalue"), "1234");
  EXPECT_EQ(MessageBoxText(s), "");
}

// The memory tool's segment and offset: an empty one reads as 0, so the
// physical address follows each key typed into either.
TEST_P(ToolsRealInputTest, MemoryToolConvertsSegmentWithAnEmptyOffset) {
  ProgramState s = StartTool({"memory"});
  ClickOn("EDIT", kMemorySegment);
  display->Key("Home");
  display->Key("shift+End");
  display->Key("BackSpace");
  ClickOn("EDIT", kMemoryOffset);
  display->Key("Home");
  display->Key("shift+End");
  display->Key("BackSpace");
  ClickOn("EDIT", kMemorySegment);
  TypeKeys("b800");
  s = display->Sync();
  EXPECT_EQ(EditText(s, kMemorySegment), "B800");  // the field shows capitals
  EXPECT_EQ(EditText(s, kMemoryOffset), "");
  EXPECT_EQ(EditText(s, kMemoryPhysical), "B8000");
  ClickOn("EDIT", kMemoryOffset);
  TypeKeys("12");
  s = display->Sync();
  EXPECT_EQ(EditText(s, kMemoryPhysical), "B8012");
  display->Key("BackSpace");
  display->Key("BackSpace");
  s = display->Sync();
  EXPECT_EQ(EditText(s, kMemoryPhysical), "B8000");
  ClickOn("EDIT", kMemorySegment);
  display->Key("Home");
  display->Key("shift+End");
  display->Key("BackSpace");
  s = display->Sync();
  EXPECT_EQ(EditText(s, kMemoryPhysical), "");
}

// The EEPROM editor's hex field keeps four hex digits: typing writes over
// them, a letter that is not hex is refused and takes no place (the next
// digit goes where it went, also over a selection), Backspace puts the
// prompt back; the decimal field follows.
TEST_P(ToolsRealInputTest, HexDigitEditTypesOverItsMask) {
  ProgramState s = StartTool({"eeprom"});
  ClickOn("EDIT", kEepromHex);
  display->Key("Home");
  TypeKeys("1a2b");
  s = display->Sync();
  EXPECT_EQ(s.Value("hexvalue"), "1A2B");
  EXPECT_EQ(EditText(s, kEepromDec), "6699");
  display->Key("Home");
  TypeKeys("g");
  s = display->Sync();
  EXPECT_EQ(s.Value("hexvalue"), "1A2B");
  TypeKeys("5");
  s = display->Sync();
  EXPECT_EQ(s.Value("hexvalue"), "5A2B");
  display->Key("End");
  display->Key("BackSpace");
  s = display->Sync();
  EXPECT_EQ(s.Value("hexvalue"), "5A20");
  EXPECT_EQ(EditText(s, kEepromDec), "23072");
  // The whole field selected, a refused letter, then four digits.
  display->Key("Home");
  display->Key("shift+End");
  display->Sync();
  TypeKeys("G1234");
  s = display->Sync();
  EXPECT_EQ(s.Value("hexvalue"), "1234");
  EXPECT_EQ(EditText(s, kEepromDec), "4660");
  display->SavePicture("a_qjx_hex_digit_edit");
}

// A line typed at the end shows its verdict, the verdict follows the caret,
// the syntax check reports the bad line, Enter starts a new line, and
// File > Save from the keyboard writes the file.
TEST_P(ToolsRealInputTest, InsEditorTypingVerdictCheckAndSave) {
  const std::string file = mirt_test::MakeTempDir("ins") + "/board.ins";
  mirt_test::WriteFile(file, "Q8DEVICE 1\r\n");
  ProgramState s = StartTool({"ins", file});
  s = display->WaitFor([](const ProgramState& p) { return p.Value("editor") == "Q8DEVICE 1|"; }, "the file");
  ClickOn("Scintilla", -1);
  display->Key("ctrl+End");
  display->Type("Q5DEVICE 1");
  s = display->WaitFor([](const ProgramState& p) { return EditText(p, kInsLinePosition) == "1/2"; },
                       "the caret line");
  EXPECT_EQ(EditText(s, kInsSyntax), "No Keyword");
  display->Key("Up");

  s = display->WaitFor([](const ProgramState& p) { return EditText(p, kInsLinePosition) == "0/2"; },
                       "the first line");
  EXPECT_EQ(EditText(s, kInsSyntax), "OK");
  ClickOn("BUTTON", kInsSyntaxCheck);
  s = display->WaitFor([](const ProgramState& p) { return !EditText(p, kInsMessages).empty(); }, "the check");
  EXPECT_NE(EditText(s, kInsMessages).find("----------1 Error(s)----------"), std::string::npos);
  // Enter in the editor starts a line (the dialog's default button stays).
  ClickOn("Scintilla", -1);
  display->Key("ctrl+End");
  display->Key("Return");
  display->Type("Q8PAR 10 0 1");
  s = display->WaitFor(
      [](const ProgramState& p) { return p.Value("editor") == "Q8DEVICE 1|Q5DEVICE 1|Q8PAR 10 0 1"; },
      "the third line");
  EXPECT_EQ(EditText(s, kInsLinePosition), "2/3");
  display->SavePicture("a_qjx_ins_editor");
  // File > Save from the keyboard.
  display->Key("alt+f");
  display->WaitFor([](const ProgramState& p) { return p.Value("menu") == "0 0"; }, "the File menu");
  display->Key("s");
  display->WaitFor(
      [&](const ProgramState&) { return mirt_test::ReadFile(file).find("Q5DEVICE 1") != std::string::npos; },
      "the saved file");
  EXPECT_EQ(mirt_test::ReadFile(file), "Q8DEVICE 1\r\nQ5DEVICE 1\r\nQ8PAR 10 0 1");
}

// The installation-file editor's menu bar lies above its template's area:
// the Messages field at the template's bottom shows whole, with the
// template's margin below it as wide as the one beside it, and its last
// line ("... Error(s)") can be read.
TEST_P(ToolsRealInputTest, InsEditorsMenuBarLeavesTheMessagesFieldWhole) {
  const std::string file = mirt_test::MakeTempDir("ins_menu") + "/board.ins";
  mirt_test::WriteFile(file, "Q5DEVICE 1\r\n");
  ProgramState s = StartTool({"ins", file});
  s = display->WaitFor([](const ProgramState& p) { return p.Value("editor") == "Q5DEVICE 1|"; }, "the file");
  ClickOn("BUTTON", kInsSyntaxCheck);
  s = display->WaitFor([](const ProgramState& p) { return !EditText(p, kInsMessages).empty(); }, "the check");
  display->SavePicture(std::string("a_qjx_ins_editor_whole") +
                       (GetParam() == WindowManager::kOpenbox ? "_openbox" : ""));
  const auto* dialog = s.Find("#32770");
  const auto* messages = s.Find("EDIT", kInsMessages);
  ASSERT_TRUE(dialog && messages);
  const int leftMargin = messages->rect.x - dialog->rect.x;
  const int bottomMargin = dialog->rect.y + dialog->rect.height - (messages->rect.y + messages->rect.height);
  EXPECT_GT(bottomMargin, 0) << "the Messages field runs past the dialog's bottom";
  EXPECT_GE(bottomMargin, leftMargin);
  // The menu bar is there, and opens from the keyboard.
  display->Key("alt+f");
  display->WaitFor([](const ProgramState& p) { return p.Value("menu") == "0 0"; }, "the File menu");
  display->Key("Escape");
}

// The tools' dialogs, modeless and modal, keep their size and ask for neither a minimise nor a
// maximise button; a window manager then offers no maximising of one of
// fixed size (openbox 3.6 offers minimising every dialog whatever it asks).
TEST_P(ToolsRealInputTest, AToolDialogsFrameHasNoMinimiseOrMaximise) {
  for (const char* tool : {"memory", "eeprom"}) {
    SCOPED_TRACE(tool);
    ProgramState s = StartTool({tool});
    const auto* dialog = s.Find("#32770");
    ASSERT_NE(dialog, nullptr);
    const unsigned long xid = dialog->xid;
    mirt_test::FrameRequest r = mirt_test::FrameRequestOf(*display, xid);
    if (GetParam() == WindowManager::kOpenbox)
      display->WaitFor(
          [&](const ProgramState&) {
            r = mirt_test::FrameRequestOf(*display, xid);
            return r.managerAllowsMinimise;
          },
          "the window manager's answer to the dialog's hints");
    // An owned one is its owner's dialog (the probe opens the memory tool unowned).
    if (dialog->owner != "0") {
      EXPECT_EQ(r.type, "_NET_WM_WINDOW_TYPE_DIALOG");
      EXPECT_NE(r.transientFor, 0u);
    }
    EXPECT_FALSE(r.minimise);
    EXPECT_FALSE(r.maximise);
    EXPECT_TRUE(r.fixedSize);
    if (GetParam() == WindowManager::kOpenbox) {
      EXPECT_FALSE(r.managerAllowsMaximise);
    }
    display->SavePicture(std::string("tool_frame_") + tool +
                         (GetParam() == WindowManager::kOpenbox ? "_openbox" : ""));
  }
}

INSTANTIATE_TEST_SUITE_P(Display, ToolsRealInputTest,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
