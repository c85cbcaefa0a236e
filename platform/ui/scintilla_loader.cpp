// The window class "Scintilla" as the layer registers it: its procedure
// and widget come from the module libmirtplatform_sci (scintilla_window.cpp),
// loaded beside this library when the first such window is made or someone
// asks whether the component is there.
#include <dlfcn.h>

#include "platform/ui/controls_impl.h"
#include "platform/ui/scintilla.h"
#include "platform/ui/system_classes.h"
#include "platform/ui/wnd_obj.h"
#include "platform/ui/wnd_widget.h"

namespace mirt_ui {
namespace {

constexpr auto kSciModule = "libmirtplatform_sci.so";

struct SciModule {
  WNDPROC proc = nullptr;
  QWidget* (*make)(Wnd*, QWidget*) = nullptr;
};

// The module's entries; null ones when it cannot be loaded.
const SciModule& Module() {
  static const SciModule module = [] {
    SciModule m;
    void* lib = ::dlopen(kSciModule, RTLD_NOW | RTLD_LOCAL);
    if (!lib) return m;
    m.proc = reinterpret_cast<WNDPROC>(::dlsym(lib, "MirtSciWindowProc"));
    m.make = reinterpret_cast<QWidget* (*)(Wnd*, QWidget*)>(::dlsym(lib, "MirtSciMakeWidget"));
    if (!m.proc || !m.make) m = SciModule{};
    return m;
  }();
  return module;
}

LRESULT CALLBACK ScintillaProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  const SciModule& m = Module();
  return m.proc ? m.proc(h, msg, wp, lp) : DefWindowProc(h, msg, wp, lp);
}

QWidget* MakeSciWidget(Wnd& wnd, QWidget* parent) {
  const SciModule& m = Module();
  // Without the module the window is a plain one (IsScintillaAvailable says so).
  return m.make ? m.make(&wnd, parent) : new WndWidget(wnd.handle, parent, false);
}

void RegisterScintilla() {
  RegisterControlClass(SCINTILLA_CLASS, ScintillaProc, 0, IDC_IBEAM);
  RegisterWidgetFactory(SCINTILLA_CLASS, &MakeSciWidget);
}
const bool kScintillaRegistered = AddSystemClass(&RegisterScintilla);

}  // namespace
}  // namespace mirt_ui

bool IsScintillaAvailable() {
  mirt_ui::RegisterSystemClasses();
  WNDCLASS wc{};
  return GetClassInfo(nullptr, SCINTILLA_CLASS, &wc) != FALSE && mirt_ui::Module().proc;
}
