// Private: the window manager's frame around a top-level window.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace mirt_ui {

// The frame the window manager has put around `top` as it says now
// (_NET_FRAME_EXTENTS: left, right, top, bottom), none while it has not
// framed the window or where no manager runs. The toolkit's own margins
// are measured once from the frame's window and kept: taken while a
// manager was still sizing its new frame (made 1×1 first), they stay wrong.
QMargins FrameExtentsOf(const QWidget& top);

// The window with its frame, on the screen.
QRect FrameRectOf(const QWidget& top);

}  // namespace mirt_ui
