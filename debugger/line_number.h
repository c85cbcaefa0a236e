// Source line numbers read from texts: the saved breakpoint list, the
// Edit Breakpoints list, gdb's answers. A line number is a full int.
#pragma once

// The decimal number at the start of `text`, after blanks and an optional
// "+". False, leaving *line alone, without digits, with a "-", or beyond
// what an int holds.
bool ReadLineNumber(const char* text, int* line);
