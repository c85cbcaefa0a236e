// The source view under a real X server, driven by real pointer and key
// input, bare and under a window manager: a file opened, a click into it, a
// line typed, selections made with Shift+arrows and with a mouse drag, copy
// and paste with Ctrl+C/Ctrl+V, undo with Ctrl+Z, Ctrl+F and the find
// dialog, and the found word dragged to another place. The buffer's text is
// read back after each step.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "tests/support/pdf_text.h"
#include "tests/support/real_input.h"
#include "tests/support/test_support.h"

namespace {

using mirt_test::ProgramState;
using mirt_test::RealDisplay;
using mirt_test::WindowManager;

constexpr auto kFile = "alpha beta\ngamma delta\nepsilon\n";
constexpr auto kTypedLine = "int x;";
// Line ends are "|" in the probe's lines.
constexpr auto kAfterTyping = "alpha beta|gamma delta|epsilon|int x;|";
constexpr auto kAfterPaste = "alpha beta|alphagamma delta|epsilon|int x;|";
constexpr auto kAfterDrop = "alpha beta|gamma |deltaepsilon|int x;|";
constexpr int kAlphaLine = 1;
constexpr int kDeltaLine = 2;
constexpr int kEpsilonLine = 3;
constexpr int kEpsilonLength = 7;
constexpr int kAlphaLength = 5;
constexpr int kDeltaColumn = 6;

class EditRealInput : public ::testing::TestWithParam<WindowManager> {
 protected:
  // The text of the file the probe opens.
  virtual const char* FileText() const { return kFile; }

  void SetUp() override {
    path_ = mirt_test::WriteFile(mirt_test::MakeTempDir("editview") + "/probe.c", FileText());
    ASSERT_TRUE(display_.Start(mirt_test::ProgramDir() + "/editview_probe", {path_})) << display_.Error();
    ProgramState s =
        display_.WaitFor([](const ProgramState& p) { return !p.Value("view").empty(); }, "the view");
    std::istringstream(s.Value("view")) >> x0_ >> y0_;
    height_ = Number(s, "lineheight");
    width_ = Number(s, "charwidth");
    margin_ = Number(s, "margin");
    ASSERT_GT(height_, 0);
    ASSERT_GT(width_, 0);
    ASSERT_EQ(s.Value("top"), "1");
  }

  static int Number(const ProgramState& s, const char* key) { return std::stoi("0" + s.Value(key)); }

  // Under a window manager the window gets the keys in the manager's time.
  void WaitForKeys() {
    if (GetParam() != WindowManager::kOpenbox) return;
    display_.WaitFor(
        [this](const ProgramState& p) {
          for (const auto& w : p.windows)
            if (w.text == "source" && w.xid != 0) return display_.HasInputFocus(w.xid);
          return false;
        },
        "the keys going to the window");
  }

  // The screen point at the left edge of a cell (column from the left) of
  // a line, with the view's top line as the program last reported it.
  int X(int column) const { return x0_ + margin_ + column * width_ + 1; }
  int Y(int line) {
    const int top = Number(display_.Sync(), "top");
    return y0_ + (line - top) * height_ + height_ / 2;
  }

  ProgramState WaitForValue(const char* key, const std::string& value) {
    ProgramState s = display_.WaitFor([&](const ProgramState& p) { return p.Value(key) == value; },
                                      std::string(key) + " \"" + value + "\"");
    EXPECT_EQ(s.Value(key), value);
    return s;
  }

  std::string Picture(const std::string& name) {
    return display_.SavePicture("editview_" + name +
                                (GetParam() == WindowManager::kOpenbox ? "_openbox" : ""));
  }

  RealDisplay display_{GetParam()};
  std::string path_;
  int x0_ = 0, y0_ = 0, height_ = 0, width_ = 0, margin_ = 0;
};

TEST_P(EditRealInput, TypeSelectCopyPasteUndoFindAndDrag) {
  WaitForKeys();

  // A click behind "epsilon" and a new line typed under it.
  display_.Click(X(kEpsilonLength), Y(kEpsilonLine));
  WaitForValue("caret", "3 7");
  display_.Key("Return");
  display_.Type(kTypedLine);
  ProgramState s = WaitForValue("text", kAfterTyping);
  EXPECT_EQ(s.Value("caret"), "4 6");

  // Shift+arrows select the start of the typed line; Ctrl+C copies it.
  display_.Key("Home");
  for (int i = 0; i < 3; ++i) display_.Key("shift+Right");
  WaitForValue("selected", "int");
  display_.Key("ctrl+c");
  WaitForValue("clip", "int");

  // A mouse drag over "alpha", copied and pasted at the start of line 2.
  display_.Drag(X(0), Y(kAlphaLine), X(kAlphaLength), Y(kAlphaLine));
  WaitForValue("selected", "alpha");
  display_.Key("ctrl+c");
  WaitForValue("clip", "alpha");
  display_.Click(X(0), Y(kDeltaLine));
  WaitForValue("caret", "2 0");
  display_.Key("ctrl+v");
  WaitForValue("text", kAfterPaste);
  Picture("pasted");

  // Ctrl+Z takes the paste back.
  display_.Key("ctrl+z");
  WaitForValue("text", kAfterTyping);

  // Ctrl+F, "delta", Return: the word is selected; Escape closes the dialog.
  display_.Key("ctrl+f");
  WaitForValue("finddialog", "1");
  display_.Type("delta");
  WaitForValue("findtext", "delta");
  display_.Key("Return");
  s = WaitForValue("selected", "delta");
  EXPECT_EQ(s.Value("caret").substr(0, 2), "2 ");
  Picture("found");
  display_.Key("Escape");
  s = WaitForValue("finddialog", "0");
  EXPECT_EQ(s.Value("selected"), "delta");

  // Find shows the match's line at the view's top, where a drag from it may
  // scroll the view in its own time: the scroll bar's up arrow brings the
  // first line back, the selection kept.
  WaitForKeys();
  int clientWidth = 0;
  std::istringstream(display_.Sync().Value("viewsize")) >> clientWidth;
  constexpr int kArrowMiddle = 8;
  display_.Click(x0_ + clientWidth + kArrowMiddle, y0_ + kArrowMiddle);
  s = WaitForValue("top", "1");
  EXPECT_EQ(s.Value("selected"), "delta");

  // The found word dragged to the start of the next line moves there.
  display_.Drag(X(kDeltaColumn + 2), Y(kDeltaLine), X(0), Y(kEpsilonLine));
  s = WaitForValue("text", kAfterDrop);
  Picture("dropped");
  EXPECT_EQ(mirt_test::ReadFile(path_), kFile);  // nothing saved
}

// The find dialog's options, each set by a click on its box as a person
// sets it, and what each does to the search typed into the dialog.
class FindOptionsRealInput : public EditRealInput {
 protected:
  static constexpr auto kFindText = "int a;\nINT b;\nint c;\n";
  const char* FileText() const override { return kFindText; }
  // The boxes in the order the probe reports them ("findoptions").
  static constexpr int kMatchCase = 1041, kRegex = 102, kWrap = 108, kUp = 1056, kDown = 1057;

  // The dialog's control, found by its id among the dialog's windows.
  const mirt_test::WindowState* Control(const ProgramState& s, long long id) {
    const mirt_test::WindowState* dialog = nullptr;
    for (const auto& w : s.windows)
      if (w.className == "#32770" && w.visible && w.text == "Find") dialog = &w;
    if (dialog == nullptr) return nullptr;
    for (const auto& w : s.windows)
      if (w.id == id && w.parent == dialog->hwnd && w.visible) return &w;
    return nullptr;
  }
  // Clicks a box until the dialog reports it as wanted.
  void SetOption(int index, int id, bool on) {
    auto option = [index](const ProgramState& p) {
      std::istringstream in(p.Value("findoptions"));
      int value = -1;
      for (int i = 0; i <= index; ++i) in >> value;
      return value;
    };
    ProgramState s = display_.Sync();
    if (option(s) == (on ? 1 : 0)) return;
    // A radio button is set by clicking the one wanted.
    const int clicked = id == kUp && !on ? kDown : id;
    const mirt_test::WindowState* box = Control(s, clicked);
    ASSERT_NE(box, nullptr) << id;
    display_.Click(box->rect.x + 6, box->rect.CenterY());
    display_.WaitFor([&](const ProgramState& p) { return option(p) == (on ? 1 : 0); }, "the option set");
  }
};

TEST_P(FindOptionsRealInput, EachOptionChangesWhatIsFound) {
  // Legend: the option's place in "findoptions", its control, its state;
  // where the caret starts (ctrl+Home or ctrl+End), the text typed, and
  // the caret after Return ("" when the search says it found nothing).
  const struct {
    const char* what;
    int index;
    int control;
    bool on;
    const char* start;
    const char* find;
    const char* caret;
  } kCases[] = {
      {"match case on", 0, kMatchCase, true, "ctrl+Home", "INT", "2 3"},
      {"match case off", 0, kMatchCase, false, "ctrl+Home", "INT", "1 3"},
      {"regular expression on", 1, kRegex, true, "ctrl+Home", "I.T", "1 3"},
      {"regular expression off", 1, kRegex, false, "ctrl+Home", "I.T", ""},
      {"wrap on", 2, kWrap, true, "ctrl+End", "int", "1 3"},
      {"wrap off", 2, kWrap, false, "ctrl+End", "int", ""},
      {"up", 3, kUp, true, "ctrl+End", "b;", "2 6"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    display_.Click(X(0), Y(1));  // the keys back to the text
    WaitForKeys();
    display_.Key(c.start);
    display_.Key("ctrl+f");
    WaitForValue("finddialog", "1");
    auto dialogHasKeys = [&](const ProgramState& p) {
      for (const auto& w : p.windows)
        if (w.className == "#32770" && w.visible && w.text == "Find" && w.xid != 0)
          return display_.HasInputFocus(w.xid);
      return false;
    };
    display_.WaitFor(dialogHasKeys, "the keys going to the find dialog");
    // The search text opens selected: typed over.
    display_.Type(c.find);
    WaitForValue("findtext", c.find);
    // The cases before set the other options; these are the plain ones.
    for (const auto& plain : {std::pair{0, kMatchCase}, {1, kRegex}, {2, kWrap}, {3, kUp}}) {
      bool wanted = plain.second == c.control ? c.on : plain.second == kWrap;
      SetOption(plain.first, plain.second, wanted);
    }
    // A window manager gives the clicked dialog the keys in its own time.
    display_.WaitFor(dialogHasKeys, "the keys at the find dialog before Return");
    display_.Key("Return");
    ProgramState s;
    if (*c.caret != '\0') {
      s = WaitForValue("caret", c.caret);
    } else {
      s = display_.WaitFor([](const ProgramState& p) { return p.Find("Static", 0xFFFF) != nullptr; },
                           "the not-found message");
      const mirt_test::WindowState* message = s.Find("Static", 0xFFFF);
      ASSERT_NE(message, nullptr);
      EXPECT_EQ(message->text, "The string '" + std::string(c.find) + "' was not found.");
      // A window manager shows the box in its own time.
      display_.WaitFor(
          [&](const ProgramState& p) {
            const mirt_test::WindowState* text = p.Find("Static", 0xFFFF);
            const mirt_test::WindowState* box = text != nullptr ? p.ByHandle(text->parent) : nullptr;
            return box != nullptr && box->xid != 0 && display_.HasInputFocus(box->xid);
          },
          "the keys going to the message");
      display_.Key("Return");
      display_.WaitFor([](const ProgramState& p) { return p.Find("Static", 0xFFFF) == nullptr; },
                       "the message closed");
      display_.WaitFor(dialogHasKeys, "the keys back at the find dialog");
    }
    // The options the search ran with are stored.
    std::istringstream stored(s.Value("profile"));
    int values[4] = {-1, -1, -1, -1};
    for (int& v : values) stored >> v;
    const int expected = c.index == 3 ? !c.on : c.on;  // the stored one is "Forward"
    EXPECT_EQ(values[c.index], expected);
    display_.Key("Escape");
    WaitForValue("finddialog", "0");
  }
}

// A drag held at the view's bottom edge scrolls the view; the text lands
// where the button is let go.
class DragScrollRealInput : public EditRealInput {
 protected:
  static constexpr int kRows = 80;
  const char* FileText() const override {
    static const std::string text = [] {
      std::string t = "move me\n";
      for (int i = 2; i <= kRows; ++i) t += "row " + std::to_string(i) + "\n";
      return t;
    }();
    return text.c_str();
  }
};

TEST_P(DragScrollRealInput, HeldAtTheBottomEdgeTheViewScrollsAndTheDropLandsWhereReleased) {
  constexpr int kMoved = 4;        // "move"
  constexpr int kScrolledTo = 10;  // the top line the drag waits for
  WaitForKeys();
  display_.Drag(X(0), Y(1), X(kMoved), Y(1));
  WaitForValue("selected", "move");
  ProgramState s = display_.Sync();
  int viewWidth = 0, viewHeight = 0;
  std::istringstream(s.Value("viewsize")) >> viewWidth >> viewHeight;
  ASSERT_GT(viewHeight, 4 * height_);
  // Pressed on the selection, moved to the bottom edge and held there.
  display_.MoveTo(X(2), Y(1));
  display_.Press();
  display_.MoveTo(X(2), Y(2));
  display_.MoveTo(X(0), y0_ + viewHeight - 3);
  s = display_.WaitFor([&](const ProgramState& p) { return Number(p, "top") >= kScrolledTo; },
                       "the view scrolled by the held drag", 20000);
  // Up into the text: the scrolling stops; the drop goes to that row.
  constexpr int kDropRow = 3;
  display_.MoveTo(X(0), y0_ + kDropRow * height_ + height_ / 2);
  s = display_.Sync();
  const int top = Number(s, "top");
  display_.Release();
  const int dropLine = top + kDropRow;
  ASSERT_LE(dropLine, kRows);
  std::string expected = " me|";
  for (int i = 2; i <= kRows; ++i)
    expected += (i == dropLine ? "move" : "") + std::string("row ") + std::to_string(i) + "|";
  s = WaitForValue("text", expected);
  EXPECT_GE(top, kScrolledTo);
  Picture("drag_scrolled");
}

// Delete at the end of line 1 with line 2 at the window's top (scrolled
// there by the scroll bar's arrow): the line joined to line 1 is the one
// the window showed first. First the lines joined are two typed with
// Enter (lines of the editor's own, freed one after the other), then lines
// of the file; the window goes on from line 1 each time, and Undo gives
// every line back.
class JoinAtTheTopRealInput : public EditRealInput {
 protected:
  static constexpr int kRows = 60;
  const char* FileText() const override {
    static const std::string text = [] {
      std::string t;
      for (int i = 1; i <= kRows; ++i) t += "row " + std::to_string(i) + "\n";
      return t;
    }();
    return text.c_str();
  }
  // The text with `blank` empty lines after line 1 and `joined` lines of
  // the file joined to it.
  static std::string Shown(int blank, int joined) {
    std::string t = "row 1";
    for (int i = 0; i < blank; ++i) t += "|";
    for (int i = 2; i <= kRows; ++i)
      t += (i <= joined + 1 ? "" : "|") + std::string("row ") + std::to_string(i);
    return t + "|";
  }
  // Line 1's end, line 2 at the top, then Delete.
  void DeleteAtTheTop(const std::string& expected) {
    constexpr int kArrowMiddle = 8;
    int viewWidth = 0, viewHeight = 0;
    std::istringstream(display_.Sync().Value("viewsize")) >> viewWidth >> viewHeight;
    display_.Click(X(0), Y(1));
    WaitForValue("caret", "1 0");
    display_.Key("End");
    display_.Click(x0_ + viewWidth + kArrowMiddle, y0_ + viewHeight - kArrowMiddle);
    WaitForValue("top", "2");
    display_.Key("Delete");
    ProgramState s = WaitForValue("text", expected);
    EXPECT_EQ(s.Value("top"), "1");
  }
};

TEST_P(JoinAtTheTopRealInput, DeleteJoinsTheTopLineAndTheWindowGoesOn) {
  constexpr int kJoins = 3;
  WaitForKeys();
  display_.Click(X(0), Y(1));
  WaitForValue("caret", "1 0");
  display_.Key("End");
  display_.Key("Return");
  display_.Key("Return");
  WaitForValue("text", Shown(2, 0));
  // The first typed line joined below the top, the second at the top.
  display_.Click(X(0), Y(1));
  WaitForValue("caret", "1 0");
  display_.Key("End");
  display_.Key("Delete");
  WaitForValue("text", Shown(1, 0));
  DeleteAtTheTop(Shown(0, 0));
  Picture("typed_line_joined_at_top");
  for (int joined = 1; joined <= kJoins; ++joined) {
    SCOPED_TRACE(joined);
    DeleteAtTheTop(Shown(0, joined));
  }
  for (int joined = kJoins - 1; joined >= 0; --joined) {
    display_.Key("ctrl+z");
    WaitForValue("text", Shown(0, joined));
  }
  display_.Key("ctrl+z");
  WaitForValue("text", Shown(1, 0));
  display_.Key("ctrl+z");
  WaitForValue("text", Shown(2, 0));
  EXPECT_EQ(mirt_test::ReadFile(path_), FileText());  // nothing saved
}

// Find Next walked over a line of 330 matches, one key at a time, with
// Match Case on: each press selects the next match, the last one's next
// is the first again (the search wraps).
class FindNextRealInput : public FindOptionsRealInput {
 protected:
  static constexpr int kMatches = 330;
  const char* FileText() const override {
    static const std::string text = [] {
      std::string t = "first\n";
      for (int i = 0; i < kMatches; ++i) t += "xy ";
      return t + "\nlast\n";
    }();
    return text.c_str();
  }
};

TEST_P(FindNextRealInput, ALineOfHundredsOfMatchesIsWalkedToItsEnd) {
  display_.Click(X(0), Y(1));
  WaitForKeys();
  display_.Key("ctrl+Home");
  display_.Key("ctrl+f");
  WaitForValue("finddialog", "1");
  auto dialogHasKeys = [&](const ProgramState& p) {
    for (const auto& w : p.windows)
      if (w.className == "#32770" && w.visible && w.text == "Find" && w.xid != 0)
        return display_.HasInputFocus(w.xid);
    return false;
  };
  display_.WaitFor(dialogHasKeys, "the keys going to the find dialog");
  display_.Type("xy");
  WaitForValue("findtext", "xy");
  SetOption(0, kMatchCase, true);
  SetOption(1, kRegex, false);
  SetOption(2, kWrap, true);
  SetOption(3, kUp, false);
  display_.WaitFor(dialogHasKeys, "the keys at the find dialog before Return");
  display_.Key("Return");
  WaitForValue("caret", "2 2");
  display_.Key("Escape");
  WaitForValue("finddialog", "0");
  WaitForKeys();
  // F3 finds the next match with the options stored.
  for (int k = 1; k < kMatches; ++k) {
    display_.Key("F3");
    ProgramState s = display_.WaitFor(
        [&](const ProgramState& p) { return p.Value("caret") == "2 " + std::to_string(3 * k + 2); },
        "match " + std::to_string(k + 1));
    ASSERT_EQ(s.Value("caret"), "2 " + std::to_string(3 * k + 2));
    ASSERT_EQ(s.Value("selected"), "xy");
  }
  display_.Key("F3");
  WaitForValue("caret", "2 2");
}

INSTANTIATE_TEST_SUITE_P(Display, JoinAtTheTopRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

INSTANTIATE_TEST_SUITE_P(Display, FindNextRealInput, ::testing::Values(WindowManager::kNone),
                         mirt_test::WindowManagerName());

INSTANTIATE_TEST_SUITE_P(Display, DragScrollRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

INSTANTIATE_TEST_SUITE_P(Display, FindOptionsRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

// Ctrl+P and Return: the print dialog proposes the document's name with
// ".pdf" beside it, and the text is printed there.
TEST_P(EditRealInput, CtrlPAndReturnPrintBesideTheDocument) {
  WaitForKeys();
  const std::string pdf = path_ + ".pdf";
  display_.Key("ctrl+p");
  display_.WaitFor(
      [](const ProgramState& p) {
        for (const auto& w : p.windows)
          if (w.text == "Print" && w.visible) return true;
        return false;
      },
      "the print dialog");
  Picture("print_dialog");
  display_.Key("Return");
  display_.WaitFor([&](const ProgramState&) { return !mirt_test::ReadFile(pdf).empty(); }, "the PDF file");
  std::optional<std::string> text = mirt_test::PdfText(pdf);
  ASSERT_TRUE(text) << "pdftotext (scripts/setup.sh installs it)";
  EXPECT_EQ(mirt_test::PdfPageCount(*text), 1);
  EXPECT_NE(text->find("gamma delta"), std::string::npos) << *text;
}

// A person types the search as soon as Ctrl+F is down: the keys typed
// while the dialog opens reach it, none the text.
TEST_P(EditRealInput, KeysTypedAsCtrlFOpensTheFindDialogReachIt) {
  constexpr auto kTypedAhead = "gamma";
  constexpr auto kShown = "alpha beta|gamma delta|epsilon|";
  WaitForKeys();
  display_.Key("ctrl+f");
  display_.Type(kTypedAhead);
  ProgramState s = WaitForValue("findtext", kTypedAhead);
  EXPECT_EQ(s.Value("text"), kShown);
  display_.Key("Return");
  s = WaitForValue("selected", kTypedAhead);
  EXPECT_EQ(s.Value("caret"), "2 5");
}

// A column block dragged with Alt over lines indented with tabs and cut
// with Ctrl+X: the three cells shown selected go from each line, and Ctrl+Z
// gives the text back as loaded, the title's mark gone with the change.
class ColumnCutRealInput : public EditRealInput {
 protected:
  const char* FileText() const override { return "    int a;\n\tif (a) {\n\t\tb = 1;\n"; }
};

TEST_P(ColumnCutRealInput, AltDragOverTabsThenCutAndUndo) {
  constexpr auto kLoaded = "    int a;|\tif (a) {|\t\tb = 1;|";
  constexpr auto kCut = " int a;| if (a) {| \tb = 1;|";
  constexpr int kLastLine = 3, kBlockWidth = 3;
  WaitForKeys();
  display_.KeyDown("alt");
  // From the top line's third cell down to the start of the last line: a
  // column inside a tab would be taken to the tab's start.
  display_.Drag(X(kBlockWidth), Y(1), X(0), Y(kLastLine));
  display_.KeyUp("alt");
  WaitForValue("selected", "*SECEdit Column Block*|   |   |   ");
  display_.Key("ctrl+x");
  ProgramState s = WaitForValue("text", kCut);
  EXPECT_EQ(s.Value("clip"), "*SECEdit Column Block*|   |   |   ");
  EXPECT_EQ(s.Value("title"), "probe.c *");
  Picture("column_cut");
  display_.Key("ctrl+z");
  s = WaitForValue("text", kLoaded);
  EXPECT_EQ(s.Value("modified"), "0");
  EXPECT_EQ(s.Value("title"), "probe.c");
}

// A window manager takes Alt with a drag to move the window.
INSTANTIATE_TEST_SUITE_P(Display, ColumnCutRealInput, ::testing::Values(WindowManager::kNone),
                         mirt_test::WindowManagerName());

INSTANTIATE_TEST_SUITE_P(Display, EditRealInput,
                         ::testing::Values(WindowManager::kNone, WindowManager::kOpenbox),
                         mirt_test::WindowManagerName());

}  // namespace
