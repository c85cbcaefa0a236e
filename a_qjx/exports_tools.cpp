// The modeless tool exports: each chooses the board family by type code,
// prepares the family object and opens its tool once.
#include "a_qjx/a_qjx.h"
#include "a_qjx/board_family.h"
#include "a_qjx/board_tools_app.h"
#include "a_qjx/board_type_codes.h"
#include "a_qjx/tool_windows.h"
#include "platform/ui/host_call.h"
#include "ytn1/prompt.h"

namespace {

// Accepted codes, by the family index of TitleIndex.
constexpr unsigned kDesk2 = 1, kLine = 2, kTessera7 = 4, kTessera8 = 8;
// Mask of all four QJ families.
constexpr unsigned kAllQj = kDesk2 | kLine | kTessera7 | kTessera8;

// A tool's accepted-family mask, titles, and optional member functions called to prepare the
// family before the tool opens and to release it afterward.
struct ToolEntry {
  ToolWindow tool;
  unsigned accepted;
  const char* titles[3];  // Kora-DESK/2, Kora-LINE, TESSERA
  void (CBoardFamily::*prepare)();
  void (CBoardFamily::*release)();  // undoes prepare when the tool does not open
  bool wrongParameterBox;
};

// Other codes give 0, which no tool's mask accepts.
unsigned CodeBit(WORD code) {
  switch (code) {
    case kTypeKoraDesk2:
      return kDesk2;
    case kTypeKoraLine:
      return kLine;
    case kTypeMiniTessera:
      return kTessera7;
    case kTypeTessera:
      return kTessera8;
    default:
      return 0;
  }
}

// Both TESSERA codes share title index 2.
int TitleIndex(WORD code) { return code == kTypeKoraDesk2 ? 0 : code == kTypeKoraLine ? 1 : 2; }

HWND OpenTool(const ToolEntry& entry, DWORD type) {
  LibraryScope scope;
  HWND window = nullptr;
  // An open tool is returned as it is, whatever the type code, so each tool has only one window at
  // a time.
  if (IsToolWindowOpen(entry.tool, &window)) return window;
  const WORD code = WORD(type);
  // For example, the FPGA tool with kTypeTessera: CodeBit gives 8, the mask is 1|2|4 = 7, and 8 &
  // 7 is 0, so no window opens. Only the Task tool shows a message in this case.
  if (!(CodeBit(code) & entry.accepted)) {
    if (entry.wrongParameterBox) ytn1::ShowMessage("Wrong parameter", "A_QJX", MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  const char* title = entry.titles[TitleIndex(code)];
  CBoardFamily* family = FamilyForType(code);
  family->typeCode = code;
  g_currentFamily = family;
  if (entry.prepare) {
    (family->*entry.prepare)();
    // A driver error code of 1 after preparation means the tool is not opened.
    if (family->CheckDriverError() == 1) {
      // Whatever the preparation opened is closed again.
      if (entry.release) (family->*entry.release)();
      return nullptr;
    }
  }
  // The tool is released again when no factory is registered or the factory makes no window.
  ToolDialogFactory factory = GetToolDialogFactory(entry.tool);
  window = factory ? factory(title) : nullptr;
  if (!window) {
    if (entry.release) (family->*entry.release)();
    return nullptr;
  }
  // Recorded, so the next call for this tool returns this window.
  ToolWindowOpened(entry.tool, window);
  return window;
}

const ToolEntry kCpu{
    ToolWindow::Cpu,
    kAllQj,
    {"Kora-DESK/2 - CPU information", "Kora-LINE - CPU information", "TESSERA-4/486 - CPU information"},
    &CBoardFamily::GetCpuText,
    nullptr,
    false};
const ToolEntry kFpga{
    ToolWindow::Fpga,
    kDesk2 | kLine | kTessera7,
    {"Kora-DESK/2 FPGA information", "Kora-LINE FPGA information", "TESSERA-4/486 FPGA information"},
    &CBoardFamily::GetFpgaText,
    nullptr,
    false};
const ToolEntry kMemory{ToolWindow::Memory,
                        kAllQj,
                        {"Kora-DESK/2 - Memory informations", "Kora-LINE - Memory informations",
                         "TESSERA-4/486 - Memory informations"},
                        nullptr,
                        nullptr,
                        false};
const ToolEntry kTask{
    ToolWindow::Task,
    kAllQj,
    {"Kora-DESK/2 - Task informations", "Kora-LINE - Task informations", "TESSERA-4/486 - Task informations"},
    nullptr,
    nullptr,
    true};
const ToolEntry kLed{ToolWindow::Led,
                     kAllQj,
                     {"Kora-DESK/2 - LED", "Kora-LINE - LED", "TESSERA-4/486 - LED"},
                     &CBoardFamily::OpenLedChannel,
                     &CBoardFamily::CloseLedChannel,
                     false};
const ToolEntry kTimeDate{
    ToolWindow::TimeDate,
    kAllQj,
    {"Kora-DESK/2 - Time / Date", "Kora-LINE - Time / Date", "TESSERA-4/486 - Time / Date"},
    &CBoardFamily::OpenClockChannel,
    &CBoardFamily::CloseClockChannel,
    false};
const ToolEntry kTimer{ToolWindow::Timer,
                       kAllQj,
                       {"Kora-DESK/2 - Timer", "Kora-LINE - Timer", "TESSERA-4/486 - Timer"},
                       &CBoardFamily::OpenTimerChannel,
                       &CBoardFamily::CloseTimerChannel,
                       false};
const ToolEntry kSerial{
    ToolWindow::Serial,
    kAllQj,
    {"Kora-DESK/2 - Serial Interfaces", "Kora-LINE - Serial Interfaces", "TESSERA-4/486 - Serial Interfaces"},
    nullptr,
    nullptr,
    false};
// No Kora-DESK/2 title, because its code is never accepted by this tool.
const ToolEntry kInterrupt{
    ToolWindow::Interrupt,
    kLine | kTessera7 | kTessera8,
    {nullptr, "Kora-LINE - Interrupt informations", "TESSERA-4/486 - Interrupt informations"},
    nullptr,
    nullptr,
    false};

}  // namespace

extern "C" {

// Each export runs OpenTool through HostCall with its tool's entry.
HWND WINAPI a_qjx_cpu(DWORD type) {
  return mirt_ui::HostCall([&] { return OpenTool(kCpu, type); });
}
HWND WINAPI a_qjx_fpga(DWORD type) {
  return mirt_ui::HostCall([&] { return OpenTool(kFpga, type); });
}
HWND WINAPI a_qjx_memory(DWORD type) {
  return mirt_ui::HostCall([&] { return OpenTool(kMemory, type); });
}
HWND WINAPI a_qjx_task(DWORD type) {
  return mirt_ui::HostCall([&] { return OpenTool(kTask, type); });
}
HWND WINAPI a_qjx_led(DWORD type) {
  return mirt_ui::HostCall([&] { return OpenTool(kLed, type); });
}
HWND WINAPI a_qjx_time_date(DWORD type) {
  return mirt_ui::HostCall([&] { return OpenTool(kTimeDate, type); });
}
HWND WINAPI a_qjx_timer(DWORD type) {
  return mirt_ui::HostCall([&] { return OpenTool(kTimer, type); });
}
HWND WINAPI a_qjx_serial_interface(DWORD type) {
  return mirt_ui::HostCall([&] { return OpenTool(kSerial, type); });
}
HWND WINAPI a_qjx_interrupt(DWORD type) {
  return mirt_ui::HostCall([&] { return OpenTool(kInterrupt, type); });
}

}  // extern "C"
