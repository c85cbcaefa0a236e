/*
 * Serves debugger commands read from a pipe. Each command is an opcode byte, followed according to
 * the opcode by a text pointer, a 32-bit line, a 32-bit linear address or a mode byte. Run
 * commands plant temporary breakpoints of the trace, step-over and return kinds through
 * g_pBreakpointAddrList, then let the program go through g_pDebugControl. The control calls back
 * ReadFrameAddress, IsLineStart and OnTargetStopped while stops are handled. Stop locations,
 * watches, registers and the call stack reach the frame window by SendMessage. Program end and
 * posted stop locations go by PostMessage. Once EndAt reports an end, run commands only repeat
 * that report until Reset or StartProgram.
 */
#include "debugger/session/debug_worker.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>

#include "debugger/breakpoints/breakpoint_addr_list.h"
#include "debugger/debug_access.h"
#include "debugger/debug_control.h"
#include "debugger/debuginfo/debug_interp.h"
#include "debugger/debug_message.h"
#include "debugger/eval/eval.h"
#include "debugger/session/frame_messages.h"
#include "address/segoff.h"
#include "debugger/session_globals.h"
#include "debugger/boards/target_registers.h"
#include "disasm/listing_line.h"
#include "platform/sys/file.h"
#include "platform/sys/msgbox.h"
#include "platform/ui/message.h"

CDebugWorker* g_pDebugWorker = nullptr;

namespace {

constexpr size_t kDebugWorkerFileNameSize = 256;
// The last line the debug information's 16-bit line numbers can name.
constexpr int kDebugWorkerLastLine = 0xFFFF;
// A stop this close behind the break address resumes at the resume address.
constexpr uint32_t kDebugWorkerResumeWindow = 10;
constexpr const char kDebugWorkerNotDefined[] = "<not defined>";

// Statics: the frame may be posted a record, which must outlive the post.
StopLocation g_debugWorkerStop;
// The posted record lives in static storage because PostMessage returns before the frame reads it.
StopLocation g_debugWorkerPostedStop;
char g_debugWorkerPostedFile[kDebugWorkerFileNameSize];

// First removes the outsideKinds breakpoints outside the function at ip, then every breakpoint of
// each trace, step-over or return kind set in allKinds.
void DebugWorkerRemoveTemporaries(const CAddr& ip, uint16_t outsideKinds, uint16_t allKinds) {
  CBreakpointAddrList* list = g_pBreakpointAddrList;
  if (!list) return;
  if (outsideKinds) list->RemoveOutsideFunction(ip, outsideKinds);
  for (uint16_t kind : {BP_TRACE, BP_STEP_OVER, BP_RETURN})
    if (allKinds & kind) list->RemoveAllOfKind(kind);
}

}  // namespace

CDebugWorker::CDebugWorker(const char*, HWND frame, HANDLE pipeRead)
    : m_pFrame(frame), m_hPipeRead(pipeRead) {
  m_exitAddress = CAddr(0, 0);
  // The saved registers are owned here and hold only the code, stack and frame addresses taken by
  // SaveStartRegisters.
  m_pSavedRegisters = new TargetRegisters;
}

CDebugWorker::~CDebugWorker() { delete m_pSavedRegisters; }

void CDebugWorker::SendToFrame(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pFrame) SendMessage(m_pFrame, message, wParam, lParam);
}

void CDebugWorker::PostToFrame(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pFrame) PostMessage(m_pFrame, message, wParam, lParam);
}

CAddr CDebugWorker::CurrentIP() const { return g_pRegisters ? g_pRegisters->code : CAddr::Invalid(); }

int CDebugWorker::IsRunning() { return m_state == kWorkerRunning; }

int CDebugWorker::CanSetBreakpoints() { return 1; }

void CDebugWorker::ReadFrameAddress() {
  // The address at the stack top becomes m_frameAddress, which GetReturnAddress and
  // SetReturnAddress use for end points.
  if (g_pDebugAccess) g_pDebugAccess->ReadReturnAddressAtStack(&m_frameAddress);
}

void CDebugWorker::SetQuietStop(int flag) { m_bQuietStop = flag; }

void CDebugWorker::LineToAddress(const char* file, int line, CAddr* out) {
  char name[kDebugWorkerFileNameSize] = {};
  // The file name is cut to 255 characters and always terminated.
  std::strncpy(name, file ? file : "", sizeof name - 1);
  *out = CAddr::Invalid();
  // The debug information's line list holds 16-bit line numbers.
  if (line < 0 || line > kDebugWorkerLastLine) return;
  // The line travels by pointer, so the interpreter may change the copy.
  uint16_t asked = uint16_t(line);
  if (g_pDebugInterp) g_pDebugInterp->LineToAddress(name, &asked, out);
}

bool CDebugWorker::IsLineNamed(int line, const char* refused) {
  // Accepts 0 to 65535. A line such as 70000 brings a box naming the action refused, and false.
  if (line >= 0 && line <= kDebugWorkerLastLine) return true;
  const std::string text = std::string(refused) + ": line " + std::to_string(line) + " lies beyond line " +
                           std::to_string(kDebugWorkerLastLine) +
                           ", the last line the debug information can name.";
  DebugMessageBox(text.c_str(), "Error", MB_OK);
  return false;
}

int CDebugWorker::StoppedAtBreakpoint() {
  return g_pDebugControl ? g_pDebugControl->StoppedAtBreakpoint() : 0;
}

void CDebugWorker::GetBreakAddress(CAddr* out) {
  if (g_pDebugControl) g_pDebugControl->GetBreakAddress(out);
}

void CDebugWorker::SetResumeAddress(const CAddr* address) { m_resumeAddress = *address; }

// --- the command pipe ---------------------------------------------------

CDebugWorker::PipeRead CDebugWorker::ReadExactly(void* buffer, DWORD size) {
  auto* p = static_cast<uint8_t*>(buffer);
  DWORD got = 0;
  // A successful read of fewer bytes loops for the rest; a failed ReadFile counts as a closed
  // pipe.
  while (got < size) {
    DWORD n = 0;
    if (!ReadFile(m_hPipeRead, p + got, size - got, &n, nullptr)) return PipeRead::Closed;
    got += n;
  }
  return PipeRead::Ok;
}

DWORD CDebugWorker::CommandLoop() {
  m_bQuietStop = 0;
  for (;;) {
    WaitForCommand();
    uint8_t opcode = 0;
    // A closed pipe or kOpQuit ends the loop with 0.
    if (ReadExactly(&opcode, 1) == PipeRead::Closed || opcode == kOpQuit) return 0;
    if (opcode >= kOpFirstInternal) OnInternalOpcode(opcode);
    // Internal opcodes and any others outside kOpEvaluateWatch to kOpRunToLine are not dispatched.
    if (opcode < kOpEvaluateWatch || opcode > kOpRunToLine) continue;
    if (Dispatch(opcode) == PipeRead::Closed) return 0;
  }
}

// The payload is read in a fixed order: text pointer, line, address, mode. The text arrives as a
// pointer value that the worker then owns and frees with delete[].
CDebugWorker::PipeRead CDebugWorker::Dispatch(uint8_t opcode) {
  char* text = nullptr;
  int32_t line = 0;
  uint32_t address = 0;
  uint8_t mode = 0;
  const bool hasText = opcode == kOpEvaluateWatch || opcode == kOpSetLineBreakpoint ||
                       opcode == kOpClearLineBreakpoint || opcode == kOpSetIPToLine || opcode == kOpRunToLine;
  const bool hasLine = hasText && opcode != kOpEvaluateWatch;
  const bool hasAddress = opcode == kOpSetIPToAddress || opcode == kOpSetAddressBreakpoint ||
                          opcode == kOpClearAddressBreakpoint || opcode == kOpRunToAddress ||
                          opcode == kOpStartProgram;
  const bool hasMode = opcode == kOpTraceInto || opcode == kOpStepOver;
  if (hasText && ReadExactly(&text, sizeof text) == PipeRead::Closed) return PipeRead::Closed;
  std::unique_ptr<char[]> owned(text);
  if (hasLine && ReadExactly(&line, sizeof line) == PipeRead::Closed) return PipeRead::Closed;
  if (hasAddress && ReadExactly(&address, sizeof address) == PipeRead::Closed) return PipeRead::Closed;
  if (hasMode && ReadExactly(&mode, sizeof mode) == PipeRead::Closed) return PipeRead::Closed;

  // The payload is read before this check, so a refused command still leaves the pipe at the next
  // opcode.
  if (IsRunCommand(opcode) && m_programEnd != ProgramEnd::kRunning) {
    // The program is over: nothing runs, and the frame is told again why.
    ReportProgramEnd();
    return PipeRead::Ok;
  }
  switch (opcode) {
    case kOpEvaluateWatch:
      EvaluateWatch(text);
      break;
    case kOpSetLineBreakpoint:
      SetLineBreakpoint(text, line);
      break;
    case kOpClearLineBreakpoint:
      ClearLineBreakpoint(text, line);
      break;
    case kOpGo:
      // The box appears only when the stop was not made quiet and no break is pending.
      if (!Go() && !m_bQuietStop && !m_bBreakPending)
        DebugMessageBox("No communication with debug kernel", "Error", MB_OK);
      break;
    case kOpTraceInto:
      TraceInto(mode);
      break;
    case kOpStepOver:
      if (!StepOver(mode)) OnKernelNoAnswer();
      break;
    case kOpStepOut:
      StepOut();
      break;
    case kOpCallStack:
      SendCallStack();
      break;
    case kOpSetIPToLine:
      SetIPToLine(text, line);
      break;
    case kOpRegisters:
      SendRegisters();
      break;
    case kOpReset:
      Reset();
      break;
    case kOpStartProgram:
      StartProgram(address);
      break;
    case kOpBreak:
      Break();
      break;
    case kOpSetIPToAddress:
      SetIPToAddress(address);
      break;
    case kOpSetAddressBreakpoint:
    case kOpClearAddressBreakpoint:
      if (opcode == kOpSetAddressBreakpoint)
        SetAddressBreakpoint(address);
      else
        ClearAddressBreakpoint(address);
      // The disassembly is told the changed address in both cases.
      PostToFrame(WM_DISASSEMBLY_UPDATE, 0, LPARAM(address));
      break;
    case kOpRunToAddress:
      RunToAddress(address);
      break;
    case kOpRunToLine:
      RunToLine(text, line);
      break;
    default:
      break;
  }
  return PipeRead::Ok;
}

// --- running --------------------------------------------------------------

bool CDebugWorker::IsRunCommand(uint8_t opcode) {
  return opcode == kOpGo || opcode == kOpTraceInto || opcode == kOpStepOver || opcode == kOpStepOut ||
         opcode == kOpRunToAddress || opcode == kOpRunToLine;
}

// The state is set to running and the registers are written first, so changes made while stopped
// reach the target. Go gets no stack target.
int CDebugWorker::LetRun() {
  m_state = kWorkerRunning;
  if (g_pDebugAccess && g_pRegisters) g_pDebugAccess->WriteRegisters(g_pRegisters);
  m_bQuietStop = 0;
  return g_pDebugControl ? g_pDebugControl->Go(nullptr) : 0;
}

int CDebugWorker::Go() {
  // Return breakpoints outside the current function are removed, and so is every trace and
  // step-over breakpoint.
  DebugWorkerRemoveTemporaries(CurrentIP(), BP_RETURN, BP_TRACE | BP_STEP_OVER);
  return LetRun();
}

int CDebugWorker::TraceInto(uint8_t mode) {
  // Instruction mode is a single step; modes other than these two do nothing and return 0.
  if (mode == kStepInstruction) return g_pDebugControl ? g_pDebugControl->SingleStep() : 0;
  if (mode != kStepSourceLine) return 0;
  const CAddr ip = CurrentIP();
  CBreakpointAddrList::TellOnce once(g_pBreakpointAddrList);
  if (CBreakpointAddrList* list = g_pBreakpointAddrList) {
    list->RemoveOutsideFunction(ip, BP_RETURN);
    bool planted = list->PlantAtAllLines();
    // Each planting call runs even after an earlier one failed, because it comes before &&
    // planted. Any failure ends the command with the program left stopped.
    planted = list->PlantInFunction(ip) && planted;
    CAddr back = CAddr::Invalid();
    GetReturnAddress(&ip, &back);
    if (back.IsValid() && back.Linear() != 0) planted = list->AddReturnBreakpoint(back) && planted;
    if (!planted) return StayStopped();
  }
  return LetRun();
}

// Drops every temporary breakpoint and reports the current IP as a stop, without running.
int CDebugWorker::StayStopped() {
  DebugWorkerRemoveTemporaries(CurrentIP(), 0, BP_TRACE | BP_STEP_OVER | BP_RETURN);
  ReportStopAt(CurrentIP());
  return 1;
}

bool CDebugWorker::StepOverInstruction() {
  const uint32_t linear = CurrentIP().Linear();
  char text[kDisassLineSize] = {};
  // FormatLine returns the linear address of the next instruction. A call instruction gets a
  // return breakpoint there, and anything else is single-stepped.
  const DWORD next = m_pDisassembler->FormatLine(linear, text);
  if (!m_pDisassembler->IsCallInstruction(text)) return g_pDebugControl && g_pDebugControl->SingleStep();
  CBreakpointAddrList::TellOnce once(g_pBreakpointAddrList);
  DebugWorkerRemoveTemporaries(CurrentIP(), 0, BP_TRACE | BP_STEP_OVER | BP_RETURN);
  CAddr after;
  LinearToSegOff(after, next);
  if (g_pBreakpointAddrList && !g_pBreakpointAddrList->AddReturnBreakpoint(after)) return StayStopped();
  return LetRun();
}

int CDebugWorker::StepOver(uint8_t mode) {
  if (mode == kStepInstruction) {
    if (m_pDisassembler) return StepOverInstruction();
    return g_pDebugControl ? g_pDebugControl->SingleStep() : 0;
  }
  if (mode != kStepSourceLine) return 0;
  const CAddr ip = CurrentIP();
  // Asked before this step plants its own.
  const bool atBreakpoint = StoppedOnBreakpoint(ip);
  CBreakpointAddrList::TellOnce once(g_pBreakpointAddrList);
  if (CBreakpointAddrList* list = g_pBreakpointAddrList) {
    list->RemoveOutsideFunction(ip, BP_RETURN);
    bool planted = list->PlantInFunction(ip);
    // Trace breakpoints from an earlier trace are dropped, and step-over ones outside this
    // function, after this function's are planted.
    list->RemoveAllOfKind(BP_TRACE);
    list->RemoveOutsideFunction(ip, BP_STEP_OVER);
    CAddr back = CAddr::Invalid();
    // After a stop at a breakpoint the address an end point noted may be
    // another function's: the function's own frame tells where it returns.
    if (atBreakpoint && g_pDebugInterp && !g_pDebugInterp->IsFunctionStart(ip))
      FrameReturnAddress(&back);
    else
      GetReturnAddress(&ip, &back);
    if (back.IsValid() && back.Linear() != 0) planted = list->AddReturnBreakpoint(back) && planted;
    if (!planted) return StayStopped();
  }
  return LetRun();
}

bool CDebugWorker::StoppedOnBreakpoint(const CAddr& ip) {
  return StoppedAtBreakpoint() || (g_pBreakpointAddrList && g_pBreakpointAddrList->Find(ip));
}

int CDebugWorker::StepOut() {
  const CAddr ip = CurrentIP();
  CBreakpointAddrList::TellOnce once(g_pBreakpointAddrList);
  DebugWorkerRemoveTemporaries(ip, BP_RETURN, BP_TRACE | BP_STEP_OVER);
  CAddr back = CAddr::Invalid();
  GetReturnAddress(&ip, &back);
  // With access and interpreter present, an unreadable return address stops the command. Without
  // them the address stays invalid, and the program runs with no return breakpoint.
  if (!back.IsValid() && g_pDebugAccess && g_pDebugInterp) {
    DebugMessageBox("The program was not run: its return address could not be read.", "Error", MB_OK);
    return StayStopped();
  }
  if (g_pBreakpointAddrList && back.IsValid() && !g_pBreakpointAddrList->AddReturnBreakpoint(back))
    return StayStopped();
  return LetRun();
}

int CDebugWorker::RunTo(const CAddr* address) {
  CBreakpointAddrList::TellOnce once(g_pBreakpointAddrList);
  DebugWorkerRemoveTemporaries(CurrentIP(), BP_RETURN, BP_TRACE | BP_STEP_OVER);
  // An invalid address sets no target breakpoint, so the program runs as it would with Go.
  if (g_pBreakpointAddrList && address->IsValid() && !g_pBreakpointAddrList->AddReturnBreakpoint(*address))
    return StayStopped();
  return LetRun();
}

int CDebugWorker::RunToLine(const char* file, int line) {
  // Returns 1 without running when the line is out of range.
  if (!IsLineNamed(line, "Unable to run to the line")) return 1;
  CAddr a;
  LineToAddress(file, line, &a);
  return RunTo(&a);
}

int CDebugWorker::RunToAddress(uint32_t linear) {
  CAddr a;
  LinearToSegOff(a, linear);
  return RunTo(&a);
}

void CDebugWorker::Break() {
  if (g_pDebugControl) g_pDebugControl->Break();
  // The state is marked stopped right after the control's Break, without waiting for a stop
  // report.
  m_state = kWorkerStopped;
}

void CDebugWorker::OnKernelNoAnswer() { PostToFrame(WM_KERNEL_NO_ANSWER, 0, 0); }

// --- stops --------------------------------------------------------------------

void CDebugWorker::ReportStopAt(const CAddr& address) {
  // Without a file the address has no line; every 16-bit number is a line.
  const char* file = nullptr;
  // The frame reads the record during SendMessage, so one static record serves every report.
  uint16_t first = 0, line = 0;
  if (g_pDebugInterp) g_pDebugInterp->AddressToLine(&address, &file, &first, &line);
  g_debugWorkerStop.file = file;
  g_debugWorkerStop.line = file ? int(line) : 0;
  g_debugWorkerStop.address = address;
  SendToFrame(WM_STOP_LOCATION, 0, reinterpret_cast<LPARAM>(&g_debugWorkerStop));
}

void CDebugWorker::OnTargetStopped() {
  // A quiet stop changes no state and reports nothing.
  if (m_bQuietStop) return;
  m_state = kWorkerStopped;
  if (!g_pRegisters) return;
  if (g_pDebugAccess) g_pDebugAccess->ReadRegisters(g_pRegisters);
  if (StoppedAtBreakpoint()) {
    CAddr at = CAddr::Invalid();
    GetBreakAddress(&at);
    const CAddr& ip = g_pRegisters->code;
    // A stop just past the break address resumes at the resume address. With the break at
    // 1234:0010, a stop at 1234:0015 lies inside the 10-byte window, so IP becomes m_resumeAddress
    // and is written to the target.
    if (ip.IsGreater(at) && ip.IsLess(at.Add(kDebugWorkerResumeWindow)) && m_resumeAddress.IsValid()) {
      g_pRegisters->code = m_resumeAddress;
      if (g_pDebugAccess) g_pDebugAccess->WriteRegisters(g_pRegisters);
    }
  }
  const CAddr ip = g_pRegisters->code;
  // The end found here is kept, so later run commands only repeat the report.
  m_programEnd = EndAt(ip);
  if (m_programEnd != ProgramEnd::kRunning) {
    ReportProgramEnd();
    return;
  }
  ReportStopAt(ip);
}

CDebugWorker::ProgramEnd CDebugWorker::EndAt(const CAddr& ip) const {
  if (ip.IsEqual(m_exitAddress)) {
    // Reaching the exit address counts as a normal end only if both its segment and offset are
    // non-zero; reaching an exit address of 0:0 counts as a crash.
    const bool real = m_exitAddress.offset != 0 && m_exitAddress.segment != 0;
    return real ? ProgramEnd::kEnded : ProgramEnd::kCrashed;
  }
  // At 0000:0000 the program went through an empty interrupt vector (a
  // fault no one handles): there is no code of its own there.
  if (ip.Linear() == 0) return ProgramEnd::kCrashed;
  // Ended through the system (INT 20h, INT 21h function 4Ch) from
  // anywhere in the program, main included.
  if (m_terminationAddress.IsValid() && ip.IsEqual(m_terminationAddress)) return ProgramEnd::kEnded;
  return ProgramEnd::kRunning;
}

void CDebugWorker::ReportProgramEnd() {
  PostToFrame(m_programEnd == ProgramEnd::kEnded ? WM_PROGRAM_END : WM_SYSTEM_CRASHED, 0, 0);
}

bool CDebugWorker::IsReturnIntoProgram(const CAddr& address) {
  if (!g_pDebugInterp || !address.IsValid() || address.Linear() == 0) return false;
  // The program's code: from its first line start to the end of the last
  // function or line start.
  CAddr first = CAddr::Invalid();
  g_pDebugInterp->FirstLineAddress(&first);
  if (!first.IsValid()) return false;
  // The range runs from the lowest line start to the highest line start or function end. With
  // lines between 0x1000 and 0x1F00 and a function ending at 0x1F40, 0x1F20 is inside.
  uint32_t low = first.Linear(), high = low;
  for (CAddr a = first; a.IsValid(); g_pDebugInterp->NextLineAddress(&a)) {
    low = std::min(low, a.Linear());
    high = std::max(high, a.Linear());
  }
  CAddr f = CAddr::Invalid();
  for (g_pDebugInterp->FirstFunction(&f); f.IsValid(); g_pDebugInterp->NextFunction(&f)) {
    CAddr start = CAddr::Invalid(), end = CAddr::Invalid();
    g_pDebugInterp->FunctionRange(&f, &start, &end);
    if (end.IsValid()) high = std::max(high, end.Linear());
  }
  return address.Linear() >= low && address.Linear() <= high;
}

// --- watches, registers, call stack ------------------------------------------

void CDebugWorker::EvaluateWatch(const char* expression) {
  uint16_t* type = nullptr;
  uint8_t* data = nullptr;
  uint32_t size = 0;
  int basic = 0;
  if (g_pEval && expression) {
    const CAddr context = CurrentIP();
    // Evaluate allocates the type and data, which are freed at the end of this method.
    g_pEval->Evaluate(expression, &type, &data, &size, &basic, &context);
  }
  if (type && data && g_pDebugInterp) {
    CString value, typeText;
    g_pDebugInterp->ValueText(data, type, uint16_t(size), value, basic);
    g_pDebugInterp->TypeText(type, basic, typeText);
    // Both texts live in CStrings that outlast the synchronous SendMessage.
    SendToFrame(WM_WATCH_VALUE, reinterpret_cast<WPARAM>(static_cast<const char*>(typeText)),
                reinterpret_cast<LPARAM>(static_cast<const char*>(value)));
  } else {
    SendToFrame(WM_WATCH_VALUE, reinterpret_cast<WPARAM>(""),
                reinterpret_cast<LPARAM>(kDebugWorkerNotDefined));
  }
  delete type;
  delete[] data;
}

void CDebugWorker::SendRegisters() {
  if (!g_pRegisters) return;
  if (g_pDebugAccess) g_pDebugAccess->ReadRegisters(g_pRegisters);
  char* text = nullptr;
  if (g_pDebugInterp) g_pDebugInterp->RegisterText(g_pRegisters, &text);
  if (!text) return;
  // SendMessage returns after the frame has read the text, so it can be freed afterwards.
  SendToFrame(WM_REGISTER_TEXT, 0, reinterpret_cast<LPARAM>(text));
  delete[] text;
}

bool CDebugWorker::AppendFrameLine(std::string& text, const CAddr& address) {
  CAddr start = CAddr::Invalid(), end = CAddr::Invalid();
  g_pDebugInterp->FunctionRange(&address, &start, &end);
  // Adds nothing and returns false unless the address lies in a function with a name and a nearest
  // line.
  if (!start.IsValid()) return false;
  char* name = nullptr;
  g_pDebugInterp->SymbolNameAt(&start, &name);
  std::unique_ptr<char[]> ownedName(name);
  char* file = nullptr;
  uint16_t line = 0;
  g_pDebugInterp->AddressToNearestLine(&address, &file, &line);
  const bool hasLine = file != nullptr;
  delete[] file;
  if (!name || !hasLine) return false;
  text += name;
  text += "(), line " + std::to_string(line) + "\r\n";
  return true;
}

void CDebugWorker::SendCallStack() {
  std::string text;
  if (g_pDebugInterp && g_pRegisters && g_pDebugAccess) {
    const CAddr ip = g_pRegisters->code;
    AppendFrameLine(text, ip);
    // At a function start or an end point, the caller is taken from GetReturnAddress.
    if (g_pDebugInterp->IsFunctionStart(ip) || IsFunctionEndPoint(&ip)) {
      CAddr caller = CAddr::Invalid();
      GetReturnAddress(&ip, &caller);
      if (caller.IsValid() && g_pDebugInterp->IsNonZeroAddress(&caller)) AppendFrameLine(text, caller);
    }
    // The frame chain: [BP] holds the caller's BP, [BP+2] the return address.
    CAddr frame = g_pRegisters->frame;
    std::unordered_set<uint32_t> seen;
    // The walk stops at depth kMaxCallStackDepth, at a frame offset of 0, or at a repeated frame.
    // It also stops at a link that does not rise: a frame at 0xFFE0 linking to 0xFFF0 goes on, and
    // one linking to 0xFFD0 ends.
    for (int depth = 0; depth < kMaxCallStackDepth && frame.offset != 0; ++depth) {
      if (!seen.insert(frame.Linear()).second) break;
      CAddr back = CAddr::Invalid();
      g_pDebugAccess->ReadFarPointerAfterWord(&frame, &back);
      if (!g_pDebugInterp->IsNonZeroAddress(&back)) break;
      CAddr start = CAddr::Invalid(), end = CAddr::Invalid();
      g_pDebugInterp->FunctionRange(&back, &start, &end);
      if (!start.IsValid()) break;
      AppendFrameLine(text, back);
      CAddr link;
      ReadFrameLink(&frame, &link);
      if (link.offset <= frame.offset) break;
      frame = link;
    }
  }
  SendToFrame(WM_CALLSTACK_TEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// --- frames and return addresses ------------------------------------------------

bool CDebugWorker::IsFunctionEndPoint(const CAddr* at) {
  // True when the function containing at passes IsLanguageCode4Function.
  if (!g_pDebugInterp) return false;
  CAddr start = CAddr::Invalid(), end = CAddr::Invalid();
  g_pDebugInterp->FunctionRange(at, &start, &end);
  return start.IsValid() && g_pDebugInterp->IsLanguageCode4Function(start);
}

void CDebugWorker::GetReturnAddress(const CAddr* at, CAddr* out) {
  *out = CAddr::Invalid();
  if (!g_pDebugAccess || !g_pDebugInterp) return;
  // Three cases: at a function start the return address is read from the stack top, and at an end
  // point it is the noted m_frameAddress. Anywhere else it comes from the frame.
  if (g_pDebugInterp->IsFunctionStart(*at)) {
    // Unread stack bytes are no address.
    if (!g_pDebugAccess->ReadReturnAddressAtStack(out)) *out = CAddr::Invalid();
    return;
  }
  if (IsFunctionEndPoint(at)) {
    *out = m_frameAddress;
    return;
  }
  FrameReturnAddress(out);
}

void CDebugWorker::FrameReturnAddress(CAddr* out) {
  *out = CAddr::Invalid();
  if (!g_pDebugAccess || !g_pDebugInterp) return;
  if (!g_pDebugAccess->ReadFrameReturnAddress(out)) {
    *out = CAddr::Invalid();
    return;
  }
  // A return address inside a line goes on to the next line start.
  const char* file = nullptr;
  uint16_t first = 0, line = 0;
  g_pDebugInterp->AddressToLine(out, &file, &first, &line);
  if (file) return;
  char* nearFile = nullptr;
  uint16_t nearLine = 0;
  g_pDebugInterp->AddressToNearestLine(out, &nearFile, &nearLine);
  std::unique_ptr<char[]> owned(nearFile);
  // The last line has no line after it.
  if (!nearFile || nearLine == kDebugWorkerLastLine) return;
  CAddr next = CAddr::Invalid();
  uint16_t nextLine = uint16_t(nearLine + 1);
  g_pDebugInterp->LineToAddress(nearFile, &nextLine, &next);
  if (next.IsValid() && next.IsGreater(*out)) *out = next;
}

void CDebugWorker::SetReturnAddress(const CAddr* at, CAddr* address) {
  if (!g_pDebugAccess || !g_pDebugInterp) return;
  // The same three cases as GetReturnAddress. At an end point only the caller's address is
  // replaced with m_frameAddress, and nothing on the target changes.
  if (g_pDebugInterp->IsFunctionStart(*at)) {
    g_pDebugAccess->WriteReturnAddressAtStack(address);
  } else if (IsFunctionEndPoint(at)) {
    *address = m_frameAddress;
  } else {
    g_pDebugAccess->WriteFrameReturnAddress(address);
  }
}

void CDebugWorker::GetFrameAddress(const CAddr* at, CAddr* out) {
  if (!g_pRegisters) return;
  // At a function start the frame register is taken as it is; elsewhere the near pointer stored at
  // the frame is read.
  if (g_pDebugInterp && g_pDebugInterp->IsFunctionStart(*at)) {
    *out = g_pRegisters->frame;
  } else if (g_pDebugAccess) {
    g_pDebugAccess->ReadNearPointer(&g_pRegisters->frame, out);
  }
}

void CDebugWorker::ReadFrameLink(const CAddr* at, CAddr* out) {
  if (g_pDebugAccess) g_pDebugAccess->ReadNearPointer(at, out);
}

// --- symbols and breakpoints -----------------------------------------------------

void CDebugWorker::FindSymbolAddress(const char* name, CAddr* out) {
  *out = CAddr::Invalid();
  if (!g_pDebugInterp || !g_pRegisters) return;
  const CAddr at = g_pRegisters->code;
  // Scopes are searched outward from the one holding IP until a hit or the global scope. *out
  // stays invalid when nothing is found.
  ScopeHandle scope = g_pDebugInterp->FindScope(&at);
  for (;;) {
    TypeHandle type = nullptr;
    CAddr found = CAddr::Invalid();
    int basic = 0;
    const int hit = g_pDebugInterp->FindSymbolInScope(scope, name, &type, &found, &basic);
    delete type;
    if (hit) {
      *out = found;
      break;
    }
    if (g_pDebugInterp->IsGlobalScope(scope)) break;
    g_pDebugInterp->ParentScope(scope);
  }
  delete scope;
}

bool CDebugWorker::IsLineStart(const CAddr& address) {
  if (!g_pDebugInterp) return false;
  CAddr a = CAddr::Invalid();
  // The scan ends at the first line address above the one asked, so it relies on line addresses
  // coming in ascending order.
  for (g_pDebugInterp->FirstLineAddress(&a); a.IsValid(); g_pDebugInterp->NextLineAddress(&a)) {
    if (a.Linear() == address.Linear()) return true;
    if (a.Linear() > address.Linear()) return false;
  }
  return false;
}

void CDebugWorker::SetLineBreakpoint(const char* file, int line) {
  if (!IsLineNamed(line, "Unable to set breakpoint")) return;
  CAddr a;
  LineToAddress(file, line, &a);
  if (!a.IsValid()) {
    // The box says what; the Debug pane says which breakpoint.
    const std::string where = std::string("Unable to set breakpoint at line ") + std::to_string(line) +
                              " of " + (file && *file ? file : "(no file)") +
                              ": no code of the program lies there.";
    // The Debug pane gets the file and line, and the box gets the short reason.
    SendToFrame(WM_OUTPUT_TEXT, kOutputPaneDebug, reinterpret_cast<LPARAM>(where.c_str()));
    DebugMessageBox("Unable to set breakpoint (Address/Line invalid).", "Error", MB_OK);
    return;
  }
  if (g_pBreakpointAddrList) g_pBreakpointAddrList->AddUserBreakpoint(a);
}

void CDebugWorker::ClearLineBreakpoint(const char* file, int line) {
  CAddr a;
  LineToAddress(file, line, &a);
  if (a.IsValid() && g_pBreakpointAddrList) g_pBreakpointAddrList->RemoveUserBreakpoint(a);
}

void CDebugWorker::SetAddressBreakpoint(uint32_t linear) {
  CAddr a;
  LinearToSegOff(a, linear);
  if (a.IsValid() && g_pBreakpointAddrList) g_pBreakpointAddrList->AddUserBreakpoint(a);
}

void CDebugWorker::ClearAddressBreakpoint(uint32_t linear) {
  CAddr a;
  LinearToSegOff(a, linear);
  if (a.IsValid() && g_pBreakpointAddrList) g_pBreakpointAddrList->RemoveUserBreakpoint(a);
}

// --- instruction pointer and start ---------------------------------------------

void CDebugWorker::SetIPToLine(const char* file, int line) {
  if (!IsLineNamed(line, "Unable to set the instruction pointer")) return;
  CAddr a;
  LineToAddress(file, line, &a);
  // The registers are reread before IP changes, so only IP differs when they are written back.
  if (!a.IsValid() || !g_pRegisters || !g_pDebugAccess) return;
  g_pDebugAccess->ReadRegisters(g_pRegisters);
  g_pRegisters->code = a;
  g_pDebugAccess->WriteRegisters(g_pRegisters);
  // The stop is posted, so its file name is copied into static storage.
  std::strncpy(g_debugWorkerPostedFile, file ? file : "", sizeof g_debugWorkerPostedFile - 1);
  g_debugWorkerPostedStop.file = g_debugWorkerPostedFile;
  g_debugWorkerPostedStop.line = line;
  g_debugWorkerPostedStop.address = a;
  PostToFrame(WM_STOP_LOCATION, 0, reinterpret_cast<LPARAM>(&g_debugWorkerPostedStop));
}

void CDebugWorker::SetIPToAddress(uint32_t linear) {
  if (!g_pRegisters || !g_pDebugAccess) return;
  g_pDebugAccess->ReadRegisters(g_pRegisters);
  CAddr a;
  // The address is split near the current code address. A change of segment brings a warning, but
  // IP is set anyway.
  LinearToSegOffNear(a, linear, g_pRegisters->code);
  if (a.segment != g_pRegisters->code.segment)
    DebugMessageBox("Unable to keep code segment", "Warning", MB_OK);
  g_pRegisters->code = a;
  g_pDebugAccess->WriteRegisters(g_pRegisters);
  ReportStopAt(a);
}

void CDebugWorker::SaveStartRegisters() {
  if (!g_pRegisters) return;
  m_pSavedRegisters->code = g_pRegisters->code;
  m_pSavedRegisters->stack = g_pRegisters->stack;
  m_pSavedRegisters->frame = g_pRegisters->frame;
}

void CDebugWorker::RestoreStartRegisters() {
  if (!g_pRegisters) return;
  g_pRegisters->code = m_pSavedRegisters->code;
  g_pRegisters->stack = m_pSavedRegisters->stack;
  g_pRegisters->frame = m_pSavedRegisters->frame;
}

void CDebugWorker::Reset() {
  m_programEnd = ProgramEnd::kRunning;
  // Only code, stack and frame are restored, and the program end is cleared before the stop is
  // reported.
  RestoreStartRegisters();
  if (g_pDebugAccess && g_pRegisters) {
    g_pDebugAccess->WriteRegisters(g_pRegisters);
    // m_exitAddress is written at the stack top, so a return through that slot lands where EndAt
    // looks for the end.
    g_pDebugAccess->WriteFarPointer(&g_pRegisters->stack, &m_exitAddress);
  }
  m_bQuietStop = 0;
  OnTargetStopped();
}

void CDebugWorker::StartProgram(uint32_t) {
  // The address is not used. The program end is cleared and every end point is planted.
  m_programEnd = ProgramEnd::kRunning;
  if (g_pBreakpointAddrList) g_pBreakpointAddrList->PlantEndPoints();
}
