// Lines, shapes, rectangle fills and pixels.
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

#include "platform/ui/polygon_masks.h"
#include "platform/ui/raster.h"
#include "platform/ui/sysmetrics.h"

using namespace mirt_ui;

namespace mirt_ui {

// Used by PatternOf, so FillRect and FrameRect pass the brush they are given through it before it
// becomes a pattern.
HBRUSH ResolveClassBrush(HBRUSH b);

// Grayscale mask of what `draw` paints inside `bounds` (surface coordinates).
QImage ShapeMask(const QRect& bounds, const std::function<void(QPainter&)>& draw) {
  // The mask is at least 1x1, so empty bounds still give the painter a valid target. It starts at
  // 0, meaning nothing is covered, and the draw callback paints white (255) wherever it covers.
  QImage m(bounds.size().expandedTo(QSize(1, 1)), QImage::Format_Grayscale8);
  m.fill(0);
  QPainter p(&m);
  // With antialiasing off, each edge pixel is either fully covered or not at all, so the pen or
  // brush never blends partially at the border.
  p.setRenderHint(QPainter::Antialiasing, false);
  // Shifting by -topLeft lets the callback draw in surface coordinates while writing into mask
  // coordinates. For example, bounds at (10,20) put surface point (12,25) at mask pixel (2,5).
  p.translate(-bounds.topLeft());
  draw(p);
  return m;
}

// Returns the DC's selected pen, or the stock black pen when the DC's handle does not resolve to a
// pen. Callers dereference the result without checking it.
PenObj* DcPen(Dc& dc) {
  auto* p = GdiAs<PenObj>(dc.st.pen, OBJ_PEN);
  return p ? p : GdiAs<PenObj>(GetStockObject(BLACK_PEN), OBJ_PEN);
}

void StrokePath(Dc& dc, const QPainterPath& path, const PenObj& pen) {
  // The width is in surface pixels and is never below 1. The bounds grow by the width on each
  // side, plus one on the right and bottom, so round caps and joins stay inside the mask. For
  // example, a pen of 3 on a path box from (0,0) grows the mask box to start at (-3,-3).
  int w = std::max(1, ScaleX(dc, pen.width));
  QRect bounds = path.boundingRect().toAlignedRect().adjusted(-w, -w, w + 1, w + 1);
  QImage mask = ShapeMask(bounds, [&](QPainter& p) {
    QPen qp(Qt::white);
    qp.setWidth(w);
    qp.setCapStyle(Qt::RoundCap);
    qp.setJoinStyle(Qt::RoundJoin);
    p.strokePath(path, qp);
  });
  // The pen color goes through DcColor and is painted with the DC's ROP2, only where the mask
  // covers.
  ApplyMask(dc, mask, bounds.topLeft(), SolidPattern(DcColor(dc, pen.color)), dc.st.rop2);
}

void FillPath(Dc& dc, const QPainterPath& path) {
  BrushPattern bp = MakeBrushPattern(dc, dc.st.brush);
  // A null brush fills nothing; any outline is drawn by the caller.
  if (bp.null) return;
  QRect bounds = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
  QImage mask = ShapeMask(bounds, [&](QPainter& p) { p.fillPath(path, Qt::white); });
  ApplyMask(dc, mask, bounds.topLeft(), bp, dc.st.rop2);
}

// Outline of a closed or open polyline in surface coordinates.
void Outline(Dc& dc, const QPoint* pts, size_t n, bool close) {
  PenObj* pen = DcPen(dc);
  if (pen->style == PS_NULL || n < 2) return;
  // Pens of one pixel or less go through PlotLine segment by segment, closing back to the first
  // point if asked. Wider pens are built into one path and stroked, so joins between segments are
  // rounded.
  if (ScaleX(dc, pen->width) <= 1) {
    for (size_t i = 0; i + 1 < n; ++i) PlotLine(dc, pts[i], pts[i + 1], *pen, dc.st.rop2);
    if (close) PlotLine(dc, pts[n - 1], pts[0], *pen, dc.st.rop2);
    return;
  }
  QPainterPath path;
  path.moveTo(pts[0]);
  for (size_t i = 1; i < n; ++i) path.lineTo(pts[i]);
  if (close) path.closeSubpath();
  StrokePath(dc, path, *pen);
}

void Outline(Dc& dc, const std::vector<QPoint>& pts, bool close) {
  Outline(dc, pts.data(), pts.size(), close);
}

// Each logical point goes to device space and then to surface space; the result holds exactly n
// points.
std::vector<QPoint> ToSurface(Dc& dc, const POINT* apt, int n) {
  std::vector<QPoint> v;
  v.reserve(n);
  for (int i = 0; i < n; ++i) v.push_back(DpToSurface(dc, LpToDp(dc, apt[i].x, apt[i].y)));
  return v;
}

QRect SurfaceRect(Dc& dc, int l, int t, int r, int b) {
  // Converts the logical rectangle to device space, then offsets it by the DC's origin into
  // surface coordinates.
  return LpRectToDp(dc, l, t, r, b).translated(dc.origin);
}

BrushPattern PatternOf(Dc& dc, HBRUSH b) { return MakeBrushPattern(dc, ResolveClassBrush(b)); }

}  // namespace mirt_ui

BOOL MoveToEx(HDC h, int x, int y, LPPOINT old) {
  Dc* dc = DcFind(h);
  if (!dc) return FALSE;
  // The old position is reported in logical units, as st.cur stores it.
  if (old) *old = POINT{dc->st.cur.x(), dc->st.cur.y()};
  dc->st.cur = QPoint(x, y);
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC h, LPPOINT p) {
  Dc* dc = DcFind(h);
  if (!dc || !p) return FALSE;
  *p = POINT{dc->st.cur.x(), dc->st.cur.y()};
  return TRUE;
}

BOOL LineTo(HDC h, int x, int y) {
  Dc* dc = DcFind(h);
  if (!dc) return FALSE;
  // The segment runs from the current position to (x,y), both converted from logical units. The
  // current position then moves to (x,y), kept in logical units.
  const QPoint pts[2] = {DpToSurface(*dc, LpToDp(*dc, dc->st.cur.x(), dc->st.cur.y())),
                         DpToSurface(*dc, LpToDp(*dc, x, y))};
  Outline(*dc, pts, 2, false);
  dc->st.cur = QPoint(x, y);
  return TRUE;
}

BOOL Polyline(HDC h, const POINT* apt, int n) {
  Dc* dc = DcFind(h);
  if (!dc || !apt || n < 2) return FALSE;
  Outline(*dc, ToSurface(*dc, apt, n), false);
  return TRUE;
}

BOOL PolylineTo(HDC h, const POINT* apt, int n) {
  Dc* dc = DcFind(h);
  if (!dc || !apt || n < 1) return FALSE;
  // The current position goes first, so n points draw n segments. The position then ends at the
  // last point given.
  std::vector<POINT> v{POINT{dc->st.cur.x(), dc->st.cur.y()}};
  v.insert(v.end(), apt, apt + n);
  Outline(*dc, ToSurface(*dc, v.data(), static_cast<int>(v.size())), false);
  dc->st.cur = QPoint(apt[n - 1].x, apt[n - 1].y);
  return TRUE;
}

BOOL PolyPolyline(HDC h, const POINT* apt, const DWORD* sz, DWORD n) {
  // Each polyline takes sz[i] points from apt in turn. The first one that fails, for example one
  // with fewer than two points, returns FALSE, and the rest stay undrawn.
  for (DWORD i = 0; i < n; ++i) {
    if (!Polyline(h, apt, static_cast<int>(sz[i]))) return FALSE;
    apt += sz[i];
  }
  return TRUE;
}

static BOOL PolygonCore(HDC h, const POINT* apt, const INT* counts, int polys) {
  Dc* dc = DcFind(h);
  if (!dc || !apt) return FALSE;
  QPainterPath path;
  path.setFillRule(dc->st.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  std::vector<std::vector<QPoint>> rings;
  const POINT* p = apt;
  for (int i = 0; i < polys; ++i) {
    // A ring with fewer than two points fails the whole call before anything is drawn.
    if (counts[i] < 2) return FALSE;
    rings.push_back(ToSurface(*dc, p, counts[i]));
    p += counts[i];
    // Each ring is its own closed subpath, so the fill rule sees all rings together. Under the
    // odd-even rule, a ring inside another leaves a hole.
    QPolygon poly(QList<QPoint>(rings.back().begin(), rings.back().end()));
    path.addPolygon(poly);
    path.closeSubpath();
  }
  BrushPattern bp = MakeBrushPattern(*dc, dc->st.brush);
  if (!bp.null) {
    const QRect bounds = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    // KeptPolygonMask receives the rings, the rule and the bounds, plus a callback that paints the
    // mask the same way FillPath does.
    const QImage& mask = KeptPolygonMask(rings, path.fillRule(), bounds, [&] {
      return ShapeMask(bounds, [&](QPainter& p) { p.fillPath(path, Qt::white); });
    });
    ApplyMask(*dc, mask, bounds.topLeft(), bp, dc->st.rop2);
  }
  // Outlines follow the fill so the pen lies over the brush, and each ring is closed.
  for (auto& r : rings) Outline(*dc, r, true);
  return TRUE;
}

BOOL Polygon(HDC h, const POINT* apt, int n) { return PolygonCore(h, apt, &n, 1); }
BOOL PolyPolygon(HDC h, const POINT* apt, const INT* sz, int n) { return PolygonCore(h, apt, sz, n); }

BOOL Rectangle(HDC h, int l, int t, int r, int b) {
  Dc* dc = DcFind(h);
  if (!dc) return FALSE;
  QRect R = SurfaceRect(*dc, l, t, r, b);
  PenObj* pen = DcPen(*dc);
  bool nullPen = pen->style == PS_NULL;
  // Pen width in surface pixels: 0 for a null pen, otherwise at least 1.
  int w = nullPen ? 0 : std::max(1, ScaleX(*dc, pen->width));
  // For inside-frame and one-pixel pens, the frame is the band of width w just inside R, and the
  // brush fills what lies within it. For example, a 10x10 R with w=2 fills the inner 6x6. With a
  // null pen, the fill covers R minus its last column and row.
  if (pen->style == PS_INSIDEFRAME || w == 1) {
    QRect inner = nullPen ? R.adjusted(0, 0, -1, -1) : R.adjusted(w, w, -w, -w);
    if (!inner.isEmpty()) FillArea(*dc, QRegion(inner), MakeBrushPattern(*dc, dc->st.brush), dc->st.rop2);
    if (!nullPen && !R.isEmpty()) {
      QRegion frame = QRegion(R) - QRegion(R.adjusted(w, w, -w, -w));
      FillArea(*dc, frame, SolidPattern(DcColor(*dc, pen->color)), dc->st.rop2);
    }
    return TRUE;
  }
  // For wider pens, the brush fills R minus its last column and row. The stroke is then centred on
  // the line through the corner pixels, so half of it falls outside R.
  QRect inner = nullPen ? R.adjusted(0, 0, -1, -1) : R.adjusted(0, 0, -1, -1);
  if (!inner.isEmpty()) FillArea(*dc, QRegion(inner), MakeBrushPattern(*dc, dc->st.brush), dc->st.rop2);
  QPainterPath path;
  path.addRect(QRectF(R.left(), R.top(), R.width() - 1, R.height() - 1));
  StrokePath(*dc, path, *pen);
  return TRUE;
}

static BOOL ShapeCore(HDC h, const QPainterPath& path, bool fill) {
  Dc* dc = DcFind(h);
  if (!dc) return FALSE;
  // The brush fills before the pen draws, so the outline lies on top.
  if (fill) FillPath(*dc, path);
  PenObj* pen = DcPen(*dc);
  if (pen->style == PS_NULL) return TRUE;
  // Thin pens stroke cosmetic one-pixel lines into a mask, so curves get the same coverage test as
  // fills. Wider pens go through StrokePath.
  if (ScaleX(*dc, pen->width) <= 1) {
    QRect bounds = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    QImage mask = ShapeMask(bounds, [&](QPainter& p) {
      QPen qp(Qt::white);
      qp.setWidth(1);
      qp.setCosmetic(true);
      p.strokePath(path, qp);
    });
    ApplyMask(*dc, mask, bounds.topLeft(), SolidPattern(DcColor(*dc, pen->color)), dc->st.rop2);
  } else {
    StrokePath(*dc, path, *pen);
  }
  return TRUE;
}

// The box keeps R's top-left but loses one pixel of width and height, never going below 0. An
// ellipse from 0 to 10 therefore spans pixels 0 through 9.
static QRectF ShapeBox(Dc& dc, int l, int t, int r, int b) {
  QRect R = SurfaceRect(dc, l, t, r, b);
  return QRectF(R.left(), R.top(), std::max(0, R.width() - 1), std::max(0, R.height() - 1));
}

BOOL Ellipse(HDC h, int l, int t, int r, int b) {
  Dc* dc = DcFind(h);
  if (!dc) return FALSE;
  QPainterPath path;
  path.addEllipse(ShapeBox(*dc, l, t, r, b));
  return ShapeCore(h, path, true);
}

BOOL RoundRect(HDC h, int l, int t, int r, int b, int w, int hh) {
  Dc* dc = DcFind(h);
  if (!dc) return FALSE;
  QPainterPath path;
  // The corner ellipse's width and height are scaled to surface pixels, then halved into radii.
  path.addRoundedRect(ShapeBox(*dc, l, t, r, b), ScaleX(*dc, w) / 2.0, ScaleY(*dc, hh) / 2.0);
  return ShapeCore(h, path, true);
}

namespace {
enum ArcKind { kArc, kPie, kChord };

BOOL ArcCore(HDC h, ArcKind kind, int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  Dc* dc = DcFind(h);
  if (!dc) return FALSE;
  QRectF box = ShapeBox(*dc, l, t, r, b);
  QPointF c = box.center();
  // Start and end act only as directions from the box centre; they need not lie on the ellipse.
  QPoint s = DpToSurface(*dc, LpToDp(*dc, x3, y3)), e = DpToSurface(*dc, LpToDp(*dc, x4, y4));
  // Angles counter-clockwise from the x axis, y pointing down on screen.
  double a0 = std::atan2(-(s.y() - c.y()), s.x() - c.x()) * 180 / M_PI;
  double a1 = std::atan2(-(e.y() - c.y()), e.x() - c.x()) * 180 / M_PI;
  // The sweep always falls in (0,360], so equal directions draw the full ellipse. For example, a
  // start at 350 and an end at 10 give 10-350+360 = 20 degrees, counter-clockwise.
  double sweep = a1 - a0;
  if (sweep <= 0) sweep += 360;
  QPainterPath path;
  // A pie starts at the centre, so closing adds both radii. A chord starts on the arc, so closing
  // adds the straight chord.
  if (kind == kPie)
    path.moveTo(c);
  else
    path.arcMoveTo(box, a0);
  path.arcTo(box, a0, sweep);
  if (kind != kArc) path.closeSubpath();
  // Only the open arc is left unfilled.
  return ShapeCore(h, path, kind != kArc);
}
}  // namespace

BOOL Arc(HDC h, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ArcCore(h, kArc, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL Pie(HDC h, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ArcCore(h, kPie, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL Chord(HDC h, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ArcCore(h, kChord, x1, y1, x2, y2, x3, y3, x4, y4);
}

int FillRect(HDC h, const RECT* rc, HBRUSH hbr) {
  Dc* dc = DcFind(h);
  if (!dc || !rc) return 0;
  QRect R = SurfaceRect(*dc, rc->left, rc->top, rc->right, rc->bottom);
  // An empty rectangle draws nothing but still returns 1. FillRect and FrameRect always use
  // R2_COPYPEN, whatever the DC's ROP2.
  if (R.isEmpty()) return 1;
  FillArea(*dc, QRegion(R), PatternOf(*dc, hbr), R2_COPYPEN);
  return 1;
}

int FrameRect(HDC h, const RECT* rc, HBRUSH hbr) {
  Dc* dc = DcFind(h);
  if (!dc || !rc) return 0;
  QRect R = SurfaceRect(*dc, rc->left, rc->top, rc->right, rc->bottom);
  if (R.isEmpty()) return 1;
  // The frame is one pixel thick: R minus R inset by one on every side.
  QRegion frame = QRegion(R) - QRegion(R.adjusted(1, 1, -1, -1));
  FillArea(*dc, frame, PatternOf(*dc, hbr), R2_COPYPEN);
  return 1;
}

BOOL InvertRect(HDC h, const RECT* rc) {
  Dc* dc = DcFind(h);
  if (!dc || !rc) return FALSE;
  QRect R = SurfaceRect(*dc, rc->left, rc->top, rc->right, rc->bottom);
  // R2_NOT inverts each covered pixel, so the pattern's color plays no part.
  FillArea(*dc, QRegion(R), SolidPattern(0xFF000000u), R2_NOT);
  return TRUE;
}

BOOL DrawFocusRect(HDC h, const RECT* rc) {
  Dc* dc = DcFind(h);
  if (!dc || !rc) return FALSE;
  QRect R = SurfaceRect(*dc, rc->left, rc->top, rc->right, rc->bottom);
  if (R.isEmpty()) return TRUE;
  // Every other pixel of the border, inverted: drawing twice removes it.
  QImage mask(R.size(), QImage::Format_Grayscale8);
  mask.fill(0);
  for (int y = 0; y < R.height(); ++y)
    for (int x = 0; x < R.width(); ++x) {
      bool border = x == 0 || y == 0 || x == R.width() - 1 || y == R.height() - 1;
      // Parity is counted from the rectangle's own corner, so its top-left pixel is always marked.
      // On a 4x3 rectangle, (0,0), (2,0), (1,1) and (3,1) are marked.
      if (border && ((x + y) % 2) == 0) mask.scanLine(y)[x] = 255;
    }
  ApplyMask(*dc, mask, R.topLeft(), SolidPattern(0xFFFFFFFFu), R2_XORPEN);
  return TRUE;
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF c) {
  Dc* dc = DcFind(h);
  if (!dc) return CLR_INVALID;
  QPoint p = DpToSurface(*dc, LpToDp(*dc, x, y));
  QImage* s = Surface(*dc);
  // Returns CLR_INVALID outside the surface or outside the DC's clip.
  if (!s || !s->rect().contains(p) || !SurfaceClip(*dc).contains(p)) return CLR_INVALID;
  FlushSurface(s);
  QRgb v = DcColor(*dc, c);
  // The converted color is written straight into the 32-bit scan line, and only that pixel is
  // marked touched. The return value is the color actually stored, which may differ from c.
  reinterpret_cast<QRgb*>(s->scanLine(p.y()))[p.x()] = v;
  Touch(*dc, QRect(p, QSize(1, 1)));
  return FromQRgb(v);
}

COLORREF GetPixel(HDC h, int x, int y) {
  Dc* dc = DcFind(h);
  if (!dc) return CLR_INVALID;
  QPoint p = DpToSurface(*dc, LpToDp(*dc, x, y));
  QImage* s = Surface(*dc);
  // Reads are bounded by the DC's own area (origin and size), not by its clip.
  if (!s || !s->rect().contains(p) || !QRect(dc->origin, dc->size).contains(p)) return CLR_INVALID;
  // For a window DC, the pixel is first made readable from its window.
  if (dc->kind == Dc::kWindow && dc->wnd) ImageReadable(*dc->wnd, QRect(p, QSize(1, 1)));
  FlushSurface(s);
  return FromQRgb(reinterpret_cast<const QRgb*>(s->constScanLine(p.y()))[p.x()]);
}
