// The terminal of the program a gdb session debugs: gdb starts the program
// on it ("set inferior-tty"), so that what the program writes reaches the
// Build pane as the program's output and is never read as gdb's. A reader
// thread of its own sends the output to the frame in batches.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "debugger/session/output_batch.h"
#include "platform/base/windef.h"

class CProgramTerminal {
 public:
  CProgramTerminal();
  // Ends the program, lets the reader send what the program wrote before
  // its end (serving it meanwhile), then ends the reader and closes the
  // terminal.
  ~CProgramTerminal();
  CProgramTerminal(const CProgramTerminal&) = delete;
  CProgramTerminal& operator=(const CProgramTerminal&) = delete;

  // The terminal's path for gdb; "" when the system gave none.
  const std::string& Name() const { return m_name; }
  // Starts the reader, which sends the output to `frame` for the Build pane.
  void Start(HWND frame);
  // Kills what runs on the terminal: the program and the processes it
  // started in its group, stopped or running.
  void EndProgram();

 private:
  static DWORD ReaderEntry(LPVOID self);
  DWORD Read();
  // True when more output waits to be read, or comes within a few turns.
  bool MoreWaiting();
  void Send();

  HANDLE m_hOutput = nullptr;
  HANDLE m_hReader = nullptr;
  std::string m_name;
  HWND m_frame = nullptr;
  COutputBatch m_batch;  // read, not sent yet
  std::mutex m_sendLock;
  bool m_abandoned = false;  // no more sends: the terminal is ending
  std::atomic<bool> m_sending{false};
  std::atomic<bool> m_readerDone{false};
};
