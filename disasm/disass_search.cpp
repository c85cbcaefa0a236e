/*
 * Walks the line source's lines for a search. MemAddrTextLines copies a line's text and reports
 * the line as inside the text only while its address lies below kMemoryEnd. DisassSearchText steps
 * from the start line in one direction under a CodeReadAhead. It narrows the start and end lines
 * to their offsets and hands each line's range to FindInLine.
 */
#include "disasm/disass_search.h"

#include <algorithm>

#include "disasm/code_read_ahead.h"
#include "disasm/mem_addr_list.h"

BOOL MemAddrTextLines::ReadLine(int line, std::string* text) {
  text->clear();
  if (g_pMemAddrList == nullptr || line < 1 || line > g_pMemAddrList->GetLineCount()) return FALSE;
  DisassLine l;
  g_pMemAddrList->GetLine(line, l);
  if (l.text != nullptr) text->assign(l.text, static_cast<size_t>(l.length));
  delete[] l.text;
  // The text is filled even for a line past memory; FALSE only marks it as past the end.
  return l.address < CMemAddrList::kMemoryEnd;
}

BOOL DisassSearchText(DisassTextLines& lines, DisassPos& start, DisassPos end, FindRecord* request) {
  if (request == nullptr || !FindPatternCompiles(*request)) return FALSE;
  bool forward = (request->flags & FIND_FORWARD) != 0;
  // An end on the wrong side of the start limits nothing but the start line.
  if (forward ? end.line < start.line : end.line > start.line) end = {start.line, forward ? 0x7fffffff : 0};
  end.line = std::max(end.line, 1);
  int step = forward ? 1 : -1;
  std::string text;
  const CodeReadAhead readAhead;
  for (int n = start.line;; n += step) {
    if (!lines.ReadLine(n, &text)) {
      // Going forward, the first line past the end stops the search; going backward, such lines
      // are skipped until the end line is reached.
      if (forward || n <= end.line) return FALSE;
      continue;
    }
    int length = static_cast<int>(text.size());
    int from = 0;
    int to = length;
    // On the start line, its offset bounds where matching begins going forward, or where it ends
    // going backward.
    if (n == start.line) (forward ? from : to) = std::clamp(start.offset, 0, length);
    if (n == end.line) {
      if (forward) {
        to = std::max(from, std::min(end.offset, length));
      } else {
        from = std::clamp(end.offset, 0, to);
      }
    }
    int at = FindInLine(text.data(), length, from, to, request);
    if (at >= 0) {
      start = {n, at};
      return TRUE;
    }
    // Reaching the end line without a match ends the search.
    if (n == end.line) return FALSE;
  }
}
