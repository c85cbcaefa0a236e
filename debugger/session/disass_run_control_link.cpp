/*
 * Forwards the disassembly window's run-control requests to the debugger that g_pCurrentDebugger
 * names, and answers FALSE when there is none. The constructor registers the object as
 * g_pDisassRunControl.
 */
#include "debugger/session/disass_run_control_link.h"

#include "debugger/session/debugger.h"

CDisassRunControlLink::CDisassRunControlLink() { g_pDisassRunControl = this; }

CDisassRunControlLink::~CDisassRunControlLink() {
  // The global is cleared only while it still points here, so a link registered later is not
  // unbound.
  if (g_pDisassRunControl == this) g_pDisassRunControl = nullptr;
}

BOOL CDisassRunControlLink::SetIPToAddress(DWORD linear) {
  if (g_pCurrentDebugger == nullptr) return FALSE;
  g_pCurrentDebugger->SetIPToAddress(linear);
  return TRUE;
}

BOOL CDisassRunControlLink::RunToAddress(DWORD linear) {
  if (g_pCurrentDebugger == nullptr) return FALSE;
  g_pCurrentDebugger->RunToAddress(linear);
  return TRUE;
}

BOOL CDisassRunControlLink::SetAddressBreakpoint(DWORD linear, BOOL set) {
  if (g_pCurrentDebugger == nullptr) return FALSE;
  g_pCurrentDebugger->SetAddressBreakpoint(linear, set ? 1 : 0);
  return TRUE;
}
