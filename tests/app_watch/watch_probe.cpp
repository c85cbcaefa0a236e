// The watch probe: a frame with the Variable bar, driven by the real-input
// test. Without arguments the bar holds a structure and a number, and
// edited values go to a recording evaluator (a board session). With
//   host <program> <source> <line> [<expression>]
// it runs this machine's gdb on the program up to the line and watches
// the expression ("a" when none is given) there (a host session: no
// evaluator); with "none" it has neither an
// evaluator nor a debugger. It reports through the test hook:
//   cell<row>.<column> <x> <y>   the centre of a cell on the screen (rows 0-3)
//   editing <row being edited, -1 when none>
//   row <focus row>.<current column>
//   value<row> <text>            the Value column of rows 0-3
//   watches <number of watched expressions>
//   writes <expression=value;...>
//   stopped <1 once gdb stopped at the line>
//   output <the program's and gdb's output so far, lines joined by "|">
//   finished <1 once the program ended>
// F5 lets the host session's program go on.
#include <string>
#include <vector>

#include "app/bars/variable_control_bar.h"
#include "debugger/session/debugger_gdb.h"
#include "debugger/session/frame_messages.h"
#include "debugger/eval/eval_8086regs.h"
#include "framework/sec_docking.h"
#include "platform/afx/afx.h"
#include "platform/ui/test_hook.h"

namespace {

constexpr int kProbeReportedRows = 4;
constexpr UINT kProbeBarId = 0xE810;

class ProbeEval : public CEval8086Regs {
 public:
  void Write(const char* text, const CAddr*, double value) override {
    writes += std::string(text) + "=" + std::to_string(int(value)) + ";";
  }
  std::string writes;
};

// Requests are answered at once with the value the evaluator holds: the
// probe has no debugger.
class ProbeRequester : public CWatchRequester {
 public:
  void RequestWatchValue(const char*, HTREEITEM) override {}
  void RefreshAll() override {}
};

CVariableControlBar* g_bar = nullptr;
ProbeEval g_eval;
ProbeRequester g_requester;
std::vector<std::string> g_args;
int g_sessionActive = 0;
bool g_stopped = false, g_finished = false;
std::string g_output;

// The frame takes the reports of a host session as the IDE's frame does.
class ProbeFrame : public CFrameWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_OUTPUT_TEXT:
        for (const char* c = reinterpret_cast<const char*>(lParam); *c; ++c)
          if (*c != '\r') g_output += *c == '\n' ? '|' : *c;
        return 0;
      case WM_STOP_LOCATION:
        if (!g_stopped) g_bar->RequestWatchValue(g_args.size() > 4 ? g_args[4].c_str() : "a", nullptr);
        g_stopped = true;
        return 0;
      case WM_WATCH_VALUE:
        g_bar->OnWatchValue(reinterpret_cast<const char*>(lParam), reinterpret_cast<const char*>(wParam));
        return 0;
      case WM_DEBUG_FINISHED:
        g_finished = true;
        return 0;
      default:
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
  }
};

void ReportWatchProbe(std::string& out) {
  if (!g_bar) return;
  CVariableTree& tree = g_bar->m_tree;
  for (int row = 0; row < kProbeReportedRows && row < tree.GetItemCount(); ++row) {
    for (int column = 0; column < 2; ++column) {
      CRect cell;
      tree.GetCellRect(row, column, &cell, kSECListRectLabel);
      CPoint centre = cell.CenterPoint();
      tree.CWnd::ClientToScreen(&centre);
      out += "cell" + std::to_string(row) + "." + std::to_string(column) + " " + std::to_string(centre.x) +
             " " + std::to_string(centre.y) + "\n";
    }
    char text[64] = {};
    tree.GetItemText(row, CVariableTree::kValueColumn, text, sizeof text);
    out += "value" + std::to_string(row) + " " + text + "\n";
  }
  out += "editing " + std::to_string(tree.GetEditIndex()) + "\n";
  out += "row " + std::to_string(tree.GetFocusIndex()) + "." + std::to_string(tree.GetCurrentColumn()) + "\n";
  out += "watches " + std::to_string(tree.Variables().GetCount()) + "\n";
  out += "writes " + g_eval.writes + "\n";
  out += std::string("stopped ") + (g_stopped ? "1" : "0") + "\n";
  out += "output " + g_output + "\n";
  out += std::string("finished ") + (g_finished ? "1" : "0") + "\n";
}

class WatchProbeApp : public CWinApp {
 public:
  WatchProbeApp() : CWinApp("WatchProbe") {}
  BOOL InitInstance() override {
    auto* frame = new ProbeFrame;
    frame->Create(nullptr, "Watch probe", WS_OVERLAPPEDWINDOW, CRect(40, 40, 560, 440));
    m_pMainWnd = frame;
    SECEnableDocking(frame, CBRS_ALIGN_ANY);
    g_bar = new CVariableControlBar(WatchRefresh::kAfterEdit, WatchAssign::kEvaluator);
    g_bar->SetName("Variable");
    g_bar->Create(frame, "Variable", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, SECBAR_GRIPPER, kProbeBarId);
    g_bar->m_szHorzDock = CSize(500, 250);
    g_bar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(g_bar, AFX_IDW_DOCKBAR_BOTTOM);
    const std::string session = g_args.empty() ? "board" : g_args[0];
    if (session == "host" && g_args.size() >= 4) {
      // The bar asks the debugger itself; the answers come to the frame.
      g_pCurrentDebugger = new CDebuggerGDB(g_args[1].c_str(), frame->m_hWnd, &g_sessionActive);
      g_pCurrentDebugger->SetLineBreakpoint(g_args[2].c_str(), std::stoi(g_args[3]), 1);
      g_pCurrentDebugger->Go();
    } else {
      g_bar->SetFrameRequester(&g_requester);
      if (session == "board") g_bar->SetEvaluator(&g_eval);
      g_bar->m_tree.SetValue("s", "{a = 1, b = 2}", "struct S", nullptr);
      g_bar->m_tree.SetValue("n", "7 (0x7)", "int", nullptr);
      g_bar->m_tree.ExpandAll(nullptr);
    }
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    g_bar->m_tree.SetFocus();
    mirt_ui::AddTestStateReporter(ReportWatchProbe);
    return TRUE;
  }
  // F5 lets a host session's program go on.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F5 && g_pCurrentDebugger) {
      g_pCurrentDebugger->Go();
      return TRUE;
    }
    return CWinApp::PreTranslateMessage(msg);
  }
};

WatchProbeApp g_app;

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) g_args.emplace_back(argv[i]);
  return AfxWinMain(argc, argv);
}
