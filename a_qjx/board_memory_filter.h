// What the board tools read from board memory may hold bytes a debug
// session planted (its breakpoints); the session binds a filter that puts
// the program's own bytes back, so the tools show the program as it is,
// and hears of the bytes the tools write, so it shows the values they made.
#pragma once

#include "platform/base/windef.h"

class BoardMemoryFilter {
 public:
  virtual ~BoardMemoryFilter() = default;
  // `bytes` holds `length` bytes read from the linear `address` on.
  virtual void Restore(DWORD address, DWORD length, BYTE* bytes) = 0;
  // A tool wrote `length` bytes at the linear `address`.
  virtual void Written(DWORD address, DWORD length) {}
};

// Null while nothing is bound.
extern BoardMemoryFilter* g_pBoardMemoryFilter;
