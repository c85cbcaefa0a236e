// Backing images of windows: each window's own image of its whole window
// rectangle, fitted to the window's size when something first draws on it
// or it is shown. A fitted image keeps the pixels the old one held where
// both lie; the rest starts blank (white; the desktop's black), so that
// whatever shows a window's image shows what was drawn or blank, never
// pixels no one wrote.
//
// A large image's pixels are pages mapped for it alone, and only the part
// the window can show (what its shown opaque children leave) is written
// when it is made: the pages under children stay untouched and take no
// memory. The part written is the image's filled area; whatever reads the
// image (its paint, a copy from it, a scroll, the caret) first makes the
// part it reads blank where it is not filled yet, and the filled area grows
// with what the window can show as its children move, shrink or hide.
//
// A window nothing shows lets go of a large image (unseen_images.cpp) and
// takes it back, blank and due for a whole paint, once it shows again.
#include <sys/mman.h>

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

void CaretImageGone(HWND h);

namespace {

std::atomic<unsigned> g_imageLayout{0};

void ImageLayoutChanged() { g_imageLayout.fetch_add(1, std::memory_order_release); }

bool IsDesktop(const Wnd& w) { return w.cls && w.cls->name == kDesktopClass; }

// What a backing image shows where nothing was drawn: the desktop's black
// means nothing drawn there; a window starts white.
QRgb BlankPixel(const Wnd& w) { return IsDesktop(w) ? QRgb{0xFF000000u} : QRgb{0xFFFFFFFFu}; }

// The part of the window's image its shown opaque children cover and paint
// whole (a shaped or transparent child lets the window show through; one
// cut to the client area covers its part there).
QRegion CoveredByChildren(const Wnd& w) {
  QRegion covered;
  for (HWND c : w.children) {
    auto kid = Find(c);
    if (!kid || !(kid->style & WS_VISIBLE) || (kid->exStyle & WS_EX_TRANSPARENT)) continue;
    QRect part = kid->rect;
    if (kid->widget && !kid->widget->mask().isEmpty()) {
      if (!kid->clippedToParent) continue;
      part &= QRect(QPoint(0, 0), w.client.size());
    }
    covered += part.translated(w.client.topLeft());
  }
  return covered;
}

// Images from this size on get pages of their own (smaller ones are filled
// whole: a page or two each).
constexpr size_t kMappedBytes = 256 * 1024;

struct Mapping {
  void* pages;
  size_t bytes;
};

void Unmap(void* info) {
  auto* m = static_cast<Mapping*>(info);
  munmap(m->pages, m->bytes);
  delete m;
}

enum class Pages { kMapped, kAllocated };

// A new image of the size; mapped pages read as zero until written.
QImage NewImage(const QSize& s, Pages* pages) {
  const qsizetype line = qsizetype(sizeof(QRgb)) * s.width();
  const size_t bytes = size_t(line) * size_t(s.height());
  *pages = Pages::kAllocated;
  if (bytes < kMappedBytes) return QImage(s, QImage::Format_RGB32);
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return QImage(s, QImage::Format_RGB32);
  madvise(p, bytes, MADV_NOHUGEPAGE);  // a page is written where the window shows, not 2 MB around it
  *pages = Pages::kMapped;
  return QImage(static_cast<uchar*>(p), s.width(), s.height(), line, QImage::Format_RGB32, Unmap,
                new Mapping{p, bytes});
}

void FillArea(QImage& img, const QRegion& area, QRgb pixel) {
  for (const QRect& r : area)
    for (int y = r.top(); y <= r.bottom(); ++y)
      std::fill_n(reinterpret_cast<QRgb*>(img.scanLine(y)) + r.left(), r.width(), pixel);
}

void CopyArea(QImage& to, const QImage& from, const QRegion& area) {
  for (const QRect& r : area) {
    const size_t bytes = sizeof(QRgb) * static_cast<size_t>(r.width());
    for (int y = r.top(); y <= r.bottom(); ++y)
      std::memcpy(reinterpret_cast<QRgb*>(to.scanLine(y)) + r.left(),
                  reinterpret_cast<const QRgb*>(from.constScanLine(y)) + r.left(), bytes);
  }
}

// Blank where the area is not filled yet; the area is filled after.
void FillBlank(Wnd& w, const QRegion& area) {
  const QRegion unfilled = (area & w.image.rect()) - w.imageFilled;
  if (unfilled.isEmpty()) return;
  FlushSurface(&w.image);
  FillArea(w.image, unfilled, BlankPixel(w));
  w.imageFilled += unfilled;
}

// What the window can show of its image filled: the part its children
// leave, once per change of the windows' layout.
void FillShowable(Wnd& w) {
  const unsigned layout = ImageLayout();
  if (w.imageFilledLayout == layout) return;
  w.imageFilledLayout = layout;
  if (w.imageFilled == QRegion(w.image.rect())) return;
  FillBlank(w, VisibleInImage(w, w.image.rect()));
}

// The backing image at the window's size, made now: the old image's pixels
// where both lie, blank elsewhere.
void MakeImage(Wnd& w) {
  w.imageLate = false;
  const QSize s(std::max(1, w.rect.width()), std::max(1, w.rect.height()));
  if (w.image.size() == s && w.image.format() == QImage::Format_RGB32) return;
  Pages pages;
  QImage img = NewImage(s, &pages);
  QRegion filled =
      pages == Pages::kMapped && !IsDesktop(w) ? VisibleInImage(w, img.rect()) : QRegion(img.rect());
  FlushSurface(&w.image);  // a painter on the old image goes with it
  const QImage& old = w.image;
  if (!old.isNull() && old.format() != QImage::Format_RGB32) {
    img.fill(BlankPixel(w));
    filled = img.rect();
    QPainter p(&img);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, old);
  } else {
    const QRegion kept = old.isNull() ? QRegion() : filled & w.imageFilled & old.rect();
    CopyArea(img, old, kept);
    // The desktop's fresh pages read as zero, which every reader of it
    // takes for its black (the drawing masks the unused byte): only the
    // pages an outline touches take memory.
    if (!(IsDesktop(w) && pages == Pages::kMapped)) FillArea(img, filled - kept, BlankPixel(w));
  }
  ImageLayoutChanged();
  w.image = std::move(img);
  w.imageFilled = std::move(filled);
  w.imageFilledLayout = ImageLayout();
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
    w.imageFilled = QRegion(w.image.rect());
  }
  w.imageLate = w.image.size() != QSize(std::max(1, w.rect.width()), std::max(1, w.rect.height()));
}

QImage& ImageReady(Wnd& w) {
  // An image let go stays the blank pixel until taken back: nothing shows
  // what would be drawn meanwhile, and the window paints whole once shown.
  if (w.imageHeld == ImageHeld::kLetGo) return w.image;
  if (w.imageLate) MakeImage(w);
  FillShowable(w);
  return w.image;
}

void LetGoOfImage(Wnd& w) {
  // Small images (a page or two) are kept: their window shows again as it was.
  if (IsDesktop(w) || w.imageHeld == ImageHeld::kLetGo || size_t(w.image.sizeInBytes()) < kMappedBytes)
    return;
  FlushSurface(&w.image);
  w.image = QImage(1, 1, QImage::Format_RGB32);
  w.image.fill(BlankPixel(w));
  w.imageFilled = QRegion(w.image.rect());
  w.imageLate = true;
  w.imageHeld = ImageHeld::kLetGo;
  CaretImageGone(w.handle);
  ImageLayoutChanged();
}

void TakeBackImage(Wnd& w) {
  if (w.imageHeld != ImageHeld::kLetGo) return;
  w.imageHeld = ImageHeld::kKept;
  CaretImageGone(w.handle);
  w.frameDirty = true;
  w.update = QRegion(QRect(QPoint(0, 0), w.client.size()));
  w.erase = true;
  MarkDirty(w);
  ImageLayoutChanged();
}

void LetGoOfDesktopImage(Wnd& desktop) {
  if (desktop.image.isNull()) return;
  FlushSurface(&desktop.image);
  desktop.image = QImage();
  desktop.imageFilled = QRegion();
  desktop.imageLate = true;
  ImageLayoutChanged();
}

void ImageReadable(Wnd& w, const QRegion& area) { FillBlank(w, area); }

unsigned ImageLayout() { return g_imageLayout.load(std::memory_order_acquire); }

void WindowLayoutChanged() { ImageLayoutChanged(); }

QImage& ImageShown(Wnd& w) { return ImageShown(w, ImageReady(w).rect()); }

QImage& ImageShown(Wnd& w, const QRegion& area) {
  ImageReady(w);
  FillBlank(w, area);
  return w.image;
}

QRegion VisibleInImage(const Wnd& w, const QRegion& area) {
  const QRegion covered = CoveredByChildren(w);
  return covered.isEmpty() ? area : area - covered;
}

}  // namespace mirt_ui
