#include "editor/loadedcursor.h"

#include <algorithm>
#include <cstring>

#include "editor/literalscan.h"
#include "editor/splitscan.h"

namespace {

// A string found further than this from the cursor's text is looked up
// among the records: counting the NULs before it would read more than the
// few records a lookup reads.
constexpr long kCountNulsUpTo = 64L << 10;
// The strings ahead of the first one found are listed a stretch at a time
// (cut after a NUL, so that none spans the cut), while they are this close.
constexpr long kListStretch = 16L << 10;

}  // namespace

bool LoadedCursor::Knows(const LoadedLines& loaded) const {
  return m_line != nullptr && m_loaded == &loaded && m_version == loaded.Version();
}

EditLine* LoadedCursor::RecordBeyond(long index) {
  long count = 0;
  m_run = m_loaded->LinesFrom(index, &count);
  m_runFirst = index;
  m_runEnd = m_run != nullptr ? index + count : index;
  return m_run;
}

// Stands on line `index` as its record says.
bool LoadedCursor::Read(EditLine* line, long index) {
  m_line = nullptr;
  if (line == nullptr || RecordOf(index) != line) return false;
  if (line->text != nullptr &&
      (!m_loaded->TextSpanOf(line->text, &m_span) || index < m_span.firstLine || index >= m_span.endLine))
    return false;
  m_line = line;
  m_index = index;
  m_text = line->text;
  m_length = line->length;
  return true;
}

bool LoadedCursor::MoveOn(EditLine* line, const LoadedLines& loaded) {
  if (line == nullptr) return false;
  if (Knows(loaded)) {
    if (m_text != nullptr && m_index + 1 < m_loaded->LineCount() && RecordOf(m_index + 1) == line) {
      const char* next = m_text + Length() + 1;
      if (next < m_span.end) {
        m_line = line;
        ++m_index;
        m_text = next;
        m_length = -1;
        return true;
      }
    }
  } else {
    m_loaded = &loaded;
    m_version = loaded.Version();
    m_run = nullptr;
    m_runFirst = m_runEnd = 0;
    m_listCount = m_listNext = 0;
    m_listFrom = m_listEnd = nullptr;
  }
  // Line numbers are the loaded order, as nothing changed since.
  return Read(line, static_cast<long>(line->lineNumber) - 1);
}

int LoadedCursor::MeasureLength() {
  size_t room = static_cast<size_t>(m_span.end - m_text);
  auto nul = static_cast<const char*>(std::memchr(m_text, '\0', room));
  m_length = static_cast<int>(nul != nullptr ? nul - m_text : static_cast<long>(room));
  return m_length;
}

LoadedCursor::Step LoadedCursor::Next() {
  if (m_line == nullptr) return Step::kLost;
  long next = m_index + 1;
  if (next >= m_loaded->LineCount()) return Step::kEnd;
  EditLine* line = RecordOf(next);
  if (line == nullptr) return Step::kLost;
  if (m_text != nullptr) {
    const char* text = m_text + Length() + 1;
    if (text < m_span.end) {
      m_line = line;
      m_index = next;
      m_text = text;
      m_length = -1;
      return Step::kLine;
    }
  }
  return Read(line, next) ? Step::kLine : Step::kLost;
}

// Stands on the line whose text holds `hit`, in the block the cursor's text is in.
bool LoadedCursor::Reach(const char* hit) {
  if (hit - m_text <= kCountNulsUpTo) {
    NulText t = FindNulText(m_text, hit, m_span.end);
    long index = m_index + t.passed;
    EditLine* line = index < m_span.endLine ? RecordOf(index) : nullptr;
    if (line == nullptr || t.nul == m_span.end) return false;
    m_line = line;
    m_index = index;
    m_text = t.begin;
    m_length = static_cast<int>(t.nul - t.begin);
    return true;
  }
  long index = m_loaded->IndexOfText(m_span, hit, m_index);
  return Read(RecordOf(index), index) && m_text != nullptr && hit >= m_text && hit < m_text + m_length;
}

void LoadedCursor::Forget() {
  m_line = nullptr;
  m_loaded = nullptr;
  m_listCount = m_listNext = 0;
  m_listFrom = m_listEnd = nullptr;
}

// Lists the strings from p on (in the cursor's block of texts) and stands
// on the first one's line (kFound); else stands on the next block's first
// line (kLine), or kEnd.
LoadedCursor::Step LoadedCursor::List(const char* p, const LiteralScan& scan) {
  m_listCount = m_listNext = 0;
  m_listFrom = m_listEnd = nullptr;
  const char* stop = m_span.end;
  // A long stretch of a block is scanned by two threads.
  long at = SplitScanFind(scan, p, static_cast<size_t>(stop - p));
  if (at < 0) {
    long next = m_span.endLine;
    if (next >= m_loaded->LineCount()) return Step::kEnd;
    return Read(RecordOf(next), next) ? Step::kLine : Step::kLost;
  }
  const char* first = p + at;
  if (!Reach(first)) return Step::kLost;
  if (m_records == Records::kTouched) __builtin_prefetch(m_line, 1);
  // From it on, the strings of a stretch are listed at once. (Listed
  // from its line's start, a line with more strings before p than the
  // list holds would list none at or after p.)
  const char* cut = stop;
  if (stop - first > kListStretch) {
    auto nul =
        static_cast<const char*>(std::memchr(first + kListStretch, '\0', stop - (first + kListStretch)));
    if (nul != nullptr) cut = nul + 1;
  }
  TextHit hits[kListed];
  const char* done = nullptr;
  int n = scan.ListTexts(first, cut, m_text, hits, kListed, &done);
  if (n < 0) return ListOneByOne(p, first, scan);
  const long index = m_index;
  int listed = 0;
  for (int i = 0; i < n; ++i) {
    const TextHit& h = hits[i];
    long k = index + h.passed;
    EditLine* line = k < m_span.endLine && h.nul != stop ? RecordOf(k) : nullptr;
    if (line == nullptr) {
      done = h.at;
      break;
    }
    m_list[listed++] = {h.at, line, k, h.begin, static_cast<int>(h.nul - h.begin)};
  }
  if (listed == 0) return Step::kLost;
  m_listCount = listed;
  m_listFrom = p;
  m_listEnd = done;
  m_listSpan = m_span;
  return Step::kFound;
}

// The same where the scan lists no texts: the strings after the first one
// found, one by one.
LoadedCursor::Step LoadedCursor::ListOneByOne(const char* p, const char* first, const LiteralScan& scan) {
  const char* stop = m_span.end;
  m_list[0] = {first, m_line, m_index, m_text, m_length};
  int n = 1;
  const char* end = first + 1;
  while (n < kListed) {
    const Found& last = m_list[n - 1];
    const char* q = last.at + 1;
    const char* cut = stop;
    if (stop - q > kListStretch) {
      auto nul = static_cast<const char*>(std::memchr(q + kListStretch, '\0', stop - (q + kListStretch)));
      if (nul != nullptr) cut = nul + 1;
    }
    long a = scan.Find(q, static_cast<size_t>(cut - q));
    if (a < 0) {
      end = cut;
      break;
    }
    const char* h = q + a;
    NulText t = FindNulText(last.text, h, stop);
    long index = last.index + t.passed;
    EditLine* line = index < m_span.endLine && t.nul != stop ? RecordOf(index) : nullptr;
    if (line == nullptr) {
      // Of several strings, one within reach before it may not be listed.
      end = std::max(q, h - static_cast<long>(scan.Reach()));
      break;
    }
    m_list[n++] = {h, line, index, t.begin, static_cast<int>(t.nul - t.begin)};
    end = h + 1;
  }
  m_listCount = n;
  m_listFrom = p;
  m_listEnd = end;
  m_listSpan = m_span;
  return Step::kFound;
}

LoadedCursor::Step LoadedCursor::ScanOn(int from, const EditLine* limit, const LiteralScan& scan,
                                        const char** hit) {
  *hit = nullptr;
  // A string with a NUL could span two texts.
  if (m_line == nullptr || scan.HasNul()) return Step::kLost;
  if (limit != nullptr) return ScanTo(from, limit, scan, hit);
  for (;;) {
    if (m_text == nullptr) return Step::kLine;
    const char* p = m_text + from;
    if (p < m_listFrom || p >= m_listEnd) {
      Step step = List(p, scan);
      if (step != Step::kFound) {
        if (step != Step::kLine) return step;
        from = 0;  // the next block
        continue;
      }
    }
    // The first listed at or after p.
    if (m_listNext > 0 && m_list[m_listNext - 1].at >= p) m_listNext = 0;
    while (m_listNext < m_listCount && m_list[m_listNext].at < p) ++m_listNext;
    if (m_listNext < m_listCount) {
      Take(m_listNext);
      *hit = m_list[m_listNext - 1].at;
      return Step::kFound;
    }
    // None up to the list's end: on from there.
    from = static_cast<int>(m_listEnd - m_text);
    m_listFrom = m_listEnd = nullptr;
  }
}

// Scan up to a limit line, without the list.
LoadedCursor::Step LoadedCursor::ScanTo(int from, const EditLine* limit, const LiteralScan& scan,
                                        const char** hit) {
  if (limit == m_line) return Step::kLine;
  const long limitIndex = static_cast<long>(limit->lineNumber) - 1;
  if (limitIndex < m_index || RecordOf(limitIndex) != limit) return Step::kLost;
  for (;;) {
    if (m_text == nullptr) return Step::kLine;
    const char* begin = m_text + from;
    const char* stop = m_span.end;
    bool limitHere = limitIndex < m_span.endLine;
    if (limitHere && limit->text != nullptr) {
      if (limit->text < m_text || limit->text > m_span.end) return Step::kLost;
      stop = limit->text;
    }
    // A long stretch of a block is scanned by two threads.
    long at = SplitScanFind(scan, begin, static_cast<size_t>(stop - begin));
    if (at >= 0) {
      if (!Reach(begin + at)) return Step::kLost;
      *hit = begin + at;
      return Step::kFound;
    }
    if (limitHere) return Read(const_cast<EditLine*>(limit), limitIndex) ? Step::kLine : Step::kLost;
    long next = m_span.endLine;
    if (next >= m_loaded->LineCount()) return Step::kEnd;
    if (!Read(RecordOf(next), next)) return Step::kLost;
    from = 0;
  }
}
