// The file and line that a compiler message in the Build pane names.
#pragma once

#include <string>

#include "platform/base/windef.h"

struct CompilerMessageLocation {
  std::string file;
  int line = 0;
  int column = 0;  // gcc's column (1 = the first), 0 when the message gives none
};

// line: one line of build output; a gcc message may stand behind the name
// of the tool that gives it ("/usr/bin/ld: main.c:4: ..."). projectKind: kProjectKindMake (Borland
// and gcc messages) or kProjectKindPascal. False when the line names no
// line number.
bool ParseCompilerMessage(const std::string& line, WORD projectKind, CompilerMessageLocation& out);
