// The end of the session: the frame's side of WM_QUERYENDSESSION and
// WM_ENDSESSION.
#include <string>

#include "app/shell/main_frame.h"
#include "app/shell/mirt2_app.h"
#include "app/shell/recovery_file.h"
#include "debugger/breakpoints/breakpoint_list.h"
#include "editor/view/cmirt2doc.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "platform/sys/registry.h"
#include "platform/ui/end_session.h"
#include "project/project_data.h"

namespace {

constexpr const char* kModifiedTitleMark = " *";
constexpr const char* kNotKept = "The unsaved text of %s could not be kept: %s";

// A document's name for its recovery file: its path, or its title without
// the modified mark when it has no file yet.
std::string RecoveryOriginal(CMirt2Doc& doc) {
  if (!doc.GetPathName().IsEmpty()) return static_cast<const char*>(doc.GetPathName());
  std::string title = static_cast<const char*>(doc.GetTitle());
  const std::string mark = kModifiedTitleMark;
  if (title.size() > mark.size() && title.compare(title.size() - mark.size(), mark.size(), mark) == 0)
    title.resize(title.size() - mark.size());
  return title;
}

// The list of kept files names each file before it is written, and is on
// disk at once: the end may be cut short (SIGKILL after SIGTERM) while a
// large file is written, and the next start names what is there.
void ListKeptFile(const std::string& path) {
  if (CMirt2App* app = GetMirt2App()) app->AddKeptFile(path);
}

void KeepText(const std::string& original, const std::string& bytes) {
  std::string error;
  if (!WriteRecoveryFile(original, bytes, RecoveredFolderIn(plat::SettingsDir()), &error, &ListKeptFile)
           .empty())
    return;
  CString text;
  text.Format(kNotKept, original.c_str(), error.c_str());
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

LRESULT CMainFrame::OnQueryEndSessionAsk(WPARAM wParam, LPARAM lParam) {
  if (!CFrameWnd::OnQueryEndSession(wParam, lParam)) return FALSE;
  return AskCloseProject();
}

LRESULT CMainFrame::OnEndSessionSave(WPARAM wParam, LPARAM lParam) {
  if (!wParam) return 0;
  if (lParam & ENDSESSION_CRITICAL) KeepUnsavedWork();
  // What is kept on this machine is written before the debugger and the
  // build tool are waited for: a second signal while it is written waits
  // for it, and one while they take their time ends the program with all
  // of it written.
  {
    plat::RegistryWriteBatch batch;
    SaveCloseState();
    // The edits kept in recovery files are not in the files: the list
    // keeps the lines of the files on disk.
    if (g_project.filePath && *g_project.filePath) {
      ListBreakpointsAsSaved();
      g_breakpointList.SaveBreakpoints(g_project.filePath);
    }
    ForgetUnsavedNewProject();
    m_pRecentProjects->WriteList();
    if (CMirt2App* app = GetMirt2App()) {
      app->SaveViewSettings();
    }
  }
  mirt_ui::EndSessionWorkKept();
  if (m_bSessionActive) OnDebuggingFinished(0, reinterpret_cast<LPARAM>(""));
  DeleteDebugger();
  DeleteBuildProcess();
  return CFrameWnd::OnEndSession(wParam, lParam);
}

void CMainFrame::KeepUnsavedWork() {
  CMirt2Doc::ForEachStillOpen([](CMirt2Doc& doc) {
    if (doc.GetEditBuffer().IsModified()) KeepText(RecoveryOriginal(doc), doc.GetEditBuffer().TextBytes());
    return true;
  });
  KeepUnsavedProject();
}

// A project never saved (New Project) is saved as a close would after Yes:
// its file does not exist, so nothing of the user's is replaced, and the
// next start opens it. A project file that exists keeps its content; the
// changes go to a recovery file beside it.
void CMainFrame::KeepUnsavedProject() {
  if (!g_project.filePath || !*g_project.filePath || !g_project.IsDirty()) return;
  const std::string file = g_project.filePath;
  if (!PathTaken(file)) {
    ListKeptFile(file);
    if (g_project.Save(kProjectFile)) {
      g_project.MarkSaved();
      return;
    }
  }
  KeepText(file, g_project.FileText(kProjectFile));
}
