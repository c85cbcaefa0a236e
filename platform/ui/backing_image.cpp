// Backing images of windows: each window's own image of its whole window
// rectangle, fitted to the window's size when something first draws on it
// or it is shown. A fitted image keeps the pixels the old one held where
// both lie; the rest starts blank (white; the desktop's black), so that
// whatever shows a window's image shows what was drawn or blank, never
// pixels no one wrote.
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/ui/gdi_obj.h"
#include "platform/ui/system_classes.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd_obj.h"

namespace mirt_ui {
namespace {

std::atomic<unsigned> g_imageLayout{0};

void ImageLayoutChanged() { g_imageLayout.fetch_add(1, std::memory_order_release); }

bool IsDesktop(const Wnd& w) { return w.cls && w.cls->name == kDesktopClass; }

// What a backing image shows where nothing was drawn: the desktop's black
// means nothing drawn there; a window starts white.
QRgb BlankPixel(const Wnd& w) { return IsDesktop(w) ? QRgb{0xFF000000u} : QRgb{0xFFFFFFFFu}; }

// The part of the window's image its shown opaque children cover and paint
// whole (a shaped or transparent child lets the window show through).
QRegion CoveredByChildren(const Wnd& w) {
  QRegion covered;
  for (HWND c : w.children) {
    auto kid = Find(c);
    if (!kid || !(kid->style & WS_VISIBLE) || (kid->exStyle & WS_EX_TRANSPARENT)) continue;
    if (kid->widget && !kid->widget->mask().isEmpty()) continue;
    covered += kid->rect.translated(w.client.topLeft());
  }
  return covered;
}

// The backing image at the window's size, made now: the old image's pixels
// where both lie, blank elsewhere.
void MakeImage(Wnd& w) {
  w.imageLate = false;
  const QSize s(std::max(1, w.rect.width()), std::max(1, w.rect.height()));
  if (w.image.size() == s && w.image.format() == QImage::Format_RGB32) return;
  QImage img(s, QImage::Format_RGB32);
  img.fill(BlankPixel(w));
  const QImage& old = w.image;
  if (!old.isNull() && old.format() != QImage::Format_RGB32) {
    QPainter p(&img);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, old);
  } else if (!old.isNull()) {
    const QRect kept = img.rect() & old.rect();
    const size_t bytes = sizeof(QRgb) * static_cast<size_t>(kept.width());
    for (int y = kept.top(); y <= kept.bottom(); ++y)
      std::memcpy(reinterpret_cast<QRgb*>(img.scanLine(y)) + kept.left(),
                  reinterpret_cast<const QRgb*>(old.constScanLine(y)) + kept.left(), bytes);
  }
  FlushSurface(&w.image);  // a painter on the old image goes with it
  ImageLayoutChanged();
  w.image = std::move(img);
}

}  // namespace

void ResizeImage(Wnd& w) {
  // The image at the window's size is made when something first draws on
  // it or it is shown (ImageReady): a window sized again and again before
  // its first paint (a frame maximised once shown, its bars laid out anew)
  // makes one image, and a window never shown none. Until then it keeps the
  // one it has (one white pixel at first; the desktop, black, none).
  if (w.image.isNull() && !IsDesktop(w)) {
    w.image = QImage(1, 1, QImage::Format_RGB32);
    w.image.fill(Qt::white);
  }
  w.imageLate = w.image.size() != QSize(std::max(1, w.rect.width()), std::max(1, w.rect.height()));
}

QImage& ImageReady(Wnd& w) {
  if (w.imageLate) MakeImage(w);
  return w.image;
}

unsigned ImageLayout() { return g_imageLayout.load(std::memory_order_acquire); }

void WindowLayoutChanged() { ImageLayoutChanged(); }

QImage& ImageShown(Wnd& w) { return ImageReady(w); }

QRegion VisibleInImage(const Wnd& w, const QRegion& area) {
  const QRegion covered = CoveredByChildren(w);
  return covered.isEmpty() ? area : area - covered;
}

}  // namespace mirt_ui
