// The I/O-Port Access dialog under a real X server on the simulated board:
// port and value typed key by key, Write and Read clicked. What the board's
// ports hold afterwards is what the fields showed; a text that is no number
// ("3a", "3f8" without a hex marker) or too large for its field ("300" at
// byte width) is refused with a message and nothing is written.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/real_input.h"
#include "tests/support/test_support.h"

namespace {

using mirt_test::ProgramState;
using mirt_test::RealDisplay;
using mirt_test::WindowManager;
using mirt_test::WindowState;

constexpr int kAddress = 1014, kValue = 1005, kByteWidth = 1006, kWordWidth = 1007, kWrite = 1008,
              kRead = 1013;
constexpr long long kComboEdit = 1001, kMessageTextId = 0xFFFF;

// The message box shown over the dialog (a dialog that is not the tool's
// own, whose text is the box's), null when none is.
const WindowState* MessageBox(const ProgramState& s) {
  for (const auto& w : s.windows)
    if (w.id == kMessageTextId && w.visible)
      if (const WindowState* box = s.ByHandle(w.parent);
          box && box->className == "#32770" && box->hwnd != s.Value("tool"))
        return box;
  return nullptr;
}

// The text of the message box shown, "" when none is.
std::string MessageBoxText(const ProgramState& s) {
  const WindowState* box = MessageBox(s);
  if (!box) return "";
  for (const auto& w : s.windows)
    if (w.parent == box->hwnd && w.id == kMessageTextId) return w.text;
  return "";
}

class IOPortRealInputTest : public ::testing::TestWithParam<WindowManager> {
 protected:
  void SetUp() override {
    display = std::make_unique<RealDisplay>(GetParam());
    ASSERT_TRUE(display->Start(mirt_test::ProgramDir() + "/io_port_probe")) << display->Error();
    display->WaitFor(
        [&](const ProgramState& p) {
          const auto* dialog = p.Find("#32770");
          return !p.Value("tool").empty() && dialog && display->HasInputFocus(dialog->xid);
        },
        "the I/O-Port Access dialog");
  }
  void TearDown() override {
    if (HasFailure() && display) display->SavePicture("io_port_failed");
  }
  // The edit field of a combo box of the dialog.
  static const WindowState* FieldOf(const ProgramState& s, int combo) {
    const WindowState* box = nullptr;
    for (const auto& w : s.windows)
      if (w.id == combo && w.visible && w.className != "#32770") box = &w;
    if (!box) return nullptr;
    for (const auto& w : s.windows)
      if (w.parent == box->hwnd && w.id == kComboEdit) return &w;
    return nullptr;
  }
  // Clicks a window and waits until the program has handled the click.
  void ClickAt(const WindowState& w) {
    const std::string before = display->Sync().Value("clicks");
    display->Click(w.rect.CenterX(), w.rect.CenterY());
    display->WaitFor([&](const ProgramState& p) { return p.Value("clicks") != before; }, "the click");
  }
  // Replaces a field's text by `text`, typed key by key.
  void TypeInto(int combo, const std::string& text) {
    const ProgramState state = display->Sync();
    const WindowState* field = FieldOf(state, combo);
    ASSERT_TRUE(field) << combo;
    ClickAt(*field);
    display->WaitFor([&](const ProgramState& p) { return p.focus == field->hwnd; }, "the field's focus");
    display->Key("End");
    display->Key("shift+Home");
    for (char c : text) {
      display->Type(std::string(1, c));
      display->Sync();
    }
    EXPECT_EQ(display->Sync().Value(combo == kAddress ? "address" : "value"), text);
  }
  void ClickButton(int id) {
    const ProgramState s = display->Sync();
    const WindowState* button = s.Find("BUTTON", id);
    ASSERT_TRUE(button) << id;
    ClickAt(*button);
  }
  // The message the last click brought, answered with Return ("" when none came).
  std::string AnswerMessage() {
    ProgramState s = display->Sync();
    if (MessageBoxText(s).empty()) return "";
    const std::string text = MessageBoxText(s);
    display->WaitFor(
        [this](const ProgramState& p) {
          const WindowState* box = MessageBox(p);
          return box && box->xid && display->KeysGoTo(box->xid);
        },
        "the message with the keys");
    display->Key("Return");
    display->WaitFor([](const ProgramState& p) { return MessageBoxText(p).empty(); }, "the message answered");
    display->WaitFor(
        [this](const ProgramState& p) {
          for (const auto& w : p.windows)
            if (w.hwnd == p.Value("tool")) return w.xid && display->KeysGoTo(w.xid);
          return false;
        },
        "the keys back in the dialog");
    return text;
  }
  std::unique_ptr<RealDisplay> display;
};

TEST_P(IOPortRealInputTest, WritesWhatTheFieldsShowOrRefusesThemWithAMessage) {
  struct Step {
    int width;               // the width button clicked first
    const char* port;        // typed into the address field (nullptr: left as it is)
    const char* value;       // typed into the value field (nullptr: left as it is)
    int button;              // Write or Read
    const char* message;     // the message it brings, "" for none
    const char* ports;       // the simulated board's ports afterwards
    const char* valueShown;  // the value field afterwards
  };
  // Legend: width, port typed, value typed, button, message, ports written, value field.
  const Step steps[] = {
      {kByteWidth, "80h", "3a", kWrite, "\"3a\" is not a number.", "", "3a"},
      {kByteWidth, nullptr, "0x3a", kWrite, "", "80=3a", "0x3a"},
      {kByteWidth, nullptr, nullptr, kRead, "", "80=3a", "58 (003ah)"},
      // the text a read shows writes the value it shows
      {kByteWidth, nullptr, nullptr, kWrite, "", "80=3a", "58 (003ah)"},
      {kByteWidth, nullptr, "300", kWrite, "\"300\" is too large: a byte takes 0 to 255 (0xFF).", "80=3a",
       "300"},
      {kByteWidth, "3f8", "7", kWrite, "\"3f8\" is not a number.", "80=3a", "7"},
      {kWordWidth, "3f8h", "300", kWrite, "", "80=3a,3f8=2c,3f9=1", "300"},
      {kWordWidth, nullptr, nullptr, kRead, "", "80=3a,3f8=2c,3f9=1", "300 (012ch)"},
      {kWordWidth, nullptr, "65536", kWrite, "\"65536\" is too large: a word takes 0 to 65535 (0xFFFF).",
       "80=3a,3f8=2c,3f9=1", "65536"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.port ? step.port : "-") + " " + (step.value ? step.value : "-"));
    ClickButton(step.width);
    if (step.port) TypeInto(kAddress, step.port);
    if (step.value) TypeInto(kValue, step.value);
    ClickButton(step.button);
    if (*step.message)
      display->WaitFor([](const ProgramState& p) { return !MessageBoxText(p).empty(); }, "the message");
    EXPECT_EQ(AnswerMessage(), step.message);
    const ProgramState s = display->Sync();
    EXPECT_EQ(s.Value("ports"), step.ports);
    EXPECT_EQ(s.Value("value"), step.valueShown);
  }
  display->SavePicture("io_port_written");
}

INSTANTIATE_TEST_SUITE_P(Display, IOPortRealInputTest,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
