/*
 * Reads the window manager's frame around a top-level widget from the X server's
 * _NET_FRAME_EXTENTS property over the display connection. Qt's own frame margins are used only
 * when no connection is open. FrameRectOf grows the widget's geometry by those margins.
 */
#include "platform/ui/frame_extents.h"

#include <xcb/xcb.h>

#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/ui/x_display.h"

namespace mirt_ui {

namespace {

constexpr char kFrameExtentsAtom[] = "_NET_FRAME_EXTENTS";
constexpr int kExtents = 4;  // left, right, top, bottom

// The atom exists only once a manager has framed a window.
xcb_atom_t FrameExtentsAtom(xcb_connection_t* c) {
  return InternAtom(c, kFrameExtentsAtom, AtomLookup::kOnlyIfExists);
}

}  // namespace

QMargins FrameExtentsOf(const QWidget& top) {
  const QWindow* native = top.windowHandle();
  xcb_connection_t* c = DisplayConnection();
  // With no native window the result is empty. With a window but no X connection, Qt's
  // frameMargins stands in.
  if (!native || !c) return native ? native->frameMargins() : QMargins();
  const xcb_atom_t atom = FrameExtentsAtom(c);
  if (atom == XCB_ATOM_NONE) return QMargins();
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c,
                             xcb_get_property(c, 0, static_cast<xcb_window_t>(native->winId()), atom,
                                              XCB_ATOM_CARDINAL, 0, kExtents),
                             nullptr);
  QMargins margins;
  // Only a 32-bit property of exactly four values (16 bytes) is used; anything else leaves the
  // margins empty.
  if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == kExtents * 4) {
    uint32_t e[kExtents];
    std::memcpy(e, xcb_get_property_value(reply), sizeof e);
    // The property stores left, right, top, bottom, but QMargins takes left, top, right, bottom,
    // so e[2] and e[1] trade places.
    margins = QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
  }
  std::free(reply);
  return margins;
}

QRect FrameRectOf(const QWidget& top) { return top.geometry().marginsAdded(FrameExtentsOf(top)); }

}  // namespace mirt_ui
