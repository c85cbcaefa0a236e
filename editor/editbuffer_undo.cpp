#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "editor/editbuffer.h"
#include "editor/linesnapshot.h"

namespace {

// The group nesting depth is one for the whole program; each outermost
// group takes the next stamp, so two commands never share one.
int g_undoDepth = 0;
UINT g_undoStamp = 0;

UINT NextStamp() {
  if (++g_undoStamp == 0) ++g_undoStamp;
  return g_undoStamp;
}

bool IsCharRecord(UINT type) {
  return type == UNDO_INSERT_CHAR || type == UNDO_DELETE_CHAR || type == UNDO_OVERWRITE_CHAR;
}

bool HasText(UINT type) {
  return type == UNDO_DELETE_TEXT || type == UNDO_INSERT_TEXT || type == UNDO_DELETE_BLOCK ||
         type == UNDO_INSERT_BLOCK || type == UNDO_INSERT_FILE;
}

// Records of one command.
bool OneCommand(const UndoRecord& a, const UndoRecord& b) { return a.group != 0 && a.group == b.group; }

// Records of characters typed in a row on one line.
bool TypedRun(const UndoRecord& a, const UndoRecord& b) {
  return IsCharRecord(a.type) && b.type == a.type && b.line == a.line;
}

// A record of a command of its own: no other record shares its group
// (the line end added with it aside).
bool Alone(const UndoRecord* ring, int count, int i) {
  const UINT group = ring[i].group;
  if (group == 0) return true;
  auto other = [&](int j) {
    return j >= 0 && j < count && ring[j].group == group && ring[j].type != UNDO_ADD_LINE_END;
  };
  return !other(i - 1) && !other(i + 1);
}

void ClearSlot(UndoRecord& slot) {
  std::free(slot.text);
  slot = UndoRecord{};
}

}  // namespace

BOOL EditBuffer::AddLineTextUndo(UndoType type, const EditLine* line, int from, int to, const char* text) {
  UndoRecord rec{};
  rec.type = type;
  rec.line = rec.endLine = line->lineNumber;
  rec.offset = from;
  rec.endOffset = to;
  return AddUndoRecord(rec, text);
}

// The slot for a new record, emptied; null while the step being recorded
// could not be kept whole (memory).
UndoRecord* EditBuffer::NextUndoSlot() {
  if (m_nUndoGroup != 0 && m_nUndoGroup == m_nLostGroup) return nullptr;
  // The redo tail goes first, so that a full ring never drops records at or
  // above the current position.
  DropSwapStepsToRedo();
  for (int i = m_nUndoPos; i < m_nUndoCount; ++i) ClearSlot(m_pUndoRing[i]);
  if (m_nSavedUndoPos > m_nUndoPos) m_nSavedUndoPos = -1;  // the saved text was undone and left
  m_nUndoCount = m_nUndoPos;
  // A record of the command being recorded makes room only when the ring is
  // full: the steps below it are dropped once the next step begins, and a
  // long command does not look over its own records at each one.
  const bool extendsOpenGroup =
      m_nUndoGroup != 0 && m_nUndoCount > 0 && m_pUndoRing[m_nUndoCount - 1].group == m_nUndoGroup;
  if (m_nUndoCount >= kUndoRecords && (!extendsOpenGroup || m_nUndoCount >= m_nUndoCapacity))
    DropOldestUndoSteps();
  if (m_nUndoCount >= m_nUndoCapacity && !GrowUndoRing()) {
    // The step cannot be given back whole, nor anything before it; the
    // rest of it is not recorded either.
    if (extendsOpenGroup) {
      ForgetOpenGroup();
      return nullptr;
    }
    ForgetUndo();
  }
  UndoRecord& slot = m_pUndoRing[m_nUndoPos];
  ClearSlot(slot);
  return &slot;
}

void EditBuffer::DropOldestUndoSteps() {
  // The newest step: the one the top record belongs to.
  int newest = m_nUndoCount - 1;
  while (newest > 0 && StepJoins(newest)) --newest;
  // Steps go whole: the records after the cut that undo with the last one
  // dropped go with it.
  int drop = std::min(kUndoDrop, newest);
  while (drop > 0 && drop < newest && StepJoins(drop)) ++drop;
  // A newest step that fills the ring alone is kept whole, unless it is a
  // run of typed characters: each is a command of its own, and the oldest
  // of them go as an older step would. Kept whole, a run typed on and on
  // would grow the ring without end and make each key walk all of it.
  if (newest == 0) drop = TypedRunCut(kUndoDrop);
  if (drop <= 0) return;
  m_nSavedUndoPos = m_nSavedUndoPos >= drop ? m_nSavedUndoPos - drop : -1;
  for (int i = 0; i < drop; ++i) ClearSlot(m_pUndoRing[i]);
  std::memmove(m_pUndoRing, m_pUndoRing + drop, (m_nUndoCapacity - drop) * sizeof(UndoRecord));
  for (int i = m_nUndoCapacity - drop; i < m_nUndoCapacity; ++i) m_pUndoRing[i] = UndoRecord{};
  m_nUndoPos -= drop;
  m_nUndoCount -= drop;
  // A ring grown for a step since dropped gives its room back.
  if (m_nUndoCapacity > kUndoRecords && m_nUndoCount < kUndoRecords) {
    if (auto* smaller =
            static_cast<UndoRecord*>(std::realloc(m_pUndoRing, kUndoRecords * sizeof(UndoRecord)))) {
      m_pUndoRing = smaller;
      m_nUndoCapacity = kUndoRecords;
    }
  }
}

// The first place at or above from where two records of a typed run meet,
// each a command of its own; 0 where there is none below the top record.
int EditBuffer::TypedRunCut(int from) const {
  for (int i = std::max(from, 1); i < m_nUndoCount; ++i) {
    if (TypedRun(m_pUndoRing[i - 1], m_pUndoRing[i]) && Alone(m_pUndoRing, m_nUndoCount, i) &&
        Alone(m_pUndoRing, m_nUndoCount, i - 1))
      return i;
  }
  return 0;
}

bool EditBuffer::GrowUndoRing() {
  if (m_pUndoRing == nullptr || m_nUndoCapacity > INT_MAX / 2) return false;
  const int capacity = std::max(m_nUndoCapacity * 2, kUndoRecords);
  auto* grown =
      static_cast<UndoRecord*>(std::realloc(m_pUndoRing, static_cast<size_t>(capacity) * sizeof(UndoRecord)));
  if (grown == nullptr) return false;
  for (int i = m_nUndoCapacity; i < capacity; ++i) grown[i] = UndoRecord{};
  m_pUndoRing = grown;
  m_nUndoCapacity = capacity;
  return true;
}

BOOL EditBuffer::AddUndoRecord(const UndoRecord& rec, const char* text) {
  if (m_pUndoRing == nullptr) return FALSE;
  UndoRecord* next = NextUndoSlot();
  if (next == nullptr) return FALSE;
  UndoRecord& slot = *next;
  slot.type = rec.type;
  slot.line = rec.line;
  slot.offset = rec.offset;
  slot.group = m_nUndoGroup;
  switch (rec.type) {
    case UNDO_INSERT_CHAR:
    case UNDO_DELETE_CHAR:
      slot.ch = rec.ch;
      break;
    case UNDO_OVERWRITE_CHAR:
      slot.ch = rec.ch;
      slot.oldCh = rec.oldCh;
      break;
    case UNDO_SPLIT_LINE:
    case UNDO_JOIN_LINES:
      slot.endLine = rec.endLine;
      slot.endOffset = rec.endOffset;
      break;
    default:
      break;
  }
  if (HasText(rec.type)) {
    slot.endLine = rec.endLine;
    slot.endOffset = rec.endOffset;
    bool empty = slot.line == slot.endLine && slot.offset == slot.endOffset;
    if (text != nullptr && !empty) {
      slot.text = strdup(text);
      if (slot.text == nullptr) {
        // The edit is done but cannot be given back: no step before it can
        // be either.
        slot = UndoRecord{};
        ForgetOpenGroup();
        return FALSE;
      }
    }
    if (slot.line > slot.endLine) {
      std::swap(slot.line, slot.endLine);
      std::swap(slot.offset, slot.endOffset);
    }
  }
  m_nUndoPos = m_nUndoCount = m_nUndoPos + 1;
  return TRUE;
}

EditPos EditBuffer::PosOf(UINT line, UINT offset) {
  EditPos pos;
  pos.line = GetLine(static_cast<int>(line));
  pos.offset = static_cast<int>(offset);
  return pos;
}

int EditBuffer::Replay(UndoRecord& rec, bool redo, LineCache& cache) {
  // Character records change no lines, so a run of them on one line finds
  // that line once.
  bool charRecord = IsCharRecord(rec.type);
  EditPos at;
  if (charRecord && cache.line != nullptr && cache.number == rec.line) {
    at.line = cache.line;
    at.offset = static_cast<int>(rec.offset);
  } else {
    at = PosOf(rec.line, rec.offset);
  }
  cache.number = rec.line;
  cache.line = charRecord ? at.line : nullptr;
  // Range records also need their end.
  EditPos end;
  if (rec.type != UNDO_SPLIT_LINE && rec.type != UNDO_JOIN_LINES && !charRecord) {
    end = PosOf(rec.endLine, rec.endOffset);
  }
  const bool emptyRange = rec.line == rec.endLine && rec.offset == rec.endOffset;
  const char* text = rec.text != nullptr ? rec.text : "";
  int length = static_cast<int>(std::strlen(text));
  switch (rec.type) {
    case UNDO_INSERT_CHAR:
      return redo ? InsertChar(at, rec.ch, TRUE, FALSE) : DeleteChar(at, FALSE);
    case UNDO_DELETE_CHAR:
      return redo ? DeleteChar(at, FALSE) : InsertChar(at, rec.ch, TRUE, FALSE);
    case UNDO_DELETE_TEXT:
      if (redo) return emptyRange ? 0 : DeleteRange(at, end, FALSE);
      return length > 0 ? InsertText(at, text, length, FALSE, nullptr) : 0;
    case UNDO_INSERT_TEXT:
      if (redo) return length > 0 ? InsertText(at, text, length, FALSE, nullptr) : 0;
      return emptyRange ? 0 : DeleteRange(at, end, FALSE);
    case UNDO_SPLIT_LINE:
      return redo ? SplitLine(at, FALSE) : JoinLines(at, FALSE);
    case UNDO_JOIN_LINES:
      return redo ? JoinLines(at, FALSE) : SplitLine(at, FALSE);
    case UNDO_OVERWRITE_CHAR:
      if (redo) return InsertChar(at, rec.ch, FALSE, FALSE);
      if (rec.oldCh == static_cast<BYTE>(m_szLineEnd[0])) return DeleteChar(at, FALSE);
      return InsertChar(at, rec.oldCh, FALSE, FALSE);
    case UNDO_DELETE_BLOCK:
      if (redo) return DeleteColumnBlock(at, end, FALSE);
      return length > 0 ? InsertColumnBlock(at, text, length, FALSE) : 0;
    case UNDO_INSERT_BLOCK:
      if (redo) return length > 0 ? InsertColumnBlock(at, text, length, FALSE) : 0;
      {
        EditPos last = rec.endLine == rec.line ? end : PosOf(rec.endLine - 1, rec.endOffset);
        return DeleteColumnBlock(at, last, FALSE);
      }
    case UNDO_INSERT_FILE:
      if (redo) return InsertFile(at, text, FALSE);
      return ReplayDeletedFile(rec);
    case UNDO_ADD_LINE_END:
      if (!redo) return RemoveLineEnd(at.line) || !HasLineEnd(at.line) ? 0 : EDIT_NO_MEMORY;
      if (HasLineEnd(at.line)) return 0;
      if (!ReserveLine(at.line, at.line->length + m_nLineEndLength + 1))
        return RoomRefused(long{at.line->length} + m_nLineEndLength + 1);
      SetLineEnd(at.line);
      return 0;
    case UNDO_REPLACE_LINES: {
      LineSnapshot lines;
      if (!UnpackLineSnapshot(rec.text, &lines)) return EDIT_NO_MEMORY;
      const std::vector<std::string>& from = redo ? lines.before : lines.after;
      const std::vector<std::string>& to = redo ? lines.after : lines.before;
      return PutLines(static_cast<int>(rec.line), static_cast<int>(from.size()), to);
    }
    default:
      return 0;  // not a record of ours: only the position moves
  }
}

// The inserted lines go, and the record keeps them: a redo puts back those
// very lines, whatever became of the file meanwhile.
int EditBuffer::ReplayDeletedFile(UndoRecord& rec) {
  if (m_bReadOnly) return EDIT_READ_ONLY;
  const int count = static_cast<int>(rec.endLine) - static_cast<int>(rec.line);
  LineSnapshot lines;
  lines.after = BytesOfLines(GetLine(static_cast<int>(rec.line)), count);
  char* block = PackLineSnapshot(lines);
  if (block == nullptr) return EDIT_NO_MEMORY;
  int rc = PutLines(static_cast<int>(rec.line), count, {});
  if (rc != 0) {
    std::free(block);
    return rc;
  }
  std::free(rec.text);
  rec.text = block;
  rec.type = UNDO_REPLACE_LINES;
  return 0;
}

// Records upper - 1 and upper undo and redo in one step: one command's
// records, a line end added with the record above it, or a run of typed
// characters on one line, each a command of its own.
bool EditBuffer::StepJoins(int upper) const {
  const UndoRecord& above = m_pUndoRing[upper];
  const UndoRecord& below = m_pUndoRing[upper - 1];
  if (below.type == UNDO_ADD_LINE_END && below.line == above.line && above.type != UNDO_SWAP_LINES)
    return true;
  // A Replace All record goes one replacement a step, with nothing else.
  if (above.type == UNDO_SWAP_LINES || below.type == UNDO_SWAP_LINES) return false;
  if (OneCommand(above, below)) return true;
  return TypedRun(above, below) && Alone(m_pUndoRing, m_nUndoCount, upper) &&
         Alone(m_pUndoRing, m_nUndoCount, upper - 1);
}

bool EditBuffer::TakeBackStep(int from, int to, bool redo) {
  LineCache cache;
  if (redo) {
    for (int i = from; i < to; ++i)
      if (Replay(m_pUndoRing[i], true, cache) != 0) return false;
  } else {
    for (int i = to - 1; i >= from; --i)
      if (Replay(m_pUndoRing[i], false, cache) != 0) return false;
  }
  return true;
}

void EditBuffer::DropSwapStepsToRedo() {
  if (!HasSwapStepsToRedo()) return;
  UndoRecord& top = m_pUndoRing[m_nUndoPos - 1];
  LineSwapSteps steps(top.text);
  if (m_nSavedUndoPos == m_nUndoPos && m_nSavedSwapStep > steps.Applied()) m_nSavedUndoPos = -1;
  top.text = steps.DropUnapplied();
}

BOOL EditBuffer::Undo() {
  m_nUndoError = 0;
  if (!CanUndo()) return 0;
  UndoRecord& top = m_pUndoRing[m_nUndoPos - 1];
  if (top.type == UNDO_SWAP_LINES) {
    if (!SwapOneSpan(top, LineSwapStep::kBack)) {
      m_nUndoError = m_bReadOnly ? EDIT_READ_ONLY : EDIT_NO_MEMORY;
      return 0;
    }
    if (LineSwapSteps(top.text).Applied() == 0) --m_nUndoPos;
    return 1;
  }
  const int stepEnd = m_nUndoPos;
  int done = 0;
  LineCache cache;
  for (;;) {
    UndoRecord& rec = m_pUndoRing[m_nUndoPos - 1];
    int rc = Replay(rec, false, cache);
    if (rc != 0) {
      // The records undone so far are done again: the step stays whole.
      if (TakeBackStep(m_nUndoPos, stepEnd, true))
        m_nUndoPos = stepEnd;
      else
        ForgetUndo();
      m_nUndoError = rc;
      return 0;
    }
    m_undoPlace = UndoPlace{static_cast<int>(rec.line), static_cast<int>(rec.offset)};
    --m_nUndoPos;
    ++done;
    if (m_nUndoPos == 0 || !StepJoins(m_nUndoPos)) break;
  }
  return done;
}

BOOL EditBuffer::Redo() {
  m_nUndoError = 0;
  if (m_pUndoRing == nullptr) return 0;
  if (HasSwapStepsToRedo()) {
    if (SwapOneSpan(m_pUndoRing[m_nUndoPos - 1], LineSwapStep::kForward)) return 1;
    m_nUndoError = m_bReadOnly ? EDIT_READ_ONLY : EDIT_NO_MEMORY;
    return 0;
  }
  if (m_nUndoPos >= m_nUndoCount) return 0;
  if (m_pUndoRing[m_nUndoPos].type == UNDO_SWAP_LINES) {
    if (!SwapOneSpan(m_pUndoRing[m_nUndoPos], LineSwapStep::kForward)) {
      m_nUndoError = m_bReadOnly ? EDIT_READ_ONLY : EDIT_NO_MEMORY;
      return 0;
    }
    ++m_nUndoPos;
    return 1;
  }
  const int stepStart = m_nUndoPos;
  int done = 0;
  LineCache cache;
  for (;;) {
    UndoRecord& rec = m_pUndoRing[m_nUndoPos];
    int rc = Replay(rec, true, cache);
    if (rc != 0) {
      // The records redone so far are undone again: the step stays whole.
      if (TakeBackStep(stepStart, m_nUndoPos, false))
        m_nUndoPos = stepStart;
      else
        ForgetUndo();
      m_nUndoError = rc;
      return 0;
    }
    int past = rec.type == UNDO_INSERT_CHAR ? 1 : 0;
    m_undoPlace = UndoPlace{static_cast<int>(rec.line), static_cast<int>(rec.offset) + past};
    ++m_nUndoPos;
    ++done;
    if (m_nUndoPos + 1 > m_nUndoCount || !StepJoins(m_nUndoPos)) break;
  }
  return done;
}

int EditBuffer::BeginUndoGroup(BOOL begin) {
  if (begin) {
    if (g_undoDepth == 0) {
      m_nUndoGroup = NextStamp();
      m_nLostGroup = 0;
    }
    return ++g_undoDepth;
  }
  if (g_undoDepth > 0 && --g_undoDepth == 0) m_nUndoGroup = 0;
  return g_undoDepth;
}

bool EditBuffer::TakeBackOpenGroup() {
  if (m_nUndoGroup == 0) return true;
  // The group's records are gone (memory): its edits stay.
  if (m_pUndoRing == nullptr || m_nUndoGroup == m_nLostGroup) return false;
  int first = m_nUndoPos;
  while (first > 0 && m_pUndoRing[first - 1].group == m_nUndoGroup) --first;
  if (first == m_nUndoPos) return true;
  if (!TakeBackStep(first, m_nUndoPos, false)) {
    ForgetOpenGroup();
    return false;
  }
  for (int i = first; i < m_nUndoCount; ++i) ClearSlot(m_pUndoRing[i]);
  m_nUndoPos = m_nUndoCount = first;
  if (IsAtSavedState()) SetModified(FALSE);
  return true;
}

void EditBuffer::ResetUndo() {
  m_nUndoPos = 0;
  m_nSavedUndoPos = 0;
  m_nSavedSwapStep = 0;
  m_nUndoCount = 0;
  m_nUndoGroup = 0;
}

void EditBuffer::FreeUndo() {
  if (m_pUndoRing != nullptr) {
    for (int i = 0; i < m_nUndoCapacity; ++i) ClearSlot(m_pUndoRing[i]);
  }
  m_nUndoPos = 0;
  m_nUndoCount = 0;
  m_nSavedUndoPos = 0;
  m_nSavedSwapStep = 0;
}
