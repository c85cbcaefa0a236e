/*
 * Edits the text of a buffer's linked lines in place: inserting or overwriting characters and
 * strings, deleting bytes, splitting a line in two and joining a line with the next. Each edit
 * first refuses a read-only buffer and forgets block states from the edited line on. It then
 * reserves room, moves the bytes, keeps the length and a trailing NUL in step, marks the buffer
 * modified and, when asked, records undo. Typing past the content first pads the line out to the
 * cursor through PadToOffset. An edit to the last line gives it a line end, and
 * RecordLineEndAdded's record for that goes before the edit's own record.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/editbuffer.h"

// Measures only the content, so the line end adds nothing; a null line or one without text is 0
// wide.
int EditBuffer::LineWidth(const EditLine* line) {
  if (line == nullptr || line->text == nullptr) return 0;
  return TextWidth(line->text, ContentLength(line));
}

// Appends the buffer's line end to a line that has none (room must be there).
void EditBuffer::SetLineEnd(EditLine* line) {
  // Needs length plus the line-end length plus one bytes already reserved, since nothing is grown
  // here.
  std::memcpy(line->text + line->length, m_szLineEnd, m_nLineEndLength);
  line->length += m_nLineEndLength;
  line->text[line->length] = '\0';
}

// The last line, without a line end, is about to be given one by an edit
// that records itself next: the record that takes it back goes first, and
// undoes and redoes with the record above it.
void EditBuffer::RecordLineEndAdded(const EditLine* line, BOOL record) {
  // Does nothing unless recording, on the last line, and that line still lacks its line end.
  if (!record || line->next() != nullptr || HasLineEnd(line)) return;
  UndoRecord rec{};
  rec.type = UNDO_ADD_LINE_END;
  rec.line = rec.endLine = line->lineNumber;
  AddUndoRecord(rec, nullptr);
}

bool EditBuffer::RemoveLineEnd(EditLine* line) {
  int content = ContentLength(line);
  // Returns false if there is no line end to drop or the text cannot be made writable; the freed
  // bytes are zeroed.
  if (content == line->length || !MakeWritable(line)) return false;
  std::memset(line->text + content, 0, line->length - content);
  line->length = content;
  return true;
}

// Returns 0 with nothing changed when the offset is within the content; otherwise at.offset is
// moved to the end of the padding.
int EditBuffer::PadToOffset(EditPos& at, BOOL record) {
  EditLine* line = at.line;
  if (line == nullptr) return 0;
  if (m_bReadOnly) return EDIT_READ_ONLY;
  int content = ContentLength(line);
  if (line->text != nullptr && at.offset <= content) return 0;
  int n = at.offset - content;
  if (n <= 0) return 0;
  // Padding changes this line, so block states from here on are stale.
  ForgetBlockStatesAfter(line->lineNumber);
  // Tabs where they fit, then spaces, unless only spaces are wanted.
  std::string pad;
  int tab = m_nTabSize;
  if (!m_bKeepTabs || m_bPadWithSpaces) {
    pad.assign(n, ' ');
  } else {
    int c0 = TextWidth(line->text, content);
    int c1 = c0 + n;
    int tabs = n / tab;
    // For example, with tab 4, content width 5 and n 6: c1 is 11, one tab reaches column 8, and 11
    // - 8 gives 3 spaces.
    int spaces = tabs == 0 ? n : c1 - (c0 / tab + tabs) * tab;
    pad.assign(tabs, '\t');
    pad.append(spaces, ' ');
  }
  int padLength = static_cast<int>(pad.size());
  // Taken before the memmove, while length still tells whether a line end is there.
  bool hasEnd = content != line->length;
  // The room includes a line end that may be added below and the NUL.
  if (!ReserveLine(line, content + padLength + m_nLineEndLength + 1))
    return RoomRefused(long{content} + padLength + m_nLineEndLength + 1);
  // Must come before the insert record so that undo takes the pad out before the line end.
  RecordLineEndAdded(line, record);
  // Shifts any line end past the padding.
  std::memmove(line->text + content + padLength, line->text + content, line->length - content);
  std::memcpy(line->text + content, pad.data(), padLength);
  line->length += padLength;
  line->text[line->length] = '\0';
  if (!hasEnd && line->next() == nullptr) SetLineEnd(line);
  if (record) AddLineTextUndo(UNDO_INSERT_TEXT, line, content, content + padLength, pad.c_str());
  SetModified(TRUE);
  at.offset = content + padLength;
  return 0;
}

int EditBuffer::InsertChar(EditPos at, char ch, BOOL insert, BOOL record) {
  if (m_bReadOnly) return EDIT_READ_ONLY;
  EditLine* line = at.line;
  if (line == nullptr) return EDIT_NO_TEXT;
  ForgetBlockStatesAfter(line->lineNumber);
  if (at.offset < 0) at.offset = 0;
  // Padding comes first because it changes the length that the reservation below is based on.
  int rc = PadToOffset(at, record);
  if (rc != 0) return rc;
  if (!ReserveLine(line, line->length + m_nLineEndLength + 1))
    return RoomRefused(long{line->length} + m_nLineEndLength + 1);
  int content = ContentLength(line);
  // After padding, the offset is at most the content end; the clamp keeps the line end out of
  // reach.
  int off = std::min(at.offset, content);
  RecordLineEndAdded(line, record);
  if (record) {
    UndoRecord rec{};
    rec.line = line->lineNumber;
    rec.offset = off;
    rec.ch = static_cast<BYTE>(ch);
    if (insert) {
      rec.type = UNDO_INSERT_CHAR;
    } else {
      rec.type = UNDO_OVERWRITE_CHAR;
      // Overwriting at the content end records the first line-end byte as the old character.
      rec.oldCh = static_cast<BYTE>(off < content ? line->text[off] : m_szLineEnd[0]);
    }
    AddUndoRecord(rec, nullptr);
  }
  // At or past the content end an overwrite inserts instead, so the line end is never written
  // over.
  if (insert || off >= content) {
    std::memmove(line->text + off + 1, line->text + off, line->length - off);
    ++line->length;
  }
  line->text[off] = ch;
  line->text[line->length] = '\0';
  SetModified(TRUE);
  // Typing into the last line gives it a line end.
  if (line->next() == nullptr && ContentLength(line) == line->length) SetLineEnd(line);
  return 0;
}

int EditBuffer::DeleteChar(EditPos at, BOOL record) {
  if (m_bReadOnly) return EDIT_READ_ONLY;
  EditLine* line = at.line;
  if (line == nullptr || line->text == nullptr || at.offset < 0) return 0;
  // The cursor on or after the line end asks the caller to join with the next line.
  if (at.offset >= ContentLength(line)) return EDIT_JOIN_LINE;
  if (!MakeWritable(line)) return RoomRefused(0);
  // Recorded before the bytes move, while the deleted byte is still in place.
  if (record) {
    UndoRecord rec{};
    rec.type = UNDO_DELETE_CHAR;
    rec.line = line->lineNumber;
    rec.offset = at.offset;
    rec.ch = static_cast<BYTE>(line->text[at.offset]);
    AddUndoRecord(rec, nullptr);
  }
  ForgetBlockStatesAfter(line->lineNumber);
  SetModified(TRUE);
  // Moves the rest of the line, line end included, down by one.
  std::memmove(line->text + at.offset, line->text + at.offset + 1, line->length - at.offset - 1);
  --line->length;
  line->text[line->length] = '\0';
  return 0;
}

// Deletes what there is of `count` bytes within the line's content at once;
// the record keeps exactly the bytes deleted.
int EditBuffer::DeleteChars(EditPos at, int count, BOOL record) {
  if (count == 1) return DeleteChar(at, record);
  if (m_bReadOnly) return EDIT_READ_ONLY;
  EditLine* line = at.line;
  if (count <= 0 || line == nullptr || line->text == nullptr || at.offset < 0) return 0;
  // Clamped to the content: with content 10, offset 7 and count 5, only 3 bytes go.
  int n = std::min(count, ContentLength(line) - at.offset);
  if (n <= 0) return 0;
  if (!MakeWritable(line)) return RoomRefused(0);
  // Copied out before the memmove overwrites it, for the undo record.
  std::string removed(line->text + at.offset, n);
  std::memmove(line->text + at.offset, line->text + at.offset + n, line->length - at.offset - n);
  // Zeroes the bytes left over at the old tail.
  std::memset(line->text + line->length - n, 0, n);
  line->length -= n;
  ForgetBlockStatesAfter(line->lineNumber);
  SetModified(TRUE);
  if (record) AddLineTextUndo(UNDO_DELETE_TEXT, line, at.offset, at.offset + n, removed.c_str());
  return 0;
}

// The characters go in as InsertChar would put them one by one: inserted,
// or overwriting up to the content end and appended from there.
int EditBuffer::InsertString(EditPos& at, const char* text, BOOL insert, BOOL record) {
  if (m_bReadOnly) return EDIT_READ_ONLY;
  EditLine* line = at.line;
  if (line == nullptr) return EDIT_NO_TEXT;
  if (text == nullptr || *text == '\0') return 0;
  ForgetBlockStatesAfter(line->lineNumber);
  if (at.offset < 0) at.offset = 0;
  int rc = PadToOffset(at, record);
  if (rc != 0) return rc;
  int n = static_cast<int>(std::strlen(text));
  if (!ReserveLine(line, line->length + n + m_nLineEndLength + 1))
    return RoomRefused(long{line->length} + n + m_nLineEndLength + 1);
  int content = ContentLength(line);
  int start = std::min(at.offset, content);
  RecordLineEndAdded(line, record);
  // With content 5, start 3 and 4 bytes in overwrite mode, 2 bytes are overwritten and the line
  // grows by 2.
  int overwritten = insert ? 0 : std::min(n, content - start);
  int grow = n - overwritten;
  std::memmove(line->text + start + n, line->text + start + overwritten, line->length - start - overwritten);
  std::memcpy(line->text + start, text, n);
  line->length += grow;
  line->text[line->length] = '\0';
  SetModified(TRUE);
  if (line->next() == nullptr && ContentLength(line) == line->length) SetLineEnd(line);
  // The record always spans the whole string, whether it was inserted or written over content.
  if (record) AddLineTextUndo(UNDO_INSERT_TEXT, line, start, start + n, text);
  return 0;
}

int EditBuffer::SplitLine(EditPos& at, BOOL record) {
  if (m_bReadOnly) return EDIT_READ_ONLY;
  EditLine* line = at.line;
  if (line == nullptr) return EDIT_NO_TEXT;
  ForgetBlockStatesAfter(line->lineNumber);
  int content = ContentLength(line);
  // The split point is clamped into the content, so the rest always takes the line end if there is
  // one.
  int off = std::max(0, std::min(at.offset, content));
  int rest = line->length - off;
  // A breakpoint stays with the line's text: split where only blanks stand
  // before, it goes down with the rest.
  const bool breakpointDown = (line->flags & LINE_BREAKPOINT) && !HasTextBetween(line, 0, off);
  if (m_nLineCount >= kMaxLineNumber) return EDIT_TOO_MANY_LINES;  // no more lines can be numbered
  // Sized for the rest, with at least 16 bytes when the split is at the very end.
  EditLine* fresh = CreateLine(rest > 0 ? rest : 16);
  // The new line is freed again if either allocation fails, so nothing is linked.
  if (fresh == nullptr || !ReserveLine(line, off + m_nLineEndLength + 1)) {
    FreeLine(fresh);
    return RoomRefused(0);
  }
  if (rest > 0) std::memcpy(fresh->text, line->text + off, rest);
  fresh->length = rest;
  // The head keeps its content up to the split and always gets a fresh line end from SetLineEnd.
  std::memset(line->text + off, 0, line->length - off);
  line->length = off;
  SetLineEnd(line);
  fresh->flags = 0;
  LinkAfter(fresh, line);
  if (breakpointDown) {
    line->flags &= ~LINE_BREAKPOINT;
    fresh->flags |= LINE_BREAKPOINT;
  }
  RenumberFrom(line);
  if (record) {
    UndoRecord rec{};
    rec.type = UNDO_SPLIT_LINE;
    rec.line = line->lineNumber;
    rec.offset = off;
    AddUndoRecord(rec, nullptr);
  }
  SetModified(TRUE);
  return 0;
}

int EditBuffer::JoinLines(EditPos& at, BOOL record) {
  if (m_bReadOnly) return EDIT_READ_ONLY;
  EditLine* line = at.line;
  if (line == nullptr) return EDIT_NO_TEXT;
  EditLine* next = line->next();
  if (next == nullptr) return EDIT_END_OF_FILE;
  ForgetBlockStatesAfter(line->lineNumber);
  int content = ContentLength(line);
  int padding = std::max(0, at.offset - content);
  // Checked before any change, with the padding counted, so a refused join leaves the lines as
  // they were.
  if (LineWidth(line) + padding + LineWidth(next) > kMaxLineColumns) return EDIT_LINE_TOO_LONG;
  // Groups the padding record with the join record; the group is closed on every path below.
  BeginUndoGroup(TRUE);
  int rc = PadToOffset(at, record);
  if (rc == 0) {
    // Padding may have lengthened the content.
    content = ContentLength(line);
    if ((next->flags & LINE_BOOKMARK) && IsBareLineEnd(line)) line->flags |= LINE_BOOKMARK;
    // The joined line keeps a breakpoint of a part whose text it keeps; a
    // line of blanks hands it the next line's.
    const bool headText = HasTextBetween(line, 0, content);
    const bool breakpoint =
        headText ? (line->flags & LINE_BREAKPOINT) ||
                       ((next->flags & LINE_BREAKPOINT) && HasTextBetween(next, 0, next->length))
                 : (next->flags & LINE_BREAKPOINT) != 0;
    // A line cut for width has no line end: splitting it again would write
    // one, so the two lines are kept whole instead.
    LineSnapshot cut;
    const bool cutForWidth = !HasLineEnd(line);
    // Snapshot of both lines, taken before they change, for undo to put back whole.
    if (record && cutForWidth) cut.before = BytesOfLines(line, 2);
    if (!ReserveLine(line, content + next->length + m_nLineEndLength + 1)) {
      rc = RoomRefused(long{content} + next->length + m_nLineEndLength + 1);
    } else {
      RemoveLineEnd(line);
      if (next->length > 0) std::memcpy(line->text + line->length, next->text, next->length);
      line->length += next->length;
      line->text[line->length] = '\0';
      // Forgotten before the relink, since the next line is about to leave the list.
      ForgetLineHint();
      // Unlinks the next line, whose bytes are already copied into this one.
      line->SetNext(next->next());
      if (next->next() != nullptr) next->next()->SetPrev(line);
      if (breakpoint)
        line->flags |= LINE_BREAKPOINT;
      else
        line->flags &= ~LINE_BREAKPOINT;
      FreeLine(next, line);
      RenumberFrom(line);
      // One line fewer after the join.
      --m_nLineCount;
      SetModified(TRUE);
      if (record && cutForWidth) {
        cut.after = BytesOfLines(line, 1);
        // The snapshot stands in for a join record and keeps the lines exact on undo.
        AddLinesUndo(cut, line->lineNumber, content);
      } else if (record) {
        UndoRecord rec{};
        rec.type = UNDO_JOIN_LINES;
        rec.line = line->lineNumber;
        rec.offset = content;  // where the lines met
        AddUndoRecord(rec, nullptr);
      }
    }
  }
  BeginUndoGroup(FALSE);
  return rc;
}
