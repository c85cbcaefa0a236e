// The hex-number field probe: the debugger's Go To dialog, opened a second
// time when the first ends, driven by the real-input test. It reports
// through the test hook:
//   tool <the open dialog's handle>
//   opening <how many times the dialog was opened>
//   entry <the text of the entry field>
//   goto <the numbers the dialog went to, joined by ",">
//   clicks <count of left button releases handled so far>
#include <cstdio>
#include <string>

#include "debugger/ui/go_to_dialog.h"
#include "platform/afx/afx.h"
#include "platform/ui/modal.h"
#include "platform/ui/test_hook.h"

namespace {

constexpr UINT kProbeOpenDialog = WM_APP + 1;
constexpr int kProbeOpenings = 2;

HWND g_dialog = nullptr;
int g_openings = 0, g_clicks = 0;
std::string g_gotos;

class ProbeTarget : public CGoToTarget {
 public:
  void GoToLineOrAddress(CView*, DWORD number) override {
    g_gotos += (g_gotos.empty() ? "" : ",") + std::to_string(number);
  }
};
ProbeTarget g_target;

void ProbeReport(std::string& out) {
  out += "clicks " + std::to_string(g_clicks) + "\n";
  out += "opening " + std::to_string(g_openings) + "\n";
  out += "goto " + g_gotos + "\n";
  if (!g_dialog || !IsWindow(g_dialog)) return;
  char handle[32];
  std::snprintf(handle, sizeof handle, "%p", static_cast<void*>(g_dialog));
  out += std::string("tool ") + handle + "\n";
  char entry[256] = {};
  GetDlgItemText(g_dialog, CGoToDialog::kEntry, entry, sizeof entry);
  out += std::string("entry ") + entry + "\n";
}

// The hidden main window: it runs the dialog once the message loop runs.
class ProbeMainWindow : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kProbeOpenDialog) return CWnd::WindowProc(message, wParam, lParam);
    for (g_openings = 1; g_openings <= kProbeOpenings; ++g_openings) {
      plat::PushDialogAction([](HWND dialog) { g_dialog = dialog; });
      CGoToDialog dialog(&g_target, nullptr, this);
      dialog.DoModal();
      g_dialog = nullptr;
    }
    PostQuitMessage(0);
    return 0;
  }
};

class HexFieldProbeApp : public CWinApp {
 public:
  HexFieldProbeApp() : CWinApp("HexFieldProbe") {}
  BOOL InitInstance() override {
    auto* main = new ProbeMainWindow;
    // The dialog centres on it: it sits hidden in the middle of the screen.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
    main->CreateEx(0, nullptr, "Hex field probe", WS_POPUP, x, y, 1, 1, nullptr, nullptr);
    m_pMainWnd = main;
    mirt_ui::AddTestStateReporter(ProbeReport);
    main->PostMessage(kProbeOpenDialog);
    return TRUE;
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_LBUTTONUP) ++g_clicks;
    return CWinApp::PreTranslateMessage(msg);
  }
};

HexFieldProbeApp g_app;

}  // namespace

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
