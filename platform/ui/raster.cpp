/*
 * Rasterises brush fills, masked fills and pen lines straight into a device context's 32-bit
 * surface image. MakeBrushPattern or SolidPattern turns a brush into a BrushPattern: null, a solid
 * colour, or a tile with an optional opacity mask anchored at the brush origin. FillRect, FillArea
 * and ApplyMask read that pattern through Sample or by whole tile rows. Each writer cuts its work
 * to the DC's clip and calls FlushSurface before it writes pixels itself. Results are combined
 * with the destination through Rop2Apply, and the changed bounds are reported through Touch.
 * PlotLine walks pen lines with Bresenham steps and dash patterns, and hands undashed horizontal
 * and vertical lines to PlotStraightLine.
 */
#include "platform/ui/raster.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace mirt_ui {
namespace {

// Whether pixel (x, y) of the 8x8 hatch cell is foreground. For example, the forward diagonal sets
// (3,3) and the backward one sets (3,4), since 3+4 is 7. A style not listed gives an
// all-background tile.
bool HatchBit(int hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL:
      return y == 0;
    case HS_VERTICAL:
      return x == 0;
    case HS_FDIAGONAL:
      return x == y;
    case HS_BDIAGONAL:
      return x + y == 7;
    case HS_CROSS:
      return x == 0 || y == 0;
    case HS_DIAGCROSS:
      return x == y || x + y == 7;
  }
  return false;
}

// Opaque colour copied into each rectangle of r (inside the surface).
void WriteSolid(QImage& s, const QRegion& r, QRgb color) {
  // Alpha is forced to 0xFF, so every written pixel is opaque whatever top byte the caller's
  // colour carries.
  const QRgb c = 0xFF000000u | color;
  uchar* const bits = s.bits();
  const qsizetype stride = s.bytesPerLine();
  for (const QRect& rc : r)
    for (int y = rc.top(); y <= rc.bottom(); ++y)
      std::fill_n(reinterpret_cast<QRgb*>(bits + stride * y) + rc.left(), rc.width(), c);
}

// Folds the remainder into [0, m) for negative a: Mod(-3, 8) is 5 where -3 % 8 is -3. Tile lookups
// need this for pixels left of or above the brush origin.
int Mod(int a, int m) {
  int r = a % m;
  return r < 0 ? r + m : r;
}

}  // namespace

// Gives the brush colour at surface pixel (x, y), or false where nothing is drawn: a null pattern,
// or a tile pixel whose mask byte is 0. The tile repeats from org, so with org (2,0) and an 8-wide
// tile, x = 1 reads column Mod(-1, 8) = 7.
bool BrushPattern::Sample(int x, int y, QRgb* out) const {
  if (null) return false;
  if (solid) {
    *out = color;
    return true;
  }
  int tx = Mod(x - org.x(), tile.width()), ty = Mod(y - org.y(), tile.height());
  if (!opaqueMask.isNull() && !opaqueMask.constScanLine(ty)[tx]) return false;
  *out = reinterpret_cast<const QRgb*>(tile.constScanLine(ty))[tx];
  return true;
}

BrushPattern SolidPattern(QRgb c) {
  BrushPattern p;
  p.null = false;
  p.solid = true;
  p.color = c;
  return p;
}

// An unknown handle or a BS_NULL style returns p exactly as constructed, without setting null to
// false. On a monochrome surface every colour passes through MonoOf first.
BrushPattern MakeBrushPattern(Dc& dc, HBRUSH hb) {
  BrushPattern p;
  auto* b = GdiAs<BrushObj>(hb, OBJ_BRUSH);
  if (!b || b->style == BS_NULL) return p;
  p.null = false;
  // The DC's surface offset is added to its brush origin, so tiles line up in surface coordinates.
  p.org = dc.origin + dc.st.brushOrg;
  bool mono = SurfaceMono(dc);
  auto map = [mono](QRgb c) { return mono ? MonoOf(c) : c; };
  if (b->style == BS_SOLID) {
    p.solid = true;
    p.color = map(ToQRgb(b->color));
    return p;
  }
  if (b->style == BS_HATCHED) {
    p.tile = QImage(8, 8, QImage::Format_RGB32);
    QRgb fg = map(ToQRgb(b->color)), bg = map(ToQRgb(dc.st.bk));
    // In TRANSPARENT mode only the hatch lines are marked in the mask, so Sample skips the gaps
    // and the destination shows through them.
    bool transparent = dc.st.bkMode == TRANSPARENT;
    if (transparent) {
      p.opaqueMask = QImage(8, 8, QImage::Format_Grayscale8);
      p.opaqueMask.fill(0);
    }
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        bool on = HatchBit(b->hatch, x, y);
        reinterpret_cast<QRgb*>(p.tile.scanLine(y))[x] = on ? fg : bg;
        if (transparent && on) p.opaqueMask.scanLine(y)[x] = 255;
      }
    return p;
  }
  // Pattern: a monochrome bitmap takes the text colour for 0 and the
  // background colour for 1.
  p.tile = b->pattern.copy();
  if (p.tile.isNull()) {
    p.solid = true;
    return p;
  }
  QRgb fg = map(ToQRgb(dc.st.text)), bg = map(ToQRgb(dc.st.bk));
  for (int y = 0; y < p.tile.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(p.tile.scanLine(y));
    for (int x = 0; x < p.tile.width(); ++x) {
      // A monochrome pattern is tested on its RGB bits only: any non-black pixel counts as 1 and
      // takes bg, and black takes fg.
      if (b->patternMono)
        line[x] = (line[x] & 0xFFFFFF) ? bg : fg;
      else
        line[x] = map(line[x]);
    }
  }
  return p;
}

// Fast path for an opaque solid copy under a single-rectangle clip: QPainter fills area cut to
// clipCache's bounds. Every other case goes through FillArea's region path.
void FillRect(Dc& dc, const QRect& area, const BrushPattern& p, int rop2) {
  if (p.null || area.isEmpty()) return;
  QImage* s = Surface(dc);
  if (!s) return;
  if (p.solid && rop2 == R2_COPYPEN) {
    QPainter* pt = PainterFor(dc);
    const QRegion& clip = dc.clipCache;
    if (pt && clip.rectCount() == 1) {
      QRect r = area & clip.boundingRect();
      if (r.isEmpty()) return;
      pt->fillRect(r, QColor::fromRgb(p.color));
      Touch(dc, r);
      return;
    }
  }
  FillArea(dc, QRegion(area), p, rop2);
}

// Fills area, given in surface coordinates and cut by SurfaceClip, in one of three ways. Solid
// copies are filled whole, unmasked tile copies are copied row by row, and everything else goes
// through Sample and Rop2Apply pixel by pixel.
void FillArea(Dc& dc, const QRegion& area, const BrushPattern& p, int rop2) {
  if (p.null) return;
  QImage* s = Surface(dc);
  if (!s) return;
  const bool opaque = p.solid && rop2 == R2_COPYPEN;
  QRegion r = area & SurfaceClip(dc);
  if (r.isEmpty()) return;
  if (opaque) {
    // An open painter keeps its queued work in order; otherwise the pixels
    // are written at once, sparing the painter's start for a few rows.
    if (dc.painter && dc.painter->device() == s) {
      for (const QRect& rc : r) dc.painter->fillRect(rc, QColor::fromRgb(p.color));
    } else {
      FlushSurface(s);
      WriteSolid(*s, r, p.color);
    }
    Touch(dc, r.boundingRect());
    return;
  }
  FlushSurface(s);
  if (rop2 == R2_COPYPEN && !p.solid && p.opaqueMask.isNull() && !p.tile.isNull()) {
    // A pattern copied as it is: whole tile rows, without a lookup per pixel.
    const int tileWidth = p.tile.width(), tileHeight = p.tile.height();
    for (const QRect& rc : r) {
      for (int y = rc.top(); y <= rc.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(s->scanLine(y));
        const auto* tileRow =
            reinterpret_cast<const QRgb*>(p.tile.constScanLine(Mod(y - p.org.y(), tileHeight)));
        // The tile column for the rectangle's left edge is found once, then stepped and wrapped
        // without a division per pixel. For example, left 10, org 0 and width 8 start at column 2.
        int tx = Mod(rc.left() - p.org.x(), tileWidth);
        for (int x = rc.left(); x <= rc.right(); ++x) {
          // The tile's alpha is dropped and replaced by 0xFF, so copied pixels are always opaque.
          line[x] = 0xFF000000u | (tileRow[tx] & 0xFFFFFFu);
          if (++tx == tileWidth) tx = 0;
        }
      }
    }
    Touch(dc, r.boundingRect());
    return;
  }
  for (const QRect& rc : r) {
    for (int y = rc.top(); y <= rc.bottom(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(s->scanLine(y));
      for (int x = rc.left(); x <= rc.right(); ++x) {
        QRgb c;
        // Pixels the mask leaves out keep their destination value.
        if (!p.Sample(x, y, &c)) continue;
        line[x] = Rop2Apply(rop2, c, line[x]);
      }
    }
  }
  Touch(dc, r.boundingRect());
}

// Draws the pattern through a one-byte-per-pixel mask whose top-left sits at `at`. Only pixels
// with a non-zero mask byte that also lie inside the clip and the surface are combined by rop2.
// The region is first cut to the mask's own rectangle, so the mask indexes y - at.y() and x -
// at.x() stay inside it.
void ApplyMask(Dc& dc, const QImage& mask, QPoint at, const BrushPattern& p, int rop2) {
  if (p.null) return;
  QImage* s = Surface(dc);
  if (!s) return;
  QRegion r = QRegion(QRect(at, mask.size())) & SurfaceClip(dc) & QRegion(s->rect());
  if (r.isEmpty()) return;
  FlushSurface(s);
  for (const QRect& rc : r) {
    for (int y = rc.top(); y <= rc.bottom(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(s->scanLine(y));
      const uchar* m = mask.constScanLine(y - at.y());
      for (int x = rc.left(); x <= rc.right(); ++x) {
        if (!m[x - at.x()]) continue;
        QRgb c;
        if (!p.Sample(x, y, &c)) continue;
        line[x] = Rop2Apply(rop2, c, line[x]);
      }
    }
  }
  Touch(dc, r.boundingRect());
}

namespace {

// A solid horizontal or vertical line, last pixel excluded: the runs that
// the clip's rectangles leave, each written at once.
void PlotStraightLine(Dc& dc, QImage& s, const QRegion& clip, QPoint a, QPoint b, QRgb color, int rop2) {
  // low..high is the run without the end point. From 2 to 6 covers 2..5, and from 6 to 2 covers
  // 3..6, so the pixel at b is left out in either direction.
  const bool across = a.y() == b.y();
  const int from = across ? a.x() : a.y(), to = across ? b.x() : b.y();
  const int low = from < to ? from : to + 1, high = from < to ? to - 1 : from;
  const int at = across ? a.y() : a.x();
  uchar* const bits = s.bits();
  const qsizetype stride = s.bytesPerLine();
  QRect touched;
  for (const QRect& r : clip) {
    const int first = std::max(low, across ? r.left() : r.top());
    const int last = std::min(high, across ? r.right() : r.bottom());
    // Each clip rectangle contributes the part of the run it crosses. A QRegion's rectangles don't
    // overlap, so no pixel is combined twice.
    if (first > last || at < (across ? r.top() : r.left()) || at > (across ? r.bottom() : r.right()))
      continue;
    if (across) {
      QRgb* px = reinterpret_cast<QRgb*>(bits + stride * at);
      for (int x = first; x <= last; ++x) px[x] = Rop2Apply(rop2, color, px[x]);
      touched |= QRect(QPoint(first, at), QPoint(last, at));
    } else {
      for (int y = first; y <= last; ++y) {
        QRgb* px = reinterpret_cast<QRgb*>(bits + stride * y) + at;
        *px = Rop2Apply(rop2, color, *px);
      }
      touched |= QRect(QPoint(at, first), QPoint(at, last));
    }
  }
  if (!touched.isEmpty()) Touch(dc, touched);
}

}  // namespace

// Draws from a to b with b excluded. Dashed styles switch between pen colour and background along
// fixed pixel runs, and the off runs are drawn only in OPAQUE background mode.
void PlotLine(Dc& dc, QPoint a, QPoint b, const PenObj& pen, int rop2) {
  QImage* s = Surface(dc);
  if (!s || pen.style == PS_NULL || a == b) return;
  // Pixel lengths of alternating on and off runs, starting with on; for example PS_DOT gives 3 on,
  // then 3 off. Any style not in the switch keeps pattern null and draws solid.
  static const int kDash[] = {18, 6};
  static const int kDot[] = {3, 3};
  static const int kDashDot[] = {9, 6, 3, 6};
  static const int kDashDotDot[] = {9, 3, 3, 3, 3, 3};
  const int* pattern = nullptr;
  int count = 0;
  switch (pen.style) {
    case PS_DASH:
      pattern = kDash;
      count = 2;
      break;
    case PS_DOT:
      pattern = kDot;
      count = 2;
      break;
    case PS_DASHDOT:
      pattern = kDashDot;
      count = 4;
      break;
    case PS_DASHDOTDOT:
      pattern = kDashDotDot;
      count = 6;
      break;
  }
  const QRegion clip = SurfaceClip(dc);  // already within the surface
  QRect bounds = clip.boundingRect();
  bool simpleClip = clip.rectCount() == 1;
  FlushSurface(s);
  QRgb fg = DcColor(dc, pen.color), bg = DcColor(dc, dc.st.bk);
  if (!pattern && (a.x() == b.x() || a.y() == b.y())) {
    PlotStraightLine(dc, *s, clip, a, b, fg, rop2);
    return;
  }
  // Integer Bresenham walk with dy kept negative, so err = dx + dy balances both axes and one step
  // may move x, y or both.
  int dx = std::abs(b.x() - a.x()), dy = -std::abs(b.y() - a.y());
  int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
  int err = dx + dy;
  int x = a.x(), y = a.y();
  int seg = 0, left = pattern ? pattern[0] : 0;
  uchar* const bits = s->bits();
  const qsizetype stride = s->bytesPerLine();
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  while (x != b.x() || y != b.y()) {
    bool on = true;
    if (pattern) {
      // Even segments are on, and left counts the pixels remaining in the current segment. With
      // kDash, pixels 0 to 17 are on and 18 to 23 are off, then the pattern repeats.
      on = (seg % 2) == 0;
      if (--left == 0) {
        seg = (seg + 1) % count;
        left = pattern[seg];
      }
    }
    // Each point is tested against the clip's bounding box first, and against the full region only
    // when the clip has several rectangles.
    if ((on || dc.st.bkMode == OPAQUE) && bounds.contains(x, y) &&
        (simpleClip || clip.contains(QPoint(x, y)))) {
      QRgb* px = reinterpret_cast<QRgb*>(bits + stride * y) + x;
      *px = Rop2Apply(rop2, on ? fg : bg, *px);
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  // The INT_MAX/INT_MIN start leaves minX above maxX when nothing was written, so Touch is
  // skipped.
  if (minX <= maxX) Touch(dc, QRect(QPoint(minX, minY), QPoint(maxX, maxY)));
}

}  // namespace mirt_ui
