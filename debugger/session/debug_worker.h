// The back end of a debug session: reads the command pipe on its own
// thread, carries each command out through the session objects and
// reports to the main frame with the frame messages.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "address/addr.h"
#include "platform/base/windef.h"

struct TargetRegisters;
class CDisass;

// Opcodes of the command pipe.
enum DebugOpcode : uint8_t {
  kOpEvaluateWatch = 1,
  kOpSetLineBreakpoint = 2,
  kOpClearLineBreakpoint = 3,
  kOpGo = 4,
  kOpTraceInto = 5,
  kOpStepOver = 6,
  kOpStepOut = 7,
  kOpCallStack = 8,
  kOpSetIPToLine = 9,
  kOpRegisters = 10,
  kOpReset = 11,
  kOpStartProgram = 12,
  kOpQuit = 13,
  kOpBreak = 14,
  kOpSetIPToAddress = 15,
  kOpSetAddressBreakpoint = 16,
  kOpClearAddressBreakpoint = 17,
  kOpRunToAddress = 18,
  kOpRunToLine = 19,
  // Records of the session's own, handed to the worker thread by
  // PostInternal (events the board reports on another thread).
  kOpFirstInternal = 0x80,
};

// Step modes (the mode byte).
enum : uint8_t { kStepSourceLine = 1, kStepInstruction = 2 };
// Worker states.
enum : uint16_t { kWorkerRunning = 2, kWorkerStopped = 3 };

class CDebugWorker {
 public:
  // The call stack walk stops after this many frames.
  static constexpr int kMaxCallStackDepth = 256;

  CDebugWorker(const char* exePath, HWND frame, HANDLE pipeRead);
  virtual ~CDebugWorker();
  CDebugWorker(const CDebugWorker&) = delete;
  CDebugWorker& operator=(const CDebugWorker&) = delete;

  virtual int IsRunning();
  virtual int CanSetBreakpoints();
  virtual void ReadFrameAddress();
  virtual void SetQuietStop(int flag);
  // No address (invalid) for a line the debug information cannot name.
  virtual void LineToAddress(const char* file, int line, CAddr* out);
  // False, after telling the user why `refused`, for a line beyond the
  // debug information's 16-bit line numbers.
  static bool IsLineNamed(int line, const char* refused);
  virtual int StoppedAtBreakpoint();
  virtual void GetBreakAddress(CAddr* out);
  virtual void SetResumeAddress(const CAddr* address);
  // The thread body; returns when opcode 13 was read or the pipe closed.
  virtual DWORD CommandLoop();
  virtual int Go();
  virtual int StepOver(uint8_t mode);
  virtual int StepOut();
  virtual int TraceInto(uint8_t mode);
  virtual void OnTargetStopped();
  virtual void EvaluateWatch(const char* expression);
  virtual void FindSymbolAddress(const char* name, CAddr* out);
  virtual void GetReturnAddress(const CAddr* at, CAddr* out);
  virtual void SetReturnAddress(const CAddr* at, CAddr* address);
  virtual void SetLineBreakpoint(const char* file, int line);
  virtual void ClearLineBreakpoint(const char* file, int line);
  virtual void SetAddressBreakpoint(uint32_t linear);
  virtual void ClearAddressBreakpoint(uint32_t linear);
  virtual void SendCallStack();
  virtual void SendRegisters();
  virtual void GetFrameAddress(const CAddr* at, CAddr* out);
  virtual void ReadFrameLink(const CAddr* at, CAddr* out);
  virtual void SetIPToLine(const char* file, int line);
  virtual void SetIPToAddress(uint32_t linear);
  virtual void SaveStartRegisters();
  virtual void RestoreStartRegisters();
  virtual void Reset();
  virtual void StartProgram(uint32_t flag);
  virtual bool IsFunctionEndPoint(const CAddr* at);
  virtual void Break();
  virtual int RunToLine(const char* file, int line);
  virtual int RunToAddress(uint32_t linear);
  virtual int RunTo(const CAddr* address);
  // After a run command whose breakpoints could not all be planted (the
  // user was told): takes its temporary ones out, runs nothing and reports
  // the stop where the program is. Returns 1.
  int StayStopped();
  virtual void OnKernelNoAnswer();

  // Before each opcode is read; a variant may serve its target meanwhile.
  virtual void WaitForCommand() {}
  // A record of the session's own (kOpFirstInternal and up).
  virtual void OnInternalOpcode(uint8_t) {}

  // True when the address is one of the program's line starts.
  bool IsLineStart(const CAddr& address);
  // True when the address lies in the program's code (between its first
  // line start and the end of its last function): a far pointer read from
  // the stack may be planted there as the program's end.
  bool IsReturnIntoProgram(const CAddr& address);

  CAddr m_exitAddress = CAddr::Invalid();
  // Where the board sends the program when it ends through the system
  // (INT 20h, INT 21h function 4Ch): the far return address the program
  // was started with. Invalid when not known.
  CAddr m_terminationAddress = CAddr::Invalid();
  CAddr m_frameAddress;
  CAddr m_resumeAddress = CAddr::Invalid();
  CAddr m_spareAddress;
  TargetRegisters* m_pSavedRegisters = nullptr;  // owned
  std::atomic<uint16_t> m_state{kWorkerStopped};
  std::atomic<int> m_bQuietStop{0};
  // A break was asked for while the program ran: the run's end is no failure.
  std::atomic<int> m_bBreakPending{0};
  HWND m_pFrame;
  HANDLE m_hPipeRead;
  int* m_pCanInterrupt = nullptr;
  // The session's disassembler for instruction steps; null without one.
  CDisass* m_pDisassembler = nullptr;

 protected:
  // Whether the program has reached its end (or crashed there); a run
  // command then reports that again instead of running.
  enum class ProgramEnd { kRunning, kEnded, kCrashed };
  ProgramEnd m_programEnd = ProgramEnd::kRunning;
  static bool IsRunCommand(uint8_t opcode);
  // Whether a stop at the address is the program's end (or its crash).
  ProgramEnd EndAt(const CAddr& ip) const;
  void ReportProgramEnd();

  // The common tail of every command that lets the program run.
  int LetRun();
  // Sends the stop record of an address to the frame.
  void ReportStopAt(const CAddr& address);
  // To the frame, when there is one.
  void SendToFrame(UINT message, WPARAM wParam, LPARAM lParam);
  void PostToFrame(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  enum class PipeRead { Ok, Closed };
  PipeRead ReadExactly(void* buffer, DWORD size);
  // Reads the arguments of one opcode and runs it; Closed when the pipe
  // ended under it.
  PipeRead Dispatch(uint8_t opcode);
  bool StepOverInstruction();
  // The return address of the function whose frame BP holds, moved on to
  // the next line start when it lies inside a line.
  void FrameReturnAddress(CAddr* out);
  // The stop at `ip` was at a breakpoint (the kernel says so, or one of the
  // session's is planted there).
  bool StoppedOnBreakpoint(const CAddr& ip);
  // "name(), line n" and CR LF for the function at the address; false
  // when the function has no name or the address no line.
  bool AppendFrameLine(std::string& text, const CAddr& address);
  CAddr CurrentIP() const;
};

extern CDebugWorker* g_pDebugWorker;
