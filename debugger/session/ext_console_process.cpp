/*
 * Starts a console program as a hidden child whose standard handles are anonymous pipes, and
 * leaves a suspended reader thread whose body the derived class supplies. The constructor builds
 * the pipes, starts the child with the inheritable ends and closes its own copies of those ends;
 * the owner then calls ResumeReader. ReadOutput and OutputWaiting serve the reader, and WriteLine
 * feeds the child's input. StopReader sets m_stopping, signals the stop event and closes the
 * output read end so that a blocked read or wait returns, then waits for the thread. The
 * destructor runs it before closing the remaining handles.
 */
#include "debugger/session/ext_console_process.h"

#include <cstring>
#include <string>
#include <vector>

#include "debugger/session/api_error.h"
#include "platform/sys/file.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/pipe.h"
#include "platform/sys/path.h"
#include "platform/sys/process.h"
#include "platform/sys/thread.h"
#include "platform/sys/time.h"

namespace {

// The child gets a console and a process group of its own.
const DWORD kChildFlags = CREATE_NEW_CONSOLE | CREATE_NEW_PROCESS_GROUP | CREATE_SEPARATE_WOW_VDM;

void ShowStartFailure(LPCSTR commandLine) {
  std::vector<std::string> words = plat::SplitCommandLine(commandLine ? commandLine : "");
  std::string program = words.empty() ? "" : plat::NormalizeSeparators(words[0]);
  std::string text = "Could not execute program " + program + ".\nPlease check your path settings.";
  MessageBox(nullptr, text.c_str(), "MIRT error", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

CExtConsoleProcess::CExtConsoleProcess(LPCSTR commandLine, LPVOID environment, LPCSTR directory) {
  m_hStopEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE outWrite = nullptr, errWrite = nullptr, inRead = nullptr;
  CreatePipes(outWrite, errWrite, inRead);
  StartChild(commandLine, environment, directory, outWrite, errWrite, inRead);
  // Only the child holds the writing side now: reads end once it is gone.
  CloseChecked(outWrite);
  CloseChecked(inRead);
  CloseChecked(errWrite);
  // Created suspended because Run is pure virtual and the derived object is not complete while
  // this base constructor runs.
  m_hReaderThread = CreateThread(nullptr, 0, ReaderEntry, this, CREATE_SUSPENDED, nullptr);
  if (!m_hReaderThread) DisplayApiError("CreateThread");
}

CExtConsoleProcess::~CExtConsoleProcess() {
  StopReader();
  CloseOutput();
  // The output read end is not in this list because CloseOutput, through m_outputClosed, owns it.
  HANDLE* handles[] = {&m_hInputWrite, &m_hReaderThread, &m_hProcess, &m_hStopEvent};
  for (HANDLE* h : handles)
    if (*h) {
      CloseHandle(*h);
      *h = nullptr;
    }
}

void CExtConsoleProcess::CreatePipes(HANDLE& outWrite, HANDLE& errWrite, HANDLE& inRead) {
  // The pipe handles are inheritable, so the child-side ends pass through CreateProcess with
  // bInheritHandles TRUE.
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  HANDLE outRead = nullptr, inWrite = nullptr;
  HANDLE self = GetCurrentProcess();
  if (!CreatePipe(&outRead, &outWrite, &sa, 0)) DisplayApiError("CreatePipe");
  // Standard error gets a second handle to the same output pipe, so both streams arrive
  // interleaved at one read end.
  if (!DuplicateHandle(self, outWrite, self, &errWrite, 0, TRUE, DUPLICATE_SAME_ACCESS))
    DisplayApiError("DuplicateHandle");
  if (!CreatePipe(&inRead, &inWrite, &sa, 0)) DisplayApiError("CreatePipe");
  // The IDE's own ends are replaced by non-inheritable duplicates so the child holds no copy of
  // them. A child holding the input's write end would keep its own input from ever reaching its
  // end.
  if (!DuplicateHandle(self, outRead, self, &m_hOutputRead, 0, FALSE, DUPLICATE_SAME_ACCESS))
    DisplayApiError("DupliateHandle");
  if (!DuplicateHandle(self, inWrite, self, &m_hInputWrite, 0, FALSE, DUPLICATE_SAME_ACCESS))
    DisplayApiError("DupliateHandle");
  // The inheritable originals are closed once their duplicates exist.
  CloseChecked(outRead);
  CloseChecked(inWrite);
}

void CExtConsoleProcess::StartChild(LPCSTR commandLine, LPVOID environment, LPCSTR directory, HANDLE outWrite,
                                    HANDLE errWrite, HANDLE inRead) {
  STARTUPINFO si;
  std::memset(&si, 0, sizeof si);
  si.cb = sizeof si;
  // STARTF_USESTDHANDLES makes the child use the pipe ends, and SW_HIDE keeps its new console
  // hidden.
  si.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_HIDE;
  si.hStdOutput = outWrite;
  si.hStdInput = inRead;
  si.hStdError = errWrite;
  PROCESS_INFORMATION pi;
  std::memset(&pi, 0, sizeof pi);
  // CreateProcess takes a non-const command-line buffer, so it gets a modifiable copy.
  std::string line = commandLine ? commandLine : "";
  if (!CreateProcess(nullptr, line.data(), nullptr, nullptr, TRUE, kChildFlags, environment, directory, &si,
                     &pi)) {
    // On failure m_hProcess stays NULL, which IsRunning and ExitCode read as a child that never
    // started.
    ShowStartFailure(commandLine);
    return;
  }
  m_hProcess = pi.hProcess;
  // Only the process handle is kept, for exit codes and waits.
  CloseHandle(pi.hThread);
}

void CExtConsoleProcess::CloseChecked(HANDLE& h) {
  if (!h) return;
  if (!CloseHandle(h)) DisplayApiError("CloseHandle");
  h = nullptr;
}

DWORD CExtConsoleProcess::ReaderEntry(LPVOID self) {
  auto* process = static_cast<CExtConsoleProcess*>(self);
  // A thread resumed only by StopReader finds m_stopping set and returns without calling Run.
  return process->IsStopping() ? 0 : process->Run(nullptr);
}

DWORD CExtConsoleProcess::ResumeReader() {
  // When there is no thread, the result matches ResumeThread's own failure value.
  return m_hReaderThread ? ResumeThread(m_hReaderThread) : (DWORD)-1;
}

void CExtConsoleProcess::WriteLine(LPCSTR text) {
  DWORD written = 0;
  // strlen + 1 sends the terminating NUL in the same write as the text.
  WriteFile(m_hInputWrite, text, static_cast<DWORD>(std::strlen(text) + 1), &written, nullptr);
  Sleep(0);
}

BOOL CExtConsoleProcess::IsRunning() { return m_hProcess && ExitCode() == STILL_ACTIVE ? 1 : 0; }

DWORD CExtConsoleProcess::ExitCode() {
  DWORD code = kNeverStarted;
  // A failed query also reads as kNeverStarted, so callers see one value for a child they cannot
  // use.
  if (m_hProcess && !GetExitCodeProcess(m_hProcess, &code)) code = kNeverStarted;
  return code;
}

// A compare-exchange with equal values is an atomic read of the flag that StopReader sets on
// another thread.
BOOL CExtConsoleProcess::IsStopping() { return InterlockedCompareExchange(&m_stopping, 0, 0) != 0; }

BOOL CExtConsoleProcess::ReadOutput(LPVOID buffer, DWORD size, LPDWORD read) {
  if (read) *read = 0;
  BOOL ok = IsStopping() ? FALSE : ReadFile(m_hOutputRead, buffer, size, read, nullptr);
  // ERROR_BROKEN_PIPE means every write end is closed. The wait returns when the child ends or
  // StopReader signals the stop event.
  if (!ok && !IsStopping() && GetLastError() == ERROR_BROKEN_PIPE && m_hProcess) {
    // The pipe is at its end but the child may still run: wait, don't spin.
    HANDLE both[2] = {m_hProcess, m_hStopEvent};
    WaitForMultipleObjects(2, both, FALSE, INFINITE);
    // The wait may overwrite the last error, so the broken pipe is set again for the reader.
    SetLastError(ERROR_BROKEN_PIPE);
  }
  // After StopReader, any failure reads as an abort, whatever error the closed handle produced.
  if (!ok && IsStopping()) SetLastError(ERROR_OPERATION_ABORTED);
  return ok;
}

BOOL CExtConsoleProcess::OutputWaiting() {
  DWORD available = 0;
  return !IsStopping() && PeekNamedPipe(m_hOutputRead, nullptr, 0, nullptr, &available, nullptr) &&
         available > 0;
}

void CExtConsoleProcess::CloseOutput() {
  // The exchange lets only the first caller close the handle.
  if (InterlockedExchange(&m_outputClosed, 1) == 0 && m_hOutputRead) CloseHandle(m_hOutputRead);
}

void CExtConsoleProcess::StopReader() {
  // Only the first call does the work; both the derived and the base destructor call it.
  if (InterlockedExchange(&m_stopping, 1) != 0) return;
  if (m_hStopEvent) SetEvent(m_hStopEvent);
  CloseOutput();
  if (!m_hReaderThread) return;
  // The thread is resumed first because waiting on a suspended thread would never return.
  ResumeThread(m_hReaderThread);  // a reader never resumed ends at once
  WaitForSingleObject(m_hReaderThread, INFINITE);
}
