// Find and replace driven through the dialog's controls: Find Next with
// and without wrap, Mark All, Replace, Replace All, the history and F3.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/editresult.h"
#include "editor/findhistory.h"
#include "editor/view/oefinddlg.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/profile.h"
#include "ui_test_support.h"
#include "view_fixture.h"

namespace view_test {
namespace {

class FindTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    plat::Profile::App().WriteProfileString("Settings\\Find", nullptr, nullptr);
    plat::ClearMessageBoxRecords();
  }
  void Put(int line, int column) {
    view->m_pCaretLine = buf->GetLine(line);
    view->m_nCaretLine = line;
    view->m_nCaretColumn = column;
  }
  OEFindDlg* Open(UINT command) {
    Command(command);
    OEFindDlg* d = command == ID_EDIT_REPLACE_TEXT ? view->m_pReplaceDialog : view->m_pFindDialog;
    EXPECT_NE(d, nullptr);
    return d;
  }
  void SetText(OEFindDlg* d, int id, const char* text) { d->SetDlgItemText(id, text); }
  void Check(OEFindDlg* d, int id, bool on) { d->CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }
  void Press(OEFindDlg* d, int id) { ui_test::PressButton(d->m_hWnd, id); }
  std::vector<std::string> Messages() { return ui_test::TakeMessageBoxTexts(); }
  std::string Selected() { return view->SelectionClipText(); }
};

TEST_F(FindTest, FindNextWrapsAndEndsTheSequence) {
  Load("alpha\nbeta\nalpha beta\n");
  Put(2, 0);
  OEFindDlg* d = Open(ID_EDIT_FIND_TEXT);
  SetText(d, IDC_FIND_TEXT, "alpha");
  Check(d, IDC_FIND_WRAP, true);
  Press(d, IDOK);
  EXPECT_EQ(view->m_nCaretLine, 3);
  EXPECT_EQ(Selected(), "alpha");
  Press(d, IDOK);  // on past the end to the first line
  EXPECT_EQ(view->m_nCaretLine, 1);
  Press(d, IDOK);
  EXPECT_EQ(view->m_nCaretLine, 3);
  EXPECT_TRUE(Messages().empty());
  Press(d, IDCANCEL);

  Load("once here\n");
  d = Open(ID_EDIT_FIND_TEXT);
  SetText(d, IDC_FIND_TEXT, "once");
  Check(d, IDC_FIND_WRAP, true);
  Press(d, IDOK);
  Press(d, IDOK);  // the only match is where the search began
  EXPECT_EQ(Messages(), std::vector<std::string>{"Finished searching for 'once'."});
  EXPECT_EQ(view->m_pFindDialog, nullptr);
}

TEST_F(FindTest, AMissWithoutWrapKeepsTheDialogOpen) {
  Load("abc\n");
  OEFindDlg* d = Open(ID_EDIT_FIND_TEXT);
  SetText(d, IDC_FIND_TEXT, "zzz");
  Check(d, IDC_FIND_WRAP, false);
  Press(d, IDOK);
  EXPECT_EQ(Messages(), std::vector<std::string>{"The string 'zzz' was not found."});
  EXPECT_EQ(view->m_pFindDialog, d);
  Press(d, IDCANCEL);
  EXPECT_EQ(view->m_pFindDialog, nullptr);
}

TEST_F(FindTest, MarkAllBookmarksEachLineOnce) {
  Load("x x\nno\nx\n");
  OEFindDlg* d = Open(ID_EDIT_FIND_TEXT);
  SetText(d, IDC_FIND_TEXT, "x");
  Press(d, IDC_FIND_MARK_ALL);
  EXPECT_EQ(view->m_pFindDialog, nullptr);
  EXPECT_EQ(buf->m_nBookmarks, 2);  // lines, not matches
  EXPECT_TRUE(buf->GetLine(1)->flags & LINE_BOOKMARK);
  EXPECT_FALSE(buf->GetLine(2)->flags & LINE_BOOKMARK);
  EXPECT_EQ(view->m_nCaretLine, 1);
  Command(ID_EDIT_NEXT_BOOKMARK);
  Command(ID_EDIT_NEXT_BOOKMARK);
  EXPECT_EQ(view->m_nCaretLine, 1);  // two marks, wrapping
}

TEST_F(FindTest, ReplaceOnlyTheFoundTextThenFindsTheNext) {
  Load("cat dog cat\n");
  OEFindDlg* d = Open(ID_EDIT_REPLACE_TEXT);
  SetText(d, IDC_FIND_TEXT, "cat");
  SetText(d, IDC_FIND_REPLACE_TEXT, "cow");
  Press(d, IDC_FIND_REPLACE);  // nothing found yet: only finds
  EXPECT_EQ(Text(), "cat dog cat\n");
  EXPECT_EQ(Selected(), "cat");
  Press(d, IDC_FIND_REPLACE);
  EXPECT_EQ(Text(), "cow dog cat\n");
  EXPECT_EQ(Selected(), "cat");
  EXPECT_EQ(view->m_nCaretColumn, 11);
}

// A replacement is measured on the line it makes: one that would make it
// too wide is refused, the match stays selected and the box says why; one
// as wide as the match is made on a line at the widest but for it.
TEST_F(FindTest, AReplacementThatMakesTheLineTooWideIsRefusedAndTheMatchStays) {
  const std::string wide(kMaxColumn - 6, 'w');
  const std::string text = wide + " cat\ncat\n";  // the first line two short of the widest
  Load(text);
  OEFindDlg* d = Open(ID_EDIT_REPLACE_TEXT);
  SetText(d, IDC_FIND_TEXT, "cat");
  SetText(d, IDC_FIND_REPLACE_TEXT, "tiger");
  Press(d, IDC_FIND_REPLACE);  // finds
  ASSERT_EQ(view->m_nCaretLine, 1);
  Messages();
  Press(d, IDC_FIND_REPLACE);
  EXPECT_TRUE(Text() == text);
  EXPECT_EQ(view->m_nCaretLine, 1);
  EXPECT_EQ(Selected(), "cat");
  EXPECT_EQ(Messages(), std::vector<std::string>{EditResultText(EDIT_LINE_TOO_LONG)});
  SetText(d, IDC_FIND_REPLACE_TEXT, "dog");
  Press(d, IDC_FIND_REPLACE);
  EXPECT_TRUE(Text() == wide + " dog\ncat\n");
  EXPECT_EQ(view->m_nCaretLine, 2);  // on to the next match
  EXPECT_TRUE(Messages().empty());
  Press(d, IDCANCEL);
}

TEST_F(FindTest, ReplaceAllIsUndoneAndRedoneMatchByMatch) {
  constexpr auto kText = "a-b-c\n-\n";
  constexpr auto kReplaced = "abc\n\n";
  Load(kText);
  OEFindDlg* d = Open(ID_EDIT_REPLACE_TEXT);
  SetText(d, IDC_FIND_TEXT, "-");
  SetText(d, IDC_FIND_REPLACE_TEXT, "");
  Press(d, IDC_FIND_REPLACE_ALL);
  EXPECT_EQ(Text(), kReplaced);
  EXPECT_EQ(view->m_pReplaceDialog, nullptr);
  EXPECT_TRUE(buf->m_bModified);
  // Each step's text, and the caret at the start of the replacement it
  // changed, as the undo of a delete would leave it.
  const struct {
    UINT command;
    const char* text;
    int caretLine;
    int caretColumn;
    bool modified;
  } kSteps[] = {
      {ID_EDIT_UNDO_TEXT, "abc\n-\n", 2, 0, true},  {ID_EDIT_UNDO_TEXT, "ab-c\n-\n", 1, 2, true},
      {ID_EDIT_UNDO_TEXT, kText, 1, 1, false},      {ID_EDIT_UNDO_TEXT, kText, 1, 1, false},
      {ID_EDIT_REDO_TEXT, "ab-c\n-\n", 1, 1, true}, {ID_EDIT_REDO_TEXT, "abc\n-\n", 1, 2, true},
      {ID_EDIT_REDO_TEXT, kReplaced, 2, 0, true},   {ID_EDIT_REDO_TEXT, kReplaced, 2, 0, true},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(std::string(step.command == ID_EDIT_UNDO_TEXT ? "undo to " : "redo to ") + step.text);
    Command(step.command);
    EXPECT_EQ(Text(), step.text);
    EXPECT_EQ(view->m_nCaretLine, step.caretLine);
    EXPECT_EQ(view->m_nCaretColumn, step.caretColumn);
    EXPECT_EQ(buf->m_bModified != FALSE, step.modified);
  }
  // An empty replacement is kept as its placeholder.
  EXPECT_EQ(std::string(plat::Profile::App().GetProfileString("Settings\\Find", "Replace1", "")),
            kEmptyReplacement);
}

TEST_F(FindTest, ReplaceAllWithAnEmptyMatchEnds) {
  Load("ab\nc\n");
  OEFindDlg* d = Open(ID_EDIT_REPLACE_TEXT);
  SetText(d, IDC_FIND_TEXT, "x*");
  SetText(d, IDC_FIND_REPLACE_TEXT, "");
  Check(d, IDC_FIND_REGEX, true);
  Press(d, IDC_FIND_REPLACE_ALL);
  EXPECT_EQ(Text(), "ab\nc\n");
  Load("axxb\n");
  d = Open(ID_EDIT_REPLACE_TEXT);
  SetText(d, IDC_FIND_TEXT, "x*");
  SetText(d, IDC_FIND_REPLACE_TEXT, "-");
  Check(d, IDC_FIND_REGEX, true);
  Press(d, IDC_FIND_REPLACE_ALL);
  EXPECT_EQ(Text().find("xx"), std::string::npos);
}

TEST_F(FindTest, BothDialogsShowMatchCaseAndHideTheWholeWordBox) {
  constexpr int kWholeWord = 1040;
  Load("abc\n");
  for (UINT command : {ID_EDIT_FIND_TEXT, ID_EDIT_REPLACE_TEXT}) {
    OEFindDlg* d = Open(command);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(d->m_hWnd, IDC_FIND_MATCH_CASE))) << command;
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(d->m_hWnd, kWholeWord))) << command;
    Press(d, IDCANCEL);
  }
}

// The lines a static's text takes in the static's own font and width.
int LabelLines(HWND label) {
  char text[128] = {};
  ::GetWindowText(label, text, sizeof text);
  HDC dc = ::GetDC(label);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(label, WM_GETFONT, 0, 0)));
  TEXTMETRIC tm{};
  ::GetTextMetrics(dc, &tm);
  CRect r;
  ::GetClientRect(label, &r);
  int height = ::DrawText(dc, text, -1, &r, DT_WORDBREAK | DT_CALCRECT);
  ::SelectObject(dc, old);
  ::ReleaseDC(label, dc);
  return tm.tmHeight > 0 ? height / tm.tmHeight : 0;
}

TEST_F(FindTest, TheLabelsOfBothDialogsShowWhole) {
  Load("abc\n");
  for (UINT command : {ID_EDIT_FIND_TEXT, ID_EDIT_REPLACE_TEXT}) {
    OEFindDlg* d = Open(command);
    ASSERT_NE(d, nullptr);
    int labels = 0;
    for (HWND child = ::GetWindow(d->m_hWnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      char cls[32] = {};
      ::GetClassName(child, cls, sizeof cls);
      if (::lstrcmpi(cls, "STATIC") != 0 || !::IsWindowVisible(child)) continue;
      ++labels;
      char text[128] = {};
      ::GetWindowText(child, text, sizeof text);
      EXPECT_EQ(LabelLines(child), 1) << text;  // one line: the label's height holds no more
    }
    EXPECT_EQ(labels, command == ID_EDIT_FIND_TEXT ? 1 : 2);
    Press(d, IDCANCEL);
  }
}

TEST_F(FindTest, ReplaceAllOnAReadOnlyTextSaysWhetherThereWasAMatch) {
  constexpr auto kText = "cat dog\n";
  // Legend: the search text, the one message Replace All shows.
  const struct {
    const char* find;
    const char* message;
  } kCases[] = {{"cat", "The file is read only."}, {"zzqq", "The string 'zzqq' was not found."}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.find);
    Load(kText);
    buf->SetReadOnly(TRUE);
    OEFindDlg* d = Open(ID_EDIT_REPLACE_TEXT);
    SetText(d, IDC_FIND_TEXT, c.find);
    SetText(d, IDC_FIND_REPLACE_TEXT, "cow");
    Press(d, IDC_FIND_REPLACE_ALL);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(Text(), kText);
    if (view->m_pReplaceDialog != nullptr) Press(view->m_pReplaceDialog, IDCANCEL);
  }
}

TEST_F(FindTest, FindNextWithoutASearchTextOpensTheFindDialog) {
  Load("abc\n");
  ASSERT_TRUE(LastSearchText().IsEmpty());
  Key(VK_F3);
  EXPECT_NE(view->m_pFindDialog, nullptr);
  EXPECT_TRUE(Messages().empty());
  Press(view->m_pFindDialog, IDCANCEL);
}

TEST_F(FindTest, TheWordAtTheCaretAndTheHistory) {
  Load("int counter;\n");
  Put(1, 6);
  OEFindDlg* d = Open(ID_EDIT_FIND_TEXT);
  CString text;
  d->GetDlgItemText(IDC_FIND_TEXT, text);
  EXPECT_EQ(std::string(text), "counter");
  Press(d, IDOK);
  EXPECT_EQ(LastSearchText(), CString("counter"));
  Press(d, IDCANCEL);
  // F3 repeats the last search without the dialog.
  Put(1, 0);
  Key(VK_F3);
  EXPECT_EQ(Selected(), "counter");
  EXPECT_EQ(view->m_pFindDialog, nullptr);
}

TEST_F(FindTest, PickingAHistoryEntryFindsIt) {
  constexpr auto kWord = "beta";
  Load("alpha\nbeta\n");
  OEFindDlg* d = Open(ID_EDIT_FIND_TEXT);
  SetText(d, IDC_FIND_TEXT, kWord);
  Press(d, IDOK);  // found: the word enters the history
  Press(d, IDCANCEL);
  Put(1, 0);
  d = Open(ID_EDIT_FIND_TEXT);
  SetText(d, IDC_FIND_TEXT, "");
  const LRESULT entry = d->SendDlgItemMessage(IDC_FIND_TEXT, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(kWord));
  ASSERT_GE(entry, 0);
  d->SendDlgItemMessage(IDC_FIND_TEXT, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
  d->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FIND_TEXT, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(::GetDlgItem(d->m_hWnd, IDC_FIND_TEXT)));
  Press(d, IDOK);
  EXPECT_EQ(view->m_nCaretLine, 2);
  EXPECT_EQ(Selected(), kWord);
  Press(d, IDCANCEL);
}

// A main window whose rectangle starts at a menu bar of its own above the
// editor, as the IDE's on Linux, where the caption is the window manager's.
class MainWindowAbove {
 public:
  explicit MainWindowAbove(const RECT& below) {
    if (!AfxGetApp()) static CWinApp* app = new CWinApp("EditorViewFindTest");
    m_hwnd = ::CreateWindowEx(0, "UiTestPlain", "Main", WS_POPUP | WS_VISIBLE, below.left,
                              below.top - kMenuBarHeight, below.right - below.left,
                              below.bottom - below.top + kMenuBarHeight, nullptr, nullptr, nullptr, nullptr);
    AfxGetApp()->m_pMainWnd = CWnd::FromHandle(m_hwnd);
  }
  ~MainWindowAbove() {
    AfxGetApp()->m_pMainWnd = nullptr;
    ::DestroyWindow(m_hwnd);
  }
  static constexpr int kMenuBarHeight = 24;

 private:
  HWND m_hwnd = nullptr;
};

TEST_F(FindTest, TheDialogsOpenOnScreenBelowTheMenuBarAndOffTheCaretsRow) {
  constexpr int kLines = 40;
  std::string text;
  for (int i = 1; i <= kLines; ++i) text += "line " + std::to_string(i) + "\n";
  Load(text);
  constexpr int kTopLeft = 80;  // the editor's window stands this far into the screen
  ::SetWindowPos(top, nullptr, kTopLeft, kTopLeft, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT viewRect;
  view->GetWindowRect(&viewRect);
  ASSERT_GE(viewRect.top, MainWindowAbove::kMenuBarHeight);
  MainWindowAbove main(viewRect);
  const int visibleLines = (viewRect.bottom - viewRect.top) / view->m_nLineHeight;
  struct Case {
    const char* where;
    int line;
    UINT command;
  };
  const Case cases[] = {
      {"caret on the first row, Find", 1, ID_EDIT_FIND_TEXT},
      {"caret on the first row, Replace", 1, ID_EDIT_REPLACE_TEXT},
      {"caret on the last shown row, Find", visibleLines - 1, ID_EDIT_FIND_TEXT},
      {"caret on the last shown row, Replace", visibleLines - 1, ID_EDIT_REPLACE_TEXT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Put(c.line, 0);
    OEFindDlg* d = Open(c.command);
    ASSERT_NE(d, nullptr);
    RECT r;
    d->GetWindowRect(&r);
    const int caretTop = viewRect.top + (c.line - view->m_nTopLine) * view->m_nLineHeight;
    EXPECT_GE(r.top, viewRect.top) << "over the menu bar";
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(r.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(r.bottom <= caretTop || r.top >= caretTop + view->m_nLineHeight)
        << "the caret's row at " << caretTop << " under " << r.top << ".." << r.bottom;
    Press(d, IDCANCEL);
  }
}

// Every search command reports a line the matcher gave up on as such,
// with Find's message, and with what it did when it did something.
TEST_F(FindTest, EverySearchCommandSaysWhenTheMatcherGivesUpOnALine) {
  // Five repeats of anything after each "a" of a long line: the work grows
  // with the line's square five times over, past what a line is allowed.
  constexpr auto kRunaway = "a.*.*.*.*.*q|abc";
  const std::string kTooComplex =
      std::string("The pattern '") + kRunaway + "' is too complex for a line searched.";
  // A line the matcher gives up on, although "abc" stands at its end.
  const std::string kLong = std::string(5000, 'a') + std::string(5000, 'b') + "xabc";
  // Only such a line; matches on either side of the caret's line 3 with
  // such a line between.
  const std::string kOnly = "first\n" + kLong + "\nmiddle\nlast\n";
  const std::string kBoth = "abc\n" + kLong + "\nmiddle\n" + kLong + "\nabc\n";
  const std::string kBothReplaced = "X\n" + kLong + "\nmiddle\n" + kLong + "\nX\n";
  enum Search { kFind, kFindUp, kFindNextKey, kMarkAll, kReplace, kReplaceAll };
  // Legend: the command, the text, the messages, the text afterwards, the
  // bookmarks set, the selection left.
  const struct {
    const char* name;
    Search command;
    const std::string& text;
    std::vector<std::string> messages;
    const std::string& after;
    int bookmarks;
    const char* selected;
  } kCases[] = {
      {"Find, nothing else", kFind, kOnly, {kTooComplex}, kOnly, 0, ""},
      {"Find up, nothing else", kFindUp, kOnly, {kTooComplex}, kOnly, 0, ""},
      {"F3, nothing else", kFindNextKey, kOnly, {kTooComplex}, kOnly, 0, ""},
      {"Mark All, nothing else", kMarkAll, kOnly, {kTooComplex}, kOnly, 0, ""},
      {"Replace, nothing else", kReplace, kOnly, {kTooComplex}, kOnly, 0, ""},
      {"Replace All, nothing else", kReplaceAll, kOnly, {kTooComplex}, kOnly, 0, ""},
      {"Find past it", kFind, kBoth, {kTooComplex}, kBoth, 0, "abc"},
      {"Find up past it", kFindUp, kBoth, {kTooComplex}, kBoth, 0, "abc"},
      {"F3 past it", kFindNextKey, kBoth, {kTooComplex}, kBoth, 0, "abc"},
      {"Mark All of the others", kMarkAll, kBoth, {"Lines marked: 2.\r\n" + kTooComplex}, kBoth, 2, ""},
      {"Replace past it", kReplace, kBoth, {kTooComplex}, kBoth, 0, "abc"},
      {"Replace All of the others",
       kReplaceAll,
       kBoth,
       {"Matches replaced: 2.\r\n" + kTooComplex},
       kBothReplaced,
       0,
       ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Load(c.text);
    Put(3, 0);
    auto& profile = plat::Profile::App();
    if (c.command == kFindNextKey) {
      profile.WriteProfileString("Settings\\Find", "Find1", kRunaway);
      profile.WriteProfileInt("Settings\\Find", "Regular expressions", 1);
      profile.WriteProfileInt("Settings\\Find", "Forward", 1);
      profile.WriteProfileInt("Settings\\Find", "Wrap search", 1);
      Key(VK_F3);
    } else {
      const bool replace = c.command == kReplace || c.command == kReplaceAll;
      OEFindDlg* d = Open(replace ? ID_EDIT_REPLACE_TEXT : ID_EDIT_FIND_TEXT);
      ASSERT_NE(d, nullptr);
      SetText(d, IDC_FIND_TEXT, kRunaway);
      if (replace) SetText(d, IDC_FIND_REPLACE_TEXT, "X");
      Check(d, IDC_FIND_REGEX, true);
      Check(d, IDC_FIND_WRAP, true);
      Check(d, IDC_FIND_UP, c.command == kFindUp);
      Check(d, IDC_FIND_DOWN, c.command != kFindUp);
      const int button = c.command == kMarkAll      ? IDC_FIND_MARK_ALL
                         : c.command == kReplace    ? IDC_FIND_REPLACE
                         : c.command == kReplaceAll ? IDC_FIND_REPLACE_ALL
                                                    : IDOK;
      Press(d, button);
    }
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(buf->m_nBookmarks, c.bookmarks);
    EXPECT_EQ(Selected(), c.selected);
    if (view->m_pFindDialog != nullptr) Press(view->m_pFindDialog, IDCANCEL);
    if (view->m_pReplaceDialog != nullptr) Press(view->m_pReplaceDialog, IDCANCEL);
    profile.WriteProfileString("Settings\\Find", nullptr, nullptr);
  }
}

// A search that wraps to a match under the dialog: the dialog moves off
// the match's row.
TEST_F(FindTest, AWrappedMatchIsNotUnderTheDialogThatFoundIt) {
  constexpr int kLines = 300, kCaretLine = 15, kMatchLine = 5;
  constexpr auto kWanted = "wanted";
  std::string text;
  for (int i = 1; i <= kLines; ++i)
    text += std::string(i == kMatchLine ? kWanted : "line") + " " + std::to_string(i) + "\n";
  Load(text);
  constexpr int kTopLeft = 80;
  ::SetWindowPos(top, nullptr, kTopLeft, kTopLeft, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT viewRect;
  view->GetWindowRect(&viewRect);
  MainWindowAbove main(viewRect);
  Put(kCaretLine, 0);
  OEFindDlg* d = Open(ID_EDIT_FIND_TEXT);
  ASSERT_NE(d, nullptr);
  const int lineHeight = view->m_nLineHeight;
  auto rowTop = [&](int line) { return viewRect.top + (line - view->m_nTopLine) * lineHeight; };
  // The dialog stands over the match's row, as a person may have put it.
  RECT r;
  d->GetWindowRect(&r);
  ::SetWindowPos(d->m_hWnd, nullptr, r.left, rowTop(kMatchLine) - lineHeight, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetText(d, IDC_FIND_TEXT, kWanted);
  Check(d, IDC_FIND_WRAP, true);
  Press(d, IDOK);
  ASSERT_EQ(view->m_nCaretLine, kMatchLine);
  ASSERT_EQ(Selected(), kWanted);
  if (view->m_pFindDialog != nullptr) {
    d->GetWindowRect(&r);
    const int matchTop = rowTop(kMatchLine);
    EXPECT_TRUE(r.bottom <= matchTop || r.top >= matchTop + lineHeight)
        << "the match's row at " << matchTop << " under " << r.top << ".." << r.bottom;
    Press(d, IDCANCEL);
  }
}

// Find forward and backward (from mid-line, from a selection, wrapping)
// and Mark All over a file as loaded, whose texts the search scans a block
// at a time, find what they find once an edit made the search walk the
// lines one by one (the edited line's text no longer lies in the blocks).
TEST_F(FindTest, FindAndMarkAllFindTheSameOverLoadedBlocksAndEditedLines) {
  constexpr int kLines = 40000;  // texts over several blocks
  constexpr int kEvery = 1999;   // the word's spacing
  constexpr auto kWord = "zebrafish";
  constexpr int kEditedLine = 2 * kEvery + 1;  // holds the word
  std::string text;
  for (int i = 1; i <= kLines; ++i) {
    text += "    total = weight * " + std::to_string(i);
    if (i % kEvery == 1) text += i % 2 == 0 ? " zebrafish;" : "; zebrafish";
    text += "\r\n";
  }
  Load(text);
  struct Step {
    const char* pattern;
    UINT flags;
    int line, column, selection;  // where the caret (and a selection as long) starts
    int finds;
  };
  const Step kSteps[] = {
      {kWord, FIND_FORWARD | FIND_MATCH_CASE, 1, 0, 0, 25},
      {kWord, FIND_MATCH_CASE, 1, 0, 0, 25},  // backward from the start: wraps to the end
      {kWord, FIND_FORWARD, kEvery + 1, 12, 0, 3},
      {kWord, 0, 3 * kEvery + 1, 30, 0, 3},  // backward from mid-line, after the line's word
      {"zebra[a-z]+", FIND_FORWARD | FIND_REGEX, kEditedLine, 27, 9, 2},
      {"zebra[a-z]+", FIND_REGEX, kEditedLine, 27, 9, 2},  // backward from a selection
      {"fish$", FIND_FORWARD | FIND_REGEX | FIND_MATCH_CASE, kLines - 10, 0, 0, 3},
  };
  auto run = [&] {
    std::vector<std::string> seen;
    for (const Step& step : kSteps) {
      view->ClearSelection(FALSE);
      Put(step.line, step.column);
      if (step.selection > 0) {
        view->SelectRange({buf->GetLine(step.line), step.column}, step.selection, FALSE);
        Put(step.line, step.column + step.selection);
      }
      FindRecord rec;
      rec.pattern = step.pattern;
      rec.flags = step.flags;
      for (int i = 0; i < step.finds && view->SearchAndSelect(rec, TRUE, nullptr); ++i)
        seen.push_back(std::to_string(view->m_nCaretLine) + ":" + std::to_string(view->m_nCaretColumn) + " " +
                       Selected());
    }
    FindRecord rec;
    rec.pattern = kWord;
    view->MarkAllMatches(rec);
    for (EditLine* l = buf->m_pLines; l != nullptr; l = l->next())
      if (l->flags & LINE_BOOKMARK) seen.push_back("mark " + std::to_string(l->lineNumber));
    return seen;
  };
  ASSERT_NE(buf->LinesAsLoaded(), nullptr);
  std::vector<std::string> asLoaded = run();
  EXPECT_TRUE(Messages().empty());
  // The word's lines, forward and wrapping, then backward and wrapping.
  constexpr int kWordLines = (kLines - 1) / kEvery + 1;
  auto lineOf = [](const std::string& seen) { return std::stoi(seen); };
  ASSERT_GE(asLoaded.size(), 50u);
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(lineOf(asLoaded[i]), 1 + (i % kWordLines) * kEvery) << i;
    EXPECT_EQ(lineOf(asLoaded[25 + i]), 1 + (kWordLines - 1 - i % kWordLines) * kEvery) << i;
  }
  EXPECT_EQ(std::count_if(asLoaded.begin(), asLoaded.end(),
                          [](const std::string& s) { return s.rfind("mark ", 0) == 0; }),
            kWordLines);
  // The edited line keeps its text: a word typed and taken back.
  Put(kEditedLine, 0);
  Type("x");
  Key(VK_BACK);
  ASSERT_EQ(LineText(kEditedLine), "    total = weight * " + std::to_string(kEditedLine) + "; zebrafish");
  ASSERT_EQ(buf->LinesAsLoaded(), nullptr);
  EXPECT_EQ(run(), asLoaded);
}

}  // namespace
}  // namespace view_test
