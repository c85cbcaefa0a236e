/*
 * Builds the text a test driver reads about the debug session, one "key value" line per fact, and
 * registers it with the test hook on the first call of AddDebugStateReport. DebugReportState is
 * the reporter. It reads the main frame through g_pMainFrame and calls the helpers in a fixed
 * order: session flag, status text, memory tool row, active view lines, watch rows, call stack,
 * breakpoint list and registers. The memory tool's window is shared state, set by ReportMemoryTool
 * and checked with IsWindow before each use. Each helper only appends to the caller's string.
 */
#include "app/shell/debug_state_report.h"

#include <algorithm>
#include <string>

#include "app/shell/main_frame.h"
#include "debugger/ui/edit_bp_dialog.h"
#include "disasm/view/disview0view.h"
#include "editor/editline.h"
#include "editor/view/cmirt2view.h"
#include "platform/ui/test_hook.h"

namespace {

// The board memory tool opened last, and its list of memory rows.
HWND g_reportedMemoryTool = nullptr;
// Control id of the list box inside the memory tool whose rows are read.
constexpr int kReportMemoryList = 1017;
// Window title the Edit Breakpoints dialog is found by; FindWindow matches only a top-level window
// with exactly this title.
constexpr auto kReportBreakpointsTitle = "Breakpoints";

// The memory tool's first row of memory (the list begins with a blank row)
// while it is open.
void DebugReportMemoryTool(std::string& out) {
  // Nothing is reported before ReportMemoryTool names a window, or after that window is destroyed,
  // because the stored handle is only changed by ReportMemoryTool.
  if (!g_reportedMemoryTool || !::IsWindow(g_reportedMemoryTool)) return;
  HWND list = ::GetDlgItem(g_reportedMemoryTool, kReportMemoryList);
  // A missing list counts as zero rows, so the loop adds nothing.
  const LRESULT rows = list ? ::SendMessage(list, LB_GETCOUNT, 0, 0) : 0;
  for (LRESULT i = 0; i < rows; ++i) {
    const LRESULT length = ::SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (length <= 0) continue;
    // The extra byte leaves room for the terminating NUL that LB_GETTEXT writes; the resize below
    // drops it again.
    std::string row(static_cast<size_t>(length) + 1, '\0');
    ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row.data()));
    row.resize(static_cast<size_t>(length));
    // Rows of only spaces are passed over like empty ones. With rows "", "    " and "0000 12 34"
    // the report is "memory-first-row 0000 12 34"; only the first non-blank row is written.
    if (row.find_first_not_of(' ') == std::string::npos) continue;
    out += "memory-first-row " + row + "\n";
    return;
  }
}

// Writes the source view's caret line and whether it holds the keyboard focus. For each line from
// the top line through the last visible one it writes the screen rectangle, the line number, and
// any execution and breakpoint marks. Without an edit buffer only the first two keys are written.
void DebugReportSourceLines(CMirt2View& view, std::string& out) {
  out += "source-caret-line " + std::to_string(view.GetCaretLineNumber()) + "\n";
  out += "source-has-keys ";
  out += ::GetFocus() == view.m_hWnd ? "1\n" : "0\n";
  EditBuffer* buffer = view.GetEditBuffer();
  if (!buffer) return;
  CRect client;
  view.GetClientRect(&client);
  const int height = view.m_nLineHeight;
  const int last = view.GetLastVisibleLine();
  EditLine* line = buffer->GetLine(view.m_nTopLine);
  for (int n = view.m_nTopLine; line && n <= last; ++n, line = line->next()) {
    CRect row(view.m_nMarginWidth, (n - view.m_nTopLine) * height, client.right,
              (n - view.m_nTopLine + 1) * height);
    view.ClientToScreen(&row);
    out += "source-line " + std::to_string(row.left) + " " + std::to_string(row.top) + " " +
           std::to_string(row.Width()) + " " + std::to_string(row.Height()) + " " + std::to_string(n) + "\n";
    if (line->flags & LINE_EXECUTION) out += "source-execution-line " + std::to_string(n) + "\n";
    if (line->flags & LINE_BREAKPOINT) out += "source-breakpoint-line " + std::to_string(n) + "\n";
  }
}

// The disassembly view's rows on the screen with their text, its caret,
// execution and breakpoint lines.
void DebugReportDisassemblyLines(CDisview0View& view, std::string& out) {
  out += "disass-caret-line " + std::to_string(view.CaretLineNumber()) + "\n";
  // A zero execution line is left out of the report.
  if (view.m_nExecutionLine) out += "disass-execution-line " + std::to_string(view.m_nExecutionLine) + "\n";
  CRect client;
  view.GetClientRect(&client);
  const int height = view.m_nLineHeight;
  const int top = view.TopLineNumber();
  EditLine* line = view.LineAt(top);
  // GetLastVisibleLine is asked again at each step; the walk also ends when NextLine gives no
  // line.
  for (int n = top; line && n <= view.GetLastVisibleLine(); ++n, line = view.NextLine(line)) {
    CRect row(view.m_nMarginWidth, (n - top) * height, client.right, (n - top + 1) * height);
    view.ClientToScreen(&row);
    std::string text(line->text, static_cast<size_t>(line->length));
    // Trailing CR and LF are cut. A line of nothing but line ends becomes empty, because
    // find_last_not_of gives npos and npos + 1 wraps to 0.
    text.erase(text.find_last_not_of("\r\n") + 1);
    out += "disass-line " + std::to_string(row.left) + " " + std::to_string(row.top) + " " +
           std::to_string(row.Width()) + " " + std::to_string(row.Height()) + " " + std::to_string(n) + " " +
           text + "\n";
    // The line's flags are refreshed before the breakpoint test reads them.
    view.m_window.RefreshFlags(line);
    if (line->flags & LINE_BREAKPOINT) out += "disass-breakpoint-line " + std::to_string(n) + "\n";
  }
}

// "NAME=VALUE" of each top-level row of a watch bar's tree, under `key`.
void DebugReportTreeRows(CVariableControlBar* bar, const char* key, std::string& out) {
  // No bar, or a bar whose tree window does not exist, adds nothing.
  if (!bar || !::IsWindow(bar->m_tree.m_hWnd)) return;
  CVariableTree& tree = bar->m_tree;
  // Only the top-level siblings are walked; the members under them are left to
  // DebugReportWatchRows.
  for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
    out += std::string(key) + " " + std::string(tree.GetItemText(item)) + "=" +
           std::string(tree.ValueOf(item)) + "\n";
}

// Every row of the watch tree, members too, as "watch-row PATH=VALUE"
// (at most kReportWatchRows), and a refused edit as "watch-refused PATH=WHY".
constexpr int kReportWatchRows = 400;

// Walks the tree depth first and writes each row before its children, so members follow their
// parent. The shared `rows` count caps the total at kReportWatchRows across all levels: once it
// reaches 400, every pending loop stops. The path comes from ExpressionOf, and a refusal line is
// added only when RefusalOf is non-empty.
void DebugReportWatchRows(CVariableTree& tree, HTREEITEM first, int& rows, std::string& out) {
  for (HTREEITEM item = first; item && rows < kReportWatchRows; item = tree.GetNextSiblingItem(item)) {
    ++rows;
    const std::string path = static_cast<const char*>(tree.ExpressionOf(item));
    out += "watch-row " + path + "=" + std::string(tree.ValueOf(item)) + "\n";
    const CString refusal = tree.RefusalOf(item);
    if (!refusal.IsEmpty()) out += "watch-refused " + path + "=" + std::string(refusal) + "\n";
    DebugReportWatchRows(tree, tree.GetChildItem(item), rows, out);
  }
}

// The Call Stack bar's lines while it shows, as "callstack-line TEXT", and
// the first it shows as "callstack-top-line N".
void DebugReportCallStack(CMainFrame& frame, std::string& out) {
  // Nothing is written while the bar is hidden.
  CTextDisplayControlBar& bar = frame.GetCallStackBar();
  if (!bar.IsVisible()) return;
  CTextDisplay& display = bar.GetDisplay();
  const std::string text = display.GetStoredText().Str();
  size_t start = 0;
  // Splits the stored text on LF and drops one CR before it, so "a\r\nb\r\n" gives the lines "a"
  // and "b". A final LF adds no empty line, while an empty line in the middle is written as a bare
  // key.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out += "callstack-line " + line + "\n";
    start = end + 1;
  }
  // Skipped when the display has no window yet.
  if (display.m_hWnd) out += "callstack-top-line " + std::to_string(display.GetFirstVisibleLine()) + "\n";
}

// The Edit Breakpoints list while it shows: its client area on the screen
// as "breakpoint-list X Y W H", and each row it shows as
// "breakpoint-list-row X Y W H TEXT" (the row's rectangle on the screen).
void DebugReportBreakpointList(std::string& out) {
  HWND dialog = ::FindWindow(nullptr, kReportBreakpointsTitle);
  // The list is read only when the dialog exists and is visible.
  HWND list = dialog && ::IsWindowVisible(dialog) ? ::GetDlgItem(dialog, CEditBPDialog::kList) : nullptr;
  if (!list) return;
  // Maps a rectangle of the list's client area to the screen, passing it as two POINTs, and
  // formats it as X Y W H.
  auto onScreen = [list](RECT r) {
    ::MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
           " " + std::to_string(r.bottom - r.top);
  };
  RECT client;
  ::GetClientRect(list, &client);
  out += "breakpoint-list " + onScreen(client) + "\n";
  const LRESULT rows = ::SendMessage(list, LB_GETCOUNT, 0, 0);
  // Starts at the list's top index. It stops at the first row that begins at or below the client
  // bottom, or when LB_GETITEMRECT fails, so only rows at least partly shown are written.
  for (LRESULT i = ::SendMessage(list, LB_GETTOPINDEX, 0, 0); i < rows; ++i) {
    RECT row;
    if (::SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&row)) ==
            LB_ERR ||
        row.top >= client.bottom)
      break;
    const LRESULT length = ::SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    // LB_ERR or any negative length is taken as zero, which gives an empty text.
    std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
    out += "breakpoint-list-row " + onScreen(row) + " " + text + "\n";
  }
}

// The reporter handed to the test hook; it adds nothing unless the main frame exists and its
// window is alive.
void DebugReportState(std::string& out) {
  CMainFrame* frame = g_pMainFrame;
  if (!frame || !::IsWindow(frame->m_hWnd)) return;
  out += std::string("debug-session ") + (frame->m_bSessionActive ? "1" : "0") + "\n";
  // The prompt or reason the status bar shows for the command under the
  // menu's highlight.
  if (::IsWindow(frame->GetStatusBar().m_hWnd))
    out +=
        "status-text " + std::string(static_cast<const char*>(frame->GetStatusBar().GetPaneText(0))) + "\n";
  DebugReportMemoryTool(out);
  CView* active = frame->GetActiveMDIView();
  // Only the active MDI view is reported, and only when it is a source or a disassembly view.
  if (auto* view = dynamic_cast<CMirt2View*>(active)) DebugReportSourceLines(*view, out);
  if (auto* view = dynamic_cast<CDisview0View*>(active)) DebugReportDisassemblyLines(*view, out);
  // The variable bar appears twice: first its top-level rows under "watch", then every row with
  // its members as "watch-row". The row count starts from zero on each report.
  DebugReportTreeRows(frame->GetVariableBar(), "watch", out);
  if (CVariableControlBar* watches = frame->GetVariableBar(); watches && ::IsWindow(watches->m_tree.m_hWnd)) {
    int rows = 0;
    DebugReportWatchRows(watches->m_tree, watches->m_tree.GetRootItem(), rows, out);
  }
  DebugReportCallStack(*frame, out);
  DebugReportBreakpointList(out);
  CVariableControlBar* registers = frame->GetRegistersBar();
  // Register rows are written only while that bar is visible, unlike the variable bar, which is
  // read whenever its tree window exists.
  if (registers && registers->IsWindowVisible()) DebugReportTreeRows(registers, "register", out);
}

}  // namespace

void AddDebugStateReport() {
  // A function-local static runs the registration once, however often this is called.
  static const bool added = [] {
    mirt_ui::AddTestStateReporter(DebugReportState);
    return true;
  }();
  (void)added;
}

// Stores the handle without owning it. Null turns the memory line off, and a destroyed window is
// caught by the IsWindow check.
void ReportMemoryTool(HWND tool) { g_reportedMemoryTool = tool; }
