#include "platform/ui/x_display.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace mirt_ui {

xcb_connection_t* DisplayConnection() {
  if (!qApp || QThread::currentThread() != qApp->thread()) return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

namespace {

// The atoms found on the toolkit's display: an atom lives as long as the
// server, which the connection keeps. Kept for one application's
// connection: a new application (a new connection, maybe to another
// server) starts afresh.
struct AtomCache {
  QPointer<QCoreApplication> app;
  std::map<std::pair<xcb_connection_t*, std::string>, uint32_t> atoms;
};

AtomCache& Atoms() {
  static AtomCache cache;
  if (cache.app != qApp) {
    cache.atoms.clear();
    cache.app = qApp;
  }
  return cache;
}

uint32_t AskAtom(xcb_connection_t* c, const char* name, AtomLookup lookup) {
  const uint8_t onlyIfExists = lookup == AtomLookup::kOnlyIfExists ? 1 : 0;
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, onlyIfExists, std::strlen(name), name), nullptr);
  const uint32_t atom = reply ? reply->atom : 0;
  std::free(reply);
  return atom;
}

}  // namespace

uint32_t InternAtom(xcb_connection_t* c, const char* name, AtomLookup lookup) {
  AtomCache& cache = Atoms();
  auto key = std::make_pair(c, std::string(name));
  if (auto it = cache.atoms.find(key); it != cache.atoms.end()) return it->second;
  const uint32_t atom = AskAtom(c, name, lookup);
  // One not on the display yet may come later (a window manager starting).
  if (atom != 0) cache.atoms.emplace(std::move(key), atom);
  return atom;
}

}  // namespace mirt_ui
