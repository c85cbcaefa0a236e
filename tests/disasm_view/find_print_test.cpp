// The disassembly window's find dialog driven through its registered
// message (regular expressions, backwards, Mark All, Replace All on the
// read-only text), drops, printing of the bounded region, and two panes of
// a splitter.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/afx/afx_test_support.h"
#include "disasm/view/disass_find_dlg.h"
#include "platform/afx/printinfo.h"
#include "platform/ui/afxole.h"
#include "tests/disasm_view/disview_fixture.h"

namespace disview_test {
namespace {

constexpr UINT kCmdFind = 57636;
constexpr UINT kCmdReplace = 57641;

class DisviewFindTest : public DisviewTest {
 protected:
  OEFindDlg* Open(UINT command) {
    Command(command);
    OEFindDlg* d = command == kCmdReplace ? view->m_pReplaceDialog : view->m_pFindDialog;
    EXPECT_NE(d, nullptr);
    return d;
  }
  void Press(OEFindDlg* d, int id) { ui_test::PressButton(d->m_hWnd, id); }
  std::vector<std::string> Messages() { return ui_test::TakeMessageBoxTexts(); }
};

// Code of "int 21" every 16 bytes and NOPs between.
std::vector<BYTE> IntCode() {
  constexpr size_t kIntEvery = 16;
  std::vector<BYTE> code(kCodeBytes, kNop);
  for (size_t i = 0; i + 1 < code.size(); i += kIntEvery) {
    code[i] = 0xCD;
    code[i + 1] = 0x21;
  }
  return code;
}

TEST_F(DisviewFindTest, ARegularExpressionFoundBackwards) {
  StartSession(IntCode());
  int first = ShowCode();
  constexpr int kDown = 20;
  view->GoToLine(first + kDown);
  OEFindDlg* d = Open(kCmdFind);
  d->SetDlgItemText(IDC_FIND_TEXT, "i.t");
  d->CheckDlgButton(IDC_FIND_REGEX, BST_CHECKED);
  d->CheckDlgButton(IDC_DISASS_FIND_UP, BST_CHECKED);
  d->CheckDlgButton(IDC_DISASS_FIND_DOWN, BST_UNCHECKED);
  Press(d, IDOK);
  ASSERT_TRUE(view->m_bSelection);
  EXPECT_EQ(view->SelectionClipText(), "int");
  // The int before the caret: the one at 0x1010 (line 15 of the code).
  EXPECT_EQ(std::strtoul(view->m_pCaretLine->text, nullptr, 16), kCodeBase + 0x10);
  EXPECT_TRUE(Messages().empty());
  // The search text heads the history.
  EXPECT_STREQ(plat::Profile::App().GetProfileString("Settings\\Find", "Find1", ""), "i.t");
}

TEST_F(DisviewFindTest, TheDialogsAreTheDisassemblysOwn) {
  StartSession();
  ShowCode();
  // Legend: the command, the template's caption, a control only it has.
  const struct {
    UINT command;
    const char* caption;
    int own;
  } kDialogs[] = {{kCmdFind, "Find", IDC_FIND_MARK_ALL}, {kCmdReplace, "Replace", IDC_FIND_REPLACE_ALL}};
  for (const auto& k : kDialogs) {
    OEFindDlg* d = Open(k.command);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(dynamic_cast<DisassOEFindDlg*>(d), nullptr);
    CString caption;
    d->GetWindowText(caption);
    EXPECT_STREQ(caption, k.caption);
    EXPECT_NE(::GetDlgItem(d->m_hWnd, k.own), nullptr);
    for (int id : {IDC_DISASS_FIND_MATCH_CASE, IDC_DISASS_FIND_UP, IDC_DISASS_FIND_HIDDEN_TEXT})
      EXPECT_NE(::GetDlgItem(d->m_hWnd, id), nullptr) << id;
    EXPECT_EQ(::GetDlgItem(d->m_hWnd, IDC_FIND_MATCH_CASE), nullptr);
    // Find Next is on although the common dialog's own search edit is absent.
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d->m_hWnd, IDOK)));
    Press(d, IDCANCEL);
    EXPECT_EQ(view->m_pFindDialog, nullptr);
    EXPECT_EQ(view->m_pReplaceDialog, nullptr);
  }
}

// Code at kCodeBase up to the end of the 1 MB: NOPs, with an instruction
// at each of the given offsets.
std::vector<BYTE> CodeWith(const std::vector<BYTE>& instruction, const std::vector<DWORD>& offsets) {
  constexpr size_t kToMemoryEnd = CMemAddrList::kMemoryEnd - kCodeBase;
  std::vector<BYTE> code(kToMemoryEnd, kNop);
  for (DWORD at : offsets) std::copy(instruction.begin(), instruction.end(), code.begin() + at);
  return code;
}

TEST_F(DisviewFindTest, MarkAllBookmarksTheMatchingLinesOfTheWholeText) {
  constexpr DWORD kLastInt = CMemAddrList::kMemoryEnd - kCodeBase - 2;
  constexpr DWORD kFarPushes = 0x80000;
  std::vector<DWORD> every16;
  for (DWORD at = 0; at + 1 < kCodeBytes; at += 16) every16.push_back(at);
  // Legend: the row, the word, its instruction's bytes, the offsets from
  // kCodeBase of the instructions that hold it (NOPs elsewhere).
  const struct {
    const char* name;
    const char* word;
    std::vector<BYTE> instruction;
    std::vector<DWORD> offsets;
  } kRows[] = {
      {"an int every 16 bytes near the caret", "int", {0xCD, 0x21}, every16},
      {"an int at the caret and one at the end of the 1 MB", "int", {0xCD, 0x21}, {0, kLastInt}},
      {"one-byte pushes in a row far below",
       "push",
       {0x50},
       {kFarPushes, kFarPushes + 1, kFarPushes + 2, kFarPushes + 3}},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    StartSession(CodeWith(row.instruction, row.offsets));
    ShowCode();
    OEFindDlg* d = Open(kCmdFind);
    d->SetDlgItemText(IDC_FIND_TEXT, row.word);
    Press(d, IDC_FIND_MARK_ALL);
    EXPECT_EQ(view->m_pFindDialog, nullptr);
    ASSERT_EQ(view->m_bookmarks.Count(), static_cast<int>(row.offsets.size()));
    // The caret is on the first bookmark; each bookmark is on the line of
    // one of the instructions, in order, and the lines held around it are
    // flagged as marked where they hold the word.
    EXPECT_EQ(view->m_nCaretLine, view->m_bookmarks.Next(0, BookmarkWrap::kNo));
    int line = 0;
    for (DWORD offset : row.offsets) {
      line = view->m_bookmarks.Next(line, BookmarkWrap::kNo);
      EditLine* marked = view->LineAt(line);
      ASSERT_NE(marked, nullptr);
      EXPECT_EQ(std::strtoul(marked->text, nullptr, 16), kCodeBase + offset) << marked->text;
      EXPECT_NE(std::strstr(marked->text, row.word), nullptr) << marked->text;
      for (EditLine* l = view->m_window.m_pLines; l != nullptr; l = l->next()) {
        bool hasWord = std::strstr(l->text, row.word) != nullptr;
        EXPECT_EQ((l->flags & LINE_BOOKMARK) != 0, hasWord) << l->lineNumber;
      }
    }
    EXPECT_TRUE(Messages().empty());
  }
}

// Code far below the first line: NOPs, then "int 21" past any window of
// lines the view holds.
std::vector<BYTE> FarIntCode() {
  constexpr size_t kFar = 0x20000;
  std::vector<BYTE> code(kFar + 2, kNop);
  code[kFar] = 0xCD;
  code[kFar + 1] = 0x21;
  return code;
}
constexpr DWORD kFarInt = kCodeBase + 0x20000;

TEST_F(DisviewFindTest, FindNextInTheFindDialogReachesTheWholeTextAndCloses) {
  StartSession(FarIntCode());
  ShowCode();
  OEFindDlg* d = Open(kCmdFind);
  d->SetDlgItemText(IDC_FIND_TEXT, "int");
  Press(d, IDOK);
  ASSERT_TRUE(view->m_bSelection);
  EXPECT_EQ(view->SelectionClipText(), "int");
  EXPECT_EQ(std::strtoul(view->m_pCaretLine->text, nullptr, 16), kFarInt);
  EXPECT_GT(view->m_nCaretLine - LineOf(kCodeBase), 2 * DisassEditCore<CView>::kWalkWindow);
  EXPECT_GE(view->m_nCaretLine, view->m_nTopLine);
  EXPECT_LT(view->m_nCaretLine, view->m_nTopLine + view->GetLinesPerPage());
  // A match ends the Find dialog; the search text heads the history.
  EXPECT_EQ(view->m_pFindDialog, nullptr);
  EXPECT_STREQ(plat::Profile::App().GetProfileString("Settings\\Find", "Find1", ""), "int");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DisviewFindTest, FindNextPressesInTheFindDialogNeverFinish) {
  StartSession(IntCode());
  ShowCode();
  plat::Profile::App().WriteProfileInt("Settings\\Find", "Wrap search", 1);
  // Each press opens the dialog again, as a person would, and finds the
  // next int; wrapping round to the first is no end of a sequence.
  constexpr int kInts = kCodeBytes / 16;
  for (int i = 0; i <= kInts; ++i) {
    OEFindDlg* d = Open(kCmdFind);
    ASSERT_NE(d, nullptr);
    d->SetDlgItemText(IDC_FIND_TEXT, "int");
    d->CheckDlgButton(IDC_FIND_WRAP, BST_CHECKED);
    Press(d, IDOK);
    ASSERT_EQ(view->m_pFindDialog, nullptr) << i;
    ASSERT_EQ(view->SelectionClipText(), "int") << i;
  }
  EXPECT_EQ(view->m_nCaretLine, LineOf(kCodeBase));  // round to the first again
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DisviewFindTest, AReplaceSequenceThatComesRoundIsFinished) {
  constexpr int kInts = kCodeBytes / 16;
  StartSession(IntCode());
  ShowCode();
  OEFindDlg* d = Open(kCmdReplace);
  d->SetDlgItemText(IDC_FIND_TEXT, "int");
  d->CheckDlgButton(IDC_FIND_WRAP, BST_CHECKED);
  // Every int once, then round to the first: the sequence ends there.
  for (int i = 0; i < kInts; ++i) {
    Press(d, IDOK);
    ASSERT_EQ(view->SelectionClipText(), "int") << i;
  }
  EXPECT_TRUE(Messages().empty());
  Press(d, IDOK);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Finished searching for 'int'."});
  EXPECT_EQ(view->m_pReplaceDialog, nullptr);
}

// Every search command of the disassembly decides a pattern of nested
// repeats on its short lines: nothing matches, and it says so, never that
// the pattern is too complex.
TEST_F(DisviewFindTest, EverySearchCommandDecidesNestedRepeatsOnItsShortLines) {
  // Every way to cut the text before an "int" in pieces of one and two
  // characters, three times over, fails at "$".
  constexpr auto kRunaway = "(.|..)*(.|..)*(.|..)*int$";
  const std::string kNotFound = std::string("The string '") + kRunaway + "' was not found.";
  std::vector<BYTE> code(kCodeBytes, kNop);
  code[0x20] = 0xCD;  // one int 21
  code[0x21] = 0x21;
  enum Search { kFind, kFindUp, kFindNextKey, kMarkAll, kReplace, kReplaceAll };
  const std::vector<std::string> kMissed{kNotFound};
  // Legend: the command run with kRunaway, the messages it shows (Mark All
  // marks nothing, silently).
  const struct {
    const char* name;
    Search command;
    std::vector<std::string> messages;
  } kCases[] = {
      {"Find", kFind, kMissed},   {"Find up", kFindUp, kMissed},  {"F3", kFindNextKey, kMissed},
      {"Mark All", kMarkAll, {}}, {"Replace", kReplace, kMissed}, {"Replace All", kReplaceAll, kMissed},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StartSession(code);
    ShowCode();
    auto& profile = plat::Profile::App();
    if (c.command == kFindNextKey) {
      profile.WriteProfileString("Settings\\Find", "Find1", kRunaway);
      profile.WriteProfileInt("Settings\\Find", "Regular expressions", 1);
      profile.WriteProfileInt("Settings\\Find", "Wrap search", 1);
      Command(kCmdFindNext);
    } else {
      const bool replace = c.command == kReplace || c.command == kReplaceAll;
      OEFindDlg* d = Open(replace ? kCmdReplace : kCmdFind);
      ASSERT_NE(d, nullptr);
      d->SetDlgItemText(IDC_FIND_TEXT, kRunaway);
      if (replace) d->SetDlgItemText(IDC_FIND_REPLACE_TEXT, "x");
      d->CheckDlgButton(IDC_FIND_REGEX, BST_CHECKED);
      d->CheckDlgButton(IDC_FIND_WRAP, BST_CHECKED);
      d->CheckDlgButton(IDC_DISASS_FIND_UP, c.command == kFindUp ? BST_CHECKED : BST_UNCHECKED);
      d->CheckDlgButton(IDC_DISASS_FIND_DOWN, c.command == kFindUp ? BST_UNCHECKED : BST_CHECKED);
      const int button = c.command == kMarkAll      ? IDC_FIND_MARK_ALL
                         : c.command == kReplace    ? IDC_FIND_REPLACE
                         : c.command == kReplaceAll ? IDC_FIND_REPLACE_ALL
                                                    : IDOK;
      Press(d, button);
    }
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_FALSE(view->m_bSelection);
    EXPECT_EQ(view->m_bookmarks.Count(), 0);
    if (view->m_pFindDialog != nullptr) Press(view->m_pFindDialog, IDCANCEL);
    if (view->m_pReplaceDialog != nullptr) Press(view->m_pReplaceDialog, IDCANCEL);
  }
}

TEST_F(DisviewFindTest, FindNextWithoutASearchTextOpensTheFindDialog) {
  StartSession();
  ShowCode();
  Command(kCmdFindNext);
  EXPECT_NE(view->m_pFindDialog, nullptr);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DisviewFindTest, ReplaceAllWithoutAMatchSaysNotFound) {
  StartSession(IntCode());
  ShowCode();
  OEFindDlg* d = Open(kCmdReplace);
  d->SetDlgItemText(IDC_FIND_TEXT, "zzqq");
  d->SetDlgItemText(IDC_FIND_REPLACE_TEXT, "xx");
  Press(d, IDC_FIND_REPLACE_ALL);
  EXPECT_EQ(Messages(), std::vector<std::string>{"The string 'zzqq' was not found."});
  if (view->m_pReplaceDialog != nullptr) Press(view->m_pReplaceDialog, IDCANCEL);
}

TEST_F(DisviewFindTest, CopyWithoutASelectionSaysSoAndLeavesTheClipboard) {
  constexpr auto kKept = "kept";
  StartSession();
  ShowCode();
  ASSERT_TRUE(::OpenClipboard(view->m_hWnd));
  ::EmptyClipboard();
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, std::strlen(kKept) + 1);
  std::strcpy(static_cast<char*>(::GlobalLock(block)), kKept);
  ::GlobalUnlock(block);
  ::SetClipboardData(CF_TEXT, block);
  ::CloseClipboard();
  ASSERT_FALSE(view->m_bSelection);
  EXPECT_EQ(view->DoError(view->CopySelection(), FALSE), 21004);
  Command(ID_EDIT_COPY_TEXT);
  EXPECT_EQ(Clipboard(), kKept);
}

TEST_F(DisviewFindTest, ReplaceAllSaysTheTextIsReadOnly) {
  StartSession(IntCode());
  ShowCode();
  OEFindDlg* d = Open(kCmdReplace);
  d->SetDlgItemText(IDC_FIND_TEXT, "nop");
  d->SetDlgItemText(IDC_FIND_REPLACE_TEXT, "xx");
  Press(d, IDC_FIND_REPLACE_ALL);
  EXPECT_EQ(Messages(), std::vector<std::string>{"The file is read only."});
  EXPECT_NE(std::strstr(view->LineAt(view->m_nTopLine + 2)->text, "nop"), nullptr);
  if (view->m_pReplaceDialog != nullptr) Press(view->m_pReplaceDialog, IDCANCEL);
}

// Replace on the read-only text: the first press finds a match and says
// the text cannot change, and so does every press after it.
TEST_F(DisviewFindTest, ReplaceSaysTheTextIsReadOnly) {
  constexpr auto kReadOnly = "The file is read only.";
  StartSession(IntCode());
  ShowCode();
  OEFindDlg* d = Open(kCmdReplace);
  d->SetDlgItemText(IDC_FIND_TEXT, "int");
  d->SetDlgItemText(IDC_FIND_REPLACE_TEXT, "xx");
  Press(d, IDC_FIND_REPLACE);
  EXPECT_EQ(Messages(), std::vector<std::string>{kReadOnly});
  EXPECT_EQ(view->SelectionClipText(), "int");
  const int line = view->m_nCaretLine;
  Press(d, IDC_FIND_REPLACE);
  EXPECT_EQ(Messages(), std::vector<std::string>{kReadOnly});
  EXPECT_EQ(view->m_nCaretLine, line);
  if (view->m_pReplaceDialog != nullptr) Press(view->m_pReplaceDialog, IDCANCEL);
}

// An open Replace dialog does not stop Find Next: it finds the next match.
TEST_F(DisviewFindTest, FindNextWithTheReplaceDialogOpenFindsTheNext) {
  StartSession(IntCode());
  ShowCode();
  OEFindDlg* d = Open(kCmdReplace);
  d->SetDlgItemText(IDC_FIND_TEXT, "int");
  Press(d, IDOK);
  ASSERT_EQ(view->SelectionClipText(), "int");
  const int first = view->m_nCaretLine;
  Command(kCmdFindNext);
  EXPECT_GT(view->m_nCaretLine, first);
  EXPECT_EQ(view->SelectionClipText(), "int");
  EXPECT_NE(view->m_pReplaceDialog, nullptr);
  EXPECT_TRUE(Messages().empty());
  if (view->m_pReplaceDialog != nullptr) Press(view->m_pReplaceDialog, IDCANCEL);
}

std::shared_ptr<const OleFormats> TextData(const char* s) {
  auto f = std::make_shared<OleFormats>();
  f->items.push_back({CF_TEXT, std::vector<unsigned char>(s, s + std::strlen(s) + 1)});
  return f;
}

TEST_F(DisviewTest, DropsOnTheReadOnlyTextAreRefused) {
  StartSession();
  int first = ShowCode();
  CPoint cell(view->m_nMarginWidth + 4 * view->m_nCharWidth, view->m_nLineHeight + 1);
  DROPEFFECT effect =
      mirt_ui::DropOn(view->m_hWnd, TextData("xyz"), cell, 0, DROPEFFECT_COPY | DROPEFFECT_MOVE);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  EXPECT_EQ(std::strstr(view->LineAt(first + 1)->text, "xyz"), nullptr);
}

class DisviewPrintTest : public DisviewTest {
 protected:
  // Lays out a print job on a bitmap at the screen's resolution and prints
  // its first page.
  QImage PrintFirstPage(CPrintInfo& info) {
    constexpr int kPageWidth = 600, kPageHeight = 400;
    return afx_test::PrintViewPage(view, info, 1, kPageWidth, kPageHeight);
  }
};

TEST_F(DisviewPrintTest, PrintingAllCoversTheListedRegionNotTheAddressSpace) {
  StartSession();
  int first = ShowCode();
  view->m_bPrintSelection = FALSE;
  CPrintInfo info;
  QImage page = PrintFirstPage(info);
  page.save(QString::fromStdString(mirt_test::PicturePath("disasm_view_printed_page")));
  ASSERT_FALSE(view->m_pageStarts.empty());
  EXPECT_LE(view->m_pageStarts.front().line, first);
  EXPECT_LT(view->m_nPrintLastLine - view->m_pageStarts.front().line, CMemAddrList::kLineCount / 100);
  for (PageStart start : view->m_pageStarts)
    EXPECT_TRUE(g_pMemAddrList->IsLineInMemory(start.line)) << start.line;
  bool ink = false;
  for (int y = 0; y < page.height() && !ink; ++y) {
    for (int x = 0; x < page.width() && !ink; ++x) ink = qGray(page.pixel(x, y)) < 128;
  }
  EXPECT_TRUE(ink);
}

TEST_F(DisviewPrintTest, PrintingTheSelectionStopsBeforeAnEndAtColumnZero) {
  StartSession();
  int first = ShowCode();
  constexpr int kLines = 3;
  view->GoToLine(first);
  view->StartSelection(SEL_STREAM);
  view->m_pCaretLine = view->LineAt(first + kLines);
  view->m_nCaretLine = first + kLines;
  view->m_nCaretColumn = 0;
  view->UpdateSelection(FALSE);
  view->m_bPrintSelection = TRUE;
  CPrintInfo info;
  PrintFirstPage(info);
  ASSERT_EQ(view->m_pageStarts.size(), 1u);
  EXPECT_EQ(view->m_pageStarts.front().line, first);
  EXPECT_EQ(view->m_nPrintLastLine, first + kLines - 1);
}

TEST_F(DisviewPrintTest, PrintingTheSelectionWritesAPdf) {
  StartSession();
  int first = ShowCode();
  constexpr int kLines = 150;
  view->GoToLine(first);
  view->StartSelection(SEL_STREAM);
  view->m_pCaretLine = view->LineAt(first + kLines);
  view->m_nCaretLine = first + kLines;
  view->m_nCaretColumn = 4;
  view->UpdateSelection(FALSE);
  const std::string target = mirt_test::MakeTempDir("print") + "/disasm_view_print.pdf";
  std::remove(target.c_str());
  afx_test::PrintJobsTo(target);
  Command(ID_FILE_PRINT);
  afx_test::PrintJobsTo("");
  std::string bytes = mirt_test::ReadFile(target);
  ASSERT_GT(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 4), "%PDF");
  EXPECT_TRUE(view->m_bPrintSelection);
  EXPECT_GT(view->m_pageStarts.size(), 1u);
  EXPECT_EQ(view->m_nPrintLastLine, first + kLines);
}

TEST_F(DisviewTest, PanesOfASplitterRowShareTheirTopLine) {
  StartSession();
  view->OnInitialUpdate();
  auto* splitter = new CSplitterWnd;
  ASSERT_TRUE(splitter->CreateStatic(CWnd::FromHandle(top), 1, 2));
  CCreateContext context;
  context.m_pCurrentDoc = doc;
  ASSERT_TRUE(splitter->CreateView(0, 0, RUNTIME_CLASS(CDisview0View), CSize(200, 200), &context));
  auto* left = static_cast<CDisview0View*>(splitter->GetPane(0, 0));
  left->OnInitialUpdate();
  ASSERT_TRUE(left->GoToAddress(kCodeBase));
  ASSERT_TRUE(splitter->CreateView(0, 1, RUNTIME_CLASS(CDisview0View), CSize(200, 200), &context));
  auto* right = static_cast<CDisview0View*>(splitter->GetPane(0, 1));
  right->OnInitialUpdate();
  splitter->MoveWindow(0, 0, 400, 200);
  splitter->SetActivePane(0, 0, left);
  EXPECT_EQ(right->m_nTopLine, left->m_nTopLine);  // taken from the neighbour
  left->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  EXPECT_EQ(right->m_nTopLine, left->m_nTopLine);
  // Each pane holds its own line records, with the same text.
  EXPECT_NE(right->m_pTopLine, left->m_pTopLine);
  EXPECT_STREQ(right->m_pTopLine->text, left->m_pTopLine->text);
  splitter->DestroyWindow();
  delete splitter;
}

}  // namespace
}  // namespace disview_test
