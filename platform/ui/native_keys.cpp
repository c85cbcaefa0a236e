#include "platform/ui/native_keys.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "platform/ui/x_display.h"

namespace mirt_ui {
namespace {

// While one of this program's windows holds the display's keys, they move
// to `top` at once.
void MoveNativeKeysTo(QWidget* top) {
  xcb_connection_t* c = DisplayConnection();
  if (!c || !top || !top->isWindow() || !top->isVisible() || !top->isEnabled()) return;
  QWindow* native = top->windowHandle();
  // Mapped and shown: a window the manager has yet to map cannot take them.
  if (!native || !native->isExposed() || top->isMinimized()) return;
  // The keys are this program's to move only while it has them. Set again
  // where they are already, they stay there against an older request the
  // manager has yet to act on.
  if (!QGuiApplication::focusWindow()) return;
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->window() != top) return;
  // Dated now: a focus change the manager makes later for an older request
  // of ours carries that request's earlier time, and the server ignores it.
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(native->winId()),
                      XCB_CURRENT_TIME);
  xcb_flush(c);
}

}  // namespace

void ActivateWithKeys(QWidget* top) {
  if (!top) return;
  top->activateWindow();
  MoveNativeKeysTo(top);
}

}  // namespace mirt_ui
