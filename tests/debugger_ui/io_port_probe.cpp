// The I/O-port probe: the debugger's I/O-Port Access dialog on the
// simulated board, driven by the real-input test. Besides the lines every
// dialog probe reports (dialog_probe.h) it reports through the test hook:
//   address <the text of the port-address field>
//   value <the text of the value field>
//   ports <each port of the simulated board written so far, "port=value"
//          in hex, joined by ",">
#include <cstdio>
#include <string>

#include "debugger/boards/driver_binding.h"
#include "debugger/boards/kalven_board_qjx.h"
#include "debugger/ui/io_port_dialog.h"
#include "drivers/sim/simulator.h"
#include "project/project_data.h"
#include "tests/debugger_ui/dialog_probe.h"

namespace {

constexpr int kComboEdit = 1001;

std::string FieldText(HWND dialog, int combo) {
  char text[256] = {};
  GetWindowText(GetDlgItem(GetDlgItem(dialog, combo), kComboEdit), text, sizeof text);
  return text;
}

void Report(HWND dialog, std::string& out) {
  std::string ports;
  for (const auto& [port, value] : sim::Simulator::Instance().FindBoard(0)->ports) {
    char one[32];
    std::snprintf(one, sizeof one, "%s%x=%x", ports.empty() ? "" : ",", unsigned(port), unsigned(value));
    ports += one;
  }
  out += "ports " + ports + "\n";
  if (!dialog) return;
  out += "address " + FieldText(dialog, CIOPortDialog::kAddress) + "\n";
  out += "value " + FieldText(dialog, CIOPortDialog::kValue) + "\n";
}

void RunDialogs(CWnd& main) {
  ProjectData project;
  CKalvenBoardQJx board(0, &project);
  board.Open([](WORD) {});
  sim::Simulator::Instance().FindBoard(0)->ports.clear();
  CIOPortDialog dialog(&board, &main);
  dialog_probe::RunModal(dialog);
}

class IOPortProbeApp : public dialog_probe::ProbeApp {
 public:
  IOPortProbeApp() : ProbeApp("I/O-port probe", RunDialogs, Report) {}
  BOOL InitInstance() override {
    sim::Simulator::Instance().Configure();
    SetDriverLibraryName(DriverLibrary::Rizo, "rizo32.dll");
    SetDriverLibraryName(DriverLibrary::Dovi, "dovi32.dll");
    return ProbeApp::InitInstance();
  }
};

IOPortProbeApp g_app;

}  // namespace

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
