// A host of the board tools and the settings plug-ins as any program may
// be: it links none of our libraries and no toolkit, loads a library and
// calls one dialog export first thing ("A+B": one, then the other).
//   export_host <library> <export>[+<export>...] <board type> [none|xlib]
// Without a fourth argument it prints "window" when a tool's export gave a
// window, then "returned <value>", and ends with 0 (a modeless tool is
// left open, as a host killed then would). With one, it is a host that
// lives on: "xlib" first makes and maps a plain X window of its own with
// Xlib, and after the call runs its own X event loop; "none" makes no
// window and after the call only waits. A modal export's host ends with
// the export's value (its low byte) as exit status.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/a_qjx_tools/export_call.h"

namespace {

// A plain window of the host's, white, with a frame.
Display* MakeHostWindow() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  const int screen = DefaultScreen(display);
  Window w = XCreateSimpleWindow(display, RootWindow(display, screen), 20, 20, 320, 200, 1,
                                 BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, w, "export host");
  XSelectInput(display, w, ExposureMask | KeyPressMask | StructureNotifyMask);
  XMapWindow(display, w);
  XFlush(display);
  return display;
}

[[noreturn]] void LiveOn(Display* display) {
  if (!display)
    for (;;) pause();
  for (;;) {
    XEvent e;
    XNextEvent(display, &e);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: export_host <library> <export> <board type> [none|xlib]\n");
    return 2;
  }
  const bool livesOn = argc == 5;
  Display* display = livesOn && std::strcmp(argv[4], "xlib") == 0 ? MakeHostWindow() : nullptr;
  if (livesOn && std::strcmp(argv[4], "xlib") == 0 && !display) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  // "A+B": the exports one after the other; the last one's outcome counts.
  export_call::Outcome out;
  const std::string names = argv[2];
  for (size_t at = 0; at <= names.size();) {
    const size_t end = std::min(names.find('+', at), names.size());
    const std::string name = names.substr(at, end - at);
    at = end + 1;
    void* symbol = dlsym(library, name.c_str());
    if (!symbol) {
      std::fprintf(stderr, "%s\n", dlerror());
      return 2;
    }
    out = export_call::Call(symbol, name, uint32_t(std::strtoul(argv[3], nullptr, 10)));
  }
  if (out.window) std::printf("window\n");
  std::printf("returned %ld\n", out.result);
  std::fflush(stdout);
  if (!livesOn) _exit(0);
  if (out.modeless) LiveOn(display);
  _exit(int(out.result & 0xFF));
}
