// Column blocks through the view, with undo and redo: the cells shown
// selected are what Cut and Delete take, tabs included; undo gives back the
// text before byte for byte, redo the text after; the modified flag and the
// title's mark follow the text. A differential run drives random commands
// against a model of the text, then undoes to the start and redoes to the end.
// A second one does the same with stream commands on a line too wide for one
// line (cut into pieces without line ends between them) and with edits of
// more lines than the history holds records.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "editor/editresult.h"
#include "editor/undorecord.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/globalmem.h"
#include "editor/textsearch.h"
#include "tests/support/test_support.h"
#include "ui_test_support.h"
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
  void SelectStream(int line1, int column1, int line2, int column2) {
    Put(line1, column1);
    view->StartSelection(SEL_STREAM);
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

// Where two long texts part: their sizes and the bytes around the first
// difference.
std::string Parting(const std::string& got, const std::string& want) {
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  const size_t from = at < 20 ? 0 : at - 20;
  return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size()) + ", apart at " +
         std::to_string(at) + ": \"" + got.substr(from, 40) + "\" and \"" + want.substr(from, 40) + "\"";
}

// Letters a to z over and over: a line of `n` bytes.
std::string Letters(int n) {
  std::string line;
  for (int i = 0; i < n; ++i) line += static_cast<char>('a' + i % 26);
  return line;
}

// A line of 40,000 letters is cut into rows of kMaxLineColumns without line
// ends between them. A row emptied and deleted joins the rows (no byte
// changes), and Undo gives the row back without writing a line feed, with
// Delete and with Backspace; the saved file and the modified flag agree.
TEST_F(ColumnUndoTest, AnEmptiedRowOfALongLineDeletedAndUndoneWritesNoLineFeed) {
  const std::string kText = "a\n" + Letters(40000) + "\nz\n";
  ASSERT_EQ(kText.size(), 40005u);
  for (UINT remove : {ID_EDIT_ERASE, ID_EDIT_BACKSPACE}) {
    SCOPED_TRACE(remove == ID_EDIT_ERASE ? "Delete" : "Backspace");
    Open(kText, "long.c");
    ui_test::TakeMessageBoxTexts();  // the box about the cut line
    Command(ID_EDIT_TOP);
    Command(ID_EDIT_DOWN);
    Command(ID_EDIT_DOWN);
    Command(ID_EDIT_HOME);
    Command(ID_EDIT_SELECT_END);
    Command(ID_EDIT_ERASE);
    ASSERT_EQ(LineText(3), "");
    const std::string emptied = Text();
    ASSERT_LT(emptied.size(), kText.size());
    if (remove == ID_EDIT_BACKSPACE) Command(ID_EDIT_DOWN);  // the start of the next row
    Command(remove);
    EXPECT_TRUE(Text() == emptied) << Parting(Text(), emptied);
    Command(ID_EDIT_UNDO_TEXT);
    EXPECT_TRUE(Text() == emptied) << Parting(Text(), emptied);
    const std::string path = dir + "/long.c";
    ASSERT_EQ(buf->SaveFile(path.c_str()), 0);
    EXPECT_TRUE(mirt_test::ReadFile(path) == emptied) << Parting(mirt_test::ReadFile(path), emptied);
    Command(ID_EDIT_UNDO_TEXT);
    EXPECT_TRUE(Text() == kText) << Parting(Text(), kText);
    EXPECT_TRUE(Modified());  // the file on disk is the emptied text
    Command(ID_EDIT_REDO_TEXT);
    EXPECT_TRUE(Text() == emptied) << Parting(Text(), emptied);
    EXPECT_FALSE(Modified());
  }
}

// A paste that would make a line too wide is refused before the selection
// goes: the text and the selection stay, and the box says why.
TEST_F(ColumnUndoTest, APasteRefusedForWidthLeavesTheSelectionInPlace) {
  constexpr auto kText = "first line\nsecond line\n";
  Open(kText, "paste.c");
  SelectStream(1, 6, 2, 6);
  ui_test::TakeMessageBoxTexts();
  SetClipboard(std::string(kMaxLineColumns - 8, 'w'));
  Command(ID_EDIT_PASTE_TEXT);
  EXPECT_EQ(Text(), kText);
  EXPECT_FALSE(Modified());
  EXPECT_FALSE(view->CanUndo());
  EXPECT_TRUE(view->m_bSelection);
  EXPECT_EQ(view->SelectionClipText(), "line\r\nsecond");
  const std::vector<std::string> boxes = ui_test::TakeMessageBoxTexts();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], EditResultText(EDIT_LINE_TOO_LONG));
}

// A character typed over a stream selection goes into the line left once
// the selection goes: refused when that line is already at the widest (the
// text and the selection stay, and the box says why), typed when it has
// room, even where the lines with the selection are at the widest.
TEST_F(ColumnUndoTest, ACharacterTypedOverASelectionIsMeasuredOnTheLineItMakes) {
  const std::string head(10000, 'a');
  const struct {
    const char* what;
    std::string text;
    int line1, column1, line2, column2;
    std::string typed;  // empty: refused
  } cases[] = {
      {"the joined line at the widest", head + "\n" + std::string(kMaxColumn - 10000, 'b') + "\n", 1, 10000,
       2, 0, ""},
      {"the joined line one short of it", head + "\n" + std::string(kMaxColumn - 10001, 'b') + "\n", 1, 10000,
       2, 0, head + "x" + std::string(kMaxColumn - 10001, 'b') + "\n"},
      {"a selection on a line at the widest", std::string(kMaxColumn, 'c') + "\n", 1, 5, 1, 8,
       std::string(5, 'c') + "x" + std::string(kMaxColumn - 8, 'c') + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.text, "typed.c");
    ui_test::TakeMessageBoxTexts();
    SelectStream(c.line1, c.column1, c.line2, c.column2);
    const std::string selected = view->SelectionClipText();
    Type("x");
    const std::vector<std::string> boxes = ui_test::TakeMessageBoxTexts();
    if (c.typed.empty()) {
      EXPECT_TRUE(Text() == c.text) << Parting(Text(), c.text);
      EXPECT_FALSE(view->CanUndo());
      EXPECT_TRUE(view->m_bSelection);
      EXPECT_EQ(view->SelectionClipText(), selected);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], EditResultText(EDIT_LINE_TOO_LONG));
    } else {
      EXPECT_TRUE(Text() == c.typed) << Parting(Text(), c.typed);
      EXPECT_TRUE(boxes.empty());
    }
  }
}

// Indenting more lines than the history holds records is one step: one
// Undo gives the text before it back, one Redo the indented text.
TEST_F(ColumnUndoTest, IndentingMoreLinesThanTheHistoryHoldsIsUndoneByOneUndo) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + "\n";
  Open(text, "big.c");
  Put(1, 4);
  Type(" x");
  const std::string typed = Text();
  Command(ID_EDIT_TOP);
  Command(ID_EDIT_SELECT_BOTTOM);
  Command(ID_EDIT_TAB);
  const std::string indented = Text();
  ASSERT_NE(indented, typed);
  const std::string path = dir + "/big.c";
  ASSERT_EQ(buf->SaveFile(path.c_str()), 0);
  ASSERT_TRUE(view->CanUndo());
  Command(ID_EDIT_UNDO_TEXT);
  EXPECT_TRUE(Text() == typed) << Parting(Text(), typed);
  EXPECT_TRUE(Modified());
  ASSERT_TRUE(view->CanRedo());
  Command(ID_EDIT_REDO_TEXT);
  EXPECT_TRUE(Text() == indented) << Parting(Text(), indented);
  EXPECT_FALSE(Modified());
}

// Stream commands on texts with a line cut into rows and more lines than
// the history holds, each against a model of the file's bytes; an indent
// of them all undone and redone at once; undo and redo between commands;
// then undo back through the texts seen and redo to the last.
TEST_F(ColumnUndoTest, RandomStreamCommandsOnALongLineUndoAndRedoThroughTheTextsSeen) {
  std::string many;
  for (int i = 0; i < kUndoRecords + 100; ++i) many += "l" + std::to_string(i) + "\n";
  const std::string kTexts[] = {
      "a\n" + Letters(40000) + "\nz\n",
      "a\n" + Letters(40000) + "\n" + many + "z",
      "x\n" + Letters(kMaxLineColumns * 2 + 7) + "\n" + many + "end",
  };
  for (unsigned seed = 1; seed <= 9; ++seed) {
    const std::string& kText = kTexts[seed % 3];
    SCOPED_TRACE("seed " + std::to_string(seed));
    Open(kText, ("long" + std::to_string(seed) + ".c").c_str());
    ui_test::TakeMessageBoxTexts();
    buf->m_bAutoIndent = FALSE;
    std::mt19937 random(seed);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // The file's bytes before a line, and a line's shape.
    auto byteAt = [this](int line, int offset) {
      int b = 0;
      for (EditLine* l = buf->m_pLines; l != nullptr && l->lineNumber < line; l = l->next()) b += l->length;
      return b + offset;
    };
    auto content = [this](int line) { return buf->ContentLength(buf->GetLine(line)); };
    auto hasEnd = [this](int line) { return buf->HasLineEnd(buf->GetLine(line)); };
    // Display columns of bytes [from, to) of a line, and of its content.
    auto bytesOf = [this](int line) {
      EditLine* l = buf->GetLine(line);
      return l->text != nullptr ? std::string(l->text, buf->ContentLength(l)) : std::string();
    };
    auto widthOf = [&](int line, int from, int to) {
      const std::string bytes = bytesOf(line);
      return buf->TextWidth(bytes.data() + from, to - from);
    };
    auto width = [&](int line) { return widthOf(line, 0, content(line)); };
    // A place on a line, often its end.
    auto place = [&](int line) { return pick(3) == 0 ? content(line) : pick(content(line) + 1); };
    // The caret at a byte of a line (tabs make columns of offsets).
    auto caretAt = [this](int line, int offset) {
      Put(line, buf->OffsetToColumn(buf->GetLine(line), offset));
    };
    auto select = [&](int line1, int offset1, int line2, int offset2) {
      auto column = [this](int line, int offset) { return buf->OffsetToColumn(buf->GetLine(line), offset); };
      SelectStream(line1, column(line1, offset1), line2, column(line2, offset2));
    };
    std::vector<std::string> seen{Text()};
    for (int step = 0; step < 50; ++step) {
      const std::string before = Text();
      const int lines = buf->Renumber(buf->m_pLines);
      const int line = 1 + pick(lines);
      const int offset = place(line);
      const bool last = line == lines;
      std::string model = before;
      SCOPED_TRACE("step " + std::to_string(step) + " at " + std::to_string(line) + ":" +
                   std::to_string(offset));
      switch (pick(8)) {
        case 0:  // Delete
          caretAt(line, offset);
          if (offset < content(line))
            model.erase(byteAt(line, offset), 1);
          else if (!last && hasEnd(line) && width(line) + width(line + 1) <= kMaxLineColumns)
            model.erase(byteAt(line, offset), 1);  // the line end; a row's end has none
          Command(ID_EDIT_ERASE);
          ASSERT_TRUE(Text() == model) << Parting(Text(), model);
          break;
        case 1:  // Backspace
          caretAt(line, offset);
          if (offset > 0)
            model.erase(byteAt(line, offset) - 1, 1);
          else if (line > 1 && hasEnd(line - 1) && width(line - 1) + width(line) <= kMaxLineColumns)
            model.erase(byteAt(line, 0) - 1, 1);
          Command(ID_EDIT_BACKSPACE);
          ASSERT_TRUE(Text() == model) << Parting(Text(), model);
          break;
        case 2:  // a letter typed; the last line is given a line end
          caretAt(line, offset);
          if (width(line) < kMaxColumn) {
            model.insert(byteAt(line, offset), "q");
            if (last && !hasEnd(line)) model += "\n";
          }
          Type("q");
          ASSERT_TRUE(Text() == model) << Parting(Text(), model);
          break;
        case 3:  // Enter
          caretAt(line, offset);
          model.insert(byteAt(line, offset), "\n");
          Type("\n");
          ASSERT_TRUE(Text() == model) << Parting(Text(), model);
          break;
        case 4:    // a stream selection deleted
        case 5: {  // or pasted over
          int line2 = std::min(lines, line + pick(4));
          int offset2 = place(line2);
          int line1 = line, offset1 = offset;
          if (line2 == line1 && offset2 < offset1) std::swap(offset1, offset2);
          // What the checks of the commands measure: the head and the tail
          // apart (a join), and the line they make (a paste).
          const int head = widthOf(line1, 0, offset1), tail = widthOf(line2, offset2, content(line2));
          const std::string joinedBytes = bytesOf(line1).substr(0, offset1) + bytesOf(line2).substr(offset2);
          const int joined = buf->TextWidth(joinedBytes.data(), static_cast<int>(joinedBytes.size()));
          const bool joinRefused = line1 != line2 && head + tail > kMaxLineColumns;
          const int b1 = byteAt(line1, offset1), b2 = byteAt(line2, offset2);
          const bool lastEndless = line2 == lines && !hasEnd(line2);
          std::string pasted;
          int widest = 0;
          if (pick(2) == 0) {
            pasted = pick(2) == 0 ? "PQ" : "P\nQ";
            widest = pasted.size() == 2 ? 2 : 1;
          } else {
            pasted = std::string(kMaxLineColumns - 9, 'W');
            widest = static_cast<int>(pasted.size());
          }
          select(line1, offset1, line2, offset2);
          if (pick(2) == 0) {
            if (!joinRefused) model.erase(b1, b2 - b1);
            Command(ID_EDIT_ERASE);
          } else {
            SetClipboard(pasted);
            const bool split = pasted.find('\n') != std::string::npos;
            const bool refused = joined + widest >= kMaxColumn || joinRefused ||
                                 (split && (head + 1 > kMaxLineColumns || 1 + tail > kMaxLineColumns));
            if (!refused) {
              model.erase(b1, b2 - b1);
              model.insert(b1, pasted);
              if (lastEndless && !split) model += "\n";
            }
            Command(ID_EDIT_PASTE_TEXT);
            if (refused && (line1 != line2 || offset1 != offset2)) {
              ASSERT_TRUE(view->m_bSelection)
                  << "a paste refused keeps the selection " << line1 << ":" << offset1 << "-" << line2 << ":"
                  << offset2 << " pasted " << pasted.size();
            }
          }
          ASSERT_TRUE(Text() == model)
              << Parting(Text(), model) << "; lines " << line1 << "-" << line2 << " offsets " << offset1
              << "-" << offset2 << " pasted " << pasted.size();
          view->ClearSelection(FALSE);
          break;
        }
        case 6: {  // the lines after the first from `line` on, or all, indented
          if (pick(2) == 0) {
            Command(ID_EDIT_SELECT_ALL_TEXT);
          } else {
            caretAt(line, 0);
            Command(ID_EDIT_SELECT_BOTTOM);
          }
          Command(ID_EDIT_TAB);
          view->ClearSelection(FALSE);
          const std::string after = Text();
          if (after != before) {
            Command(ID_EDIT_UNDO_TEXT);
            // An indent of one line is one character typed, and undoes with
            // a run of them on that line.
            const bool oneCharacter = after.size() == before.size() + 1;
            ASSERT_TRUE(Text() == before ||
                        (oneCharacter && std::find(seen.begin(), seen.end(), Text()) != seen.end()))
                << "one Undo takes an indent back whole: " << Parting(Text(), before);
            Command(ID_EDIT_REDO_TEXT);
            ASSERT_TRUE(Text() == after) << "one Redo makes it again: " << Parting(Text(), after);
          }
          break;
        }
        default:  // Undo then Redo
          if (view->CanUndo()) {
            Command(ID_EDIT_UNDO_TEXT);
            Command(ID_EDIT_REDO_TEXT);
            ASSERT_TRUE(Text() == before) << Parting(Text(), before);
          }
          break;
      }
      ui_test::TakeMessageBoxTexts();
      if (Text() != seen.back()) seen.push_back(Text());
    }
    // Undo: each text on the way is one seen before the last.
    size_t at = seen.size() - 1;
    for (int guard = 0; view->CanUndo() && guard < 1000; ++guard) {
      Command(ID_EDIT_UNDO_TEXT);
      const std::string now = Text();
      size_t k = at;
      while (k > 0 && seen[k] != now) --k;
      ASSERT_TRUE(seen[k] == now) << "an undo gave a text never seen: " << Parting(now, seen[at]);
      at = k;
    }
    EXPECT_FALSE(view->CanUndo());
    if (at == 0) EXPECT_FALSE(Modified());
    for (int guard = 0; view->CanRedo() && guard < 1000; ++guard) {
      Command(ID_EDIT_REDO_TEXT);
      const std::string now = Text();
      size_t k = at;
      while (k < seen.size() - 1 && seen[k] != now) ++k;
      ASSERT_TRUE(seen[k] == now) << "a redo gave a text never seen: " << Parting(now, seen[at]);
      at = k;
    }
    EXPECT_TRUE(Text() == seen.back()) << Parting(Text(), seen.back());
  }
}

}  // namespace
}  // namespace view_test
