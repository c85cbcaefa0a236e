/*
 * Runs a program on the board through the debug kernel's serial link. Commands are letters with a
 * request buffer, and every run or single step ends by waiting for one event from the link. The
 * constructor performs the session handshake. Go then starts a run, and HandleDebugEvent, called
 * after it, handles stops until one is to be reported, restarting the target from the others. A
 * breakpoint planted under the start address is lifted for one trapped instruction and replanted
 * at the next stop. runStart, stackTarget, passedLine and steppingOverBreakpoint carry this state
 * between calls. RunUntilStop performs the same cycle on its own.
 */
#include "debugger/session/debug_control_borland.h"

#include <cstring>

#include "debugger/breakpoints/breakpoint_addr_list.h"
#include "debugger/debug_message.h"
#include "debugger/boards/kernel_link.h"
#include "debugger/session/debug_access_borland.h"
#include "debugger/session/debug_worker.h"
#include "debugger/session/kernel_register_cache.h"
#include "debugger/session_globals.h"
#include "platform/sys/msgbox.h"

namespace {

// Mask for the flags word of the register record; ArmSingleStep keeps the masked bit in
// savedInterruptFlag.
constexpr uint16_t kBorlandControlInterruptFlag = 0x200;
// Answer lengths for 'C' and 'N'; the 'C' answer is read as a leading byte plus two little-endian
// words at bytes 1–2 and 3–4.
constexpr WORD kBorlandControlProgramAnswer = 5, kBorlandControlPrepareAnswer = 6;

// Every command fails when there is no link, so callers need no null check of their own.
bool BorlandControlCommand(char letter, const uint8_t* request, WORD length, uint8_t* answer, WORD expected) {
  return g_pKernelLink && g_pKernelLink->SendKernelCommand(letter, request, length, answer, expected);
}

// The event's bytes are dropped; callers learn where the program stopped by reading the registers
// afterwards.
bool BorlandControlReceive(int noEvent) {
  uint8_t event[CTDKernelCommunication::kMaxAnswer + 1] = {};
  return g_pKernelLink && g_pKernelLink->ReceiveEvent(event, noEvent);
}

// The program runs one instruction (the trap is set).
bool BorlandControlStep(int noEvent) {
  // The trap is prepared before the wait, so the event that comes back is the end of one
  // instruction.
  borland_registers::BeforeStep();
  return BorlandControlReceive(noEvent);
}

// The program runs until it stops.
bool BorlandControlRun(int noEvent) {
  // A failed preparation means no wait happens and the run is reported as failed.
  if (!borland_registers::BeforeRun()) return false;
  return BorlandControlReceive(noEvent);
}

// Moves CS:IP back with CAddr::Decrement when the stop came after a planted breakpoint, so the
// stop shows the breakpoint's own address. Only the record changes; the caller writes it back to
// the kernel.
void BorlandControlBackUp(TargetRegisters& record) {
  KernelRegisterRecord rec = record.Record();
  CAddr ip(rec.cs, rec.ip);
  ip.Decrement();
  rec.cs = uint16_t(ip.segment);
  rec.ip = uint16_t(ip.offset);
  record.SetRecord(rec);
}

// True when the address just before the current code address holds a planted breakpoint, that is,
// when the stop followed that breakpoint's instruction.
bool BorlandControlPlantedBehind(const TargetRegisters& record) {
  CAddr before = record.code;
  before.Decrement();
  return g_pBreakpointAddrList && g_pBreakpointAddrList->Find(before) != nullptr;
}

}  // namespace

CDebugControlBorland::CDebugControlBorland(const char* exePath, CAddr* start, int* ok, uint16_t* programTime,
                                           uint16_t* programDate) {
  // The outputs are cleared first, so any early return leaves *ok at 0 and a time and date of 0.
  borland_registers::Reset();
  *ok = 0;
  *programTime = 0;
  *programDate = 0;
  // name is the text after the last separator: "C:\work\B.EXE" gives "B.EXE", and nameLength 6
  // counts the terminator sent with it.
  const char* name = exePath;
  for (const char* p = exePath; *p; ++p)
    if (*p == '\\' || *p == '/') name = p + 1;
  const WORD nameLength = WORD(std::strlen(name) + 1);
  uint8_t answer[CTDKernelCommunication::kMaxAnswer + 1] = {};
  // Only the first poll must succeed; the second poll's answer is ignored.
  if (!g_pKernelLink || !g_pKernelLink->Poll(answer)) return;
  g_pKernelLink->Poll(answer);
  if (!BorlandControlCommand('O', nullptr, 0, answer, 0) ||
      !BorlandControlCommand('P', nullptr, 0, answer, 0))
    return;
  if (!BorlandControlCommand('C', reinterpret_cast<const uint8_t*>(name), nameLength, answer,
                             kBorlandControlProgramAnswer))
    return;
  *ok = 1;
  *programTime = uint16_t(answer[1] | answer[2] << 8);
  *programDate = uint16_t(answer[3] | answer[4] << 8);
  // A time and date of both 0 mean the program is not on the board, so 'N' and the register read
  // are skipped and *start is left as it was.
  if (*programTime == 0 && *programDate == 0) return;
  if (!BorlandControlCommand('N', reinterpret_cast<const uint8_t*>(name), nameLength, answer,
                             kBorlandControlPrepareAnswer))
    return;
  TargetRegisters regs;
  if (!BorlandReadRegisterRecord(&regs, "Read Registers")) return;
  *start = regs.code;
}

// The answer buffer is never read, and the result of 'U' is ignored.
CDebugControlBorland::~CDebugControlBorland() {
  uint8_t answer[1] = {};
  BorlandControlCommand('U', nullptr, 0, answer, 0);
}

void CDebugControlBorland::SetStackTarget(const CAddr* target) {
  // A null target becomes 0:0, which HasStackTarget reads as no stack target, since its linear
  // address is 0.
  stackTarget = target ? *target : CAddr(0, 0);
}

void CDebugControlBorland::ArmSingleStep(TargetRegisters& record) {
  // The bit is saved before ArmTrap changes the record.
  savedInterruptFlag = record.Record().flags & kBorlandControlInterruptFlag;
  borland_registers::ArmTrap(record);
}

// The record as shown has the trap off already; the kernel keeps it until
// the program runs freely, so that the next single step needs no write.
void CDebugControlBorland::DisarmSingleStep(TargetRegisters& record) {
  borland_registers::Read(&record, "Read Registers");
}

// RestoreOriginal succeeds only when a breakpoint was planted at runStart. In that case the trap
// is armed, and steppingOverBreakpoint tells HandleOneStop that the next stop is that single
// instruction.
void CDebugControlBorland::LiftBreakpointAtRunStart(TargetRegisters& record) {
  steppingOverBreakpoint = 0;
  if (g_pBreakpointAddrList && g_pBreakpointAddrList->RestoreOriginal(runStart)) {
    ArmSingleStep(record);
    steppingOverBreakpoint = 1;
  }
}

// Go only starts the target; the resulting stop is handled by HandleDebugEvent. passedLine starts
// each run at 0.
bool CDebugControlBorland::Go(const CAddr* target) {
  SetStackTarget(target);
  if (g_pKernelLink) g_pKernelLink->abortFlag = 0;
  TargetRegisters record;
  if (!BorlandReadRegisterRecord(&record, "Read Registers")) return false;
  runStart = record.code;
  passedLine = 0;
  LiftBreakpointAtRunStart(record);
  return steppingOverBreakpoint ? BorlandControlStep(0) : BorlandControlRun(0);
}

bool CDebugControlBorland::HandleDebugEvent() {
  for (;;) {
    switch (HandleOneStop()) {
      case StopOutcome::Reported:
        return true;
      case StopOutcome::Failed:
        return false;
      case StopOutcome::RunOn:
        // Each restart waits with noEvent 1, while the first start in Go waits with 0.
        if (!(steppingOverBreakpoint ? BorlandControlStep(1) : BorlandControlRun(1))) return false;
        break;
    }
  }
}

CDebugControlBorland::StopOutcome CDebugControlBorland::HandleOneStop() {
  keepRunning = 0;
  TargetRegisters record;
  // The register read's result is not checked here; after the replant steppingOverBreakpoint is 0,
  // so the restart in HandleDebugEvent is a free run.
  if (steppingOverBreakpoint) {
    // The lifted breakpoint's instruction ran: put it back and run on.
    BorlandReadRegisterRecord(&record, "Read Registers");
    steppingOverBreakpoint = 0;
    DisarmSingleStep(record);
    if (g_pBreakpointAddrList) g_pBreakpointAddrList->Replant(runStart);
    return StopOutcome::RunOn;
  }
  if (!BorlandReadRegisterRecord(&record, "Read Registers")) return StopOutcome::Failed;
  if (BorlandControlPlantedBehind(record)) BorlandControlBackUp(record);
  const CAddr ip = record.code;
  // At an end point the frame address is noted for the worker; a stop that is an end point only is
  // never reported.
  if (g_pBreakpointAddrList && g_pBreakpointAddrList->IsEndPoint(ip)) {
    if (g_pDebugWorker) g_pDebugWorker->ReadFrameAddress();
    if (g_pBreakpointAddrList->IsEndPointOnly(ip)) keepRunning = 1;
  }
  // With a stack target, every stop at a line start runs on and sets passedLine. After that, any
  // stop on a different stack runs on too. A stop on the target stack that is not a line start is
  // reported.
  if (HasStackTarget()) {
    if (!record.stack.IsEqual(stackTarget) && passedLine) keepRunning = 1;
    if (g_pDebugWorker && g_pDebugWorker->IsLineStart(ip)) keepRunning = passedLine = 1;
  }
  if (keepRunning) {
    runStart = ip;
    LiftBreakpointAtRunStart(record);
    // The record is written back only when no breakpoint was lifted at the new runStart.
    if (!steppingOverBreakpoint && !BorlandWriteRegisterRecord(record)) return StopOutcome::Failed;
    return StopOutcome::RunOn;
  }
  // The record, with IP possibly backed up, reaches the kernel before the worker reads the stop.
  if (!BorlandWriteRegisterRecord(record)) return StopOutcome::Failed;
  if (g_pDebugWorker) g_pDebugWorker->OnTargetStopped();
  return StopOutcome::Reported;
}

bool CDebugControlBorland::SingleStep() {
  if (g_pKernelLink) g_pKernelLink->abortFlag = 0;
  TargetRegisters record;
  BorlandReadRegisterRecord(&record, "Read Registers");
  const CAddr start = record.code;
  // lifted is true only if a breakpoint sat under IP; it is replanted after the step.
  const bool lifted = g_pBreakpointAddrList && g_pBreakpointAddrList->RestoreOriginal(start);
  ArmSingleStep(record);
  // A failed step shows a box but still rereads registers and reports a stop.
  if (!BorlandControlStep(1)) DebugMessageBox("Go", "Error", MB_OK);
  BorlandReadRegisterRecord(&record, "Read Registers");
  DisarmSingleStep(record);
  if (lifted) g_pBreakpointAddrList->Replant(start);
  if (g_pBreakpointAddrList && g_pBreakpointAddrList->IsEndPoint(record.code) && g_pDebugWorker)
    g_pDebugWorker->ReadFrameAddress();
  if (g_pDebugWorker) g_pDebugWorker->OnTargetStopped();
  // Fails when the link's abortFlag was set during the step.
  return !g_pKernelLink || g_pKernelLink->abortFlag == 0;
}

bool CDebugControlBorland::RunUntilStop(const CAddr* target) {
  SetStackTarget(target);
  if (g_pKernelLink) g_pKernelLink->abortFlag = 0;
  TargetRegisters record;
  if (!BorlandReadRegisterRecord(&record, "Read Registers")) return false;
  for (;;) {
    const CAddr at = record.code;
    if (g_pBreakpointAddrList && g_pBreakpointAddrList->RestoreOriginal(at)) {
      ArmSingleStep(record);
      if (!BorlandControlStep(1)) return false;
      BorlandReadRegisterRecord(&record, "Read Registers");
      DisarmSingleStep(record);
      g_pBreakpointAddrList->Replant(at);
    } else {
      // With nothing to lift, the record is still written, so earlier changes reach the kernel
      // before the run.
      BorlandWriteRegisterRecord(record);
    }
    if (!BorlandControlRun(1)) return false;
    if (!BorlandReadRegisterRecord(&record, "Read Registers")) return false;
    if (BorlandControlPlantedBehind(record)) BorlandControlBackUp(record);
    const CAddr ip = record.code;
    if (g_pBreakpointAddrList && g_pBreakpointAddrList->IsEndPoint(ip)) {
      if (g_pDebugWorker) g_pDebugWorker->ReadFrameAddress();
      // An end point that also holds another breakpoint ends the loop; an end point only runs on.
      if (!g_pBreakpointAddrList->IsEndPointOnly(ip)) break;
      continue;
    }
    if (HasStackTarget()) {
      const bool lineStart = g_pDebugWorker && g_pDebugWorker->IsLineStart(ip);
      // Stops at a line start, or once a line was passed and the stack differs from the target.
      if ((passedLine && !record.stack.IsEqual(stackTarget)) || lineStart) break;
      continue;
    }
    break;
  }
  if (!BorlandWriteRegisterRecord(record)) return false;
  // The loop handles each lifted breakpoint itself, so no step over a breakpoint is left pending
  // for HandleDebugEvent.
  steppingOverBreakpoint = 0;
  return !g_pKernelLink || g_pKernelLink->abortFlag == 0;
}

void CDebugControlBorland::Break() {
  if (!g_pKernelLink) return;
  g_pKernelLink->abortFlag = 0;
  g_pKernelLink->Escape();
}

int CDebugControlBorland::StoppedAtBreakpoint() { return g_pKernelLink ? g_pKernelLink->Query() : 0; }

void CDebugControlBorland::GetBreakAddress(CAddr* value) {
  // Hands the link the pointer's value as a DWORD.
  if (g_pKernelLink) g_pKernelLink->Notify(DWORD(reinterpret_cast<uintptr_t>(value)));
}

void CDebugControlBorland::AbortWait() {
  if (g_pKernelLink) g_pKernelLink->Abort();
}
