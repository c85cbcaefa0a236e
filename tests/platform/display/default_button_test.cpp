// Enter in the layer's dialogs under real input: a focused push button is
// the default only while it has the focus; anywhere else Enter presses the
// dialog's default (its DEFPUSHBUTTON, or the button DM_SETDEFID named),
// and that is the button drawn with the default's dark frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe_fixture.h"

namespace display_test {
namespace {

constexpr auto kDialogClass = "#32770";
// The colour read at a button's top edge, mid-width; a match means the button is drawn with the
// default's frame.
constexpr unsigned kDefaultFrame = 0x000000;  // the default button's outer frame

// The probe's controls (probe_ids.h) and the find dialog's.
constexpr int kOk = 1;      // IDOK, "Find Next" in the find dialog
constexpr int kCancel = 2;  // IDCANCEL
constexpr int kEdit = 2001, kList = 2002, kCombo = 2003, kCheck = 2004, kBrowse = 2005;
constexpr int kFindEdit = 0x0480, kMatchCase = 0x0411, kDown = 0x0421;  // edt1, chx2, rad2
constexpr auto kFindWhat = "x";                                         // Find Next is enabled with a text

// Which dialog a case opens, by the key OpenKey maps it to: Ctrl+G, Ctrl+B or Ctrl+F.
enum class Opens { kTemplateDefault, kDefaultBySetDefId, kFind };
// What Enter must lead to; the switch after Return waits for it and checks it.
enum class Outcome { kClosedOk, kClosedCancel, kBrowsed, kFoundNext, kFindClosed };

// One row of kCases: the dialog, the Tab presses once it has the keys, the control id that must
// then hold the focus, the one button that must show the default frame, and Enter's result.
struct Case {
  const char* what;
  Opens opens;
  int tabs;  // Tab presses from the first focus
  int focus;
  int drawnDefault;
  Outcome outcome;
};

// Tab order of the probe's dialog: edit, list, combo, check box, OK,
// Browse..., Cancel; of the find dialog with a text: edit, the two check
// boxes, the checked direction, Find Next, Cancel.
constexpr Case kCases[] = {
    {"edit, first focus", Opens::kTemplateDefault, 0, kEdit, kOk, Outcome::kClosedOk},
    {"list", Opens::kTemplateDefault, 1, kList, kOk, Outcome::kClosedOk},
    {"combo box", Opens::kTemplateDefault, 2, kCombo, kOk, Outcome::kClosedOk},
    {"check box", Opens::kTemplateDefault, 3, kCheck, kOk, Outcome::kClosedOk},
    {"Browse... focused", Opens::kTemplateDefault, 5, kBrowse, kBrowse, Outcome::kBrowsed},
    {"Cancel focused", Opens::kTemplateDefault, 6, kCancel, kCancel, Outcome::kClosedCancel},
    {"edit after passing Browse... and Cancel", Opens::kTemplateDefault, 7, kEdit, kOk, Outcome::kClosedOk},
    {"DM_SETDEFID: edit", Opens::kDefaultBySetDefId, 0, kEdit, kBrowse, Outcome::kBrowsed},
    {"DM_SETDEFID: OK focused", Opens::kDefaultBySetDefId, 4, kOk, kOk, Outcome::kClosedOk},
    {"DM_SETDEFID: list after passing OK and Cancel", Opens::kDefaultBySetDefId, 8, kList, kBrowse,
     Outcome::kBrowsed},
    {"find: edit", Opens::kFind, 0, kFindEdit, kOk, Outcome::kFoundNext},
    {"find: check box", Opens::kFind, 2, kMatchCase, kOk, Outcome::kFoundNext},
    {"find: direction", Opens::kFind, 3, kDown, kOk, Outcome::kFoundNext},
    {"find: Cancel focused", Opens::kFind, 5, kCancel, kCancel, Outcome::kFindClosed},
    {"find: edit after passing Cancel", Opens::kFind, 6, kFindEdit, kOk, Outcome::kFoundNext},
};

using DefaultButtonTest = ProbeTest;

// Returns the first visible child of dialog with that id, or nullptr, so a hidden control counts
// as missing.
const WindowState* ControlOf(const ProgramState& s, const WindowState& dialog, int id) {
  for (const WindowState& w : s.windows)
    if (w.parent == dialog.hwnd && w.id == id && w.visible) return &w;
  return nullptr;
}

// -1 when the focus handle matches no reported window; no case expects -1, so waiting on it keeps
// waiting.
long long FocusId(const ProgramState& s) {
  const WindowState* w = s.ByHandle(s.focus);
  return w ? w->id : -1;
}

// Reads the integer in word `field` of a space-separated state value: "finds" = "3 1" gives 3 for
// field 0 and 1 for field 1. An empty value makes std::stoi throw.
int Count(const ProgramState& s, const std::string& key, size_t field = 0) {
  std::string v = s.Value(key);
  for (size_t i = 0; i < field; ++i) v = v.substr(v.find(' ') + 1);
  return std::stoi(v);
}

const char* OpenKey(Opens o) {
  switch (o) {
    case Opens::kTemplateDefault:
      return "ctrl+g";
    case Opens::kDefaultBySetDefId:
      return "ctrl+b";
    case Opens::kFind:
      return "ctrl+f";
  }
  return "";
}

TEST_P(DefaultButtonTest, EnterPressesTheFocusedPushButtonOrElseTheDialogsDefault) {
  // Taken once, before any dialog opens, so each case can wait for the keys to come back here.
  const unsigned long main = MainFrame(display->Sync())->xid;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Each case opens a fresh dialog; the end of the previous one closed its dialog.
    display->Key(OpenKey(c.opens));
    ProgramState s = display->WaitFor([](const ProgramState& st) { return st.Find(kDialogClass) != nullptr; },
                                      "the dialog");
    const unsigned long xid = s.Find(kDialogClass)->xid;
    // Until the dialog has the keys, Tab and typed text would go to the main frame and the focus
    // counts would be wrong.
    s = display->WaitFor([&](const ProgramState&) { return xid && display->HasInputFocus(xid); },
                         "the keys going to the dialog");
    // The text enables Find Next, and the find cases' Tab counts assume that order.
    if (c.opens == Opens::kFind) display->Type(kFindWhat);
    for (int i = 0; i < c.tabs; ++i) display->Key("Tab");
    s = display->WaitFor([&](const ProgramState& st) { return FocusId(st) == c.focus; }, "the focus");
    const WindowState* dialog = s.Find(kDialogClass);
    ASSERT_NE(dialog, nullptr);
    // The find dialog has no Browse... button, so only two buttons are checked there.
    const std::vector<int> buttons =
        c.opens == Opens::kFind ? std::vector<int>{kOk, kCancel} : std::vector<int>{kOk, kBrowse, kCancel};
    // The frames repaint in the program's own time after the focus moved.
    auto drawnAsExpected = [&](const ProgramState& st) {
      const WindowState* d = st.Find(kDialogClass);
      for (int id : buttons) {
        const WindowState* b = d ? ControlOf(st, *d, id) : nullptr;
        // A button fails while its frame colour disagrees with whether it is this case's drawn
        // default, so every other button must be drawn plain.
        if (!b || (display->PixelAt(b->rect.CenterX(), b->rect.y) == kDefaultFrame) != (id == c.drawnDefault))
          return false;
      }
      return true;
    };
    // This only gives the repaint time; the checks below judge the result and name any wrong
    // button.
    display->TryWaitFor(drawnAsExpected, RealDisplay::kWaitTimeoutMs, &s);
    // s may have been replaced by the wait, so the dialog pointer is looked up again.
    dialog = s.Find(kDialogClass);
    ASSERT_NE(dialog, nullptr);
    for (int id : buttons) {
      const WindowState* b = ControlOf(s, *dialog, id);
      ASSERT_NE(b, nullptr) << id;
      EXPECT_EQ(display->PixelAt(b->rect.CenterX(), b->rect.y) == kDefaultFrame, id == c.drawnDefault)
          << "button " << id << " drawn as the default";
    }
    // Counters are read before Return so each outcome is checked as one step up: "dialogs" = "3 1"
    // becomes "4 1" after OK.
    const int dialogs = Count(s, "dialogs"), browsed = Count(s, "browsed");
    // "finds" holds Find Next presses, then closes.
    const int found = Count(s, "finds"), findClosed = Count(s, "finds", 1);
    display->Key("Return");
    auto closed = [](const ProgramState& st) { return st.Find(kDialogClass) == nullptr; };
    switch (c.outcome) {
      case Outcome::kClosedOk:
      case Outcome::kClosedCancel:
        s = display->WaitFor(closed, "the dialog closed");
        EXPECT_EQ(s.Value("dialogs"), std::to_string(dialogs + 1) + " " +
                                          std::to_string(c.outcome == Outcome::kClosedOk ? kOk : kCancel));
        break;
      case Outcome::kBrowsed:
        s = display->WaitFor([&](const ProgramState& st) { return Count(st, "browsed") == browsed + 1; },
                             "Browse... pressed");
        // Browse... and Find Next leave the dialog open.
        EXPECT_NE(s.Find(kDialogClass), nullptr) << "the dialog closed";
        break;
      case Outcome::kFoundNext:
        s = display->WaitFor([&](const ProgramState& st) { return Count(st, "finds") == found + 1; },
                             "Find Next pressed");
        EXPECT_NE(s.Find(kDialogClass), nullptr) << "the find dialog closed";
        break;
      case Outcome::kFindClosed:
        s = display->WaitFor(closed, "the find dialog closed");
        EXPECT_EQ(Count(s, "finds", 1), findClosed + 1);
        // Cancel must close the find dialog without also pressing Find Next.
        EXPECT_EQ(Count(s, "finds"), found) << "Find Next pressed";
        break;
    }
    // A dialog still open is closed with Escape, so the next case starts with the keys in the main
    // frame.
    if (s.Find(kDialogClass)) display->Key("Escape");
    display->WaitFor([&](const ProgramState& st) { return closed(st) && display->HasInputFocus(main); },
                     "the dialog closed and the keys back in the main frame");
  }
}

// Every case runs both without a window manager and under Openbox.
INSTANTIATE_TEST_SUITE_P(Display, DefaultButtonTest,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
}  // namespace display_test
