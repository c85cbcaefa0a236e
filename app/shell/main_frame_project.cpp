// The main frame's project commands, builds, settings and installs.
#include <strings.h>
#include <unistd.h>

#include <string>

#include "app/build/loaded_names.h"
#include "app/build/borland_names.h"
#include "app/build/build_commands.h"
#include "app/shell/command_ids.h"
#include "project/project_data.h"
#include "app/shell/frame_messages.h"
#include "app/shell/file_type_filters.h"
#include "app/build/install_commands.h"
#include "app/shell/start_folders.h"
#include "app/shell/main_frame.h"
#include "app/build/make_process.h"
#include "app/build/makefile_host.h"
#include "app/build/makefile_names.h"
#include "app/shell/main_source_generator.h"
#include "app/build/makefile_writer.h"
#include "app/shell/mirt2_app.h"
#include "app/shell/new_project_dialog.h"
#include "app/shell/new_project_values.h"
#include "app/bars/project_control_bar.h"
#include "app/build/project_settings_command.h"
#include "debugger/breakpoints/breakpoint_list.h"
#include "editor/view/cmirt2doc.h"
#include "editor/view/cmirt2view.h"
#include "platform/sys/file.h"
#include "platform/sys/memory_trim.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "platform/ui/afxcommdlg.h"
#include "platform/ui/message.h"
#include "platform/ui/test_hook.h"

namespace {

// How long a new build waits for the one before it: 300 polls 100 ms apart.
constexpr DWORD kMfProjectBuildWaitMs = 300 * 100;
constexpr DWORD kMfProjectInsertBufferSize = 2048;
constexpr const char* kMfProjectBuildRunning = "A build is running.\nIt ends when the project is closed.";
constexpr const char* kMfProjectBuildEnded = "Build ended: the project was closed\r\n";

constexpr const char* kMfProjectOpenFilter = "MIRT projects *.kpj|*.kpj|All Files *.*|*.*||";

std::string MfProjectText(const char* s) { return s ? s : ""; }

bool MfProjectIsOpen() { return g_project.filePath && *g_project.filePath; }

// The frame's side of the project tree and bar.
class CMfProjectTreeOwner : public CProjectTreeOwner {
 public:
  explicit CMfProjectTreeOwner(CMainFrame* frame) : m_frame(frame) {}
  void AddFileToProject(const char* path) override { m_frame->AddFileToProject(path); }
  void OpenProjectFile(const char* name) override { m_frame->OpenFromProjectTree(name); }
  void RemoveFileFromProject(const char* name) override { m_frame->RemoveFileFromProject(name); }

 private:
  CMainFrame* m_frame;
};

// The frame's side of the makefile writer.
class CMfProjectMakefileHost : public CMakefileHost {
 public:
  explicit CMfProjectMakefileHost(CMainFrame* frame) : m_frame(frame) {}
  void SaveModifiedDocuments() override {
    CMirt2Doc::ForEachStillOpen([](CMirt2Doc& doc) {
      if (doc.GetEditBuffer().IsModified()) doc.DoFileSave();
      return true;
    });
  }
  void ClearBuildPane() override { m_frame->GetOutputBar().ClearBuild(); }

 private:
  CMainFrame* m_frame;
};

// The project directory made current; FALSE when it cannot be.
BOOL MfProjectEnterDirectory() {
  return g_project.projectDir && SetCurrentDirectory(g_project.projectDir) ? TRUE : FALSE;
}

// For a person's tests on a real display: the open project's file, where
// the tool bar's buttons (and whether each is enabled) and the visible
// project tree items are on the screen, how the Build pane ends and how
// many builds have ended.
void MfProjectReportState(std::string& out) {
  CMainFrame* frame = g_pMainFrame;
  if (!frame || !::IsWindow(frame->m_hWnd)) return;
  auto line = [&out](const char* key, CRect r, const std::string& what) {
    out += std::string(key) + " " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
           std::to_string(r.Width()) + " " + std::to_string(r.Height()) + " " + what + "\n";
  };
  out += std::string("project-file ") + (g_project.filePath ? MfProjectText(g_project.filePath) : "") + "\n";
  SECCustomToolBar& bar = frame->GetToolBar();
  if (::IsWindow(bar.m_hWnd) && bar.IsWindowVisible())
    for (int i = 0; i < bar.GetBtnCount(); ++i) {
      if (bar.GetBtn(i)->m_nID == 0) continue;
      CRect r;
      bar.GetItemRect(i, &r);
      bar.ClientToScreen(&r);
      line("toolbar-button", r, std::to_string(bar.GetBtn(i)->m_nID));
      out += "toolbar-button-enabled " + std::to_string(bar.GetBtn(i)->m_nID) + " " +
             ((bar.GetBtn(i)->GetStyle() & TBBS_DISABLED) ? "0" : "1") + "\n";
    }
  out += "builds-ended " + std::to_string(frame->m_nBuildsEnded) + "\n";
  // The Build pane's last line.
  const mirt::ChunkedText& build = frame->GetOutputBar().GetBuildPane().GetStoredText();
  size_t end = build.FindLastNotOf("\r\n");
  if (end != mirt::ChunkedText::npos) {
    size_t start = build.FindLastOf("\r\n", end);
    out += "build-pane-last-line " +
           build.Substr(start == mirt::ChunkedText::npos ? 0 : start + 1,
                        end + 1 - (start == mirt::ChunkedText::npos ? 0 : start + 1)) +
           "\n";
  }
  CProjectTree* tree = frame->GetProjectTree();
  if (!tree || !::IsWindow(tree->m_hWnd) || !tree->IsWindowVisible()) return;
  for (HTREEITEM i = tree->GetFirstVisibleItem(); i; i = tree->GetNextVisibleItem(i)) {
    CRect r;
    if (!tree->GetItemRect(i, &r, TRUE)) continue;
    tree->ClientToScreen(&r);
    line("project-tree-item", r, static_cast<const char*>(tree->GetItemText(i)));
  }
}

}  // namespace

// ---- Project bar ----

SECControlBar* CMainFrame::NewProjectBar() {
  static const bool reporting = [] {
    mirt_ui::AddTestStateReporter(MfProjectReportState);
    return true;
  }();
  (void)reporting;
  auto* bar = new CProjectControlBar;
  bar->AdoptOwner(std::make_unique<CMfProjectTreeOwner>(this));
  return bar;
}

CProjectTree* CMainFrame::GetProjectTree() {
  auto* bar = static_cast<CProjectControlBar*>(m_pProjectBar.get());
  return bar ? &bar->Tree() : nullptr;
}

void CMainFrame::AddProjectTreeItem(ProjectFileGroup group, const char* name) {
  CProjectTree* tree = GetProjectTree();
  if (!tree) return;
  switch (group) {
    case ProjectFileGroup::kSource:
      tree->AddSourceItem(name);
      break;
    case ProjectFileGroup::kHeader:
      tree->AddHeaderItem(name);
      break;
    case ProjectFileGroup::kInstallation:
      tree->AddInstallationItem(name);
      break;
    default:
      tree->AddLibraryItem(name);
      break;
  }
}

void CMainFrame::FillProjectTree() {
  CProjectTree* tree = GetProjectTree();
  if (!tree) return;
  tree->ClearTree();
  tree->SetProjectItem(MfProjectText(g_project.exeFile).c_str());
  for (g_project.BeginSources(); !g_project.AtEndSources(); g_project.NextSource())
    tree->AddSourceItem(g_project.GetSource());
  for (g_project.BeginHeaders(); !g_project.AtEndHeaders(); g_project.NextHeader())
    tree->AddHeaderItem(g_project.GetHeader());
  for (g_project.BeginLibs(); !g_project.AtEndLibs(); g_project.NextLib())
    tree->AddLibraryItem(g_project.GetLib());
  for (g_project.BeginObjs(); !g_project.AtEndObjs(); g_project.NextObj())
    tree->AddLibraryItem(g_project.GetObj());
  if (g_project.insFile && *g_project.insFile) tree->AddInstallationItem(g_project.insFile);
}

// ---- Builds ----

void CMainFrame::OnMake() { Build(BuildKind::kMake); }

void CMainFrame::OnBuildAll() { Build(BuildKind::kBuildAll); }

void CMainFrame::Build(BuildKind kind) {
  // Greyed while a build runs; a key that still arrives starts nothing.
  if (BuildRunning()) return;
  PrepareSourceViews();
  if (g_project.kind != kProjectKindMake) {
    BuildPascalProject();
    return;
  }
  CMfProjectMakefileHost host(this);
  CMakefileWriter writer(g_project, host);
  writer.WriteMakefile(MakefilePathOf(g_project).c_str());
  if (ReportMissingBuildTool()) return;
  StartMakeProcess(MakeCommandLine(g_project, kind).c_str());
}

// A tool that is not there is named in the Build pane instead of running
// the build, whose own failure would not say it.
bool CMainFrame::ReportMissingBuildTool() {
  std::string message = MissingBuildToolMessage(g_project);
  if (message.empty()) return false;
  m_wndOutputBar.AppendBuildLines((message + "\n").c_str());
  return true;
}

void CMainFrame::BuildPascalProject() {
  CMfProjectMakefileHost host(this);
  host.SaveModifiedDocuments();
  host.ClearBuildPane();
  if (ReportMissingBuildTool()) return;
  std::vector<std::string> lines = PascalCommandLines(g_project);
  m_pendingBuildSetup = BuildToolSetup();
  m_pendingBuildSetup.outputFile = MfProjectText(g_project.projectDir) + "/" + kPascalOutputFile;
  m_pendingBuildSetup.series = std::make_shared<CBuildSeries>(static_cast<int>(lines.size()));
  m_pendingBuildCalls.clear();
  for (const std::string& line : lines) {
    m_wndOutputBar.AppendBuildLines(("Executing " + line + "\n").c_str());
    m_pendingBuildCalls.push_back(line);
  }
  m_wndOutputBar.AppendBuildLines(kPascalBuildRule);
  // Each call starts when the one before it has ended: the IDE answers
  // meanwhile.
  OnBuildNextCall(0, 0);
}

LRESULT CMainFrame::OnBuildNextCall(WPARAM, LPARAM) {
  if (m_pendingBuildCalls.empty()) return 0;
  std::string line = m_pendingBuildCalls.front();
  m_pendingBuildCalls.pop_front();
  StartBuildProcess(line.c_str(), m_pendingBuildSetup);
  m_pendingBuildSetup.outputMode = OutputFileMode::kAppend;
  return 0;
}

DWORD CMainFrame::StartMakeProcess(const char* commandLine) { return StartBuildProcess(commandLine, {}); }

DWORD CMainFrame::StartBuildProcess(const char* commandLine, const BuildToolSetup& setup) {
  if (m_pMakeProcess) {
    // The previous tool's output is still taken while we wait for it.
    CMakeProcess* previous = m_pMakeProcess;
    WaitServingMessages([previous] { return !previous->IsRunning() && previous->ReaderDone(); },
                        kMfProjectBuildWaitMs);
    DeleteBuildProcess();
  }
  m_pMakeProcess = new CMakeProcess(commandLine, nullptr, g_project.projectDir);
  m_pMakeProcess->SetCompilerNames(CompilerNamesOf(g_project));
  if (!setup.outputFile.empty()) m_pMakeProcess->RedirectOutput(setup.outputFile, setup.outputMode);
  if (setup.series) m_pMakeProcess->JoinSeries(setup.series);
  m_pMakeProcess->m_hOwner = m_hWnd;
  return m_pMakeProcess->ResumeReader();
}

bool CMainFrame::BuildRunning() {
  if (!m_pendingBuildCalls.empty()) return true;
  return m_pMakeProcess && !m_pMakeProcess->ResultSent() &&
         (m_pMakeProcess->IsRunning() || !m_pMakeProcess->ReaderDone());
}

void CMainFrame::EndBuild() {
  m_pendingBuildCalls.clear();
  if (!BuildRunning()) return;
  m_pMakeProcess->End();
  DeleteBuildProcess();
  if (m_wndOutputBar.m_hWnd) m_wndOutputBar.AppendBuildText(kMfProjectBuildEnded);
}

// The Build pane shows the builds of the project open; another project's
// output is gone when the next project opens or is made.
void CMainFrame::ClearPreviousBuildOutput() {
  if (m_wndOutputBar.m_hWnd) m_wndOutputBar.ClearBuild();
}

void CMainFrame::DeleteBuildProcess() {
  const bool built = m_pMakeProcess != nullptr;
  delete m_pMakeProcess;
  m_pMakeProcess = nullptr;
  if (built) plat::ReturnFreeMemory();
}

// ---- Settings and installs ----

void CMainFrame::OnProjectSettings() {
  CMirt2App* app = GetMirt2App();
  std::string installDir = app ? std::string(app->m_programDir) : plat::ProgramDir();
  CProjectSettingsCommand(g_project, installDir).Run(m_bSessionActive, m_hWnd, GetProjectTree());
}

namespace {

DebugPaneWriter MfProjectDebugPane(CMainFrame* frame) {
  return [frame](const char* text) {
    frame->SendMessage(WM_OUTPUT_TEXT, kOutputPaneDebug, reinterpret_cast<LPARAM>(text));
  };
}

}  // namespace

void CMainFrame::OnInstall() {
  BeginWaitCursor();
  CInstaller(g_project, MfProjectDebugPane(this)).Install();
  EndWaitCursor();
}

WORD CMainFrame::RunInstallationFile() {
  return CInstaller(g_project, MfProjectDebugPane(this)).RunInstallationFile();
}

WORD CMainFrame::InstallDebugKernel() {
  return CInstaller(g_project, MfProjectDebugPane(this)).InstallDebugKernel();
}

// ---- Opening and closing ----

void CMainFrame::OnOpenProject() {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kMfProjectOpenFilter,
                     this);
  dialog.m_ofn.lpstrTitle = "Open Project Workspace";
  if (dialog.DoModal() != IDOK) return;
  OpenProjectFile(dialog.GetPathName());
}

void CMainFrame::MarkProjectBreakpoints() {
  for (CMirt2Doc* doc : CMirt2Doc::OpenDocuments()) {
    for (POSITION bp = g_breakpointList.GetHeadPosition(); bp;) {
      const CBreakpoint& b = g_breakpointList.GetNext(bp);
      if (!b.IsInFile(doc->GetPathName())) continue;
      for (POSITION v = doc->GetFirstViewPosition(); v;)
        if (auto* view = dynamic_cast<CMirt2View*>(doc->GetNextView(v))) view->MarkBreakpointLine(b.line);
    }
  }
}

void CMainFrame::OpenProjectFile(const char* path) {
  // The project open now is closed first: its breakpoints go to its own list file.
  if (!CanCloseProject()) return;
  std::string file = MfProjectText(path);
  g_project.Clear();
  g_project.SetFilePath(file.c_str());
  if (!g_project.Load(kProjectFile)) {
    // Nothing of the refused file stays: the lines read before its
    // refusal, nor the environment it named.
    g_project.Clear();
    g_project.ForgetEnvironment();
    return;
  }
  g_project.MarkSaved();
  const std::string refused = RefuseUnusableLoadedNames(g_project);
  if (!refused.empty()) ::MessageBox(m_hWnd, refused.c_str(), "MIRT Error", MB_OK | MB_ICONEXCLAMATION);
  ClearPreviousBuildOutput();
  FillProjectTree();
  m_pRecentProjects->Add(file.c_str());
  if (!MfProjectEnterDirectory())
    ::MessageBox(m_hWnd, "Project Directory could not be set properly", "Error", MB_OK | MB_ICONEXCLAMATION);
  if (m_bProjectBarWasVisible && m_pProjectBar) ShowControlBar(m_pProjectBar.get(), TRUE, FALSE);
  RecalcLayout();
  g_breakpointList.LoadBreakpoints(file.c_str());
  // Every way a project opens shows its breakpoints in the open sources.
  MarkProjectBreakpoints();
  // Opened by a command, the project's tree takes the keys (also floating,
  // where its caption shows it active); the start-up leaves them to the
  // documents it opens.
  FocusProjectTree();
}

void CMainFrame::OnRecentProject(UINT nID) {
  int index = static_cast<int>(nID - ID_RECENT_PROJECT_FIRST);
  if (index < 0 || index >= m_pRecentProjects->GetSize()) return;
  CString path = (*m_pRecentProjects)[index];
  if (!path.IsEmpty()) OpenProjectFile(path);
}

BOOL CMainFrame::AskCloseProject() {
  // A build of the project closed would go on writing into the Build pane
  // (and, at the program's end, without it): it ends with the project.
  if (BuildRunning()) {
    if (::MessageBox(m_hWnd, kMfProjectBuildRunning, "MIRT", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
      return FALSE;
    EndBuild();
  }
  if (m_bSessionActive) {
    if (::MessageBox(m_hWnd, "This command will stop the debugger", "alert", MB_OKCANCEL) == IDCANCEL)
      return FALSE;
    OnDebuggingFinished(0, reinterpret_cast<LPARAM>(""));
  }
  if (!MfProjectIsOpen()) return TRUE;
  if (g_project.IsDirty()) {
    switch (::MessageBox(m_hWnd, "save changes made to the project?", "MIRT", MB_YESNOCANCEL)) {
      case IDCANCEL:
        return FALSE;
      case IDYES:
        // A save that failed has said why; the project stays open with its changes.
        if (!g_project.Save(kProjectFile)) return FALSE;
        g_project.MarkSaved();
        break;
      default:
        break;
    }
  }
  return TRUE;
}

void CMainFrame::DropProject() {
  if (!MfProjectIsOpen()) return;
  ListBreakpointsAsSaved();
  ForgetUnsavedNewProject();
  g_breakpointList.SaveBreakpoints(g_project.filePath);
  // The marks showed this project's list; documents left open show none.
  for (CMirt2Doc* doc : CMirt2Doc::OpenDocuments()) {
    for (POSITION v = doc->GetFirstViewPosition(); v;)
      if (auto* view = dynamic_cast<CMirt2View*>(doc->GetNextView(v))) view->ClearBreakpointMarks();
  }
  m_bProjectBarWasVisible = m_pProjectBar && m_pProjectBar->IsWindowVisible();
  g_project.SetFilePath(nullptr);
}

void CMainFrame::ListBreakpointsAsSaved() {
  for (CMirt2Doc* doc : CMirt2Doc::OpenDocuments()) doc->ListBreakpointsAsSaved();
}

BOOL CMainFrame::AskSaveDocuments() {
  if (!CMirt2Doc::ForEachStillOpen([](CMirt2Doc& doc) { return doc.SaveModified() != FALSE; })) return FALSE;
  // Edits answered No took their breakpoint moves back (SaveModified).
  for (CMirt2Doc* doc : CMirt2Doc::OpenDocuments()) {
    doc->SetModifiedFlag(FALSE);
    doc->GetEditBuffer().SetModified(FALSE);
  }
  return TRUE;
}

void CMainFrame::ForgetUnsavedNewProject() {
  const CString entry = m_newProjectEntry;
  m_newProjectEntry.Empty();
  if (entry.IsEmpty() || plat::FileExists(static_cast<const char*>(entry))) return;
  for (int i = 0; i < m_pRecentProjects->GetSize(); ++i)
    if ((*m_pRecentProjects)[i] == entry) m_pRecentProjects->Remove(i--);
}

BOOL CMainFrame::CanCloseProject() {
  if (!AskCloseProject()) return FALSE;
  DropProject();
  return TRUE;
}

void CMainFrame::OnCloseProject() {
  if (!AskCloseProject()) return;
  // Every document's own save question comes before anything is closed:
  // Cancel there keeps the project and all documents open.
  if (!AskSaveDocuments()) return;
  DropProject();
  g_project.Clear();
  if (CProjectTree* tree = GetProjectTree()) tree->ClearTree();
  if (m_pProjectBar) ShowControlBar(m_pProjectBar.get(), FALSE, FALSE);
  RecalcLayout();
  std::vector<CMirt2Doc*> closing = CMirt2Doc::OpenDocuments();
  for (CMirt2Doc* doc : closing) doc->OnCloseDocument();
  CloseDisassembly();
}

void CMainFrame::OnInsertFileIntoProject() {
  std::string names(kMfProjectInsertBufferSize, '\0');
  const std::string filter = InsertFileFilter(g_project);
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                     filter.c_str(), this);
  dialog.m_ofn.lpstrTitle = "Insert File Into Project";
  std::string startFolder = DialogStartFolder();
  dialog.m_ofn.lpstrInitialDir = startFolder.c_str();
  dialog.m_ofn.lpstrFile = names.data();
  dialog.m_ofn.nMaxFile = kMfProjectInsertBufferSize;
  if (dialog.DoModal() == IDOK)
    for (POSITION pos = dialog.GetStartPosition(); pos;) AddFileToProject(dialog.GetNextPathName(pos));
  MfProjectEnterDirectory();
}

void CMainFrame::OnNewProject() {
  CNewProjectDialog dialog(this);
  if (dialog.DoModal() != IDC_NEWPROJ_CREATE || dialog.m_type.IsEmpty()) return;
  NewProjectValues values;
  values.name = static_cast<const char*>(dialog.m_name);
  values.location = static_cast<const char*>(dialog.m_location);
  values.environment = static_cast<const char*>(dialog.m_type);
  values.programNumber = static_cast<const char*>(dialog.m_programNumber);
  values.taskType = dialog.m_nTaskType;
  CreateNewProject(values);
}

void CMainFrame::AbandonNewProject() {
  // Nothing of the half-made project stays: no project is open, and no
  // other project's folder is current for the next Make.
  g_project.Clear();
  g_project.ForgetEnvironment();
  g_project.SetFilePath(nullptr);
  if (CProjectTree* tree = GetProjectTree()) tree->ClearTree();
  SetCurrentDirectory(GetMirt2App() ? static_cast<const char*>(GetMirt2App()->m_programDir)
                                    : plat::ProgramDir().c_str());
}

BOOL CMainFrame::CreateNewProject(const NewProjectValues& values) {
  // A name that names folders is refused before anything is made.
  const std::string nameProblem = NewProjectNameProblem(values.name);
  if (!nameProblem.empty()) {
    ::MessageBox(m_hWnd, nameProblem.c_str(), "MIRT Error", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  if (!CanCloseProject()) return FALSE;
  if (m_bProjectBarWasVisible && m_pProjectBar) ShowControlBar(m_pProjectBar.get(), TRUE, FALSE);
  RecalcLayout();
  NewProjectValues resolved = values;
  resolved.location = ResolveNewProjectLocation(values.location);
  NewProjectPlan plan = PlanNewProject(resolved);
  g_project.Clear();
  g_project.InitNewProject(values.name.c_str(), plan.folder.c_str(), values.environment.c_str());
  CMirt2App* app = GetMirt2App();
  std::string installDir = app ? std::string(app->m_programDir) : plat::ProgramDir();
  std::string templatePath = installDir + "/" + MfProjectText(g_project.environment.defaultProject);
  g_project.SetFilePath(templatePath.c_str());
  if (!g_project.Load(kProjectTemplate)) {
    AbandonNewProject();
    return FALSE;
  }
  std::string problem =
      UsesBorlandToolchain(g_project) ? BorlandNameProblem(values.name, BackslashIn::kFileSystemPath) : "";
  if (!problem.empty()) {
    ::MessageBox(m_hWnd, BorlandNameMessage(RefusedName::kProject, values.name, problem).c_str(),
                 "MIRT Error", MB_OK | MB_ICONEXCLAMATION);
    AbandonNewProject();
    return FALSE;
  }
  std::string why;
  if (!MakeAndEnterFolder(plan.folder, &why)) {
    const std::string text = "Project directory could not be created: " + why;
    ::MessageBox(m_hWnd, text.c_str(), "error", MB_OK);
    AbandonNewProject();
    return FALSE;
  }
  g_project.SetFilePath(plan.projectFile.c_str());
  AfxGetApp()->WriteProfileString(kNewProjectSection, kNewProjectLocationEntry,
                                  plat::DirectoryPart(plan.folder).c_str());
  if (CProjectTree* tree = GetProjectTree()) {
    tree->ClearTree();
    tree->SetProjectItem(MfProjectText(g_project.exeFile).c_str());
  }
  if (GetFileAttributes(plan.mainSource.c_str()) != INVALID_FILE_ATTRIBUTES) {
    AddFileToProject(plan.mainSource.c_str());
  } else if (plan.board != MainSourceTemplate::kNone) {
    std::string boardTemplate = installDir + "/" + MainSourceTemplateFile(plan.board);
    // A main source that could not be made (its box says why) leaves no
    // project open and nothing in the recent list.
    if (GenerateMainSource(boardTemplate, plan.mainSource, plan.board, values.taskType, plan.programNumber,
                           plan.miniBoard) != MainSourceResult::kWritten) {
      AbandonNewProject();
      return FALSE;
    }
    AddFileToProject(plan.mainSource.c_str());
  }
  ClearPreviousBuildOutput();
  FillProjectTree();
  // The project made is the project opened: it joins the recent projects.
  m_pRecentProjects->Add(plan.projectFile.c_str());
  FocusProjectTree();
  m_newProjectEntry = (*m_pRecentProjects)[0];
  return TRUE;
}
