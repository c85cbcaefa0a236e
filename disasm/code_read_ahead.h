// Target code read a block at a time during an operation over many
// instructions. The decoder asks for its bytes one or a few at a time;
// without a scope each ask is a read of the target (on a board, a call into
// its driver). While a CodeReadAhead lives on a thread, the target's bytes
// asked for on that thread come from aligned blocks, each read from the
// target once in the scope; a block the target cannot give whole is read as
// asked, as without a scope.
//
// An operation (a walk, a screen's lines, a key, a Go To) opens a scope of
// kind kOperation: its bytes are read afresh, into blocks of its own. One
// that runs inside another (a message sent or a modal loop during a command)
// leaves the other's blocks alone, and the other forgets them when it ends,
// so neither shows bytes read before the other ran.
// A part of an operation (a line of the line source, the step back to a
// previous instruction) opens a scope of kind kPart: it reads through the
// blocks of the operation around it, or through its own while it lasts.
// No block's bytes are used once the outermost scope ends.
#pragma once

#include "platform/base/windef.h"

class CDisassTarget;

enum class CodeReadScope { kOperation, kPart };

class CodeReadAhead {
 public:
  explicit CodeReadAhead(CodeReadScope scope = CodeReadScope::kOperation);
  ~CodeReadAhead();
  CodeReadAhead(const CodeReadAhead&) = delete;
  CodeReadAhead& operator=(const CodeReadAhead&) = delete;

 private:
  // Whether the scope opened a level of blocks or reads through another's.
  enum class Level { kOwn, kShared };
  Level m_level;
};

// Reads count bytes at a linear address from the target, through the
// thread's blocks while a scope lives. Returns 0, or 1 when they cannot be
// read.
int ReadTargetCode(CDisassTarget& target, DWORD address, BYTE* buffer, int count);
