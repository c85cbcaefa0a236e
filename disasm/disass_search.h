// Searching the disassembly text for a plain text or a regular expression,
// line by line from the line source. The matching within a line is the
// editor's (FindInLine); only the walk over numbered lines is ours. A
// search never walks past its end position or the end of the text.
#pragma once

#include <string>

#include "disasm/disass_pos.h"
#include "editor/textsearch.h"
#include "platform/base/windef.h"

// The lines a search reads.
class DisassTextLines {
 public:
  virtual ~DisassTextLines() = default;
  // The line's text without a line end; FALSE for a line past the text's
  // end (one that shows no memory).
  virtual BOOL ReadLine(int line, std::string* text) = 0;
};

// The lines of the line source (g_pMemAddrList) as a walk makes them: the
// text ends with the last line inside the target's memory; no text
// without a line source.
class MemAddrTextLines : public DisassTextLines {
 public:
  BOOL ReadLine(int line, std::string* text) override;
};

// An end position that bounds nothing: the search runs to the text's end.
constexpr DisassPos kDisassTextEnd{0x7fffffff, 0x7fffffff};

// Searches from start towards end: forward (FIND_FORWARD) up to end's
// offset on end's line or the end of the text, backward down to it (lines
// past the text's end are passed over). On a match start is moved to it
// and request->matchLength set; FALSE when there is none or the pattern
// does not compile.
BOOL DisassSearchText(DisassTextLines& lines, DisassPos& start, DisassPos end, FindRecord* request);
