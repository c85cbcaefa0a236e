// The hex-number field probe: the debugger's Go To dialog, opened a second
// time when the first ends, driven by the real-input test. Besides the lines
// every dialog probe reports (dialog_probe.h) it reports through the test
// hook:
//   opening <how many times the dialog was opened>
//   entry <the text of the entry field>
//   goto <the numbers the dialog went to, joined by ",">
#include <string>

#include "debugger/ui/go_to_dialog.h"
#include "tests/debugger_ui/dialog_probe.h"

namespace {

constexpr int kProbeOpenings = 2;

int g_openings = 0;
std::string g_gotos;

class ProbeTarget : public CGoToTarget {
 public:
  void GoToLineOrAddress(CView*, DWORD number) override {
    g_gotos += (g_gotos.empty() ? "" : ",") + std::to_string(number);
  }
};
ProbeTarget g_target;

void Report(HWND dialog, std::string& out) {
  out += "opening " + std::to_string(g_openings) + "\n";
  out += "goto " + g_gotos + "\n";
  if (!dialog) return;
  char entry[256] = {};
  GetDlgItemText(dialog, CGoToDialog::kEntry, entry, sizeof entry);
  out += std::string("entry ") + entry + "\n";
}

void RunDialogs(CWnd& main) {
  for (g_openings = 1; g_openings <= kProbeOpenings; ++g_openings) {
    CGoToDialog dialog(&g_target, nullptr, &main);
    dialog_probe::RunModal(dialog);
  }
}

dialog_probe::ProbeApp g_app("Hex field probe", RunDialogs, Report);

}  // namespace

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
