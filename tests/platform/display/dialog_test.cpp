// The probe's modal dialog and message box under real input: the combo
// box's keys close only its list, the list box shows its scroll bar, closed
// dialogs give back their native windows and memory, the keys move the
// focus, the message box shows in the state and takes clicks and keys, and
// each shows where it stays.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "probe_fixture.h"
#include "tests/support/test_support.h"

// After the toolkit's headers: Xlib's Status macro breaks them.
#include <X11/Xlib.h>

namespace display_test {
namespace {

constexpr auto kDialogClass = "#32770";
constexpr auto kDropListClass = "ComboLBox";
constexpr int kComboId = 2003;  // IDC_PROBE_COMBO
constexpr int kListId = 2002;   // IDC_PROBE_LIST: 20 lines, room for about 5
constexpr unsigned kButtonFace = 0xC0C0C0;
constexpr int kArrowInset = 5;  // pixels into the scroll bar's up arrow, off its glyph
constexpr int kDialogRounds = 100;
constexpr int kWarmUpRounds = 10;  // caches of fonts and images fill in the first rounds
constexpr long kMaxGrowthKb = 4096;
constexpr int kListWaitMs = 5000;  // for a list closing that may not come
constexpr int kOkId = 1;           // IDOK

using DialogTest = ProbeTest;

ProgramState OpenDialog(RealDisplay& d) {
  d.Key("ctrl+g");
  return d.WaitFor([](const ProgramState& s) { return s.Find(kDialogClass) != nullptr; }, "the dialog");
}

ProgramState DropTheCombo(RealDisplay& d, const ProgramState& s) {
  const WindowState* combo = s.Find("COMBOBOX", kComboId);
  EXPECT_NE(combo, nullptr);
  if (!combo) return s;
  d.Click(combo->rect.x + combo->rect.width - kArrowInset, combo->rect.CenterY());
  return d.WaitFor([](const ProgramState& st) { return st.Find(kDropListClass) != nullptr; },
                   "the drop-list");
}

ProgramState WaitListClosed(RealDisplay& d) {
  return d.WaitFor([](const ProgramState& st) { return st.Find(kDropListClass) == nullptr; },
                   "the list closed");
}

TEST_P(DialogTest, EnterAndEscInADroppedComboCloseOnlyItsList) {
  ProgramState s = OpenDialog(*display);
  s = DropTheCombo(*display, s);
  display->Key("Escape");
  s = WaitListClosed(*display);
  EXPECT_NE(s.Find(kDialogClass), nullptr) << "Esc closed the dialog";
  s = DropTheCombo(*display, s);
  display->Key("Down");
  display->Key("Return");
  s = WaitListClosed(*display);
  EXPECT_NE(s.Find(kDialogClass), nullptr) << "Enter closed the dialog";
  Picture("combo");
  display->Key("Escape");
  s = display->WaitFor([](const ProgramState& st) { return st.Find(kDialogClass) == nullptr; },
                       "the dialog closed");
  EXPECT_EQ(s.Value("dialogs"), "1 2");  // one dialog, IDCANCEL
}

// A person drops the list and picks a line at once, again and again: each
// pick chooses its line, closes only the list and leaves the dialog on top
// with the keys.
TEST_P(DialogTest, QuickPointerPicksInTheDropListEachChooseTheirLine) {
  constexpr int kPicks = 12;
  ProgramState s = OpenDialog(*display);
  const unsigned long dialog = s.Find(kDialogClass)->xid;
  for (int pick = 0; pick < kPicks; ++pick) {
    const int line = pick % 3;
    s = DropTheCombo(*display, s);
    const WindowState* list = s.Find(kDropListClass);
    ASSERT_NE(list, nullptr);
    const int lineHeight = std::stoi(s.Value("dialogcombo").substr(s.Value("dialogcombo").find(' ') + 1));
    display->Click(list->rect.x + list->rect.width / 3, list->rect.y + lineHeight * line + lineHeight / 2);
    s = WaitListClosed(*display);
    ASSERT_NE(s.Find(kDialogClass), nullptr) << "pick " << pick;
    EXPECT_EQ(s.Value("dialogcombo").substr(0, s.Value("dialogcombo").find(' ')), std::to_string(line))
        << "pick " << pick;
    s = display->WaitFor([&](const ProgramState&) { return display->HasInputFocus(dialog); },
                         "the keys back in the dialog");
  }
  display->Key("Escape");
}

// A line picked from the drop-list, then one click on OK ends the dialog:
// the pick leaves nothing that takes the next click.
TEST_P(DialogTest, OneClickOnOkAfterAPickFromTheDropListEndsTheDialog) {
  ProgramState s = OpenDialog(*display);
  s = DropTheCombo(*display, s);
  const WindowState* list = s.Find(kDropListClass);
  ASSERT_NE(list, nullptr);
  const int lineHeight = std::stoi(s.Value("dialogcombo").substr(s.Value("dialogcombo").find(' ') + 1));
  display->Click(list->rect.x + list->rect.width / 3, list->rect.y + lineHeight + lineHeight / 2);
  s = WaitListClosed(*display);
  EXPECT_EQ(s.Value("dialogcombo").substr(0, s.Value("dialogcombo").find(' ')), "1");
  const WindowState* ok = nullptr;
  for (const WindowState& w : s.windows)
    if ((w.className == "BUTTON" || w.className == "Button") && w.id == kOkId && w.visible) ok = &w;
  ASSERT_NE(ok, nullptr);
  display->Click(ok->rect.CenterX(), ok->rect.CenterY());
  s = display->WaitFor([](const ProgramState& st) { return st.Find(kDialogClass) == nullptr; },
                       "the dialog ended by one click on OK", kListWaitMs);
  EXPECT_EQ(s.Value("dialogs"), "1 1");  // one dialog, IDOK
}

// The file dialog at its default size shows its Size, Type and Date
// columns whole: each as wide as its header and the entries it lists.
TEST_P(DialogTest, TheFileDialogShowsItsColumnsWhole) {
  display->Sync();
  display->Key("ctrl+o");
  ProgramState s = display->WaitFor(
      [](const ProgramState& st) {
        const std::string rows = st.Value("toolkit-dialog-rows");
        return !st.Value("toolkit-dialog").empty() && !rows.empty() && rows != "0";
      },
      "the file dialog listing the probe's folder");
  // The entries come in the dialog's own time; the columns follow them.
  s = display->WaitFor(
      [](const ProgramState& st) {
        int columns = 0;
        for (const auto& [key, rest] : st.values) {
          if (key != "toolkit-dialog-column") continue;
          int column = 0, width = 0, needed = 0;
          std::istringstream(rest) >> column >> width >> needed;
          if (column > 0 && width < needed) return false;
          ++columns;
        }
        return columns == 4;  // Name, Size, Type, Date Modified
      },
      "the Size, Type and Date columns as wide as what they show");
  Picture("file_dialog");
  display->Key("Escape");
  s = display->WaitFor([](const ProgramState& st) { return st.Value("toolkit-dialog").empty(); },
                       "the file dialog closed");
  EXPECT_NE(s.Value("commands").find("32783"), std::string::npos);  // ID_PROBE_OPEN
}

// Alt+F4 closes the dialog whose combo box has the keys, its list dropped
// or not; F4 alone only drops the list.
TEST_P(DialogTest, AltF4ClosesTheDialogFromItsComboBoxDroppedOrNot) {
  enum class List { kClosed, kDropped };
  struct Case {
    const char* name;
    List list;
  };
  const Case kCases[] = {{"closed", List::kClosed}, {"dropped", List::kDropped}};
  int opened = 0;
  for (const Case& c : kCases) {
    ProgramState s = OpenDialog(*display);
    ++opened;
    s = DropTheCombo(*display, s);
    display->Key("Escape");
    s = WaitListClosed(*display);
    display->Key("F4");
    s = display->WaitFor([](const ProgramState& st) { return st.Find(kDropListClass) != nullptr; },
                         "F4 dropping the list");
    if (c.list == List::kClosed) {
      display->Key("F4");
      s = WaitListClosed(*display);
    }
    Picture(std::string("alt_f4_list_") + c.name);
    display->Key("alt+F4");
    const std::string closed = std::to_string(opened) + " 2";  // IDCANCEL
    s = display->WaitFor([&](const ProgramState& st) { return st.Value("dialogs") == closed; },
                         std::string("Alt+F4 closing the dialog, its list ") + c.name);
    EXPECT_EQ(s.Find(kDialogClass), nullptr) << c.name;
    EXPECT_EQ(s.Find(kDropListClass), nullptr) << c.name;
  }
}

// A double click on the combo box's face: the first press drops the list,
// the second, which the dropped list takes, is a press outside its lines
// (no double click of the list's) and closes it again.
TEST_P(DialogTest, ADoubleClickOnAComboBoxDropsItsListAndClosesItAgain) {
  struct Case {
    const char* where;
    int fromRight, fromBottom;  // pixels in from the combo box's right and bottom edges
  };
  const Case kCases[] = {{"arrow", kArrowInset, 5}, {"bottom_row", 40, 1}};
  int drops = 0;
  for (const Case& c : kCases) {
    ProgramState s = OpenDialog(*display);
    const WindowState* combo = s.Find("COMBOBOX", kComboId);
    ASSERT_NE(combo, nullptr);
    display->DoubleClick(combo->rect.x + combo->rect.width - c.fromRight,
                         combo->rect.y + combo->rect.height - c.fromBottom);
    ++drops;
    const std::string droppedAndClosed = std::to_string(drops) + " " + std::to_string(drops);
    display->TryWaitFor([&](const ProgramState& st) { return st.Value("combolist") == droppedAndClosed; },
                        kListWaitMs, &s);
    Picture(std::string("double_click_") + c.where);
    EXPECT_EQ(s.Value("combolist"), droppedAndClosed)
        << "dropped and closed, after a double click on the " << c.where;
    EXPECT_EQ(s.Find(kDropListClass), nullptr) << c.where;
    EXPECT_NE(s.Find(kDialogClass), nullptr) << c.where;
    if (s.Find(kDropListClass)) display->Key("Escape");
    display->Key("Escape");
    display->WaitFor([](const ProgramState& st) { return st.Find(kDialogClass) == nullptr; },
                     std::string("the dialog closed after a double click on the combo box's ") + c.where);
  }
}

TEST_P(DialogTest, AListWithMoreLinesThanFitShowsItsScrollBar) {
  ProgramState s = OpenDialog(*display);
  const WindowState* list = s.Find("LISTBOX", kListId);
  ASSERT_NE(list, nullptr);
  Picture("list");
  int right = list->rect.x + list->rect.width - 1, top = list->rect.y + 1;
  EXPECT_EQ(display->PixelAt(right - kArrowInset, top + kArrowInset), kButtonFace);
}

long ResidentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long value = 0;
  while (in >> key) {
    if (key == "VmRSS:") {
      in >> value;
      return value;
    }
    in.ignore(1 << 12, '\n');
  }
  return 0;
}

// Opens and closes the dialog; each round waits, as a person would, until
// the keys are back in the main frame (a window manager hands them back in
// its own time) before the next Ctrl+G.
ProgramState DialogRounds(RealDisplay& d, int first, int last) {
  ProgramState s = d.Sync();
  const unsigned long main = ProbeTest::MainFrame(s)->xid;
  for (int i = first; i < last; ++i) {
    d.Key("ctrl+g");
    d.WaitFor([](const ProgramState& st) { return st.Find(kDialogClass) != nullptr; }, "the dialog");
    d.Key("Escape");
    const std::string closed = std::to_string(i + 1) + " 2";  // IDCANCEL
    s = d.WaitFor(
        [&](const ProgramState& st) { return st.Value("dialogs") == closed && d.HasInputFocus(main); },
        "the dialog closed and the keys back in the main frame");
  }
  return s;
}

TEST_P(DialogTest, AHundredClosedDialogsLeaveNoNativeWindowsBehind) {
  ProgramState before = display->Sync();
  ProgramState warm = DialogRounds(*display, 0, kWarmUpRounds);
  long warmKb = ResidentKb(display->ProgramPid());
  ProgramState after = DialogRounds(*display, kWarmUpRounds, kDialogRounds);
  EXPECT_EQ(after.nativeWindows, before.nativeWindows);
  EXPECT_EQ(warm.nativeWindows, before.nativeWindows);
  if (!mirt_test::kAddressSanitizer) {
    EXPECT_LT(ResidentKb(display->ProgramPid()) - warmKb, kMaxGrowthKb);
  }
}

TEST_P(DialogTest, KeysInTheModalDialogPassTheApplicationsPreTranslateMessage) {
  constexpr auto kTyped = "ab";
  ProgramState s = OpenDialog(*display);
  const unsigned long dialog = s.Find(kDialogClass)->xid;
  // A window manager hands the dialog the keys in its own time.
  s = display->WaitFor([&](const ProgramState&) { return dialog && display->HasInputFocus(dialog); },
                       "the keys going to the dialog");
  const int before = std::stoi(s.Value("dialogkeys"));
  display->Type(kTyped);
  s = display->Sync();
  EXPECT_EQ(std::stoi(s.Value("dialogkeys")) - before, static_cast<int>(std::string(kTyped).size()));
  // The dialog still handles them: its edit took the text.
  EXPECT_EQ(s.Value("dialogedit"), kTyped);
  display->Key("Escape");
}

// The id of the control holding the keyboard focus (-1: none reported).
long long FocusId(const ProgramState& s) {
  const WindowState* w = s.ByHandle(s.focus);
  return w ? w->id : -1;
}

ProgramState WaitFocusId(RealDisplay& d, long long id, const char* what) {
  return d.WaitFor([id](const ProgramState& st) { return FocusId(st) == id; }, what);
}

// Tab and Shift+Tab walk the controls with a tab stop in their order and
// wrap; the check box's mnemonic reaches it; Enter presses the default
// button.
TEST_P(DialogTest, TabShiftTabAndMnemonicsMoveTheFocusAndEnterPressesTheDefault) {
  constexpr int kEditId = 2001;    // IDC_PROBE_EDIT
  constexpr int kCheckId = 2004;   // IDC_PROBE_CHECK
  constexpr int kBrowseId = 2005;  // IDC_PROBE_BROWSE
  constexpr int kOkId = 1;         // IDOK
  constexpr int kCancelId = 2;     // IDCANCEL
  const long long kTabOrder[] = {kEditId, kListId, kComboId, kCheckId, kOkId, kBrowseId, kCancelId};
  ProgramState s = OpenDialog(*display);
  const unsigned long dialog = s.Find(kDialogClass)->xid;
  s = display->WaitFor([&](const ProgramState&) { return dialog && display->HasInputFocus(dialog); },
                       "the keys going to the dialog");
  s = WaitFocusId(*display, kEditId, "the focus on the edit");
  for (size_t i = 1; i <= std::size(kTabOrder); ++i) {
    display->Key("Tab");
    s = WaitFocusId(*display, kTabOrder[i % std::size(kTabOrder)], "Tab to the next control");
  }
  display->Key("shift+Tab");
  s = WaitFocusId(*display, kCancelId, "Shift+Tab back over the wrap");
  display->Key("shift+Tab");
  s = WaitFocusId(*display, kBrowseId, "Shift+Tab back");
  display->Key("alt+c");
  s = WaitFocusId(*display, kCheckId, "the check box's mnemonic");
  display->Key("Return");
  s = display->WaitFor([](const ProgramState& st) { return st.Find(kDialogClass) == nullptr; },
                       "the dialog closed by its default button");
  EXPECT_EQ(s.Value("dialogs"), "1 1");  // one dialog, IDOK
}

// A message box shows in the state with its text and buttons and answers a
// person's click or key; once it closes, the keys go back to the main frame.
TEST_P(DialogTest, AMessageBoxShowsItsTextAndButtonsAndTakesClicksAndKeys) {
  constexpr auto kMessageText = "Keep the probe's changes?";
  constexpr int kTextId = 0xFFFF;
  constexpr int kYes = 6, kNo = 7, kCancel = 2;  // IDYES, IDNO, IDCANCEL
  struct Case {
    const char* what;
    const char* key;  // pressed, or nullptr: click the button
    int button;       // clicked
    int answer;
  };
  const Case kCases[] = {
      {"a click on No", nullptr, kNo, kNo},
      {"Esc", "Escape", 0, kCancel},
      {"Enter on the default button", "Return", 0, kYes},
      {"N, the No button's letter", "n", 0, kNo},
      {"Y, the Yes button's letter", "y", 0, kYes},
      {"Alt+N", "alt+n", 0, kNo},
  };
  int closed = 0;
  const unsigned long main = MainFrame(display->Sync())->xid;
  for (const Case& c : kCases) {
    display->Key("ctrl+m");
    ProgramState s = display->WaitFor(
        [](const ProgramState& st) { return st.Find("Static", kTextId) && st.Find("Button", kCancel); },
        c.what);
    const WindowState* box = s.Find(kDialogClass);
    ASSERT_NE(box, nullptr) << c.what;
    EXPECT_EQ(s.Find("Static", kTextId)->text, kMessageText) << c.what;
    for (int id : {kYes, kNo, kCancel}) EXPECT_NE(s.Find("Button", id), nullptr) << c.what << " " << id;
    // A window manager shows and places the box in its own time.
    const unsigned long xid = box->xid;
    s = display->WaitFor([&](const ProgramState&) { return xid && display->HasInputFocus(xid); },
                         "the message box shown with the keys going to it");
    if (c.key) {
      display->Key(c.key);
    } else {
      // Where the button stands once the manager has placed the box.
      s = display->WaitForClickable(xid, c.what);
      const WindowState* button = s.Find("Button", c.button);
      display->Click(button->rect.CenterX(), button->rect.CenterY());
    }
    const std::string answered = std::to_string(++closed) + " " + std::to_string(c.answer);
    // The keys go back to the main frame, with or without a window manager.
    s = display->WaitFor(
        [&](const ProgramState& st) {
          return st.Value("msgbox") == answered && display->HasInputFocus(main);
        },
        c.what);
    EXPECT_EQ(s.Find("Static", kTextId), nullptr) << c.what;
  }
}

// Ctrl let go while a message box has the keys is up for the frame too: a
// plain letter typed after the box runs no Ctrl accelerator.
TEST_P(DialogTest, CtrlLetGoInAMessageBoxIsNotHeldAfterIt) {
  constexpr auto kDelta = "32775";  // ID_PROBE_DELTA, on Ctrl+D
  constexpr int kTextId = 0xFFFF;
  const unsigned long main = MainFrame(display->Sync())->xid;
  display->KeyDown("ctrl");
  display->Key("m");
  ProgramState s = display->WaitFor(
      [](const ProgramState& st) { return st.Find("Static", kTextId) != nullptr; }, "the message box");
  const unsigned long box = s.Find(kDialogClass)->xid;
  display->WaitFor([&](const ProgramState&) { return display->HasInputFocus(box); }, "the keys in the box");
  display->KeyUp("ctrl");
  display->Key("Escape");
  display->WaitFor(
      [&](const ProgramState& st) {
        return st.Find("Static", kTextId) == nullptr && display->HasInputFocus(main);
      },
      "the box closed and the keys back in the frame");
  display->Key("d");
  s = display->Sync();
  EXPECT_EQ(Commands(s).find(kDelta), std::string::npos) << Commands(s);
  // Ctrl+D itself still runs it.
  display->Key("ctrl+d");
  s = display->WaitFor([&](const ProgramState& st) { return Commands(st).find(kDelta) != std::string::npos; },
                       "Ctrl+D");
}

// A box with a short text is sized to its caption as well: under the
// caption "Message" it stands wider than the same note under "M" (sized by
// its text alone), so that the frame shows the caption whole, and at least a
// bold letter's width for each letter and room for the frame's icon and
// three buttons.
TEST_P(DialogTest, AShortMessageBoxIsAsWideAsItsCaptionNeeds) {
  constexpr int kTextId = 0xFFFF;
  constexpr int kBoldLetter = 7;  // an average letter of a bold title font
  constexpr int kTitleParts = 4;  // the frame's icon, minimise, maximise and close
  constexpr int kTitlePart = 16;  // the narrowest of them
  const unsigned long main = MainFrame(display->Sync())->xid;
  // `widerThan`: the box lays itself out to its text when shown, and widens
  // to its caption in the same turn or the next: the width it settles at.
  const auto note = [&](const char* keys, const char* caption, int widerThan) {
    display->Key(keys);
    auto shown = [&](const ProgramState& st) { return st.Find("Static", kTextId) && st.Find(kDialogClass); };
    ProgramState s = display->WaitFor(shown, caption);
    if (!shown(s)) return 0;
    const unsigned long xid = s.Find(kDialogClass)->xid;
    s = display->WaitFor(
        [&](const ProgramState& st) {
          return shown(st) && st.Find(kDialogClass)->rect.width > widerThan && display->HasInputFocus(xid);
        },
        std::string(caption) + " shown with the keys going to it");
    if (!shown(s)) return 0;
    EXPECT_EQ(s.Find("Static", kTextId)->text, "Interface cleared");
    EXPECT_EQ(s.Find(kDialogClass)->text, caption);
    Picture(std::string("note_") + caption);
    const int width = s.Find(kDialogClass)->rect.width;
    display->Key("Return");
    // The next keys are the frame's once a window manager has given them back.
    display->WaitFor(
        [&](const ProgramState& st) {
          return st.Find("Static", kTextId) == nullptr && display->HasInputFocus(main);
        },
        std::string(caption) + " closed and the keys back in the frame");
    return width;
  };
  const int byText = note("ctrl+j", "M", 0);
  const int byCaption = note("ctrl+i", "Message", byText);
  EXPECT_GT(byCaption, byText);
  EXPECT_GE(byCaption,
            static_cast<int>(std::string("Message").size()) * kBoldLetter + kTitleParts * kTitlePart);
}

// The server's top-level windows as another client sees them: where each
// stood when it was first mapped, and where it stands now.
class TopLevelWatch {
 public:
  explicit TopLevelWatch(const std::string& display) : x_(XOpenDisplay(display.c_str())) {
    if (!x_) return;
    XSelectInput(x_, DefaultRootWindow(x_), SubstructureNotifyMask);
    XSync(x_, False);
  }
  ~TopLevelWatch() {
    if (x_) XCloseDisplay(x_);
  }
  TopLevelWatch(const TopLevelWatch&) = delete;
  TopLevelWatch& operator=(const TopLevelWatch&) = delete;
  bool Watching() const { return x_ != nullptr; }

  // "x,y wxh" where the window was mapped, and where it is now ("" when not mapped).
  struct Places {
    std::string mapped, now;
  };
  Places Of(unsigned long w) {
    Read();
    return Places{mapped_.count(w) ? mapped_[w] : "", now_.count(w) ? now_[w] : ""};
  }

 private:
  static std::string Place(int x, int y, int width, int height) {
    return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
           std::to_string(height);
  }
  void Read() {
    XSync(x_, False);
    while (XPending(x_)) {
      XEvent e;
      XNextEvent(x_, &e);
      if (e.type == CreateNotify) {
        const XCreateWindowEvent& c = e.xcreatewindow;
        now_[c.window] = Place(c.x, c.y, c.width, c.height);
      } else if (e.type == ConfigureNotify) {
        const XConfigureEvent& c = e.xconfigure;
        now_[c.window] = Place(c.x, c.y, c.width, c.height);
      } else if (e.type == MapNotify && !mapped_.count(e.xmap.window)) {
        mapped_[e.xmap.window] = now_[e.xmap.window];
      }
    }
  }
  ::Display* x_;
  std::map<unsigned long, std::string> mapped_, now_;
};

// A modal window shows where it stays: it is placed before it is mapped, so
// that a person never sees it jump, nor clicks a button where it stood.
TEST_P(DialogTest, AModalWindowIsMappedWhereItStays) {
  if (GetParam() == WindowManager::kOpenbox) GTEST_SKIP() << "the window manager's frame holds the window";
  // Legend: what opens, its key, the state line counting the answers, that
  // line once Esc answered it.
  struct Case {
    const char* what;
    const char* key;
    const char* answers;
    const char* cancelled;
  };
  const Case kCases[] = {
      {"the modal dialog", "ctrl+g", "dialogs", "1 2"},
      {"the message box", "ctrl+m", "msgbox", "1 2"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TopLevelWatch watch(display->DisplayName());
    ASSERT_TRUE(watch.Watching());
    display->Key(c.key);
    ProgramState s = display->WaitFor(
        [&](const ProgramState& st) {
          const WindowState* w = st.Find(kDialogClass);
          return w && w->xid && display->IsMapped(w->xid);
        },
        c.what);
    const unsigned long xid = s.Find(kDialogClass)->xid;
    const TopLevelWatch::Places places = watch.Of(xid);
    EXPECT_NE(places.mapped, "");
    EXPECT_EQ(places.mapped, places.now);
    // The toolkit's box asks for the keys once it is mapped.
    display->WaitForKeysIn(xid, c.what);
    display->Key("Escape");
    display->WaitFor([&](const ProgramState& st) { return st.Value(c.answers) == c.cancelled; },
                     std::string("Esc answering ") + c.what);
  }
}

INSTANTIATE_TEST_SUITE_P(Display, DialogTest,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
}  // namespace display_test
