// The I/O-port probe: the debugger's I/O-Port Access dialog on the
// simulated board, driven by the real-input test. It reports through the
// test hook:
//   tool <the open dialog's handle>
//   address <the text of the port-address field>
//   value <the text of the value field>
//   ports <each port of the simulated board written so far, "port=value"
//          in hex, joined by ",">
//   clicks <count of left button releases handled so far>
#include <cstdint>
#include <cstdio>
#include <string>

#include "debugger/boards/driver_binding.h"
#include "debugger/boards/kalven_board_qjx.h"
#include "debugger/ui/io_port_dialog.h"
#include "drivers/sim/simulator.h"
#include "platform/afx/afx.h"
#include "platform/ui/modal.h"
#include "platform/ui/test_hook.h"
#include "project/project_data.h"

namespace {

constexpr UINT kProbeOpenDialog = WM_APP + 1;
constexpr int kComboEdit = 1001;

HWND g_dialog = nullptr;
int g_clicks = 0;

std::string FieldText(int combo) {
  char text[256] = {};
  GetWindowText(GetDlgItem(GetDlgItem(g_dialog, combo), kComboEdit), text, sizeof text);
  return text;
}

void ProbeReport(std::string& out) {
  out += "clicks " + std::to_string(g_clicks) + "\n";
  std::string ports;
  for (const auto& [port, value] : sim::Simulator::Instance().FindBoard(0)->ports) {
    char one[32];
    std::snprintf(one, sizeof one, "%s%x=%x", ports.empty() ? "" : ",", unsigned(port), unsigned(value));
    ports += one;
  }
  out += "ports " + ports + "\n";
  if (!g_dialog || !IsWindow(g_dialog)) return;
  char handle[32];
  // As the hook prints window handles.
  std::snprintf(handle, sizeof handle, "%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(g_dialog)));
  out += std::string("tool ") + handle + "\n";
  out += "address " + FieldText(CIOPortDialog::kAddress) + "\n";
  out += "value " + FieldText(CIOPortDialog::kValue) + "\n";
}

// The hidden main window: it runs the dialog once the message loop runs.
class ProbeMainWindow : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kProbeOpenDialog) return CWnd::WindowProc(message, wParam, lParam);
    ProjectData project;
    CKalvenBoardQJx board(0, &project);
    board.Open([](WORD) {});
    sim::Simulator::Instance().FindBoard(0)->ports.clear();
    plat::PushDialogAction([](HWND dialog) { g_dialog = dialog; });
    CIOPortDialog dialog(&board, this);
    dialog.DoModal();
    g_dialog = nullptr;
    PostQuitMessage(0);
    return 0;
  }
};

class IOPortProbeApp : public CWinApp {
 public:
  IOPortProbeApp() : CWinApp("IOPortProbe") {}
  BOOL InitInstance() override {
    sim::Simulator::Instance().Configure();
    SetDriverLibraryName(DriverLibrary::Rizo, "rizo32.dll");
    SetDriverLibraryName(DriverLibrary::Dovi, "dovi32.dll");
    auto* main = new ProbeMainWindow;
    // The dialog centres on it: it sits hidden in the middle of the screen.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
    main->CreateEx(0, nullptr, "I/O-port probe", WS_POPUP, x, y, 1, 1, nullptr, nullptr);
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

IOPortProbeApp g_app;

}  // namespace

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
