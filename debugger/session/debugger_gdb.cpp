#include "debugger/session/debugger_gdb.h"

#include <string>

#include "debugger/debug_message.h"
#include "platform/sys/msgbox.h"
#include "debugger/session/gdb_process.h"
#include "debugger/breakpoints/breakpoint_list.h"
#include "debugger/session/debug_session.h"
#include "platform/base/cstring.h"

CDebuggerGDB::CDebuggerGDB(const char* path, HWND frame, int* pSessionActive) : CDebugger(path, frame) {
  m_pProcess = new CGDBProcess;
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
  if (p[0] && p[1] == ':') {
    out += "//";
    out += p[0];
    p += 2;
  }
  for (; *p; ++p) out += *p == '\\' ? '/' : *p;
  return out;
}

namespace {

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}  // namespace

std::string CDebuggerGDB::GdbFileArgument(const char* path) {
  std::string plain = GdbPath(path);
  if (plain.empty() || HasLineBreak(plain)) return "";
  std::string out = "\"";
  for (char c : plain) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string CDebuggerGDB::GdbLocationFile(const char* path) {
  std::string plain = GdbPath(path);
  if (plain.empty() || HasLineBreak(plain)) return "";
  if (plain.find('"') == std::string::npos) return '"' + plain + '"';
  if (plain.find('\'') == std::string::npos) return '\'' + plain + '\'';
  return "";
}

void CDebuggerGDB::RunToMain() {
  m_pProcess->WriteCommand("b main");
  m_pProcess->WriteCommand("r", GdbAnswerKind::kRun);
}

int CDebuggerGDB::Go() {
  // The program runs as long as it likes: gdb's silence is no fault.
  m_pProcess->WriteCommand(m_state == kNotStarted ? "r" : "c", GdbAnswerKind::kRun);
  m_state = kRunning;
  return 1;
}

int CDebuggerGDB::TraceInto(uint8_t) {
  if (m_state == kNotStarted)
    RunToMain();
  else
    m_pProcess->WriteCommand("s", GdbAnswerKind::kRun);
  m_state = kRunning;
  return 1;
}

int CDebuggerGDB::StepOver(uint8_t) {
  if (m_state == kNotStarted)
    RunToMain();
  else
    m_pProcess->WriteCommand("n", GdbAnswerKind::kRun);
  m_state = kRunning;
  return 1;
}

int CDebuggerGDB::SetLineBreakpoint(const char* file, int line, uint8_t set) {
  std::string where = GdbLocationFile(file);
  if (where.empty()) {
    if (set) {
      const std::string text = std::string("The breakpoint at line ") + std::to_string(line) + " of \"" +
                               (file ? file : "") +
                               "\" cannot be set: gdb cannot name a file whose name holds " +
                               "a line break or both kinds of quotes.";
      DebugMessageBox(text.c_str(), "MIRT", MB_OK | MB_ICONEXCLAMATION);
    }
    return 0;
  }
  CString command;
  command.Format(set ? "b %s:%d" : "clear %s:%d", where.c_str(), line);
  m_pProcess->WriteCommand(command);
  return 1;
}

int CDebuggerGDB::StopProgram() {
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
  command.Format("ptype %s", expression);
  m_pProcess->WriteCommand(command, GdbAnswerKind::kType);
  command.Format("p %s", expression);
  m_pProcess->WriteCommand(command, GdbAnswerKind::kValue);
  return 1;
}

int CDebuggerGDB::AssignWatch(const char* expression, const char* number) {
  CString command;
  command.Format("set var %s = %s", expression, number);
  m_pProcess->WriteCommand(command);
  return 1;
}

int CDebuggerGDB::IsRunning() { return m_state == kRunning; }

DWORD CDebuggerGDB::SilentForMs() { return m_pProcess ? m_pProcess->SilentForMs() : 0; }

void UseGdbForHostPrograms() {
  SetHostProgramDebuggerFactory([](const char* path, HWND frame, int* pSessionActive) -> CDebugger* {
    return new CDebuggerGDB(path, frame, pSessionActive);
  });
}
