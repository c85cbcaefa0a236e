// A host that makes its own toolkit application and a window of its own
// before it calls a board tool or a settings plug-in, and runs the
// toolkit's loop, never the layer's (as a program built on the toolkit
// would):
//   export_toolkit_host <library> <export> <board type>
// A modeless tool's host runs its loop on; a modal export's host ends with
// the export's value (its low byte) as exit status.
#include <dlfcn.h>

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/a_qjx_tools/export_call.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 4) return 2;
  QWidget own;
  own.setWindowTitle("export host");
  own.setGeometry(20, 20, 320, 200);
  own.show();
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  void* symbol = library ? dlsym(library, argv[2]) : nullptr;
  if (!symbol) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  const export_call::Outcome out =
      export_call::Call(symbol, argv[2], uint32_t(std::strtoul(argv[3], nullptr, 10)));
  std::printf("returned %ld\n", out.result);
  std::fflush(stdout);
  if (!out.modeless) return int(out.result & 0xFF);
  return application.exec();
}
