/*
 * Drives gdb as a child process for host programs. The constructor starts gdb, turns on
 * annotations, removes line wrapping and paging, gives the program its own terminal, loads the
 * file and replays the saved source breakpoints. Each command is a text line tagged with an answer
 * kind so that the reader can route gdb's reply. m_state tracks not started, running and stopped:
 * run commands set running, and the reader sets the state again when the program stops. Breakpoint
 * numbers live in m_breakpoints, which pairs requests, answers, moves and removals.
 */
#include "debugger/session/debugger_gdb.h"

#include <atomic>
#include <string>

#include "debugger/debug_message.h"
#include "platform/sys/msgbox.h"
#include "debugger/session/gdb_process.h"
#include "debugger/breakpoints/breakpoint_list.h"
#include "debugger/session/debug_session.h"
#include "platform/base/cstring.h"

CDebuggerGDB::CDebuggerGDB(const char* path, HWND frame, int* pSessionActive) : CDebugger(path, frame) {
  m_pProcess = new CGDBProcess;
  // The reader gets the state's address, so it writes m_state from its own thread.
  m_pProcess->Start(frame, &m_state);
  m_pProcess->WriteCommand("set annotate 1");
  // One answer line per line gdb means: no wrapping at a screen width, no
  // paging.
  m_pProcess->WriteCommand("set width 0");
  m_pProcess->WriteCommand("set height 0");
  // The program writes to a terminal of its own, never into gdb's output.
  if (!m_pProcess->ProgramTerminal().empty())
    m_pProcess->WriteCommand(("set inferior-tty " + m_pProcess->ProgramTerminal()).c_str());
  std::string file = GdbFileArgument(path);
  if (!file.empty()) m_pProcess->WriteCommand(("file " + file).c_str());
  // The source breakpoints the user set before the session.
  for (POSITION pos = g_breakpointList.GetHeadPosition(); pos;) {
    const CBreakpoint& bp = g_breakpointList.GetNext(pos);
    SetLineBreakpoint(bp.file, bp.line, 1);
  }
  m_state = kNotStarted;
  if (pSessionActive) *pSessionActive = 1;
}

CDebuggerGDB::~CDebuggerGDB() {
  delete m_pProcess;
  m_pProcess = nullptr;
}

std::string CDebuggerGDB::GdbPath(const char* path) {
  std::string out;
  const char* p = path ? path : "";
  // A drive letter becomes a leading "//" plus the letter: "c:\x" starts as "//c" and goes on as
  // "/x".
  if (p[0] && p[1] == ':') {
    out += "//";
    out += p[0];
    p += 2;
  }
  // Each backslash becomes a forward slash.
  for (; *p; ++p) out += *p == '\\' ? '/' : *p;
  return out;
}

namespace {

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}  // namespace

std::string CDebuggerGDB::GdbFileArgument(const char* path) {
  std::string plain = GdbPath(path);
  // An empty result makes the constructor skip the "file" command.
  if (plain.empty() || HasLineBreak(plain)) return "";
  std::string out = "\"";
  for (char c : plain) {
    // For example a"b becomes "a\"b".
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string CDebuggerGDB::GdbLocationFile(const char* path) {
  std::string plain = GdbPath(path);
  if (plain.empty() || HasLineBreak(plain)) return "";
  // Double quotes are tried first; a path holding a double quote gets single quotes, and one
  // holding both kinds gets "".
  if (plain.find('"') == std::string::npos) return '"' + plain + '"';
  if (plain.find('\'') == std::string::npos) return '\'' + plain + '\'';
  return "";
}

void CDebuggerGDB::RunCommand(const char* command) {
  // Running before gdb can answer: its stop sets the state again.
  m_state = kRunning;
  m_pProcess->WriteCommand(command, GdbAnswerKind::kRun);
  // The two questions are queued after the run command, so gdb answers them once the program has
  // stopped.
  m_pProcess->WriteCommand("frame", GdbAnswerKind::kStopFrame);
  m_pProcess->WriteCommand("info symbol $pc", GdbAnswerKind::kStopSymbol);
}

void CDebuggerGDB::RunToMain() {
  m_pProcess->WriteCommand("b main");
  // The first step of a program that has not started stops at main instead of stepping.
  RunCommand("r");
}

int CDebuggerGDB::Go() {
  // The program runs as long as it likes: gdb's silence is no fault.
  RunCommand(m_state == kNotStarted ? "r" : "c");
  return 1;
}

int CDebuggerGDB::TraceInto(uint8_t) {
  if (m_state == kNotStarted)
    RunToMain();
  else
    RunCommand("s");
  return 1;
}

int CDebuggerGDB::StepOver(uint8_t) {
  if (m_state == kNotStarted)
    RunToMain();
  else
    RunCommand("n");
  return 1;
}

int CDebuggerGDB::StepOut() {
  // "finish" is sent only while the program is stopped; otherwise 0 is returned.
  if (m_state != kStopped) return 0;
  RunCommand("finish");
  return 1;
}

int CDebuggerGDB::SetLineBreakpoint(const char* file, int line, uint8_t set) {
  if (!set) {
    // Removed gives gdb's number for the mark; 0 or less means none is known and nothing is sent.
    const int number = m_breakpoints.Removed(file, line);
    if (number <= 0) return 0;
    m_pProcess->WriteCommand(("delete " + std::to_string(number)).c_str());
    return 1;
  }
  std::string where = GdbLocationFile(file);
  // The table is left untouched and the user is told why.
  if (where.empty()) {
    const std::string text = std::string("The breakpoint at line ") + std::to_string(line) + " of \"" +
                             (file ? file : "") +
                             "\" cannot be set: gdb cannot name a file whose name holds " +
                             "a line break or both kinds of quotes.";
    DebugMessageBox(text.c_str(), "MIRT", MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  // The request is recorded before the command, so gdb's answer can be paired with it.
  m_breakpoints.Requested(file, line);
  m_pProcess->WriteCommand(("b " + where + ":" + std::to_string(line)).c_str(), GdbAnswerKind::kBreak);
  return 1;
}

int CDebuggerGDB::MoveLineBreakpoint(const char* file, int from, int to) {
  // Only the table changes; gdb keeps its breakpoint on the same code.
  m_breakpoints.Moved(file, from, to);
  return 1;
}

BreakpointOutcome CDebuggerGDB::TakeBreakpointAnswer(const BreakpointAnswer& answer) {
  int doubled = 0;
  BreakpointOutcome outcome = m_breakpoints.Answered(answer, &doubled);
  // A doubled breakpoint is a second gdb number for the same mark, and it is deleted.
  if (doubled > 0) m_pProcess->WriteCommand(("delete " + std::to_string(doubled)).c_str());
  return outcome;
}

int CDebuggerGDB::StopProgram() {
  // "kill" is sent only after a start, with a quiet answer.
  if (m_state == kNotStarted) return 0;
  m_pProcess->WriteCommand("kill", GdbAnswerKind::kQuiet);
  m_state = kNotStarted;
  return 1;
}

int CDebuggerGDB::RequestCallStack() {
  m_pProcess->WriteCommand("bt");
  return 1;
}

int CDebuggerGDB::EvaluateWatch(const char* expression) {
  CString command;
  // Two answers come back, type then value, each tagged by kind.
  command.Format("ptype %s", expression);
  m_pProcess->WriteCommand(command, GdbAnswerKind::kType);
  command.Format("p %s", expression);
  m_pProcess->WriteCommand(command, GdbAnswerKind::kValue);
  return 1;
}

int CDebuggerGDB::AssignWatch(const char* expression, const char* number) {
  // Numbers run on over sessions: a late answer of an ended session names
  // no edit of the next one.
  static std::atomic<int> s_lastAssignment{0};
  int assignment = ++s_lastAssignment;
  // Atomic addition wraps on overflow; the numbering then restarts at 1, so 0 is never returned.
  if (assignment <= 0) assignment = s_lastAssignment = 1;
  CString command;
  command.Format("set var %s = %s", expression, number);
  m_pProcess->WriteCommand(command, GdbAnswerKind::kAssign, assignment);
  return assignment;
}

int CDebuggerGDB::IsRunning() { return m_state == kRunning; }

// 0 when there is no process.
DWORD CDebuggerGDB::SilentForMs() { return m_pProcess ? m_pProcess->SilentForMs() : 0; }

void UseGdbForHostPrograms() {
  // Each session gets a new CDebuggerGDB.
  SetHostProgramDebuggerFactory([](const char* path, HWND frame, int* pSessionActive) -> CDebugger* {
    return new CDebuggerGDB(path, frame, pSessionActive);
  });
}
