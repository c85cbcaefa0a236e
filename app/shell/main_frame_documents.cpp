// The main frame's operations on the open documents: marks, opening a file
// at a line, stop locations, adding files to the project.
#include <algorithm>
#include <climits>

#include "project/project_data.h"
#include "project/text_helpers.h"
#include "app/build/borland_names.h"
#include "app/build/source_admission.h"
#include "app/build/make_words.h"
#include "app/build/makefile_names.h"
#include "app/shell/start_folders.h"
#include "app/shell/stop_file_rule.h"
#include "app/shell/main_frame.h"
#include "app/shell/mirt2_app.h"
#include "address/segoff.h"
#include "disasm/code_read_ahead.h"
#include "disasm/mem_addr_list.h"
#include "disasm/view/disview0doc.h"
#include "disasm/view/disview0view.h"
#include "debugger/session/frame_messages.h"
#include "editor/view/cmirt2doc.h"
#include "editor/view/cmirt2view.h"
#include "platform/sys/file.h"
#include "platform/sys/message_text.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "platform/ui/afxcommdlg.h"

namespace {

template <class Fn>
void FrameDocsForEachView(CDocument* doc, Fn fn) {
  if (!doc) return;
  POSITION pos = doc->GetFirstViewPosition();
  while (pos) fn(doc->GetNextView(pos));
}

// Every view of every open source document.
template <class Fn>
void FrameDocsForEachSourceView(Fn fn) {
  std::vector<CMirt2Doc*> docs = CMirt2Doc::OpenDocuments();
  for (CMirt2Doc* doc : docs)
    FrameDocsForEachView(doc, [&](CView* view) {
      if (auto* source = dynamic_cast<CMirt2View*>(view)) fn(source);
    });
}

template <class Fn>
void FrameDocsForEachDisassView(CDisview0Doc* doc, Fn fn) {
  if (!doc || !CDisview0Doc::IsOpen()) return;
  FrameDocsForEachView(doc, [&](CView* view) {
    if (auto* disass = dynamic_cast<CDisview0View*>(view)) fn(disass);
  });
}

void FrameDocsDisassGoTo(CDisview0View* view, const CAddr& address) {
  if (!g_pMemAddrList) return;
  // Finding the line and showing its screen read the code a block at a time.
  const CodeReadAhead readAhead;
  CAddr at = address;
  int line = g_pMemAddrList->LineFromAddress(&at);
  if (line > 0) view->ShowLineAtTop(line);
}

// True when the file exists; a missing one is created empty where it may
// be made. An existing file that cannot be read, or a missing one that may
// not be made, is reported and left alone.
bool FrameDocsEnsureReadable(const char* path, CMainFrame::MissingFileMade made) {
  HANDLE h =
      CreateFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return true;
  }
  const DWORD error = GetLastError();
  std::string reason = plat::SystemErrorText(error);
  // Only a file the system says is not there is missing: one behind a
  // folder that may not be searched is there for all the user knows.
  const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  const bool mayMake =
      made == CMainFrame::MissingFileMade::kAnywhere || StopFileMayBeMade(g_project.projectDir, path);
  if (mayMake && missing) {
    h = CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      return true;
    }
    reason = "it could not be made: " + plat::SystemErrorText(GetLastError());
  } else if (missing) {
    reason = "it does not exist, and a missing file is made only in the project's folder";
  }
  // The path as the user finds it (a relative one is the project folder's),
  // and the reason.
  const std::string text = plat::CleanPath(plat::AbsolutePath(path)) + "\ncannot be read.\n" + reason + ".";
  AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// Why a Borland-style project's ".mak" or "objects" file cannot carry the
// file about to be added (empty when it can): the groups that go into them
// are checked, and a "\" in a path the file system gave is part of a name.
std::string BorlandRefusalOf(const ProjectFileRoute& route) {
  if (!UsesBorlandToolchain(g_project)) return "";
  if (route.group == ProjectFileGroup::kHeader || route.group == ProjectFileGroup::kInstallation) return "";
  std::string problem = BorlandNameProblem(route.name, BackslashIn::kFileSystemPath);
  return problem.empty() ? "" : BorlandNameMessage(RefusedName::kFile, route.name, problem);
}

}  // namespace

void CMainFrame::ClearExecutionMarkers() {
  FrameDocsForEachSourceView([](CMirt2View* view) { view->MarkExecutionLine(FALSE); });
  FrameDocsForEachDisassView(m_pDisassemblyDoc, [](CDisview0View* view) { view->MarkExecutionLine(FALSE); });
}

void CMainFrame::PrepareSourceViews() {
  FrameDocsForEachSourceView([](CMirt2View* view) {
    view->MarkMessageLine(FALSE);
    view->ClearMessageMarks();
  });
}

const char* CMainFrame::GetSourceLineText(const char* fileName, int line) {
  for (CMirt2Doc* doc : CMirt2Doc::OpenDocuments())
    if (fileName && plat::SameFilePath(static_cast<LPCSTR>(doc->GetPathName()), fileName))
      return doc->GetLineText(line);
  return nullptr;
}

CView* CMainFrame::GetActiveMDIView() {
  CMDIChildWnd* child = MDIGetActive();
  return child ? child->GetActiveView() : nullptr;
}

CView* CMainFrame::OpenFileAtLine(const char* path, int line, MissingFileMade made) {
  if (!path || !*path || !FrameDocsEnsureReadable(path, made)) return nullptr;
  // A file that failed to load has said why; no other document's view moves.
  if (AfxGetApp()->OpenDocumentFile(path) == nullptr) return nullptr;
  CView* view = GetActiveMDIView();
  if (view && line >= 1) {
    PrepareSourceViews();
    if (auto* source = dynamic_cast<CMirt2View*>(view))
      source->GoToLine(line);
    else if (auto* disass = dynamic_cast<CDisview0View*>(view))
      disass->ShowLineAtTop(line);
    view->SetFocus();
  }
  return view;
}

void CMainFrame::OpenFromProjectTree(const char* name) {
  CView* view = OpenFileAtLine(name, -1);
  if (!view || !view->m_hWnd) return;
  // The main window comes to the front first: a floating tree's frame
  // would keep the display's keys, and only the arrows would reach the view.
  if (::GetActiveWindow() != m_hWnd) SetActiveWindow();
  view->SetFocus();
}

void CMainFrame::MarkStopLine(const char* path, int line) {
  const char* name = FileNameFromPath(path ? path : "");
  for (CMirt2Doc* doc : CMirt2Doc::OpenDocuments()) {
    if (!plat::SameFilePath(static_cast<LPCSTR>(doc->GetNameInTitle()), name)) continue;
    FrameDocsForEachView(doc, [&](CView* view) {
      if (auto* source = dynamic_cast<CMirt2View*>(view)) {
        source->GoToLine(line);
        source->MarkExecutionLine(TRUE);
      }
    });
  }
}

void CMainFrame::MarkStopAddress(const CAddr& address) {
  FrameDocsForEachDisassView(m_pDisassemblyDoc, [&](CDisview0View* view) {
    FrameDocsDisassGoTo(view, address);
    view->MarkExecutionLine(TRUE);
  });
}

void CMainFrame::ShowStopLocation(const char* path, int line, const CAddr& address) {
  CView* active = GetActiveMDIView();
  if (active && !dynamic_cast<CMirt2View*>(active)) {
    MarkStopLine(path, line);
    MarkStopAddress(address);
  } else if (path && *path && !plat::FileExists(path) && !StopFileMayBeMade(g_project.projectDir, path)) {
    OnOutputText(kOutputPaneDebug, reinterpret_cast<LPARAM>(MissingStopFileText(path, line).c_str()));
    MarkStopAddress(address);
  } else if (path && *path) {
    OpenFileAtLine(path, line);
    MarkStopAddress(address);
    MarkStopLine(path, line);
  } else {
    ShowDisassembly();
  }
}

void CMainFrame::AddFileToProject(const char* path) {
  if (!path) return;
  // A name that no makefile can hold is refused, never written.
  if (UnusableProjectCharacter(path)) {
    ::MessageBox(m_hWnd, UnusableNameMessage(path).c_str(), "MIRT Error", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  ProjectFileRoute route = RouteProjectFile(path, g_project.projectDir, g_project.libDirs);
  const char* name = route.name.c_str();
  std::string refusal = BorlandRefusalOf(route);
  if (refusal.empty() && route.group == ProjectFileGroup::kSource)
    refusal = SourceRefusal(g_project, route.name);
  if (!refusal.empty()) {
    ::MessageBox(m_hWnd, refusal.c_str(), "MIRT Error", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  switch (route.group) {
    case ProjectFileGroup::kSource:
      g_project.AddSourceFile(name);
      break;
    case ProjectFileGroup::kLibrary:
      g_project.AddLibrary(name);
      break;
    case ProjectFileGroup::kHeader:
      g_project.AddHeaderFile(name);
      break;
    case ProjectFileGroup::kInstallation:
      g_project.SetInsFile(name);
      break;
    case ProjectFileGroup::kObject:
      g_project.AddObjectFile(name);
      break;
  }
  AddProjectTreeItem(route.group, name);
}

void CMainFrame::RemoveFileFromProject(const char* name) { g_project.RemoveFile(name); }

void CMainFrame::GoToLineOrAddress(CView* view, DWORD number) {
  if (auto* disass = dynamic_cast<CDisview0View*>(view)) {
    CAddr address;
    LinearToSegOff(address, number);
    FrameDocsDisassGoTo(disass, address);
  } else if (auto* source = dynamic_cast<CMirt2View*>(view)) {
    // A number past the last int goes to the last line, as any other
    // number past the text does.
    source->GoToLine(static_cast<int>(std::min<DWORD>(number, INT_MAX)));
  }
}

void CMainFrame::OpenFileWithDialog() {
  char dir[MAX_PATH] = {};
  GetCurrentDirectory(MAX_PATH, dir);
  CFileDialog dialog(
      TRUE, nullptr, nullptr, OFN_HIDEREADONLY,
      "C Source Files *.c|*.c|C Header Files *.h|*.h|i386 Assembler Source Files *.asm|*.asm|ARM "
      "Assembler Source Files *.s|*.s|Pascal sources *.pas|*.pas|Installation Files *.ins|*.ins|All "
      "Files *.*|*.*||",
      this);
  dialog.m_ofn.lpstrTitle = "Open A File";
  std::string startFolder = DialogStartFolder();
  dialog.m_ofn.lpstrInitialDir = startFolder.c_str();
  if (dialog.DoModal() == IDOK) AfxGetApp()->OpenDocumentFile(dialog.GetPathName());
  SetCurrentDirectory(dir);
}

void CMainFrame::CloseDisassembly() {
  if (!CDisview0Doc::IsOpen() || !m_pDisassemblyDoc) return;
  CDisview0Doc* doc = m_pDisassemblyDoc;
  m_pDisassemblyDoc = nullptr;
  doc->OnCloseDocument();
}

void CMainFrame::OnCloseAll() {
  // Each document asks about its changes first; Cancel stops closing.
  const bool all = CMirt2Doc::ForEachStillOpen([](CMirt2Doc& doc) {
    if (!doc.SaveModified()) return false;
    doc.OnCloseDocument();
    return true;
  });
  if (!all) return;
  CloseDisassembly();
}

void CMainFrame::OnDeleteLine() {
  auto* view = dynamic_cast<CMirt2View*>(GetActiveMDIView());
  EditBuffer* buffer = view ? view->GetEditBuffer() : nullptr;
  if (!buffer || !view->m_pCaretLine || view->RefuseReadOnly()) return;
  EditLine* line = view->m_pCaretLine;
  int textLength = line->length;
  while (textLength > 0 && (line->text[textLength - 1] == '\n' || line->text[textLength - 1] == '\r'))
    --textLength;
  const int caretLine = view->GetCaretLineNumber();
  // The line's text, then its line end (joining the next line onto the
  // emptied one), as one undo step; the last line is only emptied.
  buffer->BeginUndoGroup();
  if (textLength > 0) {
    view->SelectRange(EditPos{line, 0}, textLength, FALSE);
    view->DeleteSelection(FALSE, TRUE);
  }
  view->m_nCaretColumn = 0;
  if (view->m_pCaretLine->next()) view->JoinWithNextLine(FALSE, TRUE);
  buffer->EndUndoGroup();
  view->GoToLine(caretLine);
  view->GetDocument()->SetModifiedFlag(TRUE);
  view->GetDocument()->UpdateAllViews(nullptr);
}
