/*
 * Turns a breakpoint into its "file <name>, line <number>" list entry and parses such an entry
 * back into a breakpoint.
 */
#include "debugger/breakpoints/breakpoint_text.h"

#include <string>

#include "debugger/line_number.h"

CString BreakpointListText(const CBreakpoint& bp) {
  CString text;
  text.Format("file %s, line %d", static_cast<const char*>(bp.file), bp.line);
  return text;
}

bool ParseBreakpointListText(const char* text, CBreakpoint& bp) {
  const std::string s(text);
  const std::string head = "file ", tail = ", line ";
  size_t sep = s.rfind(tail);
  if (s.compare(0, head.size(), head) != 0 || sep == std::string::npos || sep < head.size()) return false;
  std::string number = s.substr(sep + tail.size());
  int line = 0;
  // Only plain digits count, so "-3", "+3" and "12x" are refused before ReadLineNumber sees them.
  if (number.find_first_not_of("0123456789") != std::string::npos || !ReadLineNumber(number.c_str(), &line))
    return false;
  bp.file = CString(s.substr(head.size(), sep - head.size()));
  bp.line = line;
  return true;
}
