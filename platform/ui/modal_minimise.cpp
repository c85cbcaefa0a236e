// A window manager may offer minimising a dialog whatever the dialog asks
// for (openbox does), and then iconifies the dialog's owner and all it owns
// with it: a modal dialog minimised would leave the screen without the
// program, and a person without a task bar no way back. While a modal
// dialog, message box or dialog of the toolkit runs, nothing of the
// program stays minimised: a window the manager minimises comes back at
// once, with its owner and the dialog. A disabled owner takes no minimising
// on Windows either.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <mutex>

#include "platform/ui/modal.h"
#include "platform/ui/dialog_impl.h"
#include "platform/ui/system_classes.h"
#include "platform/ui/thread_queue.h"
#include "platform/ui/wnd_obj.h"

namespace mirt_ui {
namespace {

// The layer's modal dialog that runs, or null.
HWND RunningLayerModal() {
  for (HWND h : TopLevels())
    if (const DialogState* st = DialogStateOf(h); st && st->modal && !st->ended) return h;
  return nullptr;
}

// True while a modal dialog of the layer's or of the toolkit's runs.
bool ModalRuns() { return QApplication::activeModalWidget() || RunningLayerModal(); }

// The window of the modal dialog that runs, or null.
QWidget* RunningModal() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  HWND h = RunningLayerModal();
  return h ? WidgetOf(h) : nullptr;
}

// Set while a dialog brought back is to have the keys once it shows again.
QPointer<QWidget> g_toActivate;

void ActivateBroughtBack() {
  QWidget* w = g_toActivate;
  if (!w || (w->windowState() & Qt::WindowMinimized) || !w->isVisible()) return;
  g_toActivate = nullptr;
  w->raise();
  w->activateWindow();
}

// Brings back every minimised top-level window of the program, once the
// window manager's change has been taken in. The manager had the keys
// meanwhile (its window menu, say): Shift, Ctrl and Alt let go then are up.
void RestoreMinimised() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && (w->windowState() & Qt::WindowMinimized))
      w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  // The manager gave the keys to no window of ours: the dialog takes them
  // back once it is shown again (now, or when the manager has mapped it).
  g_toActivate = RunningModal();
  ActivateBroughtBack();
  const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
  NoteModifiersLetGo(
      ThreadQueue::Current(),
      {(held & Qt::ShiftModifier) != 0, (held & Qt::ControlModifier) != 0, (held & Qt::AltModifier) != 0});
}

class MinimiseWhileModal : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && g_toActivate && watched == g_toActivate->windowHandle()) {
      QMetaObject::invokeMethod(qApp, &ActivateBroughtBack, Qt::QueuedConnection);
      return false;
    }
    if (event->type() != QEvent::WindowStateChange) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->isWindow() && (w->windowState() & Qt::WindowMinimized) && ModalRuns())
      QMetaObject::invokeMethod(qApp, &RestoreMinimised, Qt::QueuedConnection);
    return false;
  }
};

void WatchMinimising() {
  static std::once_flag once;
  if (!qApp || plat::IsHeadless()) return;
  std::call_once(once, [] { qApp->installEventFilter(new MinimiseWhileModal(qApp)); });
}

const bool kMinimisingWatched = AddSystemClass(&WatchMinimising);

}  // namespace
}  // namespace mirt_ui
