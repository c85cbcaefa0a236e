/*
 * Keeps one entry per "b" request in request order. Each gdb answer pairs with the oldest
 * unanswered entry, which then takes gdb's number and chosen line. A mark removed before its
 * answer is flagged gone and dropped when that answer arrives, and gdb's number is handed back for
 * deletion. Find and CountAt skip gone entries.
 */
#include "debugger/session/gdb_breakpoint_table.h"

#include <algorithm>

void GdbBreakpointTable::Requested(const char* file, int line) {
  Entry entry;
  entry.mark = CBreakpoint(file, line);
  entry.requested = line;
  m_entries.push_back(entry);
}

std::list<GdbBreakpointTable::Entry>::iterator GdbBreakpointTable::Find(const char* file, int line) {
  const CBreakpoint wanted(file, line);
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
    if (!it->gone && it->mark.IsEqual(wanted)) return it;
  return m_entries.end();
}

int GdbBreakpointTable::Removed(const char* file, int line) {
  auto it = Find(file, line);
  if (it == m_entries.end()) return 0;
  // An unanswered entry must stay to take its answer in turn; erasing it would pair the next
  // answer with the wrong request.
  if (!it->answered) {
    it->gone = true;
    return 0;
  }
  const int number = it->number;
  m_entries.erase(it);
  return number;
}

void GdbBreakpointTable::Moved(const char* file, int from, int to) {
  auto it = Find(file, from);
  if (it != m_entries.end()) it->mark.line = to;
}

BreakpointOutcome GdbBreakpointTable::Answered(const BreakpointAnswer& answer, int* deleteNumber) {
  *deleteNumber = 0;
  BreakpointOutcome outcome;
  auto it = m_entries.begin();
  while (it != m_entries.end() && it->answered) ++it;
  if (it == m_entries.end()) {
    // An answer nobody waits for: a breakpoint gdb set is not left behind.
    *deleteNumber = answer.number;
    return outcome;
  }
  if (it->gone || answer.number == 0) {
    if (!it->gone) {
      outcome.kind = BreakpointOutcome::Kind::kRefused;
      outcome.file = static_cast<const char*>(it->mark.file);
      outcome.markedLine = it->mark.line;
      outcome.why = answer.refusal ? answer.refusal : "";
    }
    *deleteNumber = answer.number;
    m_entries.erase(it);
    return outcome;
  }
  // Edits since the request moved the mark by as many lines as gdb did not.
  const int line = answer.line > 0 ? it->mark.line + (answer.line - it->requested) : it->mark.line;
  outcome.kind = BreakpointOutcome::Kind::kPlaced;
  outcome.file = static_cast<const char*>(it->mark.file);
  outcome.markedLine = it->mark.line;
  outcome.line = line;
  const CBreakpoint placed(outcome.file.c_str(), line);
  const bool doubled = std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& other) {
    // The entry itself is excluded, since its own mark may already stand on the placed line.
    return &other != &*it && !other.gone && other.mark.IsEqual(placed);
  });
  if (doubled) {
    // gdb put it where one stands already: one mark, one breakpoint.
    *deleteNumber = answer.number;
    m_entries.erase(it);
    return outcome;
  }
  it->mark.line = line;
  it->number = answer.number;
  it->answered = true;
  return outcome;
}

int GdbBreakpointTable::CountAt(const char* file, int line) const {
  const CBreakpoint wanted(file, line);
  int n = 0;
  for (const Entry& entry : m_entries)
    if (!entry.gone && entry.mark.IsEqual(wanted)) ++n;
  return n;
}
