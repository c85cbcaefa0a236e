/*
 * Compares source breakpoints by line and by file, through SameSourceFile.
 */
#include "debugger/breakpoints/breakpoint.h"

#include "debugger/breakpoints/source_file_key.h"

bool CBreakpoint::IsEqual(const CBreakpoint& other) const {
  return line == other.line && IsInFile(other.file);
}

// A null path never matches.
bool CBreakpoint::IsInFile(const char* path) const { return path && SameSourceFile(file.str(), path); }
