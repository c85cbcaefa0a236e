#include "debugger/session/source_breakpoint_link.h"

#include "debugger/breakpoints/breakpoint_list.h"

CSourceBreakpointLink::CSourceBreakpointLink() { g_pSourceBreakpoints = this; }

CSourceBreakpointLink::~CSourceBreakpointLink() {
  if (g_pSourceBreakpoints == this) g_pSourceBreakpoints = nullptr;
}

void CSourceBreakpointLink::SetLineBreakpoint(const char* path, int line, BOOL set) {
  CBreakpoint bp(path, line);
  if (set) {
    g_breakpointList.AddBreakpoint(bp);
  } else if (POSITION at = g_breakpointList.FindBreakpoint(bp)) {
    g_breakpointList.RemoveAt(at);
  }
}
