/*
 * The board variant of the debug worker creates the session's global objects (debug information,
 * breakpoint list, evaluators, disassembler), frees them together with the register set, and reads
 * the program's start state from the board. CreateSessionObjects reads the code segment from
 * g_pRegisters, so the register set must exist before it is called. TakeStartState saves the start
 * registers and takes the far pointer on top of the stack as the program's exit address.
 */
#include "debugger/session/debug_worker_board.h"

#include <cstdio>

#include "debugger/breakpoints/breakpoint_addr_list.h"
#include "debugger/debug_access.h"
#include "debugger/debug_control.h"
#include "debugger/debuginfo/debug_interp_borland.h"
#include "debugger/eval/eval_8086regs.h"
#include "debugger/eval/eval_borland.h"
#include "debugger/boards/kalven_board.h"
#include "debugger/boards/kernel_link.h"
#include "debugger/session/frame_messages.h"
#include "debugger/session/session_disassembler.h"
#include "debugger/session_globals.h"
#include "platform/ui/message.h"

namespace {

// The one-byte instruction planted at each breakpoint address, the 8086 INT 3.
constexpr uint8_t kBoardWorkerBreakOpcode = 0xCC;

}  // namespace

CDebugWorkerBoard::CDebugWorkerBoard(const char* exePath, HWND frame, HANDLE pipeRead, CKalvenBoard* board)
    : CDebugWorker(exePath, frame, pipeRead), target(board) {}

CDebugWorkerBoard::~CDebugWorkerBoard() {
  delete g_pRegisters;
  g_pRegisters = nullptr;
  delete g_pBreakpointAddrList;  // puts the program's code back
  g_pBreakpointAddrList = nullptr;
  delete g_pDebugAccess;
  g_pDebugAccess = nullptr;
  delete g_pDebugInterp;
  g_pDebugInterp = nullptr;
  delete g_pDebugControl;  // says goodbye to the kernel
  g_pDebugControl = nullptr;
  delete g_pKernelLink;
  g_pKernelLink = nullptr;
  // m_pDisassembler points into m_disassembler, so it is nulled with it to keep it from dangling.
  m_disassembler.reset();
  m_pDisassembler = nullptr;
  delete g_pEval;
  g_pEval = nullptr;
  delete g_pRegEval;
  g_pRegEval = nullptr;
}

void CDebugWorkerBoard::CreateSessionObjects(const char* exePath, CDebugAccess* access, int* debugInfoOk,
                                             bool programThere) {
  g_pDebugAccess = access;
  int infoOk = 0;
  // Uses the start code segment, so g_pRegisters must already be set; infoOk tells whether the
  // debug information loaded.
  g_pDebugInterp = new CDebugInterpBorland(exePath, &infoOk, uint16_t(g_pRegisters->code.segment));
  // The caller may pass null when it does not need that result.
  if (debugInfoOk) *debugInfoOk = infoOk;
  g_pBreakpointAddrList = new CBreakpointAddrList(1, &kBoardWorkerBreakOpcode);
  if (programThere) {
    char text[64];
    std::snprintf(text, sizeof text, "program starts at %04x:%04x", g_pRegisters->code.segment,
                  g_pRegisters->code.offset);
    SendToFrame(WM_OUTPUT_TEXT, kOutputPaneDebug, reinterpret_cast<LPARAM>(text));
  }
  m_disassembler = std::make_unique<CSessionDisassembler>();
  // Borrowed from the owned m_disassembler; only valid while that lives.
  m_pDisassembler = m_disassembler->Disassembler();
  g_pEval = new CEvalBorland;
  g_pRegEval = new CEval8086Regs;
}

DWORD CDebugWorkerBoard::CommandLoop() {
  // The card is selected on the worker thread, before any command is read.
  if (target) target->SelectCard();
  return CDebugWorker::CommandLoop();
}

void CDebugWorkerBoard::SaveStartRegisters() {
  if (g_pRegisters) savedRegisters = *g_pRegisters;
}

void CDebugWorkerBoard::RestoreStartRegisters() {
  if (g_pRegisters) *g_pRegisters = savedRegisters;
}

CAddr CDebugWorkerBoard::FindMainRoutine() {
  CAddr main = CAddr::Invalid();
  FindSymbolAddress("main", &main);
  // Lower case first, then upper case; the result stays invalid when neither name is found.
  if (!main.IsValid()) FindSymbolAddress("MAIN", &main);
  return main;
}

void CDebugWorkerBoard::TakeStartState() {
  if (!g_pDebugAccess || !g_pRegisters) return;
  g_pDebugAccess->ReadRegisters(g_pRegisters);
  SaveStartRegisters();
  endAddress = CAddr(0, 0);
  // The far pointer at SS:SP is where the program returns to when it ends, so it becomes the exit
  // address.
  g_pDebugAccess->ReadFarPointer(&g_pRegisters->stack, &endAddress);
  m_exitAddress = endAddress;
}

void CDebugWorkerBoard::TakeTerminationAddress() {
  m_terminationAddress = CAddr::Invalid();
  if (!g_pDebugAccess || !g_pRegisters) return;
  g_pDebugAccess->ReadRegisters(g_pRegisters);
  CAddr back(0, 0);
  g_pDebugAccess->ReadFarPointer(&g_pRegisters->stack, &back);
  // A 0:0 pointer, or one that lands back inside the program's code, leaves the termination
  // address invalid.
  if (back.Linear() != 0 && !IsReturnIntoProgram(back)) m_terminationAddress = back;
}
