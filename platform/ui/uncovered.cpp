#include "platform/ui/uncovered.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QBackingStore>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/ui/modal.h"
#include "platform/ui/wnd_obj.h"
#include "platform/ui/x_display.h"

namespace mirt_ui {
namespace {

// How long the frame of a window manager is waited for to go: it unmaps it
// as soon as it has read the window's unmapping, a few milliseconds.
constexpr int kFrameWaits = 25;
constexpr auto kFrameWait = std::chrono::milliseconds(4);

// The window's ancestor just below the root: a window manager's frame, or
// the window itself.
xcb_window_t FrameOf(xcb_connection_t* c, xcb_window_t w) {
  for (int depth = 0; depth < 8 && w; ++depth) {
    xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (!r) return 0;
    const xcb_window_t parent = r->parent, root = r->root;
    std::free(r);
    if (parent == root || !parent) return w;
    w = parent;
  }
  return 0;
}

bool StillShown(xcb_connection_t* c, xcb_window_t w) {
  xcb_get_window_attributes_reply_t* r =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
  const bool shown = r && r->map_state != XCB_MAP_STATE_UNMAPPED;
  std::free(r);
  return shown;
}

}  // namespace

Covered CoveredBy(const QWidget* top) {
  Covered covered{top->frameGeometry(), 0};
  xcb_connection_t* c = DisplayConnection();
  const QWindow* native = top->windowHandle();
  if (c && native) {
    const auto own = static_cast<xcb_window_t>(native->winId());
    const xcb_window_t frame = FrameOf(c, own);
    if (frame != own) covered.frame = frame;
  }
  return covered;
}

void ShowWhatItCovered(const Covered& covered, const QWidget* gone) {
  if (covered.area.isEmpty() || !qApp || plat::IsHeadless()) return;
  xcb_connection_t* c = DisplayConnection();
  if (!c) return;
  xcb_flush(c);
  for (int i = 0; covered.frame && i < kFrameWaits && StillShown(c, covered.frame); ++i)
    std::this_thread::sleep_for(kFrameWait);
  for (HWND h : TopLevels()) {
    auto w = Find(h);
    QWidget* top = w ? w->widget.data() : nullptr;
    if (!top || top == gone || w->destroying || w->noRedraw || !top->isWindow() || !top->isVisible())
      continue;
    const QRect local = QRect(top->mapFromGlobal(covered.area.topLeft()), covered.area.size()) & top->rect();
    // What the window last showed there, as an exposure shows it again.
    QBackingStore* store = top->backingStore();
    if (!local.isEmpty() && store && top->windowHandle()) store->flush(QRegion(local), top->windowHandle());
  }
  xcb_flush(c);
}

}  // namespace mirt_ui
