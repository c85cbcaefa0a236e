/*
 * Implements the IDE's main MDI frame. It creates and docks the output, call stack, registers,
 * variable, project and tool bars and the status bar, restores the saved window placement and bar
 * layout, and routes the debugger's, build's and views' private messages and the menu commands to
 * its handlers. Creation runs PreCreateWindow, which applies a saved placement, and then OnCreate,
 * which builds the bars before loading their saved layout and applying the app's visibility flags.
 * Closing asks about the project and the documents first, then saves placement, layout and open
 * files in one registry batch before dropping the project. The recent-project list is read at
 * construction and written back at destruction.
 */
#include "app/shell/main_frame.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include "app/shell/help_topics.h"

#include "app/shell/command_ids.h"
#include "app/shell/debug_state_report.h"
#include "app/shell/document_state_report.h"
#include "project/project_data.h"
#include "app/shell/frame_messages.h"
#include "app/shell/mirt2_app.h"
#include "app/shell/placement_text.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/profile_entry.h"
#include "platform/sys/registry.h"
#include "platform/ui/help.h"

IMPLEMENT_DYNAMIC(CMainFrame, SECWorkbook)

CMainFrame* g_pMainFrame = nullptr;

// Routes the debugger's and build's private messages, the frame's own WM_SHOW_TOLD_BOXES and
// WM_BUILD_NEXT_CALL, window events and menu commands to their handlers; all three update-UI
// ranges go to OnUpdateCommandRange.
BEGIN_MESSAGE_MAP(CMainFrame, SECWorkbook)
ON_MESSAGE(WM_OUTPUT_TEXT, OnOutputText)
ON_MESSAGE(WM_DEBUG_FINISHED, OnDebuggingFinished)
ON_MESSAGE(WM_CALLSTACK_TEXT, OnCallStackText)
ON_MESSAGE(WM_STOP_LOCATION, OnStopLocation)
ON_MESSAGE(WM_WATCH_VALUE, OnWatchValue)
ON_MESSAGE(WM_REGISTER_TEXT, OnRegisterText)
ON_MESSAGE(WM_TARGET_MEMORY_WRITTEN, OnTargetMemoryWritten)
ON_MESSAGE(WM_PROGRAM_END, OnProgramEnd)
ON_MESSAGE(WM_WATCH_SELECTION, OnWatchSelection)
ON_MESSAGE(WM_DISASSEMBLY_UPDATE, OnDisassemblyUpdate)
ON_MESSAGE(WM_DEBUG_ERROR_REQUEST, OnDebugErrorRequest)
ON_MESSAGE(WM_RUN_TO_CURSOR, OnRunToCursor)
ON_MESSAGE(WM_KERNEL_NO_ANSWER, OnKernelNoAnswer)
ON_MESSAGE(WM_BUILD_OK, OnBuildOk)
ON_MESSAGE(WM_BUILD_UP_TO_DATE, OnBuildUpToDate)
ON_MESSAGE(WM_BUILD_FAILED, OnBuildFailed)
ON_MESSAGE(WM_BUILD_NEXT_CALL, OnBuildNextCall)
ON_MESSAGE(WM_SYSTEM_CRASHED, OnSystemCrashed)
ON_MESSAGE(WM_BREAKPOINT_ANSWER, OnBreakpointAnswer)
ON_MESSAGE(WM_STOP_WITHOUT_SOURCE, OnStopWithoutSource)
ON_MESSAGE(WM_ASSIGN_REFUSED, OnAssignRefused)
ON_MESSAGE(WM_SHOW_TOLD_BOXES, OnShowToldBoxes)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_TIMER()
ON_MESSAGE(WM_QUERYENDSESSION, OnQueryEndSessionAsk)
ON_MESSAGE(WM_ENDSESSION, OnEndSessionSave)
ON_WM_DROPFILES()
ON_COMMAND(ID_APP_EXIT, OnClose)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_EDIT_GOTO, OnGoTo)
ON_COMMAND(ID_HELP_MIRT, OnHelp)
ON_COMMAND(ID_OPTIONS, OnOptions)
ON_COMMAND(ID_FILE_CLOSE_ALL, OnCloseAll)
ON_COMMAND(ID_EDIT_DELETE_LINE, OnDeleteLine)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateClipboard)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateClipboard)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateClipboard)
ON_COMMAND(ID_NEXT_PANE, OnNextPane)
ON_COMMAND(ID_PREV_PANE, OnPrevPane)
ON_COMMAND(ID_VIEW_PROJECT_TREE, OnViewProjectTree)
ON_COMMAND(ID_VIEW_CALLSTACK, OnViewCallStack)
ON_COMMAND(ID_VIEW_OUTPUT, OnViewOutput)
ON_COMMAND(ID_VIEW_VARIABLES, OnViewVariables)
ON_COMMAND(ID_VIEW_DISASSEMBLY, OnViewDisassembly)
ON_COMMAND(ID_VIEW_MEMORY, OnViewMemory)
ON_COMMAND(ID_VIEW_REGISTERS, OnViewRegisters)
ON_COMMAND(ID_VIEW_TOOLBAR, OnViewToolBar)
ON_COMMAND(ID_VIEW_STATUS_BAR, OnViewStatusBar)
ON_COMMAND(ID_VIEW_DOCUMENT_TABS, OnViewDocumentTabs)
ON_COMMAND(ID_PROJECT_MAKE, OnMake)
ON_COMMAND(ID_PROJECT_BUILD_ALL, OnBuildAll)
ON_COMMAND(ID_PROJECT_SETTINGS, OnProjectSettings)
ON_COMMAND(ID_PROJECT_INSTALL, OnInstall)
ON_COMMAND(ID_PROJECT_OPEN, OnOpenProject)
ON_COMMAND(ID_PROJECT_INSERT_FILE, OnInsertFileIntoProject)
ON_COMMAND(ID_PROJECT_CLOSE, OnCloseProject)
ON_COMMAND(ID_PROJECT_NEW, OnNewProject)
ON_COMMAND(ID_DEBUG_START, OnDebugStart)
ON_COMMAND(ID_DEBUG_GO, OnDebugGo)
ON_COMMAND(ID_DEBUG_TRACE_INTO, OnDebugTraceInto)
ON_COMMAND(ID_DEBUG_STEP_OVER, OnDebugStepOver)
ON_COMMAND(ID_DEBUG_STEP_OUT, OnDebugStepOut)
ON_COMMAND(ID_DEBUG_BREAK, OnDebugBreak)
ON_COMMAND(ID_DEBUG_END, OnDebugEnd)
ON_COMMAND(ID_DEBUG_SET_IP, OnDebugSetIP)
ON_COMMAND(ID_DEBUG_RUN_TO_CURSOR, OnDebugRunToCursor)
ON_COMMAND(ID_DEBUG_RESET, OnDebugReset)
ON_COMMAND(ID_DEBUG_WATCH_EXPRESSION, OnDebugWatchExpression)
ON_COMMAND(ID_DEBUG_IO_PORTS, OnDebugIOPorts)
ON_COMMAND(ID_DEBUG_OPEN_DEBUGEE, OnDebugOpenDebugee)
ON_COMMAND(ID_DEBUG_NOTHING, OnDebugNothing)
ON_COMMAND(ID_DEBUG_EDIT_BREAKPOINTS, OnEditBreakpoints)
ON_COMMAND_RANGE(ID_RECENT_PROJECT_FIRST, ID_RECENT_PROJECT_LAST, OnRecentProject)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_LINE, OnUpdateLinePane)
ON_UPDATE_COMMAND_UI_RANGE(32771, 32831, OnUpdateCommandRange)
ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_SAVE, ID_FILE_PRINT_PREVIEW, OnUpdateCommandRange)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnUpdateCommandRange)
END_MESSAGE_MAP()

namespace {

// Status bar: message, line pane, OVR, CAPS, NUM, SCRL.
constexpr UINT kMainFrameIndicators[] = {ID_SEPARATOR,      ID_INDICATOR_LINE, ID_INDICATOR_OVR,
                                         ID_INDICATOR_CAPS, ID_INDICATOR_NUM,  ID_INDICATOR_SCRL};
// Index of ID_INDICATOR_LINE in kMainFrameIndicators, used for the line pane's text and width.
constexpr int kMainFrameLinePane = 1;
// The widest text the line pane shows: a line of a file of millions of lines.
constexpr const char* kWidestLinePaneText = "L: 8888888";
constexpr DWORD kMainFrameBarExStyle = 0xF31;
constexpr DWORD kMainFrameSideBarStyle =
    WS_CHILD | WS_VISIBLE | CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC;
// The dock share and the length the right-hand bars are docked with; the project bar uses its own
// length instead.
constexpr float kMainFrameSideShare = 0.33f;
constexpr int kMainFrameSideLength = 200;
constexpr int kMainFrameProjectLength = 150;
// Profile section the recent project list is read from and written to.
constexpr const char* kMainFrameRecentSection = "Recent Project List";

// The smallest main window a placement may give: room for the menu, the
// tool bar and a few lines of text.
constexpr SIZE kMainFrameMinimumSize{320, 240};

// The saved placement moved by the work area's origin and kept below the
// screen's right and bottom edge. One that is empty, absurd or off the
// desktop leaves the default placement.
void PlaceFromSaved(const RECT& saved, CREATESTRUCT& cs) {
  // With a saved rectangle of {10, 20, 810, 620} and a work area starting at (0, 40), the frame
  // becomes {10, 60, 810, 660}. On a 1920-wide screen with 32-pixel icons, x is capped at 1888,
  // while the width stays unchanged.
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const int64_t width = int64_t{saved.right} - saved.left, height = int64_t{saved.bottom} - saved.top;
  const int64_t x = std::min<int64_t>(int64_t{saved.left} + work.left,
                                      GetSystemMetrics(SM_CXSCREEN) - GetSystemMetrics(SM_CXICON));
  const int64_t y = std::min<int64_t>(int64_t{saved.top} + work.top,
                                      GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYICON));
  // Sums are done in 64 bits, and any corner outside LONG's range leaves the default placement, so
  // a huge saved rectangle cannot overflow the conversion below.
  constexpr int64_t kLongLimit = std::numeric_limits<LONG>::max();
  for (int64_t v : {x, y, x + width, y + height})
    if (v < -kLongLimit || v > kLongLimit) return;
  const RECT frame{LONG(x), LONG(y), LONG(x + width), LONG(y + height)};
  const int desktopX = GetSystemMetrics(SM_XVIRTUALSCREEN), desktopY = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const RECT desktop{desktopX, desktopY, desktopX + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                     desktopY + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  // IsUsablePlacement judges the moved rectangle against the whole virtual desktop and the minimum
  // size; when it refuses, cs keeps the default placement.
  if (!IsUsablePlacement(frame, desktop, kMainFrameMinimumSize)) return;
  cs.x = frame.left;
  cs.y = frame.top;
  cs.cx = frame.right - frame.left;
  cs.cy = frame.bottom - frame.top;
}

}  // namespace

// Recent projects take command ids from ID_RECENT_PROJECT_FIRST and entries named project1,
// project2 and so on in kMainFrameRecentSection. There are four entries, each shown at most 30
// characters wide.
CMainFrame::CMainFrame()
    : m_pRecentProjects(std::make_unique<CRecentFileList>(ID_RECENT_PROJECT_FIRST, kMainFrameRecentSection,
                                                          "project%d", 4, 30)) {
  m_pRecentProjects->ReadList();
}

// Runs in this order: the debugger goes first, then the running build, then the build process, and
// the recent project list is written last. g_pMainFrame is cleared only when it still names this
// frame.
CMainFrame::~CMainFrame() {
  DeleteDebugger();
  // A build still running would go on without the IDE.
  EndBuild();
  DeleteBuildProcess();
  m_pRecentProjects->WriteList();
  if (g_pMainFrame == this) g_pMainFrame = nullptr;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // The saved rectangle is used only when it parses; otherwise the framework's default position
  // stands. The window is always created maximized.
  CString text = AfxGetApp()->GetProfileString(kWindowSizeSection, "Rect");
  AfxGetApp()->GetProfileInt(kWindowSizeSection, "status", 0);
  RECT rect{};
  if (ParsePlacementRect(text, rect)) PlaceFromSaved(rect, cs);
  cs.style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | WS_MAXIMIZE;
  return SECWorkbook::PreCreateWindow(cs);
}

// Order matters here. The bar manager must exist before CreateBars hands it to the tool bar. The
// saved layout is loaded before ApplyBarVisibility, so the app's flags win. A project named at
// start is opened last.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  m_bSessionActive = FALSE;
  if (SECWorkbook::OnCreate(lpCreateStruct) == -1) return -1;
  EnableDocking(CBRS_ALIGN_ANY);
  m_pToolBarManager = std::make_unique<SECToolBarManager>(this);
  SetControlBarManager(m_pToolBarManager.get());
  // Any bar that fails to create aborts the window, since -1 tells the framework creation failed.
  if (!CreateBars()) return -1;
  LoadSavedBarLayout();
  ApplyBarVisibility();
  AddDebugStateReport();
  AddDocumentStateReport();
  DragAcceptFiles(TRUE);
  CMirt2App* app = GetMirt2App();
  if (app && !app->m_projectToOpen.IsEmpty()) {
    OpenProjectFile(app->m_projectToOpen);
    // Once the project is open, its bar is hidden if the app's flag for it is off.
    if (!app->m_barVisible[kBarProject]) ShowControlBar(m_pProjectBar.get(), FALSE, FALSE);
  }
  return 0;
}

// Creates each bar and docks it: the output bar at the bottom, the call stack, registers and
// variable bars on the right, the tool bar at the top and the project bar on the left. The first
// failure returns FALSE.
BOOL CMainFrame::CreateBars() {
  if (!m_wndOutputBar.Create(
          this, "Output Window",
          WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC,
          kMainFrameBarExStyle, ID_OUTPUT_BAR))
    return FALSE;
  m_wndOutputBar.GetBuildPane().SetOwner(this);
  m_wndOutputBar.EnableDocking(CBRS_ALIGN_ANY);
  DockControlBarEx(&m_wndOutputBar, AFX_IDW_DOCKBAR_BOTTOM, 0, 0, 0.25f, kMainFrameSideLength);

  if (!m_wndCallStackBar.Create(this, "Call Stack", kMainFrameSideBarStyle, kMainFrameBarExStyle,
                                ID_CALLSTACK_BAR))
    return FALSE;
  m_wndCallStackBar.EnableDocking(CBRS_ALIGN_ANY);
  DockControlBarEx(&m_wndCallStackBar, AFX_IDW_DOCKBAR_RIGHT, 0, 0, kMainFrameSideShare,
                   kMainFrameSideLength);

  // The watch bars: named "Register" and "Variable" for their settings.
  m_pRegistersBar = std::make_unique<CVariableControlBar>(WatchRefresh::kNone, WatchAssign::kRegisters);
  m_pRegistersBar->SetName("Register");
  if (!m_pRegistersBar->Create(this, "Registers", kMainFrameSideBarStyle, kMainFrameBarExStyle,
                               ID_REGISTERS_BAR))
    return FALSE;
  m_pRegistersBar->EnableDocking(CBRS_ALIGN_ANY);
  DockControlBarEx(m_pRegistersBar.get(), AFX_IDW_DOCKBAR_RIGHT, 0, 0, kMainFrameSideShare,
                   kMainFrameSideLength);
  // Unlike the registers bar, which has no refresh and assigns through the registers, this bar
  // refreshes after an edit and assigns through the evaluator.
  m_pVariableBar = std::make_unique<CVariableControlBar>(WatchRefresh::kAfterEdit, WatchAssign::kEvaluator);
  m_pVariableBar->SetName("Variable");
  if (!m_pVariableBar->Create(this, "Variable Window", kMainFrameSideBarStyle, kMainFrameBarExStyle,
                              ID_VARIABLE_BAR))
    return FALSE;
  m_pVariableBar->EnableDocking(CBRS_ALIGN_ANY);
  DockControlBarEx(m_pVariableBar.get(), AFX_IDW_DOCKBAR_RIGHT, 0, 0, kMainFrameSideShare,
                   kMainFrameSideLength);

  // The pane count is taken from the indicator array, giving six panes.
  if (!m_wndStatusBar.Create(this) ||
      !m_wndStatusBar.SetIndicators(kMainFrameIndicators, static_cast<int>(std::size(kMainFrameIndicators))))
    return FALSE;
  // Runs after SetIndicators, because the line pane's info exists only from then on.
  WidenLinePane();
  m_wndStatusBar.SetPaneText(kMainFrameLinePane, "bla");
  // Laid out first, so it keeps the bottom edge below the docked bars.
  ::SetWindowPos(m_wndStatusBar.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  // The manager and its bitmap manager are set before Create.
  m_wndToolBar.SetManager(m_pToolBarManager.get());
  m_wndToolBar.SetBmpMgr(m_pToolBarManager->GetBmpMgr());
  if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
      !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
    return FALSE;
  m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndToolBar);

  m_pProjectBar.reset(NewProjectBar());
  if (!m_pProjectBar || !m_pProjectBar->Create(this, "Project Window", kMainFrameSideBarStyle,
                                               kMainFrameBarExStyle, ID_PROJECT_BAR))
    return FALSE;
  m_pProjectBar->EnableDocking(CBRS_ALIGN_ANY);
  // The project bar takes the whole share of the left dock row.
  DockControlBarEx(m_pProjectBar.get(), AFX_IDW_DOCKBAR_LEFT, 0, 0, 1.0f, kMainFrameProjectLength);
  return TRUE;
}

// Measures kWidestLinePaneText in the status bar's own font and widens the line pane to fit; a
// pane that is already wider keeps its width. The old font is put back before the DC is released.
void CMainFrame::WidenLinePane() {
  CClientDC dc(&m_wndStatusBar);
  CFont* old = dc.SelectObject(m_wndStatusBar.GetFont());
  const int widest = dc.GetTextExtent(kWidestLinePaneText).cx;
  dc.SelectObject(old);
  UINT id = 0, style = 0;
  int width = 0;
  m_wndStatusBar.GetPaneInfo(kMainFrameLinePane, id, style, width);
  if (widest > width) m_wndStatusBar.SetPaneInfo(kMainFrameLinePane, id, style, widest);
}

void CMainFrame::LoadSavedBarLayout() {
  CString summary(kBarLayoutProfile);
  summary += "-Summary";
  // A count of another kind is damaged, not missing: the layout's reader
  // names it and counts the bars' records.
  const bool counted = AfxGetApp()->GetProfileInt(summary, "Bars", 0) > 0;
  // A Bars value of 3 loads the layout. Bars stored as text reads as 0 but still exists, so it
  // loads too. No Bars entry at all keeps the default docking.
  if (counted || plat::KindOfProfileEntry(summary, "Bars") != plat::ProfileEntryKind::kNone)
    LoadBarState(kBarLayoutProfile);
}

// Without an app object, the status, tool and output bars stay shown and document tabs are on. The
// project, call stack, registers and variable bars are hidden at start, whatever the saved layout
// said.
void CMainFrame::ApplyBarVisibility() {
  CMirt2App* app = GetMirt2App();
  const BOOL* visible = app ? app->m_barVisible : nullptr;
  if (visible && !visible[kBarStatusBar]) ShowControlBar(&m_wndStatusBar, FALSE, FALSE);
  if (visible && !visible[kBarToolBar]) ShowControlBar(&m_wndToolBar, FALSE, FALSE);
  if (visible && !visible[kBarOutput]) ShowControlBar(&m_wndOutputBar, FALSE, FALSE);
  m_bDocumentTabs = visible ? visible[kBarDocumentTabs] : TRUE;
  SetWorkbookMode(m_bDocumentTabs);
  ShowControlBar(m_pProjectBar.get(), FALSE, FALSE);
  ShowControlBar(&m_wndCallStackBar, FALSE, FALSE);
  ShowControlBar(m_pRegistersBar.get(), FALSE, FALSE);
  ShowControlBar(m_pVariableBar.get(), FALSE, FALSE);
}

void CMainFrame::SavePlacement() {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  // rcNormalPosition is the restored rectangle even while the window is maximized; showCmd is
  // stored under "status".
  GetWindowPlacement(&placement);
  AfxGetApp()->WriteProfileString(kWindowSizeSection, "Rect",
                                  FormatPlacementRect(placement.rcNormalPosition));
  AfxGetApp()->WriteProfileInt(kWindowSizeSection, "status", static_cast<int>(placement.showCmd));
}

void CMainFrame::OnClose() {
  // The documents' questions come before the project's breakpoints are
  // saved: the list holds the lines of the files as the answers leave them.
  // What the next start opens is written after the answers too: a project
  // answered No that was never saved is not there to be opened, and Cancel
  // writes nothing.
  if (!AskCloseProject() || !AskSaveDocuments()) return;
  {
    // The batch spans only SaveCloseState's writes and ends before the project is dropped.
    plat::RegistryWriteBatch batch;
    SaveCloseState();
  }
  // Runs only after SaveCloseState, so the project is still open when SaveOpenProject runs.
  DropProject();
  SECWorkbook::OnClose();
}

// The bars' current visibility is copied into the app before the app saves. The layout is stored
// under kBarLayoutProfile, which LoadSavedBarLayout reads on the next start.
void CMainFrame::SaveCloseState() {
  SavePlacement();
  SaveBarState(kBarLayoutProfile);
  if (CMirt2App* app = GetMirt2App()) {
    app->m_barVisible[kBarOutput] = m_wndOutputBar.IsWindowVisible();
    app->m_barVisible[kBarToolBar] = m_wndToolBar.IsWindowVisible();
    app->m_barVisible[kBarStatusBar] = m_wndStatusBar.IsWindowVisible();
    app->m_barVisible[kBarDocumentTabs] = m_bDocumentTabs;
    app->SaveOpenFiles();
    app->SaveOpenProject();
  }
}

void CMainFrame::OnDropFiles(HDROP hDropInfo) {
  // An index of 0xFFFFFFFF makes DragQueryFile return the number of dropped files.
  UINT count = DragQueryFile(hDropInfo, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    char path[MAX_PATH] = {};
    DragQueryFile(hDropInfo, i, path, MAX_PATH);
    // Each dropped file is opened through the application's OpenDocumentFile, in drop order.
    AfxGetApp()->OpenDocumentFile(path);
  }
  // Releases the drop's memory once all the paths are read.
  DragFinish(hDropInfo);
}

void CMainFrame::OnFileNew() {
  CMirt2App* app = GetMirt2App();
  // Does nothing without an app or source template, or when the template makes no document. The
  // counter advances only after a document is made, so with m_nUntitled at 3 the new one is titled
  // "untitled 3" and the next "untitled 4".
  if (!app || !app->m_pSourceTemplate) return;
  CDocument* doc = app->m_pSourceTemplate->OpenDocumentFile(nullptr);
  if (!doc) return;
  CString title;
  title.Format("untitled %d", static_cast<int>(m_nUntitled));
  doc->SetTitle(title);
  ++m_nUntitled;
}

void CMainFrame::OnFileOpen() { OpenFileWithDialog(); }

void CMainFrame::OnHelp() {
  CMirt2App* app = GetMirt2App();
  // The help file is looked for in the program directory; without an app, the path starts at "/".
  // A failed HtmlHelp call shows a box.
  CString file = (app ? app->m_programDir : CString()) + "/" + kProgramHelpFile;
  if (!HtmlHelp(m_hWnd, file, HH_DISPLAY_TOPIC, 0))
    ::MessageBox(m_hWnd, "IE4 is necessary for help display", "Alert", MB_OK);
}

// Answers the update for Cut, Copy and Paste without touching their state, so the framework's
// no-handler check does not decide it.
void CMainFrame::OnUpdateClipboard(CCmdUI*) {}
