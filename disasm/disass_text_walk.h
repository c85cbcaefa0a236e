// The whole disassembly text walked without listing a line: the lines the
// line source has listed, as they stand, and between and beyond them the
// lines a walk down would make there (each instruction with the source
// lines above it), up to the end of the target's memory. A walk leaves
// the line source's numbering as it was; a match on a line not listed yet
// is listed when it is shown (DisassMatchLine).
#pragma once

#include <functional>

#include "disasm/disass_pos.h"
#include "editor/textsearch.h"
#include "platform/base/windef.h"

class CMemAddrList;

// Where a walk starts or ends besides a listed line.
constexpr DisassPos kDisassTextStart{0, 0};
constexpr DisassPos kDisassListingEnd{0x7fffffff, 0x7fffffff};

// A line of the walk: a listed line by number, or one not listed by its
// instruction's address and its place among that instruction's lines (its
// source lines first, the instruction last).
struct DisassTextLine {
  int line = 0;  // 0: not listed
  DWORD address = 0;
  int part = 0;
};

// A match: its line, the offset in the line's text; the request's
// matchLength is set.
struct DisassMatch {
  DisassTextLine where;
  int offset = 0;
};

// Searches from `start` towards `end` (forward with FIND_FORWARD): each a
// listed line at an offset, kDisassTextStart or kDisassListingEnd. FALSE
// when nothing matches or the pattern does not compile.
BOOL DisassSearchListing(CMemAddrList& list, DisassPos start, DisassPos end, FindRecord* request,
                         DisassMatch* found);
// Every line from the text's start to its end holding a match.
void DisassLinesWithMatches(CMemAddrList& list, FindRecord* request,
                            const std::function<void(const DisassTextLine&)>& each);
// Every line from the text's start to its end holding a match, by number
// in text order, each not listed yet listed first: where a walk down from
// the listed line above it would make it, else (the lines down to it would
// pass the next listed line) where going to its address would; one with
// room for neither is left out. No listed line moves. Returns the number of
// instructions listed.
int DisassListLinesWithMatches(CMemAddrList& list, FindRecord* request,
                               const std::function<void(int line)>& each);
// Every line of the text strictly between two listed lines, in text
// order, with its text (no line end).
void DisassLinesBetween(CMemAddrList& list, int first, int last,
                        const std::function<void(const char* text, int length)>& each);
// The number of a match's line, listing it (as going to its address does)
// when it is not listed yet.
int DisassMatchLine(CMemAddrList& list, const DisassTextLine& where);
