// What the board tools read from board memory may hold bytes a debug
// session planted (its breakpoints); the session binds a filter that puts
// the program's own bytes back, so the tools show the program as it is.
#pragma once

#include "platform/base/windef.h"

class BoardMemoryFilter {
 public:
  virtual ~BoardMemoryFilter() = default;
  // `bytes` holds `length` bytes read from the linear `address` on.
  virtual void Restore(DWORD address, DWORD length, BYTE* bytes) = 0;
};

// Null while nothing is bound.
extern BoardMemoryFilter* g_pBoardMemoryFilter;
