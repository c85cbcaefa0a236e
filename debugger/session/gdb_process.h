// gdb as a child process of a gdb debug session: its output is read on the
// reader thread and reported to the main frame with the frame messages;
// output lines read back to back go to the Debug pane in one message. The
// program gdb debugs runs on a terminal of its own (CProgramTerminal): its
// output never reaches gdb's reader.
// The end of the program and gdb's own end are posted, so that the frame's
// handler may delete the session while this reader waits for nothing.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "debugger/session/ext_console_process.h"
#include "debugger/session/output_batch.h"
#include "debugger/session/program_terminal.h"
#include "debugger/debuginfo/gdb_output.h"

class CGDBProcess : public CExtConsoleProcess, private GdbOutputWatcher {
 public:
  // The text of the finish message when gdb itself ends.
  static constexpr const char* kGdbEnded = "gdb has ended.";
  // How long the end of a session waits for gdb to quit before it ends it
  // (with the program standing still; a running one is ended at once).
  static constexpr DWORD kQuitWaitMs = 3000;

  // The program to start: $MIRT_GDB when set, else "gdb" from the PATH.
  static std::string CommandLine();

  CGDBProcess();
  // Quits gdb ("q"), ending it when it does not quit in time, and waits
  // for the reader while serving what it sends.
  ~CGDBProcess();

  // Lets the reader run, reporting to `frame` and keeping `state` (the
  // front end's state word).
  void Start(HWND frame, std::atomic<uint16_t>* state);
  DWORD Run(LPVOID param) override;

  // Writes one command and its line end; `kind` says how its answer is
  // read, `tag` names it in the reports of its answer.
  void WriteCommand(const char* command, GdbAnswerKind kind = GdbAnswerKind::kOther, int tag = 0);
  // How long gdb has been silent while it owes an answer: since it last
  // wrote, or since the command was written when it owed nothing before
  // (0: no answer is owed, or a command that runs the program waits; the
  // program runs as long as it likes).
  DWORD SilentForMs() const;
  // What the frame is told of a stop without source: the function, its
  // library (the program's own when gdb names none) and gdb's frame line.
  static std::string StopWithoutSourceText(const GdbPlaceWithoutSource& place);
  // The path of the program's terminal, "" when there is none.
  const std::string& ProgramTerminal() const { return m_terminal.Name(); }

  HWND m_pFrame = nullptr;
  std::atomic<uint16_t>* m_pState = nullptr;

 private:
  void OnCallStackText(const char* text) override;
  void OnProgramExited(const char* line) override;
  void OnStopLocation(const char* file, int line) override;
  void OnWatchValue(const char* typeText, const char* valueText) override;
  void OnOutputText(const char* line) override;
  void OnRunEnded() override;
  void OnBreakpointAnswer(const GdbBreakpointAnswer& answer) override;
  void OnStopWithoutSource(const GdbPlaceWithoutSource& place) override;
  void OnAssignRefused(int assignment, const char* text) override;
  bool Reporting() const;
  void SetState(uint16_t state);
  void PostFinished(const char* text);
  // Sends the gathered output lines (before any other report, so that the
  // frame learns everything in gdb's order).
  void SendOutput();
  bool ReaderEnded();
  // gdb wrote: the silence, if an answer is still owed, counts from now.
  void NoteOutput();

  GdbOutputParser m_parser;
  COutputBatch m_output;    // output lines not sent yet
  LONG m_quiet = 0;         // set when the session ends: no more reports
  LONG m_finishPosted = 0;  // one finish message per session
  // The tick (+1) the silence counts from; 0: no answer owed. Changed with
  // the answers owed, under m_waitLock.
  std::atomic<ULONGLONG> m_awaitingSince{0};
  std::mutex m_waitLock;
  bool m_started = false;
  CProgramTerminal m_terminal;  // ended after gdb
};
