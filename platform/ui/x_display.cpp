#include "platform/ui/x_display.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QThread>

namespace mirt_ui {

xcb_connection_t* DisplayConnection() {
  if (!qApp || QThread::currentThread() != qApp->thread()) return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

}  // namespace mirt_ui
