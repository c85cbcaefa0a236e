// The desktop window: drawing without a window (drag outlines) lands in an
// image of the screen, where black means nothing drawn; the image goes
// once the outline is taken back and its context released. What is drawn shows
// in one shaped window around it, on top, that takes no input; it needs no
// compositor, covers nothing else and goes when what was drawn is erased.
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "platform/ui/gdi_obj.h"
#include "platform/ui/modal.h"
#include "platform/ui/sysmetrics.h"
#include "platform/ui/thread_queue.h"
#include "platform/ui/uncovered.h"
#include "platform/ui/window.h"

namespace mirt_ui {
namespace {

// Runs of drawn pixels closer than this merge, so that a dithered outline
// is one shape and shows its pattern.
constexpr int kDesktopRunGap = 1;
// An erased area of more rectangles than this (runs of a dithered outline)
// shows the windows under it within its bounding box: fewer requests, and
// the server draws only where the windows are in sight.
constexpr int kErasedRuns = 16;

class OverlayWidget : public QWidget {
 public:
  explicit OverlayWidget(Wnd* w)
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus |
                             Qt::WindowTransparentForInput),
        wnd_(w) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  QRegion drawn;  // screen coordinates

 protected:
  void paintEvent(QPaintEvent* e) override {
    QImage& image = ImageReady(*wnd_);
    FlushSurface(&image);
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(e->rect().topLeft(), image, e->rect().translated(pos()));
  }

 private:
  Wnd* wnd_;
};

// The drawn (not black) pixels of an area of the image, row by row.
QRegion DrawnIn(const QImage& image, const QRect& area) {
  QRegion out;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int start = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
      if (!(line[x] & 0xFFFFFF)) continue;
      if (start >= 0 && x - last > kDesktopRunGap + 1) {
        out += QRect(start, y, last - start + 1, 1);
        start = -1;
      }
      if (start < 0) start = x;
      last = x;
    }
    if (start >= 0) out += QRect(start, y, last - start + 1, 1);
  }
  return out;
}

}  // namespace

WndPtr DesktopWnd() {
  static WndPtr desk = [] {
    auto w = std::make_shared<Wnd>();
    auto cls = std::make_shared<WndClass>();
    cls->name = kDesktopClass;
    w->cls = cls;
    w->style = WS_POPUP | WS_VISIBLE;
    int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    w->rect = QRect(0, 0, cx, cy);
    w->client = w->rect;
    // The screen-sized image is made black when something first draws on
    // the desktop (ImageReady), not for every program that asks for it.
    w->imageLate = true;
    w->queue = ThreadQueue::Current();
    AllocHandle(w);
    w->proc = nullptr;
    w->widget = new OverlayWidget(w.get());
    return w;
  }();
  return desk;
}

void ShowDesktopArea(const QRect& area) {
  Wnd& desk = *DesktopWnd();
  auto* widget = static_cast<OverlayWidget*>(desk.widget.data());
  if (!widget) return;
  QImage& image = ImageReady(desk);
  QRect changed = area.isNull() ? image.rect() : area & image.rect();
  FlushSurface(&image);
  QRegion was = widget->drawn;
  // What is drawn is followed also without a screen: the image goes only
  // once nothing is.
  widget->drawn = (widget->drawn - changed) | DrawnIn(image, changed);
  if (plat::IsHeadless()) return;  // no screen to show it on
  // What was drawn and is erased now shows the windows under it at once:
  // an outline taken back while the program goes on (a bar docked where it
  // was dropped) leaves no trace.
  QRegion erased = widget->isVisible() ? was - widget->drawn : QRegion();
  if (erased.rectCount() > kErasedRuns) erased = QRegion(erased.boundingRect());
  if (widget->drawn.isEmpty()) {
    widget->hide();
    ShowUnder(erased, widget);
    return;
  }
  QRect box = widget->drawn.boundingRect();
  if (widget->geometry() != box) widget->setGeometry(box);
  if (widget->drawn != was || !widget->isVisible()) widget->setMask(widget->drawn.translated(-box.topLeft()));
  if (!widget->isVisible()) widget->show();
  widget->update();
  ShowUnder(erased, widget);
}

void DesktopContextReleased() {
  Wnd& desk = *DesktopWnd();
  auto* widget = static_cast<OverlayWidget*>(desk.widget.data());
  if ((widget && !widget->drawn.isEmpty()) || AnyDesktopContext()) return;
  // The outline is gone: a screen-sized image kept for the next drag would
  // hold its touched pages for the program's life.
  LetGoOfDesktopImage(desk);
}

}  // namespace mirt_ui

HWND GetDesktopWindow() { return mirt_ui::DesktopWnd()->handle; }
