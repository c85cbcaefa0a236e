// Target code read a block at a time during a walk over many instructions.
// The decoder asks for its bytes one or a few at a time; without a scope
// each ask is a read of the target (on a board, a call into its driver).
// While a CodeReadAhead lives on a thread, the target's bytes asked for on
// that thread come from aligned blocks, each read from the target once in
// the scope; a block the target cannot give whole is read as asked, as
// without a scope. Nothing is kept once the outermost scope ends, so the
// bytes are never older than the walk.
#pragma once

#include "platform/base/windef.h"

class CDisassTarget;

class CodeReadAhead {
 public:
  CodeReadAhead();
  ~CodeReadAhead();
  CodeReadAhead(const CodeReadAhead&) = delete;
  CodeReadAhead& operator=(const CodeReadAhead&) = delete;
};

// Reads count bytes at a linear address from the target, through the
// thread's blocks while a scope lives. Returns 0, or 1 when they cannot be
// read.
int ReadTargetCode(CDisassTarget& target, DWORD address, BYTE* buffer, int count);
