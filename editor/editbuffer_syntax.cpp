/*
 * Finds words, keywords, comment delimiters and quoted spans in a line's bytes for syntax
 * colouring, and decides whether a line starts inside a multi-line comment block. Comment kinds
 * are 1 and 2 for the two configured comment pairs and 3 upward for pairs added by
 * AddDelimiterPair; GetBlockKind keeps their cached states in slot kind - 1. Block state comes
 * from walking back to the nearest line holding an unhidden block start. BlockInsideCached stores
 * per-line results in m_blockRuns: KeepBlockStatesFor drops them whenever BlockSettingsKey
 * changes, and SetLineContent trims them through ForgetBlockStatesAfter before it rewrites a line.
 */
#include <algorithm>
#include <cstring>

#include "editor/editbuffer.h"
#include "editor/editplatform.h"
#include "platform/base/charcase.h"

namespace {

bool IsQuote(char c) { return c == '"' || c == '\''; }
bool IsLineEndByte(char c) { return c == '\r' || c == '\n'; }

// Last occurrence of a pattern in the first len bytes (byte comparison).
int LastOccurrence(const char* pattern, const char* text, int len) {
  int n = static_cast<int>(std::strlen(pattern));
  // An empty pattern, or one longer than the searched bytes, has no occurrence; the first-byte
  // test skips memcmp at most positions.
  if (n == 0 || n > len) return -1;
  for (int i = len - n; i >= 0; --i) {
    if (text[i] == pattern[0] && std::memcmp(text + i, pattern, n) == 0) return i;
  }
  return -1;
}

}  // namespace

const char* EditBuffer::NextWord(const char* text, int* len) {
  int n = *len;
  // Fewer than two bytes gives no word; trailing CR/LF bytes are then left out of the searched
  // length.
  if (text == nullptr || n < 2) return nullptr;
  while (n > 0 && IsLineEndByte(text[n - 1])) --n;
  auto inWord = [this](char c) { return c == '_' || IsWordChar(c); };
  int i = 0;
  while (i < n && !inWord(text[i])) ++i;
  if (i >= n) return nullptr;
  int j = i;
  while (j < n) {
    unsigned char c = static_cast<unsigned char>(text[j]);
    // A start byte ends the word before it unless it is the word's first byte; a terminator byte
    // is taken into the word and ends it, so a terminator in first place makes a one-byte word.
    if (j > i && m_startChars[c]) break;
    if (m_terminatorChars[c]) {
      ++j;
      break;
    }
    if (!inWord(text[j])) break;
    ++j;
  }
  *len = j - i;
  return text + i;
}

BOOL EditBuffer::NextKeywordSpan(const char** pos, int* start, int* end) {
  if (pos == nullptr || *pos == nullptr) return FALSE;
  if (!m_keywords.IsLoaded() && !LoadKeywordFile()) return FALSE;
  const char* base = *pos;
  const char* stop = base + std::strlen(base);
  for (const char* p = base; p < stop;) {
    int len = static_cast<int>(stop - p);
    const char* word = NextWord(p, &len);
    if (word == nullptr) return FALSE;
    // Only the first kMaxWord bytes are looked up, upper-cased when Case is off, while the
    // reported span keeps the word's full length.
    int n = std::min(len, static_cast<int>(KeywordFile::kMaxWord));
    m_word.assign(word, word + n);
    if (!m_bCase) {
      for (char& c : m_word) c = static_cast<char>(mirt::ToUpper1252(static_cast<unsigned char>(c)));
    }
    COLORREF colour = m_crKeyword;
    // On a hit m_crKeyword keeps the keyword's colour and *pos moves to the word, so *start and
    // *end are offsets from where *pos stood before the call.
    if (m_keywords.Lookup(m_word.data(), n, &colour)) {
      m_crKeyword = colour;
      *start = static_cast<int>(word - base);
      *end = *start + len;
      *pos = word;
      return TRUE;
    }
    p = word + len;
  }
  return FALSE;
}

// Case-insensitive unless "Case" is set: both sides are upper-cased copies.
int EditBuffer::FindString(const char* pattern, const char* text, int len) {
  if (pattern == nullptr || text == nullptr || *pattern == '\0' || len <= 0) return -1;
  int n = static_cast<int>(std::strlen(pattern));
  if (n > len) return -1;
  if (m_bCase) {
    for (int i = 0; i + n <= len; ++i) {
      if (text[i] == pattern[0] && std::memcmp(text + i, pattern, n) == 0) return i;
    }
    return -1;
  }
  // Line and pattern are upper-cased together in one scratch copy, the pattern after the len line
  // bytes, so an index in the copy is the same index in text; e.g. "rem" in "x REM" gives 2.
  m_scratch.assign(text, text + len);
  m_scratch.insert(m_scratch.end(), pattern, pattern + n);
  for (char& c : m_scratch) c = static_cast<char>(mirt::ToUpper1252(static_cast<unsigned char>(c)));
  const char* t = m_scratch.data();
  const char* p = t + len;
  for (int i = 0; i + n <= len; ++i) {
    if (t[i] == p[0] && std::memcmp(t + i, p, n) == 0) return i;
  }
  return -1;
}

int EditBuffer::FindLastString(const char* pattern, const char* text, int len) {
  if (pattern == nullptr || text == nullptr) return -1;
  // Bytes are compared as they are, whatever the Case setting.
  return LastOccurrence(pattern, text, len);
}

BOOL EditBuffer::IsInQuotes(const char* lineStart, const char* pos) {
  int count = 0;
  for (const char* p = lineStart; p < pos && *p != '\0'; ++p) {
    // Double and single quotes count together; a quote after a backslash is skipped, except when
    // no quote has been counted yet.
    if (IsQuote(*p) && (count == 0 || p == lineStart || p[-1] != '\\')) ++count;
  }
  // An odd count is quoted only if an unescaped quote follows later on the same line; e.g. the '/'
  // in `a "b/c" d` has one quote before it and a closing one after, giving TRUE.
  if (count % 2 == 0) return FALSE;
  for (const char* p = pos; *p != '\0' && !IsLineEndByte(*p); ++p) {
    if (IsQuote(*p) && (p == lineStart || p[-1] != '\\')) return TRUE;
  }
  return FALSE;
}

int EditBuffer::AddDelimiterPair(const CString& start, const CString& end) {
  if (start.IsEmpty() || start == m_szCommentStart1 || start == m_szCommentStart2) return -1;
  for (const DelimiterPair& pair : m_delimiterPairs) {
    if (pair.start == start) return -1;
  }
  m_delimiterPairs.push_back(DelimiterPair{start, end});
  // Kinds 1 and 2 are the comment pairs, so the first added pair is kind 3.
  return static_cast<int>(m_delimiterPairs.size()) - 1 + 3;
}

int EditBuffer::FindCommentStart(const char* text, int len, int* kind) {
  int best = -1;
  int bestKind = 0;
  if (m_szCommentStart1[0] != '\0') {
    best = FindString(m_szCommentStart1, text, len);
    if (best >= 0) bestKind = 1;
  }
  if (m_szCommentStart2[0] != '\0') {
    int at = FindString(m_szCommentStart2, text, len);
    // On equal offsets the second comment start beats the first; a pair wins only when strictly
    // earlier, and among pairs the lower index wins a tie.
    if (at >= 0 && (best < 0 || at <= best)) {
      best = at;
      bestKind = 2;
    }
  }
  int pairAt = -1;
  int pairKind = 0;
  for (size_t i = 0; i < m_delimiterPairs.size(); ++i) {
    int at = FindString(m_delimiterPairs[i].start, text, len);
    if (at >= 0 && (pairAt < 0 || at < pairAt)) {
      pairAt = at;
      pairKind = static_cast<int>(i) + 3;
    }
  }
  if (pairAt >= 0 && (best < 0 || pairAt < best)) {
    best = pairAt;
    bestKind = pairKind;
  }
  // Only the earliest start is tested for quotes: if it is quoted, -1 is returned even when a
  // later start stands outside quotes.
  if (best < 0 || IsInQuotes(text, text + best)) return -1;
  if (kind != nullptr) *kind = bestKind;
  return best;
}

int EditBuffer::FindCommentEnd(const char* text, int len, int kind) {
  const char* end;
  if (kind == 1) {
    end = m_szCommentEnd1;
  } else if (kind == 2) {
    end = m_szCommentEnd2;
  } else if (kind >= 3 && kind - 3 < static_cast<int>(m_delimiterPairs.size())) {
    end = m_delimiterPairs[kind - 3].end;
  } else {
    return 0;
  }
  // An empty end marks a comment running to the line end, so no block stays open.
  if (*end == '\0') {
    m_bInBlock = FALSE;
    return len;
  }
  int n = static_cast<int>(std::strlen(end));
  int at = n > len ? -1 : FindString(end, text, len);
  if (at >= 0 && kind == 2 && IsInQuotes(text, text + at)) at = -1;
  if (at < 0) {
    m_bInBlock = TRUE;
    return len;
  }
  m_bInBlock = FALSE;
  return at + n;
}

BOOL EditBuffer::GetBlockKind(EditLine* line, int* kind) {
  if (line == nullptr) return FALSE;
  // A comment kind with no end is a line comment; its start goes to the other kind's block check
  // so that a block start after it is ignored.
  const char* other2 = m_szCommentEnd2[0] == '\0' ? m_szCommentStart2 : "";
  const char* other1 = m_szCommentEnd1[0] == '\0' ? m_szCommentStart1 : "";
  // A changed delimiter, line end or case rule clears every cached run before any lookup.
  KeepBlockStatesFor(BlockSettingsKey());
  int found = 0;
  if (BlockInsideCached(0, line, m_szCommentStart1, m_szCommentEnd1, other2)) {
    found = 1;
  } else if (BlockInsideCached(1, line, m_szCommentStart2, m_szCommentEnd2, other1)) {
    found = 2;
  } else {
    for (size_t i = 0; i < m_delimiterPairs.size() && found == 0; ++i) {
      if (BlockInsideCached(static_cast<int>(i) + 2, line, m_delimiterPairs[i].start, m_delimiterPairs[i].end,
                            "")) {
        found = static_cast<int>(i) + 3;
      }
    }
  }
  if (found == 0) return FALSE;
  if (kind != nullptr) *kind = found;
  return TRUE;
}

// Whether `start` is a comment start whose comment runs to the line end.
bool EditBuffer::IsLineComment(const char* start) const {
  return start != nullptr && *start != '\0' &&
         ((std::strcmp(start, m_szCommentStart1) == 0 && m_szCommentEnd1[0] == '\0') ||
          (std::strcmp(start, m_szCommentStart2) == 0 && m_szCommentEnd2[0] == '\0'));
}

EditBuffer::BlockDelims EditBuffer::BlockDelimsFor(const char* start, const char* end,
                                                   const char* otherStart) {
  BlockDelims d;
  d.start = start;
  d.end = end;
  d.startLength = static_cast<int>(std::strlen(start));
  // The line-comment starts that hide a block start standing after them.
  if (otherStart != nullptr && *otherStart != '\0') d.lineComments.push_back(otherStart);
  // Only when extra pairs exist do the line-comment starts and the other pairs' starts also hide
  // this block's start.
  if (!m_delimiterPairs.empty()) {
    if (IsLineComment(m_szCommentStart1)) d.lineComments.push_back(m_szCommentStart1);
    if (IsLineComment(m_szCommentStart2)) d.lineComments.push_back(m_szCommentStart2);
    for (const DelimiterPair& pair : m_delimiterPairs) {
      if (std::strcmp(pair.start, start) != 0) d.lineComments.push_back(pair.start);
    }
  }
  return d;
}

// The last block start of the line outside quotes and not behind a line
// comment, or -1.
int EditBuffer::BlockStartIn(const char* text, int len, const BlockDelims& d) {
  auto lastUnquoted = [&](int within) {
    int at = FindLastString(d.start, text, within);
    while (at >= 0 && IsInQuotes(text, text + at)) {
      // A quoted match is retried within at + startLength - 1 bytes, so a match overlapping it
      // from the left can still be found.
      at = FindLastString(d.start, text, at + d.startLength - 1);
    }
    return at;
  };
  int candidate = lastUnquoted(len);
  while (candidate >= 0) {
    int cut = -1;
    for (const char* lc : d.lineComments) {
      int at = FindString(lc, text, candidate);
      while (at >= 0 && IsInQuotes(text, text + at)) {
        int next = FindString(lc, text + at + 1, candidate - at - 1);
        at = next < 0 ? -1 : at + 1 + next;
      }
      if (at >= 0 && (cut < 0 || at < cut)) cut = at;
    }
    if (cut < 0) break;
    // The earliest unquoted line-comment start before the candidate hides everything after it, so
    // the next candidate is sought before that cut.
    candidate = lastUnquoted(cut);
  }
  return candidate;
}

// Whether the bytes hold a block end outside quotes (counted from `text`).
bool EditBuffer::BlockEndIn(const char* text, int len, const BlockDelims& d) {
  for (int from = 0; from < len;) {
    int at = FindString(d.end, text + from, len - from);
    if (at < 0) return false;
    // Quotes are counted from text, not the line start; for BlockStateAfter that is the byte after
    // the block start.
    if (!IsInQuotes(text, text + from + at)) return true;
    from += at + 1;
  }
  return false;
}

// The state at the start of the line after `line`, from the state at its
// own start: a block start on it decides alone, else an end closes.
bool EditBuffer::BlockStateAfter(EditLine* line, bool inside, const BlockDelims& d) {
  if (line->text == nullptr) return false;
  int len = ContentLength(line);
  int candidate = BlockStartIn(line->text, len, d);
  if (candidate >= 0) {
    int after = candidate + d.startLength;
    return !BlockEndIn(line->text + after, len - after, d);
  }
  return inside && !BlockEndIn(line->text, len, d);
}

BOOL EditBuffer::IsInsideBlock(EditLine* line, const char* start, const char* end, const char* otherStart) {
  if (line == nullptr || start == nullptr || end == nullptr || *start == '\0' || *end == '\0') {
    return FALSE;
  }
  BlockDelims d = BlockDelimsFor(start, end, otherStart);
  for (EditLine* prev = line->prev(); prev != nullptr; prev = prev->prev()) {
    if (prev->text == nullptr) return FALSE;
    const char* text = prev->text;
    int len = ContentLength(prev);
    int candidate = BlockStartIn(text, len, d);
    if (candidate < 0) continue;
    int after = candidate + d.startLength;
    // The nearest earlier block start decides: inside only when neither the rest of its line nor
    // any line between holds an unquoted end; the line's own bytes are not read.
    if (BlockEndIn(text + after, len - after, d)) return FALSE;
    for (EditLine* l = prev->next(); l != nullptr && l != line; l = l->next()) {
      if (l->text != nullptr && BlockEndIn(l->text, ContentLength(l), d)) return FALSE;
    }
    return TRUE;
  }
  return FALSE;
}

// IsInsideBlock through the run of known states of block kind `index`: the
// walk back stops at the run's end, at a line holding a block start or at
// the first line, and the states from there down to the line are kept.
bool EditBuffer::BlockInsideCached(int index, EditLine* line, const char* start, const char* end,
                                   const char* otherStart) {
  if (start == nullptr || end == nullptr || *start == '\0' || *end == '\0') return false;
  // Slots are made on demand: 0 and 1 for the comment pairs, i + 2 for pair i.
  if (static_cast<int>(m_blockRuns.size()) <= index) m_blockRuns.resize(index + 1);
  BlockStateRun& run = m_blockRuns[index];
  bool inside = false;
  if (run.Get(line->lineNumber, &inside)) return inside;
  BlockDelims d = BlockDelimsFor(start, end, otherStart);
  EditLine* from = line;  // the first line whose state is known by the walk
  for (EditLine* prev = line->prev();; prev = prev->prev()) {
    if (prev == nullptr) {
      inside = false;  // from is the first line
      break;
    }
    // A cached earlier line becomes the point to recompute from, with its stored start state.
    if (run.Get(prev->lineNumber, &inside)) {
      from = prev;
      break;
    }
    if (prev->text == nullptr) {
      inside = false;
      break;
    }
    if (BlockStartIn(prev->text, ContentLength(prev), d) >= 0) {
      // The state after that line's block start becomes the start state of from, the line below
      // it.
      inside = BlockStateAfter(prev, false, d);
      break;
    }
    from = prev;
  }
  // Each line from from down to line gets its start state stored, and the state after it carries
  // to the next line.
  for (EditLine* l = from; l != line; l = l->next()) {
    run.Put(l->lineNumber, inside);
    inside = BlockStateAfter(l, inside, d);
  }
  run.Put(line->lineNumber, inside);
  return inside;
}

// What the block states depend on besides the lines: the delimiters, the
// case rule and the line end.
std::string EditBuffer::BlockSettingsKey() const {
  std::string key;
  for (const char* part :
       {m_szCommentStart1, m_szCommentEnd1, m_szCommentStart2, m_szCommentEnd2, m_szLineEnd}) {
    key += part;
    key += '\n';
  }
  for (const DelimiterPair& pair : m_delimiterPairs) {
    key += static_cast<const char*>(pair.start);
    key += '\n';
    key += static_cast<const char*>(pair.end);
    key += '\n';
  }
  // Case changes how FindString matches delimiters, so it is part of the key.
  key += m_bCase ? 'C' : 'c';
  return key;
}

void EditBuffer::KeepBlockStatesFor(const std::string& key) {
  if (key == m_blockKey) return;
  m_blockKey = key;
  m_blockRuns.clear();
}

void EditBuffer::ForgetBlockStatesAfter(int lineNumber) {
  // SetLineContent calls this before a line's bytes change, since each later line's state follows
  // from the lines above it.
  for (BlockStateRun& run : m_blockRuns) run.ForgetAfter(lineNumber);
}
