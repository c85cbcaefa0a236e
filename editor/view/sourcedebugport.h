// What the source view asks of a running debug session. The session
// sets the process-wide port while it lives (null without a session).
#pragma once

#include <utility>
#include <vector>

#include "platform/base/windef.h"

class SourceDebugPort {
 public:
  virtual ~SourceDebugPort() = default;
  virtual void SetLineBreakpoint(const char* path, int line, BOOL set) = 0;
  // Edits moved a breakpoint's mark from one line to another: the same
  // code holds it. Cleared and set again unless the session keeps it.
  virtual void MoveLineBreakpoint(const char* path, int from, int to) {
    SetLineBreakpoint(path, from, FALSE);
    SetLineBreakpoint(path, to, TRUE);
  }
  virtual void SetIPToLine(const char* path, int line) = 0;
  virtual BOOL IsRunning() = 0;
};

extern SourceDebugPort* g_pSourceDebugPort;

// The breakpoint lines of one file that a change of the list moved (from,
// to), took away and brought, ascending.
struct SourceLineMoves {
  std::vector<std::pair<int, int>> moved;
  std::vector<int> cleared;
  std::vector<int> set;
};

// The program's list of source-line breakpoints, kept with or without a
// session; null while nothing binds it.
class SourceBreakpoints {
 public:
  virtual ~SourceBreakpoints() = default;
  virtual void SetLineBreakpoint(const char* path, int line, BOOL set) = 0;
  // Edits inserted or deleted lines of the open source at `path`: its
  // breakpoints now stand on `lines` (ascending, 1-based), as its margin
  // marks show them.
  virtual SourceLineMoves FollowLines(const char* path, const std::vector<int>& lines) = 0;
};

extern SourceBreakpoints* g_pSourceBreakpoints;

// Messages the source view sends to the main window.
constexpr UINT WM_WATCH_SELECTION = 0x8000 + 7;  // WM_APP + 7: lParam the text
constexpr UINT WM_RUN_TO_CURSOR = 0x8000 + 10;   // WM_APP + 10
