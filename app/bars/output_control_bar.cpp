#include "app/bars/output_control_bar.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/shell/command_ids.h"
#include "app/bars/output_bar_paint.h"
#include "platform/ui/dialog.h"
#include "platform/ui/test_hook.h"

IMPLEMENT_DYNAMIC(COutputControlBar, SECControlBar)

BEGIN_MESSAGE_MAP(COutputControlBar, SECControlBar)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
constexpr DWORD kOutputPaneStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE;
constexpr DWORD kOutputTabStyle = 2;
constexpr int kOutputReportLineMax = 511;
constexpr size_t kOutputReportLines = 1000;
constexpr UINT_PTR kPendingShowTimer = 1;

// `text` without its final line feed (and a CR before it) or final CR.
std::string OutputLineBody(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

// For a person's tests on a real display: the lines of the Build and the
// Debug pane of the bar made last, as "build-pane-line <text>" and
// "debug-pane-line <text>" (the last lines), the Build pane's first line
// and the line of its caret,
// the bytes each pane holds, and the rows each pane shows on the screen.
COutputControlBar* g_reportedOutputBar = nullptr;

// Each row a pane shows, as "<key> x y w h text" (screen rectangle): where
// a person double-clicks a message, and what the pane has in sight.
void OutputBarReportRows(CTextDisplay& pane, const char* key, std::string& out) {
  if (!pane.IsWindowVisible()) return;
  const int count = pane.GetLineCount();
  if (count < 2) return;
  const int height = pane.PosFromChar(pane.LineIndex(1)).y - pane.PosFromChar(pane.LineIndex(0)).y;
  CRect client;
  pane.GetClientRect(&client);
  char text[kOutputReportLineMax + 1];
  for (int i = pane.GetFirstVisibleLine(); i < count; ++i) {
    const CPoint at = pane.PosFromChar(pane.LineIndex(i));
    if (at.y >= client.bottom) break;
    const int length = std::max(pane.GetLine(i, text, kOutputReportLineMax), 0);
    CRect row(at.x, at.y, client.right, at.y + height);
    pane.ClientToScreen(&row);
    out += std::string(key) + " " + std::to_string(row.left) + " " + std::to_string(row.top) + " " +
           std::to_string(row.Width()) + " " + std::to_string(row.Height()) + " " +
           std::string(text, static_cast<size_t>(length)) + "\n";
  }
}

// The pane's last lines (at most kOutputReportLines, each cut after
// kOutputReportLineMax bytes), so that a report stays small however much
// output the pane holds, and its size in bytes under `sizeKey`.
void OutputBarReportPane(const CTextDisplay& pane, const char* key, const char* sizeKey, std::string& out) {
  const mirt::ChunkedText& text = pane.GetStoredText();
  // The lines' places, last first; their bytes go straight into `out`.
  struct Line {
    size_t start, length;
  };
  std::vector<Line> lines;
  size_t end = text.size();
  while (end > 0 && lines.size() < kOutputReportLines) {
    const size_t cut = text.FindLastOf("\r\n", end - 1);
    const size_t start = cut == mirt::ChunkedText::npos ? 0 : cut + 1;
    if (end > start) lines.push_back({start, std::min<size_t>(end - start, size_t{kOutputReportLineMax})});
    end = cut == mirt::ChunkedText::npos ? 0 : cut;
  }
  const size_t keyLength = std::strlen(key);
  size_t bytes = 0;
  for (const Line& line : lines) bytes += keyLength + line.length + 2;
  out.reserve(out.size() + bytes + 64);
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    out.append(key, keyLength).append(1, ' ');
    const size_t at = out.size();
    out.resize(at + line->length);
    text.CopyOut(line->start, line->length, out.data() + at);
    out.append(1, '\n');
  }
  out.append(sizeKey).append(1, ' ').append(std::to_string(text.size())).append(1, '\n');
}

// The pane's first line (cut after kOutputReportLineMax bytes): where it
// says that it dropped its oldest lines.
void OutputBarReportFirstLine(const CTextDisplay& pane, const char* key, std::string& out) {
  const mirt::ChunkedText& text = pane.GetStoredText();
  const size_t end = std::min(text.Find("\r\n"), std::min(text.size(), size_t{kOutputReportLineMax}));
  out.append(key).append(1, ' ').append(text.Substr(0, end)).append(1, '\n');
}

void OutputBarReportState(std::string& out) {
  if (!g_reportedOutputBar || !::IsWindow(g_reportedOutputBar->m_hWnd)) return;
  OutputBarReportFirstLine(g_reportedOutputBar->GetBuildPane(), "build-pane-first-line", out);
  out += "build-pane-caret-line " + g_reportedOutputBar->GetBuildPane().CaretLineText() + "\n";
  OutputBarReportRows(g_reportedOutputBar->GetBuildPane(), "build-pane-row", out);
  OutputBarReportRows(g_reportedOutputBar->GetDebugPane(), "debug-pane-row", out);
  OutputBarReportPane(g_reportedOutputBar->GetBuildPane(), "build-pane-line", "build-pane-bytes", out);
  OutputBarReportPane(g_reportedOutputBar->GetDebugPane(), "debug-pane-line", "debug-pane-bytes", out);
}

}  // namespace

COutputControlBar::COutputControlBar()
    : m_wndBuild(TextDisplayKind::kBuild), m_wndDebug(TextDisplayKind::kDebug) {}

COutputControlBar::~COutputControlBar() {
  if (g_reportedOutputBar == this) g_reportedOutputBar = nullptr;
}

int COutputControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (SECControlBar::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_wndTabs.Create(this, WS_CHILD | WS_VISIBLE | kOutputTabStyle, ID_OUTPUT_TABS)) return -1;
  CRect none(0, 0, 0, 0);
  if (!m_wndBuild.Create(kOutputPaneStyle, none, &m_wndTabs, ID_BUILD_PANE)) return -1;
  m_wndTabs.AddTab(&m_wndBuild, "Build");
  if (!m_wndDebug.Create(kOutputPaneStyle, none, &m_wndTabs, ID_DEBUG_PANE)) return -1;
  m_wndTabs.AddTab(&m_wndDebug, "Debug");
  SelectTab(kOutputTabBuild);
  static const bool reporting = [] {
    mirt_ui::AddTestStateReporter(OutputBarReportState);
    return true;
  }();
  (void)reporting;
  g_reportedOutputBar = this;
  return 0;
}

void COutputControlBar::SelectTab(int index) {
  if (!m_wndTabs.m_hWnd) return;
  int active = -1;
  if (m_wndTabs.GetActiveTab(active) && active == index) return;
  // Output shows its pane without taking the keys: they stay where they
  // were, also where they were nowhere (the bar's first tab shown at its
  // start); in this bar, they go to the pane shown.
  const HWND focus = ::GetFocus();
  const bool keysInBar = focus && ::IsWindow(focus) && ::IsChild(m_hWnd, focus);
  m_wndTabs.ActivateTab(index);
  if (SECTabControlBase* strip = m_wndTabs.GetTabControl()) strip->SelectTab(index);
  const HWND now = ::GetFocus();
  if (keysInBar || now == focus) return;
  if (focus && ::IsWindow(focus) && ::IsWindowVisible(focus))
    ::SetFocus(focus);
  else if (now && ::IsChild(m_hWnd, now))
    ::SetFocus(nullptr);
}

void COutputControlBar::FocusPane(int index) {
  SelectTab(index);
  CTextDisplay& pane = index == kOutputTabDebug ? m_wndDebug : m_wndBuild;
  if (pane.m_hWnd) pane.SetFocus();
}

void COutputControlBar::AppendBuildText(const char* text) {
  m_pendingBuild += text ? text : "";
  // Whole lines go in; the rest of a line waits for its line feed, but
  // only up to a row: a program that writes no line feeds fills the pane
  // in whole rows, as its line would wrap there. The last row waits, so
  // that a line feed never comes alone as an empty row. What waits shows
  // once the output pauses.
  const size_t lineEnd = m_pendingBuild.rfind('\n');
  const size_t lines = lineEnd == std::string::npos ? 0 : lineEnd + 1;
  const size_t rest = m_pendingBuild.size() - lines;
  const size_t rows = rest == 0 ? 0 : (rest - 1) / CTextDisplay::kRowBytes * CTextDisplay::kRowBytes;
  if (lines + rows > 0) {
    std::string ready = m_pendingBuild.substr(0, lines + rows);
    m_pendingBuild.erase(0, lines + rows);
    m_wndBuild.AppendText((rows == 0 ? OutputLineBody(std::move(ready)) : ready).c_str());
  }
  if (!m_hWnd) return;
  if (m_pendingBuild.empty())
    KillTimer(kPendingShowTimer);
  else
    SetTimer(kPendingShowTimer, kPendingShowMs, nullptr);
}

void COutputControlBar::AppendBuildLines(const char* text) {
  EndBuildOutput();
  m_wndBuild.AppendText(OutputLineBody(text ? text : "").c_str());
}

void COutputControlBar::EndBuildOutput() {
  if (m_hWnd) KillTimer(kPendingShowTimer);
  if (!m_pendingBuild.empty()) m_wndBuild.AppendText(OutputLineBody(m_pendingBuild).c_str());
  m_pendingBuild.clear();
  m_wndBuild.CloseOpenLine();
}

// The piece shows as an open line: the rest of its line takes its place.
void COutputControlBar::ShowPendingBuildText() {
  if (m_pendingBuild.empty()) return;
  std::string shown = m_pendingBuild;
  if (shown.back() == '\r') shown.pop_back();
  m_wndBuild.ShowOpenLine(shown.c_str());
  m_wndBuild.ScrollToEnd();
}

void COutputControlBar::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kPendingShowTimer) return SECControlBar::OnTimer(nIDEvent);
  KillTimer(kPendingShowTimer);
  ShowPendingBuildText();
}

// A text's last line feed ends its last line: the pane adds no other.
void COutputControlBar::AppendDebugText(const char* text) {
  m_wndDebug.AppendText(OutputLineBody(text ? text : "").c_str());
}
void COutputControlBar::ScrollBuildToEnd() { m_wndBuild.ScrollToEnd(); }
void COutputControlBar::ScrollDebugToEnd() { m_wndDebug.ScrollToEnd(); }
// A piece still waiting for its line feed belongs to what is cleared.
void COutputControlBar::ClearBuild() {
  if (m_hWnd) KillTimer(kPendingShowTimer);
  m_wndBuild.Clear();
  m_pendingBuild.clear();
}

void COutputControlBar::OnSize(UINT nType, int cx, int cy) {
  FitChildToBarInside(this, m_wndTabs);
  SECControlBar::OnSize(nType, cx, cy);
}

BOOL COutputControlBar::OnEraseBkgnd(CDC* pDC) {
  PaintBarInsideFrame(this, pDC);
  return SECControlBar::OnEraseBkgnd(pDC);
}

void COutputControlBar::OnHScroll(UINT, UINT, CScrollBar*) { MessageBeep(0xFFFFFFFF); }
void COutputControlBar::OnVScroll(UINT, UINT, CScrollBar*) { MessageBeep(0xFFFFFFFF); }
