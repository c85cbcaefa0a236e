// Edits that free lines of the text (Delete and Backspace joining lines,
// Cut and Paste over lines, Undo and Redo of those) while windows on the
// document show or hold those lines: the window edited in, a second window
// on the same document and the two panes of a split window each have their
// top line, caret and selection on the line freed. Each window is painted
// after the edit (a window that kept the freed line would paint it: under
// the address sanitizer that is a fault at once), and each keeps lines of
// the text, at their numbers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui_test_support.h"
#include "view_fixture.h"

namespace view_test {
namespace {

constexpr int kLines = 40;

class LinesFreedTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    std::string text;
    for (int i = 1; i <= kLines; ++i) text += "row " + std::to_string(i) + "\n";
    Load(text);
    buf->m_bAutoIndent = FALSE;
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    // A second window on the document.
    second = ui_test::MakeTop(300, 200);
    other = new CMirt2View;
    ASSERT_TRUE(other->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 300, 200),
                              CWnd::FromHandle(second), AFX_IDW_PANE_FIRST));
    doc->AddView(other);
    other->OnInitialUpdate();
    // A window split in two rows, each pane with its own top line.
    third = ui_test::MakeTop(300, 300);
    splitter = new CSplitterWnd;
    ASSERT_TRUE(splitter->CreateStatic(CWnd::FromHandle(third), 2, 1));
    for (int row = 0; row < 2; ++row) {
      ASSERT_TRUE(splitter->CreateView(row, 0, RUNTIME_CLASS(CMirt2View), CSize(300, 150), &context));
      auto* pane = static_cast<CMirt2View*>(splitter->GetPane(row, 0));
      pane->OnInitialUpdate();
      panes.push_back(pane);
    }
    splitter->MoveWindow(0, 0, 300, 300);
  }
  void TearDown() override {
    if (splitter != nullptr) splitter->DestroyWindow();
    delete splitter;
    if (third != nullptr) ::DestroyWindow(third);
    if (second != nullptr) ::DestroyWindow(second);
    ViewTest::TearDown();
  }

  void Put(CMirt2View* v, int line, int column) {
    v->m_pCaretLine = buf->GetLine(line);
    v->m_nCaretLine = line;
    v->m_nCaretColumn = column;
  }
  void Select(CMirt2View* v, int line1, int column1, int line2, int column2) {
    Put(v, line1, column1);
    v->StartSelection(SEL_STREAM);
    Put(v, line2, column2);
    v->UpdateSelection(FALSE);
  }
  // The other windows show and hold line n: their top line and caret on
  // it, and in one pane a selection that ends on it.
  void OthersOn(int n) {
    for (CMirt2View* v : Others()) {
      v->SetTopLine(n, FALSE);
      Put(v, n, 2);
    }
    Select(panes[1], n > 1 ? n - 1 : n, 0, n, 3);
  }
  std::vector<CMirt2View*> Others() { return {other, panes[0], panes[1]}; }

  bool IsLine(const EditLine* line) {
    for (EditLine* l = buf->m_pLines; l != nullptr; l = l->next())
      if (l == line) return true;
    return false;
  }
  // Every window paints, and keeps lines of the text at their numbers.
  void ExpectWindowsOnTheText(const char* what) {
    SCOPED_TRACE(what);
    Pump();
    for (CMirt2View* v : {view, other, panes[0], panes[1]}) {
      ::UpdateWindow(v->m_hWnd);
      ASSERT_TRUE(IsLine(v->m_pTopLine));
      ASSERT_TRUE(IsLine(v->m_pCaretLine));
      EXPECT_EQ(v->m_nTopLine, v->m_pTopLine->lineNumber);
      EXPECT_EQ(v->m_nCaretLine, v->m_pCaretLine->lineNumber);
      if (v->HasSelection()) {
        EXPECT_TRUE(IsLine(v->m_pSelStartLine));
        EXPECT_TRUE(IsLine(v->m_pSelEndLine));
      }
    }
  }

  HWND second = nullptr;
  HWND third = nullptr;
  CMirt2View* other = nullptr;
  CSplitterWnd* splitter = nullptr;
  std::vector<CMirt2View*> panes;
};

TEST_F(LinesFreedTest, EveryWindowLetsGoOfALineAnEditFrees) {
  // Legend: the edit; the line it frees; what is done in the window edited
  // in before the others are put on that line, and the edit itself.
  const struct {
    const char* what;
    int freed;
    std::function<void()> before;
    std::function<void()> edit;
  } kEdits[] = {
      {"Delete at a line's end, the next line at the window's top", 2,
       [this] {
         Put(view, 1, 0);
         Command(ID_EDIT_END);
         view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
         ASSERT_EQ(view->m_nTopLine, 2);
       },
       [this] { Command(ID_EDIT_ERASE); }},
      {"Backspace at the start of the window's top line", 5,
       [this] {
         view->SetTopLine(5, FALSE);
         Put(view, 5, 0);
       },
       [this] { Command(ID_EDIT_BACKSPACE); }},
      {"Cut of lines", 6,
       [this] {
         view->SetTopLine(6, FALSE);
         Select(view, 3, 2, 8, 1);
       },
       [this] { Command(ID_EDIT_CUT_TEXT); }},
      {"Paste over lines", 9,
       [this] {
         SetClipboard("one\ntwo");
         view->SetTopLine(9, FALSE);
         Select(view, 8, 1, 11, 2);
       },
       [this] { Command(ID_EDIT_PASTE_TEXT); }},
      {"Undo of Enter", 13,
       [this] {
         Put(view, 12, 3);
         Type("\n");
       },
       [this] { Command(ID_EDIT_UNDO_TEXT); }},
      {"Undo of a paste of lines", 16,
       [this] {
         SetClipboard("a\nb\nc\n");
         Put(view, 15, 0);
         Command(ID_EDIT_PASTE_TEXT);
         view->SetTopLine(16, FALSE);
       },
       [this] { Command(ID_EDIT_UNDO_TEXT); }},
      {"Redo of a deletion of lines", 20,
       [this] {
         Select(view, 19, 0, 22, 0);
         Command(ID_EDIT_ERASE);
         Command(ID_EDIT_UNDO_TEXT);
         view->SetTopLine(20, FALSE);
       },
       [this] { Command(ID_EDIT_REDO_TEXT); }},
      {"Redo of Backspace at a line's start", 25,
       [this] {
         Put(view, 25, 0);
         Command(ID_EDIT_BACKSPACE);
         Command(ID_EDIT_UNDO_TEXT);
         view->SetTopLine(25, FALSE);
       },
       [this] { Command(ID_EDIT_REDO_TEXT); }},
  };
  for (const auto& e : kEdits) {
    SCOPED_TRACE(e.what);
    e.before();
    ExpectWindowsOnTheText("before the edit");
    const int lines = buf->m_nLineCount;
    OthersOn(e.freed);
    e.edit();
    EXPECT_LT(buf->m_nLineCount, lines);  // the edit freed lines
    ExpectWindowsOnTheText("after the edit");
    // Scrolled and typed into, each window stays on the text.
    for (CMirt2View* v : Others()) {
      v->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
      v->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    }
    ExpectWindowsOnTheText("after scrolling");
  }
}

}  // namespace
}  // namespace view_test
