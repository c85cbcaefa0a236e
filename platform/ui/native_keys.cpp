#include "platform/ui/native_keys.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "platform/ui/window_kind.h"
#include "platform/ui/window_manager_impl.h"
#include "platform/ui/x_display.h"

namespace mirt_ui {
namespace {

// While one of this program's windows holds the display's keys, moves them
// to `top` at once, dated now; false where they were not moved.
bool MoveNativeKeysTo(QWidget* top) {
  xcb_connection_t* c = DisplayConnection();
  if (!c || !top->isWindow() || !top->isVisible() || !top->isEnabled()) return false;
  QWindow* native = top->windowHandle();
  // Mapped and shown: a window the manager has yet to map cannot take them.
  if (!native || !native->isExposed() || top->isMinimized()) return false;
  // The keys are this program's to move only while it has them.
  if (!QGuiApplication::focusWindow()) return false;
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->window() != top) return false;
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(native->winId()),
                      XCB_CURRENT_TIME);
  xcb_flush(c);
  return true;
}

}  // namespace

void ActivateWithKeys(QWidget* top) {
  if (!top) return;
  // To or from a floating bar's frame the manager is asked nothing: it acts
  // on a request in its own time and focuses with its clock then, so a
  // request for the frame acted on after F6 had gone back took the keys
  // (and Alt+F4) there. It raises a window it activates.
  const QWindow* focused = QGuiApplication::focusWindow();
  if (focused && (IsToolFrameFlags(top->windowFlags()) || IsToolFrameFlags(focused->flags()))) {
    if (WindowManagerRuns()) top->raise();
    if (MoveNativeKeysTo(top)) return;
  }
  // Elsewhere the manager is asked (a dialog closed leaves it choosing the
  // window that follows), and the keys do not wait for a busy one.
  top->activateWindow();
  MoveNativeKeysTo(top);
}

}  // namespace mirt_ui
