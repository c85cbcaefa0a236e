// Column blocks through the view, with undo and redo: the cells shown
// selected are what Cut and Delete take, tabs included; undo gives back the
// text before byte for byte, redo the text after; the modified flag and the
// title's mark follow the text. A differential run drives random commands
// against a model of the text, then undoes to the start and redoes to the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/clipboard.h"
#include "platform/ui/globalmem.h"
#include "editor/textsearch.h"
#include "view_fixture.h"

namespace view_test {
namespace {

constexpr int kTab = 4;

// The model: a line's content with the cells [left, right) taken out, a tab
// cut by an edge leaving blanks for its cells outside.
std::string ModelWithoutCells(const std::string& line, int left, int right) {
  std::string out;
  int column = 0;
  for (char c : line) {
    const int width = c == '\t' ? kTab - column % kTab : 1;
    int outside = 0;
    for (int cell = column; cell < column + width; ++cell) outside += cell < left || cell >= right ? 1 : 0;
    if (outside == width)
      out.push_back(c);
    else
      out.append(outside, ' ');
    column += width;
  }
  return out;
}

// Lines of an LF text, each without its line end.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      if (i < text.size() || start < text.size()) lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines, bool endsWithLineEnd) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    out += lines[i];
    if (i + 1 < lines.size() || endsWithLineEnd) out += '\n';
  }
  return out;
}

class ColumnUndoTest : public ViewTest {
 protected:
  void Put(int line, int column) {
    view->m_pCaretLine = buf->GetLine(line);
    view->m_nCaretLine = line;
    view->m_nCaretColumn = column;
  }
  void SelectColumns(int line1, int column1, int line2, int column2) {
    Put(line1, column1);
    view->StartSelection(SEL_COLUMN);
    Put(line2, column2);
    view->UpdateSelection(TRUE);
  }
  std::string Clipboard() {
    std::string out;
    if (!::OpenClipboard(view->m_hWnd)) return out;
    if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
      out = static_cast<const char*>(::GlobalLock(h));
      ::GlobalUnlock(h);
    }
    ::CloseClipboard();
    return out;
  }
  // A text loaded as if opened anew: no history, nothing modified.
  void Open(const std::string& text, const char* name) {
    Load(text, name);
    buf->FreeUndo();
    buf->SetModified(FALSE);
    ASSERT_TRUE(buf->IsAtSavedState());
  }
  std::string Title() { return static_cast<const char*>(doc->GetTitle()); }
  bool Modified() { return buf->IsModified() != FALSE; }
};

TEST_F(ColumnUndoTest, CutOverTabIndentedLinesTakesTheSelectedCellsAndUndoGivesThemBack) {
  constexpr auto kText = "    int a;\n\tif (a) {\n\t\tb = 1;\n";
  Open(kText, "col.c");
  SelectColumns(1, 0, 3, 3);
  Command(ID_EDIT_CUT_TEXT);
  EXPECT_EQ(Clipboard(), "*SECEdit Column Block*\r\n   \r\n   \r\n   ");
  // Shown as " int a;", " if (a) {" and "    b = 1;": only the three cells went.
  EXPECT_EQ(Text(), " int a;\n if (a) {\n \tb = 1;\n");
  EXPECT_TRUE(Modified());
  EXPECT_EQ(Title(), "col.c *");
  Command(ID_EDIT_UNDO_TEXT);
  EXPECT_EQ(Text(), kText);
  EXPECT_FALSE(Modified());
  EXPECT_EQ(Title(), "col.c");
  Command(ID_EDIT_REDO_TEXT);
  EXPECT_EQ(Text(), " int a;\n if (a) {\n \tb = 1;\n");
  EXPECT_EQ(Title(), "col.c *");
  Command(ID_EDIT_UNDO_TEXT);
  Put(1, 0);
  Type("x");
  EXPECT_EQ(Title(), "col.c *");  // marked once, never twice
}

TEST_F(ColumnUndoTest, UndoOfABlockPastedPastTheEndsTakesThePaddingAndTheAddedLine) {
  constexpr auto kText = "abcdef\nabcdef\nx";
  Open(kText, "col.c");
  SelectColumns(1, 2, 2, 4);
  Command(ID_EDIT_COPY_TEXT);
  view->ClearSelection(FALSE);  // as the click on line 3 does
  Put(3, 1);
  Command(ID_EDIT_PASTE_TEXT);
  const std::string pasted = Text();
  EXPECT_EQ(pasted, "abcdef\nabcdef\nxcd\n cd\n");
  Command(ID_EDIT_UNDO_TEXT);
  EXPECT_EQ(Text(), kText);
  EXPECT_FALSE(Modified());
  Command(ID_EDIT_REDO_TEXT);
  EXPECT_EQ(Text(), pasted);
  // A cut on a short line: undo gives the line back, redo the cut line.
  Open("abcdef\nab\n", "short.c");
  SelectColumns(1, 2, 2, 5);
  Command(ID_EDIT_CUT_TEXT);
  EXPECT_EQ(Text(), "abf\nab\n");
  Command(ID_EDIT_UNDO_TEXT);
  EXPECT_EQ(Text(), "abcdef\nab\n");
  Command(ID_EDIT_REDO_TEXT);
  EXPECT_EQ(Text(), "abf\nab\n");
}

// Random commands of the view, column ones checked against the model after
// each step; then undo must pass back through the texts seen, in order, to
// the loaded text (unmodified again), and redo forward to the last one.
TEST_F(ColumnUndoTest, RandomCommandsUndoToTheStartAndRedoToTheEnd) {
  constexpr auto kText = "    int a;\n\tif (a) {\n\t\tb = (1);\n\t}\nend\n\n  x\ty\tz\n";
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Open(kText, "diff.c");
    buf->m_bAutoIndent = FALSE;
    std::mt19937 random(seed);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<std::string> seen{Text()};
    for (int step = 0; step < 60; ++step) {
      const std::string before = Text();
      const int lines = buf->Renumber(buf->m_pLines);
      const int line1 = 1 + pick(lines), line2 = 1 + pick(lines);
      const int column1 = pick(14), column2 = pick(14);
      switch (pick(8)) {
        case 0:
        case 1: {  // column Cut or Delete, against the model
          SelectColumns(line1, column1, line2, column2);
          Command(pick(2) == 0 ? ID_EDIT_CUT_TEXT : ID_EDIT_ERASE);
          std::vector<std::string> model = SplitLines(before);
          const int top = std::min(line1, line2), bottom = std::max(line1, line2);
          for (int l = top; l <= bottom && l <= static_cast<int>(model.size()); ++l)
            model[l - 1] =
                ModelWithoutCells(model[l - 1], std::min(column1, column2), std::max(column1, column2));
          ASSERT_EQ(Text(), JoinLines(model, !before.empty() && before.back() == '\n'))
              << "step " << step << " columns " << column1 << "-" << column2 << " lines " << top << "-"
              << bottom;
          break;
        }
        case 2: {  // column copy, pasted elsewhere
          SelectColumns(line1, column1, line2, column2);
          Command(ID_EDIT_COPY_TEXT);
          view->ClearSelection(FALSE);
          Put(1 + pick(lines), pick(14));
          Command(ID_EDIT_PASTE_TEXT);
          break;
        }
        case 3: {  // typing at a place in the text
          Put(line1, std::min(column1, view->EndColumn(buf->GetLine(line1))));
          Type(std::string(1, static_cast<char>('a' + pick(26))));
          break;
        }
        case 4:  // Enter
          Put(line1, std::min(column1, view->EndColumn(buf->GetLine(line1))));
          Type("\n");
          break;
        case 5:  // Tab
          Put(line1, std::min(column1, view->EndColumn(buf->GetLine(line1))));
          Command(ID_EDIT_TAB);
          break;
        case 6: {  // Replace All: two blanks by nothing, or a bracket by a regular expression
          FindRecord rec;
          const bool blanks = pick(2) == 0;
          rec.pattern = blanks ? "  " : "\\(";
          rec.replacement = blanks ? "" : "[";
          rec.flags = FIND_FORWARD | FIND_MATCH_CASE | (blanks ? 0u : static_cast<UINT>(FIND_REGEX));
          view->ReplaceAllMatches(rec, nullptr);
          // Its undo takes one replacement a step: the texts between count
          // as seen, taken by undoing to the text before and redoing.
          const std::string after = Text();
          std::vector<std::string> between;
          for (int guard = 0; Text() != before && guard < 200; ++guard) {
            Command(ID_EDIT_UNDO_TEXT);
            if (Text() != before) between.push_back(Text());
          }
          ASSERT_EQ(Text(), before) << "step " << step;
          while (Text() != after && view->CanRedo()) Command(ID_EDIT_REDO_TEXT);
          ASSERT_EQ(Text(), after) << "step " << step;
          seen.insert(seen.end(), between.rbegin(), between.rend());
          break;
        }
        default:  // Backspace
          Put(line1, std::min(column1, view->EndColumn(buf->GetLine(line1))));
          Command(ID_EDIT_BACKSPACE);
          break;
      }
      if (Text() != seen.back()) seen.push_back(Text());
    }
    // Undo: each text on the way is one seen before the last, to the start.
    size_t at = seen.size() - 1;
    for (int guard = 0; view->CanUndo() && guard < 1000; ++guard) {
      Command(ID_EDIT_UNDO_TEXT);
      const std::string now = Text();
      size_t k = at;
      while (k > 0 && seen[k] != now) --k;
      ASSERT_EQ(seen[k], now) << "an undo gave a text never seen";
      at = k;
    }
    EXPECT_FALSE(view->CanUndo());
    EXPECT_EQ(Text(), kText);
    EXPECT_FALSE(Modified());
    EXPECT_EQ(Title(), "diff.c");
    for (int guard = 0; view->CanRedo() && guard < 1000; ++guard) {
      Command(ID_EDIT_REDO_TEXT);
      const std::string now = Text();
      size_t k = at;
      while (k < seen.size() - 1 && seen[k] != now) ++k;
      ASSERT_EQ(seen[k], now) << "a redo gave a text never seen";
      at = k;
    }
    EXPECT_FALSE(view->CanRedo());
    EXPECT_EQ(Text(), seen.back());
  }
}

}  // namespace
}  // namespace view_test
