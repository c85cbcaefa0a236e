#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "editor/editbuffer.h"
#include "editor/editresult.h"
#include "editor/linepool.h"
#include "editor/textspace.h"

namespace {

// An own text's room is at most this: its bytes (kMaxLineBytes at most, so
// that they fit the line's length) and their NUL.
constexpr int kMaxTextRoom = kMaxLineBytes + 1;
constexpr int kTextHeaderBytes = static_cast<int>(sizeof(EditTextHeader));

// Blocks (the header, then the room) of 16-byte steps with 16 to 31 bytes
// of slack, of which the header takes 8.
int CapacityFor(int n) { return std::min(((n + 31) & ~15) - kTextHeaderBytes, kMaxTextRoom); }
// Room for the bytes and their NUL only (lines as read, seldom all edited).
int TightCapacityFor(int n) { return std::min((n + 8) & ~7, kMaxTextRoom); }

// The block of an own text begins with its header.
void* LinesTextBlock(const EditLine* line) { return line->text - kTextHeaderBytes; }
size_t LinesTextBlockSize(int capacity) { return static_cast<size_t>(capacity) + kTextHeaderBytes; }

char* LinesTextIn(void* block, int capacity) {
  EditTextHeader header{capacity, 0};
  std::memcpy(block, &header, sizeof header);
  return static_cast<char*>(block) + kTextHeaderBytes;
}

}  // namespace

EditLine* EditBuffer::GetLine(int n) {
  EditLine* head = Head();
  if (head == nullptr) return nullptr;
  if (n < 1) return GetTail(head);
  EditLine* line = head;
  int at = 1;
  const LineHint& hint = m_lineHint;
  if (hint.line != nullptr && hint.head == head && std::abs(n - hint.number) < n - 1) {
    line = hint.line;
    at = hint.number;
  }
  for (; at > n; --at) line = line->prev();
  for (; at < n && line->next() != nullptr; ++at) line = line->next();
  m_lineHint = LineHint{head, line, at};
  return line;
}

int EditBuffer::Renumber(EditLine* any) {
  if (any == nullptr) return 0;
  EditLine* line = GetHead(any);
  int n = 0;
  for (; line != nullptr; line = line->next()) line->lineNumber = ++n;
  return n;
}

// Numbers the lines from `line` on, taking the number before it as right.
void EditBuffer::RenumberFrom(EditLine* line) {
  ForgetLineHint();
  if (line == nullptr) return;
  int n = line->prev() != nullptr ? line->prev()->lineNumber : 0;
  for (; line != nullptr; line = line->next()) line->lineNumber = ++n;
}

EditLine* EditBuffer::GetHead(EditLine* any, int* index) {
  if (any == nullptr) {
    if (index != nullptr) *index = 0;
    return nullptr;
  }
  int n = 1;
  while (any->prev() != nullptr) {
    any = any->prev();
    ++n;
  }
  if (index != nullptr) *index = n;
  return any;
}

EditLine* EditBuffer::GetTail(EditLine* line) {
  if (line == nullptr) return nullptr;
  while (line->next() != nullptr) line = line->next();
  return line;
}

void EditBuffer::LinkAfter(EditLine* chainHead, EditLine* line) {
  if (chainHead == nullptr || line == nullptr) return;
  ForgetLineHint();
  EditLine* chainTail = GetTail(chainHead);
  chainTail->SetNext(line->next());
  if (line->next() != nullptr) line->next()->SetPrev(chainTail);
  line->SetNext(chainHead);
  chainHead->SetPrev(line);
  // An empty bookmarked line split at its start keeps the mark on the line
  // that stays empty below.
  if ((line->flags & LINE_BOOKMARK) && IsBareLineEnd(line)) {
    line->flags &= ~LINE_BOOKMARK;
    chainTail->flags |= LINE_BOOKMARK;
  }
}

void EditBuffer::FreeLine(EditLine* line, EditLine* heir) {
  if (line == nullptr) return;
  if (heir != nullptr && m_pLineWatcher != nullptr) m_pLineWatcher->LineLeaving(line, heir);
  ForgetLineHint();
  m_linesAsLoaded = false;
  FreeText(line);
  if (IsOwnRecord(line))
    editpool::Free(OwnRecordBlock(line), kOwnRecordBytes);
  else
    ReleaseLinks(line);  // the record goes back with the loaded blocks
}

void EditBuffer::FreeText(EditLine* line) {
  if (line->shared) {
    m_shared.Release(line->text);
    line->shared = 0;
    return;
  }
  int capacity = TextCapacity(line);
  if (capacity != 0) editpool::Free(LinesTextBlock(line), LinesTextBlockSize(capacity));
}

void EditBuffer::FreeLines(EditLine* any) {
  ForgetLineHint();
  if (m_linesAsLoaded) {
    m_linesAsLoaded = false;
    return;  // nothing of their own: the loaded blocks go back as a whole
  }
  EditLine* line = GetHead(any);
  editpool::FreeBatch batch;
  while (line != nullptr) {
    EditLine* next = line->next();
    // Records made one after another lie in a row: fetch those ahead.
    __builtin_prefetch(reinterpret_cast<const char*>(line) + 8 * kOwnRecordBytes);
    int capacity = TextCapacity(line);
    if (capacity != 0) batch.Free(LinesTextBlock(line), LinesTextBlockSize(capacity));
    if (line->shared) m_shared.Release(line->text);
    if (IsOwnRecord(line))
      batch.Free(OwnRecordBlock(line), kOwnRecordBytes);
    else
      ReleaseLinks(line);
    line = next;
  }
}

char* EditBuffer::AllocText(int capacity) {
  m_linesAsLoaded = false;
  if (capacity <= 0 || capacity > kMaxTextRoom) return nullptr;
  void* block = editpool::Alloc(LinesTextBlockSize(capacity), editpool::Stream::kTexts);
  return block != nullptr ? LinesTextIn(block, capacity) : nullptr;
}

EditLine* EditBuffer::CreateLine(int n, LineRoom room) {
  m_linesAsLoaded = false;
  if (n < 0 || n > kMaxLineBytes) return nullptr;
  if (n == 0) {
    void* record = editpool::Alloc(kOwnRecordBytes, editpool::Stream::kRecords);
    if (record == nullptr) return nullptr;
    EditLine* line = OwnRecordIn(record);
    line->lineNumber = 1;
    return line;
  }
  int capacity = room == LineRoom::kGrowth ? CapacityFor(n) : TightCapacityFor(n);
  void* record;
  void* text;
  if (!editpool::AllocPair(kOwnRecordBytes, LinesTextBlockSize(capacity), &record, &text)) return nullptr;
  EditLine* line = OwnRecordIn(record);
  line->lineNumber = 1;
  line->text = LinesTextIn(text, capacity);
  return line;
}

// Grows a line's text to hold n bytes and a NUL. Long lines grow by half
// their size at least, so that typing into them stays linear.
BOOL EditBuffer::ReserveLine(EditLine* line, int n, LineRoom room) {
  if (line == nullptr || n < 0 || n > kMaxLineBytes) return FALSE;
  int old = TextCapacity(line);
  if (old > n) return TRUE;
  // A borrowed text is copied whole, whatever room is asked for.
  if (IsBorrowed(line)) n = std::max<int>(n, line->length);
  int capacity = room == LineRoom::kGrowth ? CapacityFor(n) : TightCapacityFor(n);
  if (old >= 256 && room == LineRoom::kGrowth) {
    long grown = ((((long)old + kTextHeaderBytes) * 3 / 2 + 15) & ~15L) - kTextHeaderBytes;
    capacity = static_cast<int>(std::min<long>(std::max<long>(capacity, grown), kMaxTextRoom));
  }
  char* text = AllocText(capacity);
  if (text == nullptr) return FALSE;
  if (line->text != nullptr) {
    std::memcpy(text, line->text, line->length);
    FreeText(line);
  }
  line->text = text;
  line->borrowed = 0;
  return TRUE;
}

bool EditBuffer::IsBareLineEnd(const EditLine* line) const {
  return line != nullptr && line->text != nullptr && line->length == m_nLineEndLength &&
         std::memcmp(line->text, m_szLineEnd, m_nLineEndLength) == 0;
}

bool EditBuffer::HasTextBetween(const EditLine* line, int from, int to) const {
  to = std::min(to, ContentLength(line));
  for (int i = std::max(from, 0); i < to; ++i)
    if (line->text[i] != ' ' && line->text[i] != '\t') return true;
  return false;
}

BOOL EditBuffer::IsBefore(EditPos a, EditPos b) {
  if (a.line == b.line) return a.offset <= b.offset;
  // Walks both ways from a at once: the cost is the distance to b.
  EditLine* down = a.line != nullptr ? a.line->next() : nullptr;
  EditLine* up = a.line != nullptr ? a.line->prev() : nullptr;
  while (down != nullptr || up != nullptr) {
    if (down == b.line) return TRUE;
    if (up == b.line) return FALSE;
    if (down != nullptr) down = down->next();
    if (up != nullptr) up = up->prev();
  }
  return FALSE;
}

int EditBuffer::RoomRefused(long wanted) {
  if (wanted > kMaxLineBytes) return EDIT_LINE_TOO_LONG;
  return textspace::TakeRanOut() ? EDIT_TEXT_SPACE_FULL : EDIT_NO_MEMORY;
}
