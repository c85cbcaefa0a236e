/*
 * Holds the one application object and runs the program's start and end. The constructor registers
 * the object globally so that AfxGetApp and the other free functions can find it. Profile calls
 * are forwarded to plat::Profile::App(). The object owns a lazily made document manager and an
 * optional recent-file list, both deleted by the destructor, and it handles the New, Open, Exit,
 * Help and recent-file commands. AfxWinMain sets up signals, the UI application and end-session
 * watching, passes the arguments, then runs InitApplication and InitInstance, followed by either
 * Run or cleanup and ExitInstance. ExitInstance saves the recent files and the preview page count
 * before flushing the registry.
 */
#include "platform/afx/winapp.h"

#include "platform/afx/afxstrings.h"
#include "platform/afx/cmdui.h"
#include "platform/afx/docmanager.h"
#include "platform/afx/framewnd.h"
#include "platform/afx/recentfilelist.h"
#include "platform/sys/crash_report.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "platform/sys/process.h"
#include "platform/sys/profile.h"
#include "platform/sys/settings_notices.h"
#include "platform/ui/afxcommdlg.h"
#include "platform/ui/application.h"
#include "platform/ui/devnames.h"
#include "platform/ui/end_session.h"
#include "platform/ui/globalmem.h"
#include "platform/ui/ui.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {
// This is set by every constructor and cleared only by the destructor of the object it points to,
// so the last application constructed wins.
CWinApp* g_app = nullptr;
// WinHelp does nothing while no handler is set.
afx::HelpHandler g_help = nullptr;
}  // namespace

namespace afx {
void SetHelpHandler(HelpHandler handler) { g_help = handler; }
}  // namespace afx

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() {
  CWinThread* thread = AfxGetThread();
  // The current thread's main window is preferred, then the application's main window.
  if (thread && thread->GetMainWnd()) return thread->GetMainWnd();
  return g_app ? g_app->GetMainWnd() : nullptr;
}

LPCSTR AfxGetAppName() { return g_app ? g_app->m_pszAppName : ""; }
HINSTANCE AfxGetInstanceHandle() { return g_app ? g_app->m_hInstance : nullptr; }

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_COMMAND(ID_HELP, OnHelp)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, OnOpenRecentFile)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName) {
  g_app = this;
  // The application is also the current thread object, so AfxGetThread finds it before Run.
  afx::SetCurrentThreadObject(this);
  m_nThreadID = ::GetCurrentThreadId();
  m_bAutoDelete = FALSE;
  m_hInstance = AfxGetResourceHandle();
  // The program's file title is the default application name, and through SetAppName it also sets
  // the profile name.
  m_strExeName = plat::FileTitlePart(plat::ProgramPath()).c_str();
  m_pszExeName = m_strExeName;
  if (lpszAppName)
    SetAppName(lpszAppName);
  else
    SetAppName(m_strExeName);
  m_pszRegistryKey = nullptr;
}

CWinApp::~CWinApp() {
  delete m_pDocManager;
  m_pDocManager = nullptr;
  delete m_pRecentFileList;
  m_pRecentFileList = nullptr;
  if (g_app == this) g_app = nullptr;
}

void CWinApp::SetAppName(LPCSTR name) {
  m_strAppName = name ? name : "";
  // These pointers point into member strings, so they stay valid until the name is set again.
  m_pszAppName = m_strAppName;
  plat::Profile::App().SetAppName(m_strAppName);
  // The profile name is derived again each time the name changes.
  m_strProfileName = plat::Profile::App().GetProfileName();
  m_pszProfileName = m_strProfileName;
}

// The title string of the program's resources captions its message boxes;
// the application name, under which its settings are kept, stays.
BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
  // Settings are written before the flush so that they are part of it.
  SaveStdProfileSettings();
  plat::FlushRegistryAtEnd();
  return CWinThread::ExitInstance();
}

BOOL CWinApp::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }

int CWinApp::Run() {
  // Without a main window there is nothing to run the loop for.
  if (!m_pMainWnd) AfxPostQuitMessage(0);
  return CWinThread::Run();
}

// ---- Profile ----

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) {
  m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : "";
  // An empty key gives a null m_pszRegistryKey. The application name is passed to the profile
  // again after the key.
  m_pszRegistryKey = m_strRegistryKey.IsEmpty() ? nullptr : static_cast<LPCSTR>(m_strRegistryKey);
  plat::Profile::App().SetRegistryKey(m_strRegistryKey);
  plat::Profile::App().SetAppName(m_strAppName);
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
  CString key;
  key.LoadString(nIDRegistryKey);
  SetRegistryKey(key);
}

HKEY CWinApp::GetAppRegistryKey() { return plat::Profile::App().GetAppRegistryKey(); }
HKEY CWinApp::GetSectionKey(LPCSTR s) { return plat::Profile::App().GetSectionKey(s); }
UINT CWinApp::GetProfileInt(LPCSTR s, LPCSTR e, int d) { return plat::Profile::App().GetProfileInt(s, e, d); }
CString CWinApp::GetProfileString(LPCSTR s, LPCSTR e, LPCSTR d) {
  return plat::Profile::App().GetProfileString(s, e, d);
}
BOOL CWinApp::GetProfileBinary(LPCSTR s, LPCSTR e, LPBYTE* p, UINT* n) {
  return plat::Profile::App().GetProfileBinary(s, e, p, n);
}
BOOL CWinApp::WriteProfileInt(LPCSTR s, LPCSTR e, int v) {
  return plat::Profile::App().WriteProfileInt(s, e, v);
}
BOOL CWinApp::WriteProfileString(LPCSTR s, LPCSTR e, LPCSTR v) {
  return plat::Profile::App().WriteProfileString(s, e, v);
}
BOOL CWinApp::WriteProfileBinary(LPCSTR s, LPCSTR e, LPBYTE p, UINT n) {
  return plat::Profile::App().WriteProfileBinary(s, e, p, n);
}

// ---- Recent files ----

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
  delete m_pRecentFileList;
  m_pRecentFileList = nullptr;
  // The list is capped at 16 entries, and 0 means no list, so AddToRecentFileList and the menu
  // have nothing to work on. The preview page count is read either way and defaults to 0.
  if (nMaxMRU > 16) nMaxMRU = 16;
  if (nMaxMRU != 0) {
    m_pRecentFileList =
        new CRecentFileList(ID_FILE_MRU_FILE1, "Recent File List", "File%d", static_cast<int>(nMaxMRU));
    m_pRecentFileList->ReadList();
  }
  m_nNumPreviewPages = GetProfileInt("Settings", "PreviewPages", 0);
}

void CWinApp::SaveStdProfileSettings() {
  if (m_pRecentFileList) m_pRecentFileList->WriteList();
  // Only a nonzero count is written, so a stored count is never reset to 0 from here.
  if (m_nNumPreviewPages != 0)
    WriteProfileInt("Settings", "PreviewPages", static_cast<int>(m_nNumPreviewPages));
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName) {
  if (m_pRecentFileList) m_pRecentFileList->Add(lpszPathName);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
  if (!m_pRecentFileList) return FALSE;
  // The entry number is the command's offset from the first id, so ID_FILE_MRU_FILE1 + 2 opens
  // entry 2.
  int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
  if (index < 0 || index >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[index].IsEmpty())
    return FALSE;
  CString path = (*m_pRecentFileList)[index];
  // A file that fails to open drops out of the list. TRUE still reports the command as handled.
  if (!OpenDocumentFile(path)) m_pRecentFileList->Remove(index);
  return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
  if (m_pRecentFileList)
    m_pRecentFileList->UpdateMenu(pCmdUI);
  else
    pCmdUI->Enable(FALSE);
}

// ---- Command line ----

void CWinApp::SetCommandLineArguments(const std::vector<std::string>& args) {
  m_args = args;
  m_argsSet = true;
  m_strCmdLine.Empty();
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) m_strCmdLine += ' ';
    // Empty arguments and arguments with spaces are quoted, so {"a b", ""} becomes "a b" "" with
    // quotes kept. m_lpCmdLine points into m_strCmdLine.
    bool quote = args[i].find(' ') != std::string::npos || args[i].empty();
    if (quote) m_strCmdLine += '"';
    m_strCmdLine += args[i].c_str();
    if (quote) m_strCmdLine += '"';
  }
  m_lpCmdLine = const_cast<LPSTR>(static_cast<LPCSTR>(m_strCmdLine));
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
  // Arguments given directly are preferred to splitting the command string again.
  std::vector<std::string> args = m_argsSet ? m_args : plat::SplitCommandLine(m_lpCmdLine ? m_lpCmdLine : "");
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A leading '-' always marks a flag, but '/' does so only before a known flag name, so
    // "/home/x" stays a parameter. A lone "-" or "/" is a parameter.
    bool flag = a.size() > 1 && (a[0] == '-' || (a[0] == '/' && CCommandLineInfo::IsFlagName(a.c_str() + 1)));
    rCmdInfo.ParseParam(flag ? a.c_str() + 1 : a.c_str(), flag, i + 1 == args.size());
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
  // TRUE lets start-up go on, and FALSE ends the program without running the loop.
  switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      // A handler on the command route takes precedence, with OnFileNew as the fallback. Success
      // requires that a main window now exists.
      if (!AfxGetApp()->OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr)) OnFileNew();
      return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::FilePrint: {
      if (!OpenDocumentFile(rCmdInfo.m_strFileName)) return FALSE;
      if (m_pMainWnd) {
        // Both messages are sent, so printing finishes before the window is asked to close.
        m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
        m_pMainWnd->SendMessage(WM_CLOSE, 0, 0);
      }
      // The result is FALSE even after printing, so start-up ends.
      return FALSE;  // printed: nothing more to run
    }
    case CCommandLineInfo::FileDDE:
    case CCommandLineInfo::AppUnregister:
      return FALSE;
    case CCommandLineInfo::FileNothing:
    default:
      return TRUE;
  }
}

// ---- Documents ----

void CWinApp::EnsureDocManager() {
  // The manager is made lazily. Open and the file prompt create it, but New does nothing without
  // one.
  if (!m_pDocManager) m_pDocManager = new CDocManager;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
  EnsureDocManager();
  m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
  return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
  return m_pDocManager ? m_pDocManager->GetNextDocTemplate(pos) : nullptr;
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName) {
  return m_pDocManager ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

// With no manager there is nothing modified, so closing may proceed.
BOOL CWinApp::SaveAllModified() { return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE; }

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
  if (m_pDocManager) m_pDocManager->CloseAllDocuments(bEndSession);
}

int CWinApp::GetOpenDocumentCount() { return m_pDocManager ? m_pDocManager->GetOpenDocumentCount() : 0; }

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpen, CDocTemplate* t) {
  EnsureDocManager();
  return m_pDocManager->DoPromptFileName(fileName, nIDSTitle, lFlags, bOpen, t);
}

void CWinApp::OnFileNew() {
  if (m_pDocManager) m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen() {
  EnsureDocManager();
  m_pDocManager->OnFileOpen();
}

void CWinApp::OnFilePrintSetup() {
  // TRUE asks for the setup form of the dialog. The device and port chosen there are fed into
  // later print dialogs by GetPrinterDeviceDefaults.
  CPrintDialog dialog(TRUE);
  GetPrinterDeviceDefaults(&dialog.m_pd);
  if (dialog.DoModal() != IDOK) return;
  m_printerDevice = static_cast<LPCSTR>(dialog.GetDeviceName());
  m_printerOutput = static_cast<LPCSTR>(dialog.GetPortName());
  m_printerChosen = true;
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pd) {
  // Before a setup choice this returns FALSE and leaves pd untouched. Afterwards any earlier
  // device names are freed before being replaced.
  if (!pd || !m_printerChosen) return FALSE;
  if (pd->hDevNames) ::GlobalFree(pd->hDevNames);
  pd->hDevNames = mirt_ui::MakeDevNames(m_printerDevice, m_printerOutput);
  return TRUE;
}

void CWinApp::HideApplication() {
  if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->ShowWindow(SW_HIDE);
}

void CWinApp::OnAppExit() {
  if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

// ---- Help and messages ----

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
  // A missing help path is passed as an empty string.
  if (g_help) g_help(m_pszHelpFilePath ? m_pszHelpFilePath : "", nCmd, dwData);
}

void CWinApp::OnHelp() {
  // The window with the focus (or its frame) names the context first.
  HWND focus = ::GetFocus();
  // The search walks up from the focus window, and the first window that answers nonzero handles
  // help.
  for (HWND h = focus; h; h = ::GetParent(h))
    if (::SendMessage(h, WM_COMMANDHELP, 0, 0)) return;
  if (m_pMainWnd && m_pMainWnd->m_hWnd && m_pMainWnd->SendMessage(WM_COMMANDHELP, 0, 0)) return;
  // When no window gives a context, the help finder is opened.
  WinHelp(0, 0x000B /* HELP_FINDER */);
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) {
  return ::AfxMessageBox(lpszPrompt, nType, nIDPrompt);
}

// ---- Start-up ----

int AfxWinMain(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  // The application object must already exist, and without one AfxWinMain returns -1.
  if (!app) return -1;
  plat::ReportFatalSignals();
  mirt_ui::EnsureApplication(argc, argv);
  mirt_ui::WatchEndSession();
  std::vector<std::string> args;
  // argv[0], the program itself, is left out of the arguments.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  app->SetCommandLineArguments(args);
  int code;
  if (!app->InitApplication() || !app->InitInstance()) {
    // After a failed start the main window, if one was made, is destroyed. ExitInstance still
    // runs, so settings are saved.
    if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
    code = app->ExitInstance();
  } else {
    code = app->Run();
  }
  return code;
}
