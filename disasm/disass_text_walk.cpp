#include "disasm/disass_text_walk.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "address/segoff.h"
#include "disasm/code_read_ahead.h"
#include "disasm/mem_addr_list.h"

namespace {

// The walk's units in text order: the gap before listed entry k (unit 2k),
// entry k (unit 2k + 1), and the gap after the last entry (unit 2n).
class ListingWalk {
 public:
  // Called for each line with its text; true stops the walk.
  using Visit = std::function<bool(const DisassTextLine&, const char* text, int length)>;

  explicit ListingWalk(CMemAddrList& list) : m_list(list), m_entries(list.Entries()) {}

  int LastUnit() const { return 2 * static_cast<int>(m_entries.size()); }
  // The unit of a listed line; a line not listed: the unit of the next
  // listed one (forward) or of the one before (backward).
  int UnitOf(int line, bool forward) const {
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), line,
                               [](const CMemAddrEntry& e, int n) { return e.line < n; });
    int k = static_cast<int>(it - m_entries.begin());
    if (it != m_entries.end() && it->line == line) return 2 * k + 1;
    return forward ? 2 * k : 2 * k - 1;
  }
  bool IsEntry(int unit) const { return unit % 2 == 1; }
  // The lines a gap unit lies between: the listed line above it (0 at the
  // text's start) and the one below it (past the last line at the end).
  int LineAbove(int unit) const { return unit == 0 ? 0 : m_entries[static_cast<size_t>(unit / 2 - 1)].line; }
  int LineBelow(int unit) const {
    size_t k = static_cast<size_t>(unit / 2);
    return k < m_entries.size() ? m_entries[k].line : CMemAddrList::kLineCount + 1;
  }

  // Visits a unit's lines in the walk's direction.
  bool VisitUnit(int unit, bool forward, const Visit& visit) {
    if (IsEntry(unit)) {
      const CMemAddrEntry& e = m_entries[static_cast<size_t>(unit / 2)];
      int length = EntryText(e);
      return visit(DisassTextLine{e.line, e.address, 0}, m_text, length);
    }
    size_t k = static_cast<size_t>(unit / 2);
    DWORD from = k == 0 ? 0 : m_entries[k - 1].nextAddress;
    DWORD to = k == m_entries.size() ? CMemAddrList::kMemoryEnd : m_entries[k].address;
    if (forward) {
      for (DWORD a = from; a < to;) {
        DWORD next = 0;
        if (VisitInstruction(a, true, visit, &next)) return true;
        if (next <= a) break;
        a = next;
      }
      return false;
    }
    // Backward: the instructions' places first, then their lines last to first.
    std::vector<DWORD> starts;
    char scratch[CMemAddrList::kLineTextSize];
    for (DWORD a = from; a < to;) {
      starts.push_back(a);
      DWORD next = m_list.FormatInstruction(a, scratch);
      if (next <= a) break;
      a = next;
    }
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
      DWORD next = 0;
      if (VisitInstruction(*it, false, visit, &next)) return true;
    }
    return false;
  }

 private:
  int EntryText(const CMemAddrEntry& e) {
    m_text[0] = '\0';
    if (e.Kind() == kEntrySource) {
      m_list.FormatSourceLine(e.file, e.sourceLine, m_text);
    } else {
      m_list.FormatInstruction(e.address, m_text);
    }
    m_text[CMemAddrList::kLineTextSize - 1] = '\0';
    return static_cast<int>(std::strlen(m_text));
  }
  // An instruction's source lines and its own line, in the walk's order.
  bool VisitInstruction(DWORD a, bool forward, const Visit& visit, DWORD* next) {
    LPCSTR file = nullptr;
    int first = 0, last = -1;
    m_list.SourceLinesAt(a, &file, &first, &last);
    const int sources = last >= first ? last - first + 1 : 0;
    auto source = [&](int part) {
      m_list.FormatSourceLine(file, first + part, m_text);
      m_text[CMemAddrList::kLineTextSize - 1] = '\0';
      return visit(DisassTextLine{0, a, part}, m_text, static_cast<int>(std::strlen(m_text)));
    };
    if (forward) {
      for (int part = 0; part < sources; ++part)
        if (source(part)) return true;
    }
    *next = m_list.FormatInstruction(a, m_text);
    m_text[CMemAddrList::kLineTextSize - 1] = '\0';
    if (visit(DisassTextLine{0, a, sources}, m_text, static_cast<int>(std::strlen(m_text)))) return true;
    if (!forward) {
      for (int part = sources - 1; part >= 0; --part)
        if (source(part)) return true;
    }
    return false;
  }

  // The target read a block at a time while the walk lasts.
  CodeReadAhead m_readAhead;
  CMemAddrList& m_list;
  std::vector<CMemAddrEntry> m_entries;
  char m_text[CMemAddrList::kLineTextSize] = {};
};

bool IsListedLine(DisassPos p) { return p.line > 0 && p.line != kDisassListingEnd.line; }

}  // namespace

BOOL DisassSearchListing(CMemAddrList& list, DisassPos start, DisassPos end, FindRecord* request,
                         DisassMatch* found) {
  if (request == nullptr || !FindPatternCompiles(*request)) return FALSE;
  const bool forward = (request->flags & FIND_FORWARD) != 0;
  ListingWalk walk(list);
  int startUnit = start.line == kDisassTextStart.line    ? 0
                  : start.line == kDisassListingEnd.line ? walk.LastUnit()
                                                         : walk.UnitOf(start.line, forward);
  const bool startListed = IsListedLine(start) && walk.IsEntry(startUnit);
  int endUnit = IsListedLine(end) ? walk.UnitOf(end.line, !forward) : -1;
  if (endUnit >= 0 && (forward ? endUnit < startUnit : endUnit > startUnit)) endUnit = -1;
  const bool endListed = endUnit >= 0 && walk.IsEntry(endUnit);
  int unit = startUnit;
  auto visit = [&](const DisassTextLine& where, const char* text, int length) {
    int from = 0, to = length;
    if (unit == startUnit && startListed) (forward ? from : to) = std::clamp(start.offset, 0, length);
    if (unit == endUnit && endListed) {
      if (forward) {
        to = std::max(from, std::min(end.offset, length));
      } else {
        from = std::clamp(end.offset, 0, to);
      }
    }
    int at = FindInLine(text, length, from, to, request);
    if (at < 0) return false;
    *found = {where, at};
    return true;
  };
  for (; forward ? unit <= walk.LastUnit() : unit >= 0; unit += forward ? 1 : -1) {
    if (walk.VisitUnit(unit, forward, visit)) return TRUE;
    if (unit == endUnit) return FALSE;
  }
  return FALSE;
}

void DisassLinesWithMatches(CMemAddrList& list, FindRecord* request,
                            const std::function<void(const DisassTextLine&)>& each) {
  if (request == nullptr || !FindPatternCompiles(*request)) return;
  request->flags |= FIND_FORWARD;
  ListingWalk walk(list);
  auto visit = [&](const DisassTextLine& where, const char* text, int length) {
    if (FindInLine(text, length, 0, length, request) >= 0) each(where);
    return false;
  };
  for (int unit = 0; unit <= walk.LastUnit(); ++unit) walk.VisitUnit(unit, true, visit);
}

namespace {

// A match on a line not listed: its line and its place among the lines of
// its gap unit, counted from 0.
struct UnlistedMatch {
  DisassTextLine where;
  int unit = 0;
  int index = 0;
};

int SourceLineCount(CMemAddrList& list, DWORD address) {
  LPCSTR file = nullptr;
  int first = 0, last = -1;
  list.SourceLinesAt(address, &file, &first, &last);
  return last >= first ? last - first + 1 : 0;
}

}  // namespace

int DisassListLinesWithMatches(CMemAddrList& list, FindRecord* request,
                               const std::function<void(int line)>& each) {
  if (request == nullptr || !FindPatternCompiles(*request)) return 0;
  request->flags |= FIND_FORWARD;
  ListingWalk walk(list);
  // Listed lines keep their numbers while others are listed between them
  // (nothing moves), so matches are numbered in text order in one walk,
  // those not listed once the walk is done.
  std::vector<UnlistedMatch> unlisted;
  std::vector<int> lines;  // listed: its number; not listed: -1 - its index in unlisted
  int unit = 0, index = 0;
  auto visit = [&](const DisassTextLine& where, const char* text, int length) {
    if (FindInLine(text, length, 0, length, request) >= 0) {
      if (where.line != 0) {
        lines.push_back(where.line);
      } else {
        lines.push_back(-1 - static_cast<int>(unlisted.size()));
        unlisted.push_back({where, unit, index});
      }
    }
    ++index;
    return false;
  };
  for (; unit <= walk.LastUnit(); ++unit) {
    index = 0;
    walk.VisitUnit(unit, true, visit);
  }
  // In each gap the last line listed, and its place in the gap, from
  // which a walk down continues.
  int anchorUnit = -1, anchorLine = 0, anchorIndex = -1;
  DWORD groupAddress = 0;
  int groupFirst = 0, groupSources = 0;
  int listedCount = 0;
  std::vector<int> numbers(unlisted.size(), 0);
  for (size_t i = 0; i < unlisted.size(); ++i) {
    const UnlistedMatch& m = unlisted[i];
    if (m.unit != anchorUnit) {
      anchorUnit = m.unit;
      anchorLine = walk.LineAbove(m.unit);
      anchorIndex = -1;
    } else if (anchorIndex >= 0 && m.where.address == groupAddress) {
      // Another line of the instruction listed last.
      numbers[i] = groupFirst + std::min(m.where.part, groupSources);
      continue;
    }
    const int sources = SourceLineCount(list, m.where.address);
    const int groupStart = m.index - std::min(m.where.part, sources);
    const int below = walk.LineBelow(m.unit);
    auto fits = [&](int first) { return first > anchorLine && first + sources < below; };
    int first = anchorLine + groupStart - anchorIndex;
    if (!fits(first)) first = static_cast<int>((m.where.address + 4) / 2 + 1);
    if (!fits(first)) continue;
    anchorLine = list.ListInstructionAt(m.where.address, first);
    anchorIndex = groupStart + sources;
    ++listedCount;
    groupAddress = m.where.address;
    groupFirst = first;
    groupSources = sources;
    numbers[i] = first + std::min(m.where.part, sources);
  }
  for (int line : lines) {
    int n = line > 0 ? line : numbers[static_cast<size_t>(-1 - line)];
    if (n > 0) each(n);
  }
  return listedCount;
}

void DisassLinesBetween(CMemAddrList& list, int first, int last,
                        const std::function<void(const char* text, int length)>& each) {
  if (last <= first + 1) return;
  ListingWalk walk(list);
  auto visit = [&](const DisassTextLine&, const char* text, int length) {
    each(text, length);
    return false;
  };
  // A listed end is left out; an end no longer listed lies in a gap,
  // which is walked whole.
  int from = walk.UnitOf(first, false) + 1;
  int to = walk.UnitOf(last, true) - 1;
  for (int unit = from; unit <= to; ++unit) walk.VisitUnit(unit, true, visit);
}

int DisassMatchLine(CMemAddrList& list, const DisassTextLine& where) {
  if (where.line != 0) return where.line;
  CAddr at;
  LinearToSegOff(at, where.address);
  int instruction = list.LineFromAddress(&at);
  LPCSTR file = nullptr;
  int first = 0, last = -1;
  list.SourceLinesAt(where.address, &file, &first, &last);
  const int sources = last >= first ? last - first + 1 : 0;
  return instruction - (sources - std::min(where.part, sources));
}
