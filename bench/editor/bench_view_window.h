// A source view filling an offscreen top-level window, for the editor's
// benchmarks that time what a user runs through the view.
#pragma once

#include <string>

#include "editor/view/cmirt2view.h"

namespace bench_view {

constexpr int kWidth = 1000;
constexpr int kHeight = 800;

// The application and its window system (offscreen unless set otherwise).
void EnsureApp();

struct Window {
  Window();
  ~Window();  // the view goes with its window, the document with its view
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  // Loads the file as a user opens it, up to the first paint.
  bool Open(const std::string& path);
  void Paint();

  CWnd owner;
  CMirt2Doc* doc = nullptr;
  CMirt2View* view = nullptr;
};

}  // namespace bench_view
