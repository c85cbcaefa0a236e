// The main frame's View commands and its command states.
#include "app/build/board_tools_library.h"
#include "app/shell/command_ids.h"
#include "app/shell/command_rules.h"
#include "project/project_data.h"
#include "app/shell/debug_state_report.h"
#include "app/shell/main_frame.h"
#include "app/shell/mirt2_app.h"
#include "app/shell/options_dialog.h"
#include "app/bars/project_tree.h"
#include "debugger/boards/kalven_board_qjx.h"
#include "debugger/session_globals.h"
#include "debugger/boards/target_registers.h"
#include "disasm/mem_addr_list.h"
#include "disasm/view/disview0doc.h"
#include "disasm/view/disview0view.h"
#include "editor/view/cmirt2doc.h"
#include "editor/view/cmirt2view.h"
#include "debugger/session/debugger.h"
#include "debugger/ui/go_to_dialog.h"

namespace {

constexpr const char* kFrameViewsTabSize = "Tab size";
constexpr const char* kFrameViewsFontSize = "Font size";
constexpr int kFrameViewsDefaultTabSize = 3;
constexpr int kFrameViewsDefaultFontSize = 9;
constexpr WORD kFrameViewsMemoryUserMode = 1;

bool FrameViewsVisible(CWnd* bar) { return bar && bar->m_hWnd && bar->IsWindowVisible(); }

ActiveViewKind FrameViewsKindOf(CView* view) {
  if (!view) return ActiveViewKind::kNone;
  return dynamic_cast<CMirt2View*>(view) ? ActiveViewKind::kSource : ActiveViewKind::kOther;
}

}  // namespace

// ---- Moving the keys among the panes (F6, Shift+F6) ----

std::vector<CMainFrame::KeyPane> CMainFrame::KeyPanes() {
  // In this order: the document in front, the project tree, the Build and
  // Debug panes, the watch windows and the call stack; each while shown.
  std::vector<KeyPane> panes;
  auto add = [&panes](CWnd* window, CControlBar* bar, int tab) {
    if (window && window->m_hWnd && (!bar || FrameViewsVisible(bar))) panes.push_back({window->m_hWnd, tab});
  };
  add(GetActiveMDIView(), nullptr, -1);
  add(GetProjectTree(), m_pProjectBar.get(), -1);
  add(&m_wndOutputBar.GetBuildPane(), &m_wndOutputBar, kOutputTabBuild);
  add(&m_wndOutputBar.GetDebugPane(), &m_wndOutputBar, kOutputTabDebug);
  if (m_pVariableBar) add(&m_pVariableBar->m_tree, m_pVariableBar.get(), -1);
  if (m_pRegistersBar) add(&m_pRegistersBar->m_tree, m_pRegistersBar.get(), -1);
  add(&m_wndCallStackBar.GetDisplay(), &m_wndCallStackBar, -1);
  return panes;
}

void CMainFrame::MoveKeysToPane(int step) {
  const std::vector<KeyPane> panes = KeyPanes();
  if (panes.empty()) return;
  const HWND focus = ::GetFocus();
  int at = -1;
  for (int i = 0; i < static_cast<int>(panes.size()); ++i)
    if (focus && (panes[i].window == focus || ::IsChild(panes[i].window, focus))) at = i;
  const int count = static_cast<int>(panes.size());
  const int next = at < 0 ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
  const KeyPane& pane = panes[next];
  // A pane of a floating bar: its frame comes to the front with it; a
  // pane of the main window takes the activation back from such a frame.
  if (CWnd* top = CWnd::FromHandle(pane.window)->GetTopLevelParent();
      top && ::GetActiveWindow() != top->m_hWnd)
    top->SetActiveWindow();
  if (pane.outputTab >= 0)
    m_wndOutputBar.FocusPane(pane.outputTab);
  else
    ::SetFocus(pane.window);
}

void CMainFrame::OnNextPane() { MoveKeysToPane(1); }
void CMainFrame::OnPrevPane() { MoveKeysToPane(-1); }

void CMainFrame::FocusProjectTree() {
  CProjectTree* tree = GetProjectTree();
  if (!IsWindowVisible() || !tree || !tree->m_hWnd || !FrameViewsVisible(m_pProjectBar.get())) return;
  // A docked tree is one F6 away; a floating one, whose caption shows it
  // active with the frame, takes the keys.
  if (!m_pProjectBar->IsFloating()) return;
  // The arrows start from the project's item.
  if (!tree->GetSelectedItem() && tree->RootItem()) tree->SelectItem(tree->RootItem());
  // Only while the IDE is in front: a window manager that has not yet given
  // the keys back after a dialog keeps them where it puts them.
  CWnd* top = tree->GetTopLevelParent();
  const HWND active = ::GetActiveWindow();
  if (active != m_hWnd && (!top || active != top->m_hWnd)) return;
  if (top && top->m_hWnd != m_hWnd) top->SetActiveWindow();
  tree->SetFocus();
}

void CMainFrame::KeysToViewWhenLost(CControlBar* hiding) {
  const HWND focus = ::GetFocus();
  // Another program in front keeps the keys.
  if (!::GetActiveWindow()) return;
  // A hidden bar hands the keys to its dock bar (its parent), which, like
  // the frame and the MDI client, takes no typing: they are lost there too,
  // and so are keys in a bar about to hide.
  CWnd* holder = focus ? CWnd::FromHandlePermanent(focus) : nullptr;
  const bool takesNoTyping = focus == m_hWnd || focus == m_hWndMDIClient ||
                             dynamic_cast<CControlBar*>(holder) ||
                             (hiding && focus && ::IsChild(hiding->m_hWnd, focus));
  if (focus && ::IsWindowVisible(focus) && !takesNoTyping) return;
  if (CView* view = GetActiveMDIView()) view->SetFocus();
}

void CMainFrame::ToggleBar(CControlBar* bar) {
  if (!bar) return;
  const BOOL show = !bar->IsWindowVisible();
  // The bar hides with the next layout: the keys leave it first.
  if (!show) KeysToViewWhenLost(bar);
  ShowControlBar(bar, show, TRUE);
}

void CMainFrame::OnViewProjectTree() { ToggleBar(m_pProjectBar.get()); }

// A bar shown by the View commands appears with the next layout: it is
// asked for its contents when it is to be visible (IsVisible), not only
// once its window is.
void CMainFrame::OnViewCallStack() {
  ToggleBar(&m_wndCallStackBar);
  if (!m_wndCallStackBar.IsVisible()) return;
  m_wndCallStackBar.Clear();
  if (g_pCurrentDebugger) g_pCurrentDebugger->RequestCallStack();
}

void CMainFrame::OnViewOutput() { ToggleBar(&m_wndOutputBar); }
void CMainFrame::OnViewVariables() {
  ToggleBar(m_pVariableBar.get());
  if (m_pVariableBar && m_pVariableBar->IsVisible()) m_pVariableBar->RefreshAll();
}

void CMainFrame::OnViewRegisters() {
  ToggleBar(m_pRegistersBar.get());
  if (m_pRegistersBar && m_pRegistersBar->IsVisible() && g_pCurrentDebugger)
    g_pCurrentDebugger->RequestRegisters();
}
void CMainFrame::OnViewToolBar() { ToggleBar(&m_wndToolBar); }
void CMainFrame::OnViewStatusBar() { ToggleBar(&m_wndStatusBar); }

void CMainFrame::OnViewDocumentTabs() {
  m_bDocumentTabs = !m_bDocumentTabs;
  SetWorkbookMode(m_bDocumentTabs);
}

void CMainFrame::OnViewDisassembly() { ShowDisassembly(); }

void CMainFrame::ShowDisassembly() {
  CMirt2App* app = GetMirt2App();
  if (!app || !app->m_pDisassemblyTemplate) return;
  if (CDisview0Doc::IsOpen() && m_pDisassemblyDoc) {
    POSITION pos = m_pDisassemblyDoc->GetFirstViewPosition();
    CView* view = pos ? m_pDisassemblyDoc->GetNextView(pos) : nullptr;
    if (view && view->GetParentFrame()) view->GetParentFrame()->ActivateFrame();
    return;
  }
  delete g_pMemAddrList;
  g_pMemAddrList = new CMemAddrList;
  m_pDisassemblyDoc = new CDisview0Doc;
  CFrameWnd* frame = app->m_pDisassemblyTemplate->CreateNewFrame(m_pDisassemblyDoc, nullptr);
  if (!frame) {
    m_pDisassemblyDoc->OnCloseDocument();
    m_pDisassemblyDoc = nullptr;
    return;
  }
  app->m_pDisassemblyTemplate->InitialUpdateFrame(frame, m_pDisassemblyDoc, TRUE);
  if (g_pRegisters) MarkStopAddress(g_pRegisters->code);
}

void CMainFrame::OnViewMemory() {
  // Only a QJ board object carries a board type; without one (a gdb
  // session, a ZOR board) there is no memory tool to open.
  auto* board = dynamic_cast<CKalvenBoardQJx*>(g_pBoard);
  if (!board) return;
  // a_qjx links ytn1: loaded, it has brought ytn1 too.
  auto memoryTool =
      reinterpret_cast<HWND(WINAPI*)(DWORD)>(reinterpret_cast<void*>(board_tools::Proc("a_qjx_memory")));
  auto setUserMode =
      reinterpret_cast<WORD(WINAPI*)(WORD)>(reinterpret_cast<void*>(board_tools::SupportProc("SetUserMode")));
  if (!memoryTool || !setUserMode) return;
  setUserMode(kFrameViewsMemoryUserMode);
  ReportMemoryTool(memoryTool(board->typeCode));
}

void CMainFrame::OnOptions() {
  CWinApp* app = AfxGetApp();
  COptionsDialog dialog(this);
  dialog.m_nTabWidth = app->GetProfileInt("", kFrameViewsTabSize, kFrameViewsDefaultTabSize);
  dialog.m_nFontSize = app->GetProfileInt("", kFrameViewsFontSize, kFrameViewsDefaultFontSize);
  if (dialog.DoModal() != IDOK) return;
  app->WriteProfileInt("", kFrameViewsTabSize, static_cast<int>(dialog.m_nTabWidth));
  app->WriteProfileInt("", kFrameViewsFontSize, static_cast<int>(dialog.m_nFontSize));
  // Every open view takes the new settings at once.
  for (CMirt2Doc* doc : CMirt2Doc::OpenDocuments()) {
    doc->GetEditBuffer().ReadSettings();
    for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;) {
      if (auto* view = dynamic_cast<CMirt2View*>(doc->GetNextView(pos))) view->TakeNewSettings();
    }
    doc->UpdateAllViews(nullptr);
  }
  if (CDisview0Doc::IsOpen() && m_pDisassemblyDoc) {
    for (POSITION pos = m_pDisassemblyDoc->GetFirstViewPosition(); pos != nullptr;) {
      if (auto* view = dynamic_cast<CDisview0View*>(m_pDisassemblyDoc->GetNextView(pos)))
        view->ReadSettings();
    }
    m_pDisassemblyDoc->UpdateAllViews(nullptr);
  }
}

void CMainFrame::GetMessageString(UINT nID, CString& rMessage) const {
  // Reading the bars' state changes nothing.
  if (const char* reason = CommandGreyedReason(nID, const_cast<CMainFrame*>(this)->CurrentCommandContext())) {
    rMessage = reason;
    return;
  }
  SECWorkbook::GetMessageString(nID, rMessage);
}

CommandContext CMainFrame::CurrentCommandContext() {
  CommandContext context;
  context.project = g_project.filePath != nullptr;
  context.building = BuildRunning();
  context.session = m_bSessionActive != FALSE;
  context.debugger = g_pCurrentDebugger != nullptr;
  context.running = g_pCurrentDebugger && g_pCurrentDebugger->IsRunning();
  context.breakFlag = g_pCurrentDebugger && g_pCurrentDebugger->CanInterrupt();
  context.breakpointsAllowed = g_pCurrentDebugger && g_pCurrentDebugger->CanSetBreakpoints();
  context.view = FrameViewsKindOf(GetActiveMDIView());
  context.callStackBarVisible = FrameViewsVisible(&m_wndCallStackBar);
  context.variableBarVisible = FrameViewsVisible(m_pVariableBar.get());
  context.registersBarVisible = FrameViewsVisible(m_pRegistersBar.get());
  context.projectBarVisible = FrameViewsVisible(m_pProjectBar.get());
  context.outputBarVisible = FrameViewsVisible(&m_wndOutputBar);
  context.toolBarVisible = FrameViewsVisible(&m_wndToolBar);
  context.statusBarVisible = FrameViewsVisible(&m_wndStatusBar);
  context.documentTabs = m_bDocumentTabs != FALSE;
  context.disassemblyOpen = CDisview0Doc::IsOpen() != FALSE;
  context.targetAccess = g_pDebugAccess != nullptr;
  return context;
}

bool CMainFrame::CommandEnabledNow(UINT id) { return CommandStateFor(id, CurrentCommandContext()).enabled; }

void CMainFrame::OnUpdateCommand(CCmdUI* pCmdUI) {
  CommandState state = CommandStateFor(pCmdUI->m_nID, CurrentCommandContext());
  if (!state.known) {
    pCmdUI->ContinueRouting();
    return;
  }
  const bool recent = pCmdUI->m_nID >= ID_RECENT_PROJECT_FIRST && pCmdUI->m_nID <= ID_RECENT_PROJECT_LAST;
  if (recent) {
    // The list shows its projects whether or not one can be opened now:
    // the same menu after a start that reopened a project as after Open Project.
    // The update moves the walk to the list's last item; each is greyed
    // while no project can be opened.
    const UINT first = pCmdUI->m_nIndex;
    m_pRecentProjects->UpdateMenu(pCmdUI);
    if (state.enabled) return;
    const UINT last = pCmdUI->m_nIndex;
    for (pCmdUI->m_nIndex = first; pCmdUI->m_nIndex <= last; ++pCmdUI->m_nIndex) pCmdUI->Enable(FALSE);
    pCmdUI->m_nIndex = last;
    return;
  }
  pCmdUI->Enable(state.enabled);
  if (state.check != CommandCheck::kUntouched)
    pCmdUI->SetCheck(state.check == CommandCheck::kChecked ? 1 : 0);
}

void CMainFrame::OnUpdateLinePane(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  CView* active = GetActiveMDIView();
  auto* view = dynamic_cast<CMirt2View*>(active);
  if (!view) {
    // With every document closed no line stands in front: the last one's
    // number goes. Another view in front (the disassembly) leaves it.
    if (!active && m_bLinePaneShowsLine) pCmdUI->SetText("");
    if (!active) m_bLinePaneShowsLine = FALSE;
    return;
  }
  m_bLinePaneShowsLine = TRUE;
  CString text;
  text.Format("L: %d", view->GetCaretLineNumber());
  pCmdUI->SetText(text);
}

void CMainFrame::OnGoTo() {
  CView* view = GetActiveMDIView();
  if (!view) return;
  g_goToLabel = dynamic_cast<CDisview0View*>(view) ? "Memory Address" : "Line Number";
  CGoToDialog dialog(this, view, this);
  dialog.DoModal();
}
