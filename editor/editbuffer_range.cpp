/*
 * Edits and reads ranges of the buffer's line list: stream inserts and deletes, column-block
 * inserts and deletes, and copies of either kind of range as heap text. Each edit first checks the
 * read-only flag and forgets cached block states from its first line on. It then makes its change
 * through the line-level calls (SplitLine, JoinLines, DeleteChars, InsertString, SetLineContent).
 * Undo is recorded only when asked. A plain range is recorded as its text with start and end
 * positions. Changes a text could not describe exactly (column edits, deletes across lines without
 * line ends) are recorded as before and after copies of the touched lines through AddLinesUndo.
 * Texts handed out are NUL-ended heap blocks that the caller frees.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "editor/editbuffer.h"
#include "editor/linesnapshot.h"

namespace {

// A heap copy of n bytes with a NUL after them.
char* CopyText(const char* text, int n) {
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, n);
  copy[n] = '\0';
  return copy;
}

}  // namespace

// Converts a heap text of len bytes to CR LF line ends when it has others.
char* EditBuffer::ToCrLf(char* text, int len) {
  int type = DetectLineEnd(text, len);
  // ConvertLineEnds frees the old block and stores the new one in `text`, so the result may differ
  // from the pointer passed in; if conversion fails the text stays as it was.
  if (type > LINEEND_CRLF) ConvertLineEnds(&text, len, LINEEND_CRLF);
  return text;
}

int EditBuffer::InsertText(EditPos& at, const char* text, int length, BOOL record, int* outLength) {
  if (m_bReadOnly) return EDIT_READ_ONLY;
  // Set before the other early returns, so only a read-only refusal leaves *outLength untouched.
  if (outLength != nullptr) *outLength = 0;
  if (at.line == nullptr) return EDIT_NO_TEXT;
  if (text == nullptr || length <= 0) return 0;
  ForgetBlockStatesAfter(at.line->lineNumber);
  char* copy = CopyText(text, length);
  if (copy == nullptr) return EDIT_NO_MEMORY;
  // A NUL inside the given bytes ends the text: the length is measured again on the copy.
  length = static_cast<int>(std::strlen(copy));
  int type = DetectLineEnd(copy, length);
  // The text takes the buffer's own line ends before it is split, so outLength reports, and undo
  // keeps, the converted bytes.
  if (type >= 0 && type != m_nLineEndType) length = ConvertLineEnds(&copy, length, m_nLineEndType);
  if (outLength != nullptr) *outLength = length;
  // SplitText leaves its reason in m_nSplitRefused when it makes no chain.
  EditLine* chain = SplitText(copy);
  if (chain == nullptr) {
    std::free(copy);
    return m_nSplitRefused;
  }
  EditLine* last = GetTail(chain);
  int count = 1;
  for (EditLine* l = chain; l != last; l = l->next()) ++count;
  // Without a final line end, the last chain line joins the rest of the line after the insertion
  // point.
  bool lastEnds = HasLineEnd(last);
  EditLine* line = at.line;
  int content = ContentLength(line);
  int off = std::max(0, at.offset);
  // Refuse before changing anything when a joined line would be too wide.
  int before = TextWidth(line->text, std::min(off, content)) + std::max(0, off - content);
  int after = TextWidth(line->text + std::min(off, content), content - std::min(off, content));
  // A single unbroken piece makes one line of all three parts; otherwise the first piece joins the
  // head and, when the text ends without a break, the last piece joins the tail.
  bool tooWide = count == 1 && !lastEnds ? before + LineWidth(chain) + after > kMaxLineColumns
                                         : before + LineWidth(chain) > kMaxLineColumns ||
                                               (!lastEnds && LineWidth(last) + after > kMaxLineColumns);
  if (tooWide) {
    FreeLines(chain);
    std::free(copy);
    return EDIT_LINE_TOO_LONG;
  }
  UndoRecord rec{};
  rec.type = UNDO_INSERT_TEXT;
  rec.line = line->lineNumber;
  rec.offset = off;
  if (lastEnds) {
    rec.endLine = rec.line + count;
    rec.endOffset = 0;
  } else {
    rec.endLine = rec.line + count - 1;
    rec.endOffset = count == 1 ? off + last->length : last->length;
  }
  EditPos split{line, off};
  // The line is cut at the offset so that the chain can be linked between its head and the rest.
  int rc = SplitLine(split, FALSE);
  if (rc == 0) {
    // Link the chain between the line and the rest split off it.
    EditLine* rest = line->next();
    ForgetLineHint();
    line->SetNext(chain);
    chain->SetPrev(line);
    last->SetNext(rest);
    rest->SetPrev(last);
    EditPos join{line, off};
    // Joining at off merges the head with the chain's first line.
    rc = JoinLines(join, FALSE);
    if (rc == 0 && !lastEnds) {
      // A chain of one unbroken line now lies inside `line`, so the second join starts there;
      // otherwise it starts at the last chain line.
      EditLine* tail = count == 1 ? line : last;
      EditPos joinRest{tail, ContentLength(tail)};
      rc = JoinLines(joinRest, FALSE);
      // Reaching the end of the file on this join is not a failure.
      if (rc == EDIT_END_OF_FILE) rc = 0;
    }
    RenumberFrom(line);
  } else {
    // On a failed split nothing was linked, so the whole chain goes back.
    FreeLines(chain);
  }
  // Undo is recorded only after a change that succeeded.
  if (rc == 0 && record) AddUndoRecord(rec, copy);
  std::free(copy);
  return rc;
}

int EditBuffer::InsertColumnBlock(EditPos& at, const char* text, int length, BOOL record) {
  if (m_bReadOnly) return EDIT_READ_ONLY;
  if (at.line == nullptr) return EDIT_NO_TEXT;
  if (text == nullptr || length <= 0) return 0;
  ForgetBlockStatesAfter(at.line->lineNumber);
  SetModified(TRUE);
  char* copy = CopyText(text, length);
  if (copy == nullptr) return EDIT_NO_MEMORY;
  length = static_cast<int>(std::strlen(copy));
  int type = DetectLineEnd(copy, length);
  if (type >= 0 && type != m_nLineEndType) length = ConvertLineEnds(&copy, length, m_nLineEndType);
  EditLine* block = SplitText(copy);
  if (block == nullptr) {
    std::free(copy);
    return m_nSplitRefused;
  }
  // The first block line's content length in bytes caps every piece, so the rectangle keeps the
  // first row's width.
  int width = ContentLength(block);
  int startLine = at.line->lineNumber;
  int startColumn = OffsetToColumn(at.line, at.offset);
  int rc = 0;
  // The lines the block goes onto are recorded whole: the padding and the
  // lines added undo with it.
  int blockLines = 0;
  for (EditLine* b = block; b != nullptr; b = b->next()) ++blockLines;
  LineSnapshot lines;
  // When the buffer has fewer lines than the block, only those present are copied; lines made
  // below are counted in `added` for the after copy.
  if (record) lines.before = BytesOfLines(at.line, blockLines);
  int added = 0;
  EditLine* target = at.line;
  for (EditLine* b = block; b != nullptr && rc == 0; b = b->next()) {
    // The column is turned into an offset again on each target line, since their tabs differ.
    EditPos pos{target, ColumnToOffset(target, startColumn)};
    // Short lines are padded up to the column before the piece goes in.
    rc = PadToOffset(pos, FALSE);
    if (rc != 0) break;
    // Each block line gives at most the first line's width.
    std::string piece(b->text != nullptr ? b->text : "", std::min(width, ContentLength(b)));
    rc = InsertString(pos, piece.c_str(), TRUE, FALSE);
    if (rc != 0 || b->next() == nullptr) break;
    // At the end of the buffer a new line is made by splitting the last one at its content end, so
    // the next row has a line to go onto.
    if (target->next() == nullptr) {
      EditPos end{target, ContentLength(target)};
      rc = SplitLine(end, FALSE);
      if (rc == 0) ++added;
    }
    target = target->next();
  }
  RenumberFrom(at.line);
  // What was done is recorded, also when a line failed.
  if (record) {
    lines.after = BytesOfLines(at.line, static_cast<int>(lines.before.size()) + added);
    // An edit that changed no bytes records nothing.
    if (lines.after != lines.before) AddLinesUndo(lines, startLine, ColumnToOffset(at.line, startColumn));
  }
  FreeLines(block);
  std::free(copy);
  return rc;
}

int EditBuffer::DeleteRange(EditPos& start, EditPos& end, BOOL record) {
  if (m_bReadOnly) return EDIT_READ_ONLY;
  if (start.line == nullptr || end.line == nullptr ||
      (start.line == end.line && start.offset == end.offset)) {
    return EDIT_NO_SELECTION;
  }
  EditPos from = start;
  EditPos to = end;
  // Either order of the two positions is accepted; `from` becomes the earlier.
  if (!IsBefore(from, to)) std::swap(from, to);
  from.offset = std::max(0, from.offset);
  to.offset = std::max(0, to.offset);
  ForgetBlockStatesAfter(from.line->lineNumber);
  // On different lines the end offset cannot reach into the last line's line end.
  if (from.line != to.line) to.offset = std::min(to.offset, ContentLength(to.line));
  // Refuse a join that would be too wide before anything changes.
  if (from.line != to.line) {
    int content = ContentLength(from.line);
    int keep =
        TextWidth(from.line->text, std::min(from.offset, content)) + std::max(0, from.offset - content);
    int endContent = ContentLength(to.line);
    int tail = TextWidth(to.line->text + to.offset, endContent - to.offset);
    // keep is the columns left of the cut on the first line, tail those right of it on the last;
    // joined they must fit kMaxLineColumns.
    if (keep + tail > kMaxLineColumns) return EDIT_LINE_TOO_LONG;
    // The first line's text must be its own before its bytes are cleared in place below;
    // RoomRefused(0) gives the text-space or memory reason.
    if (!MakeWritable(from.line)) return RoomRefused(0);
  }
  // A line cut for width has no line end: the text alone would not say
  // where it was cut, so the lines are kept whole instead.
  LineSnapshot lines;
  bool whole = false;
  if (record && from.line != to.line) {
    // count runs from from.line to to.line inclusive; whole is set when any line before to.line
    // lacks a line end.
    int count = 1;
    for (EditLine* l = from.line; l != to.line && l != nullptr; l = l->next(), ++count)
      whole = whole || !HasLineEnd(l);
    if (whole) lines.before = BytesOfLines(from.line, count);
  }
  char* text = nullptr;
  UndoRecord rec{};
  if (record && !whole) {
    // The deleted text is taken before the change, as GetRangeText returns it, with CR LF line
    // ends.
    text = GetRangeText(from, to);
    if (text == nullptr) return EDIT_NO_MEMORY;
    rec.type = UNDO_DELETE_TEXT;
    rec.line = from.line->lineNumber;
    rec.offset = from.offset;
    rec.endLine = to.line->lineNumber;
    rec.endOffset = to.offset;
  }
  int rc;
  if (from.line == to.line) {
    rc = DeleteChars(from, to.offset - from.offset, FALSE);
    // EDIT_JOIN_LINE from DeleteChars counts as success here.
    if (rc == EDIT_JOIN_LINE) rc = 0;
  } else {
    EditLine* first = from.line;
    EditLine* last = to.line;
    int content = ContentLength(first);
    // The first line is cut at from.offset together with its line end; when the offset lies past
    // its content the line is left as it is.
    if (from.offset < content) {
      // The dropped bytes are zeroed, so the text stays NUL-ended at its new length.
      std::memset(first->text + from.offset, 0, first->length - from.offset);
      first->length = from.offset;
    }
    EditPos head{last, 0};
    // The last line loses its bytes before to.offset; what stays joins the first line.
    rc = DeleteChars(head, to.offset, FALSE);
    if (rc == EDIT_JOIN_LINE) rc = 0;
    if (rc == 0) {
      for (EditLine* l = first->next(); l != last && l != nullptr;) {
        EditLine* next = l->next();
        // A line watcher, if set, is told that each freed line passes to `first`.
        FreeLine(l, first);
        l = next;
      }
      ForgetLineHint();
      first->SetNext(last);
      last->SetPrev(first);
      EditPos join{first, from.offset};
      rc = JoinLines(join, FALSE);
      if (rc == EDIT_END_OF_FILE) rc = 0;
    }
  }
  if (rc == 0) {
    if (record && whole) {
      // The after copy is the single joined line.
      lines.after = BytesOfLines(from.line, 1);
      AddLinesUndo(lines, from.line->lineNumber, from.offset);
    } else if (record) {
      AddUndoRecord(rec, text);
    }
    SetModified(TRUE);
  }
  std::free(text);
  return rc;
}

int EditBuffer::DeleteColumnBlock(EditPos& corner1, EditPos& corner2, BOOL record) {
  if (m_bReadOnly) return EDIT_READ_ONLY;
  if (corner1.line == nullptr || corner2.line == nullptr) return EDIT_NO_SELECTION;
  EditLine* top = IsBefore(corner1, corner2) ? corner1.line : corner2.line;
  EditLine* bottom = top == corner1.line ? corner2.line : corner1.line;
  // Both corner offsets become columns on the top line, so the block's width follows the top
  // line's tabs.
  int left = OffsetToColumn(top, std::min(corner1.offset, corner2.offset));
  int right = OffsetToColumn(top, std::max(corner1.offset, corner2.offset));
  return DeleteColumnCells(top, bottom, left, right, record);
}

// Drops every byte that covers a cell in [left, right) and returns whether any did. A tab counts
// up to the next multiple of the tab size, and a size below 1 counts as 1. With tab size 4, cells
// 2 to 3 and the line "\tx", the tab spans columns 0 to 4 and becomes 2 + 1 blanks, while x is
// kept, giving "   x".
bool EditBuffer::ContentWithoutCells(const EditLine* line, int left, int right, std::string* out) {
  const int content = ContentLength(line);
  const int tab = std::max(m_nTabSize, 1);
  out->clear();
  bool touched = false;
  int column = 0;
  for (int i = 0; i < content; ++i) {
    const char c = line->text[i];
    const int width = c == '\t' ? tab - column % tab : 1;
    // A byte is kept when its cells lie wholly left of `left` or at or right of `right`.
    if (column + width <= left || column >= right) {
      out->push_back(c);
    } else {
      // A tab partly outside the cells leaves blanks for its cells there.
      touched = true;
      out->append(std::max(0, left - column) + std::max(0, column + width - right), ' ');
    }
    column += width;
  }
  return touched;
}

int EditBuffer::DeleteColumnCells(EditLine* top, EditLine* bottom, int leftColumn, int rightColumn,
                                  BOOL record) {
  if (m_bReadOnly) return EDIT_READ_ONLY;
  if (top == nullptr || bottom == nullptr) return EDIT_NO_SELECTION;
  // Corners are ordered by line number, so the numbers must be current.
  if (bottom->lineNumber < top->lineNumber) std::swap(top, bottom);
  if (leftColumn > rightColumn) std::swap(leftColumn, rightColumn);
  // An empty column range changes nothing and records nothing.
  if (leftColumn == rightColumn) return 0;
  ForgetBlockStatesAfter(top->lineNumber);
  const int count = bottom->lineNumber - top->lineNumber + 1;
  LineSnapshot lines;
  if (record) lines.before = BytesOfLines(top, count);
  int rc = 0;
  bool changed = false;
  std::string content;
  int left = 0;
  for (EditLine* line = top; line != nullptr; line = line->next()) {
    // Only lines with a byte in the cells are rewritten.
    if (ContentWithoutCells(line, leftColumn, rightColumn, &content)) {
      if (!SetLineContent(line, content.data(), static_cast<int>(content.size()))) {
        rc = EDIT_NO_MEMORY;
        break;
      }
      changed = true;
    }
    if (line == bottom) break;
  }
  if (changed) {
    m_linesAsLoaded = false;
    SetModified(TRUE);
    // The undo position is the left column as an offset on the rewritten top line.
    left = ColumnToOffset(top, leftColumn);
  }
  // What was done is recorded, also when a line failed.
  if (changed && record) {
    lines.after = BytesOfLines(top, count);
    AddLinesUndo(lines, top->lineNumber, left);
  }
  return rc;
}

char* EditBuffer::GetRangeText(EditPos start, EditPos end) {
  if (start.line == nullptr || end.line == nullptr) return nullptr;
  if (!IsBefore(start, end)) std::swap(start, end);
  std::string out;
  // part clamps both ends to the stored bytes, which include the line end.
  auto part = [](EditLine* line, int from, int to) -> std::string {
    if (line->text == nullptr) return std::string();
    from = std::max(0, std::min<int>(from, line->length));
    to = std::max(from, std::min<int>(to, line->length));
    return std::string(line->text + from, to - from);
  };
  if (start.line == end.line) {
    // A range on one line stops at the content, leaving the line end out.
    out = part(start.line, start.offset, std::min(end.offset, ContentLength(start.line)));
  } else {
    // The first line is taken from its offset with its line end, middle lines whole, and the last
    // line only up to its offset within its content.
    out = part(start.line, start.offset, start.line->length);
    EditLine* line = start.line->next();
    for (; line != nullptr && line != end.line; line = line->next()) {
      out += part(line, 0, line->length);
    }
    if (line == end.line) out += part(end.line, 0, std::min(end.offset, ContentLength(end.line)));
  }
  int len = static_cast<int>(out.size());
  // calloc zeroes the block, so the text is NUL-ended; the caller frees it with free.
  char* text = static_cast<char*>(std::calloc(1, len + 16));
  if (text == nullptr) return nullptr;
  std::memcpy(text, out.data(), len);
  return ToCrLf(text, len);
}

BOOL EditBuffer::AppendColumnRow(std::string* out, const char* text, int length, int leftColumn, int width) {
  int expandedLength = 0;
  char* expanded = ExpandTabs(text, length, m_nLineEndLength, &expandedLength);
  if (expanded == nullptr) return FALSE;
  // With expanded "abc", leftColumn 1 and width 4, have is 2, so "bc" and two blanks go out; a row
  // shorter than leftColumn gives only blanks.
  int have = std::max(0, std::min(width, expandedLength - leftColumn));
  if (have > 0) out->append(expanded + leftColumn, have);
  out->append(width - have, ' ');
  std::free(expanded);
  return TRUE;
}

char* EditBuffer::GetColumnText(EditPos corner1, EditPos corner2) {
  if (corner1.line == nullptr || corner2.line == nullptr) return nullptr;
  EditLine* top = IsBefore(corner1, corner2) ? corner1.line : corner2.line;
  EditLine* bottom = top == corner1.line ? corner2.line : corner1.line;
  int leftColumn = OffsetToColumn(top, std::min(corner1.offset, corner2.offset));
  int rightColumn = OffsetToColumn(top, std::max(corner1.offset, corner2.offset));
  return GetColumnCells(top, bottom, leftColumn, rightColumn);
}

char* EditBuffer::GetColumnCells(EditLine* top, EditLine* bottom, int leftColumn, int rightColumn) {
  if (top == nullptr || bottom == nullptr) return nullptr;
  if (bottom->lineNumber < top->lineNumber) std::swap(top, bottom);
  if (leftColumn > rightColumn) std::swap(leftColumn, rightColumn);
  int width = rightColumn - leftColumn;
  std::string out;
  // Rows are joined by CR LF, with none after the bottom row; one row that cannot be expanded
  // fails the whole copy.
  for (EditLine* line = top; line != nullptr; line = line->next()) {
    if (!AppendColumnRow(&out, line->text != nullptr ? line->text : "", ContentLength(line), leftColumn,
                         width))
      return nullptr;
    if (line == bottom) break;
    out += "\r\n";
  }
  char* text = static_cast<char*>(std::calloc(1, out.size() + 16));
  if (text == nullptr) return nullptr;
  std::memcpy(text, out.data(), out.size());
  return text;
}
