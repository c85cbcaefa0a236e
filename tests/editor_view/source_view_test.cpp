// The source view's margin marks, debugger commands and the messages it
// sends to the main window, and the source document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "debugger/breakpoints/breakpoint_list.h"
#include "debugger/session/source_breakpoint_link.h"
#include "editor/editresult.h"
#include "editor/view/source_file_error.h"
#include "editor/view/sourcedebugport.h"
#include "platform/sys/msgbox.h"
#include "view_fixture.h"

namespace view_test {
namespace {

// The main window stand-in: records what the source view sends it.
class FakeFrame : public CFrameWnd {
 public:
  struct Sent {
    UINT message;
    WPARAM wParam;
    std::string text;
  };
  std::vector<Sent> sent;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_WATCH_SELECTION || message == WM_RUN_TO_CURSOR) {
      sent.push_back({message, wParam, lParam ? reinterpret_cast<const char*>(lParam) : ""});
      return 0;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
};

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("EditorViewTest") {}
};
TestApp theApp;

class FakeDebugger : public SourceDebugPort {
 public:
  std::vector<std::string> calls;
  BOOL running = FALSE;
  void SetLineBreakpoint(const char* path, int line, BOOL set) override {
    calls.push_back(std::string(set ? "set " : "clear ") + path + ":" + std::to_string(line));
  }
  void SetIPToLine(const char* path, int line) override {
    calls.push_back(std::string("ip ") + path + ":" + std::to_string(line));
  }
  BOOL IsRunning() override { return running; }
};

class SourceViewTest : public ViewTest {
 protected:
  CSourceBreakpointLink breakpoints;
  void SetUp() override {
    ViewTest::SetUp();
    frame = new FakeFrame;
    ASSERT_TRUE(frame->Create(nullptr, "main"));
    theApp.m_pMainWnd = frame;
    g_breakpointList.RemoveAll();
  }
  void TearDown() override {
    theApp.m_pMainWnd = nullptr;
    frame->DestroyWindow();
    g_pSourceDebugPort = nullptr;
    ViewTest::TearDown();
  }
  void Put(int line) {
    view->m_pCaretLine = buf->GetLine(line);
    view->m_nCaretLine = line;
    view->m_nCaretColumn = 0;
  }
  // The colour at the middle of a row's margin cell.
  COLORREF MarginMiddle(int row) {
    return Pixel(view->m_nMarginWidth / 2, row * view->m_nLineHeight + view->m_nLineHeight / 2);
  }
  void Paste(const std::string& text) {
    SetClipboard(text);
    Command(ID_EDIT_PASTE_TEXT);
  }
  FakeFrame* frame = nullptr;
};

TEST_F(SourceViewTest, ClearingTheExecutionMarkAfterItsLineWasDeletedClearsTheRest) {
  constexpr int kMarked = 2;
  Load("first\nmarked\nkept\n");
  Put(kMarked);
  view->MarkExecutionLine(TRUE);
  // The marked line goes in an edit: from the first line's end to its end.
  constexpr int kFirstEnd = 5, kMarkedEnd = 6;  // before each line's line end
  EditPos from{buf->GetLine(1), kFirstEnd}, to{buf->GetLine(kMarked), kMarkedEnd};
  ASSERT_EQ(buf->DeleteRange(from, to, TRUE), 0);
  ASSERT_STREQ(buf->GetLine(kMarked)->text, "kept\n");
  buf->GetLine(kMarked)->flags |= LINE_EXECUTION;  // a mark the session set elsewhere
  view->MarkExecutionLine(FALSE);
  for (EditLine* line = buf->GetLine(1); line; line = line->next())
    EXPECT_FALSE(line->flags & LINE_EXECUTION);
}

TEST_F(SourceViewTest, MarginMarksChooseTheirBitmap) {
  Load("exec\nbreak\nboth\nmessage\nplain\n");
  Put(1);
  view->MarkExecutionLine(TRUE);
  view->MarkBreakpointLine(2);
  view->MarkBreakpointLine(3);
  view->MarkBreakpointLine(99);  // beyond the text: nothing
  buf->GetLine(3)->flags |= LINE_EXECUTION;
  Put(4);
  view->MarkMessageLine(TRUE);
  buf->GetLine(4)->flags |= LINE_BREAKPOINT;  // the message mark wins
  view->RedrawWindow();
  Picture("margin_marks");
  auto red = [](COLORREF c) { return GetRValue(c) > 0 && GetGValue(c) == 0 && GetBValue(c) == 0; };
  auto yellow = [](COLORREF c) { return GetRValue(c) > 0 && GetGValue(c) > 0 && GetBValue(c) == 0; };
  auto green = [](COLORREF c) { return GetRValue(c) == 0 && GetGValue(c) > 0 && GetBValue(c) == 0; };
  EXPECT_TRUE(yellow(MarginMiddle(0)));
  EXPECT_TRUE(red(MarginMiddle(1)));
  EXPECT_TRUE(yellow(MarginMiddle(2)));  // the arrow over the circle
  EXPECT_TRUE(red(Pixel(view->m_nMarginWidth / 2, 2 * view->m_nLineHeight + 3)));
  EXPECT_TRUE(green(MarginMiddle(3)));
  EXPECT_FALSE(red(MarginMiddle(4)) || yellow(MarginMiddle(4)));
  view->ClearBreakpointMarks();
  view->ClearMessageMarks();
  for (EditLine* l = buf->m_pLines; l != nullptr; l = l->next()) {
    EXPECT_EQ(l->flags & (LINE_BREAKPOINT | LINE_MESSAGE), 0u);
  }
}

// A build clears the marks of the last build's messages: the margin shows
// none of them, also where the caret no longer stands.
TEST_F(SourceViewTest, ClearedMessageMarksLeaveTheMargin) {
  constexpr int kMarkedRow = 1, kCaretLine = 4;
  Load("first\nmarked\nthird\ncaret\n");
  Put(kMarkedRow + 1);
  view->MarkMessageLine(TRUE);
  auto green = [](COLORREF c) { return GetRValue(c) == 0 && GetGValue(c) > 0 && GetBValue(c) == 0; };
  ASSERT_TRUE(green(MarginMiddle(kMarkedRow)));
  Put(kCaretLine);  // the user went on editing elsewhere
  view->ClearMessageMarks();
  EXPECT_FALSE(green(MarginMiddle(kMarkedRow)));
  Picture("message_mark_cleared");
}

TEST_F(SourceViewTest, ToggleBreakpointKeepsTheListAndTellsTheSession) {
  Load("a\nb\nc\n");
  Put(2);
  Command(ID_TOGGLE_BREAKPOINT);
  ASSERT_EQ(g_breakpointList.GetCount(), 1);
  EXPECT_EQ(g_breakpointList.GetHead().line, 2);
  FakeDebugger debugger;
  g_pSourceDebugPort = &debugger;
  Command(ID_TOGGLE_BREAKPOINT);
  EXPECT_EQ(g_breakpointList.GetCount(), 0);
  std::string path(doc->GetPathName());
  EXPECT_EQ(debugger.calls, std::vector<std::string>{"clear " + path + ":2"});
  Command(ID_SET_IP_TO_CURSOR);
  EXPECT_EQ(debugger.calls.back(), "ip " + path + ":2");
}

// Edits that insert and delete lines: the marks ride on their lines, and
// the program's list and the session follow them.
struct BreakpointEdit {
  const char* name;
  int line, column;      // where the caret goes
  int toLine, toColumn;  // with toLine > 0: the selection's other end
  // Keys, each one of: a character typed, "\n" Enter, '<' Backspace,
  // '>' Delete, '~' Undo, '^' Paste of `clip`.
  const char* keys;
  std::vector<int> after;  // the breakpoint lines then
  const char* clip = "";
};
constexpr auto kBreakpointText =
    "int a;\n"    // 1
    "int b;\n"    // 2
    "call(3);\n"  // 3  breakpoint
    "\n"          // 4
    "  \n"        // 5  blanks
    "call(6);\n"  // 6  breakpoint
    "end;\n";     // 7
const std::vector<int> kBreakpointLines = {3, 6};
const BreakpointEdit kBreakpointEdits[] = {
    {"Enter at the end of the line above", 2, 6, 0, 0, "\n", {4, 7}},
    {"lines typed above", 2, 6, 0, 0, "\nx;\ny;", {5, 8}},
    {"two Enters at the start of the line", 3, 0, 0, 0, "\n\n", {5, 8}},
    {"a line split after its text keeps it", 3, 4, 0, 0, "\n", {3, 7}},
    {"two lines deleted above", 1, 0, 3, 0, ">", {1, 4}},
    {"the breakpoint's own line deleted", 3, 0, 4, 0, ">", {5}},
    {"a deletion from the end of the line above", 2, 6, 3, 8, ">", {5}},
    {"Backspace joins the blank line below", 4, 0, 0, 0, "<", {3, 5}},
    {"Backspace joins the line into the one above", 3, 0, 0, 0, "<", {2, 5}},
    {"a line of blanks takes the breakpoint joined to it", 6, 0, 0, 0, "<", {3, 5}},
    {"Delete at the end of the line above", 2, 6, 0, 0, ">", {2, 5}},
    {"Undo of an Enter", 2, 6, 0, 0, "\n~", {3, 6}},
    {"everything deleted", 1, 0, 7, 4, ">", {}},
    {"two lines pasted at the start of the line", 3, 0, 0, 0, "^", {5, 8}, "a;\r\nb;\r\n"},
    {"a word pasted at the start of the line", 3, 0, 0, 0, "^", {3, 6}, "x"},
    {"a line and a half pasted at the start of the line", 3, 0, 0, 0, "^", {4, 7}, "a;\r\nb"},
};

TEST_F(SourceViewTest, BreakpointsFollowTheLinesEditsInsertAndDelete) {
  for (const BreakpointEdit& edit : kBreakpointEdits) {
    SCOPED_TRACE(edit.name);
    g_pSourceDebugPort = nullptr;
    g_breakpointList.RemoveAll();
    Load(kBreakpointText);
    buf->m_bAutoIndent = FALSE;
    for (int line : kBreakpointLines) {
      Put(line);
      Command(ID_TOGGLE_BREAKPOINT);
    }
    // The session has what the list had when it started.
    FakeDebugger debugger;
    g_pSourceDebugPort = &debugger;
    Put(edit.line);
    view->m_nCaretColumn = edit.column;
    if (edit.toLine > 0) {
      view->StartSelection(SEL_STREAM);
      Put(edit.toLine);
      view->m_nCaretColumn = edit.toColumn;
      view->UpdateSelection(TRUE);
    }
    for (const char* k = edit.keys; *k; ++k) {
      if (*k == '<')
        Command(ID_EDIT_BACKSPACE);
      else if (*k == '>')
        Command(ID_EDIT_ERASE);
      else if (*k == '~')
        Command(ID_EDIT_UNDO_TEXT);
      else if (*k == '^')
        Paste(edit.clip);
      else
        Type(std::string(1, *k));
    }
    std::vector<int> marks;
    for (EditLine* l = buf->GetLine(1); l != nullptr; l = l->next())
      if (l->flags & LINE_BREAKPOINT) marks.push_back(l->lineNumber);
    EXPECT_EQ(marks, edit.after) << Text();
    std::vector<int> listed;
    for (POSITION pos = g_breakpointList.GetHeadPosition(); pos;)
      listed.push_back(g_breakpointList.GetNext(pos).line);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, edit.after);
    // What reached the session, applied to what it had.
    const std::string path(doc->GetPathName());
    std::set<int> session(kBreakpointLines.begin(), kBreakpointLines.end());
    for (const std::string& call : debugger.calls) {
      const bool set = call.rfind("set ", 0) == 0;
      const size_t colon = call.rfind(':');
      ASSERT_EQ(call.substr(set ? 4 : 6, colon - (set ? 4 : 6)), path) << call;
      const int line = std::stoi(call.substr(colon + 1));
      if (set)
        session.insert(line);
      else
        session.erase(line);
    }
    EXPECT_EQ(std::vector<int>(session.begin(), session.end()), edit.after);
  }
}

// Closing with No to saving the edits takes their moves of the breakpoints
// back: the list holds the lines of the file as saved, also for marks set
// or taken away after the lines moved; saved edits keep them. Legend:
// Enter at the end of line 2 moves the marks of lines 3 and 6 to 4 and 7;
// then F9 on each of `toggled` (lines of the edited text), `typed` typed
// on the new line 3 first.
TEST_F(SourceViewTest, UnsavedEditsTakeTheirBreakpointMovesWithThem) {
  struct Case {
    const char* what;
    int answer;
    const char* typed;
    std::vector<int> toggled;
    std::vector<int> after;
  } const kCases[] = {
      {"No", IDNO, "", {}, {3, 6}},
      {"Yes", IDYES, "", {}, {4, 7}},
      {"No, a mark set on a moved line", IDNO, "", {6}, {3, 5, 6}},
      {"No, a moved mark taken away", IDNO, "", {7}, {3}},
      {"No, a mark on the line typed", IDNO, "x;", {3}, {3, 6}},
      {"Yes, a mark set on a moved line", IDYES, "", {6}, {4, 6, 7}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    g_breakpointList.RemoveAll();
    Load(kBreakpointText);
    buf->m_bAutoIndent = FALSE;
    for (int line : kBreakpointLines) {
      Put(line);
      Command(ID_TOGGLE_BREAKPOINT);
    }
    Put(2);
    view->m_nCaretColumn = 6;
    Type(std::string("\n") + c.typed);
    for (int line : c.toggled) {
      Put(line);
      Command(ID_TOGGLE_BREAKPOINT);
    }
    doc->SetModifiedFlag(TRUE);
    plat::PushMessageBoxAnswer(c.answer);
    ASSERT_TRUE(doc->SaveModified());
    std::vector<int> listed;
    for (POSITION pos = g_breakpointList.GetHeadPosition(); pos;)
      listed.push_back(g_breakpointList.GetNext(pos).line);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, c.after);
  }
}

// Line 70,000 of a 70,014-line file: the list, the session and the mark
// all name that line.
TEST_F(SourceViewTest, ABreakpointBeyondLine65535KeepsItsLine) {
  constexpr int kFileLines = 70014, kLine = 70000;
  std::string text;
  for (int i = 1; i <= kFileLines; ++i) text += "x" + std::to_string(i) + "\n";
  Load(text.c_str());
  FakeDebugger debugger;
  g_pSourceDebugPort = &debugger;
  Put(kLine);
  Command(ID_TOGGLE_BREAKPOINT);
  ASSERT_EQ(g_breakpointList.GetCount(), 1);
  EXPECT_EQ(g_breakpointList.GetHead().line, kLine);
  const std::string path(doc->GetPathName());
  EXPECT_EQ(debugger.calls, std::vector<std::string>{"set " + path + ":" + std::to_string(kLine)});
  Command(ID_SET_IP_TO_CURSOR);
  EXPECT_EQ(debugger.calls.back(), "ip " + path + ":" + std::to_string(kLine));
  view->ClearBreakpointMarks();
  view->MarkBreakpointLine(kLine);
  for (EditLine* l = buf->m_pLines; l != nullptr; l = l->next())
    EXPECT_EQ((l->flags & LINE_BREAKPOINT) != 0, l->lineNumber == kLine) << l->lineNumber;
}

TEST_F(SourceViewTest, CommandsReachTheMainWindow) {
  Load("int value;\n");
  Command(ID_WATCH_SELECTION);  // nothing selected: nothing sent
  Command(ID_RUN_TO_CURSOR);
  view->m_pCaretLine = buf->m_pLines;
  view->m_nCaretColumn = 4;
  view->StartSelection(SEL_STREAM);
  view->m_nCaretColumn = 9;
  view->UpdateSelection(TRUE);
  Command(ID_WATCH_SELECTION);
  ASSERT_EQ(frame->sent.size(), 2u);
  EXPECT_EQ(frame->sent[0].message, WM_RUN_TO_CURSOR);
  EXPECT_EQ(frame->sent[1].message, WM_WATCH_SELECTION);
  EXPECT_EQ(frame->sent[1].wParam, 0u);
  EXPECT_EQ(frame->sent[1].text, "value");
}

TEST_F(SourceViewTest, WheelMovesTheCaretThreeLines) {
  Load("1\n2\n3\n4\n5\n6\n7\n");
  view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(view->m_nCaretLine, 4);
  view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(view->m_nCaretLine, 1);
}

TEST_F(SourceViewTest, ContextMenuEntriesFollowTheSession) {
  Load("x\n");
  CMenu menu;
  menu.CreatePopupMenu();
  view->BuildContextMenu(&menu);
  ASSERT_EQ(menu.GetMenuItemCount(), 11);
  EXPECT_EQ(menu.GetMenuItemID(7), ID_RUN_TO_CURSOR);
  EXPECT_TRUE(menu.GetMenuState(ID_SET_IP_TO_CURSOR, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(menu.GetMenuState(ID_TOGGLE_BREAKPOINT, MF_BYCOMMAND) & MF_GRAYED);
  FakeDebugger debugger;
  debugger.running = TRUE;
  g_pSourceDebugPort = &debugger;
  CMenu second;
  second.CreatePopupMenu();
  view->BuildContextMenu(&second);
  EXPECT_FALSE(second.GetMenuState(ID_SET_IP_TO_CURSOR, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(second.GetMenuState(ID_TOGGLE_BREAKPOINT, MF_BYCOMMAND) & MF_GRAYED);
}

TEST(SourceDocument, LanguageByExtension) {
  struct Case {
    const char* path;
    const char* section;
  };
  const Case cases[] = {
      {"MAIN.CPP", "Editor\\C Files"},
      {"x.h", "Editor\\C Files"},
      {"boot.S", "Editor\\S Files"},
      {"a.ins", "Editor\\INS Files"},
      {"u.pas", "Editor\\PAS Files"},
      {"k.asm", "Editor\\ASM Files"},
      {"readme.txt", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(CMirt2Doc::SectionForPath(c.path)), c.section) << c.path;
}

// A save the folder refused names the folder as the reason; one that left
// the file half written names the copy that holds the old file.
TEST(SourceFileError, TheFolderRefusingOrTheCopyOfTheOldFileIsNamed) {
  const struct {
    int code;
    const char* keptCopy;
    const char* text;
  } cases[] = {
      {EDIT_FOLDER_READ_ONLY, nullptr,
       "/work/ro/ro.c\nThe folder /work/ro takes no new file, and no copy of the file could be kept while it "
       "is written in place: it was not saved."},
      {EDIT_OLD_FILE_KEPT, "/home/u/.mirt/Recovered/ro.c.saving-42",
       "/work/ro/ro.c\nThe file could not be written, nor its old text put back: the file as it was is kept "
       "in /home/u/.mirt/Recovered/ro.c.saving-42."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::string(SourceFileErrorText("/work/ro/ro.c", c.code, c.keptCopy)), c.text) << c.code;
}

TEST_F(SourceViewTest, DocumentListAndLines) {
  Load("first\nlast\n");
  const auto& open = CMirt2Doc::OpenDocuments();
  EXPECT_EQ(std::count(open.begin(), open.end(), doc), 0);  // loaded, not opened
  EXPECT_TRUE(doc->OnOpenDocument(doc->GetPathName()));
  EXPECT_EQ(std::count(open.begin(), open.end(), doc), 1);
  EXPECT_STREQ(doc->GetLineText(1), "first\n");            // the file's own line ends
  EXPECT_STREQ(doc->GetLineText(0), doc->GetLineText(3));  // the last line
  EXPECT_FALSE(doc->LoadSourceFile((dir + "/missing.c").c_str()));
  EXPECT_EQ(std::string(buf->m_strSection), "Editor\\C Files");
}

}  // namespace
}  // namespace view_test
