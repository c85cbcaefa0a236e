#include "platform/ui/uncovered.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QBackingStore>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/ui/frame_extents.h"
#include "platform/ui/modal.h"
#include "platform/ui/wnd_obj.h"
#include "platform/ui/x_display.h"

namespace mirt_ui {
namespace {

// How long the frame of a window manager is waited for to move: it does so
// as soon as it has read the request, a few milliseconds; to go: a manager
// may show a minimised window shrinking first (openbox, 150 ms).
constexpr auto kFrameWait = std::chrono::milliseconds(4);
constexpr int kFrameWaitsToMove = 25;
constexpr int kFrameWaitsToGo = 75;

bool OnDisplay() { return qApp && !plat::IsHeadless() && DisplayConnection(); }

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

// Where the server has a window of the root (empty: gone, or unmapped).
QRect StandingOf(xcb_connection_t* c, xcb_window_t w) {
  xcb_get_window_attributes_reply_t* a =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
  const bool shown = a && a->map_state != XCB_MAP_STATE_UNMAPPED;
  std::free(a);
  if (!shown) return {};
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
  QRect r;
  if (g) r = QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
  std::free(g);
  return r;
}

// The frame a window manager put around the window: as it says, or as the
// toolkit knows it, whichever is wider (the toolkit may not know it yet for
// a window just shown; the manager's word may be gone as it lets go of a
// window it unmapped).
QMargins FrameMargins(const QWidget* top) {
  const QRect inner = top->geometry(), outer = top->frameGeometry();
  const QMargins known(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                       outer.bottom() - inner.bottom());
  const QMargins told = FrameExtentsOf(*top);
  return {std::max(known.left(), told.left()), std::max(known.top(), told.top()),
          std::max(known.right(), told.right()), std::max(known.bottom(), told.bottom())};
}

}  // namespace

Covered CoveredBy(const QWidget* top, const QRect& before, ChangedBy by, Leaving leaving) {
  if (!top || !OnDisplay()) return {};
  Covered covered{before.marginsAdded(FrameMargins(top)), 0, {}, leaving};
  const QWindow* native = top->windowHandle();
  if (by == ChangedBy::kDisplay || !native) return covered;
  xcb_connection_t* c = DisplayConnection();
  const auto own = static_cast<xcb_window_t>(native->winId());
  const xcb_window_t frame = FrameOf(c, own);
  if (frame && frame != own) {
    covered.frame = frame;
    covered.frameArea = StandingOf(c, frame);
    // The toolkit may not know the frame's extents yet (a window just shown).
    covered.area |= covered.frameArea;
  }
  return covered;
}

Covered CoveredBy(const QWidget* top) {
  return top && top->isVisible() ? CoveredBy(top, top->geometry(), ChangedBy::kLayer, Leaving::kWholly)
                                 : Covered{};
}

void ShowWhatItCovered(const Covered& covered, const QWidget* gone) {
  if (covered.area.isEmpty() || !OnDisplay()) return;
  xcb_connection_t* c = DisplayConnection();
  xcb_flush(c);
  // The manager's frame still stands where it stood (or, going, still
  // stands): the request has not reached it yet.
  const bool goes = covered.leaving == Leaving::kWholly;
  auto waiting = [&] {
    const QRect now = StandingOf(c, covered.frame);
    return goes ? !now.isEmpty() : now == covered.frameArea;
  };
  const int waits = goes ? kFrameWaitsToGo : kFrameWaitsToMove;
  for (int i = 0; covered.frame && !covered.frameArea.isEmpty() && i < waits && waiting(); ++i)
    std::this_thread::sleep_for(kFrameWait);
  ShowUnder(QRegion(covered.area), gone);
}

void ShowUnder(const QRegion& area, const QWidget* except) {
  if (area.isEmpty() || !OnDisplay()) return;
  for (HWND h : TopLevels()) {
    auto w = Find(h);
    QWidget* top = w ? w->widget.data() : nullptr;
    if (!top || top == except || w->destroying || w->noRedraw || !top->isWindow() || !top->isVisible())
      continue;
    const QRegion local = area.translated(-top->mapToGlobal(QPoint(0, 0))) & top->rect();
    // What the window last showed there, as an exposure shows it again; the
    // server draws only where it is in sight.
    QBackingStore* store = top->backingStore();
    if (!local.isEmpty() && store && top->windowHandle()) store->flush(local, top->windowHandle());
  }
  xcb_flush(DisplayConnection());
}

}  // namespace mirt_ui
