/*
 * Passes the source views' breakpoint, set-next-line and running requests on to
 * g_pCurrentDebugger. While no debugger is current, each does nothing and IsRunning answers false.
 */
#include "app/shell/session_source_port.h"

#include "debugger/session/debugger.h"

void CSessionSourcePort::SetLineBreakpoint(const char* path, int line, BOOL set) {
  // BOOL is passed on as exactly 1 or 0.
  if (g_pCurrentDebugger) g_pCurrentDebugger->SetLineBreakpoint(path, line, set ? 1 : 0);
}

void CSessionSourcePort::MoveLineBreakpoint(const char* path, int from, int to) {
  if (g_pCurrentDebugger) g_pCurrentDebugger->MoveLineBreakpoint(path, from, to);
}

void CSessionSourcePort::SetIPToLine(const char* path, int line) {
  if (g_pCurrentDebugger) g_pCurrentDebugger->SetIPToLine(path, line);
}

BOOL CSessionSourcePort::IsRunning() { return g_pCurrentDebugger && g_pCurrentDebugger->IsRunning(); }
