// Where a forward search over lines as loaded stands: a line, its place
// among the loaded lines and its text. A string found further on is put to
// its line by the NULs that end the texts before it (bytes the scan has
// just read) and the records' order, so that going from one match to the
// next reads neither the records between nor the one found; a string found
// far on is looked up among the records instead.
#pragma once

#include "editor/loadedlines.h"

class LiteralScan;

class LoadedCursor {
 public:
  enum class Step {
    kFound,  // on the line that holds the string found
    kLine,   // on a line to be looked at with no string seen
    kEnd,    // nothing further
    kLost,   // the blocks do not hold the lines as expected
  };

  // Stands on `line` of `loaded`, the lines from it on being as loaded.
  // The line it stood on and the one after are known without their records.
  bool MoveTo(EditLine* line, const LoadedLines& loaded) {
    if (line != nullptr && line == m_line && m_loaded == &loaded && m_version == loaded.Version())
      return true;
    return MoveOn(line, loaded);
  }
  // Stands on the line after (kLine), or kEnd after the last.
  Step Next();
  // Scans from byte `from` of the line on, over the lines after, for one of
  // the scan's strings, which `hit` gets (kFound). A limit line stops the
  // scan before its text, and the cursor stands on it (kLine), as on a
  // line without text.
  Step Scan(int from, const EditLine* limit, const LiteralScan& scan, const char** hit) {
    // Mostly the next string listed: found here, without a call.
    if (limit == nullptr && m_text != nullptr && TakeListed(m_text + from, hit)) return Step::kFound;
    return ScanOn(from, limit, scan, hit);
  }
  // The string listed next from byte `offset` of `line` on, when the cursor
  // stands on that line of `loaded` and has it listed: it then stands on
  // the string's line.
  bool Listed(const EditLine* line, int offset, const LoadedLines& loaded, const char** hit) {
    if (line != m_line || m_text == nullptr || offset < 0 || (offset > 0 && offset > m_length) ||
        m_loaded != &loaded || m_version != loaded.Version())
      return false;
    return TakeListed(m_text + offset, hit);
  }

  // Stands on the line of the next string listed on a line after this
  // one, which `hit` gets; false when the list holds none (the cursor stays).
  bool TakeOnLaterLine(const char** hit) {
    for (int k = m_listNext; k < m_listCount; ++k) {
      if (m_list[k].index > m_index) {
        Take(k);
        *hit = m_list[k].at;
        return true;
      }
    }
    return false;
  }

  // Whether the lines found will have their records read or written (Mark
  // All sets their marks): the records of those listed ahead are fetched.
  enum class Records { kUntouched, kTouched };
  void SetRecords(Records records) { m_records = records; }
  // Forgets what it knows (the pattern changed).
  void Forget();

  EditLine* Line() const { return m_line; }
  const char* Text() const { return m_text; }
  // Bytes of the text, line end included.
  int Length() { return m_length >= 0 ? m_length : MeasureLength(); }

 private:
  bool Knows(const LoadedLines& loaded) const;
  bool MoveOn(EditLine* line, const LoadedLines& loaded);
  Step ScanOn(int from, const EditLine* limit, const LiteralScan& scan, const char** hit);
  int MeasureLength();
  bool TakeListed(const char* p, const char** hit) {
    if (p < m_listFrom || p >= m_listEnd || (m_listNext > 0 && m_list[m_listNext - 1].at >= p)) return false;
    for (int k = m_listNext; k < m_listCount; ++k) {
      if (m_list[k].at >= p) {
        Take(k);
        *hit = m_list[k].at;
        return true;
      }
    }
    return false;
  }
  void Take(int k) {
    // The records ahead of the lines found are fetched in a stream, two
    // cache lines a string (the strings are mostly a few lines apart).
    if (m_records == Records::kTouched) {
      auto ahead = reinterpret_cast<const char*>(m_list[k].line) + kFetchAhead;
      __builtin_prefetch(ahead, 1);
      __builtin_prefetch(ahead + 64, 1);
    }
    const Found& f = m_list[k];
    m_listNext = k + 1;
    m_line = f.line;
    m_index = f.index;
    m_text = f.text;
    m_length = f.length;
    if (m_span.begin != m_listSpan.begin) m_span = m_listSpan;
  }
  // Line `index`'s record: mostly within the run of records known.
  EditLine* RecordOf(long index) {
    if (index >= m_runFirst && index < m_runEnd) return m_run + (index - m_runFirst);
    return RecordBeyond(index);
  }
  EditLine* RecordBeyond(long index);
  bool Read(EditLine* line, long index);
  bool Reach(const char* hit);
  Step ScanTo(int from, const EditLine* limit, const LiteralScan& scan, const char** hit);
  Step List(const char* p, const LiteralScan& scan);
  Step ListOneByOne(const char* p, const char* first, const LiteralScan& scan);

  // A string found and the line that holds it.
  struct Found {
    const char* at;
    EditLine* line;
    long index;
    const char* text;
    int length;
  };

  const LoadedLines* m_loaded = nullptr;
  unsigned long m_version = 0;
  EditLine* m_line = nullptr;
  long m_index = 0;
  const char* m_text = nullptr;  // null for a line without text
  int m_length = -1;             // not known yet
  LoadedLines::Span m_span{};    // the block of texts that holds m_text
  // Line k's record, for k from m_runFirst up to m_runEnd, is m_run's k-th after it.
  EditLine* m_run = nullptr;
  long m_runFirst = 0;
  long m_runEnd = 0;
  Records m_records = Records::kUntouched;
  // The strings found ahead, in order: every one that begins in
  // [m_listFrom, m_listEnd) of m_listSpan's texts is listed (several
  // strings: listed as LiteralScan::Find gives them from the one before).
  static constexpr int kListed = 64;
  static constexpr long kFetchAhead = 4096;  // bytes of records
  Found m_list[kListed];
  int m_listCount = 0;
  int m_listNext = 0;  // the first not taken yet
  const char* m_listFrom = nullptr;
  const char* m_listEnd = nullptr;
  LoadedLines::Span m_listSpan{};
};
