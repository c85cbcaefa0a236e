// CMirt2App: the IDE's application object: start-up, the environments,
// the documents of the last run, and the bar flags kept under "Views".
#pragma once

#include <string>
#include <vector>

#include "debugger/session/disass_run_control_link.h"
#include "debugger/session/planted_bytes_link.h"
#include "debugger/session/source_breakpoint_link.h"
#include "debugger/ui/vantor_file_dialog.h"
#include "project/environment_list.h"
#include "platform/afx/afx.h"
#include "platform/afx/winapp.h"

class CDocument;
class CMultiDocTemplate;

// The eight bars whose visibility is kept under "Views", in that order.
enum MirtBar {
  kBarProject,
  kBarCallStack,
  kBarVariable,
  kBarRegisters,
  kBarOutput,
  kBarToolBar,
  kBarStatusBar,
  kBarDocumentTabs,
  kBarCount
};

class CMirt2App : public CWinApp {
 public:
  CMirt2App();
  ~CMirt2App() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  CDocument* OpenDocumentFile(LPCSTR lpszFileName) override;

  BOOL FindEnvironment(const char* name, CEnviron& out) const {
    return m_environments.FindEnvironment(name, out);
  }
  void SaveOpenFiles();
  void SaveOpenProject();
  // Which bars show ("Views"), as m_barVisible has it.
  void SaveViewSettings();
  // The recovery files an end without questions wrote, listed under
  // "Recovered Files" until the next start names them.
  // Adds a file to the list the next start names, written at once.
  void AddKeptFile(const std::string& path);
  void ShowKeptFiles();
  void OnAppAbout();
  void OnFileNewDocument();
  // File > Open whatever window is active: the main frame's "Open A File".
  void OnOpenFile();

  CString m_reopenRect;
  int m_nReopenStatus = -1;
  CMultiDocTemplate* m_pSourceTemplate = nullptr;
  CMultiDocTemplate* m_pDisassemblyTemplate = nullptr;
  CString m_projectToOpen;
  CString m_viewsSection = "Views";
  CString m_openFilesSection = "Open Files";
  CString m_openProjectSection = "Open Project";
  CString m_keptFilesSection = "Recovered Files";
  CString m_programDir;
  // The current folder when the program started, before the program's
  // folder was made current: relative names of the command line start here.
  CString m_startDir;
  BOOL m_barVisible[kBarCount] = {TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE};
  CEnvironmentList m_environments;
  CString m_commandLineFile;  // a source file named on the command line

  // The editor's and the disassembler's ways to breakpoints and the session.
  CSourceBreakpointLink m_sourceBreakpoints;
  CDisassRunControlLink m_disassRunControl;
  // The board reset's file dialog for the Vantor system.
  CVantorFileDialogLink m_vantorFileDialog;
  // The board tools show the program's bytes where breakpoints are planted.
  CPlantedBytesLink m_plantedBytes;

 protected:
  void WriteEditorDefaults();
  void ReadBarFlags();
  BOOL TakeCommandLine(CCommandLineInfo& commandLine);
  BOOL CreateMainFrame();
  // Serves what the hidden frame posted to itself and sets its bars'
  // command states, so that its first paint is the settled one.
  void ReadyFrameForShow(CFrameWnd* frame);
  void ReopenOpenFiles();

  DECLARE_MESSAGE_MAP()
};

CMirt2App* GetMirt2App();
