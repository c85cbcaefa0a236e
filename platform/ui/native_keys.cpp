#include "platform/ui/native_keys.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "platform/ui/window_manager_impl.h"
#include "platform/ui/x_display.h"

namespace mirt_ui {
namespace {

// While one of this program's windows holds the display's keys, moves them
// to `top` itself; false where the window manager is to be asked.
bool MoveNativeKeysTo(QWidget* top) {
  xcb_connection_t* c = DisplayConnection();
  if (!c || !top->isWindow() || !top->isVisible() || !top->isEnabled()) return false;
  QWindow* native = top->windowHandle();
  // Mapped and shown: a window the manager has yet to map cannot take them.
  if (!native || !native->isExposed() || top->isMinimized()) return false;
  // The keys are this program's to move only while it has them.
  if (!QGuiApplication::focusWindow()) return false;
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->window() != top) return false;
  // A manager raises the window it activates.
  if (WindowManagerRuns()) top->raise();
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(native->winId()),
                      XCB_CURRENT_TIME);
  xcb_flush(c);
  return true;
}

}  // namespace

void ActivateWithKeys(QWidget* top) {
  if (!top) return;
  // Among its own windows the program asks the manager nothing: a manager
  // acts on a request in its own time and dates the focus it sets then, so
  // a request acted on after a newer move took the keys back.
  if (MoveNativeKeysTo(top)) return;
  top->activateWindow();
}

}  // namespace mirt_ui
