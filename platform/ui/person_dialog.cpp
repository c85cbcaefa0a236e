#include "platform/ui/person_dialog_impl.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/ui/frame_extents.h"
#include "platform/ui/input.h"
#include "platform/ui/message.h"
#include "platform/ui/modal_idle.h"
#include "platform/ui/native_keys.h"
#include "platform/ui/next_active.h"
#include "platform/ui/thread_queue.h"
#include "platform/ui/uncovered.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd_obj.h"

namespace mirt_ui {

namespace {
// Counts the dialog on the thread's queue while it runs.
class PersonDialogScope {
 public:
  PersonDialogScope() : queue_(ThreadQueue::Current()) { ++queue_->personDialogs; }
  ~PersonDialogScope() { --queue_->personDialogs; }
  PersonDialogScope(const PersonDialogScope&) = delete;
  PersonDialogScope& operator=(const PersonDialogScope&) = delete;

 private:
  ThreadQueue* queue_;
};
// The layer's window a dialog of the toolkit's answers for: the active
// one, else the thread's shown window in front (never a pop-up, such as a
// tip, that the window manager does not manage).
QWidget* DialogOwner() {
  if (QWidget* active = WidgetOf(DialogOwnerFor(GetActiveWindow())); active && active->isVisible())
    return active;
  return WidgetOf(FrontWindow(ThreadQueue::Current(), nullptr, FrontNeeds::kShown));
}

// Centres a shown dialog on its owner (the screen's work area without
// one), wholly on that screen, at the size it shows with: the toolkit
// places it before it takes that size (a message box sizes itself as it
// shows). The window manager's frame is taken to be as wide as the
// owner's; the dialog's inside is placed, centred on the owner's inside.
void CentreOnOwner(QDialog& dialog, const QWidget* owner) {
  QScreen* screen = owner ? owner->screen() : dialog.screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect over = owner ? owner->geometry() : area;
  const QMargins frame = owner ? FrameExtentsOf(*owner) : QMargins();
  const QRect inside = area.marginsRemoved(frame);
  const QSize size = dialog.size();
  const int x = std::clamp(over.center().x() + 1 - size.width() / 2, inside.left(),
                           std::max(inside.left(), inside.right() + 1 - size.width()));
  const int y = std::clamp(over.center().y() + 1 - size.height() / 2, inside.top(),
                           std::max(inside.top(), inside.bottom() + 1 - size.height()));
  if (dialog.geometry().topLeft() != QPoint(x, y)) dialog.setGeometry(QRect(QPoint(x, y), size));
}

// Centres the dialog as its native window is about to be mapped: by then it
// has the size it shows with, and the server shows it first where it stays
// (placed after the map, it would jump while a person may already click it).
class CentreAsMapped : public QObject {
 public:
  CentreAsMapped(QDialog& dialog, const QWidget* owner) : dialog_(dialog), owner_(owner) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) CentreOnOwner(dialog_, owner_);
    return false;
  }

 private:
  QDialog& dialog_;
  const QWidget* owner_;
};

// As the dialog hides, what it covered of the layer's windows shows at
// once, also while the caller goes on with a long task (a file opened).
class UncoverAsHidden : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::Hide || !watched->isWidgetType()) return false;
    const auto* dialog = static_cast<QWidget*>(watched);
    if (dialog->isWindow())
      ShowWhatItCovered(CoveredBy(dialog, dialog->geometry(), ChangedBy::kLayer, Leaving::kWholly), dialog);
    return false;
  }
};

}  // namespace

bool RunPersonDialog(QDialog& dialog) {
  // Input queued for the layer's windows before the dialog showed would
  // otherwise act on them behind it (a second close of a window whose
  // first close is still asking).
  PersonDialogScope scope;
  // Nor a capture: the toolkit would give a layer window that holds it
  // every press made on the dialog, and the queue drops them.
  ReleaseCapture();
  dialog.setWindowModality(Qt::ApplicationModal);
  // Transient for that window: the window manager keeps it above its owner
  // and frames it as the owner's dialog.
  QWidget* owner = DialogOwner();
  if (owner) owner->winId();
  dialog.winId();
  QWindow* native = dialog.windowHandle();
  if (owner && native) native->setTransientParent(owner->windowHandle());
  CentreAsMapped centre(dialog, owner);
  if (native) native->installEventFilter(&centre);
  // What a person gave the layer's windows while the dialog ran and is
  // still queued when it ends (taken with its last keys, in one pass of
  // the toolkit) goes with it.
  ThreadQueue* q = ThreadQueue::Current();
  bool finished = false;
  const QMetaObject::Connection dropOnFinish = QObject::connect(&dialog, &QDialog::finished, [q, &finished] {
    finished = true;
    DropPersonInput(q, [](HWND) { return true; });
  });
  UncoverAsHidden uncover;
  dialog.installEventFilter(&uncover);
  dialog.show();
  if (native) native->removeEventFilter(&centre);
  CentreOnOwner(dialog, owner);
  ModalIdle idle;
  while (dialog.isVisible()) {
    MSG m;
    if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (!idle.RunIfDue()) WaitMessage();
      continue;
    }
    idle.Took(m.message);
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      dialog.reject();
      break;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  dialog.removeEventFilter(&uncover);
  QObject::disconnect(dropOnFinish);
  if (!finished) DropPersonInput(q, [](HWND) { return true; });
  // Modifiers let go while the dialog had the keys are up for the layer too
  // (else a key typed next would act as if Ctrl were still down).
  const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
  NoteModifiersLetGo(
      ThreadQueue::Current(),
      {(held & Qt::ShiftModifier) != 0, (held & Qt::ControlModifier) != 0, (held & Qt::AltModifier) != 0});
  // The keys go back to the window that was active; without a window
  // manager nothing else would hand them back.
  QWidget* active = WidgetOf(GetActiveWindow());
  if (active && active->isVisible()) ActivateWithKeys(active);
  return dialog.result() == QDialog::Accepted;
}

}  // namespace mirt_ui
