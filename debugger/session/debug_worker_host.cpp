/*
 * Sets up the session whose debug kernel is a task on the board. The constructor creates the
 * registers and the control, tells the kernel the debuggee anew, creates the session objects, and
 * then plants board-side stops at task entries. The worker records its thread id in CommandLoop.
 * While the program runs, WaitForCommand polls the pipe and calls the board so that time passes.
 * The board's service requests enter HostServiceCallback: on the worker thread they are handled at
 * once, and from any other thread they are posted as internal records through the front end's
 * pipe, where OnInternalOpcode takes them.
 */
#include "debugger/session/debug_worker_host.h"

#include <thread>

#include "debugger/breakpoints/breakpoint_addr_list.h"
#include "debugger/debuginfo/debug_interp.h"
#include "debugger/debug_message.h"
#include "debugger/boards/kalven_board.h"
#include "debugger/session/debug_access_host.h"
#include "debugger/session/debug_control_host.h"
#include "debugger/session/debugger.h"
#include "debugger/session/frame_messages.h"
#include "debugger/session_globals.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/pipe.h"
#include "platform/sys/thread.h"
#include "platform/ui/message.h"

namespace {

constexpr uint16_t kHostWorkerLastTask = 1023;
constexpr WORD kHostWorkerSkippedTaskKind = 0xF003;
constexpr WORD kHostWorkerInfoKind = 4, kHostWorkerInfoEntries = 0;

// The result is 0 whenever GetTaskInfo leaves the value unwritten.
uint32_t HostWorkerInfo(CKalvenBoard* board, uint16_t task, WORD index) {
  uint32_t value = 0;
  board->GetTaskInfo(task, index, &value);
  return value;
}

// A task counts when it is installed and the low word of its kind info is not the skipped kind.
bool HostWorkerTaskCounts(CKalvenBoard* board, uint16_t task) {
  return board->IsTaskInstalled(task) &&
         (HostWorkerInfo(board, task, kHostWorkerInfoKind) & 0xFFFF) != kHostWorkerSkippedTaskKind;
}

void HostWorkerAddEntry(uint32_t entry, uint16_t context) {
  // An entry packs the segment in the high word and the offset in the low word, so 0x12340010
  // gives 1234:0010. A zero in either half means there is no entry, and none is planted.
  const uint16_t offset = uint16_t(entry), segment = uint16_t(entry >> 16);
  if (offset != 0 && segment != 0) g_pBreakpointAddrList->Add(CAddr(segment, offset), BP_BOARD, context);
}

}  // namespace

CDebugWorkerHost::CDebugWorkerHost(const char* exePath, uint16_t debuggeeTask, uint16_t kernelTask,
                                   HWND frame, HANDLE pipeRead, int* debugInfoOk, uint16_t* programTime,
                                   uint16_t* programDate, CKalvenBoard* board)
    : CDebugWorkerBoard(exePath, frame, pipeRead, board) {
  g_pRegisters = new TargetRegisters;
  g_pDebugControl = new CDebugControlHost(exePath, debuggeeTask, kernelTask, &startAddress, programTime,
                                          programDate, board);
  const bool programThere = *programTime != 0 || *programDate != 0;
  // Only with a board and a program found on it; without them the kernel is not told.
  if (board && programThere) TakeDebuggeeFromStart(kernelTask, debuggeeTask);
  g_pRegisters->code = startAddress;
  CreateSessionObjects(exePath, new CDebugAccessHost(kernelTask, debuggeeTask, board), debugInfoOk,
                       programThere);
  // These lines come after CreateSessionObjects, which creates the breakpoint list.
  g_pBreakpointAddrList->m_flags = kernelTask;
  g_pBreakpointAddrList->m_context = debuggeeTask;
  // Planting also needs that list, so it comes last.
  if (board && programThere) PlantTaskEntries(debuggeeTask);
}

void CDebugWorkerHost::TakeDebuggeeFromStart(uint16_t kernelTask, uint16_t debuggeeTask) {
  // Task 0 is never sent to the kernel.
  if (debuggeeTask == 0) return;
  // Little-endian order: task 0x0102 is written as {0x02, 0x01}.
  const uint8_t word[2] = {uint8_t(debuggeeTask), uint8_t(debuggeeTask >> 8)};
  target->WriteParBlock(kernelTask, host_kernel::kDebuggee, sizeof word, word);
}

void CDebugWorkerHost::PlantTaskEntries(uint16_t debuggeeTask) {
  target->ReadInstalledTasks();
  // Every task from 1 to 1023 that counts gets a stop at the entry whose info index sits in bits 8
  // to 15 of its entries info.
  for (uint16_t t = 1; t <= kHostWorkerLastTask; ++t) {
    if (!HostWorkerTaskCounts(target, t)) continue;
    const uint32_t r = HostWorkerInfo(target, t, kHostWorkerInfoEntries);
    const uint8_t entryIndex = uint8_t(r >> 8);
    HostWorkerAddEntry(HostWorkerInfo(target, t, entryIndex), t);
  }
  if (!HostWorkerTaskCounts(target, debuggeeTask)) return;
  const uint32_t r = HostWorkerInfo(target, debuggeeTask, kHostWorkerInfoEntries);
  // Bits 8 to 15 of the entries info give the first index and bits 16 to 31 give the count. With a
  // count of 3 the loop plants index first+4 and first+8; index first itself is the one planted
  // above when the debuggee is among tasks 1 to 1023.
  const uint8_t first = uint8_t(r >> 8);
  const uint32_t count = (r >> 16) & 0xFFFF;
  for (uint32_t i = 1; i < count; ++i)
    HostWorkerAddEntry(HostWorkerInfo(target, debuggeeTask, WORD(first + 4 * i)), debuggeeTask);
}

DWORD CDebugWorkerHost::CommandLoop() {
  // The id is taken on the worker thread itself, before the loop. Until then it is 0, and
  // OnWorkerThread is false for every thread.
  m_threadId = GetCurrentThreadId();
  return CDebugWorkerBoard::CommandLoop();
}

bool CDebugWorkerHost::OnWorkerThread() const { return m_threadId == GetCurrentThreadId(); }

void CDebugWorkerHost::WaitForCommand() {
  // While the program runs, board calls let its time pass; its stop comes
  // back through the service callback on this thread.
  DWORD waiting = 0;
  while (IsRunning() && target) {
    // Returns when a record is waiting or the peek fails, so a pipe closed during quitting also
    // ends the wait.
    if (!PeekNamedPipe(m_hPipeRead, nullptr, 0, nullptr, &waiting, nullptr) || waiting > 0) return;
    target->SelectCard();
    std::this_thread::sleep_for(std::chrono::milliseconds(kRunPollMs));
  }
}

void CDebugWorkerHost::OnInternalOpcode(uint8_t opcode) {
  // A debug event is dropped when no control exists.
  if (opcode == kOpHostDebugEvent && g_pDebugControl) g_pDebugControl->HandleDebugEvent();
  if (opcode == kOpHostCallFinished)
    DebugMessageBox("Function or procedure call finished!", "Debugger", MB_OK);
}

void CDebugWorkerHost::StartProgram(uint32_t flag) {
  if (!g_pDebugInterp || !g_pRegisters) return;
  const CAddr main = FindMainRoutine();
  const CAddr none = CAddr::Invalid();
  // With a main routine the entry address is made invalid; without one the entry is the code
  // register. No run to main happens here.
  g_pDebugInterp->SetEntryAddress(main.IsValid() ? &none : &g_pRegisters->code);
  TakeTerminationAddress();
  TakeStartState();
  CDebugWorker::StartProgram(flag);
}

void HostServiceCallback(WORD message) {
  // With no control, the frame is asked to report an error instead.
  if (!g_pDebugControl) {
    if (g_pDebugFrame) SendMessage(g_pDebugFrame, WM_DEBUG_ERROR_REQUEST, 0, 0);
    return;
  }
  // Other service messages are ignored.
  if (message != kHostEventStopped && message != kHostEventCallFinished) return;
  auto* worker = static_cast<CDebugWorkerHost*>(g_pDebugWorker);
  const uint8_t opcode = message == kHostEventStopped ? kOpHostDebugEvent : kOpHostCallFinished;
  // On the worker thread the event is handled at once (a single step waits
  // for it there); from any other thread it goes to the worker.
  if (worker && worker->OnWorkerThread()) {
    worker->OnInternalOpcode(opcode);
  } else if (worker && worker->m_pFrontEnd) {
    // The record travels the pipe, so the worker handles it in order with the commands.
    worker->m_pFrontEnd->PostInternal(opcode);
  }
}
