/*
 * Builds a probe program around a hidden main window. The ProbeApp constructor stores the probe's
 * report in a function-local static. InitInstance creates a 1x1 popup at the screen's centre,
 * registers ProbeReport with the test hook and posts kRunDialogs to the window, so the dialogs run
 * only once the message loop dispatches that message. While each dialog is open, RunModal keeps
 * its handle in g_dialog, and PreTranslateMessage counts left-button releases for the report.
 */
#include "tests/debugger_ui/dialog_probe.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/ui/modal.h"
#include "platform/ui/test_hook.h"

namespace dialog_probe {

namespace {

constexpr UINT kRunDialogs = WM_APP + 1;

HWND g_dialog = nullptr;
int g_clicks = 0;

// The probe's report, set by its application object while the program loads.
Report& ProbesReport() {
  static Report report;
  return report;
}

void ProbeReport(std::string& out) {
  out += "clicks " + std::to_string(g_clicks) + "\n";
  // A handle that is still stored after its window has been destroyed counts as no dialog, so the
  // tool line is left out.
  const HWND dialog = g_dialog && IsWindow(g_dialog) ? g_dialog : nullptr;
  if (dialog) {
    char handle[32];
    // As the hook prints window handles.
    std::snprintf(handle, sizeof handle, "%llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(dialog)));
    out += std::string("tool ") + handle + "\n";
  }
  ProbesReport()(dialog, out);
}

// The hidden main window: it runs the dialogs once the message loop runs.
class ProbeMainWindow : public CWnd {
 public:
  explicit ProbeMainWindow(const RunDialogs& run) : m_run(run) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRunDialogs) return CWnd::WindowProc(message, wParam, lParam);
    // m_run returns only after each modal dialog it ran has closed; the quit message then ends the
    // loop and the program.
    m_run(*this);
    PostQuitMessage(0);
    return 0;
  }

 private:
  // Refers to ProbeApp::m_run rather than holding its own copy.
  const RunDialogs& m_run;
};

}  // namespace

ProbeApp::ProbeApp(const char* name, RunDialogs run, Report report) : CWinApp(name), m_run(std::move(run)) {
  ProbesReport() = std::move(report);
}

BOOL ProbeApp::InitInstance() {
  auto* main = new ProbeMainWindow(m_run);
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
  main->CreateEx(0, nullptr, m_pszAppName, WS_POPUP, x, y, 1, 1, nullptr, nullptr);
  m_pMainWnd = main;
  mirt_ui::AddTestStateReporter(ProbeReport);
  main->PostMessage(kRunDialogs);
  return TRUE;
}

BOOL ProbeApp::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_LBUTTONUP) ++g_clicks;
  return CWinApp::PreTranslateMessage(msg);
}

void RunModal(CDialog& dialog) {
  // The action receives the dialog's handle when it opens. g_dialog is cleared after DoModal
  // returns, so between dialogs the report shows no tool line.
  plat::PushDialogAction([](HWND opened) { g_dialog = opened; });
  dialog.DoModal();
  g_dialog = nullptr;
}

}  // namespace dialog_probe
