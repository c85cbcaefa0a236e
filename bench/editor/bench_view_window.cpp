/*
 * Sets up one application per process, then a popup owner window holding a child source view
 * attached to a new document; Open loads a file through the document and paints it, and Paint
 * redraws the whole view straight away.
 */
#include "bench/editor/bench_view_window.h"

#include <cstdlib>

#include "platform/ui/application.h"
#include "platform/ui/ui.h"

namespace bench_view {

void EnsureApp() {
  // The final 0 keeps any platform already chosen in the environment rather than overwriting it.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  mirt_ui::EnsureApplication();
  static CWinApp* app = new CWinApp("EditorViewBench");
  (void)app;
}

Window::Window() {
  EnsureApp();
  owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
  doc = new CMirt2Doc;
  view = new CMirt2View;
  view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
               CRect(0, 0, kWidth, kHeight), &owner, AFX_IDW_PANE_FIRST);
  doc->AddView(view);
}

Window::~Window() { owner.DestroyWindow(); }

bool Window::Open(const std::string& path) {
  if (!doc->LoadSourceFile(path.c_str())) return false;
  view->OnInitialUpdate();
  view->UpdateWindow();
  return true;
}

void Window::Paint() {
  view->Invalidate(FALSE);
  view->UpdateWindow();
}

}  // namespace bench_view
