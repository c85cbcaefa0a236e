// How a host calls each dialog export of the board tools, the Address
// Converter and the settings plug-ins, through prototypes of its own as a
// foreign host does (shared by export_host and export_toolkit_host).
#pragma once

#include <cstdint>
#include <string>

#include "plugins/common/project_settings_data.h"
#include "tests/plugins/settings_record.h"

namespace export_call {

// What a call gave: the window of a modeless tool (null for a modal one or
// none) and the value a modal one returned.
struct Outcome {
  void* window = nullptr;
  long result = 0;
  bool modeless = false;
};

// The exports that give their tool's window.
inline bool GivesWindow(const std::string& name) {
  for (const char* n : {"a_qjx_cpu", "a_qjx_fpga", "a_qjx_memory", "a_qjx_task", "a_qjx_led",
                        "a_qjx_time_date", "a_qjx_timer", "a_qjx_serial_interface", "a_qjx_interrupt"})
    if (name == n) return true;
  return false;
}

// Calls the export `name` at `symbol` with the board type code `type`.
inline Outcome Call(void* symbol, const std::string& name, uint32_t type) {
  using WindowExport = void* (*)(uint32_t);
  using WordExport = uint16_t (*)(uint32_t);
  using TestExport = uint16_t (*)(uint32_t, uint32_t);
  using MddExport = uint16_t (*)(uint32_t, uint32_t, const char*);
  using InstallExport = uint16_t (*)(const char*, uint16_t);
  using VoidExport = void (*)(uint32_t);
  using SegmentOffsetExport = uint32_t (*)(uint32_t, uint32_t, uint32_t, uint32_t);
  using SettingsExport = int (*)(ProjectSettingsData*, int*, ProjectSettingsData*, int, void*);
  Outcome out;
  if (GivesWindow(name)) {
    out.window = reinterpret_cast<WindowExport>(symbol)(type);
    out.modeless = true;
  } else if (name == "SegmentOffset") {
    reinterpret_cast<SegmentOffsetExport>(symbol)(0, 0, 0, 0);
    out.modeless = true;
  } else if (name == "ShowHelpFile") {
    using HelpExport = uint16_t (*)(const char*, const char*, uint32_t);
    out.result = reinterpret_cast<HelpExport>(symbol)("no-such-help.chm", "", 0);  // says the file is missing
  } else if (name == "ProjectSettings") {
    plugins_test::SettingsRecord current, defaults;
    int defaultsSet = 0;
    out.result =
        reinterpret_cast<SettingsExport>(symbol)(&current.data, &defaultsSet, &defaults.data, 0, nullptr);
  } else if (name == "a_qjx_eeprom") {
    out.result = reinterpret_cast<WordExport>(symbol)(type);
  } else if (name == "a_qjx_srq_test") {
    out.result = reinterpret_cast<TestExport>(symbol)(type, 0);
  } else if (name == "a_qjx_install_mdd") {
    out.result = reinterpret_cast<MddExport>(symbol)(type, 1, "/nonexistent/");
  } else if (name == "a_qjx_install") {
    out.result = reinterpret_cast<InstallExport>(symbol)(nullptr, 21);  // asks for the file
  } else {
    reinterpret_cast<VoidExport>(symbol)(type);  // the other modal tools
  }
  return out;
}

}  // namespace export_call
