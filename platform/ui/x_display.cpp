#include "platform/ui/x_display.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QThread>
#include <cstdlib>
#include <cstring>

namespace mirt_ui {

xcb_connection_t* DisplayConnection() {
  if (!qApp || QThread::currentThread() != qApp->thread()) return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

uint32_t InternAtom(xcb_connection_t* c, const char* name, AtomLookup lookup) {
  const uint8_t onlyIfExists = lookup == AtomLookup::kOnlyIfExists ? 1 : 0;
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, onlyIfExists, std::strlen(name), name), nullptr);
  const uint32_t atom = reply ? reply->atom : 0;
  std::free(reply);
  return atom;
}

}  // namespace mirt_ui
