// Bit-block transfers with raster operations; DIB transfers.
#include <cstring>
#include <vector>

#include "platform/ui/dib.h"
#include "platform/ui/raster.h"

using namespace mirt_ui;

namespace {

// One source for BltCore: the image it is read from, the rectangle on that image in device pixels,
// whether it is monochrome, and the background colour used when a colour source goes to a
// monochrome destination.
struct Source {
  const QImage* image = nullptr;
  QRect rect;  // on the source image
  bool mono = false;
  QRgb bk = 0;  // source background colour (colour to monochrome)
};

// Converts one source pixel into the destination's format.
inline QRgb ConvertSource(QRgb s, const Source& src, bool dstMono, QRgb fg, QRgb bg) {
  // Monochrome into colour: any pixel with a nonzero RGB (white) takes the destination's
  // background colour, and black takes its text colour. For example, 0xFFFFFFFF becomes bg.
  if (src.mono && !dstMono) return (s & 0xFFFFFF) ? bg : fg;
  // Colour into monochrome: a pixel whose RGB equals the source background turns white, and every
  // other pixel turns black. Alpha is masked off on both sides.
  if (!src.mono && dstMono) return ((s & 0xFFFFFF) == (src.bk & 0xFFFFFF)) ? 0xFFFFFFFFu : 0xFF000000u;
  return s;
}

// Applies the ternary raster operation pixel by pixel over dstRect, clipped to the surface clip
// and the image. The source is scaled to dstRect by nearest pixel. Where a mask is given, each
// pixel picks backCode or code. The result is TRUE even when nothing is written.
BOOL BltCore(Dc& dst, const QRect& dstRect, const Source* src, DWORD rop, const QImage* mask = nullptr,
             QPoint maskOrg = QPoint(), DWORD backRop = 0) {
  QImage* d = Surface(dst);
  if (!d || dstRect.isEmpty()) return TRUE;
  // The ternary code sits in bits 16 to 23 of a raster operation. SRCCOPY (0x00CC0020) gives 0xCC.
  unsigned code = (rop >> 16) & 0xFF;
  unsigned backCode = (backRop >> 16) & 0xFF;
  bool dstMono = SurfaceMono(dst);
  QRgb fg = DcColor(dst, dst.st.text), bg = DcColor(dst, dst.st.bk);
  BrushPattern pattern;
  // The brush pattern is built only if the foreground operation, or the background operation of a
  // mask, reads it.
  bool usesPattern = RopUsesPattern(code) || (mask && RopUsesPattern(backCode));
  if (usesPattern) pattern = MakeBrushPattern(dst, dst.st.brush);
  // A straight copy between images of one kind goes through the painter,
  // writing every pixel the source holds.
  const bool straight = code == 0xCC && src && !mask && src->rect.size() == dstRect.size() &&
                        src->mono == dstMono && src->image != d;
  // One clip rectangle (the usual case) needs no region arithmetic.
  const QRegion& clip = SurfaceClip(dst);
  const bool oneRect = clip.rectCount() == 1;
  QRect single;
  QRegion area;
  if (oneRect) {
    single = dstRect & clip.boundingRect() & d->rect();
    if (single.isEmpty()) return TRUE;
  } else {
    area = QRegion(dstRect) & clip & QRegion(d->rect());
    if (area.isEmpty()) return TRUE;
  }
  // Both clip paths walk the same begin and end pointers: either the one clipped rectangle or the
  // region's rectangles.
  const QRect bounds = oneRect ? single : area.boundingRect();
  const QRect* rectsBegin = oneRect ? &single : area.begin();
  const QRect* rectsEnd = oneRect ? &single + 1 : area.end();
  // A straight copy draws with Source composition, so each source pixel lands unchanged and is not
  // blended. If the destination has no painter, the per-pixel loop below does the copy.
  if (straight) {
    FlushSurface(const_cast<QImage*>(src->image));
    if (QPainter* p = PainterFor(dst)) {
      p->setCompositionMode(QPainter::CompositionMode_Source);
      p->drawImage(dstRect.topLeft(), *src->image, src->rect);
      p->setCompositionMode(QPainter::CompositionMode_SourceOver);
      Touch(dst, bounds);
      return TRUE;
    }
  }
  QImage srcCopy;
  const QImage* simg = nullptr;
  if (src) {
    FlushSurface(const_cast<QImage*>(src->image));
    simg = src->image;
    // When the source is the destination, it is copied first. Overlapping source and destination
    // rectangles then read the pixels as they were before this call, not ones this pass has
    // already rewritten.
    if (simg == d) {
      srcCopy = d->copy();
      simg = &srcCopy;
    }
  }
  FlushSurface(d);
  int sw = src ? src->rect.width() : 0, sh = src ? src->rect.height() : 0;
  for (const QRect* it = rectsBegin; it != rectsEnd; ++it) {
    const QRect& rc = *it;
    for (int y = rc.top(); y <= rc.bottom(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(d->scanLine(y));
      const QRgb* sline = nullptr;
      int sy = 0;
      if (src) {
        // Nearest source row: sy = top + (y − dstTop)·sh / dstHeight. With sh 10, a destination 20
        // tall and y − dstTop = 5, this gives top + 2. The product is taken in 64 bits so large
        // rectangles cannot overflow.
        sy = src->rect.top() +
             static_cast<int>(static_cast<long long>(y - dstRect.top()) * sh / dstRect.height());
        // Rows and columns that fall outside the source image leave the destination pixel as it
        // was.
        if (sy < 0 || sy >= simg->height()) continue;
        sline = reinterpret_cast<const QRgb*>(simg->constScanLine(sy));
      }
      const uchar* mline = nullptr;
      if (mask) {
        int my = maskOrg.y() + (y - dstRect.top());
        if (my >= 0 && my < mask->height()) mline = mask->constScanLine(my);
      }
      for (int x = rc.left(); x <= rc.right(); ++x) {
        // Without a source, S is opaque black.
        QRgb S = 0xFF000000u;
        if (src) {
          int sx = src->rect.left() +
                   static_cast<int>(static_cast<long long>(x - dstRect.left()) * sw / dstRect.width());
          if (sx < 0 || sx >= simg->width()) continue;
          S = ConvertSource(sline[sx], *src, dstMono, fg, bg);
        }
        QRgb P = 0xFF000000u;
        // Where the pattern yields no pixel at this point, P takes the destination's own pixel.
        if (usesPattern && !pattern.Sample(x, y, &P)) P = line[x];
        unsigned c = code;
        if (mask) {
          int mx = maskOrg.x() + (x - dstRect.left());
          // A nonzero mask byte inside the mask selects the foreground code. Outside the mask, or
          // on a zero byte, the background code applies.
          bool fore = mline && mx >= 0 && mx < mask->width() && mline[mx];
          c = fore ? code : backCode;
        }
        line[x] = Rop3Apply(c, P, S, line[x]);
      }
    }
  }
  // The bounding rectangle of the clipped area is reported as written, also for a region made of
  // several rectangles.
  Touch(dst, bounds);
  return TRUE;
}

// Logical coordinates become device coordinates, shifted by the DC's origin onto its surface.
QRect DstRect(Dc& dc, int x, int y, int w, int h) {
  return LpRectToDp(dc, x, y, x + w, y + h).translated(dc.origin);
}

// Fails for an unknown DC or one without a surface. For a window DC, ImageReadable first makes the
// part read blank where the backing image is not filled yet.
bool MakeSource(HDC hsrc, int x, int y, int w, int h, Source* out) {
  Dc* s = DcFind(hsrc);
  if (!s) return false;
  out->image = Surface(*s);
  if (!out->image) return false;
  out->rect = LpRectToDp(*s, x, y, x + w, y + h).translated(s->origin);
  if (s->kind == Dc::kWindow && s->wnd) ImageReadable(*s->wnd, out->rect);
  out->mono = SurfaceMono(*s);
  out->bk = ToQRgb(s->st.bk);
  return true;
}

}  // namespace

BOOL PatBlt(HDC h, int x, int y, int w, int hh, DWORD rop) {
  Dc* dc = DcFind(h);
  if (!dc) return FALSE;
  unsigned code = (rop >> 16) & 0xFF;
  QRect r = DstRect(*dc, x, y, w, hh);
  // PATCOPY skips the raster loop and fills through FillArea with the brush, using plain copy
  // mode.
  if (code == 0xF0) {  // PATCOPY: a plain brush fill
    FillArea(*dc, QRegion(r), MakeBrushPattern(*dc, dc->st.brush), R2_COPYPEN);
    return TRUE;
  }
  return BltCore(*dc, r, nullptr, rop);
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hsrc, int x1, int y1, DWORD rop) {
  Dc* dc = DcFind(hdc);
  if (!dc) return FALSE;
  unsigned code = (rop >> 16) & 0xFF;
  QRect r = DstRect(*dc, x, y, cx, cy);
  // An operation that does not read the source never looks at hsrc, so an invalid or null source
  // DC is fine then.
  if (!RopUsesSource(code)) return BltCore(*dc, r, nullptr, rop);
  Source s;
  if (!MakeSource(hsrc, x1, y1, cx, cy, &s)) return FALSE;
  return BltCore(*dc, r, &s, rop);
}

BOOL StretchBlt(HDC hdc, int xd, int yd, int wd, int hd, HDC hsrc, int xs, int ys, int ws, int hs,
                DWORD rop) {
  Dc* dc = DcFind(hdc);
  if (!dc) return FALSE;
  unsigned code = (rop >> 16) & 0xFF;
  QRect r = DstRect(*dc, xd, yd, wd, hd);
  if (!RopUsesSource(code)) return BltCore(*dc, r, nullptr, rop);
  Source s;
  if (!MakeSource(hsrc, xs, ys, ws, hs, &s)) return FALSE;
  // An empty source rectangle fails the call rather than stretching nothing across the
  // destination.
  if (s.rect.isEmpty()) return FALSE;
  return BltCore(*dc, r, &s, rop);
}

BOOL MaskBlt(HDC hdc, int xd, int yd, int w, int h, HDC hsrc, int xs, int ys, HBITMAP hmask, int xm, int ym,
             DWORD rop) {
  Dc* dc = DcFind(hdc);
  if (!dc) return FALSE;
  // The low three bytes carry the foreground operation. The high byte is the background code,
  // shifted down to bits 16 to 23 where BltCore reads it. For example, 0xAACC0020 gives fore
  // 0x00CC0020 and back 0x00AA0000.
  DWORD fore = rop & 0x00FFFFFF;
  DWORD back = (rop >> 8) & 0x00FF0000;
  auto* mb = GdiAs<BitmapObj>(hmask, OBJ_BITMAP);
  QRect r = DstRect(*dc, xd, yd, w, h);
  Source s;
  bool haveSrc = MakeSource(hsrc, xs, ys, w, h, &s);
  // With no mask bitmap, only the foreground operation runs. A missing source is also allowed
  // here, and then the operation simply gets no source.
  if (!mb) return BltCore(*dc, r, haveSrc ? &s : nullptr, fore);
  // Only monochrome mask bitmaps are accepted.
  if (!mb->mono) return FALSE;
  // Mask: 1 (white) selects the foreground operation.
  QImage mask(mb->image.size(), QImage::Format_Grayscale8);
  // The mask becomes one byte per pixel, 255 where the mask bitmap's RGB is nonzero.
  for (int y = 0; y < mask.height(); ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(mb->image.constScanLine(y));
    uchar* dst = mask.scanLine(y);
    for (int x = 0; x < mask.width(); ++x) dst[x] = (src[x] & 0xFFFFFF) ? 255 : 0;
  }
  return BltCore(*dc, r, haveSrc ? &s : nullptr, fore, &mask, QPoint(xm, ym), back);
}

// Finds where the pixels start: the header plus a colour table. At 8 bpp or less the table holds
// biClrUsed entries, or 2^bpp entries when that is zero, at 4 bytes each (8 bpp gives 1024 bytes).
// BI_BITFIELDS instead means 12 bytes of masks.
static bool DibFromInfo(const BITMAPINFO* bmi, const void* bits, UINT lines, DibImage* out) {
  if (!bmi) return false;
  const auto* hdr = reinterpret_cast<const unsigned char*>(bmi);
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  size_t pal = 0;
  if (h.biBitCount <= 8) pal = (h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount)) * 4;
  if (h.biCompression == BI_BITFIELDS) pal = 12;
  size_t headerSize = h.biSize + pal;
  long height = std::labs(h.biHeight);
  // A nonzero lines value caps the rows decoded.
  if (lines && static_cast<long>(lines) < height) height = lines;
  // Rows are padded to 4 bytes, so 3 pixels at 24 bpp give (72 + 31) / 32 · 4 = 12 bytes. A
  // negative width counts as zero.
  size_t stride = ((static_cast<size_t>(std::max<LONG>(h.biWidth, 0)) * h.biBitCount + 31) / 32) * 4;
  return DecodeDib(hdr, headerSize, out, static_cast<const unsigned char*>(bits), stride * height);
}

// Decodes the DIB on every call and blits it scaled with rop. Returns hs, the source height asked
// for.
int StretchDIBits(HDC hdc, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs, const void* bits,
                  const BITMAPINFO* bmi, UINT, DWORD rop) {
  Dc* dc = DcFind(hdc);
  DibImage dib;
  if (!dc || !DibFromInfo(bmi, bits, 0, &dib)) return 0;
  Source s;
  s.image = &dib.image;
  s.rect = QRect(xs, ys, ws, hs);
  s.mono = false;
  BltCore(*dc, DstRect(*dc, xd, yd, wd, hd), &s, rop);
  return hs;
}

// Copies unscaled with SRCCOPY and returns the lines argument.
int SetDIBitsToDevice(HDC hdc, int xd, int yd, DWORD w, DWORD h, int xs, int ys, UINT, UINT lines,
                      const void* bits, const BITMAPINFO* bmi, UINT) {
  Dc* dc = DcFind(hdc);
  DibImage dib;
  if (!dc || !DibFromInfo(bmi, bits, 0, &dib)) return 0;
  Source s;
  s.image = &dib.image;
  s.rect = QRect(xs, ys, static_cast<int>(w), static_cast<int>(h));
  BltCore(*dc, DstRect(*dc, xd, yd, static_cast<int>(w), static_cast<int>(h)), &s, SRCCOPY);
  return static_cast<int>(lines);
}

// Sizes outside 1 to 32767 give null. The bitmap starts black, and is monochrome only if hdc names
// a DC with a monochrome surface; an unknown DC gives colour.
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  Dc* dc = DcFind(hdc);
  if (cx <= 0 || cy <= 0 || cx > 32767 || cy > 32767) return nullptr;
  bool mono = dc && SurfaceMono(*dc);
  QImage img(cx, cy, QImage::Format_RGB32);
  img.fill(Qt::black);
  return MakeBitmap(img, mono, mono ? 1 : 32);
}

HBITMAP CreateDIBitmap(HDC, const BITMAPINFOHEADER* h, DWORD init, const void* bits, const BITMAPINFO* bmi,
                       UINT) {
  if (!h) return nullptr;
  // Without CBM_INIT, bits or bmi, the result is a black 32-bit bitmap of the header's size, at
  // least 1×1.
  if (!(init & CBM_INIT) || !bits || !bmi) {
    QImage img(std::max<LONG>(1, h->biWidth), std::max<LONG>(1, std::labs(h->biHeight)),
               QImage::Format_RGB32);
    img.fill(Qt::black);
    return MakeBitmap(img, false, 32);
  }
  DibImage dib;
  if (!DibFromInfo(bmi, bits, 0, &dib)) return nullptr;
  return MakeBitmap(dib.image, false, 32);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* bmi, UINT, void** ppv, HANDLE, DWORD) {
  // *ppv is cleared before any check, so it is null on every failure.
  if (ppv) *ppv = nullptr;
  if (!bmi) return nullptr;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  // Width must be positive and height nonzero. A negative height counts by its absolute value.
  if (h.biWidth <= 0 || h.biHeight == 0) return nullptr;
  QImage img(h.biWidth, std::labs(h.biHeight), QImage::Format_RGB32);
  img.fill(Qt::black);
  return MakeBitmap(img, h.biBitCount == 1, h.biBitCount);
}

// Decodes the whole DIB and copies its rows from the top onto the bitmap, limited to the smaller
// width and height. A monochrome bitmap gets each pixel through MonoOf.
int SetDIBits(HDC, HBITMAP hbm, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi, UINT) {
  auto* b = GdiAs<BitmapObj>(hbm, OBJ_BITMAP);
  DibImage dib;
  if (!b || !DibFromInfo(bmi, bits, 0, &dib)) return 0;
  FlushSurface(&b->image);
  int h = dib.image.height();
  for (int y = 0; y < h && y < b->image.height(); ++y) {
    int row = y;
    (void)start;
    auto* dst = reinterpret_cast<QRgb*>(b->image.scanLine(row));
    auto* src = reinterpret_cast<const QRgb*>(dib.image.constScanLine(y));
    int n = std::min(dib.image.width(), b->image.width());
    for (int x = 0; x < n; ++x) dst[x] = b->mono ? MonoOf(src[x]) : src[x];
  }
  return static_cast<int>(lines);
}

int GetDIBits(HDC, HBITMAP hbm, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO bmi, UINT) {
  auto* b = GdiAs<BitmapObj>(hbm, OBJ_BITMAP);
  if (!b || !bmi) return 0;
  BITMAPINFOHEADER& h = bmi->bmiHeader;
  int w = b->image.width(), hh = b->image.height();
  // Without a buffer, only the header is filled in, and the bitmap's height is returned.
  if (!bits) {
    h.biWidth = w;
    h.biHeight = hh;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(b->mono ? 1 : 32);
    h.biCompression = BI_RGB;
    // Bytes per row are padded to 4, so 10 pixels at 1 bpp take 4 bytes.
    h.biSizeImage = static_cast<DWORD>(((w * h.biBitCount + 31) / 32) * 4 * hh);
    return hh;
  }
  // Only 24- and 32-bit output is written.
  if (h.biBitCount != 32 && h.biBitCount != 24) return 0;
  FlushSurface(&b->image);
  int bpp = h.biBitCount;
  size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  bool topDown = h.biHeight < 0;
  auto* out = static_cast<unsigned char*>(bits);
  UINT done = 0;
  for (UINT i = 0; i < lines; ++i) {
    int scan = static_cast<int>(start + i);  // scan 0 is the bottom row of a bottom-up DIB
    if (scan >= hh) break;
    // In a bottom-up DIB, scan 0 maps to the image's last row, y = hh − 1.
    int y = topDown ? scan : hh - 1 - scan;
    unsigned char* row = out + stride * i;
    // The row is zeroed first, so padding and the fourth byte of 32-bit pixels read 0.
    memset(row, 0, stride);
    auto* src = reinterpret_cast<const QRgb*>(b->image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      // Pixels are written in blue, green, red order.
      unsigned char* p = row + x * (bpp / 8);
      p[0] = static_cast<unsigned char>(qBlue(src[x]));
      p[1] = static_cast<unsigned char>(qGreen(src[x]));
      p[2] = static_cast<unsigned char>(qRed(src[x]));
    }
    ++done;
  }
  return static_cast<int>(done);
}
