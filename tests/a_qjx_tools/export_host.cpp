// A host of the board tools and the settings plug-ins as any program may
// be: it links none of our libraries, has made no window and no toolkit
// application, loads a library and calls one dialog export first thing.
//   export_host <library> <export> <board type>
// It prints "window" when a tool's export gave a window, then "returned",
// and ends with 0.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "plugins/common/project_settings_data.h"
#include "tests/plugins/settings_record.h"

namespace {

using WindowExport = void* (*)(uint32_t);
using WordExport = uint16_t (*)(uint32_t);
using VoidExport = void (*)(uint32_t);
using SegmentOffsetExport = uint32_t (*)(uint32_t, uint32_t, uint32_t, uint32_t);
using SettingsExport = int (*)(ProjectSettingsData*, int*, ProjectSettingsData*, int, void*);

// The exports that give their tool's window.
bool GivesWindow(const std::string& name) {
  for (const char* n : {"a_qjx_cpu", "a_qjx_fpga", "a_qjx_memory", "a_qjx_task", "a_qjx_led",
                        "a_qjx_time_date", "a_qjx_timer", "a_qjx_serial_interface", "a_qjx_interrupt"})
    if (name == n) return true;
  return false;
}

using plugins_test::SettingsRecord;

int Call(void* symbol, const std::string& name, uint32_t type) {
  if (GivesWindow(name)) {
    if (reinterpret_cast<WindowExport>(symbol)(type)) std::printf("window\n");
  } else if (name == "ProjectSettings") {
    SettingsRecord current, defaults;
    int defaultsSet = 0;
    reinterpret_cast<SettingsExport>(symbol)(&current.data, &defaultsSet, &defaults.data, 0, nullptr);
  } else if (name == "SegmentOffset") {
    reinterpret_cast<SegmentOffsetExport>(symbol)(0, 0, 0, 0);
  } else if (name == "a_qjx_eeprom") {
    reinterpret_cast<WordExport>(symbol)(type);
  } else {
    reinterpret_cast<VoidExport>(symbol)(type);  // the other modal tools
  }
  std::printf("returned\n");
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: export_host <library> <export> <board type>\n");
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  void* symbol = dlsym(library, argv[2]);
  if (!symbol) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  const int code = Call(symbol, argv[2], uint32_t(std::strtoul(argv[3], nullptr, 10)));
  // A modeless tool is still open: the host ends without taking it down,
  // as a host killed then would.
  std::fflush(stdout);
  _exit(code);
}
