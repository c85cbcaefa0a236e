#include "platform/ui/window_manager_impl.h"

#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <set>

#include "platform/ui/foreign_loop.h"
#include "platform/ui/frame_extents.h"
#include "platform/ui/manager_answer.h"
#include "platform/ui/window.h"
#include "platform/ui/x_display.h"

namespace mirt_ui {

namespace {

constexpr char kManagerCheckAtom[] = "_NET_SUPPORTING_WM_CHECK";
constexpr int kAnswerStepMs = 20;
constexpr int kExposureAfterAnswerMs = 100;

// The window manager's frame fills the window's work area.
bool FillsWorkArea(const QWidget& widget) {
  const QScreen* screen = widget.screen();
  const QMargins frame = FrameExtentsOf(widget);
  return screen && !frame.isNull() && widget.geometry().marginsAdded(frame) == screen->availableGeometry();
}

bool Exposed(const QWidget& widget) {
  const QWindow* native = widget.windowHandle();
  return native && native->isExposed();
}

// Top-level windows whose size is the layer's guess.
std::set<HWND>& Guessed() {
  static std::set<HWND> guessed;
  return guessed;
}

}  // namespace

void NoteSizeGuessed(HWND top) { Guessed().insert(top); }

void NoteGeometryFromSystem(const Wnd& w) {
  // Only a guessed size asks the display (a round trip) whether it is the
  // manager's now.
  auto it = Guessed().find(w.handle);
  if (it != Guessed().end() && w.widget && !FrameExtentsOf(*w.widget).isNull()) Guessed().erase(it);
}

bool SizeAwaitsWindowManager(HWND top) { return IsWindow(top) && Guessed().count(top) != 0; }

bool WindowManagerRuns() {
  xcb_connection_t* c = DisplayConnection();
  if (!c) return false;
  const xcb_atom_t check = InternAtom(c, kManagerCheckAtom, AtomLookup::kOnlyIfExists);
  if (check == XCB_ATOM_NONE) return false;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
  const bool runs = reply && xcb_get_property_value_length(reply) > 0;
  std::free(reply);
  return runs;
}

ManagerAnswer AwaitMaximisedByManager(Wnd& w) {
  const QPointer<QWidget> widget = w.widget;
  if (!widget || w.parent || !WindowManagerRuns()) return ManagerAnswer::kNoManager;
  // A tick wakes the wait when nothing else comes; only the window
  // system's events are handled: input stays queued for later, in order.
  QTimer tick;
  tick.start(kAnswerStepMs);
  QElapsedTimer waited;
  waited.start();
  const LayerLoopScope ours;
  bool fills = false;  // asked once a pass: each ask is a round trip
  while (widget && !(fills = FillsWorkArea(*widget)) && waited.elapsed() < kMaximiseAnswerMs) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    // What came while those were handled (the exposure that follows the
    // manager's placing, while the window was laid out anew) is handled
    // before the next round trip, so that the window is painted and shown
    // without waiting for it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  if (!widget || !fills) return ManagerAnswer::kLate;
  // The manager maps the window once it has placed it: its exposure is let
  // in too, so that it is painted and shown now (see WndWidget's exposure)
  // and not after whatever the caller does next (a start-up's settings
  // written). One that does not come soon (the window mapped elsewhere)
  // is not waited for.
  QElapsedTimer exposing;
  exposing.start();
  while (widget && !Exposed(*widget) && exposing.elapsed() < kExposureAfterAnswerMs)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  return widget ? ManagerAnswer::kCame : ManagerAnswer::kLate;
}

}  // namespace mirt_ui
