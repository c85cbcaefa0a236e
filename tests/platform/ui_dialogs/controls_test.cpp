// The standard controls behind their messages: edit, list box, combo box,
// button and static, each made directly with CreateWindowEx.
#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "../ui/ui_test_support.h"
#include "tests/support/test_support.h"
#include "platform/ui/afxctrl.h"
#include "platform/ui/commctrl.h"

namespace {

// Filled by Recorder with one pair per control notification, the control id from LOWORD and the
// code from HIWORD. SetUp clears it, and tests clear it again just before the steps whose notes
// they compare, because making and filling controls can note too.
std::vector<std::pair<int, int>> g_notes;  // control id, code
// Counted by Recorder. Because Recorder swallows SC_CLOSE, the top window stays alive, so one test
// can send Alt+F4 several times and count each one.
int g_closeCommands = 0;                   // SC_CLOSE reaching the top window

// Window procedure of each fixture's top window. It records what the controls report to their
// parent and hands everything else to DefWindowProc.
LRESULT CALLBACK Recorder(HWND h, UINT m, WPARAM w, LPARAM l) {
  // A WM_COMMAND with lParam 0 comes from a menu or an accelerator, not from a control, so only
  // commands that carry a control's window are kept.
  if (m == WM_COMMAND && l) g_notes.emplace_back(LOWORD(w), HIWORD(w));
  // The low four bits of a WM_SYSCOMMAND wParam are used by the system, so they are masked off
  // before comparing with SC_CLOSE.
  if (m == WM_SYSCOMMAND && (w & 0xFFF0) == SC_CLOSE) {
    ++g_closeCommands;
    // Returning here keeps DefWindowProc from acting on the close.
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

// Each test gets a fresh 400 by 300 visible popup that is run by Recorder, and its controls are
// made as children of it.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The globals are reset after the top window is made, so anything noted while it was being
    // created does not count.
    top_ = ui_test::MakeTop(400, 300, WS_POPUP | WS_VISIBLE, Recorder);
    g_notes.clear();
    g_closeCommands = 0;
  }
  // Destroying the parent also destroys every child, so controls a test leaves alive go with it.
  void TearDown() override { DestroyWindow(top_); }
  // Every control is placed at 10,10 in top_, so controls made one after another overlap. For a
  // child window the HMENU argument carries the control id, and that id is what shows up as the
  // first item of g_notes pairs.
  HWND Make(LPCSTR cls, DWORD style, int id, LPCSTR text = "", int cx = 150, int cy = 80) {
    return CreateWindowEx(0, cls, text, style | WS_CHILD | WS_VISIBLE, 10, 10, cx, cy, top_,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  }
  // Reads at most 255 bytes. Because the buffer is zeroed, a failed read gives an empty string.
  static std::string Text(HWND h) {
    char buf[256] = {0};
    GetWindowText(h, buf, sizeof buf);
    return buf;
  }
  HWND top_ = nullptr;
};

// Steps traced: after "abc" the caret is at 3 and Left moves it to 2. Backspace (8) then removes
// 'b' and leaves "ac" with the caret at 1. End puts the caret at 2 and Home at 0, and Delete
// removes 'a'. Ctrl+Z (26) undoes that delete, so "ac" comes back with the restored 'a' selected
// as 0..1.
TEST_F(ControlsTest, EditKeysSelectionLimitAndUndo) {
  HWND e = Make("EDIT", ES_AUTOHSCROLL, 7);
  SetFocus(e);
  struct Step {
    UINT msg;
    WPARAM wp;
    const char* text;  // after the step
    int selStart, selEnd;
  };
  const Step steps[] = {
      {WM_CHAR, 'a', "a", 1, 1},         {WM_CHAR, 'b', "ab", 2, 2},
      {WM_CHAR, 'c', "abc", 3, 3},       {WM_KEYDOWN, VK_LEFT, "abc", 2, 2},
      {WM_CHAR, 8, "ac", 1, 1},          {WM_KEYDOWN, VK_END, "ac", 2, 2},
      {WM_KEYDOWN, VK_HOME, "ac", 0, 0}, {WM_KEYDOWN, VK_DELETE, "c", 0, 0},
      {WM_CHAR, 26, "ac", 0, 1},
  };
  for (const Step& s : steps) {
    // An lParam of 1 is a repeat count of one for both the key and the character messages.
    SendMessage(e, s.msg, s.wp, 1);
    DWORD a = 0, b = 0;
    // EM_GETSEL writes the start and end of the selection into the two DWORDs whose addresses it
    // is given.
    SendMessage(e, EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
    EXPECT_EQ(Text(e), s.text) << s.msg << " " << s.wp;
    EXPECT_EQ(static_cast<int>(a), s.selStart) << s.wp;
    EXPECT_EQ(static_cast<int>(b), s.selEnd) << s.wp;
  }
  // With a limit of 3 and "ac" already present, only 'x' of "xyz" fits at offset 2. The edit still
  // sends update and change, then reports the limit with EN_MAXTEXT; the order is compared
  // exactly.
  SendMessage(e, EM_LIMITTEXT, 3, 0);
  SendMessage(e, EM_SETSEL, 2, 2);
  // Clearing here leaves out the notes from the typing steps above.
  g_notes.clear();
  // A wParam of TRUE makes the replacement undoable, and it also sets the modify flag that is
  // checked just below.
  SendMessage(e, EM_REPLACESEL, TRUE, (LPARAM) "xyz");
  EXPECT_EQ(Text(e), "acx");
  std::vector<std::pair<int, int>> expected = {{7, EN_UPDATE}, {7, EN_CHANGE}, {7, EN_MAXTEXT}};
  EXPECT_EQ(g_notes, expected);
  EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
  // Setting a new text clears the modify flag and also clears the undo buffer, so there is nothing
  // left to undo.
  SetWindowText(e, "new");
  EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
  EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
}

// A UTF-8 name in an edit: the caret, Backspace and Delete take its
// characters whole, as they show; a byte that is not UTF-8 is one character.
TEST_F(ControlsTest, EditStepsOverUtf8CharactersWhole) {
  // The literal is split in two because a hex escape takes every hex digit that follows it:
  // written as one piece, the 'e' would become part of the \x9F escape. As bytes, 'g' is 0 and 'r'
  // is 1, the two-byte letters take 2–3 and 4–5, 'e' is 6, the lone byte is 7, and ".c" is 8–9.
  constexpr auto kName =
      "gr\xC3\xBC\xC3\x9F"
      "e\xFF.c";  // "grüße", a byte not UTF-8, ".c"
  HWND e = Make("EDIT", ES_AUTOHSCROLL, 7, kName);
  SetFocus(e);
  struct Step {
    UINT msg;
    WPARAM wp;
    const char* text;  // after the step
    int caret;
  };
  // Caret positions are byte offsets. The moves go 2→4 and 4→6 across the two-byte letters, 6→7
  // over 'e', and 7→8 over the lone byte. Backspace at 4 removes bytes 2–3, which leaves the caret
  // at 2. Delete at 2 then removes the next two-byte letter.
  const Step steps[] = {
      {WM_KEYDOWN, VK_HOME, kName, 0},
      {WM_KEYDOWN, VK_RIGHT, kName, 1},
      {WM_KEYDOWN, VK_RIGHT, kName, 2},
      {WM_KEYDOWN, VK_RIGHT, kName, 4},  // over "ü"
      {WM_KEYDOWN, VK_RIGHT, kName, 6},  // over "ß"
      {WM_KEYDOWN, VK_RIGHT, kName, 7},
      {WM_KEYDOWN, VK_RIGHT, kName, 8},  // over the lone byte
      {WM_KEYDOWN, VK_LEFT, kName, 7},
      {WM_KEYDOWN, VK_LEFT, kName, 6},
      {WM_KEYDOWN, VK_LEFT, kName, 4},
      {WM_CHAR, 8,
       "gr\xC3\x9F"
       "e\xFF.c",
       2},                                      // Backspace takes "ü"
      {WM_KEYDOWN, VK_DELETE, "gre\xFF.c", 2},  // Delete takes "ß"
  };
  // Each step checks that the start and end of the selection are equal, so no step may leave a
  // selection behind.
  for (const Step& s : steps) {
    SendMessage(e, s.msg, s.wp, 1);
    DWORD a = 0, b = 0;
    SendMessage(e, EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
    EXPECT_EQ(Text(e), s.text) << s.msg << " " << s.wp;
    EXPECT_EQ(static_cast<int>(a), s.caret) << s.wp;
    EXPECT_EQ(static_cast<int>(b), s.caret) << s.wp;
  }
}

// ES_NUMBER drops 'a'. ES_UPPERCASE also maps the two-byte UTF-8 letter, changing its second byte
// from A9 to 89. A read-only edit takes nothing. A multi-line edit turns a typed CR into CR LF,
// while a single-line edit drops the CR.
TEST_F(ControlsTest, EditStylesFilterTyping) {
  struct Case {
    DWORD style;
    const char* typed;
    const char* text;
  };
  const Case cases[] = {{ES_NUMBER, "1a2", "12"},         {ES_UPPERCASE, "ab\xc3\xa9", "AB\xc3\x89"},
                        {ES_LOWERCASE, "AB", "ab"},       {ES_READONLY, "ab", ""},
                        {ES_MULTILINE, "a\rb", "a\r\nb"}, {0, "a\rb", "ab"}};
  for (const Case& c : cases) {
    HWND e = Make("EDIT", c.style, 3);
    // The cast to unsigned char keeps bytes of 0x80 and above from sign-extending into a huge
    // WPARAM.
    for (const char* p = c.typed; *p; ++p) SendMessage(e, WM_CHAR, static_cast<unsigned char>(*p), 1);
    EXPECT_EQ(Text(e), c.text) << std::hex << c.style;
    // Each case gets its own edit, so the id 3 can be reused.
    DestroyWindow(e);
  }
}

// The left edge of the darkest column of ink in a window's picture.
int FirstInkColumn(HWND h) {
  // Columns are scanned left to right, each from top to bottom. The first pixel whose gray is
  // below 96 decides the column, and -1 means the picture has no such pixel.
  const QImage image = ui_test::Picture(h);
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 96) return x;
  return -1;
}

// A single-line edit shows its text from the first character, at its left
// margin: when the text fits, whether or not the caret went to its end, and
// when set by WM_SETTEXT, even if the text does not fit.
TEST_F(ControlsTest, SingleLineEditShowsItsTextFromItsFirstCharacter) {
  constexpr int kFieldWidth = 60;
  constexpr auto kFits = "H553";
  constexpr auto kTooWide = "HHHHHHHHHHHHHHHHHHHHHHHH";
  // kSetText first scrolls the edit with a wide text and then sets the case's text, so it tests
  // whether WM_SETTEXT brings the view back to the first character. The other two check what a
  // full selection or a caret placed at the end does to a text that fits.
  enum class After { kSetText, kSelectAll, kCaretAtEnd };
  struct Case {
    DWORD style;
    const char* text;
    After after;
  };
  const Case cases[] = {
      {0, kFits, After::kSetText},
      {0, kFits, After::kSelectAll},
      {ES_AUTOHSCROLL, kFits, After::kCaretAtEnd},
      {ES_READONLY, kFits, After::kSelectAll},
      {ES_NUMBER, "0", After::kCaretAtEnd},
      {ES_AUTOHSCROLL, kTooWide, After::kSetText},
  };
  for (const Case& c : cases) {
    HWND e = Make("EDIT", c.style, 5, "", kFieldWidth, 20);
    if (c.after == After::kSetText) {
      SetWindowText(e, kTooWide);
      // Selecting the whole wide text scrolls the view to its end.
      SendMessage(e, EM_SETSEL, 0, -1);  // scrolled to the end of the wide text
    }
    SetWindowText(e, c.text);
    if (c.after == After::kSelectAll) SendMessage(e, EM_SETSEL, 0, -1);
    // An offset of 100 lies past the end of every text here, so the caret goes to the end.
    if (c.after == After::kCaretAtEnd) SendMessage(e, EM_SETSEL, 100, 100);
    SetFocus(top_);
    UpdateWindow(e);
    RECT format{};
    SendMessage(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    // EM_POSFROMCHAR packs x into the low word. The cast to short keeps an x that was scrolled to
    // the left as negative, so it cannot compare equal by accident.
    EXPECT_EQ(static_cast<short>(LOWORD(SendMessage(e, EM_POSFROMCHAR, 0, 0))), format.left)
        << c.text << " " << static_cast<int>(c.after);
    const int ink = FirstInkColumn(e);
    // The few pixels allowed above format.left leave room for the blank edge of the first glyph.
    EXPECT_GE(ink, format.left) << c.text;
    EXPECT_LE(ink, format.left + 2) << c.text;
    DestroyWindow(e);
  }
}

// The line starts come from the text: "one" is at 0, its CR LF at 3–4, "two" at 5, its CR LF at
// 8–9, and the empty line at 10 ends with the CR LF at 10–11, so "four" starts at 12.
TEST_F(ControlsTest, MultiLineEditLines) {
  HWND e = Make("EDIT", ES_MULTILINE, 3, "one\r\ntwo\r\n\r\nfour");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 4);
  const int starts[] = {0, 5, 10, 12};
  const int lengths[] = {3, 3, 0, 4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, i, 0), starts[i]);
    // EM_LINELENGTH takes a character index, not a line number, which is why it is given
    // starts[i].
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, starts[i], 0), lengths[i]);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, starts[i], 0), i);
  }
  char buf[16] = {0};
  *reinterpret_cast<WORD*>(buf) = sizeof buf;
  EXPECT_EQ(SendMessage(e, EM_GETLINE, 3, (LPARAM)buf), 4);
  EXPECT_EQ(std::string(buf, 4), "four");
  SendMessage(e, EM_SETSEL, 5, 5);
  // With the caret at 5, one backspace removes both bytes 3 and 4.
  SendMessage(e, WM_CHAR, 8, 1);  // backspace joins the lines: CR LF goes as one
  EXPECT_EQ(Text(e), "onetwo\r\n\r\nfour");
}

// Lines follow every kind of change: appends at the end, a replacement in
// the middle, undo and a new text.
TEST_F(ControlsTest, MultiLineEditLinesFollowAppendsReplacementsAndUndo) {
  HWND e = Make("EDIT", ES_MULTILINE, 3, "a\r\n");
  // The caret goes to the end through WM_GETTEXTLENGTH. The replacement uses FALSE, so it can't be
  // undone, and the later EM_UNDO only takes back the replacement in the middle.
  auto append = [&](const char* text) {
    const LRESULT end = SendMessage(e, WM_GETTEXTLENGTH, 0, 0);
    SendMessage(e, EM_SETSEL, end, end);
    SendMessage(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
  };
  append("bb\r\n");
  append("ccc\r\n");
  // "a\r\nbb\r\nccc\r\n" is 12 bytes long. Its trailing CR LF opens an empty fourth line, and
  // "ccc" starts at 3 + 4 = 7.
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 2, 0), 7);
  EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 8, 0), 2);
  SendMessage(e, EM_SETSEL, 0, 1);
  SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("x\r\ny"));
  EXPECT_EQ(Text(e), "x\r\ny\r\nbb\r\nccc\r\n");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 5);
  // In "x\r\ny\r\nbb\r\nccc\r\n", "y" is at 3, "bb" at 6 and "ccc" at 10.
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 3, 0), 10);
  SendMessage(e, EM_UNDO, 0, 0);
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 2, 0), 7);
  SetWindowText(e, "one");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 1);
  append("\r\ntwo");
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 5);
  // The oldest lines give way to a note (a pane that keeps its last lines).
  SetWindowText(e, "l1\r\nl2\r\nl3\r\nl4");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 4);
  // The range 0..8 covers "l1\r\nl2\r\n", both CR LFs included, and ends where "l3" starts.
  SendMessage(e, EM_SETSEL, 0, 8);
  SendMessage(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("[2 dropped]\r\n"));
  EXPECT_EQ(Text(e), "[2 dropped]\r\nl3\r\nl4");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 3);
  // The note is 13 bytes long, so "l3" starts at 13 and "l4" at 13 + 4 = 17.
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 13);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 2, 0), 17);
  SendMessage(e, EM_SETSEL, 0, 17);
  SendMessage(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
  EXPECT_EQ(Text(e), "l4");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 1);
}

// A line far wider than the edit is measured and drawn only as far as it
// shows: the edit looks as with the line's start alone, and a paint, a
// click on the line and a caret move down onto it cost about the same.
TEST_F(ControlsTest, MultiLineEditTakesAWideLineOnlyAsFarAsItShows) {
  // The same steps run once with a 400-byte second line and once with a 4 MiB one. Both must give
  // the same picture, the same click lookup and the same caret move, and the wide run may cost at
  // most kCostBound more processor time. Any work that grows with the length of the line would
  // show up as that cost.
  constexpr size_t kWideBytes = 4u << 20;
  constexpr size_t kShortBytes = 400;  // still wider than the edit
  constexpr auto kFirst = "first\r\n";
  constexpr int kSecondRow = 7;        // where the second line starts
  constexpr int kSelectedBytes = 300;  // a selection past the right edge
  // Processor time of this thread; the sanitizers make each byte's check
  // several times dearer (a line walked whole cost 8 s before).
  constexpr auto kCostBound = std::chrono::milliseconds(mirt_test::kAddressSanitizer ? 1000 : 200);
  struct Shown {
    QImage picture;
    LRESULT clicked = 0, moved = 0;
    std::chrono::nanoseconds cost{};
  };
  auto show = [&](size_t bytes) {
    Shown shown;
    HWND e = Make("EDIT", ES_MULTILINE | ES_NOHIDESEL, 3);
    // A limit of 0 lifts the edit's default text limit, so the 4 MiB line can be set whole.
    SendMessage(e, EM_LIMITTEXT, 0, 0);
    const std::string text = kFirst + std::string(bytes, 'w') + "\r\nlast";
    SetWindowText(e, text.c_str());
    // This selects bytes 9 to 307 of the second line, which lie past the right edge. ES_NOHIDESEL
    // keeps the selection drawn even though the edit has no focus.
    SendMessage(e, EM_SETSEL, kSecondRow + 2, kSecondRow + kSelectedBytes);
    // The high word is the y of the second row, so the click lands 2 pixels inside that row, 40
    // pixels from the left.
    const LRESULT second = SendMessage(e, EM_POSFROMCHAR, kSecondRow, 0);
    // Thread processor time is used so that waiting and other threads do not count. The timed part
    // is the paint, the click lookup and the move down.
    const auto t0 = mirt_test::ThreadCpuTime();
    InvalidateRect(e, nullptr, TRUE);
    UpdateWindow(e);
    shown.clicked = SendMessage(e, EM_CHARFROMPOS, 0, MAKELPARAM(40, HIWORD(second) + 2));
    // The caret starts at offset 2 in "first", and VK_DOWN moves it onto the wide line. The result
    // must be past kSecondRow, and equal for both widths.
    SendMessage(e, EM_SETSEL, 2, 2);
    SendMessage(e, WM_KEYDOWN, VK_DOWN, 0);
    shown.cost = mirt_test::ThreadCpuTime() - t0;
    // Only the start of the selection is asked for, since lParam is 0.
    SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&shown.moved), 0);
    // The selection is set again because the caret move replaced it, and the picture must show the
    // same selection as the timed paint.
    SendMessage(e, EM_SETSEL, kSecondRow + 2, kSecondRow + kSelectedBytes);
    UpdateWindow(e);
    shown.picture = ui_test::Picture(e);
    DestroyWindow(e);
    return shown;
  };
  const Shown narrow = show(kShortBytes);
  const Shown wide = show(kWideBytes);
  EXPECT_EQ(wide.picture, narrow.picture);
  EXPECT_EQ(wide.clicked, narrow.clicked);
  EXPECT_EQ(wide.moved, narrow.moved);
  EXPECT_GT(narrow.moved, kSecondRow);
  // The bound is added to the narrow run's cost rather than scaled from it, so the check tolerates
  // timing noise in short runs.
  EXPECT_LE(wide.cost, narrow.cost + kCostBound)
      << std::chrono::duration_cast<std::chrono::milliseconds>(wide.cost).count() << " ms";
}

// Sorting ignores case, so "Apple" comes before "apricot". LB_FINDSTRING matches a prefix without
// regard to case and starts after the index it is given; -1 searches from the top. Searching for
// "ap" after 0 finds 1, and after 1 it wraps round to 0. An exact find needs the whole string to
// match, case still aside. Index 9 is out of range.
TEST_F(ControlsTest, ListBoxSortsFindsAndSelects) {
  HWND l = Make("LISTBOX", LBS_SORT | LBS_NOTIFY, 9);
  for (const char* s : {"pear", "Apple", "banana", "apricot"}) SendMessage(l, LB_ADDSTRING, 0, (LPARAM)s);
  const char* order[] = {"Apple", "apricot", "banana", "pear"};
  for (int i = 0; i < 4; ++i) {
    char buf[32];
    SendMessage(l, LB_GETTEXT, i, (LPARAM)buf);
    EXPECT_STREQ(buf, order[i]);
  }
  EXPECT_EQ(SendMessage(l, LB_FINDSTRING, (WPARAM)-1, (LPARAM) "AP"), 0);
  EXPECT_EQ(SendMessage(l, LB_FINDSTRING, 0, (LPARAM) "ap"), 1);
  EXPECT_EQ(SendMessage(l, LB_FINDSTRING, 1, (LPARAM) "ap"), 0);  // wraps
  EXPECT_EQ(SendMessage(l, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "BANANA"), 2);
  EXPECT_EQ(SendMessage(l, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "ban"), LB_ERR);
  EXPECT_EQ(SendMessage(l, LB_GETTEXT, 9, 0), LB_ERR);
  // Programmatic selection does not notify; the keys do.
  SendMessage(l, LB_SETCURSEL, 1, 0);
  EXPECT_TRUE(g_notes.empty());
  // The selection goes from 1 to 2 with VK_DOWN. Typing 'p' then moves it to "pear" at 3. Each
  // move sends one LBN_SELCHANGE.
  SendMessage(l, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
  SendMessage(l, WM_CHAR, 'p', 0);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3);
  std::vector<std::pair<int, int>> expected = {{9, LBN_SELCHANGE}, {9, LBN_SELCHANGE}};
  EXPECT_EQ(g_notes, expected);
  // Deleting the selected row leaves no selection and three rows.
  SendMessage(l, LB_DELETESTRING, 3, 0);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), 3);
}

TEST_F(ControlsTest, ListBoxScrollCodesMoveItsTopRow) {
  constexpr int kItems = 40;
  HWND l = Make("LISTBOX", WS_VSCROLL, 9);
  for (int i = 0; i < kItems; ++i) SendMessage(l, LB_ADDSTRING, 0, (LPARAM) "item");
  RECT client;
  GetClientRect(l, &client);
  // Integer division counts only rows that fit whole. lastTop is the highest top index that still
  // fills the page.
  const int page = client.bottom / static_cast<int>(SendMessage(l, LB_GETITEMHEIGHT, 0, 0));
  const int lastTop = kItems - page;
  constexpr int kThumb = 7;
  for (const auto& step : ui_test::ScrollSteps(page, lastTop, kThumb)) {
    // The thumb value rides in the high word. It only matters for the codes that use it.
    SendMessage(l, WM_VSCROLL, MAKEWPARAM(step.code, kThumb), 0);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), step.top) << step.code;
  }
}

// A row wider than the list: the extent fitted to it brings the sideways
// bar, and scrolled to its end the row's last character shows inside the
// list, where it was cut off before; an extent the list holds takes the
// bar away again. Without WS_HSCROLL the extent is kept but never scrolls.
TEST_F(ControlsTest, ListBoxScrollsSidewaysToTheEndOfItsWidestRow) {
  constexpr auto kLongRow = "file /home/user/projects/a rather long folder name/src/main.c, line 12345";
  constexpr int kThumb = 30;
  HWND l = Make("LISTBOX", WS_VSCROLL | WS_HSCROLL, 9);
  SendMessage(l, LB_ADDSTRING, 0, (LPARAM) "short");
  SendMessage(l, LB_ADDSTRING, 0, (LPARAM)kLongRow);
  // The short row is the band from 0 to row, and the long row is the band from row to 2*row.
  const int row = int(SendMessage(l, LB_GETITEMHEIGHT, 0, 0));
  RECT before;
  GetClientRect(l, &before);
  // Although the list was created with WS_HSCROLL, the style stays off until a horizontal extent
  // wider than the list asks for the bar.
  EXPECT_FALSE(GetWindowLong(l, GWL_STYLE) & WS_HSCROLL) << "no bar while no extent asks for one";
  UpdateWindow(l);
  EXPECT_GE(ui_test::RightmostInk(l, row, 2 * row), before.right - 3) << "the long row runs past the edge";

  // The fitted extent is returned and also stored, as the GET below confirms. Because it is wider
  // than the list, the bar appears, and the bar's height comes out of the client area.
  const int extent = int(SendMessage(l, LB_FITHORIZONTALEXTENT, 0, 0));
  EXPECT_GT(extent, before.right);
  EXPECT_EQ(SendMessage(l, LB_GETHORIZONTALEXTENT, 0, 0), extent);
  EXPECT_TRUE(GetWindowLong(l, GWL_STYLE) & WS_HSCROLL);
  RECT client;
  GetClientRect(l, &client);
  EXPECT_LT(client.bottom, before.bottom) << "the bar takes its room";
  SCROLLINFO bar{sizeof bar, SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(l, SB_HORZ, &bar));
  // The bar's range runs from 0 to extent - 1, which covers extent pixels, and its page is the
  // client width.
  EXPECT_EQ(bar.nMax, extent - 1);
  EXPECT_EQ(int(bar.nPage), client.right);

  SendMessage(l, WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
  // The rightmost position is the one where the last page just fits. For example, an extent of 500
  // with a client width of 146 gives 354.
  EXPECT_EQ(GetScrollPos(l, SB_HORZ), extent - client.right);
  UpdateWindow(l);
  const int end = ui_test::RightmostInk(l, row, 2 * row);
  // The row's ink must end within 1 to 10 pixels of the right edge, which shows its last character
  // inside the list.
  EXPECT_LT(end, client.right - 1) << "the row ends inside the list";
  EXPECT_GT(end, client.right - 10);
  EXPECT_EQ(ui_test::RightmostInk(l, 0, row), -1) << "the short row is scrolled out of sight";

  // The other ways sideways: a step each way, a page, the thumb, the keys.
  SendMessage(l, WM_HSCROLL, SB_LEFT, 0);
  EXPECT_EQ(GetScrollPos(l, SB_HORZ), 0);
  SendMessage(l, WM_HSCROLL, SB_LINERIGHT, 0);
  const int line = GetScrollPos(l, SB_HORZ);
  EXPECT_GT(line, 0);
  // A line step is positive but smaller than a quarter of the width, which keeps kThumb ± line
  // apart from the page and end positions.
  EXPECT_LT(line, client.right / 4);
  SendMessage(l, WM_HSCROLL, SB_LINELEFT, 0);
  EXPECT_EQ(GetScrollPos(l, SB_HORZ), 0);
  SendMessage(l, WM_HSCROLL, SB_PAGERIGHT, 0);
  // A page moves by the client width. It is capped at the rightmost position when the extent is
  // less than two widths.
  EXPECT_EQ(GetScrollPos(l, SB_HORZ), std::min(int(client.right), extent - int(client.right)));
  SendMessage(l, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, kThumb), 0);
  EXPECT_EQ(GetScrollPos(l, SB_HORZ), kThumb);
  SendMessage(l, WM_KEYDOWN, VK_RIGHT, 0);
  // The arrow keys step sideways by the same amount as SB_LINERIGHT and SB_LINELEFT. Two left
  // steps from kThumb + line end at kThumb - line.
  EXPECT_EQ(GetScrollPos(l, SB_HORZ), kThumb + line);
  SendMessage(l, WM_KEYDOWN, VK_LEFT, 0);
  SendMessage(l, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(GetScrollPos(l, SB_HORZ), kThumb - line);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR) << "the keys sideways select nothing";

  // An extent of half the width fits inside the list, so the bar goes away and the position goes
  // back to 0.
  SendMessage(l, LB_SETHORIZONTALEXTENT, client.right / 2, 0);
  EXPECT_FALSE(GetWindowLong(l, GWL_STYLE) & WS_HSCROLL);
  EXPECT_EQ(GetScrollPos(l, SB_HORZ), 0);
  UpdateWindow(l);
  EXPECT_GE(ui_test::RightmostInk(l, row, 2 * row), before.right - 3) << "the row starts at the left again";

  HWND plain = Make("LISTBOX", WS_VSCROLL, 10);
  SendMessage(plain, LB_ADDSTRING, 0, (LPARAM)kLongRow);
  // The same row in the same font measures the same, even though this list has no WS_HSCROLL.
  EXPECT_EQ(SendMessage(plain, LB_FITHORIZONTALEXTENT, 0, 0), extent);
  SendMessage(plain, WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_FALSE(GetWindowLong(plain, GWL_STYLE) & WS_HSCROLL);
  UpdateWindow(plain);
  EXPECT_GE(ui_test::RightmostInk(plain, 0, row), before.right - 3)
      << "a list without the style never scrolls";

  // Rows added one at a time, each measured alone: the extent only grows.
  const std::string longer = std::string(kLongRow) + " and more";
  // LB_ADDSTRING returns the index of the new row. That index is passed on so only that row is
  // measured.
  LRESULT at = SendMessage(plain, LB_ADDSTRING, 0, (LPARAM) "x");
  EXPECT_EQ(SendMessage(plain, LB_FITHORIZONTALEXTENT, WPARAM(at), 0), extent);
  at = SendMessage(plain, LB_ADDSTRING, 0, (LPARAM)longer.c_str());
  const int grown = int(SendMessage(plain, LB_FITHORIZONTALEXTENT, WPARAM(at), 0));
  EXPECT_GT(grown, extent);
  SendMessage(plain, LB_DELETESTRING, WPARAM(at), 0);
  SendMessage(plain, LB_DELETESTRING, 0, 0);
  // At this point only "x" is left, and measuring it lowers the extent far below the long row's
  // width.
  EXPECT_LT(SendMessage(plain, LB_FITHORIZONTALEXTENT, 0, 0), extent / 4) << "measured whole, it narrows";
  SendMessage(plain, LB_RESETCONTENT, 0, 0);
  // With no rows, the fitted extent is 0.
  EXPECT_EQ(SendMessage(plain, LB_FITHORIZONTALEXTENT, 0, 0), 0);
}

// Emptied and filled again with redraw off (as a page of rows is shown):
// the texts are the new ones, whatever their lengths, and the scroll bar
// follows the new count once redraw is on again.
TEST_F(ControlsTest, ListBoxRefilledWithRedrawOff) {
  // The list is emptied and refilled while redraw is off. The refill uses an empty text, a short
  // one and a 47-byte one, which tests that no text is cut to a short buffer or mixed up with an
  // old one.
  constexpr int kFirstFill = 40, kRefill = 3;
  constexpr const char* kLongText = "a row longer than any short string buffer holds";
  HWND l = Make("LISTBOX", WS_VSCROLL, 9);
  for (int i = 0; i < kFirstFill; ++i) SendMessage(l, LB_ADDSTRING, 0, (LPARAM)kLongText);
  SCROLLINFO before{sizeof before, SIF_RANGE};
  GetScrollInfo(l, SB_VERT, &before);
  // The bar's range ends at count - 1.
  EXPECT_EQ(before.nMax, kFirstFill - 1);
  SendMessage(l, WM_SETREDRAW, FALSE, 0);
  SendMessage(l, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), 0);
  const char* refill[kRefill] = {"", "x", kLongText};
  for (const char* text : refill) SendMessage(l, LB_ADDSTRING, 0, (LPARAM)text);
  SendMessage(l, WM_SETREDRAW, TRUE, 0);
  ASSERT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), kRefill);
  for (int i = 0; i < kRefill; ++i) {
    char buf[64] = {};
    // LB_GETTEXT returns the length of the text without its terminator.
    EXPECT_EQ(SendMessage(l, LB_GETTEXT, i, (LPARAM)buf), LRESULT(strlen(refill[i])));
    EXPECT_STREQ(buf, refill[i]);
  }
  SCROLLINFO after{sizeof after, SIF_RANGE};
  GetScrollInfo(l, SB_VERT, &after);
  EXPECT_EQ(after.nMax, kRefill - 1);
}

// LB_REPLACECONTENT leaves a list as LB_RESETCONTENT and an LB_ADDSTRING
// per text leave its twin: texts, order, selection, top row and bar, for
// plain and sorted lists growing and shrinking; the list repaints.
TEST_F(ControlsTest, ListBoxReplaceContentLeavesWhatResetAndAddsLeave) {
  constexpr const char* kLongText = "a row longer than any short string buffer holds";
  // The first fill has 12 rows and the refill has 3 or none, so both shrinking and growing are
  // covered. The long text still fits the 64-byte buffers in state.
  const std::vector<const char*> kMany = {"pear", kLongText, "",  "Apple",  "fig",  "kiwi",
                                          "lime", "plum",    "b", "cherry", "date", "melon"};
  const std::vector<const char*> kFew = {"x", kLongText, "Apple"};
  const std::vector<const char*> kNone;
  // The Case fields are references to the vectors above, which live longer than the loop.
  struct Case {
    const char* what;
    DWORD style;
    const std::vector<const char*>& first;
    const std::vector<const char*>& refill;
  };
  const Case cases[] = {
      {"plain, fewer", WS_VSCROLL, kMany, kFew},
      {"plain, more", WS_VSCROLL, kFew, kMany},
      {"plain, emptied", WS_VSCROLL, kFew, kNone},
      {"sorted, more", WS_VSCROLL | LBS_SORT, kFew, kMany},
  };
  auto fill = [](HWND l, const std::vector<const char*>& texts) {
    for (const char* t : texts) SendMessage(l, LB_ADDSTRING, 0, (LPARAM)t);
  };
  // Gathers every row text plus one line with the selection, the top row and the bar's end and
  // position, so a single comparison covers all of them.
  auto state = [](HWND l) {
    std::vector<std::string> s;
    const int count = int(SendMessage(l, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char buf[64] = {};
      SendMessage(l, LB_GETTEXT, i, (LPARAM)buf);
      s.push_back(buf);
    }
    SCROLLINFO bar{sizeof bar, SIF_RANGE | SIF_POS};
    GetScrollInfo(l, SB_VERT, &bar);
    s.push_back("sel " + std::to_string(SendMessage(l, LB_GETCURSEL, 0, 0)) + " top " +
                std::to_string(SendMessage(l, LB_GETTOPINDEX, 0, 0)) + " bar " + std::to_string(bar.nMax) +
                " at " + std::to_string(bar.nPos));
    return s;
  };
  for (const Case& c : cases) {
    HWND twin = Make("LISTBOX", c.style, 9);
    HWND l = Make("LISTBOX", c.style, 10);
    // Both lists get the same fill and select their last row before one of them is refilled.
    for (HWND h : {twin, l}) {
      fill(h, c.first);
      SendMessage(h, LB_SETCURSEL, WPARAM(c.first.size() - 1), 0);
    }
    SendMessage(twin, LB_RESETCONTENT, 0, 0);
    fill(twin, c.refill);
    // Any pending paint is flushed first, so an update region found after the replacement must
    // come from the replacement itself.
    UpdateWindow(l);
    // The wParam is the count, and the lParam is an array of that many text pointers. The call
    // returns the count.
    EXPECT_EQ(SendMessage(l, LB_REPLACECONTENT, c.refill.size(), (LPARAM)c.refill.data()),
              LRESULT(c.refill.size()))
        << c.what;
    EXPECT_EQ(state(l), state(twin)) << c.what;
    RECT update;
    EXPECT_TRUE(GetUpdateRect(l, &update, FALSE)) << c.what;
    DestroyWindow(twin);
    DestroyWindow(l);
  }
  HWND l = Make("LISTBOX", 0, 9);
  // A count of -1 and a null array are both refused with LB_ERR.
  EXPECT_EQ(SendMessage(l, LB_REPLACECONTENT, WPARAM(-1), (LPARAM)kFew.data()), LB_ERR);
  EXPECT_EQ(SendMessage(l, LB_REPLACECONTENT, 2, 0), LB_ERR);
}

// With redraw off the replaced list neither repaints nor moves its bar
// until redraw is on again.
TEST_F(ControlsTest, ListBoxReplaceContentWaitsForRedraw) {
  constexpr int kFirstFill = 40;
  const LPCSTR kRefill[] = {"one", "two"};
  HWND l = Make("LISTBOX", WS_VSCROLL, 9);
  for (int i = 0; i < kFirstFill; ++i) SendMessage(l, LB_ADDSTRING, 0, (LPARAM) "item");
  SendMessage(l, WM_SETREDRAW, FALSE, 0);
  // The paint is flushed while redraw is off, so the assert starts from no update region.
  UpdateWindow(l);
  RECT update;
  ASSERT_FALSE(GetUpdateRect(l, &update, FALSE));
  SendMessage(l, LB_REPLACECONTENT, std::size(kRefill), (LPARAM)kRefill);
  EXPECT_FALSE(GetUpdateRect(l, &update, FALSE));
  SCROLLINFO bar{sizeof bar, SIF_RANGE};
  GetScrollInfo(l, SB_VERT, &bar);
  // The bar still shows the old 40 rows until redraw is on again.
  EXPECT_EQ(bar.nMax, kFirstFill - 1);
  SendMessage(l, WM_SETREDRAW, TRUE, 0);
  GetScrollInfo(l, SB_VERT, &bar);
  EXPECT_EQ(bar.nMax, int(std::size(kRefill)) - 1);
  EXPECT_TRUE(GetUpdateRect(l, &update, FALSE));
}

// A scroll bar asked for the position it has keeps its image; a new
// position repaints it.
TEST_F(ControlsTest, ScrollBarRepaintsOnlyWhenItChanges) {
  constexpr int kPos = 30, kNewPos = 31;
  HWND bar = Make("SCROLLBAR", SBS_VERT, 12, "", 16, 100);
  SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
  SetScrollPos(bar, SB_CTL, kPos, FALSE);
  UpdateWindow(bar);
  RECT update;
  ASSERT_FALSE(GetUpdateRect(bar, &update, FALSE));
  // SetScrollPos returns the previous position, which here is the same 30.
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, kPos, TRUE), kPos);
  // The fields in order are size, mask, minimum 0, maximum 100, page 0, position kPos and track
  // position 0, which restates what the bar already has.
  SCROLLINFO same{sizeof same, SIF_RANGE | SIF_POS, 0, 100, 0, kPos, 0};
  SetScrollInfo(bar, SB_CTL, &same, TRUE);
  EXPECT_FALSE(GetUpdateRect(bar, &update, FALSE));
  // The return value is still the old 30, while the bar now reads 31.
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, kNewPos, TRUE), kPos);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), kNewPos);
  EXPECT_TRUE(GetUpdateRect(bar, &update, FALSE));
}

TEST_F(ControlsTest, MultipleSelectionListBox) {
  HWND l = Make("LISTBOX", LBS_EXTENDEDSEL, 9);
  for (const char* s : {"a", "b", "c", "d"}) SendMessage(l, LB_ADDSTRING, 0, (LPARAM)s);
  // The wParam is the first row and the lParam the last, so rows 1 and 2 are selected. Adding row
  // 3 gives three rows, returned in rising order.
  SendMessage(l, LB_SELITEMRANGEEX, 1, 2);
  SendMessage(l, LB_SETSEL, TRUE, 3);
  INT items[4] = {0};
  ASSERT_EQ(SendMessage(l, LB_GETSELITEMS, 4, (LPARAM)items), 3);
  EXPECT_EQ(items[0], 1);
  EXPECT_EQ(items[2], 3);
  // LB_SETCURSEL is refused with LB_ERR on this multiple-selection list.
  EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ControlsTest, DropListComboSelectsByKeysAndText) {
  // The combo box has no CBS_SORT style, so the rows keep their added order: red 0, green 1, blue
  // 2.
  HWND c = Make("COMBOBOX", CBS_DROPDOWNLIST, 4, "", 120, 100);
  for (const char* s : {"red", "green", "blue"}) SendMessage(c, CB_ADDSTRING, 0, (LPARAM)s);
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), CB_ERR);
  // On a drop list, WM_SETTEXT only selects a row that matches the text. No row matches "purple",
  // so CB_ERR comes back.
  EXPECT_EQ(SendMessage(c, WM_SETTEXT, 0, (LPARAM) "purple"), CB_ERR);
  SendMessage(c, WM_SETTEXT, 0, (LPARAM) "GREEN");
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
  // Matching ignores case, and the shown text is the row's own, "green". The selection by
  // WM_SETTEXT adds no note, since the first CBN_SELCHANGE listed is VK_DOWN's.
  EXPECT_EQ(Text(c), "green");
  SendMessage(c, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Text(c), "blue");
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  SendMessage(c, WM_KEYDOWN, VK_UP, 0);
  SendMessage(c, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(Text(c), "green");
  std::vector<int> codes;
  for (auto& n : g_notes) codes.push_back(n.second);
  // The notes come in this order: VK_DOWN selects blue, the drop sends CBN_DROPDOWN, VK_UP selects
  // green, and Return accepts it and closes the list.
  std::vector<int> expected = {CBN_SELCHANGE, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP};
  EXPECT_EQ(codes, expected);
}

// A click read after the drop list closed (input of a person faster than
// the display) changes nothing and leaves no capture behind; the list never
// takes the activation.
TEST_F(ControlsTest, AClosedComboListIgnoresLateClicksAndNeverActivates) {
  constexpr int kFirstLineY = 2;  // inside the list's first line
  HWND c = Make("COMBOBOX", CBS_DROPDOWNLIST, 4, "", 120, 100);
  for (const char* s : {"red", "green", "blue"}) SendMessage(c, CB_ADDSTRING, 0, (LPARAM)s);
  // Row 2, "blue", is selected first, so a late click on row 0 would show as a change.
  SendMessage(c, CB_SETCURSEL, 2, 0);
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  HWND list = GetCapture();  // the dropped list tracks the pointer
  ASSERT_NE(list, nullptr);
  // The dropped list answers a mouse activation with MA_NOACTIVATE.
  EXPECT_EQ(SendMessage(list, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(GetParent(c)), 0), MA_NOACTIVATE);
  SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
  ASSERT_EQ(GetCapture(), nullptr);
  // The click lands at y 2, on row 0. It is sent after the list closed, and it must neither
  // capture the pointer nor select the row.
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, kFirstLineY));
  EXPECT_EQ(GetCapture(), nullptr);
  SendMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(1, kFirstLineY));
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(GetCapture(), nullptr);
}

// A window reading its drop-list combo box while it is destroyed (as a
// dialog page pulls its values) still finds the chosen text.
std::string g_comboTextAtDestroy;
// The top window gets WM_DESTROY before its children are destroyed. The combo box with id 7 still
// exists at that point and is read through the top window.
LRESULT CALLBACK ReadComboOnDestroy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_DESTROY) {
    char text[32] = {};
    GetDlgItemText(h, 7, text, sizeof text);
    g_comboTextAtDestroy = text;
  }
  return DefWindowProc(h, m, w, l);
}

TEST_F(ControlsTest, DropListComboKeepsItsTextWhileItsWindowIsDestroyed) {
  HWND top = ui_test::MakeTop(200, 100, WS_POPUP | WS_VISIBLE, ReadComboOnDestroy);
  // The combo box is made directly here because its parent is this test's own top window, not
  // top_, and the procedure reads id 7.
  HWND c = CreateWindowEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 120, 100, top,
                          reinterpret_cast<HMENU>(7), nullptr, nullptr);
  for (const char* s : {"9600", "115200"}) SendMessage(c, CB_ADDSTRING, 0, (LPARAM)s);
  SendMessage(c, CB_SETCURSEL, 1, 0);
  DestroyWindow(top);
  EXPECT_EQ(g_comboTextAtDestroy, "115200");
}

// F4 drops the list of the combo box with the keys, the edit's or its own;
// Alt+F4 there closes the window and leaves the list as it is.
TEST_F(ControlsTest, ComboBoxTakesF4AndLeavesAltF4ToItsWindow) {
  // Bit 29 of the lParam says Alt is down, and the low bits give a repeat count of one.
  constexpr LPARAM kAltDown = 1 | (1 << 29);
  struct Case {
    const char* name;
    DWORD style;
  };
  const Case kCases[] = {{"drop list", CBS_DROPDOWNLIST}, {"drop down", CBS_DROPDOWN}};
  for (const Case& c : kCases) {
    HWND combo = Make("COMBOBOX", c.style, 4, "", 120, 100);
    SendMessage(combo, CB_ADDSTRING, 0, (LPARAM) "COM1");
    SetFocus(combo);
    // In a drop-down combo box the focus goes on to its edit, so the keys are sent to whichever
    // window has the focus.
    HWND keys = GetFocus();
    g_closeCommands = 0;
    // When the list is closed, Alt+F4 is a close command for the top window. Recorder counts it
    // and swallows it, so the window stays up.
    SendMessage(keys, WM_SYSKEYDOWN, VK_F4, kAltDown);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << c.name;
    EXPECT_EQ(g_closeCommands, 1) << c.name;
    SendMessage(keys, WM_KEYDOWN, VK_F4, 1);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << c.name;
    // Even while the list is dropped, Alt+F4 goes to the top window and the list stays dropped.
    SendMessage(keys, WM_SYSKEYDOWN, VK_F4, kAltDown);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << c.name;
    EXPECT_EQ(g_closeCommands, 2) << c.name;
    SendMessage(keys, WM_KEYDOWN, VK_F4, 1);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << c.name;
    DestroyWindow(combo);
  }
}

TEST_F(ControlsTest, DropDownComboEditsItsText) {
  HWND c = Make("COMBOBOX", CBS_DROPDOWN, 4, "", 120, 100);
  // The combo box's edit child answers to id 1001.
  HWND edit = GetDlgItem(c, 1001);
  ASSERT_NE(edit, nullptr);
  SendMessage(c, CB_ADDSTRING, 0, (LPARAM) "COM1");
  SendMessage(c, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(Text(edit), "COM1");
  SendMessage(edit, EM_SETSEL, 0, -1);
  SendMessage(edit, WM_CHAR, 'x', 1);
  EXPECT_EQ(Text(c), "x");
  // Only the last two notes are compared, because selecting the row can add notes of its own
  // earlier on.
  std::vector<std::pair<int, int>> tail(g_notes.end() - 2, g_notes.end());
  std::vector<std::pair<int, int>> expected = {{4, CBN_EDITUPDATE}, {4, CBN_EDITCHANGE}};
  EXPECT_EQ(tail, expected);
}

TEST_F(ControlsTest, ButtonCheckStatesAndClicks) {
  struct Case {
    DWORD style;
    std::vector<int> checks;  // after each click
  };
  // Traced clicks: an auto checkbox toggles 1, 0, 1. An auto three-state box cycles 1, 2, 0. A
  // plain checkbox never changes its own state. An auto radio button stays checked. A push button
  // reads 0.
  const Case cases[] = {{BS_AUTOCHECKBOX, {1, 0, 1}},
                        {BS_AUTO3STATE, {1, 2, 0}},
                        {BS_CHECKBOX, {0, 0, 0}},
                        {BS_AUTORADIOBUTTON, {1, 1, 1}},
                        {BS_PUSHBUTTON, {0, 0, 0}}};
  for (const Case& c : cases) {
    HWND b = Make("BUTTON", c.style, 5, "B");
    g_notes.clear();
    for (int expected : c.checks) {
      SendMessage(b, BM_CLICK, 0, 0);
      EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), expected) << c.style;
    }
    // Each click sends one notification, even when the check state does not change.
    EXPECT_EQ(g_notes.size(), c.checks.size());
    DestroyWindow(b);
  }
  HWND b = Make("BUTTON", BS_PUSHBUTTON, 5, "B");
  EnableWindow(b, FALSE);
  g_notes.clear();
  SendMessage(b, BM_CLICK, 0, 0);
  // A click on a disabled button sends nothing.
  EXPECT_TRUE(g_notes.empty());
}

TEST_F(ControlsTest, AutoRadioButtonsUncheckTheirGroup) {
  // WS_GROUP starts a group, so r1 and r2 share a group and other is in a group of its own.
  HWND r1 = Make("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 1, "1");
  HWND r2 = Make("BUTTON", BS_AUTORADIOBUTTON, 2, "2");
  HWND other = Make("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 3, "3");
  SendMessage(other, BM_CLICK, 0, 0);
  SendMessage(r1, BM_CLICK, 0, 0);
  SendMessage(r2, BM_CLICK, 0, 0);
  // Clicking r2 unchecks r1 but leaves other checked.
  EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), 1);
  // The checked button of the group is the one that carries the tab stop.
  EXPECT_TRUE(GetWindowLong(r2, GWL_STYLE) & WS_TABSTOP);
}

TEST_F(ControlsTest, MouseClickOnButtonThroughQtInput) {
  HWND b = Make("BUTTON", BS_AUTOCHECKBOX, 6, "Check", 100, 20);
  RECT r;
  GetWindowRect(b, &r);
  // Press and release arrive as Qt mouse events at 5,5 inside the box. Pumping the messages then
  // delivers what they posted.
  ui_test::Mouse(b, QEvent::MouseButtonPress, 5, 5, Qt::LeftButton, Qt::LeftButton);
  ui_test::Mouse(b, QEvent::MouseButtonRelease, 5, 5, Qt::LeftButton, 0);
  PumpWaitingMessages();
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(GetFocus(), b);
  ASSERT_FALSE(g_notes.empty());
  // The mouse click also gives the button the focus, and its last note is BN_CLICKED from id 6.
  EXPECT_EQ(g_notes.back(), std::make_pair(6, static_cast<int>(BN_CLICKED)));
}

TEST_F(ControlsTest, CheckListBoxTogglesItsBoxes) {
  CCheckListBox list;
  ASSERT_TRUE(
      list.Create(WS_VISIBLE | WS_BORDER | LBS_NOTIFY, CRect(0, 0, 150, 100), CWnd::FromHandle(top_), 31));
  list.AddString("alpha");
  list.AddString("beta");
  // Inserting "first" at 0 moves "alpha" to 1 and "beta" to 2, so the check set on 1 goes to
  // "alpha".
  list.InsertString(0, "first");
  list.SetCheck(1, 1);  // "alpha"
  // Deleting row 0 moves "alpha" back to 0, and its check moves with it.
  list.DeleteString(0);
  EXPECT_EQ(list.GetCheck(0), 1);  // the state moved with its item
  EXPECT_EQ(list.GetCheck(1), 0);
  RECT r;
  list.GetItemRect(1, &r);
  g_notes.clear();
  // x 5 falls on the check box of row 1, and y lands 2 pixels inside that row.
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, r.top + 2));  // on the box
  list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, r.top + 2));
  EXPECT_EQ(list.GetCheck(1), 1);
  list.Enable(1, FALSE);
  list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);  // the caret item is disabled
  EXPECT_EQ(list.GetCheck(1), 1);
  bool toggled = false;
  // At least one CLBN_CHKCHANGE from id 31 must be among the notes.
  for (auto& n : g_notes) toggled |= n == std::make_pair(31, static_cast<int>(CCheckListBox::CLBN_CHKCHANGE));
  EXPECT_TRUE(toggled);
  const LPCSTR kReplaced[] = {"gamma", "delta"};
  // ReplaceContent returns the new count.
  EXPECT_EQ(list.ReplaceContent(int(std::size(kReplaced)), kReplaced), int(std::size(kReplaced)));
  EXPECT_EQ(list.GetCheck(1), 0);  // new items, new boxes
  list.SetCheck(1, 1);
  EXPECT_EQ(list.GetCheck(1), 1);
  list.DestroyWindow();
}

std::vector<int> g_scrolls;
// Parent procedure for the spin test. It records each SB_THUMBPOSITION value, read as a signed
// short from the high word. It answers UDN_DELTAPOS with nonzero, which refuses the step, exactly
// when the new position would be 3. Everything else goes to Recorder.
LRESULT CALLBACK SpinParent(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_VSCROLL && LOWORD(w) == SB_THUMBPOSITION) g_scrolls.push_back(static_cast<short>(HIWORD(w)));
  if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == UDN_DELTAPOS)
    return reinterpret_cast<NMUPDOWN*>(l)->iPos + reinterpret_cast<NMUPDOWN*>(l)->iDelta == 3;  // refuse 3
  return Recorder(h, m, w, l);
}

TEST_F(ControlsTest, SpinButtonStepsItsBuddy) {
  // Only this test's top_ swaps its procedure. TearDown destroys that window.
  SetWindowLongPtr(top_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&SpinParent));
  g_scrolls.clear();
  // The edit is made first because UDS_AUTOBUDDY takes the window just before the spin in the
  // z-order as its buddy.
  HWND edit = Make("EDIT", 0, 20, "", 60, 20);
  HWND spin =
      Make(UPDOWN_CLASS, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 21, "", 12, 20);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(spin, UDM_GETBUDDY, 0, 0)), edit);
  RECT er, sr;
  GetWindowRect(edit, &er);
  GetWindowRect(spin, &sr);
  EXPECT_EQ(er.right, sr.left);  // placed at the buddy's right edge
  // The range 0..4 comes from wParam and lParam. UDS_SETBUDDYINT writes each new position into the
  // edit as text.
  SendMessage(spin, UDM_SETRANGE32, 0, 4);
  SendMessage(spin, UDM_SETPOS, 0, 1);
  EXPECT_EQ(Text(edit), "1");
  SendMessage(edit, WM_KEYDOWN, VK_UP, 0);                           // 2
  SendMessage(edit, WM_KEYDOWN, VK_UP, 0);                           // 3 refused by the parent
  // The spin is 20 pixels tall, so y 18 is in its lower half. From 2, that click steps down to 1.
  SendMessage(spin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 18));  // lower half: down to 1
  SendMessage(spin, WM_LBUTTONUP, 0, MAKELPARAM(2, 18));
  // The refused step to 3 sent no scroll message, so only 2 and 1 appear.
  EXPECT_EQ(g_scrolls, (std::vector<int>{2, 1}));
  SetWindowText(edit, "4");
  // The position is read back from the buddy's text.
  EXPECT_EQ(LOWORD(SendMessage(spin, UDM_GETPOS, 0, 0)), 4);
  SetWindowText(edit, "x");
  // A buddy text that is not a number makes the high word of the result nonzero.
  EXPECT_NE(HIWORD(SendMessage(spin, UDM_GETPOS, 0, 0)), 0);
}

TEST_F(ControlsTest, ProgressBarRangeAndSteps) {
  HWND p = Make(PROGRESS_CLASS, 0, 22, "", 100, 10);
  // PBM_SETRANGE returns the previous range packed as low and high, and the default is 0 to 100.
  EXPECT_EQ(SendMessage(p, PBM_SETRANGE, 0, MAKELPARAM(0, 50)), MAKELONG(0, 100));
  SendMessage(p, PBM_SETSTEP, 20, 0);
  SendMessage(p, PBM_STEPIT, 0, 0);
  SendMessage(p, PBM_STEPIT, 0, 0);
  EXPECT_EQ(SendMessage(p, PBM_GETPOS, 0, 0), 40);
  // The third step gives 60, which is past the end of 50, so it starts over at 60 - 50 = 10.
  SendMessage(p, PBM_STEPIT, 0, 0);  // past the end it starts over
  EXPECT_EQ(SendMessage(p, PBM_GETPOS, 0, 0), 10);
  // PBM_SETPOS returns the previous position, 10. The new position of 80 is clamped to the range
  // end of 50.
  EXPECT_EQ(SendMessage(p, PBM_SETPOS, 80, 0), 10);
  EXPECT_EQ(SendMessage(p, PBM_GETPOS, 0, 0), 50);
}

}  // namespace
