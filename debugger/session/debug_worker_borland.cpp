/*
 * Sets up and drives a session whose debug kernel is reached over a serial line. The constructor
 * opens the COM port, then creates the registers and the run control, and hands the Borland access
 * to the shared creation step. Starting the program runs it to main under a temporary breakpoint
 * when there is one, then takes the start state and plants the program-end stop. A stop asked for
 * while the program runs ends the control's wait, and a stop that is not quiet is reported once by
 * the next Break.
 */
#include "debugger/session/debug_worker_borland.h"

#include <cstdio>

#include "debugger/breakpoints/breakpoint_addr_list.h"
#include "debugger/debuginfo/debug_interp.h"
#include "debugger/boards/kernel_link_serial.h"
#include "debugger/session/debug_access_borland.h"
#include "debugger/session/debug_control_borland.h"
#include "debugger/session_globals.h"

CDebugWorkerBorland::CDebugWorkerBorland(const char* exePath, HWND frame, HANDLE pipeRead, int* ok,
                                         int* debugInfoOk, uint16_t* programTime, uint16_t* programDate,
                                         uint16_t pcPort, uint32_t baudRate, CKalvenBoard* board)
    : CDebugWorkerBoard(exePath, frame, pipeRead, board) {
  *ok = 0;
  *programTime = *programDate = 0;
  char port[32];
  // A port number of 3 gives "\\.\COM3", the device-namespace form of the port name.
  std::snprintf(port, sizeof port, "\\\\.\\COM%d", pcPort);
  int opened = 0;
  g_pKernelLink = new CTDKernelCommunicationSerial(port, baudRate, &opened);
  // Without the port, *ok stays 0 and no session objects are made; StartProgram then returns at
  // its null checks.
  if (!opened) return;
  g_pRegisters = new TargetRegisters;
  g_pDebugControl = new CDebugControlBorland(exePath, &startAddress, ok, programTime, programDate);
  // The control fills startAddress, so the code register can take it only after the control
  // exists.
  g_pRegisters->code = startAddress;
  // A nonzero program time or date means the control found the program on the board.
  CreateSessionObjects(exePath, new CDebugAccessBorland, debugInfoOk, *programTime != 0 || *programDate != 0);
}

CDebugControlBorland* CDebugWorkerBorland::Control() const {
  return static_cast<CDebugControlBorland*>(g_pDebugControl);
}

int CDebugWorkerBorland::CanSetBreakpoints() { return !IsRunning(); }

void CDebugWorkerBorland::SetQuietStop(int flag) {
  CDebugWorker::SetQuietStop(flag);
  if (!IsRunning() || !g_pDebugControl) return;
  // A stop that is not quiet is marked pending so that Break reports it; the wait is ended in both
  // cases.
  if (!flag) m_bBreakPending = 1;
  Control()->AbortWait();
}

void CDebugWorkerBorland::Break() {
  // exchange clears the mark, so one stop is reported once, however many Breaks follow.
  const bool report = m_bBreakPending.exchange(0) != 0;
  CDebugWorker::Break();
  if (report) OnTargetStopped();
}

void CDebugWorkerBorland::StartProgram(uint32_t flag) {
  if (!g_pRegisters || !g_pDebugInterp || !g_pBreakpointAddrList || !g_pDebugControl) return;
  // The entry stack holds the return address only before the program first runs, so it is read
  // before the run to main.
  TakeTerminationAddress();
  const CAddr main = FindMainRoutine();
  if (!main.IsValid()) {
    g_pDebugInterp->SetEntryAddress(&g_pRegisters->code);
  } else {
    const CAddr none = CAddr::Invalid();
    g_pDebugInterp->SetEntryAddress(&none);
    // The breakpoint exists only for this run and is removed whether or not main was reached.
    g_pBreakpointAddrList->AddUserBreakpoint(main);
    Control()->RunUntilStop(nullptr);
    g_pBreakpointAddrList->RemoveUserBreakpoint(main);
  }
  if (flag) OnTargetStopped();
  TakeStartState();
  // Without a main routine the stack need not hold a return address: only
  // one into the program's own code is planted.
  if (IsReturnIntoProgram(endAddress)) g_pBreakpointAddrList->AddProgramEndBreakpoint(endAddress);
  CDebugWorker::StartProgram(flag);
}
