// A program with two managed tool bars and a status bar for the real-input
// tests: it reports the commands it ran, every button (screen rectangle and
// state) and the status bar's text ("status <text>"). With the argument
// "--customize" the bars start in customise mode; with "--corner" the
// window's top-left corner stands near the screen's bottom-right one (its
// first bar close to both edges); with "--float" the second bar floats.
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/sec_custom_tool_bar.h"
#include "framework/sec_docking.h"
#include "framework/sec_frame_docking.h"
#include "framework/sec_tool_bar_manager.h"
#include "platform/ui/test_hook.h"
#include "platform/ui/ui.h"

namespace {

constexpr UINT kProbeFirstCommand = 100;
constexpr int kProbeCommands = 4;
constexpr UINT kProbeStandard = 0xE810;
constexpr UINT kProbeMore = 0xE811;
constexpr UINT kProbeStandardRes = 200;
constexpr UINT kProbeMoreRes = 201;

// The window's size; with "--corner", how far its top-left corner stands
// from the screen's right and bottom edges.
constexpr int kProbeWidth = 600, kProbeHeight = 400, kCornerLeft = 64, kCornerUp = 72;
constexpr int kFloatX = 700, kFloatY = 300;

int g_commands[kProbeCommands] = {};
SECToolBarManager* g_manager = nullptr;
CStatusBar* g_status = nullptr;

class ProbeFrame : public CFrameWnd {
 public:
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
    const bool command = nCode == CN_COMMAND || nCode == static_cast<int>(CN_UPDATE_COMMAND_UI);
    if (command && nID >= kProbeFirstCommand && nID < kProbeFirstCommand + kProbeCommands) {
      if (nCode == CN_COMMAND && !pHandlerInfo) ++g_commands[nID - kProbeFirstCommand];
      return TRUE;
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }
};

void ProbeReport(std::string& out) {
  out += "commands";
  for (int n : g_commands) out += " " + std::to_string(n);
  out += "\n";
  out += "status " + std::string(static_cast<LPCSTR>(g_status->GetPaneText(0))) + "\n";
  for (SECCustomToolBar* bar : g_manager->GetToolBars()) {
    for (int i = 0; i < bar->GetBtnCount(); ++i) {
      const SECStdBtn* b = bar->GetBtn(i);
      CRect r = b->GetRect();
      bar->ClientToScreen(&r);
      char line[160];
      std::snprintf(line, sizeof line, "button %u %d %u %d %d %d %d %x\n", bar->GetDlgCtrlID(), i,
                    (b->m_nStyle & TBBS_SEPARATOR) ? 0u : b->m_nID, r.left, r.top, r.Width(), r.Height(),
                    b->m_nStyle);
      out += line;
    }
  }
}

class ProbeApp : public CWinApp {
 public:
  ProbeApp() : CWinApp("ToolBarProbe") {}
  BOOL InitInstance() override {
    const bool corner = m_lpCmdLine && std::strstr(m_lpCmdLine, "--corner");
    CRect place(40, 40, 40 + kProbeWidth, 40 + kProbeHeight);
    if (corner)
      place.OffsetRect(::GetSystemMetrics(SM_CXSCREEN) - kCornerLeft - place.left,
                       ::GetSystemMetrics(SM_CYSCREEN) - kCornerUp - place.top);
    auto* frame = new ProbeFrame;
    if (!frame->Create(nullptr, "Tool bar probe", WS_OVERLAPPEDWINDOW, place)) return FALSE;
    m_pMainWnd = frame;
    static const UINT indicators[] = {ID_SEPARATOR};
    g_status = new CStatusBar;
    if (!g_status->Create(frame) || !g_status->SetIndicators(indicators, 1)) return FALSE;
    SECEnableDocking(frame, CBRS_ALIGN_ANY);
    g_manager = new SECToolBarManager(frame);
    g_manager->SetCoolLook(TRUE);
    g_manager->DefineDefaultToolBar(kProbeStandard, "Standard", kProbeStandardRes);
    g_manager->DefineDefaultToolBar(kProbeMore, "More", kProbeMoreRes, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_TOP,
                                    kProbeStandard);
    g_manager->CreateDefaultToolBars();
    if (m_lpCmdLine && std::strstr(m_lpCmdLine, "--float"))
      SECFrameFloatControlBar(frame, frame->GetControlBar(kProbeMore), CPoint(kFloatX, kFloatY),
                              CBRS_ALIGN_TOP);
    if (m_lpCmdLine && std::strstr(m_lpCmdLine, "--customize")) g_manager->SetCustomizeMode(TRUE);
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    mirt_ui::AddTestStateReporter(ProbeReport);
    return TRUE;
  }
};

ProbeApp g_app;

}  // namespace

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
