/*
 * Copies lines as byte strings and writes such copies back, letting a run of lines be swapped for
 * earlier bytes. BytesOfLines takes the before and after copies. PutLines replaces a numbered run
 * with a list of strings, reusing, removing or making line records as needed. AddLinesUndo packs a
 * before/after pair into one UNDO_REPLACE_LINES record.
 */
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/editbuffer.h"
#include "editor/linesnapshot.h"

// Each string holds the line's stored bytes with its line end; fewer than count come back when the
// list ends first, and a line without text gives an empty string.
std::vector<std::string> EditBuffer::BytesOfLines(EditLine* first, int count) {
  std::vector<std::string> lines;
  for (EditLine* line = first; line != nullptr && count > 0; line = line->next(), --count)
    lines.emplace_back(line->text != nullptr ? line->text : "", line->text != nullptr ? line->length : 0);
  return lines;
}

// The line's text becomes exactly `bytes`; its old bytes are not kept. A
// text the line only borrows is never written to.
bool EditBuffer::SetLineBytes(EditLine* line, const std::string& bytes) {
  const int n = static_cast<int>(bytes.size());
  m_linesAsLoaded = false;
  if (n == 0) {
    FreeText(line);
    line->text = nullptr;
    line->borrowed = 0;
    line->length = 0;
    return true;
  }
  int oldLength = line->length;
  // Length is zeroed so that ReserveLine, which copies the old bytes into the new block, copies
  // none; it is put back if the reserve fails.
  if (line->text == nullptr || TextCapacity(line) <= n) {
    line->length = 0;
    if (!ReserveLine(line, n + 1)) {
      line->length = oldLength;
      return false;
    }
    oldLength = 0;
  }
  std::memcpy(line->text, bytes.data(), n);
  // Old bytes past the new end are zeroed.
  if (oldLength > n) std::memset(line->text + n, 0, oldLength - n);
  line->length = n;
  line->text[n] = '\0';
  return true;
}

int EditBuffer::PutLines(int first, int count, const std::vector<std::string>& lines) {
  if (m_bReadOnly) return EDIT_READ_ONLY;
  ForgetBlockStatesAfter(first > 1 ? first - 1 : 0);
  EditLine* line = GetLine(first);
  EditLine* prev = nullptr;
  // GetLine stops at the last line, so a number past the end yields the tail and the new lines go
  // after it.
  if (line != nullptr && line->lineNumber != first) {  // past the last line
    prev = line;
    line = nullptr;
  } else if (line != nullptr) {
    prev = line->prev();
  }
  EditLine* before = prev;  // the line above those changed
  size_t i = 0;
  // The lines kept take their new bytes.
  for (; i < lines.size() && count > 0 && line != nullptr; ++i, --count) {
    if (!SetLineBytes(line, lines[i])) return EDIT_NO_MEMORY;
    prev = line;
    line = line->next();
  }
  // Lines left over go; the text keeps at least one.
  for (; count > 0 && line != nullptr && (prev != nullptr || line->next() != nullptr); --count) {
    EditLine* next = line->next();
    ForgetLineHint();
    if (prev != nullptr) prev->SetNext(next);
    if (next != nullptr) next->SetPrev(prev);
    if (m_pLines == line) m_pLines = next;
    FreeLine(line, prev != nullptr ? prev : next);  // views holding it move to its neighbour
    --m_nLineCount;
    line = next;
  }
  // Lines still wanted are made.
  for (; i < lines.size(); ++i) {
    const int n = static_cast<int>(lines[i].size());
    EditLine* fresh = CreateLine(n, LineRoom::kTight);
    if (fresh == nullptr) return EDIT_NO_MEMORY;
    if (n > 0) std::memcpy(fresh->text, lines[i].data(), n);
    fresh->length = n;
    ForgetLineHint();
    fresh->SetPrev(prev);
    fresh->SetNext(line);
    if (prev != nullptr) prev->SetNext(fresh);
    if (line != nullptr) line->SetPrev(fresh);
    if (prev == nullptr) m_pLines = fresh;
    ++m_nLineCount;
    prev = fresh;
  }
  // Numbers restart at the first changed line, or at the head when the run began there.
  RenumberFrom(before != nullptr ? before->next() : m_pLines);
  SetModified(TRUE);
  return 0;
}

BOOL EditBuffer::AddLinesUndo(const LineSnapshot& snapshot, int firstLine, int offset) {
  if (m_pUndoRing == nullptr) return FALSE;
  char* block = PackLineSnapshot(snapshot);
  // A snapshot that cannot be packed also drops the open undo group.
  if (block == nullptr) {
    ForgetOpenGroup();
    return FALSE;
  }
  UndoRecord* slot = PushBlockRecord(block);
  if (slot == nullptr) return FALSE;
  slot->type = UNDO_REPLACE_LINES;
  slot->line = static_cast<UINT>(firstLine);
  slot->offset = static_cast<UINT>(offset);
  slot->endLine = static_cast<UINT>(firstLine + static_cast<int>(snapshot.after.size()));
  slot->group = m_nUndoGroup;
  return TRUE;
}
