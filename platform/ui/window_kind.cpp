#include "platform/ui/window_kind.h"

#include <QWidget>
#include <QWindow>

namespace mirt_ui {

WindowKind KindOf(DWORD style, DWORD exStyle, bool owned) {
  if (style & WS_CHILD) return WindowKind::kChild;
  if ((style & WS_CAPTION) != WS_CAPTION) return (style & WS_POPUP) ? WindowKind::kPopup : WindowKind::kMain;
  if (exStyle & WS_EX_TOOLWINDOW) return WindowKind::kToolFrame;
  return owned ? WindowKind::kDialog : WindowKind::kMain;
}

namespace {

// The native window's property through which the toolkit tells the window
// manager not to focus a window it maps (a user time of 0).
constexpr char kShowWithoutActivatingProperty[] = "_q_showWithoutActivating";

// The frame's title and buttons as a captioned window's style asks for
// them, which the window manager reads to decorate it: a dialog's frame has
// no minimise or maximise button.
Qt::WindowFlags FrameButtons(DWORD style) {
  if ((style & WS_CAPTION) != WS_CAPTION) return {};
  Qt::WindowFlags f = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style & WS_SYSMENU) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style & WS_MINIMIZEBOX) f |= Qt::WindowMinimizeButtonHint;
  if (style & WS_MAXIMIZEBOX) f |= Qt::WindowMaximizeButtonHint;
  return f;
}

}  // namespace

bool IsToolFrameFlags(Qt::WindowFlags flags) {
  // A pop-up is a tool window too, but one the manager never sees.
  return (flags & Qt::WindowType_Mask) == Qt::Tool && !(flags & Qt::X11BypassWindowManagerHint);
}

void ApplyWindowKind(Wnd& w) {
  if (!w.widget || w.parent) return;
  Qt::WindowFlags flags;
  switch (KindOf(w.style, w.exStyle, w.owner != nullptr)) {
    case WindowKind::kChild:
      return;
    case WindowKind::kPopup:
      // Override-redirect: the window manager neither moves nor decorates it.
      flags =
          Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus;
      break;
    case WindowKind::kToolFrame:
      flags = Qt::Tool | Qt::FramelessWindowHint;
      break;
    case WindowKind::kDialog:
      flags = Qt::Dialog | FrameButtons(w.style);
      break;
    case WindowKind::kMain:
      flags = Qt::Window | FrameButtons(w.style);
      break;
  }
  if (w.exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  w.widget->setWindowFlags(flags);
  if (flags & Qt::WindowDoesNotAcceptFocus) w.widget->setAttribute(Qt::WA_ShowWithoutActivating);
}

void ApplyShowActivation(Wnd& w, ShowActivation how) {
  if (!w.widget || w.parent) return;
  const bool leaves = how == ShowActivation::kLeavesKeys ||
                      KindOf(w.style, w.exStyle, w.owner != nullptr) == WindowKind::kPopup;
  w.widget->setAttribute(Qt::WA_ShowWithoutActivating, leaves);
  // The toolkit copies the attribute to the native window on a show without
  // activation and keeps it there: set both ways, each show says its own.
  if (QWindow* native = w.widget->windowHandle()) native->setProperty(kShowWithoutActivatingProperty, leaves);
}

void ApplySizeLimits(Wnd& w, const QSize& size) {
  if (!w.widget || w.parent) return;
  const WindowKind kind = KindOf(w.style, w.exStyle, w.owner != nullptr);
  const bool fixed = (kind == WindowKind::kDialog || kind == WindowKind::kMain) && !(w.style & WS_THICKFRAME);
  const QSize least = fixed ? size : QSize(0, 0),
              most = fixed ? size : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (w.widget->minimumSize() != least) w.widget->setMinimumSize(least);
  if (w.widget->maximumSize() != most) w.widget->setMaximumSize(most);
}

void ApplyOwner(Wnd& w) {
  if (!w.widget || w.parent || !w.owner) return;
  auto owner = Find(w.owner);
  if (!owner || !owner->widget) return;
  owner->widget->winId();
  w.widget->winId();
  if (QWindow* mine = w.widget->windowHandle()) mine->setTransientParent(owner->widget->windowHandle());
}

}  // namespace mirt_ui
