// The main frame's private messages from the build reader, the debugger's
// threads and the source views. Texts and records belong to the sender.
#include <cstdio>
#include <string>

#include "project/project_data.h"
#include "app/shell/frame_messages.h"
#include "app/shell/main_frame.h"
#include "disasm/view/disview0doc.h"
#include "debugger/session/debugger.h"
#include "disasm/view/disview0view.h"
#include "editor/view/cmirt2view.h"
#include "debugger/breakpoints/source_file_key.h"
#include "editor/view/cmirt2doc.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"

namespace {

constexpr const char* kFrameMsgPascalOutput = "out";
constexpr const char* kOldProgramInSessionText =
    "The debug session goes on with the program as it was before this build: End Debugging (Shift+F5) and "
    "start it again to debug the new one.\r\n";

const char* FrameMsgText(LPARAM lParam) { return reinterpret_cast<const char*>(lParam); }

}  // namespace

LRESULT CMainFrame::OnOutputText(WPARAM wParam, LPARAM lParam) {
  const char* text = FrameMsgText(lParam);
  // The pane comes to the front first: a hidden pane has no height to
  // scroll its last lines into.
  m_wndOutputBar.SelectTab(static_cast<int>(wParam));
  if (wParam == kOutputPaneBuild) {
    m_wndOutputBar.AppendBuildText(text);
    m_wndOutputBar.ScrollBuildToEnd();
  } else if (wParam == kOutputPaneDebug) {
    m_wndOutputBar.AppendDebugText(text);
    m_wndOutputBar.ScrollDebugToEnd();
  }
  return 0;
}

LRESULT CMainFrame::OnDebuggingFinished(WPARAM, LPARAM lParam) {
  ClearExecutionMarkers();
  OnOutputText(kOutputPaneDebug, lParam);
  DeleteDebugger();
  m_bSessionActive = FALSE;
  // The keys stay where they were; a bar the session's end hid gives them
  // to the document in front.
  KeysToViewWhenLost();
  RequestIdleUpdate();
  return 0;
}

LRESULT CMainFrame::OnCallStackText(WPARAM, LPARAM lParam) {
  if (!m_wndCallStackBar.IsVisible() || !FrameMsgText(lParam)) return 0;
  // The bar ends each text with a line end of its own: the text's last
  // one would leave a blank line after every frame.
  std::string text = FrameMsgText(lParam);
  if (text.size() >= 1 && text.back() == '\n') text.pop_back();
  if (text.size() >= 1 && text.back() == '\r') text.pop_back();
  m_wndCallStackBar.AppendText(text.c_str());
  // The innermost frame, where the program stands, stays in sight.
  CTextDisplay& display = m_wndCallStackBar.GetDisplay();
  if (display.m_hWnd) {
    display.SetSel(0, 0, TRUE);
    display.LineScroll(-display.GetFirstVisibleLine());
  }
  return 0;
}

LRESULT CMainFrame::OnStopLocation(WPARAM, LPARAM lParam) {
  const auto* stop = reinterpret_cast<const StopLocation*>(lParam);
  if (!stop) return 0;
  // Copied first: a box below may outlast the record (the sender is
  // answered early when the session ends there).
  const int line = stop->line;
  const CAddr address = stop->address;
  ClearExecutionMarkers();
  CString path;
  if (stop->file) {
    const bool bare = !std::strchr(stop->file, '\\') && !std::strchr(stop->file, '/');
    if (bare && g_project.projectDir)
      path.Format("%s/%s", g_project.projectDir, stop->file);
    else
      path = stop->file;
    // gdb names files with '\': the same file as an open document's "/" path.
    path.Replace('\\', '/');
  }
  ShowStopLocation(path, line, address);
  RefreshAfterStop();
  return 0;
}

void CMainFrame::RefreshAfterStop() {
  if (m_wndCallStackBar.IsVisible()) {
    m_wndCallStackBar.Clear();
    if (g_pCurrentDebugger) g_pCurrentDebugger->RequestCallStack();
  }
  if (g_pCurrentDebugger && m_pRegistersBar && m_pRegistersBar->IsVisible())
    g_pCurrentDebugger->RequestRegisters();
  if (m_pVariableBar) m_pVariableBar->RefreshAll();
  RequestIdleUpdate();
}

LRESULT CMainFrame::OnStopWithoutSource(WPARAM, LPARAM lParam) {
  const std::string text = FrameMsgText(lParam) ? FrameMsgText(lParam) : "";
  ClearExecutionMarkers();
  OnOutputText(kOutputPaneDebug, reinterpret_cast<LPARAM>((text + "\n").c_str()));
  SetMessageText(text.c_str());
  RefreshAfterStop();
  return 0;
}

LRESULT CMainFrame::OnBreakpointAnswer(WPARAM, LPARAM lParam) {
  const auto* answer = reinterpret_cast<const BreakpointAnswer*>(lParam);
  if (!answer || !g_pCurrentDebugger) return 0;
  // The list stands where the marks do before the answer moves one.
  for (CMirt2Doc* doc : CMirt2Doc::OpenDocuments()) doc->FollowBreakpointMarks();
  const BreakpointOutcome outcome = g_pCurrentDebugger->TakeBreakpointAnswer(*answer);
  if (outcome.kind == BreakpointOutcome::Kind::kNone) return 0;
  const bool placed = outcome.kind == BreakpointOutcome::Kind::kPlaced;
  if (placed && outcome.line == outcome.markedLine) return 0;
  const int to = placed ? outcome.line : 0;
  for (CMirt2Doc* doc : CMirt2Doc::OpenDocuments())
    if (SameSourceFile(outcome.file, static_cast<const char*>(doc->GetPathName())))
      doc->MoveBreakpointMark(outcome.markedLine, to);
  if (g_pSourceBreakpoints) {
    g_pSourceBreakpoints->SetLineBreakpoint(outcome.file.c_str(), outcome.markedLine, FALSE);
    if (placed) g_pSourceBreakpoints->SetLineBreakpoint(outcome.file.c_str(), to, TRUE);
  }
  if (!placed) {
    const std::string where =
        "line " + std::to_string(outcome.markedLine) + " of " + plat::FileNamePart(outcome.file);
    OnOutputText(kOutputPaneDebug,
                 reinterpret_cast<LPARAM>(
                     ("Unable to set breakpoint at " + where + ": " + outcome.why + "\n").c_str()));
    TellInBox("Unable to set breakpoint at " + where + ".\n" + outcome.why);
  }
  return 0;
}

LRESULT CMainFrame::OnAssignRefused(WPARAM wParam, LPARAM lParam) {
  if (m_pVariableBar && FrameMsgText(lParam))
    m_pVariableBar->AssignRefused(int(wParam), FrameMsgText(lParam));
  return 0;
}

void CMainFrame::TellInBox(const std::string& text) {
  if (m_toldBoxes.empty() && m_hWnd) PostMessage(WM_SHOW_TOLD_BOXES);
  m_toldBoxes.push_back(text);
}

LRESULT CMainFrame::OnShowToldBoxes(WPARAM, LPARAM) {
  std::string text;
  for (const std::string& told : m_toldBoxes) text += (text.empty() ? "" : "\n\n") + told;
  m_toldBoxes.clear();
  if (!text.empty()) ::MessageBox(m_hWnd, text.c_str(), "Error", MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

LRESULT CMainFrame::OnWatchValue(WPARAM wParam, LPARAM lParam) {
  if (m_pVariableBar)
    m_pVariableBar->OnWatchValue(FrameMsgText(lParam), reinterpret_cast<const char*>(wParam));
  return 0;
}

LRESULT CMainFrame::OnRegisterText(WPARAM, LPARAM lParam) {
  if (m_pRegistersBar && m_pRegistersBar->IsVisible()) m_pRegistersBar->SetRegisterText(FrameMsgText(lParam));
  return 0;
}

LRESULT CMainFrame::OnTargetMemoryWritten(WPARAM, LPARAM) {
  if (m_bSessionActive && g_pCurrentDebugger && m_pVariableBar) m_pVariableBar->RefreshAll();
  return 0;
}

LRESULT CMainFrame::OnProgramEnd(WPARAM, LPARAM) {
  ClearExecutionMarkers();
  ::MessageBox(m_hWnd, "End of Program reached", "Message", MB_OK);
  return 0;
}

LRESULT CMainFrame::OnSystemCrashed(WPARAM, LPARAM) {
  ClearExecutionMarkers();
  ::MessageBox(m_hWnd, "System seems to have crashed", "Message", MB_OK);
  return 0;
}

LRESULT CMainFrame::OnWatchSelection(WPARAM, LPARAM lParam) {
  const char* expression = FrameMsgText(lParam);
  if (!m_bSessionActive || !m_pVariableBar || !expression) return 0;
  if (g_pCurrentDebugger) g_pCurrentDebugger->EvaluateWatch(expression);
  if (!m_pVariableBar->IsWindowVisible()) ShowControlBar(m_pVariableBar.get(), TRUE, TRUE);
  m_pVariableBar->AddPendingRequest(expression, nullptr);
  return 0;
}

LRESULT CMainFrame::OnDisassemblyUpdate(WPARAM, LPARAM lParam) {
  if (!CDisview0Doc::IsOpen() || !m_pDisassemblyDoc) return 0;
  POSITION pos = m_pDisassemblyDoc->GetFirstViewPosition();
  while (pos)
    if (auto* view = dynamic_cast<CDisview0View*>(m_pDisassemblyDoc->GetNextView(pos)))
      view->RedrawAddressLine(static_cast<DWORD>(lParam));
  return 0;
}

LRESULT CMainFrame::OnDebugErrorRequest(WPARAM, LPARAM) {
  static const char kText[] = "An error request occured - Debugging has been terminated";
  if (m_bSessionActive) StopDebugSession();
  OnDebuggingFinished(0, reinterpret_cast<LPARAM>(kText));
  return 0;
}

LRESULT CMainFrame::OnRunToCursor(WPARAM, LPARAM) {
  if (!m_bSessionActive) {
    // Without a project there is no program to start.
    if (!g_project.filePath) return 0;
    int spare = 0;
    StartDebugger(ProjectProgramPath(), &m_bSessionActive, &spare, 0);
  }
  if (!m_bSessionActive || !g_pCurrentDebugger) return 0;
  // gdb runs to no cursor: the arrow stays where the program stands.
  if (!CurrentCommandContext().targetAccess) return 0;
  ClearExecutionMarkers();
  const CaretPlace place = ActiveCaretPlace();
  if (place.kind == CaretPlace::Kind::kLine)
    g_pCurrentDebugger->RunToLine(place.file, place.line);
  else if (place.kind == CaretPlace::Kind::kAddress)
    g_pCurrentDebugger->RunToAddress(place.address);
  return 0;
}

LRESULT CMainFrame::OnKernelNoAnswer(WPARAM, LPARAM) {
  ClearExecutionMarkers();
  ::MessageBox(m_hWnd, "no answer from debug kernel,\ndebugging is stopped", "error", MB_OK);
  DeleteDebugger();
  m_bSessionActive = FALSE;
  KeysToViewWhenLost();
  RequestIdleUpdate();
  return 0;
}

void CMainFrame::AppendBuildResult(const char* text) {
  ++m_nBuildsEnded;
  m_wndOutputBar.AppendBuildLines(text);
  m_wndOutputBar.ScrollBuildToEnd();
  m_wndOutputBar.SelectTab(kOutputTabBuild);
  RequestIdleUpdate();
}

void CMainFrame::RequestIdleUpdate() {
  if (m_hWnd) PostMessage(WM_KICKIDLE);
}

LRESULT CMainFrame::OnBuildOk(WPARAM, LPARAM) {
  AppendBuildResult("Build terminated successfully\r\n");
  // The session's debugger holds the program it started with.
  if (m_bSessionActive) {
    m_wndOutputBar.AppendBuildLines(kOldProgramInSessionText);
    m_wndOutputBar.ScrollBuildToEnd();
  }
  return 0;
}

LRESULT CMainFrame::OnBuildUpToDate(WPARAM, LPARAM) {
  if (g_project.kind == kProjectKindPascal) {
    CopyPascalOutput();
    AppendBuildResult("Build terminated successfully\r\n");
  } else {
    AppendBuildResult("Executable is up to date\r\n");
  }
  return 0;
}

LRESULT CMainFrame::OnBuildFailed(WPARAM, LPARAM) {
  if (g_project.kind == kProjectKindPascal) CopyPascalOutput();
  AppendBuildResult("Executable could not be built\r\n");
  return 0;
}

// The compiler's "out" file, line by line: a line ends at LF or CR LF (a
// Linux compiler writes LF), a CR alone starts the line again (progress
// written over itself), and a last line without an end is shown too.
void CMainFrame::CopyPascalOutput() {
  FILE* file = std::fopen(kFrameMsgPascalOutput, "rb");
  if (!file) {
    m_wndOutputBar.AppendBuildLines("Unable to read output of build process\r\n");
    return;
  }
  constexpr size_t kBatchBytes = 64 * 1024;
  std::string shown, line;
  bool afterCr = false;
  auto endLine = [&] {
    shown += line;
    shown += "\r\n";
    line.clear();
    if (shown.size() >= kBatchBytes) {
      m_wndOutputBar.AppendBuildLines(shown.c_str());
      shown.clear();
    }
  };
  char buffer[16 * 1024];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    for (size_t i = 0; i < got; ++i) {
      const char c = buffer[i];
      if (afterCr) {
        afterCr = false;
        if (c == '\n') {
          endLine();
          continue;
        }
        line.clear();
      }
      if (c == '\r') {
        afterCr = true;
      } else if (c == '\n') {
        endLine();
      } else if (c != '\0') {  // a NUL would end the pane's text early
        line += c;
      }
    }
  }
  std::fclose(file);
  if (!afterCr && !line.empty()) endLine();
  if (!shown.empty()) m_wndOutputBar.AppendBuildLines(shown.c_str());
}
