#include "app/shell/mirt2_app.h"

#include <optional>
#include <set>
#include <string>

#include "app/build/board_tools_library.h"
#include "app/shell/child_frame.h"
#include "app/shell/command_ids.h"
#include "app/shell/help_topics.h"
#include "project/project_data.h"
#include "project/text_helpers.h"
#include "debugger/session/debugger_gdb.h"
#include "app/shell/main_frame.h"
#include "app/shell/placement_text.h"
#include "app/shell/recovery_file.h"
#include "app/shell/text_view.h"
#include "debugger/breakpoints/breakpoint_list.h"
#include "disasm/view/disview0doc.h"
#include "disasm/view/disview0view.h"
#include "editor/view/cmirt2doc.h"
#include "editor/view/cmirt2view.h"
#include "framework/sec_layout_damage.h"
#include "platform/sys/file.h"
#include "platform/sys/file_kind.h"
#include "platform/sys/in_place_save.h"
#include "platform/sys/path.h"
#include "platform/sys/profile.h"
#include "platform/sys/profile_entry.h"
#include "platform/sys/settings_notices.h"
#include "platform/sys/registry.h"

BEGIN_MESSAGE_MAP(CMirt2App, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, OnFileNewDocument)
ON_COMMAND(ID_FILE_OPEN, OnOpenFile)
ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
END_MESSAGE_MAP()

namespace {

constexpr const char* kMirtAppRegistryKey = "KALVEN";
constexpr const char* kMirtAppInvisible = "invisible";
constexpr int kMirtAppRecentFiles = 4;
constexpr int kMirtAppShowNormal = 1;

// "Views" entries, in the order they are written.
struct MirtAppViewEntry {
  const char* entry;
  MirtBar bar;
};
constexpr MirtAppViewEntry kMirtAppViewEntries[] = {
    {"ProjectBar", kBarProject},   {"RegisterBar", kBarRegisters},     {"CallStackBar", kBarCallStack},
    {"VariableBar", kBarVariable}, {"OutputBar", kBarOutput},          {"ToolBar", kBarToolBar},
    {"StatusBar", kBarStatusBar},  {"DocumentTabs", kBarDocumentTabs},
};

// Editor defaults written at every start. Legend: a null text is not
// written; caseValue and tabSize -1 are not written.
struct MirtAppEditorDefaults {
  const char* section;
  const char* keywords;
  const char* extraWordChars;
  const char* commentStart1;
  const char* commentEnd1;
  const char* commentStart2;
  const char* commentEnd2;
  int caseValue;
  int tabSize;
};
constexpr MirtAppEditorDefaults kMirtAppEditorDefaults[] = {
    {"Editor\\C Files", "c.ini", "#", "//", "", "/*", "*/", -1, -1},
    {"Editor\\CPP Files", "c.ini", "#", "//", "", "/*", "*/", -1, -1},
    {"Editor\\INS Files", "ins.ini", "#", ";", "", "'", "", 1, 4},
    {"Editor\\PAS Files", "pas.ini", "#", "{", "}", "(*", "*)", 1, 4},
    {"Editor\\ASM Files", "asm.ini", "@@", ";", "", ";", "", 1, 4},
    {"Editor\\S Files", "s.ini", "#", "@", "", "", "", 1, 4},
};
constexpr int kMirtAppChroma = 1;

CString MirtAppNumbered(const char* format, int n) {
  CString text;
  text.Format(format, n);
  return text;
}

// The most documents the list of open files names.
constexpr int kMirtAppMaxOpenFiles = 4096;
constexpr const char* kMirtAppDamagedOpenFile =
    "The list of open files was damaged: its entry \"%s\" is not a file name and was left out.";

// An entry holding a number or bytes where a text belongs.
bool IsOtherThanText(plat::ProfileEntryKind kind) {
  return kind != plat::ProfileEntryKind::kNone && kind != plat::ProfileEntryKind::kText;
}

void NoteDamagedOpenFile(const CString& entry) {
  CString text;
  text.Format(kMirtAppDamagedOpenFile, static_cast<const char*>(entry));
  plat::NoteDamagedSetting(static_cast<const char*>(text));
}

constexpr const char* kMirtAppKeptFiles =
    "MIRT was ended before it could ask to save your changes.\nThey were kept in these files:\n";
constexpr const char* kMirtAppNotRegularFile = "%s\nis not a regular file and was not opened.";

// A named pipe, device or folder: never read as a document.
bool IsSpecialFile(const char* path) {
  if (!path || !*path) return false;
  const plat::FileKind kind = plat::KindOfFile(path);
  return kind == plat::FileKind::kOther || kind == plat::FileKind::kDirectory;
}

// The directory of the running program, without a trailing separator.
CString MirtAppProgramDir() {
  char path[MAX_PATH] = {};
  GetModuleFileName(nullptr, path, MAX_PATH);
  CString dir(path);
  int cut = std::max(dir.ReverseFind('\\'), dir.ReverseFind('/'));
  return cut >= 0 ? dir.Left(cut) : CString(".");
}

}  // namespace

// Made by name only (no template uses it): this keeps its class linked in
// and registered.
CRuntimeClass* const g_pTextViewClass = RUNTIME_CLASS(CTextView);

CMirt2App* GetMirt2App() { return dynamic_cast<CMirt2App*>(AfxGetApp()); }

CMirt2App::CMirt2App() {
  m_startDir = plat::AbsolutePath(".").c_str();
  m_programDir = MirtAppProgramDir();
  SetCurrentDirectory(m_programDir);
  board_tools::SetMemoryFilter(&m_plantedBytes);
}

CMirt2App::~CMirt2App() { board_tools::SetMemoryFilter(nullptr); }

BOOL CMirt2App::InitInstance() {
  // The profile is written once when start-up is done, not per entry.
  plat::RegistryWriteBatch batch;
  SetRegistryKey(kMirtAppRegistryKey);
  afx::SetHelpHandler(&ShowProgramHelp);
  UseGdbForHostPrograms();
  // A file saved in place (its folder takes no new file) keeps its old
  // copy beside the recovery files until the write is done.
  plat::SetSafetyCopyFolder(RecoveredFolderIn(plat::SettingsDir()));
  WriteEditorDefaults();
  m_environments.ReadConfigFile();
  g_project.SetEnvironmentList(&m_environments);
  LoadStdProfileSettings(kMirtAppRecentFiles);
  ReadBarFlags();
  m_projectToOpen = GetProfileString(m_openProjectSection, "1");
  CCommandLineInfo commandLine;
  ParseCommandLine(commandLine);
  if (!TakeCommandLine(commandLine)) return FALSE;
  m_pSourceTemplate = new CMultiDocTemplate(IDR_MIRT2TYPE, RUNTIME_CLASS(CMirt2Doc),
                                            RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CMirt2View));
  AddDocTemplate(m_pSourceTemplate);
  m_pDisassemblyTemplate = new CMultiDocTemplate(IDR_DISASSTYPE, RUNTIME_CLASS(CDisview0Doc),
                                                 RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CDisview0View));
  AddDocTemplate(m_pDisassemblyTemplate);
  if (!CreateMainFrame()) return FALSE;
  ReopenOpenFiles();
  // A source file named on the command line opens once the templates exist.
  if (!m_commandLineFile.IsEmpty()) OpenDocumentFile(m_commandLineFile);
  ShowKeptFiles();
  return TRUE;
}

void CMirt2App::WriteEditorDefaults() {
  for (const MirtAppEditorDefaults& d : kMirtAppEditorDefaults) {
    WriteProfileInt(d.section, "Chroma", kMirtAppChroma);
    WriteProfileString(d.section, "Keywords", d.keywords);
    WriteProfileString(d.section, "Extra word chars", d.extraWordChars);
    WriteProfileString(d.section, "Comment Start 1", d.commentStart1);
    WriteProfileString(d.section, "Comment End 1", d.commentEnd1);
    WriteProfileString(d.section, "Comment Start 2", d.commentStart2);
    WriteProfileString(d.section, "Comment End 2", d.commentEnd2);
    if (d.caseValue >= 0) WriteProfileInt(d.section, "Case", d.caseValue);
    if (d.tabSize >= 0) WriteProfileInt(d.section, "Tab size", d.tabSize);
  }
}

void CMirt2App::ReadBarFlags() {
  for (const MirtAppViewEntry& v : kMirtAppViewEntries)
    m_barVisible[v.bar] = GetProfileString(m_viewsSection, v.entry) != kMirtAppInvisible;
}

BOOL CMirt2App::TakeCommandLine(CCommandLineInfo& commandLine) {
  CString& name = commandLine.m_strFileName;
  if (!name.IsEmpty() && !plat::IsAbsolutePath(static_cast<const char*>(name)))
    name = plat::JoinPath(static_cast<const char*>(m_startDir), static_cast<const char*>(name)).c_str();
  if (commandLine.m_nShellCommand == CCommandLineInfo::FileOpen) {
    if (name.GetLength() >= 4 && name.Right(4) == ".kpj")
      m_projectToOpen = name;
    else
      m_commandLineFile = name;
    return TRUE;
  }
  if (commandLine.m_nShellCommand == CCommandLineInfo::FileNew) return TRUE;
  return ProcessShellCommand(commandLine);
}

BOOL CMirt2App::CreateMainFrame() {
  auto* frame = new CMainFrame;
  g_pMainFrame = frame;
  m_pMainWnd = frame;
  if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
    m_pMainWnd = nullptr;
    g_pMainFrame = nullptr;
    return FALSE;
  }
  ReadyFrameForShow(frame);
  // The frame asks to start maximized; a plain "show normally" keeps that.
  const bool maximized = (frame->GetStyle() & WS_MAXIMIZE) && m_nCmdShow == SW_SHOWNORMAL;
  frame->ShowWindow(maximized ? SW_SHOWMAXIMIZED : m_nCmdShow);
  frame->UpdateWindow();
  // Saved layout records that could not be read were left at their defaults.
  const CString damage = SECTakeLayoutDamage();
  if (!damage.IsEmpty()) AfxMessageBox(damage, MB_OK | MB_ICONEXCLAMATION);
  return TRUE;
}

void CMirt2App::ReadyFrameForShow(CFrameWnd* frame) {
  // What the frame and its bars posted to themselves while being made (the
  // status bar's idle prompt, the layout once sized) is served now, while
  // it is hidden, instead of after its first paint.
  MSG msg;
  while (::PeekMessage(&msg, frame->m_hWnd, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    ::DispatchMessage(&msg);
  }
  // The bars' buttons and panes take the states of their commands before
  // the frame is first painted, as the first idle pass would set them just
  // after (MFC's InitialUpdateFrame does the same for a frame it shows).
  frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
}

void CMirt2App::ReopenOpenFiles() {
  // Each document's activation would repaint the frame's tab strip; the
  // frame paints once, after the last one.
  const bool any = !GetProfileString(m_openFilesSection, MirtAppNumbered("%d", 1)).IsEmpty();
  CWnd* frame = any ? m_pMainWnd : nullptr;
  if (frame) frame->SetRedraw(FALSE);
  // The window menu lists the children once, after the last one.
  auto* mdiFrame = dynamic_cast<CMDIFrameWnd*>(frame);
  std::optional<afx::MDIWindowListHold> windowList;
  if (mdiFrame && mdiFrame->m_hWndMDIClient) windowList.emplace(mdiFrame->m_hWndMDIClient);
  // The section's key is opened once for its four entries per document.
  plat::Profile::SectionReader list(plat::Profile::App(), m_openFilesSection);
  for (int n = 1; n <= kMirtAppMaxOpenFiles; ++n) {
    const CString entry = MirtAppNumbered("%d", n);
    CString path = list.GetProfileString(entry);
    if (path.IsEmpty()) {
      // An entry of another kind is damaged: the documents after it still come back.
      if (!IsOtherThanText(plat::KindOfProfileEntry(m_openFilesSection, entry))) break;
      NoteDamagedOpenFile(entry);
      continue;
    }
    m_reopenRect = list.GetProfileString(MirtAppNumbered("Rect%d", n));
    m_nReopenStatus = static_cast<int>(list.GetProfileInt(MirtAppNumbered("status%d", n), 0));
    int line = static_cast<int>(list.GetProfileInt(MirtAppNumbered("Line%d", n), 0));
    CDocument* doc = OpenDocumentFile(path);
    if (!doc) continue;
    POSITION pos = doc->GetFirstViewPosition();
    CView* view = pos ? doc->GetNextView(pos) : nullptr;
    if (auto* source = dynamic_cast<CMirt2View*>(view))
      source->GoToLine(line);
    else if (auto* disass = dynamic_cast<CDisview0View*>(view))
      disass->ShowLineAtTop(1);
  }
  m_reopenRect.Empty();
  m_nReopenStatus = -1;
  windowList.reset();
  if (frame && ::IsWindow(frame->m_hWnd)) frame->SetRedraw(TRUE);
}

CDocument* CMirt2App::OpenDocumentFile(LPCSTR lpszFileName) {
  if (IsSpecialFile(lpszFileName)) {
    CString text;
    text.Format(kMirtAppNotRegularFile, lpszFileName);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  CDocument* doc = CWinApp::OpenDocumentFile(lpszFileName);
  if (!doc || !lpszFileName) return doc;
  // The title is the file's name as its folder spells it: the name given
  // when the path names the file exactly, else the folder's match (no list
  // of the folder for each document opened).
  if (plat::FileExists(lpszFileName)) {
    doc->SetTitle(plat::FileNamePart(lpszFileName).c_str());
  } else {
    WIN32_FIND_DATA found{};
    HANDLE search = FindFirstFile(lpszFileName, &found);
    if (search != INVALID_HANDLE_VALUE) {
      doc->SetTitle(found.cFileName);
      FindClose(search);
    }
  }
  if (g_project.projectDir) {
    POSITION at = g_breakpointList.GetHeadPosition();
    while (at) {
      const CBreakpoint& bp = g_breakpointList.GetNext(at);
      if (!bp.IsInFile(doc->GetPathName())) continue;
      POSITION pos = doc->GetFirstViewPosition();
      while (pos)
        if (auto* source = dynamic_cast<CMirt2View*>(doc->GetNextView(pos)))
          source->MarkBreakpointLine(bp.line);
    }
  }
  return doc;
}

void CMirt2App::SaveOpenFiles() {
  // Documents never saved have no path: they are left out, so the list
  // read at the next start has no gap.
  int n = 0;
  int showState = kMirtAppShowNormal;
  for (CMirt2Doc* doc : CMirt2Doc::OpenDocuments()) {
    if (doc->GetPathName().IsEmpty()) continue;
    ++n;
    POSITION pos = doc->GetFirstViewPosition();
    CView* view = pos ? doc->GetNextView(pos) : nullptr;
    auto* source = dynamic_cast<CMirt2View*>(view);
    WriteProfileString(m_openFilesSection, MirtAppNumbered("%d", n), doc->GetPathName());
    WriteProfileInt(m_openFilesSection, MirtAppNumbered("Line%d", n),
                    source ? source->GetCaretLineNumber() : 1);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (CFrameWnd* frame = view ? view->GetParentFrame() : nullptr) frame->GetWindowPlacement(&placement);
    WriteProfileString(m_openFilesSection, MirtAppNumbered("Rect%d", n),
                       FormatPlacementRect(placement.rcNormalPosition));
    if (placement.showCmd != kMirtAppShowNormal) showState = static_cast<int>(placement.showCmd);
  }
  for (int i = 1; i <= n; ++i) WriteProfileInt(m_openFilesSection, MirtAppNumbered("status%d", i), showState);
  // Entries past the list go, damaged ones too.
  for (int i = n + 1; i <= kMirtAppMaxOpenFiles; ++i) {
    const CString entry = MirtAppNumbered("%d", i);
    if (GetProfileString(m_openFilesSection, entry).IsEmpty() &&
        !IsOtherThanText(plat::KindOfProfileEntry(m_openFilesSection, entry)))
      break;
    WriteProfileString(m_openFilesSection, MirtAppNumbered("%d", i), "");
    WriteProfileString(m_openFilesSection, MirtAppNumbered("Rect%d", i), "");
    WriteProfileInt(m_openFilesSection, MirtAppNumbered("status%d", i), 0);
  }
}

// New documents are the main frame's (numbered "untitled %d"), also when a
// child window routes the command here.
void CMirt2App::OnFileNewDocument() {
  if (g_pMainFrame) g_pMainFrame->OnFileNew();
}

void CMirt2App::OnOpenFile() {
  if (g_pMainFrame)
    g_pMainFrame->OpenFileWithDialog();
  else
    OnFileOpen();
}

// Only a project whose file is there is opened again: one never saved
// (New Project, its save answered No) has nothing to open.
void CMirt2App::SaveOpenProject() {
  const char* file = g_project.filePath;
  WriteProfileString(m_openProjectSection, "1", file && plat::FileExists(file) ? file : "");
}

void CMirt2App::AddKeptFile(const std::string& path) {
  int n = 1;
  while (!GetProfileString(m_keptFilesSection, MirtAppNumbered("%d", n)).IsEmpty()) ++n;
  WriteProfileString(m_keptFilesSection, MirtAppNumbered("%d", n), path.c_str());
}

// Names the files the last end kept that are there: each is whole, as it
// was saved atomically; a listed file that never came (the end was cut
// short while it was written) or that is gone since is left out.
void CMirt2App::ShowKeptFiles() {
  CString text = kMirtAppKeptFiles;
  std::set<std::string> named;
  for (int n = 1;; ++n) {
    CString path = GetProfileString(m_keptFilesSection, MirtAppNumbered("%d", n));
    if (path.IsEmpty()) break;
    const std::string file = static_cast<const char*>(path);
    if (!plat::FileExists(file) || !named.insert(file).second) continue;
    text += "\n";
    text += path;
  }
  if (!named.empty()) AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
  WriteProfileString(m_keptFilesSection, nullptr, nullptr);
}

int CMirt2App::ExitInstance() {
  plat::RegistryWriteBatch batch;
  SaveViewSettings();
  return CWinApp::ExitInstance();
}

void CMirt2App::SaveViewSettings() {
  for (const MirtAppViewEntry& v : kMirtAppViewEntries)
    WriteProfileString(m_viewsSection, v.entry, m_barVisible[v.bar] ? "" : kMirtAppInvisible);
}
