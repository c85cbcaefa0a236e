// What the dialog probes share (hex_field_probe, io_port_probe): the
// application with a hidden main window in the middle of the screen (a
// dialog centres on it) that runs the probe's dialogs once the message loop
// runs and then ends the program. The hook's state tells
//   clicks <count of left button releases handled so far>
//   tool <the open dialog's handle, as the hook prints handles>
// and the probe's own lines.
#pragma once

#include <functional>
#include <string>

#include "platform/afx/afx.h"

namespace dialog_probe {

// Runs the probe's dialogs (each through RunModal) on the hidden main window.
using RunDialogs = std::function<void(CWnd& main)>;
// Adds the probe's own lines; `dialog` is the open dialog, null when none.
using Report = std::function<void(HWND dialog, std::string& out)>;

class ProbeApp : public CWinApp {
 public:
  ProbeApp(const char* name, RunDialogs run, Report report);
  BOOL InitInstance() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  RunDialogs m_run;
};

// Runs a dialog modally; the state tells it as the open dialog meanwhile.
void RunModal(CDialog& dialog);

}  // namespace dialog_probe
