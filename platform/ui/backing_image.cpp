// Backing images of windows: made at the window's size when something first
// draws on it or it is painted. A big image is mapped fresh from the system
// and left untouched until drawn on: pixels under shown children are never
// seen, pages never written take no memory, and a window's first paint
// (an erase with its brush) writes its pixels once, not over white. What
// was never drawn is made white when drawing may reach it or its pixels
// are read, shown or moved.
// A shown opaque child that lies wholly inside such an image, over no other
// child lying there, keeps its image in that part of it: the parent never
// draws where shown children cover it, so a frame, its bars and their
// children fill one image between them. The pages a fill or copy writes
// first are made resident in one call before it. A shown top-level
// window's image lies in the toolkit's backing store of its widget (what
// goes to the screen) when that is a plain image at its size: the screen's
// pixels are kept once. It leaves the store, with its pixels, before the
// toolkit makes the store anew (the window sized or destroyed).
#include <sys/mman.h>

#include <QBackingStore>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/sys/zeroed_pages.h"
#include "platform/ui/gdi_obj.h"
#include "platform/ui/paint.h"
#include "platform/ui/system_classes.h"
#include "platform/ui/thread_queue.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd_obj.h"
#include "platform/ui/wnd_widget.h"

namespace mirt_ui {
namespace {

std::atomic<unsigned> g_imageLayout{0};

void ImageLayoutChanged() { g_imageLayout.fetch_add(1, std::memory_order_release); }

// Images of at least this many bytes are mapped and leave covered parts untouched.
constexpr size_t kMappedImageBytes = 256 * 1024;

bool IsDesktop(const Wnd& w) { return w.cls && w.cls->name == kDesktopClass; }

// What a backing image shows where nothing was drawn: the desktop's black
// means nothing drawn there; a window starts white.
QRgb BlankPixel(const Wnd& w) { return IsDesktop(w) ? QRgb{0xFF000000u} : QRgb{0xFFFFFFFFu}; }

// Memory mapped for an image, kept while any image lies in it: the pixels
// between two pages no one may touch, so that a write past either end of
// the image faults where it happens. A mapping without a base is the
// toolkit's backing store, which the toolkit frees.
struct Mapping {
  Mapping(void* b, size_t n, uchar* first, uchar* last) : base(b), bytes(n), begin(first), end(last) {}
  ~Mapping() {
    if (base) ::munmap(base, bytes);
  }
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;
  // True when an image of size `s` from `first`, rows `stride` bytes apart,
  // lies in the pixels.
  bool Holds(const uchar* first, const QSize& s, qsizetype stride) const {
    const qsizetype last = (s.height() - 1) * stride + qsizetype{4} * s.width();
    return first >= begin && last <= end - first;
  }
  void* base;
  size_t bytes;
  const uchar* begin;  // the pixels, [begin, end)
  const uchar* end;
};

// An image over mapped memory (from `first`, rows `stride` bytes apart),
// which it keeps while it lives.
QImage ImageOver(const std::shared_ptr<void>& pixels, uchar* first, const QSize& s, qsizetype stride) {
  return QImage(
      first, s.width(), s.height(), stride, QImage::Format_RGB32,
      [](void* keep) { delete static_cast<std::shared_ptr<void>*>(keep); },
      new std::shared_ptr<void>(pixels));
}

// An image in memory mapped for it alone (all zero, no page resident yet),
// `pixels` its mapping; an ordinary one when the mapping fails. The pixels
// end (to a cache line) where the page after them begins. An image of a
// huge page or more (a maximised frame's) lies in huge pages when the
// system has them free: each page's first touch costs much on some
// virtual machines, a huge page's about as much as a small one's.
QImage MappedImage(const QSize& s, std::shared_ptr<void>& pixels) {
  constexpr size_t kLine = 64;
  const qsizetype stride = qsizetype{4} * s.width();
  const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(s.height());
  const size_t page = plat::PageBytes();
  size_t inner = (bytes + page - 1) / page * page;
  size_t align = page;
  const size_t huge = plat::kHugePageBytes;
  if (inner >= huge && plat::HugePagesFree((inner + huge - 1) / huge)) {
    inner = (inner + huge - 1) / huge * huge;
    align = huge;
  }
  // A page before the pixels (within the slack kept to align them) and one after.
  const size_t total = inner + align + page;
  void* base = ::mmap(nullptr, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return QImage(s, QImage::Format_RGB32);
  uchar* data =
      reinterpret_cast<uchar*>((reinterpret_cast<uintptr_t>(base) + page + align - 1) & ~(align - 1));
  auto mapping = std::make_shared<Mapping>(base, total, data, data + inner);
  if (::mprotect(data, inner, PROT_READ | PROT_WRITE) != 0) return QImage(s, QImage::Format_RGB32);
  if (align == huge) plat::AdviseHugePages(data, inner);
  pixels = std::move(mapping);
  return ImageOver(pixels, data + (inner - bytes) / kLine * kLine, s, stride);
}

void Fill(QImage& img, const QRegion& area, QRgb colour) {
  for (const QRect& r : area) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
      std::fill(row + r.left(), row + r.right() + 1, colour);
    }
  }
}

// Makes the pages under an area of a mapped image resident at once, before
// the area is first written: one call instead of a fault per page (a first
// touch costs much on some virtual machines). Pages no pixel of the area
// lies on stay untouched. A run of a few pages (a narrow column's rows, a
// page each) is left to the writes: a call per page costs more than the
// fault it spares, and most such pages are resident already.
void MakeResident(const QImage& img, const QRegion& area) {
  constexpr uintptr_t kFewPages = 4;
  const uintptr_t page = plat::PageBytes();
  const uchar* const bits = img.constBits();
  uintptr_t from = 0;
  uintptr_t to = 0;  // the pages gathered so far, [from, to)
  auto flush = [&] {
    if (to - from > kFewPages * page) plat::MakePagesResident(reinterpret_cast<void*>(from), to - from);
  };
  for (const QRect& r : area) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const auto first = reinterpret_cast<uintptr_t>(bits + y * img.bytesPerLine() + r.left() * qsizetype{4});
      const uintptr_t begin = first & ~(page - 1);
      const uintptr_t end =
          (first + uintptr_t{4} * static_cast<uintptr_t>(r.width()) + page - 1) & ~(page - 1);
      if (begin >= from && begin <= to) {
        to = std::max(to, end);
        continue;
      }
      flush();
      from = begin;
      to = end;
    }
  }
  flush();
}

// True when the calling thread owns the window and its widget: no other
// draws on the image while the toolkit shows it.
bool OwnThread(const Wnd& w) {
  return w.widget && w.widget->thread() == QThread::currentThread() && w.queue &&
         w.queue->tid == CurrentThreadId();
}

// The toolkit's backing store of a shown top-level window, when the
// window's image can lie in it: a plain image of 32-bit pixels, one per
// pixel of the window, of this thread. Null otherwise.
QImage* StoreOf(const Wnd& w) {
  if (w.parent || IsDesktop(w) || !w.widget || !w.widget->isWindow()) return nullptr;
  if (!OwnThread(w)) return nullptr;
  QBackingStore* store = w.widget->backingStore();
  QPaintDevice* device = store ? store->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  // The toolkit may paint an opaque window's store as premultiplied pixels:
  // the same bytes, opaque.
  const QImage::Format format = image->format();
  if (image->isNull() || image->devicePixelRatio() != 1) return nullptr;
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) return nullptr;
  return image;
}

int g_toolkitPaints = 0;  // toolkit paints under way: the store is not sized then

// An image of size `s` over the window's backing store, `pixels` its
// mapping, or a null image. A store of another size is sized to the
// window's first (the toolkit would at its next paint), the image leaving
// it before.
QImage StoreImage(Wnd& w, const QSize& s, std::shared_ptr<void>& pixels) {
  if (!OwnThread(w) || w.widget->size() != s) return QImage();
  QImage* store = StoreOf(w);
  QBackingStore* backing = w.widget->isWindow() ? w.widget->backingStore() : nullptr;
  if ((!store || store->size() != s) && backing && g_toolkitPaints == 0 && !w.parent && !IsDesktop(w)) {
    ImageLeavesStore(w);
    backing->resize(s);
    store = StoreOf(w);
  }
  if (!store || store->size() != s) return QImage();
  uchar* const first = const_cast<uchar*>(store->constBits());
  pixels = std::make_shared<Mapping>(nullptr, 0, first, first + store->sizeInBytes());
  return ImageOver(pixels, first, s, store->bytesPerLine());
}

// The images of the window's children that lie in its image lie where they
// did in its new one (of the same size), and theirs in theirs.
void MoveViews(Wnd& w) {
  for (HWND c : w.children) {
    auto kid = Find(c);
    if (!kid || !kid->view) continue;
    const QRect at = kid->rect.translated(w.client.topLeft());
    FlushSurface(&kid->image);
    const uchar* const first = w.image.constBits() + at.y() * w.image.bytesPerLine() + at.x() * qsizetype{4};
    kid->image = ImageOver(w.pixels, const_cast<uchar*>(first), kid->image.size(), w.image.bytesPerLine());
    kid->pixels = w.pixels;
    MoveViews(*kid);
  }
}

// The window's image becomes `img` (in `pixels`), the same size, with the
// pixels of the one it had.
void MoveImage(Wnd& w, QImage img, std::shared_ptr<void> pixels, bool inStore) {
  const QImage& old = w.image;
  const QRegion kept = QRegion(img.rect()) - w.unfilled;  // the rest is made blank when shown
  if (pixels) MakeResident(img, kept);
  for (const QRect& r : kept) {
    const size_t bytes = sizeof(QRgb) * static_cast<size_t>(r.width());
    for (int y = r.top(); y <= r.bottom(); ++y)
      std::memcpy(reinterpret_cast<QRgb*>(img.scanLine(y)) + r.left(),
                  reinterpret_cast<const QRgb*>(old.constScanLine(y)) + r.left(), bytes);
  }
  FlushSurface(&w.image);
  ImageLayoutChanged();
  w.image = std::move(img);
  w.pixels = std::move(pixels);
  w.inStore = inStore;
  MoveViews(w);
}

// The part of the window's image its shown children cover and paint whole
// (a shaped or transparent child lets the window show through), and where
// children's images lie in it.
QRegion CoveredByChildren(const Wnd& w) {
  QRegion covered;
  for (HWND c : w.children) {
    auto kid = Find(c);
    if (!kid) continue;
    // A child lying in the image covers its part of it whatever it is now.
    if (!kid->view) {
      if (!(kid->style & WS_VISIBLE) || (kid->exStyle & WS_EX_TRANSPARENT)) continue;
      if (kid->widget && !kid->widget->mask().isEmpty()) continue;
    }
    covered += kid->rect.translated(w.client.topLeft());
  }
  return covered;
}

// The part of the parent's image a shown child may keep its image in (see
// above), or a null image.
QImage ViewInParent(Wnd& w, const QSize& s) {
  if (!(w.style & WS_CHILD) || !w.parent || (w.exStyle & WS_EX_TRANSPARENT) || IsDesktop(w)) return QImage();
  if (!w.widget || !w.widget->mask().isEmpty() || !IsWindowVisible(w.handle)) return QImage();
  w.viewTried = true;
  auto parent = Find(w.parent);
  if (!parent || w.rect.size() != s) return QImage();
  Wnd& p = *parent;
  if (!QRect(QPoint(0, 0), p.client.size()).contains(w.rect)) return QImage();
  for (HWND c : p.children) {
    auto kid = Find(c);
    if (kid && kid.get() != &w && kid->view && kid->rect.intersects(w.rect)) return QImage();
  }
  const QImage& in = ImageReady(p);
  const QRect at = w.rect.translated(p.client.topLeft());
  if (!p.pixels || in.format() != QImage::Format_RGB32 || !in.rect().contains(at)) return QImage();
  // The parent's pixels, not a copy of them (bits() would make one of an
  // image shared with another).
  const auto& mapping = *static_cast<const Mapping*>(p.pixels.get());
  const uchar* const first = in.constBits() + at.y() * in.bytesPerLine() + at.x() * qsizetype{4};
  if (!mapping.Holds(first, s, in.bytesPerLine())) return QImage();
  return ImageOver(p.pixels, const_cast<uchar*>(first), s, in.bytesPerLine());
}

// The backing image at the window's size, made now. What the old image
// holds is kept; the rest starts blank, but where children cover a big one.
void MakeImage(Wnd& w) {
  const QSize s(std::max(1, w.rect.width()), std::max(1, w.rect.height()));
  if (w.view && w.image.size() == s) {
    w.imageLate = false;
    return;
  }
  if (w.view) ImageLeavesParent(w);
  w.imageLate = false;
  std::shared_ptr<void> pixels;
  QImage img = ViewInParent(w, s);
  const bool view = !img.isNull();
  if (view) {
    pixels = Find(w.parent)->pixels;
  } else if (w.image.size() == s) {
    ImageToStore(w);
    return;
  } else {
    img = StoreImage(w, s, pixels);
  }
  const bool inStore = !view && !img.isNull();
  // Images of children that lay in the old one leave it, with their pixels.
  for (HWND c : w.children)
    if (auto kid = Find(c); kid && kid->view) ImageLeavesParent(*kid);
  const QRect all(QPoint(0, 0), s);
  const bool mapped =
      view || inStore || (!IsDesktop(w) && size_t{4} * s.width() * s.height() >= kMappedImageBytes);
  if (!view && !inStore) img = mapped ? MappedImage(s, pixels) : QImage(s, QImage::Format_RGB32);
  const QRgb blank = BlankPixel(w);
  const QImage& old = w.image;
  QRegion fresh(all);
  QRegion unfilled;
  QRegion copied;  // kept from the old image
  if (!old.isNull() && old.format() != QImage::Format_RGB32) {
    img.fill(blank);
    QPainter p(&img);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, old);
    fresh = QRegion();
  } else if (!old.isNull()) {
    const QRect kept = all & old.rect();
    unfilled = w.unfilled & kept;
    copied = QRegion(kept) - unfilled;
    fresh -= kept;
  }
  if (mapped) MakeResident(img, copied);
  for (const QRect& r : copied) {
    const size_t bytes = sizeof(QRgb) * static_cast<size_t>(r.width());
    for (int y = r.top(); y <= r.bottom(); ++y)
      std::memcpy(reinterpret_cast<QRgb*>(img.scanLine(y)) + r.left(),
                  reinterpret_cast<const QRgb*>(old.constScanLine(y)) + r.left(), bytes);
  }
  // A small image is made blank at once; a mapped one's fresh pixels when
  // first drawn on, read or shown (FillUnfilled), or never where an opaque
  // fill or copy covers them first (ClaimUnfilled).
  if (!mapped) Fill(img, fresh, blank);
  w.unfilled = mapped ? unfilled + fresh : unfilled;
  FlushSurface(&w.image);  // a painter on the old image goes with it
  ImageLayoutChanged();
  w.image = std::move(img);
  w.pixels = std::move(pixels);
  w.view = view;
  w.inStore = inStore;
}

}  // namespace

void ResizeImage(Wnd& w) {
  // The image at the window's size is made when something first draws on
  // it or it is painted (ImageReady): a window sized again and again before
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
  if (w.inStore) KeepStore(w);
  if (w.imageLate || (!w.view && !w.viewTried && (w.style & WS_CHILD))) MakeImage(w);
  return w.image;
}

unsigned ImageLayout() { return g_imageLayout.load(std::memory_order_acquire); }

void ImageLeavesParent(Wnd& w) {
  ImageLayoutChanged();
  w.viewTried = false;
  if (!w.view) return;
  for (HWND c : w.children)
    if (auto kid = Find(c); kid && kid->view) ImageLeavesParent(*kid);
  FlushSurface(&w.image);
  w.image = w.image.copy();
  w.pixels.reset();
  w.view = false;
  if (auto parent = Find(w.parent)) {
    Wnd& p = *parent;
    p.unfilled += QRegion(w.rect.translated(p.client.topLeft())) & p.image.rect();
  }
}

QImage& ImageShown(Wnd& w) {
  QImage& img = ImageReady(w);
  if (!w.unfilled.isEmpty()) FillUnfilled(w, VisibleInImage(w, w.unfilled));
  return img;
}

QRegion VisibleInImage(const Wnd& w, const QRegion& area) {
  const QRegion covered = CoveredByChildren(w);
  return covered.isEmpty() ? area : area - covered;
}

void ImageToStore(Wnd& w) {
  if (w.imageLate) {
    MakeImage(w);
    return;
  }
  if (w.inStore || w.view) return;
  std::shared_ptr<void> pixels;
  QImage img = StoreImage(w, w.image.size(), pixels);
  if (img.isNull()) return;
  if (w.image.format() != QImage::Format_RGB32) {
    FlushSurface(&w.image);
    w.image = w.image.convertToFormat(QImage::Format_RGB32);
  }
  MoveImage(w, std::move(img), std::move(pixels), true);
}

void ImageLeavesStore(Wnd& w) {
  if (!w.inStore) return;
  std::shared_ptr<void> pixels;
  const QSize s = w.image.size();
  const bool mapped = size_t{4} * s.width() * s.height() >= kMappedImageBytes;
  QImage img = mapped ? MappedImage(s, pixels) : QImage(s, QImage::Format_RGB32);
  MoveImage(w, std::move(img), std::move(pixels), false);
}

void KeepStore(Wnd& w) {
  if (w.widget && !OwnThread(w)) return;
  const QImage* store = StoreOf(w);
  if (store && store->constBits() == w.image.constBits() && store->size() == w.image.size()) return;
  // The toolkit made its store anew unannounced: the pixels are gone, and
  // the window (its children's images lying in it too) is painted again.
  std::function<void(Wnd&)> forget = [&forget](Wnd& v) {
    for (HWND c : v.children)
      if (auto kid = Find(c); kid && kid->view) forget(*kid);
    FlushSurface(&v.image);
    v.image = QImage(v.image.size(), QImage::Format_RGB32);
    v.image.fill(BlankPixel(v));
    v.pixels.reset();
    v.view = false;
    v.viewTried = false;
    v.inStore = false;
    v.unfilled = QRegion();
  };
  forget(w);
  ImageLayoutChanged();
  RedrawWindow(w.handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void ToolkitPaints(bool begins) { g_toolkitPaints += begins ? 1 : -1; }

void FillUnfilled(Wnd& w, const QRegion& area) {
  if (w.unfilled.isEmpty()) return;
  const QRegion now = w.unfilled & area;
  if (now.isEmpty()) return;
  QImage& img = ImageReady(w);
  if (w.pixels) MakeResident(img, now);
  Fill(img, now, BlankPixel(w));
  w.unfilled -= now;
}

void ClaimUnfilled(Wnd& w, const QRegion& area) {
  if (w.unfilled.isEmpty()) return;
  const QRegion now = w.unfilled & area;
  if (now.isEmpty()) return;
  if (w.pixels) MakeResident(ImageReady(w), now);
  w.unfilled -= now;
}

}  // namespace mirt_ui
