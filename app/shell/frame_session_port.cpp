/*
 * Adapts CMainFrame to the DebugSessionFrame interface. Each call is forwarded to the frame held
 * by reference, except Project, which hands out the global g_project. BarOf maps the session's bar
 * names to the frame's control bars, and both visibility calls go through it.
 */
#include "app/shell/frame_session_port.h"

#include "project/project_data.h"
#include "app/shell/main_frame.h"
#include "debugger/session_globals.h"

HWND CFrameSessionPort::Window() { return m_frame.m_hWnd; }

ProjectData* CFrameSessionPort::Project() { return &g_project; }

WORD CFrameSessionPort::InstallDebugKernel() { return m_frame.InstallDebugKernel(); }

void CFrameSessionPort::RunInstallationFile() { m_frame.RunInstallationFile(); }

void CFrameSessionPort::ClearExecutionMarkers() { m_frame.ClearExecutionMarkers(); }

CControlBar* CFrameSessionPort::BarOf(DebugBar bar) {
  switch (bar) {
    case DebugBar::Registers:
      return m_frame.GetRegistersBar();
    case DebugBar::Variable:
      return m_frame.GetVariableBar();
    case DebugBar::CallStack:
      return &m_frame.GetCallStackBar();
  }
  // Reached only for a value outside the three names; callers then see no bar.
  return nullptr;
}

bool CFrameSessionPort::IsBarVisible(DebugBar bar) {
  CControlBar* control = BarOf(bar);
  // A bar that does not exist, or has no window yet, counts as hidden.
  return control && control->m_hWnd && control->IsWindowVisible();
}

void CFrameSessionPort::ShowBar(DebugBar bar, bool show) {
  // Unknown bars are ignored; the last FALSE asks ShowControlBar not to delay the layout.
  if (CControlBar* control = BarOf(bar)) m_frame.ShowControlBar(control, show ? TRUE : FALSE, FALSE);
}

void CFrameSessionPort::RecalcLayout() { m_frame.RecalcLayout(); }

void CFrameSessionPort::GiveBarsEvaluators() {
  if (CVariableControlBar* variables = m_frame.GetVariableBar()) {
    // The variable bar gets the expression evaluator and the register set; the registers bar gets
    // only the register evaluator.
    variables->SetEvaluator(g_pEval);
    variables->SetRegisters(g_pRegisters);
  }
  if (CVariableControlBar* registers = m_frame.GetRegistersBar()) registers->SetEvaluator(g_pRegEval);
}

void CFrameSessionPort::CloseDisassembly() { m_frame.CloseDisassembly(); }
