// The source breakpoints of a gdb session: for each breakpoint mark the
// number gdb gave it, so that it is removed by that number wherever gdb
// put it. gdb answers the "b" commands in the order written; an answer
// pairs with the oldest request still unanswered.
#pragma once

#include <list>

#include "debugger/breakpoints/breakpoint.h"
#include "debugger/session/frame_messages.h"

class GdbBreakpointTable {
 public:
  // A "b" was written for the mark on `line` of `file`.
  void Requested(const char* file, int line);
  // The mark on `line` goes: the number to delete in gdb; 0 when there is
  // none, or when gdb has not answered yet (its answer is deleted then).
  int Removed(const char* file, int line);
  // Edits moved the mark: gdb's breakpoint stays on the code it holds.
  void Moved(const char* file, int from, int to);
  // gdb's answer to the oldest request: what the marks do. `deleteNumber`
  // gets a breakpoint gdb set that must go again (its mark went meanwhile,
  // or it doubles one already there), else 0.
  BreakpointOutcome Answered(const BreakpointAnswer& answer, int* deleteNumber);
  // How many breakpoints, answered or not, stand for the mark on `line`.
  int CountAt(const char* file, int line) const;

 private:
  struct Entry {
    CBreakpoint mark;   // the file as the IDE names it, the line its mark stands on
    int requested = 0;  // the line written to gdb
    int number = 0;     // gdb's number, 0 until answered
    bool answered = false;
    bool gone = false;  // removed before gdb answered
  };
  std::list<Entry>::iterator Find(const char* file, int line);

  std::list<Entry> m_entries;  // in the order requested
};
