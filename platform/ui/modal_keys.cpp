// While a modal window runs, the display may hand the keys to a window
// behind it that takes no input: a window manager focuses the window
// clicked, and acts on the toolkit's own request to activate a window
// pressed, in its own time and with the press's time, so after the modal
// window took the keys back. A disabled window never keeps them: they go
// on to the modal window, as they would on Windows.
#include <QGuiApplication>
#include <QMetaObject>
#include <QWindow>
#include <mutex>

#include "platform/ui/display_activation.h"
#include "platform/ui/modal.h"
#include "platform/ui/system_classes.h"
#include "platform/ui/thread_queue.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd_obj.h"

namespace mirt_ui {
namespace {

// Looked at once the toolkit has taken the change in: the keys may have
// moved on meanwhile.
void PassKeysOnFromDisabled() {
  ThreadQueue* q = ThreadQueue::Current();
  const HWND h = TopLevelShownBy(QGuiApplication::focusWindow());
  if (!q || !h || Find(h)->queue != q) return;
  if (!IsWindowEnabled(h)) BringModalWindowForward(q, h, ModalBeep::kSilent);
}

void WatchKeys() {
  static std::once_flag once;
  if (!qApp || plat::IsHeadless()) return;
  std::call_once(once, [] {
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* w) {
      if (w) QMetaObject::invokeMethod(qApp, &PassKeysOnFromDisabled, Qt::QueuedConnection);
    });
  });
}

const bool kKeysWatched = AddSystemClass(&WatchKeys);

}  // namespace
}  // namespace mirt_ui
