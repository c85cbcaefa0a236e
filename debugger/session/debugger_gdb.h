// The debugger of host programs: gdb with its annotations on, driven by
// commands written to its input. There is no worker thread; gdb's answers
// reach the frame through the reader of CGDBProcess.
#pragma once

#include <atomic>
#include <string>

#include "debugger/session/debugger.h"
#include "debugger/session/gdb_breakpoint_table.h"

class CGDBProcess;

class CDebuggerGDB : public CDebugger {
 public:
  // m_state values.
  static constexpr uint16_t kNotStarted = 1, kRunning = 2, kStopped = 3;

  // Starts gdb on the program with the breakpoints of g_breakpointList and
  // sets *pSessionActive to 1.
  CDebuggerGDB(const char* path, HWND frame, int* pSessionActive);
  ~CDebuggerGDB() override;

  // A path as gdb takes it: "c:\work\app.exe" becomes "//c/work/app.exe".
  static std::string GdbPath(const char* path);
  // The path as the argument of gdb's "file": in quotes, with "\" before
  // every quote and backslash. "" for a path with a line break, which no
  // command line of gdb holds.
  static std::string GdbFileArgument(const char* path);
  // The path as the file of a location ("b FILE:LINE"): in double quotes,
  // or in single quotes when it holds a double quote; "" when it holds
  // both or a line break.
  static std::string GdbLocationFile(const char* path);

  int Go() override;
  int TraceInto(uint8_t mode) override;
  // Set: "b FILE:LINE", whose answer (TakeBreakpointAnswer) says where gdb
  // put it. Cleared: "delete N" by gdb's number for the mark.
  int SetLineBreakpoint(const char* file, int line, uint8_t set) override;
  // The breakpoint stays on the code it holds in the program gdb runs.
  int MoveLineBreakpoint(const char* file, int from, int to) override;
  BreakpointOutcome TakeBreakpointAnswer(const BreakpointAnswer& answer) override;
  // "finish": back to the caller of the function the program stands in.
  int StepOut() override;
  int StepOver(uint8_t mode) override;
  int StopProgram() override;
  int RequestCallStack() override;
  int EvaluateWatch(const char* expression) override;
  // "set var EXPRESSION = NUMBER" (one line, as every command); gdb's
  // refusal goes to the frame with the number returned here
  // (WM_ASSIGN_REFUSED).
  int AssignWatch(const char* expression, const char* number) override;
  DWORD SilentForMs() override;
  int IsRunning() override;
  int CanSetBreakpoints() override { return 1; }
  // Without a meaning for gdb: they do nothing.
  int SetAddressBreakpoint(uint32_t, uint8_t) override { return 0; }
  int Break() override { return 0; }
  int RequestRegisters() override { return 0; }
  int SetIPToLine(const char*, int) override { return 0; }
  int SetIPToAddress(uint32_t) override { return 0; }
  int StartProgram(uint32_t) override { return 0; }
  int Reset() override { return 0; }
  int RunToLine(const char*, int) override { return 0; }
  int RunToAddress(uint32_t) override { return 0; }
  int CanInterrupt() override { return 0; }
  void StartWorkerThread() override {}

  CGDBProcess* Process() { return m_pProcess; }

  // Written also by gdb's reader thread.
  std::atomic<uint16_t> m_state{kNotStarted};

 private:
  // "b main", then "r": the first step of a program not yet started.
  void RunToMain();
  // A command that runs the program, and the questions of where it
  // stands should it stop without a source line.
  void RunCommand(const char* command);

  CGDBProcess* m_pProcess = nullptr;
  GdbBreakpointTable m_breakpoints;
};

// Makes the session start CDebuggerGDB for programs of the host.
void UseGdbForHostPrograms();
