// The active window follows the window manager: a click on a window's
// frame, or a raise by the manager, gives that window the display's keys
// and no input of its own, so the layer learns of it only from the
// toolkit's change of the focused window.
#include "platform/ui/display_activation.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <mutex>

#include "platform/sys/time.h"
#include "platform/ui/input.h"
#include "platform/ui/modal.h"
#include "platform/ui/system_classes.h"
#include "platform/ui/thread_queue.h"
#include "platform/ui/window.h"
#include "platform/ui/window_kind.h"
#include "platform/ui/wnd_obj.h"

namespace mirt_ui {
namespace {

bool IsToolFrame(const Wnd& w) {
  return !w.parent && KindOf(w.style, w.exStyle, w.owner != nullptr) == WindowKind::kToolFrame;
}

// A window the manager decorates and a person activates by its frame.
bool TakesActivationByFrame(const Wnd& w) {
  if (w.parent) return false;
  const WindowKind kind = KindOf(w.style, w.exStyle, w.owner != nullptr);
  return kind == WindowKind::kMain || kind == WindowKind::kDialog;
}

// Posted in the order the display's events came, so the keys typed after
// the change reach the window it activated.
void NoteFocusedWindow(QWindow* native) {
  const HWND h = TopLevelShownBy(native);
  ThreadQueue* q = t_currentQueue;
  if (!h || !q) return;
  auto w = Find(h);
  if (!w || w->queue != q || h == q->active) return;
  q->Post(MSG{h, WM_NULL, 0, 0, GetTickCount(), {0, 0}, kDisplayActivation});
}

void WatchDisplayActivation() {
  static std::once_flag once;
  if (!qApp || plat::IsHeadless()) return;
  std::call_once(once, [] {
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qApp, &NoteFocusedWindow);
  });
}

const bool kWatched = AddSystemClass(&WatchDisplayActivation);

}  // namespace

HWND TopLevelShownBy(const QWindow* native) {
  if (!native) return nullptr;
  for (HWND h : TopLevels())
    if (const QWidget* w = WidgetOf(h); w && w->windowHandle() == native) return h;
  return nullptr;
}

bool IsDisplayActivation(const MSG& m) { return m.message == WM_NULL && (m.lPrivate & kDisplayActivation); }

void FollowDisplayActivation(ThreadQueue* q, HWND h) {
  auto w = Find(h);
  if (!w || w->queue != q || h == q->active || !TakesActivationByFrame(*w)) return;
  // The display may have moved the keys on meanwhile: the later change
  // has its own message.
  if (TopLevelShownBy(QGuiApplication::focusWindow()) != h) return;
  if (!IsWindowVisible(h) || !IsWindowEnabled(h) || IsIconic(h)) return;
  if (q->personDialogs > 0 || (q->capture && IsWindow(q->capture))) return;
  if (auto active = q->active ? Find(q->active) : nullptr; active && IsToolFrame(*active)) return;
  Activate(h, DisplayKeys::kGiven);
}

}  // namespace mirt_ui
