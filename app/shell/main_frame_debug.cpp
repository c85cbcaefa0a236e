// The main frame's debug commands and the start and end of its sessions.
#include "app/shell/command_ids.h"
#include "app/bars/variable_control_bar.h"
#include "app/shell/file_type_filters.h"
#include "app/shell/frame_messages.h"
#include "project/project_data.h"
#include "app/shell/main_frame.h"
#include "debugger/ui/edit_bp_dialog.h"
#include "debugger/ui/io_port_dialog.h"
#include "debugger/ui/watch_expr_dialog.h"
#include "debugger/boards/kalven_board.h"
#include "debugger/session/debugger.h"
#include "debugger/session_globals.h"
#include "disasm/view/disview0view.h"
#include "editor/view/cmirt2view.h"
#include "platform/sys/memory_trim.h"
#include "platform/ui/afxcommdlg.h"

namespace {

constexpr const char* kFrameDebugEndText = "End of debugging";
constexpr const char* kFrameDebugOpenTitle = "Open Debugee";
// Trace Into and Step Over by source line or by instruction.
constexpr uint8_t kFrameDebugSourceStep = 1, kFrameDebugInstructionStep = 2;
constexpr DWORD kFrameDebugStartRun = 1, kFrameDebugStartQuiet = 0;
constexpr const char* kAnsweredText = "The debugger answers again.";
// How often a session's debugger is looked at for an unanswered command.
constexpr UINT kNoAnswerCheckMs = 1000;

}  // namespace

CString CMainFrame::ProjectProgramPath() const {
  CString path;
  path.Format("%s/%s", g_project.projectDir ? g_project.projectDir : "",
              g_project.exeFile ? g_project.exeFile : "");
  return path;
}

void CMainFrame::SessionStarted() {
  g_pSourceDebugPort = m_bSessionActive ? &m_sourcePort : nullptr;
  m_bNoAnswerTold = FALSE;
  if (m_bSessionActive && m_hWnd) SetTimer(kNoAnswerTimer, kNoAnswerCheckMs, nullptr);
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kNoAnswerTimer) {
    SECWorkbook::OnTimer(nIDEvent);
    return;
  }
  if (!m_bSessionActive || !g_pCurrentDebugger) {
    KillTimer(kNoAnswerTimer);
    TakeBackNoAnswer();
    return;
  }
  const DWORD silent = g_pCurrentDebugger->SilentForMs();
  if (silent == 0) {
    // Answered: the status bar no longer says it does not.
    if (m_bNoAnswerTold) {
      OnOutputText(kOutputPaneDebug, reinterpret_cast<LPARAM>(kAnsweredText));
      SetMessageText(kAnsweredText);
    }
    m_bNoAnswerTold = FALSE;
    return;
  }
  if (silent < kNoAnswerMs || m_bNoAnswerTold) return;
  m_bNoAnswerTold = TRUE;
  OnOutputText(kOutputPaneDebug, reinterpret_cast<LPARAM>(kNoAnswerText));
  SetMessageText(kNoAnswerText);
}

void CMainFrame::ForgetSessionValues() {
  for (CVariableControlBar* bar : {GetVariableBar(), GetRegistersBar()})
    if (bar) bar->m_tree.ForgetValues();
  m_wndCallStackBar.Clear();
}

// The session ended: the status bar no longer speaks of its debugger's
// silence or its answer.
void CMainFrame::TakeBackNoAnswer() {
  m_bNoAnswerTold = FALSE;
  if (!m_hWnd || !GetStatusBar().m_hWnd) return;
  const CString shown = GetStatusBar().GetPaneText(0);
  if (shown == kNoAnswerText || shown == kAnsweredText) SetMessageText(AFX_IDS_IDLEMESSAGE);
}

BOOL CMainFrame::StartDebugger(const char* path, int* pSessionActive, int* pSpare, DWORD startFlag) {
  // The bars show nothing of the last session: the first stop fills them,
  // also one that comes while the session starts.
  ForgetSessionValues();
  const bool up = m_debugSession.StartDebugger(path, pSessionActive, pSpare, startFlag);
  SessionStarted();
  return up ? TRUE : FALSE;
}

void CMainFrame::StopDebugSession() {
  m_debugSession.StopDebugSession(&m_bSessionActive);
  g_pSourceDebugPort = nullptr;
}

void CMainFrame::DeleteDebugger() {
  if (g_pSourceDebugPort == &m_sourcePort) g_pSourceDebugPort = nullptr;
  CDebugger* debugger = g_pCurrentDebugger;
  g_pCurrentDebugger = nullptr;
  delete debugger;
  TakeBackNoAnswer();
  // The session's evaluators went with it: an edit in a watch window must
  // not reach them.
  for (CVariableControlBar* bar : {GetVariableBar(), GetRegistersBar()}) {
    if (!bar) continue;
    bar->SetEvaluator(nullptr);
    bar->SetRegisters(nullptr);
  }
  // The program's last output came in while the session ended: a piece
  // without its line feed shows now.
  m_wndOutputBar.EndBuildOutput();
  // The batches of a session's output are gone: their memory goes back.
  if (debugger) plat::ReturnFreeMemory();
}

void CMainFrame::OnDebugStart() {
  // A key may reach a command its menu shows greyed: without a project
  // there is no program to start.
  if (!CommandEnabledNow(ID_DEBUG_START)) return;
  int spare = 0;
  StartDebugger(ProjectProgramPath(), &m_bSessionActive, &spare, kFrameDebugStartRun);
}

void CMainFrame::OnDebugGo() {
  if (!m_bSessionActive && !CommandEnabledNow(ID_DEBUG_GO)) return;
  int spare = 0;
  const BOOL wasActive = m_bSessionActive;
  if (!wasActive) ForgetSessionValues();
  m_debugSession.Go(ProjectProgramPath(), &m_bSessionActive, &spare);
  if (wasActive) return;
  SessionStarted();
  PrepareSourceViews();
}

void CMainFrame::StepCommand(UINT id, int (CDebugger::*step)(uint8_t)) {
  if (!m_bSessionActive) {
    if (!CommandEnabledNow(id)) return;
    int spare = 0;
    StartDebugger(ProjectProgramPath(), &m_bSessionActive, &spare, kFrameDebugStartQuiet);
  }
  if (!m_bSessionActive || !g_pCurrentDebugger) return;
  ClearExecutionMarkers();
  const bool disassembly = dynamic_cast<CDisview0View*>(GetActiveMDIView()) != nullptr;
  (g_pCurrentDebugger->*step)(disassembly ? kFrameDebugInstructionStep : kFrameDebugSourceStep);
}

void CMainFrame::OnDebugTraceInto() { StepCommand(ID_DEBUG_TRACE_INTO, &CDebugger::TraceInto); }
void CMainFrame::OnDebugStepOver() { StepCommand(ID_DEBUG_STEP_OVER, &CDebugger::StepOver); }

void CMainFrame::OnDebugStepOut() {
  // A key may reach a command its menu shows greyed: the arrow stays.
  if (!CommandEnabledNow(ID_DEBUG_STEP_OUT)) return;
  ClearExecutionMarkers();
  if (g_pCurrentDebugger) g_pCurrentDebugger->StepOut();
}

void CMainFrame::OnDebugBreak() {
  if (g_pCurrentDebugger) g_pCurrentDebugger->Break();
}

void CMainFrame::OnDebugEnd() {
  StopDebugSession();
  OnDebuggingFinished(0, reinterpret_cast<LPARAM>(kFrameDebugEndText));
  delete g_pBoard;
  g_pBoard = nullptr;
}

CMainFrame::CaretPlace CMainFrame::ActiveCaretPlace() {
  CaretPlace place;
  CView* active = GetActiveMDIView();
  if (auto* source = dynamic_cast<CMirt2View*>(active)) {
    source->GetCursorLocation(place.file, place.line);
    place.kind = CaretPlace::Kind::kLine;
  } else if (auto* disassembly = dynamic_cast<CDisview0View*>(active)) {
    if (disassembly->CursorLineAddress(&place.address)) place.kind = CaretPlace::Kind::kAddress;
  }
  return place;
}

void CMainFrame::OnDebugSetIP() {
  if (!g_pCurrentDebugger || !CommandEnabledNow(ID_DEBUG_SET_IP)) return;
  const CaretPlace place = ActiveCaretPlace();
  if (place.kind == CaretPlace::Kind::kLine)
    g_pCurrentDebugger->SetIPToLine(place.file, place.line);
  else if (place.kind == CaretPlace::Kind::kAddress)
    g_pCurrentDebugger->SetIPToAddress(place.address);
}

void CMainFrame::OnDebugRunToCursor() {
  if (CommandEnabledNow(ID_DEBUG_RUN_TO_CURSOR)) OnRunToCursor(0, 0);
}

void CMainFrame::OnDebugReset() {
  if (g_pCurrentDebugger && CommandEnabledNow(ID_DEBUG_RESET)) g_pCurrentDebugger->Reset();
}

void CMainFrame::OnDebugWatchExpression() {
  CWatchExprDialog dialog(this);
  if (dialog.DoModal() != IDOK) return;
  OnWatchSelection(0, reinterpret_cast<LPARAM>(static_cast<const char*>(g_watchExpression)));
}

void CMainFrame::OnDebugIOPorts() {
  if (!CommandEnabledNow(ID_DEBUG_IO_PORTS)) return;
  CIOPortDialog dialog(g_pBoard, this);
  dialog.DoModal();
}

void CMainFrame::OnDebugOpenDebugee() {
  const std::string filter = OpenDebugeeFilter(g_project);
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, filter.c_str(), this);
  dialog.m_ofn.lpstrTitle = kFrameDebugOpenTitle;
  if (dialog.DoModal() == IDOK && !dialog.GetPathName().IsEmpty()) {
    int spare = 0;
    StartDebugger(dialog.GetPathName(), &m_bSessionActive, &spare, kFrameDebugStartRun);
  }
  Invalidate();
}

void CMainFrame::OnEditBreakpoints() {
  CEditBPDialog dialog(this);
  dialog.DoModal();
}

void CMainFrame::RequestWatchValue(const char* expression, HTREEITEM node) {
  if (!g_pCurrentDebugger || !m_pVariableBar) return;
  g_pCurrentDebugger->EvaluateWatch(expression);
  m_pVariableBar->AddPendingRequest(expression, node);
}
