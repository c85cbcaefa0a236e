#include "editor/linesplitter.h"

#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "editor/editbuffer.h"
#include "editor/literalscan.h"
#include "editor/loadedlines.h"
#include "editor/shortcopy.h"

namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }
// CR LF and LF CR are one line end; CR CR or LF LF are two.
bool IsPair(char first, char second) { return IsBreak(second) && second != first; }

constexpr long kBreakStep = 64;  // bytes whose line ends one word of bits marks

// Bit i set where at[i] is a CR or LF, for the up to 64 bytes before end.
uint64_t BreakBits(const char* at, const char* end) {
  uint64_t bits = 0;
  if (end - at < kBreakStep) {
    for (long i = 0; i < end - at; ++i)
      if (IsBreak(at[i])) bits |= uint64_t{1} << i;
    return bits;
  }
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (int i = 0; i < 4; ++i) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
    __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, lf));
    bits |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(hit))} << (16 * i);
  }
  return bits;
}

// The line ends of [begin, end) in order, 64 bytes marked at a time, so
// that a short line costs no scan of its own.
class BreakWalk {
 public:
  BreakWalk(const char* begin, const char* end) : m_at(begin), m_end(end), m_bits(BreakBits(begin, end)) {}

  // The first line end at or after p, or end; p never goes back.
  const char* From(const char* p) {
    long skip = p - m_at;
    if (skip >= kBreakStep) {
      m_at = p;
      m_bits = BreakBits(p, m_end);
    } else {
      m_bits &= ~uint64_t{0} << skip;
    }
    while (m_bits == 0) {
      if (m_end - m_at <= kBreakStep) return m_end;
      m_at += kBreakStep;
      m_bits = BreakBits(m_at, m_end);
    }
    return m_at + __builtin_ctzll(m_bits);
  }

 private:
  const char* m_at;  // where bit 0 of m_bits lies
  const char* m_end;
  uint64_t m_bits;
};

// Copies n bytes; where 16 bytes a step may be read from p, as many are
// written from `to`, past n by up to 15.
inline void CopyOver(char* to, const char* from, long n, const char* fromEnd) {
  if (fromEnd - from < ((n + 15) & ~15L)) {
    shortcopy::Copy(to, from, static_cast<size_t>(n));
    return;
  }
  for (long i = 0; i < n; i += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
}

}  // namespace

LineSplitter::LineSplitter(EditBuffer& buffer, LoadedLines* store)
    : m_buffer(buffer),
      m_store(store),
      m_limit(store != nullptr ? kMaxLineNumber : kMaxLineNumber - buffer.m_nLineCount + 1) {}

LineSplitter::~LineSplitter() {
  if (m_head != nullptr) m_buffer.FreeLines(m_head);
}

EditLine* LineSplitter::Take() {
  EditLine* head = m_head;
  m_head = m_tail = nullptr;
  m_count = 0;
  return head;
}

// One vector scan for CR or LF.
const char* LineSplitter::NextBreak(const char* p, const char* end) {
  const char* at = FindAnyByte(p, end, LineBreakBytes());
  return at != nullptr ? at : end;
}

bool LineSplitter::Feed(const char* data, int n) {
  const char* p = data;
  const char* end = data + n;
  if (m_held != 0 && p < end) {
    char c = m_held;
    m_held = 0;
    if (IsPair(c, *p)) ++p;
    if (!Line(m_pending.data(), static_cast<int>(m_pending.size()), true)) return false;
    m_pending.clear();
  }
  while (p < end) {
    if (m_store != nullptr && m_pending.empty()) {
      p = FillLoaded(p, end);
      if (p == end) break;
    }
    const char* q = NextBreak(p, end);
    if (q == end || q + 1 == end) {
      // No line end yet, or one that may pair with the next piece's first byte.
      m_pending.append(p, q - p);
      if (q != end) m_held = *q;
      return CutPending();
    }
    const char* next = q + (IsPair(*q, q[1]) ? 2 : 1);
    bool ok;
    if (m_pending.empty()) {
      ok = Line(p, static_cast<int>(q - p), true);
    } else {
      m_pending.append(p, q - p);
      ok = Line(m_pending.data(), static_cast<int>(m_pending.size()), true);
      m_pending.clear();
    }
    if (!ok) return false;
    p = next;
  }
  return true;
}

// Lays the lines of [p, end) that need nothing more than their line end
// made the buffer's straight into the store's room, as Append would, each
// record beside the one before; returns where it stopped: at a line that
// may be too wide, a line end that may pair with the next piece, the end
// of the room or the line limit, for Feed to go on with.
const char* LineSplitter::FillLoaded(const char* p, const char* end) {
  if (m_tail == nullptr) return p;  // the first line begins the blocks
  const auto bytes = static_cast<size_t>(end - p);
  LoadedLines::Room room = m_store->FreeRoom(bytes + bytes / 8, bytes / 16 + 1);
  EditLine* record = room.record;
  if (record == nullptr || record != m_tail + 1) return p;
  EditLine* const first = record;
  EditLine* const recordEnd = record + std::clamp<long>(m_limit - m_count, 0, room.recordEnd - record);
  char* text = room.text;
  const int endLength = m_buffer.m_nLineEndLength;
  const int tab = m_buffer.m_nTabSize;
  const long widest = tab > 0 ? (kMaxLineColumns - endLength) / tab : LONG_MAX;
  // The buffer's line end and the NUL after it, in one store.
  uint32_t endWord = static_cast<unsigned char>(m_buffer.m_szLineEnd[0]);
  if (endLength == 2) endWord |= uint32_t{static_cast<unsigned char>(m_buffer.m_szLineEnd[1])} << 8;
  BreakWalk walk(p, end);
  while (record < recordEnd) {
    const char* q = walk.From(p);
    if (end - q < 2) break;
    const long n = q - p;
    if (n > widest || room.textEnd - text < n + 32) break;
    CopyOver(text, p, n, end);
    std::memcpy(text + n, &endWord, sizeof endWord);
    EditLine line{};
    line.text = text;
    line.length = static_cast<UINT>(n + endLength);
    line.borrowed = 1;
    line.lineNumber = ++m_count;
    line.linkBits = EditLine::kLinkPrevBeside;
    *record = line;
    // The line before is the tail, whose next was none, or one laid here.
    record[-1].linkBits |= EditLine::kLinkNextBeside;
    ++record;
    text += n + endLength + 1;
    p = q + (IsPair(*q, q[1]) ? 2 : 1);
  }
  if (record == first) return p;
  // What the last copies wrote past the last NUL goes back to zeros.
  std::memset(text, 0, static_cast<size_t>(std::min<long>(16, room.textEnd - text)));
  m_tail = record - 1;
  m_store->Filled(text, record);
  return p;
}

bool LineSplitter::Finish() {
  bool ok = true;
  if (m_held != 0) {
    // A line end at the very end: with a two-byte line end it stays as it
    // was (a lone byte is no line end); a one-byte one becomes the buffer's.
    if (m_buffer.m_nLineEndLength == 2) {
      m_pending.push_back(m_held);
      ok = Line(m_pending.data(), static_cast<int>(m_pending.size()), false);
    } else {
      ok = Line(m_pending.data(), static_cast<int>(m_pending.size()), true);
    }
  } else if (!m_pending.empty()) {
    ok = Line(m_pending.data(), static_cast<int>(m_pending.size()), false);
  }
  m_held = 0;
  m_pending.clear();
  return ok;
}

// Bytes of p that fit in a line, at least one.
int LineSplitter::FittingBytes(const char* p, int n) const {
  int limit = kMaxLineColumns - m_buffer.m_nLineEndLength;
  int tab = m_buffer.m_nTabSize;
  int width = 0;
  int i = 0;
  for (; i < n; ++i) {
    int w = p[i] == '\t' ? tab - width % tab : 1;
    if (width + w > limit) break;
    width += w;
  }
  return i > 0 ? i : 1;
}

// Cuts what is already too wide off the held start of a line.
bool LineSplitter::CutPending() {
  int limit = kMaxLineColumns - m_buffer.m_nLineEndLength;
  size_t done = 0;
  while ((m_pending.size() - done) * m_buffer.m_nTabSize > (size_t)limit) {
    int n = static_cast<int>(m_pending.size() - done);
    int k = FittingBytes(m_pending.data() + done, n);
    if (k >= n) break;
    if (!Append(m_pending.data() + done, k, false)) return false;
    m_wrapped = true;
    done += k;
  }
  m_pending.erase(0, done);
  return true;
}

bool LineSplitter::Line(const char* p, int n, bool withEnd) {
  int limit = kMaxLineColumns - m_buffer.m_nLineEndLength;
  while ((long)n * m_buffer.m_nTabSize > limit) {
    int k = FittingBytes(p, n);
    if (k >= n) break;
    if (!Append(p, k, false)) return false;
    m_wrapped = true;
    p += k;
    n -= k;
  }
  return Append(p, n, withEnd);
}

bool LineSplitter::Append(const char* p, int n, bool withEnd) {
  if (m_count >= m_limit) {  // no more lines can be numbered
    m_linesRanOut = true;
    return false;
  }
  EditLine* line = m_buffer.MakeLine(p, n, withEnd, m_store);
  if (line == nullptr) return false;
  if (m_tail == nullptr) {
    m_head = line;
  } else {
    m_tail->SetNext(line);
    line->SetPrev(m_tail);
  }
  m_tail = line;
  line->lineNumber = ++m_count;
  return true;
}
