#include "debugger/session/gdb_process.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "debugger/session/frame_messages.h"
#include "platform/sys/environment.h"
#include "platform/sys/file.h"
#include "platform/sys/process.h"
#include "platform/sys/thread.h"
#include "platform/sys/time.h"
#include "platform/ui/message.h"

namespace {

constexpr DWORD kGdbReadSize = 4095;
constexpr uint16_t kGdbStateEnded = 1, kGdbStateStopped = 3;

// The finish texts outlive the session that posted them.
char g_gdbFinishText[512];
// The stop record of the last annotation, sent while the reader waits.
char g_gdbStopFile[1024];

}  // namespace

std::string CGDBProcess::CommandLine() {
  char buffer[1024] = {};
  DWORD n = GetEnvironmentVariable("MIRT_GDB", buffer, sizeof buffer);
  return n > 0 && n < sizeof buffer ? std::string(buffer) : std::string("gdb");
}

CGDBProcess::CGDBProcess() : CExtConsoleProcess(CommandLine().c_str(), nullptr, nullptr), m_parser(*this) {}

CGDBProcess::~CGDBProcess() {
  // The program goes first, also one gdb would leave running.
  m_terminal.EndProgram();
  InterlockedExchange(&m_quiet, 1);
  if (m_hProcess && IsRunning()) {
    DWORD written = 0;
    WriteFile(m_hInputWrite, "q\n", 2, &written, nullptr);
  }
  if (m_started) {
    // A report in flight is served; gdb reads "q" only while the program
    // stands still, so one that does not quit in time is ended, and with
    // the program running gdb (and the program with it) is ended at once.
    auto ended = [this] { return ReaderEnded(); };
    const DWORD wait = m_parser.AwaitingRun() ? 0 : kQuitWaitMs;
    if (!WaitServingMessages(ended, wait) && m_hProcess) {
      TerminateProcess(m_hProcess, 1);
      WaitServingMessages(ended, INFINITE);
    }
  }
  StopReader();
}

void CGDBProcess::Start(HWND frame, std::atomic<uint16_t>* state) {
  m_pFrame = frame;
  m_pState = state;
  m_started = true;
  m_terminal.Start(frame);
  ResumeReader();
}

bool CGDBProcess::ReaderEnded() {
  DWORD code = STILL_ACTIVE;
  return !m_hReaderThread || !GetExitCodeThread(m_hReaderThread, &code) || code != STILL_ACTIVE;
}

void CGDBProcess::WriteCommand(const char* command, GdbAnswerKind kind, int tag) {
  // gdb reads lines: each command ends with a line feed and carries no NUL.
  // A line break inside (a watch expression, say) becomes a blank, so that
  // no text of a user's starts a command of its own.
  std::string line = std::string(command) + "\n";
  for (size_t i = 0; i + 1 < line.size(); ++i)
    if (line[i] == '\n' || line[i] == '\r') line[i] = ' ';
  {
    // A command behind others gdb still owes waits as long as they do.
    std::lock_guard<std::mutex> hold(m_waitLock);
    const bool owedBefore = m_parser.AwaitingAnswer();
    m_parser.ExpectAnswer(kind, tag);
    if (!m_parser.AwaitingAnswer())
      m_awaitingSince.store(0);
    else if (!owedBefore || m_awaitingSince.load() == 0)
      m_awaitingSince.store(GetTickCount64() + 1);  // "+ 1": a tick of 0 still names a wait
  }
  DWORD written = 0;
  WriteFile(m_hInputWrite, line.data(), DWORD(line.size()), &written, nullptr);
}

DWORD CGDBProcess::Run(LPVOID) {
  char buffer[kGdbReadSize + 1];
  for (;;) {
    DWORD read = 0;
    if (!ReadOutput(buffer, kGdbReadSize, &read)) break;
    if (read == 0) continue;
    NoteOutput();
    m_parser.Feed(buffer, read);
    // Answers it ended are owed no more.
    NoteOutput();
    if (m_output.Due(OutputWaiting())) SendOutput();
  }
  m_parser.Finish();
  NoteOutput();
  SendOutput();
  PostFinished(kGdbEnded);
  return 0;
}

void CGDBProcess::NoteOutput() {
  std::lock_guard<std::mutex> hold(m_waitLock);
  m_awaitingSince.store(m_parser.AwaitingAnswer() ? GetTickCount64() + 1 : 0);
}

DWORD CGDBProcess::SilentForMs() const {
  const ULONGLONG since = m_awaitingSince.load();
  if (since == 0) return 0;
  const ULONGLONG now = GetTickCount64() + 1;
  return now > since ? static_cast<DWORD>(std::min<ULONGLONG>(now - since, 0xFFFFFFFFu)) : 1;
}

bool CGDBProcess::Reporting() const {
  return m_pFrame && InterlockedCompareExchange(const_cast<LONG*>(&m_quiet), 0, 0) == 0;
}

void CGDBProcess::SetState(uint16_t state) {
  if (m_pState) *m_pState = state;
}

void CGDBProcess::SendOutput() {
  if (m_output.Empty()) return;
  // gdb's own lines (its banner, its answers) are the session's: the
  // Build pane is the program's, whose output comes by its terminal.
  if (Reporting()) SendMessage(m_pFrame, WM_OUTPUT_TEXT, kOutputPaneDebug, LPARAM(m_output.Text()));
  m_output.Clear();
}

void CGDBProcess::PostFinished(const char* text) {
  SendOutput();
  if (!Reporting() || InterlockedExchange(&m_finishPosted, 1) != 0) return;
  std::strncpy(g_gdbFinishText, text, sizeof g_gdbFinishText - 1);
  PostMessage(m_pFrame, WM_DEBUG_FINISHED, 0, LPARAM(g_gdbFinishText));
}

void CGDBProcess::OnCallStackText(const char* text) {
  SendOutput();
  if (Reporting()) SendMessage(m_pFrame, WM_CALLSTACK_TEXT, 0, LPARAM(text));
}

void CGDBProcess::OnProgramExited(const char* line) {
  SetState(kGdbStateEnded);
  PostFinished(line);
}

void CGDBProcess::OnStopLocation(const char* file, int line) {
  SetState(kGdbStateStopped);
  std::strncpy(g_gdbStopFile, file, sizeof g_gdbStopFile - 1);
  StopLocation record;
  record.file = g_gdbStopFile;
  record.line = line;
  record.address = CAddr(0, 0);
  SendOutput();
  if (Reporting()) SendMessage(m_pFrame, WM_STOP_LOCATION, 0, LPARAM(&record));
}

void CGDBProcess::OnWatchValue(const char* typeText, const char* valueText) {
  SendOutput();
  if (Reporting()) SendMessage(m_pFrame, WM_WATCH_VALUE, WPARAM(typeText), LPARAM(valueText));
}

void CGDBProcess::OnOutputText(const char* line) {
  if (!Reporting()) return;
  // The reader took the line feed off; the Debug pane shows a line only
  // once its line feed has come, so it goes along again. The lines wait
  // in the batch until the read finds nothing more, or the batch is full.
  m_output.Add(line, std::strlen(line));
  m_output.Add("\n", 1);
}

void CGDBProcess::OnRunEnded() {
  SendOutput();
  if (m_pState && *m_pState != kGdbStateEnded) SetState(kGdbStateStopped);
}

void CGDBProcess::OnBreakpointAnswer(const GdbBreakpointAnswer& answer) {
  SendOutput();
  BreakpointAnswer record;
  record.number = answer.number;
  record.line = answer.line;
  record.refusal = answer.refusal.c_str();
  if (Reporting()) SendMessage(m_pFrame, WM_BREAKPOINT_ANSWER, 0, LPARAM(&record));
}

std::string CGDBProcess::StopWithoutSourceText(const GdbPlaceWithoutSource& place) {
  std::string text = "Stopped in ";
  text += place.function.empty() ? place.frame : place.function;
  text += place.library.empty() ? std::string(" of the program") : " of " + place.library;
  text += ", where there is no source to show";
  if (!place.function.empty()) text += " (" + place.frame + ")";
  return text + ". Step Out goes back to the caller.";
}

void CGDBProcess::OnStopWithoutSource(const GdbPlaceWithoutSource& place) {
  // The run's answer set the state; a step taken since runs on.
  const std::string text = StopWithoutSourceText(place);
  SendOutput();
  if (Reporting()) SendMessage(m_pFrame, WM_STOP_WITHOUT_SOURCE, 0, LPARAM(text.c_str()));
}

void CGDBProcess::OnAssignRefused(int assignment, const char* text) {
  SendOutput();
  if (Reporting()) SendMessage(m_pFrame, WM_ASSIGN_REFUSED, WPARAM(assignment), LPARAM(text));
}
