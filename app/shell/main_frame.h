// CMainFrame: the IDE's top-level window, a tabbed MDI frame with the
// output, call stack, registers, variable and project bars, the tool bar
// and the status bar. Builds, the debugger and the views reach the open
// documents through its operations.
#pragma once

#include <deque>

#include <memory>
#include <string>
#include <vector>

#include "app/build/make_process.h"
#include "app/shell/command_rules.h"
#include "app/shell/frame_session_port.h"
#include "app/bars/output_control_bar.h"
#include "app/shell/project_file_route.h"
#include "app/shell/session_source_port.h"
#include "app/bars/text_display_control_bar.h"
#include "app/bars/variable_control_bar.h"
#include "debugger/ui/go_to_dialog.h"
#include "framework/sec_custom_tool_bar.h"
#include "framework/sec_tool_bar_manager.h"
#include "framework/sec_workbook.h"
#include "platform/afx/recentfilelist.h"
#include "platform/afx/statusbar.h"

class CAddr;
class CDisview0Doc;
class CProjectTree;
enum class BuildKind;
struct NewProjectValues;
class CView;
class SECControlBar;

// Profile section and entries of the frame's placement.
constexpr const char* kWindowSizeSection = "Window size";
// Profile name of the saved bar layout ("Layout-Summary", "Layout-Bar<n>").
constexpr const char* kBarLayoutProfile = "Layout";

class CMainFrame : public SECWorkbook, public CGoToTarget {
  DECLARE_DYNAMIC(CMainFrame)
 public:
  CMainFrame();
  ~CMainFrame() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  // Marks and documents.
  void ClearExecutionMarkers();
  // Asks the message loop for an idle pass (command states of the bars):
  // the debugger's and the build's reports arrive as messages sent from
  // other threads, which by themselves start none.
  void RequestIdleUpdate();
  void PrepareSourceViews();
  // Asks the debugger for the value and queues the request in the Variable bar.
  void RequestWatchValue(const char* expression, HTREEITEM node);
  const char* GetSourceLineText(const char* fileName, int line);
  // Where a missing file may be made (empty) when a place in it is opened:
  // anywhere (a file of the project), or only inside the project's folder
  // (a name read from output, which any program may have printed).
  enum class MissingFileMade { kAnywhere, kInsideProjectOnly };
  CView* OpenFileAtLine(const char* path, int line, MissingFileMade made = MissingFileMade::kAnywhere);
  // A file opened from the project tree (Enter, a double click) takes the
  // keys: also the document already in front, also from a floating tree.
  void OpenFromProjectTree(const char* name);
  void MarkStopLine(const char* path, int line);
  void MarkStopAddress(const CAddr& address);
  void ShowStopLocation(const char* path, int line, const CAddr& address);
  void AddFileToProject(const char* path);
  void RemoveFileFromProject(const char* name);
  void GoToLineOrAddress(CView* view, DWORD number) override;
  CView* GetActiveMDIView();
  void OpenFileWithDialog();
  void ShowDisassembly();

  COutputControlBar& GetOutputBar() { return m_wndOutputBar; }
  CTextDisplayControlBar& GetCallStackBar() { return m_wndCallStackBar; }
  SECControlBar* GetProjectBar() { return m_pProjectBar.get(); }
  CVariableControlBar* GetVariableBar() { return m_pVariableBar.get(); }
  CVariableControlBar* GetRegistersBar() { return m_pRegistersBar.get(); }
  CStatusBar& GetStatusBar() { return m_wndStatusBar; }
  SECCustomToolBar& GetToolBar() { return m_wndToolBar; }
  CRecentFileList* GetRecentProjects() { return m_pRecentProjects.get(); }
  BOOL GetDocumentTabs() const { return m_bDocumentTabs; }

  BOOL m_bSessionActive = FALSE;
  int m_nBuildsEnded = 0;  // builds whose closing line stands in the Build pane
  CDisview0Doc* m_pDisassemblyDoc = nullptr;
  // Closes the disassembly window, if it is open.
  void CloseDisassembly();
  WORD m_nUntitled = 1;

  // ---- Project commands, builds, settings and installs. ----
  // The project side owns this block and app/main_frame_project.cpp.
  void OnMake();
  void OnBuildAll();
  DWORD StartMakeProcess(const char* commandLine);
  void OnProjectSettings();
  void OnInstall();
  WORD RunInstallationFile();
  WORD InstallDebugKernel();
  void OnOpenProject();
  void OnInsertFileIntoProject();
  void OnCloseProject();
  void OnNewProject();
  void OnRecentProject(UINT nID);  // 32808..32811: entry nID - 32808
  void OpenProjectFile(const char* path);
  BOOL CanCloseProject();
  // The project bar: created by the frame's creation, owned by the frame.
  SECControlBar* NewProjectBar();
  // Adds a file's item to the project tree.
  void AddProjectTreeItem(ProjectFileGroup group, const char* name);
  CMakeProcess* m_pMakeProcess = nullptr;
  BOOL m_bProjectBarWasVisible = TRUE;
  // Deletes the build process (the frame's destruction calls it).
  void DeleteBuildProcess();
  // True while a build tool runs or its output is still coming.
  bool BuildRunning();
  // Ends a running build and says so in the Build pane.
  void EndBuild();
  // Empties the Build pane when another project opens or is made.
  void ClearPreviousBuildOutput();
  // The tree of the project bar, or null before the bar exists.
  CProjectTree* GetProjectTree();
  // Fills the tree from g_project: root EXE, sources, headers, libraries,
  // object files and the installation file.
  void FillProjectTree();
  void Build(BuildKind kind);
  void BuildPascalProject();
  bool ReportMissingBuildTool();
  // StartMakeProcess with the tool's output file and series (Pascal).
  DWORD StartBuildProcess(const char* commandLine, const BuildToolSetup& setup);
  // A Pascal build's compiler calls still to start, one when the call
  // before it ends (WM_BUILD_NEXT_CALL), and how they start.
  std::deque<std::string> m_pendingBuildCalls;
  BuildToolSetup m_pendingBuildSetup;
  // The two halves of CanCloseProject: the questions (FALSE: cancelled),
  // then forgetting the project file.
  BOOL AskCloseProject();
  void DropProject();
  // Each open document's save question, before anything is closed; FALSE
  // when one was cancelled. The answers are final: no document asks again.
  BOOL AskSaveDocuments();
  // The list takes the lines of the files as saved on disk for every open
  // document whose edits stay unsaved (CMirt2Doc::ListBreakpointsAsSaved).
  void ListBreakpointsAsSaved();
  // Marks every breakpoint of g_breakpointList in the open source views.
  void MarkProjectBreakpoints();
  // New Project after its dialog: the project from the environment's
  // template, its folder, its main source. FALSE when nothing was made.
  BOOL CreateNewProject(const NewProjectValues& values);
  // After a New Project that failed: no project open, the program's folder current.
  void AbandonNewProject();
  // A new project joins the recent list when made; closed without ever
  // having been saved, its file does not exist and it leaves the list.
  void ForgetUnsavedNewProject();
  CString m_newProjectEntry;  // its entry in the recent list, until closed
  // ---- End of the project side's block. ----

  // ---- Debug sessions and their commands (main_frame_debug.cpp). ----
  // Starts a session on the program; TRUE when it is up.
  BOOL StartDebugger(const char* path, int* pSessionActive, int* pSpare, DWORD startFlag);
  // The board's stop handshake and the debug bars' bookkeeping.
  void StopDebugSession();
  CDebugSession& DebugSession() { return m_debugSession; }
  // Deletes the current debugger: the session is over.
  void DeleteDebugger();
  void OnDebugStart();
  void OnDebugGo();
  void OnDebugTraceInto();
  void OnDebugStepOver();
  void OnDebugStepOut();
  void OnDebugBreak();
  void OnDebugEnd();
  void OnDebugSetIP();
  void OnDebugRunToCursor();
  // The caret of the active view: a source line or, in the disassembly, an
  // instruction's address (none on an unlisted line or another view).
  struct CaretPlace {
    enum class Kind { kNone, kLine, kAddress } kind = Kind::kNone;
    CString file;
    int line = 0;
    DWORD address = 0;
  };
  CaretPlace ActiveCaretPlace();
  void OnDebugReset();
  void OnDebugWatchExpression();
  void OnDebugIOPorts();
  void OnDebugOpenDebugee();
  void OnDebugNothing() {}
  void OnEditBreakpoints();

  // Frame messages.
  LRESULT OnOutputText(WPARAM wParam, LPARAM lParam);
  LRESULT OnDebuggingFinished(WPARAM wParam, LPARAM lParam);
  LRESULT OnCallStackText(WPARAM wParam, LPARAM lParam);
  LRESULT OnStopLocation(WPARAM wParam, LPARAM lParam);
  LRESULT OnWatchValue(WPARAM wParam, LPARAM lParam);
  LRESULT OnRegisterText(WPARAM wParam, LPARAM lParam);
  // A board tool wrote the target's memory: the watches read again.
  LRESULT OnTargetMemoryWritten(WPARAM wParam, LPARAM lParam);
  LRESULT OnProgramEnd(WPARAM wParam, LPARAM lParam);
  LRESULT OnWatchSelection(WPARAM wParam, LPARAM lParam);
  LRESULT OnDisassemblyUpdate(WPARAM wParam, LPARAM lParam);
  LRESULT OnDebugErrorRequest(WPARAM wParam, LPARAM lParam);
  LRESULT OnRunToCursor(WPARAM wParam, LPARAM lParam);
  LRESULT OnKernelNoAnswer(WPARAM wParam, LPARAM lParam);
  LRESULT OnBuildOk(WPARAM wParam, LPARAM lParam);
  LRESULT OnBuildUpToDate(WPARAM wParam, LPARAM lParam);
  LRESULT OnBuildFailed(WPARAM wParam, LPARAM lParam);
  LRESULT OnBuildNextCall(WPARAM wParam, LPARAM lParam);
  LRESULT OnSystemCrashed(WPARAM wParam, LPARAM lParam);
  // gdb's answer to a breakpoint: the mark moves to the line gdb chose, or
  // goes (with the list's entry) when gdb set none, and the user is told.
  LRESULT OnBreakpointAnswer(WPARAM wParam, LPARAM lParam);
  // A stop where no source shows: no arrow, the place told, the call
  // stack and the watches asked again.
  LRESULT OnStopWithoutSource(WPARAM wParam, LPARAM lParam);
  LRESULT OnAssignRefused(WPARAM wParam, LPARAM lParam);
  // Boxes the debugger's reports asked for, shown once the reader that
  // sent them runs on (a box it waited for would hold its answers).
  LRESULT OnShowToldBoxes(WPARAM wParam, LPARAM lParam);
  void TellInBox(const std::string& text);
  // Asks the session for what a stop changes: the call stack, the
  // registers and the watches.
  void RefreshAfterStop();
  std::vector<std::string> m_toldBoxes;

  // Window and command handlers.
  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  // While a session lives: a debugger that leaves a command unanswered
  // for kNoAnswerMs is named in the Debug pane and the status bar, with
  // the way out (Shift+F5).
  void OnTimer(UINT_PTR nIDEvent);
  static constexpr UINT_PTR kNoAnswerTimer = 7201;
  static constexpr DWORD kNoAnswerMs = 10000;
  static constexpr const char* kNoAnswerText =
      "The debugger does not answer (10 seconds without a reply). End Debugging (Shift+F5) ends the session.";
  BOOL m_bNoAnswerTold = FALSE;
  // The session's end takes the debugger's silence or answer off the status bar.
  void TakeBackNoAnswer();
  void OnClose();
  // The end of the session (main_frame_end_session.cpp): the query asks
  // the close's questions (documents, then the project); the end writes
  // what the close writes and, when nobody was asked (ENDSESSION_CRITICAL),
  // keeps every unsaved text in a recovery file.
  LRESULT OnQueryEndSessionAsk(WPARAM wParam, LPARAM lParam);
  LRESULT OnEndSessionSave(WPARAM wParam, LPARAM lParam);
  void OnDropFiles(HDROP hDropInfo);
  void OnFileNew();
  void OnFileOpen();
  void OnGoTo();
  void OnHelp();
  void OnOptions();
  void OnCloseAll();
  void OnDeleteLine();
  void OnUpdateClipboard(CCmdUI* pCmdUI);
  void OnViewProjectTree();
  void OnViewCallStack();
  void OnViewOutput();
  void OnViewVariables();
  void OnViewDisassembly();
  void OnViewMemory();
  void OnViewRegisters();
  void OnViewToolBar();
  void OnViewStatusBar();
  void OnViewDocumentTabs();
  void OnUpdateCommand(CCmdUI* pCmdUI);
  // The project, session and bars as the command rules read them.
  CommandContext CurrentCommandContext();
  // True when the command's rule enables it now (a key may reach a
  // command its menu shows greyed).
  bool CommandEnabledNow(UINT id);
  // A greyed command's reason in place of its prompt.
  void GetMessageString(UINT nID, CString& rMessage) const override;
  void OnUpdateCommandRange(CCmdUI* pCmdUI, UINT) { OnUpdateCommand(pCmdUI); }
  // F6 and Shift+F6: the keys to the next or the previous pane that takes
  // input (the document, the project tree, the Build and Debug panes, the
  // watch windows, the call stack), each while it is shown.
  void OnNextPane();
  void OnPrevPane();
  // The keys to the project tree, when its bar is shown (the project's
  // item selected when none is).
  void FocusProjectTree();
  // The keys to the document in front when the window that had them went
  // (a bar hidden at a session's end), or is `hiding` (a bar the View
  // command hides).
  void KeysToViewWhenLost(CControlBar* hiding = nullptr);
  void OnUpdateLinePane(CCmdUI* pCmdUI);
  // The line pane shows a source view's line (cleared once no document is open).
  BOOL m_bLinePaneShowsLine = FALSE;

 protected:
  void AppendBuildResult(const char* text);
  void CopyPascalOutput();
  void SavePlacement();
  // Placement, bar states, open files and project, as the close saves them.
  void SaveCloseState();
  BOOL CreateBars();
  // Gives the status bar's line pane room for the widest line it shows.
  void WidenLinePane();
  void ApplyBarVisibility();
  // The bar layout of the last close, when one was saved.
  void LoadSavedBarLayout();
  void ToggleBar(CControlBar* bar);
  // The modified documents' and the project's unsaved work, kept without
  // asking.
  void KeepUnsavedWork();
  void KeepUnsavedProject();

  CStatusBar m_wndStatusBar;
  // Customises the tool bar (Alt+drag of a button) and keeps its buttons
  // in the saved layout; outlives the bars.
  std::unique_ptr<SECToolBarManager> m_pToolBarManager;
  SECCustomToolBar m_wndToolBar;
  COutputControlBar m_wndOutputBar;
  std::unique_ptr<CVariableControlBar> m_pVariableBar;
  CTextDisplayControlBar m_wndCallStackBar;
  std::unique_ptr<CVariableControlBar> m_pRegistersBar;
  std::unique_ptr<SECControlBar> m_pProjectBar;
  std::unique_ptr<CRecentFileList> m_pRecentProjects;
  BOOL m_bDocumentTabs = TRUE;
  CFrameSessionPort m_sessionPort{*this};
  CDebugSession m_debugSession{m_sessionPort};
  CSessionSourcePort m_sourcePort;

  DECLARE_MESSAGE_MAP()

 private:
  // The program of the project: "<project folder>/<executable>".
  CString ProjectProgramPath() const;
  // Marks the session up: the source views reach its debugger.
  void SessionStarted();
  // Empties the Value cells of the Variable and Registers bars and the
  // call stack, before a session starts.
  void ForgetSessionValues();
  // A pane the keys may go to, and its tab in the output bar (-1: none).
  struct KeyPane {
    HWND window;
    int outputTab;
  };
  std::vector<KeyPane> KeyPanes();
  void MoveKeysToPane(int step);
  // Trace Into and Step Over: a session first when there is none.
  // `id` is the command's, whose rule a key may not have asked.
  void StepCommand(UINT id, int (CDebugger::*step)(uint8_t));
};

extern CMainFrame* g_pMainFrame;
