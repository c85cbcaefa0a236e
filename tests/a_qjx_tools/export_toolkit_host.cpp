// A host that makes its own toolkit application before it calls a board
// tool or a settings plug-in, and then runs the toolkit's loop, never the
// layer's (as a program built on the toolkit would):
//   export_toolkit_host <library> <export> <board type>
#include <dlfcn.h>

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "plugins/common/project_settings_data.h"
#include "tests/plugins/settings_record.h"

namespace {

using WindowExport = void* (*)(uint32_t);
using SettingsExport = int (*)(ProjectSettingsData*, int*, ProjectSettingsData*, int, void*);

using plugins_test::SettingsRecord;

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 4) return 2;
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  void* symbol = library ? dlsym(library, argv[2]) : nullptr;
  if (!symbol) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  if (std::string(argv[2]) == "ProjectSettings") {
    // A modal dialog: the call returns once it ends.
    SettingsRecord current, defaults;
    int defaultsSet = 0;
    reinterpret_cast<SettingsExport>(symbol)(&current.data, &defaultsSet, &defaults.data, 0, nullptr);
    return 0;
  }
  reinterpret_cast<WindowExport>(symbol)(uint32_t(std::strtoul(argv[3], nullptr, 10)));
  return application.exec();
}
