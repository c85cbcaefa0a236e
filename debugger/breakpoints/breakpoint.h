// A source breakpoint: a file and a 1-based line.
#pragma once

#include <cstdint>

#include "platform/base/cstring.h"

class CBreakpoint {
 public:
  CBreakpoint() = default;
  CBreakpoint(const char* fileName, int lineNumber) : file(fileName), line(lineNumber) {}
  CBreakpoint(const CBreakpoint& other) = default;
  CBreakpoint& operator=(const CBreakpoint& other) = default;
  virtual ~CBreakpoint() = default;

  // Same line, and the same file (SameSourceFile: a project-relative and
  // an absolute spelling of one file match; letter case counts).
  virtual bool IsEqual(const CBreakpoint& other) const;
  // True when the breakpoint is in the file at `path`, however spelled.
  bool IsInFile(const char* path) const;

  CString file;
  int line = 0;  // 1-based
};
