// The display probe: a small MDI program on the window layer, driven by the
// real-input tests. It has menus, an accelerator, a docked bar with a list
// box, a status bar, two documents whose views show typed text and keep a
// caret, a modal dialog with an edit, a list, a combo box, a check box
// and a "Browse..." button (Ctrl+G; Ctrl+B: with "Browse..." its default
// by DM_SETDEFID), the modeless find dialog (Ctrl+F), a message box
// (Ctrl+M) and a short note under a caption ("Interface cleared" in a box
// "Message", Ctrl+I; the same note under the caption "M", Ctrl+J), and the file dialog in the
// probe's own folder (Ctrl+O). Probe > Walk, and Find Next with a text of
// kBusyChanges, keep it busy a while after a window left screen area. It
// reports what it saw through the test hook:
//   view <hwnd> <text typed into it>
//   barlist <hwnd>
//   floatframe <hwnd of the floating bar's frame>
//   menuitem <n> <x> <y> <cx> <cy>   the menu bar's items on the screen
//   mdiactive <hwnd of the active MDI child>
//   commands <ids of the probe's commands run, in order>
//   dialogs <dialogs closed> <last result>
//   screen <cx> <cy> <work area left top right bottom>
//   status <the status bar's first pane>
//   dialogedit <the open dialog's edit text>
//   dialogcombo <the open dialog's combo selection> <its list's line height>
//   combolist <times the dialogs' combo list dropped> <times it closed>
//   dialogkeys <key presses in dialogs the application's PreTranslateMessage saw>
//   msgbox <message boxes closed> <last answer>
//   browsed <presses of the dialog's "Browse..." button>
//   finds <find dialog notes: Find Next> <closes>
//   busy-walks <busy times after a change of kBusyChanges>
//   outline <x> <y> <cx> <cy>   the outline drawn on the screen
//   images <bytes of the main frame's image> <of the desktop's>
//   grabbed <ms> <ms> <same>   with "--grabbed": see PostWhileGrabbed
// With "--bottom" the main frame stands with its menu bar near the
// screen's bottom.
#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "platform/afx/afx.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "platform/ui/afxctrl.h"
#include "platform/ui/afxdlg.h"
#include "platform/ui/caret.h"
#include "platform/ui/cdc.h"
#include "platform/ui/commdlg.h"
#include "platform/ui/menu.h"
#include "platform/ui/test_hook.h"
#include "platform/ui/wnd_obj.h"
#include "platform/ui/x_display.h"
#include "probe_ids.h"

namespace {

constexpr int kFloatX = 900;
constexpr int kFloatY = 120;
std::string g_commands;
int g_dialogsClosed = 0;
int g_dialogKeys = 0;
HWND g_dialog = nullptr;  // the open modal dialog
bool g_atBottom = false;
bool g_grabbed = false;
std::string g_grabbedReport;
constexpr int kBottomRoom = 40;  // screen rows below the menu bar with "--bottom"
INT_PTR g_lastResult = 0;
int g_messageBoxes = 0;
int g_lastAnswer = 0;
int g_browsed = 0;
int g_findNext = 0;
int g_findClosed = 0;
// Find Next with one of the texts of kBusyChanges changes a top-level
// window as the program may and then keeps the thread busy a while, as a
// long walk over a text after its dialog closed does.
constexpr auto kBusyTime = std::chrono::milliseconds(1500);
int g_busyWalks = 0;
RECT g_outline{};  // the outline drawn on the screen, empty when none
// How far the find dialog moves ("move"), and the floating bar's frame
// from the MDI area's corner ("bar-over").
constexpr int kMoveX = -160, kMoveY = 110;
constexpr int kOverInset = 16;
constexpr int kSoloWidth = 260, kSoloHeight = 180;  // the window of its own ("solo-over")
constexpr UINT_PTR kShowAgainTimer = 0x5107;        // "frame-blink" shows the frame again
constexpr UINT kShowAgainMs = 300;
int g_comboDrops = 0;
int g_comboCloseUps = 0;
const UINT g_findMessage = ::RegisterWindowMessage(FINDMSGSTRING);

std::string Hex(HWND h) {
  char s[24];
  std::snprintf(s, sizeof s, "%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(h)));
  return s;
}

class ProbeDoc : public CDocument {
  DECLARE_DYNCREATE(ProbeDoc)
};
IMPLEMENT_DYNCREATE(ProbeDoc, CDocument)

class ProbeView : public CView {
  DECLARE_DYNCREATE(ProbeView)
 public:
  std::string typed;
  void OnDraw(CDC* dc) override {
    std::string shown = "Typed: " + typed;
    dc->TextOut(4, 4, shown.c_str(), static_cast<int>(shown.size()));
  }
  void OnChar(UINT ch, UINT, UINT) {
    typed += static_cast<char>(ch);
    Invalidate();
  }
  void OnSetFocus(CWnd*) {
    ::CreateCaret(m_hWnd, nullptr, 2, 16);
    ::SetCaretPos(4, 22);
    ::ShowCaret(m_hWnd);
  }
  void OnKillFocus(CWnd*) { ::DestroyCaret(); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(ProbeView, CView)
BEGIN_MESSAGE_MAP(ProbeView, CView)
ON_WM_CHAR()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

class ProbeChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(ProbeChild)
};
IMPLEMENT_DYNCREATE(ProbeChild, CMDIChildWnd)

// A bar standing at the left with a list box filling it.
class ListBar : public CControlBar {
 public:
  CListBox list;
  BOOL CreateBar(CWnd* parent, UINT id, const char* title) {
    m_dwStyle = 0;
    if (!CWnd::Create(AfxControlBarClass(), title, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id))
      return FALSE;
    if (!list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY, CRect(0, 0, 110, 200), this,
                     IDC_BAR_LIST))
      return FALSE;
    for (int i = 0; i < 8; ++i) list.AddString(("Item " + std::to_string(i)).c_str());
    return TRUE;
  }
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override {
    if (bHorz) return CSize(bStretch ? 32767 : 200, 120);
    return CSize(120, bStretch ? 32767 : 200);
  }
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
  void OnSize(UINT, int cx, int cy) {
    if (list.m_hWnd) list.MoveWindow(4, 4, cx - 8, cy - 8);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ListBar, CControlBar)
ON_WM_SIZE()
END_MESSAGE_MAP()

enum class BrowseDefault { kNo, kYes };

class ProbeDialog : public CDialog {
 public:
  explicit ProbeDialog(BrowseDefault browse) : CDialog(IDD_PROBE), browse_(browse) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    g_dialog = m_hWnd;
    if (browse_ == BrowseDefault::kYes) SetDefID(IDC_PROBE_BROWSE);
    // The controls are filled by message: their window objects are plain CWnds.
    for (int i = 0; i < 20; ++i) {
      std::string line = "Line " + std::to_string(i);
      SendDlgItemMessage(IDC_PROBE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    for (const char* s : {"Red", "Green", "Blue", "Cyan", "Magenta"})
      SendDlgItemMessage(IDC_PROBE_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessage(IDC_PROBE_COMBO, CB_SETCURSEL, 0);
    return TRUE;
  }
  void OnBrowse() { ++g_browsed; }
  BOOL OnCommand(WPARAM wp, LPARAM lp) override {
    if (LOWORD(wp) == IDC_PROBE_COMBO && HIWORD(wp) == CBN_DROPDOWN) ++g_comboDrops;
    if (LOWORD(wp) == IDC_PROBE_COMBO && HIWORD(wp) == CBN_CLOSEUP) ++g_comboCloseUps;
    return CDialog::OnCommand(wp, lp);
  }

 private:
  BrowseDefault browse_;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ProbeDialog, CDialog)
ON_COMMAND(IDC_PROBE_BROWSE, OnBrowse)
END_MESSAGE_MAP()

class ProbeFrame : public CMDIFrameWnd {
 public:
  CStatusBar status;
  ListBar bar, floating;
  int OnCreate(LPCREATESTRUCT cs) {
    if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
    if (!status.Create(this) || !status.SetIndicators(indicators, 2)) return -1;
    if (!bar.CreateBar(this, IDW_PROBE_BAR, "List") || !floating.CreateBar(this, IDW_PROBE_FLOAT, "Float"))
      return -1;
    bar.EnableDocking(CBRS_ALIGN_ANY);
    floating.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    FloatControlBar(&floating, CPoint(kFloatX, kFloatY));
    return 0;
  }
  void Note(UINT id) { g_commands += (g_commands.empty() ? "" : ",") + std::to_string(id); }
  void OnAlpha() { Note(ID_PROBE_ALPHA); }
  void OnBeta() { Note(ID_PROBE_BETA); }
  void OnGamma() { Note(ID_PROBE_GAMMA); }
  void OnDelta() { Note(ID_PROBE_DELTA); }
  void OnEpsilon() { Note(ID_PROBE_EPSILON); }
  void OnEta() { Note(ID_PROBE_ETA); }
  void RunDialog(BrowseDefault browse) {
    ProbeDialog dlg(browse);
    g_lastResult = dlg.DoModal();
    g_dialog = nullptr;
    ++g_dialogsClosed;
  }
  void OnDialog() {
    Note(ID_PROBE_DIALOG);
    RunDialog(BrowseDefault::kNo);
  }
  void OnDialogBrowse() { RunDialog(BrowseDefault::kYes); }
  // Probe > Walk: the thread busy, as a long walk over a text started from
  // a menu is.
  void OnWalk() {
    std::this_thread::sleep_for(kBusyTime);
    ++g_busyWalks;
  }
  void OnFind() {
    // One hidden by a change above goes; a new one opens.
    if (find_ && ::IsWindow(find_) && ::IsWindowVisible(find_)) return;
    if (find_ && ::IsWindow(find_)) ::DestroyWindow(find_);
    find_ = nullptr;
    findWhat_[0] = 0;
    findRecord_ = FINDREPLACE{};
    findRecord_.lStructSize = sizeof findRecord_;
    findRecord_.hwndOwner = m_hWnd;
    findRecord_.lpstrFindWhat = findWhat_;
    findRecord_.wFindWhatLen = sizeof findWhat_;
    findRecord_.Flags = FR_DOWN;
    find_ = ::FindText(&findRecord_);
  }
  LRESULT OnFindNote(WPARAM, LPARAM) {
    if (findRecord_.Flags & FR_DIALOGTERM) {
      ++g_findClosed;
      find_ = nullptr;
    } else if (findRecord_.Flags & FR_FINDNEXT) {
      ++g_findNext;
      ChangeThenBusy(findWhat_);
    }
    return 0;
  }
  // Legend: the text found for, whether the thread stays busy after, what
  // is done to the find dialog or to the floating bar's frame.
  struct BusyChange {
    const char* text;
    bool busy;
    void (ProbeFrame::*change)();
  };
  void ChangeThenBusy(const std::string& text) {
    static constexpr BusyChange kBusyChanges[] = {
        {"busy", true, &ProbeFrame::CloseFind},
        {"hide", true, &ProbeFrame::HideFind},
        {"move", true, &ProbeFrame::MoveFind},
        {"shrink", true, &ProbeFrame::ShrinkFind},
        {"bar-over", false, &ProbeFrame::BarOver},
        {"bar-out", true, &ProbeFrame::BarOut},
        {"outline-on", false, &ProbeFrame::OutlineOn},
        {"outline-off", true, &ProbeFrame::OutlineOff},
        {"note", true, &ProbeFrame::AskNote},
        {"solo-over", false, &ProbeFrame::SoloOver},
        {"solo-minimise", true, &ProbeFrame::SoloMinimise},
        {"frame-blink", false, &ProbeFrame::FrameBlink},
        {"frame-minimise", false, &ProbeFrame::FrameMinimise},
    };
    for (const BusyChange& c : kBusyChanges) {
      if (text != c.text || !find_) continue;
      (this->*c.change)();
      if (!c.busy) return;
      std::this_thread::sleep_for(kBusyTime);
      ++g_busyWalks;
    }
  }
  void CloseFind() { ::SendMessage(find_, WM_COMMAND, IDCANCEL, 0); }
  void HideFind() { ::ShowWindow(find_, SW_HIDE); }
  void MoveFind() {
    RECT r{};
    ::GetWindowRect(find_, &r);
    ::SetWindowPos(find_, nullptr, r.left + kMoveX, r.top + kMoveY, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void ShrinkFind() {
    RECT r{};
    ::GetWindowRect(find_, &r);
    ::SetWindowPos(find_, nullptr, 0, 0, (r.right - r.left) / 2, (r.bottom - r.top) / 2,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Where a window of a size stands over the MDI area: in its bottom corner
  // farther from the find dialog.
  POINT CornerAwayFromFind(int cx, int cy) const {
    RECT area{}, find{};
    ::GetWindowRect(m_hWndMDIClient, &area);
    ::GetWindowRect(find_, &find);
    const bool findAtLeft = (find.left + find.right) / 2 < (area.left + area.right) / 2;
    return POINT{findAtLeft ? area.right - kOverInset - cx : area.left + kOverInset,
                 area.bottom - kOverInset - cy};
  }
  // The floating bar's frame over the MDI area, and the find dialog closed.
  void BarOver() {
    CFrameWnd* frame = floating.GetParentFrame();
    RECT bar{};
    ::GetWindowRect(frame->m_hWnd, &bar);
    const POINT at = CornerAwayFromFind(bar.right - bar.left, bar.bottom - bar.top);
    ::SetWindowPos(frame->m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CloseFind();
  }
  // A window of its own (no owner: a window manager minimises it alone)
  // over the MDI area, shown without the keys, and the find dialog closed;
  // then minimised.
  void SoloOver() {
    const POINT at = CornerAwayFromFind(kSoloWidth, kSoloHeight);
    solo_ = new CFrameWnd;
    solo_->Create(nullptr, "Solo", WS_OVERLAPPEDWINDOW,
                  CRect(at.x, at.y, at.x + kSoloWidth, at.y + kSoloHeight));
    solo_->ShowWindow(SW_SHOWNOACTIVATE);
    solo_->UpdateWindow();
    CloseFind();
  }
  // The keys go back to the find dialog, as to the next window in front.
  void SoloMinimise() {
    if (!solo_) return;
    solo_->ShowWindow(SW_MINIMIZE);
    ::SetActiveWindow(find_);
  }
  // The main frame hidden, and shown again a moment later (its native
  // window unmapped meanwhile), the find dialog closed.
  void FrameBlink() {
    CloseFind();
    ShowWindow(SW_HIDE);
    SetTimer(kShowAgainTimer, kShowAgainMs, nullptr);
  }
  void OnTimer(UINT_PTR id) {
    if (id != kShowAgainTimer) return CMDIFrameWnd::OnTimer(id);
    KillTimer(id);
    ShowWindow(SW_SHOW);
  }
  // The main frame minimised, the find dialog closed.
  void FrameMinimise() {
    CloseFind();
    ShowWindow(SW_MINIMIZE);
  }
  // A dotted outline drawn on the screen (as a drag draws it) around the
  // MDI area, less an inset, and the find dialog closed; drawn again, it
  // goes.
  void OutlineOn() {
    ::GetWindowRect(m_hWndMDIClient, &g_outline);
    ::InflateRect(&g_outline, -kOverInset, -kOverInset);
    DrawOutline();
    CloseFind();
  }
  void OutlineOff() {
    DrawOutline();
    g_outline = RECT{};
  }
  static void DrawOutline() {
    HDC dc = ::GetDC(nullptr);
    ::DrawFocusRect(dc, &g_outline);
    ::ReleaseDC(nullptr, dc);
  }
  // A message box of the toolkit, answered by the person.
  void AskNote() { OnNote(); }
  // The floating bar's frame back where it floated first.
  void BarOut() {
    CFrameWnd* frame = floating.GetParentFrame();
    ::SetWindowPos(frame->m_hWnd, nullptr, kFloatX, kFloatY, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    if (find_ && ::IsDialogMessage(find_, msg)) return TRUE;
    return CMDIFrameWnd::PreTranslateMessage(msg);
  }
  void OnMessage() {
    g_lastAnswer = AfxMessageBox("Keep the probe's changes?", MB_YESNOCANCEL | MB_ICONQUESTION);
    ++g_messageBoxes;
  }
  void OnNote() {
    g_lastAnswer = ::MessageBox(nullptr, "Interface cleared", "Message", MB_OK);
    ++g_messageBoxes;
  }
  void OnShortNote() {
    g_lastAnswer = ::MessageBox(nullptr, "Interface cleared", "M", MB_OK);
    ++g_messageBoxes;
  }
  void OnOpen() {
    char file[MAX_PATH] = {};
    const std::string folder = plat::ProgramDir();
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_hWnd;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = folder.c_str();
    ::GetOpenFileName(&ofn);
    Note(ID_PROBE_OPEN);
  }

 private:
  HWND find_ = nullptr;
  CFrameWnd* solo_ = nullptr;
  FINDREPLACE findRecord_{};
  char findWhat_[64] = {};
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ProbeFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_TIMER()
ON_COMMAND(ID_PROBE_ALPHA, OnAlpha)
ON_COMMAND(ID_PROBE_BETA, OnBeta)
ON_COMMAND(ID_PROBE_GAMMA, OnGamma)
ON_COMMAND(ID_PROBE_DELTA, OnDelta)
ON_COMMAND(ID_PROBE_EPSILON, OnEpsilon)
ON_COMMAND(ID_PROBE_ETA, OnEta)
ON_COMMAND(ID_PROBE_OPEN, OnOpen)
ON_COMMAND(ID_PROBE_DIALOG, OnDialog)
ON_COMMAND(ID_PROBE_MESSAGE, OnMessage)
ON_COMMAND(ID_PROBE_NOTE, OnNote)
ON_COMMAND(ID_PROBE_SHORT_NOTE, OnShortNote)
ON_COMMAND(ID_PROBE_DIALOG_BROWSE, OnDialogBrowse)
ON_COMMAND(ID_PROBE_FIND, OnFind)
ON_COMMAND(ID_PROBE_WALK, OnWalk)
ON_REGISTERED_MESSAGE(g_findMessage, OnFindNote)
END_MESSAGE_MAP()

// While another client holds the server (as a window manager does during
// a drag), the probe posts kGrabbedPosts messages to its frame, looks up
// an atom it looked up before and asks the three lock keys' states, one
// asked before: none has to wait for the server (no message was taken
// since). The holder lets go once all are done, or after kGrabHoldMs.
// Reported as "grabbed <ms of the posts> <ms of the lookup> <1 when the
// atom is the one found before> <ms of the lock keys> <1 when Caps Lock
// reads as before>".
constexpr int kGrabbedPosts = 1000;
constexpr int kGrabHoldMs = 5000;
constexpr char kKnownAtom[] = "WM_PROTOCOLS";

void PostWhileGrabbed(HWND frame) {
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
  };
  xcb_connection_t* ours = mirt_ui::DisplayConnection();
  xcb_connection_t* holder = xcb_connect(nullptr, nullptr);
  if (!ours || xcb_connection_has_error(holder)) {
    g_grabbedReport = "no-display";
    xcb_disconnect(holder);
    return;
  }
  const uint32_t known = mirt_ui::InternAtom(ours, kKnownAtom, mirt_ui::AtomLookup::kOnlyIfExists);
  const SHORT caps = ::GetKeyState(VK_CAPITAL);
  xcb_grab_server(holder);
  std::free(xcb_get_input_focus_reply(holder, xcb_get_input_focus(holder), nullptr));  // the grab holds
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::thread letGo([&] {
    std::unique_lock<std::mutex> lock(m);
    cv.wait_for(lock, std::chrono::milliseconds(kGrabHoldMs), [&] { return done; });
    xcb_ungrab_server(holder);
    xcb_flush(holder);
  });
  auto start = Clock::now();
  for (int i = 0; i < kGrabbedPosts; ++i) ::PostMessage(frame, WM_NULL, 0, 0);
  const double postMs = ms(start);
  start = Clock::now();
  const uint32_t again = mirt_ui::InternAtom(ours, kKnownAtom, mirt_ui::AtomLookup::kOnlyIfExists);
  const double atomMs = ms(start);
  start = Clock::now();
  const SHORT capsAgain = ::GetKeyState(VK_CAPITAL);
  ::GetKeyState(VK_NUMLOCK);
  ::GetKeyState(VK_SCROLL);
  const double keysMs = ms(start);
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  cv.notify_one();
  letGo.join();
  xcb_disconnect(holder);
  char line[96];
  std::snprintf(line, sizeof line, "%.1f %.1f %d %.1f %d", postMs, atomMs,
                known != 0 && again == known ? 1 : 0, keysMs, caps == capsAgain ? 1 : 0);
  g_grabbedReport = line;
}

void Report(std::string& out) {
  CWinApp* app = AfxGetApp();
  if (auto* frame = static_cast<ProbeFrame*>(app->m_pMainWnd)) {
    out += "barlist " + Hex(frame->bar.list.m_hWnd) + "\n";
    CFrameWnd* floatFrame = frame->floating.GetParentFrame();
    out += "floatframe " + Hex(floatFrame ? floatFrame->m_hWnd : nullptr) + "\n";
    HMENU menu = ::GetMenu(frame->m_hWnd);
    for (int i = 0; menu && i < ::GetMenuItemCount(menu); ++i) {
      RECT r{};
      ::GetMenuItemRect(frame->m_hWnd, menu, i, &r);
      char line[96];
      std::snprintf(line, sizeof line, "menuitem %d %d %d %d %d\n", i, r.left, r.top, r.right - r.left,
                    r.bottom - r.top);
      out += line;
    }
    CMDIChildWnd* active = frame->MDIGetActive();
    out += "mdiactive " + Hex(active ? active->m_hWnd : nullptr) + "\n";
    out += "status " + std::string(static_cast<LPCSTR>(frame->status.GetPaneText(0))) + "\n";
  }
  POSITION tp = app->GetFirstDocTemplatePosition();
  while (tp) {
    CDocTemplate* t = app->GetNextDocTemplate(tp);
    POSITION dp = t->GetFirstDocPosition();
    while (dp) {
      CDocument* doc = t->GetNextDoc(dp);
      POSITION vp = doc->GetFirstViewPosition();
      while (vp) {
        auto* view = static_cast<ProbeView*>(doc->GetNextView(vp));
        out += "view " + Hex(view->m_hWnd) + " " + view->typed + "\n";
      }
    }
  }
  out += "commands " + g_commands + "\n";
  RECT work{};
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  char screen[192];
  std::snprintf(screen, sizeof screen, "screen %d %d %d %d %d %d %d %d %d %d %d\n",
                ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), work.left, work.top,
                work.right, work.bottom, ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                ::GetSystemMetrics(SM_CYVIRTUALSCREEN), ::GetSystemMetrics(SM_CXFULLSCREEN),
                ::GetSystemMetrics(SM_CXMAXIMIZED), ::GetSystemMetrics(SM_CYMAXTRACK));
  out += screen;
  out += "dialogs " + std::to_string(g_dialogsClosed) + " " + std::to_string(g_lastResult) + "\n";
  out += "dialogkeys " + std::to_string(g_dialogKeys) + "\n";
  out += "msgbox " + std::to_string(g_messageBoxes) + " " + std::to_string(g_lastAnswer) + "\n";
  out += "browsed " + std::to_string(g_browsed) + "\n";
  out += "finds " + std::to_string(g_findNext) + " " + std::to_string(g_findClosed) + "\n";
  out += "busy-walks " + std::to_string(g_busyWalks) + "\n";
  out += "outline " + std::to_string(g_outline.left) + " " + std::to_string(g_outline.top) + " " +
         std::to_string(g_outline.right - g_outline.left) + " " +
         std::to_string(g_outline.bottom - g_outline.top) + "\n";
  const auto frameWnd = app->m_pMainWnd ? mirt_ui::Find(app->m_pMainWnd->m_hWnd) : nullptr;
  out += "images " + std::to_string(frameWnd ? frameWnd->image.sizeInBytes() : 0) + " " +
         std::to_string(mirt_ui::DesktopWnd()->image.sizeInBytes()) + "\n";
  out += "combolist " + std::to_string(g_comboDrops) + " " + std::to_string(g_comboCloseUps) + "\n";
  if (!g_grabbedReport.empty()) out += "grabbed " + g_grabbedReport + "\n";
  if (g_dialog && ::IsWindow(g_dialog)) {
    char edit[64] = {};
    ::GetDlgItemText(g_dialog, IDC_PROBE_EDIT, edit, sizeof edit);
    out += std::string("dialogedit ") + edit + "\n";
    const LRESULT chosen = ::SendDlgItemMessage(g_dialog, IDC_PROBE_COMBO, CB_GETCURSEL, 0, 0);
    const LRESULT lineHeight = ::SendDlgItemMessage(g_dialog, IDC_PROBE_COMBO, CB_GETITEMHEIGHT, 0, 0);
    out += "dialogcombo " + std::to_string(chosen) + " " + std::to_string(lineHeight) + "\n";
  }
}

class ProbeApp : public CWinApp {
 public:
  ProbeApp() : CWinApp("DisplayProbe") {}
  BOOL InitInstance() override {
    AddDocTemplate(new CMultiDocTemplate(IDR_PROBETYPE, RUNTIME_CLASS(ProbeDoc), RUNTIME_CLASS(ProbeChild),
                                         RUNTIME_CLASS(ProbeView)));
    auto* frame = new ProbeFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME)) return FALSE;
    m_pMainWnd = frame;
    int top = g_atBottom ? ::GetSystemMetrics(SM_CYSCREEN) - kBottomRoom - ::GetSystemMetrics(SM_CYMENU) : 40;
    frame->MoveWindow(40, top, 800, 600);
    frame->ShowWindow(SW_SHOW);
    OnFileNew();
    OnFileNew();
    mirt_ui::AddTestStateReporter(Report);
    if (g_grabbed) PostWhileGrabbed(frame->m_hWnd);
    return TRUE;
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    char cls[16] = {};
    if (msg->message == WM_KEYDOWN && ::GetClassName(::GetAncestor(msg->hwnd, GA_ROOT), cls, sizeof cls) &&
        std::string(cls) == "#32770")
      ++g_dialogKeys;
    return CWinApp::PreTranslateMessage(msg);
  }
};

ProbeApp g_app;

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--bottom")
      g_atBottom = true;
    else if (std::string(argv[i]) == "--grabbed")
      g_grabbed = true;
  return AfxWinMain(argc, argv);
}
