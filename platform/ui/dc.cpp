// Device contexts: creation, selection, attributes, coordinates, painters.
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <atomic>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/vector_state.h"
#include "platform/ui/gdi_obj.h"
#include "platform/ui/sysmetrics.h"
#include "platform/ui/thread_queue.h"
#include "platform/ui/paint.h"

namespace mirt_ui {
namespace {
// The mutex is recursive because EndPainter takes this lock, and FlushSurface and PainterFor call
// it while already holding the lock.
std::recursive_mutex g_dcMutex;
// Handles are numbers never used twice, so a released context's handle
// finds nothing even when a new context takes its memory.
std::unordered_map<HDC, Dc*> g_dcs;
// Next handle value to hand out; see DcAdd.
uintptr_t g_nextDc = 0x50000000;
// Records which context's painter is active on each image. A second context drawing on the same
// image can then end that painter first, since Qt allows one active painter per paint device.
std::map<QImage*, Dc*> g_painting;

// One shared 1 by 1 black bitmap, built on first use and marked stock, which memory contexts hold
// until another bitmap is selected.
HBITMAP DefaultBitmap() {
  static HBITMAP b = [] {
    QImage img(1, 1, QImage::Format_RGB32);
    img.fill(Qt::black);
    HBITMAP h = MakeBitmap(img, true, 1);
    GdiFind(h)->stock = true;
    return h;
  }();
  return b;
}

// Moves one selection count from the object in the slot to h. Handles GdiFind does not know, null
// included, are stored without counting.
void Select(HGDIOBJ& slot, HGDIOBJ h) {
  if (auto* o = GdiFind(slot)) o->selected--;
  slot = h;
  if (auto* o = GdiFind(h)) o->selected++;
}

// The slots are cleared first so that Select does not take a count off whatever handles the state
// held before. The new state then holds one count each on the stock black pen, white brush and
// system font. The bitmap slot is left as it is.
void InitState(DcState& s) {
  s.pen = nullptr;
  s.brush = nullptr;
  s.font = nullptr;
  HGDIOBJ p = nullptr, b = nullptr, f = nullptr;
  Select(p, GetStockObject(BLACK_PEN));
  Select(b, GetStockObject(WHITE_BRUSH));
  Select(f, GetStockObject(SYSTEM_FONT));
  s.pen = static_cast<HPEN>(p);
  s.brush = static_cast<HBRUSH>(b);
  s.font = static_cast<HFONT>(f);
}

// Drops the counts held by all four slots. It works on copies, so the state still names its
// objects afterwards and must not be released a second time.
void ReleaseState(DcState& s) {
  HGDIOBJ p = s.pen, b = s.brush, f = s.font, bm = s.bitmap;
  Select(p, nullptr);
  Select(b, nullptr);
  Select(f, nullptr);
  Select(bm, nullptr);
}

// Adds a count for each object a copied state names, so the copy and the original can each be
// released once.
void AddRefState(DcState& s) {
  for (HGDIOBJ h : {static_cast<HGDIOBJ>(s.pen), static_cast<HGDIOBJ>(s.brush), static_cast<HGDIOBJ>(s.font),
                    static_cast<HGDIOBJ>(s.bitmap)})
    if (auto* o = GdiFind(h)) o->selected++;
}
}  // namespace

// Bumped on every removal so that each thread's cached lookup in DcFind is discarded.
std::atomic<unsigned> g_dcGeneration{0};

// Each thread keeps its last hit and skips the lock while no context has been removed since. A
// miss returns null and leaves the cache as it was.
Dc* DcFind(HDC h) {
  if (!h) return nullptr;
  // Drawing calls come in long runs on one context: remember the last one.
  MIRT_FAST_TLS thread_local HDC lastHandle = nullptr;
  MIRT_FAST_TLS thread_local Dc* lastDc = nullptr;
  MIRT_FAST_TLS thread_local unsigned lastGeneration = ~0u;
  if (h == lastHandle && lastGeneration == g_dcGeneration.load(std::memory_order_acquire)) return lastDc;
  std::lock_guard<std::recursive_mutex> lock(g_dcMutex);
  auto it = g_dcs.find(h);
  if (it == g_dcs.end()) return nullptr;
  lastHandle = h;
  lastDc = it->second;
  lastGeneration = g_dcGeneration.load(std::memory_order_acquire);
  return lastDc;
}

// Gives the context its initial pen, brush and font, then a fresh handle, all under the lock.
HDC DcAdd(Dc* dc) {
  std::lock_guard<std::recursive_mutex> lock(g_dcMutex);
  InitState(dc->st);
  auto h = reinterpret_cast<HDC>(g_nextDc);
  // Handles start on a multiple of 4 and step by 4, so every handle stays a multiple of 4.
  g_nextDc += 4;
  g_dcs[h] = dc;
  return h;
}

namespace {
// Called with the handle of each context about to be removed, while that context can still be
// found.
std::atomic<DcRemoveListener> g_dcRemoveListener{nullptr};
}  // namespace

void SetDcRemoveListener(DcRemoveListener listener) {
  g_dcRemoveListener.store(listener, std::memory_order_release);
}

// Order matters here. The listener sees a live context, then the painter ends and touched areas
// are shown before the Dc is freed. The counts held by the current state and by every saved state
// are dropped.
void DcRemove(HDC h) {
  Dc* dc = DcFind(h);
  if (!dc) return;
  if (DcRemoveListener tell = g_dcRemoveListener.load(std::memory_order_acquire)) tell(h);
  EndPainter(*dc);
  ShowTouched(*dc);
  ReleaseState(dc->st);
  for (auto& s : dc->saved) ReleaseState(s);
  const bool onDesktop = dc->overlay;
  {
    std::lock_guard<std::recursive_mutex> lock(g_dcMutex);
    g_dcs.erase(h);
    // Bumped under the lock together with the erase, so no thread keeps a cached pointer to the
    // deleted context.
    g_dcGeneration.fetch_add(1, std::memory_order_release);
    delete dc;
  }
  // Notified only after the lock is released.
  if (onDesktop) DesktopContextReleased();
  // The toolkit's fills return with the upper vector halves in use: the
  // drawing is done, so the caller's code runs clean.
  plat::ClearUpperVectorState();
}

// True while any context on the screen overlay is open.
bool AnyDesktopContext() {
  std::lock_guard<std::recursive_mutex> lock(g_dcMutex);
  return std::any_of(g_dcs.begin(), g_dcs.end(), [](const auto& entry) { return entry.second->overlay; });
}

// A window context draws into the window's image. Any other context draws into the image of its
// selected bitmap, or nowhere when none is selected.
QImage* Surface(Dc& dc) {
  if (dc.kind == Dc::kWindow) return dc.wnd ? &ImageReady(*dc.wnd) : nullptr;
  if (auto* b = GdiAs<BitmapObj>(dc.st.bitmap, OBJ_BITMAP)) return &b->image;
  return nullptr;
}

// Only memory contexts can be monochrome, and only when their bitmap is.
bool SurfaceMono(Dc& dc) {
  if (dc.kind != Dc::kMemory) return false;
  auto* b = GdiAs<BitmapObj>(dc.st.bitmap, OBJ_BITMAP);
  return b && b->mono;
}

// Ends whatever painter is active on img, so its pixels are complete before the image is used
// elsewhere.
void FlushSurface(QImage* img) {
  std::lock_guard<std::recursive_mutex> lock(g_dcMutex);
  auto it = g_painting.find(img);
  if (it != g_painting.end()) EndPainter(*it->second);
}

// The map entry is removed only if it still names this context. Ending a painter that another
// context has since replaced therefore leaves that context's entry in place.
void EndPainter(Dc& dc) {
  if (!dc.painter) return;
  std::lock_guard<std::recursive_mutex> lock(g_dcMutex);
  QPaintDevice* dev = dc.painter->device();
  dc.painter->end();
  dc.painter.reset();
  auto it = g_painting.find(static_cast<QImage*>(dev));
  if (it != g_painting.end() && it->second == &dc) g_painting.erase(it);
}

namespace {
// A window context's clip and painter follow changes of the window's image
// and of the windows over it.
void FollowImageLayout(Dc& dc) {
  if (dc.kind != Dc::kWindow) return;
  const unsigned now = ImageLayout();
  if (dc.imageLayout == now) return;
  // Marks the cached clip and painter state stale, so both are rebuilt against the new layout.
  DcStateChanged(dc);
  dc.imageLayout = now;
}
}  // namespace

// The result is cached until the state changes or the window image's layout moves. It is built in
// surface coordinates: the device rectangle at the origin is cut by the system clip and the
// selected clip, both kept relative to the origin, then by the image bounds. Example: origin
// (4,30), size 100 by 50 and a selected clip of {0,0,10,10} give a 10 by 10 rectangle at (4,30).
// Overlay contexts keep the parts that children cover.
const QRegion& ClipRegion(Dc& dc) {
  QImage* s = Surface(dc);
  FollowImageLayout(dc);
  if (dc.clipValid) return dc.clipCache;
  QRegion r(QRect(dc.origin, dc.size));
  if (dc.hasSystemClip) r &= dc.systemClip.translated(dc.origin);
  if (dc.st.hasClip) r &= dc.st.clip.translated(dc.origin);
  if (s) r &= QRegion(s->rect());
  // What shown children cover is theirs to show: the window's drawing
  // there would never be seen.
  if (dc.kind == Dc::kWindow && dc.wnd && !dc.overlay) r = VisibleInImage(*dc.wnd, r);
  dc.clipCache = std::move(r);
  dc.clipValid = true;
  return dc.clipCache;
}

// Returns null when there is nothing to draw on. The painter is kept across calls and restarted
// only when the surface has changed, for example after a new bitmap is selected.
QPainter* PainterFor(Dc& dc) {
  QImage* s = Surface(dc);
  if (!s || s->isNull()) return nullptr;
  if (dc.painter && dc.painter->device() != s) EndPainter(dc);
  if (!dc.painter) {
    std::lock_guard<std::recursive_mutex> lock(g_dcMutex);
    auto it = g_painting.find(s);
    // Another context painting on this image must end its painter first.
    if (it != g_painting.end() && it->second != &dc) EndPainter(*it->second);
    dc.painter = std::make_unique<QPainter>(s);
    g_painting[s] = &dc;
    dc.painterStateDirty = true;
    // A new painter has the default font and pen: what was set on the old
    // one counts no more (no opaque colour equals 0).
    dc.painterFont = nullptr;
    dc.painterPen = 0;
  }
  FollowImageLayout(dc);
  // Clip and render hints are reapplied only after a new painter or a state change.
  if (dc.painterStateDirty) {
    dc.painter->setClipRegion(SurfaceClip(dc));
    dc.painter->setRenderHint(QPainter::Antialiasing, false);
    dc.painterStateDirty = false;
  }
  return dc.painter.get();
}

// MM_TEXT is a plain shift between the two origins. Other modes scale by viewport extent over
// window extent, with the sign of the window extent applied after the division. The product is
// taken in 64 bits so it cannot overflow, and the divisor is at least 1. Example in MM_LOENGLISH
// at 96 dpi with zero origins: winExt is 100 and vpExt is (96,-96), so (100,100) maps to (96,-96).
QPoint LpToDp(const Dc& dc, int x, int y) {
  const DcState& s = dc.st;
  if (s.mapMode == MM_TEXT) return QPoint(x - s.winOrg.x() + s.vpOrg.x(), y - s.winOrg.y() + s.vpOrg.y());
  long long dx = static_cast<long long>(x - s.winOrg.x()) * s.vpExt.width() /
                 std::max(1, std::abs(s.winExt.width())) * (s.winExt.width() < 0 ? -1 : 1);
  long long dy = static_cast<long long>(y - s.winOrg.y()) * s.vpExt.height() /
                 std::max(1, std::abs(s.winExt.height())) * (s.winExt.height() < 0 ? -1 : 1);
  return QPoint(static_cast<int>(dx) + s.vpOrg.x(), static_cast<int>(dy) + s.vpOrg.y());
}

// The corners are sorted because a flipped axis can swap them. Example in MM_LOENGLISH:
// {0,0,100,100} gives corners (0,0) and (96,-96), so the result is a 96 by 96 rectangle at
// (0,-96).
QRect LpRectToDp(const Dc& dc, int l, int t, int r, int b) {
  QPoint a = LpToDp(dc, l, t), c = LpToDp(dc, r, b);
  int x0 = std::min(a.x(), c.x()), x1 = std::max(a.x(), c.x());
  int y0 = std::min(a.y(), c.y()), y1 = std::max(a.y(), c.y());
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

// Scales a length without applying origins and returns its magnitude, so a flipped axis never
// gives a negative width. Example: 50 units in MM_LOENGLISH at 96 dpi are 48 pixels.
int ScaleX(const Dc& dc, int len) {
  if (dc.st.mapMode == MM_TEXT) return len;
  return std::abs(static_cast<int>(static_cast<long long>(len) * dc.st.vpExt.width() /
                                   std::max(1, std::abs(dc.st.winExt.width()))));
}

// Same as ScaleX, for heights.
int ScaleY(const Dc& dc, int len) {
  if (dc.st.mapMode == MM_TEXT) return len;
  return std::abs(static_cast<int>(static_cast<long long>(len) * dc.st.vpExt.height() /
                                   std::max(1, std::abs(dc.st.winExt.height()))));
}

// Grows the pending area to the bounding rectangle of every touched rectangle.
void Touch(Dc& dc, const QRect& r) {
  dc.touched |= r;
  if (dc.overlay) ShowTouched(dc);  // drag outlines follow each step
}

// Copies the pending area of a window context to the window and clears it; other kinds of context
// have nothing to show.
void ShowTouched(Dc& dc) {
  if (dc.kind != Dc::kWindow || !dc.wnd || dc.touched.isEmpty()) return;
  ShowImage(*dc.wnd, dc.touched);
  dc.touched = QRect();
}

// A whole-window context covers the full window rectangle from (0,0) of the window image. A client
// context starts at the client area's offset and takes its size.
HDC MakeWindowDC(const WndPtr& w, bool whole) {
  auto* dc = new Dc;
  dc->kind = Dc::kWindow;
  dc->wnd = w;
  dc->wholeWindow = whole;
  dc->origin = whole ? QPoint(0, 0) : w->client.topLeft();
  dc->size = whole ? w->rect.size() : w->client.size();
  return DcAdd(dc);
}

HDC GetNonClientDC(HWND h) {
  WndPtr w = Find(h);
  if (!w) return nullptr;
  HDC hdc = MakeWindowDC(w, true);
  Dc* dc = DcFind(hdc);
  dc->hasSystemClip = true;
  // The clip keeps the frame alone: the whole window minus the client area, so drawing through
  // this context never lands in the client.
  dc->systemClip = QRegion(QRect(QPoint(0, 0), dc->size)) - QRegion(w->client);
  return hdc;
}

// Monochrome surfaces get the colour reduced by MonoOf.
QRgb DcColor(Dc& dc, COLORREF c) {
  QRgb q = ToQRgb(c);
  return SurfaceMono(dc) ? MonoOf(q) : q;
}

HBITMAP DefaultDcBitmap() { return DefaultBitmap(); }

// Falls back to the stock system font when the selected handle is not a font object.
FontObj* DcFont(Dc& dc) {
  auto* f = GdiAs<FontObj>(dc.st.font, OBJ_FONT);
  return f ? f : GdiAs<FontObj>(GetStockObject(SYSTEM_FONT), OBJ_FONT);
}

}  // namespace mirt_ui

using namespace mirt_ui;

namespace {
// The surface changes, so the old painter ends first. The size follows the bitmap, or becomes 1 by
// 1 when b is not a bitmap.
void SetBitmapOf(Dc& dc, HBITMAP b) {
  EndPainter(dc);
  HGDIOBJ slot = dc.st.bitmap;
  Select(slot, b);
  dc.st.bitmap = static_cast<HBITMAP>(slot);
  auto* bm = GdiAs<BitmapObj>(b, OBJ_BITMAP);
  dc.size = bm ? bm->image.size() : QSize(1, 1);
  DcStateChanged(dc);
}
}  // namespace

// The argument is ignored. A new memory context starts with the shared default bitmap selected, so
// it has a 1 by 1 surface until the caller selects another.
HDC CreateCompatibleDC(HDC) {
  auto* dc = new Dc;
  dc->kind = Dc::kMemory;
  HDC h = DcAdd(dc);
  SetBitmapOf(*dc, DefaultDcBitmap());
  return h;
}

HDC CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
  // "DISPLAY": a context on the screen overlay; others: information only.
  if (driver && strcmp(driver, "DISPLAY") == 0) return GetDC(nullptr);
  auto* dc = new Dc;
  dc->kind = Dc::kInfo;
  // An information context has the screen's size but no surface to draw on.
  dc->size = QSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  return DcAdd(dc);
}

BOOL DeleteDC(HDC h) {
  Dc* dc = DcFind(h);
  if (!dc) return FALSE;
  // Window contexts are handed back through ReleaseDC, using their window's handle.
  if (dc->kind == Dc::kWindow) return ReleaseDC(dc->wnd ? dc->wnd->handle : nullptr, h) != 0;
  DcRemove(h);
  return TRUE;
}

int SaveDC(HDC h) {
  Dc* dc = DcFind(h);
  if (!dc) return 0;
  // Pushes a copy of the current state, and the copy takes its own counts on the objects it names.
  // Returns the new depth, which is 1 after the first save.
  dc->saved.push_back(dc->st);
  AddRefState(dc->saved.back());
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC h, int n) {
  Dc* dc = DcFind(h);
  if (!dc) return FALSE;
  int count = static_cast<int>(dc->saved.size());
  // A negative n counts back from the newest save: with 3 saved, -1 picks 3 and -3 picks 1.
  if (n < 0) n = count + 1 + n;
  if (n <= 0 || n > count) return FALSE;
  HBITMAP oldBitmap = dc->st.bitmap;
  // States saved after n are discarded, and each drops its counts.
  while (static_cast<int>(dc->saved.size()) > n) {
    ReleaseState(dc->saved.back());
    dc->saved.pop_back();
  }
  ReleaseState(dc->st);
  // The restored copy keeps the counts it took when it was saved. So the current state's counts
  // are dropped and no new ones are added.
  dc->st = dc->saved.back();
  dc->saved.pop_back();
  // Only a change of bitmap changes the surface; in that case the painter ends and the size is
  // taken from the bitmap.
  if (dc->st.bitmap != oldBitmap) {
    EndPainter(*dc);
    auto* bm = GdiAs<BitmapObj>(dc->st.bitmap, OBJ_BITMAP);
    if (bm) dc->size = bm->image.size();
  }
  DcStateChanged(*dc);
  return TRUE;
}

int GetDeviceCaps(HDC h, int index) {
  Dc* dc = DcFind(h);
  // Printer contexts answer from their own table. All others describe a 96 dpi screen of the
  // current screen size.
  if (dc && dc->printerDpi) return PrinterDeviceCaps(*dc, index);
  bool mono = dc && SurfaceMono(*dc);
  switch (index) {
    case DRIVERVERSION:
      return 0x400;
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case HORZSIZE:
      return 508;
    case VERTSIZE:
      return 286;
    case HORZRES:
      return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES:
      return GetSystemMetrics(SM_CYSCREEN);
    case BITSPIXEL:
      // Monochrome memory surfaces report one bit per pixel and two colours.
      return mono ? 1 : 32;
    case PLANES:
      return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
      return mono ? 2 : -1;
    case NUMFONTS:
      return 0;
    case RASTERCAPS:
      return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    case SIZEPALETTE:
      return 0;
    case PHYSICALWIDTH:
      return GetSystemMetrics(SM_CXSCREEN);
    case PHYSICALHEIGHT:
      return GetSystemMetrics(SM_CYSCREEN);
  }
  // Unknown indexes give 0.
  return 0;
}

// Returns the previously selected object of the same type, or null when the context or the object
// is unknown.
HGDIOBJ SelectObject(HDC h, HGDIOBJ obj) {
  Dc* dc = DcFind(h);
  GdiObj* o = GdiFind(obj);
  if (!dc || !o) return nullptr;
  HGDIOBJ slot;
  switch (o->type) {
    case OBJ_PEN: {
      HGDIOBJ old = dc->st.pen;
      slot = old;
      Select(slot, obj);
      dc->st.pen = static_cast<HPEN>(slot);
      return old;
    }
    case OBJ_BRUSH: {
      HGDIOBJ old = dc->st.brush;
      slot = old;
      Select(slot, obj);
      dc->st.brush = static_cast<HBRUSH>(slot);
      return old;
    }
    case OBJ_FONT: {
      HGDIOBJ old = dc->st.font;
      slot = old;
      Select(slot, obj);
      dc->st.font = static_cast<HFONT>(slot);
      return old;
    }
    case OBJ_BITMAP: {
      // Only memory contexts accept bitmaps; on any other context the call returns null.
      if (dc->kind != Dc::kMemory) return nullptr;
      HGDIOBJ old = dc->st.bitmap;
      SetBitmapOf(*dc, static_cast<HBITMAP>(obj));
      return old;
    }
    case OBJ_REGION:
      // A region is not stored as a selection. It becomes the clip, and the clip call's result is
      // passed back cast to a handle.
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(h, static_cast<HRGN>(obj))));
    case OBJ_PAL:
      // Palettes are not kept; the stock default palette is always reported.
      return GetStockObject(DEFAULT_PALETTE);
  }
  return nullptr;
}

HGDIOBJ GetCurrentObject(HDC h, UINT type) {
  Dc* dc = DcFind(h);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
      return dc->st.pen;
    case OBJ_BRUSH:
      return dc->st.brush;
    case OBJ_FONT:
      return dc->st.font;
    case OBJ_BITMAP:
      return dc->st.bitmap;
    case OBJ_PAL:
      return GetStockObject(DEFAULT_PALETTE);
  }
  return nullptr;
}

// Defines a setter and a getter for each attribute. The setter stores the value without checking
// it and returns the previous one. Both return bad for an unknown handle.
#define DC_ATTR(Type, Name, field, bad) \
  Type Set##Name(HDC h, Type v) {       \
    Dc* dc = DcFind(h);                 \
    if (!dc) return bad;                \
    Type old = dc->st.field;            \
    dc->st.field = v;                   \
    return old;                         \
  }                                     \
  Type Get##Name(HDC h) {               \
    Dc* dc = DcFind(h);                 \
    return dc ? dc->st.field : bad;     \
  }

DC_ATTR(COLORREF, TextColor, text, CLR_INVALID)
DC_ATTR(COLORREF, BkColor, bk, CLR_INVALID)
DC_ATTR(int, BkMode, bkMode, 0)
DC_ATTR(int, ROP2, rop2, 0)
DC_ATTR(UINT, TextAlign, align, GDI_ERROR)
DC_ATTR(int, PolyFillMode, polyFill, 0)
DC_ATTR(int, StretchBltMode, stretch, 0)
#undef DC_ATTR

int SetTextCharacterExtra(HDC h, int extra) {
  Dc* dc = DcFind(h);
  if (!dc) return 0x80000000;
  int old = dc->st.charExtra;
  dc->st.charExtra = extra;
  return old;
}

// The previous origin is written to old, if given, before it is replaced.
BOOL SetBrushOrgEx(HDC h, int x, int y, LPPOINT old) {
  Dc* dc = DcFind(h);
  if (!dc) return FALSE;
  if (old) *old = POINT{dc->st.brushOrg.x(), dc->st.brushOrg.y()};
  dc->st.brushOrg = QPoint(x, y);
  return TRUE;
}

BOOL GetBrushOrgEx(HDC h, LPPOINT p) {
  Dc* dc = DcFind(h);
  if (!dc || !p) return FALSE;
  *p = POINT{dc->st.brushOrg.x(), dc->st.brushOrg.y()};
  return TRUE;
}

// The nearest colour is the one the surface would store: reduced for monochrome memory surfaces,
// unchanged otherwise.
COLORREF GetNearestColor(HDC h, COLORREF c) {
  Dc* dc = DcFind(h);
  if (!dc) return CLR_INVALID;
  return FromQRgb(DcColor(*dc, c));
}

// ---- Coordinates ----

int SetMapMode(HDC h, int mode) {
  Dc* dc = DcFind(h);
  // Modes outside MM_TEXT through MM_ANISOTROPIC fail with 0 and change nothing.
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = dc->st.mapMode;
  dc->st.mapMode = mode;
  // Logical units per inch of the fixed modes; y grows upwards.
  int perInch = 0;
  switch (mode) {
    case MM_LOMETRIC:
      perInch = 254;
      break;
    case MM_HIMETRIC:
      perInch = 2540;
      break;
    case MM_LOENGLISH:
      perInch = 100;
      break;
    case MM_HIENGLISH:
      perInch = 1000;
      break;
    case MM_TWIPS:
      perInch = 1440;
      break;
  }
  // Fixed modes map one inch of logical units to dpi pixels, and the negative viewport height
  // flips y. Example for MM_TWIPS: 1440 units become 96 pixels at the default 96 dpi.
  if (perInch) {
    dc->st.winExt = QSize(perInch, perInch);
    int dpi = dc->printerDpi ? dc->printerDpi : 96;
    dc->st.vpExt = QSize(dpi, -dpi);
  } else if (mode == MM_TEXT || old == MM_TEXT || (old >= MM_LOMETRIC && old <= MM_TWIPS)) {
    dc->st.winExt = QSize(1, 1);
    dc->st.vpExt = QSize(1, 1);
  }
  return old;
}

int GetMapMode(HDC h) {
  Dc* dc = DcFind(h);
  return dc ? dc->st.mapMode : 0;
}

// Shared by the origin setters. field picks which origin to change, offset adds to it instead of
// replacing it, and old receives the value before the change.
static BOOL SetPt(HDC h, QPoint DcState::*field, int x, int y, LPPOINT old, bool offset) {
  Dc* dc = DcFind(h);
  if (!dc) return FALSE;
  QPoint& p = dc->st.*field;
  if (old) *old = POINT{p.x(), p.y()};
  p = offset ? p + QPoint(x, y) : QPoint(x, y);
  return TRUE;
}

BOOL SetViewportOrgEx(HDC h, int x, int y, LPPOINT o) { return SetPt(h, &DcState::vpOrg, x, y, o, false); }
BOOL OffsetViewportOrgEx(HDC h, int x, int y, LPPOINT o) { return SetPt(h, &DcState::vpOrg, x, y, o, true); }
BOOL SetWindowOrgEx(HDC h, int x, int y, LPPOINT o) { return SetPt(h, &DcState::winOrg, x, y, o, false); }
BOOL OffsetWindowOrgEx(HDC h, int x, int y, LPPOINT o) { return SetPt(h, &DcState::winOrg, x, y, o, true); }

BOOL GetViewportOrgEx(HDC h, LPPOINT p) {
  Dc* dc = DcFind(h);
  if (!dc || !p) return FALSE;
  *p = POINT{dc->st.vpOrg.x(), dc->st.vpOrg.y()};
  return TRUE;
}

BOOL GetWindowOrgEx(HDC h, LPPOINT p) {
  Dc* dc = DcFind(h);
  if (!dc || !p) return FALSE;
  *p = POINT{dc->st.winOrg.x(), dc->st.winOrg.y()};
  return TRUE;
}

// In modes other than isotropic and anisotropic, the old extent is reported and the call succeeds
// without changing anything. A zero on either axis fails.
static BOOL SetExt(HDC h, bool viewport, int x, int y, LPSIZE old) {
  Dc* dc = DcFind(h);
  if (!dc) return FALSE;
  QSize& e = viewport ? dc->st.vpExt : dc->st.winExt;
  if (old) *old = SIZE{e.width(), e.height()};
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  e = QSize(x, y);
  // Example: winExt (100,100) and vpExt (400,200) give scales of 4 and 2, so the viewport width
  // shrinks to 200 and keeps its sign.
  if (dc->st.mapMode == MM_ISOTROPIC) {
    // Same scale on both axes: the smaller one wins.
    QSize& w = dc->st.winExt;
    QSize& v = dc->st.vpExt;
    double sx = std::abs(static_cast<double>(v.width()) / w.width());
    double sy = std::abs(static_cast<double>(v.height()) / w.height());
    if (sx > sy)
      v.setWidth(static_cast<int>((v.width() < 0 ? -1 : 1) * sy * std::abs(w.width())));
    else if (sy > sx)
      v.setHeight(static_cast<int>((v.height() < 0 ? -1 : 1) * sx * std::abs(w.height())));
  }
  return TRUE;
}

BOOL SetViewportExtEx(HDC h, int x, int y, LPSIZE o) { return SetExt(h, true, x, y, o); }
BOOL SetWindowExtEx(HDC h, int x, int y, LPSIZE o) { return SetExt(h, false, x, y, o); }

BOOL GetViewportExtEx(HDC h, LPSIZE s) {
  Dc* dc = DcFind(h);
  if (!dc || !s) return FALSE;
  *s = SIZE{dc->st.vpExt.width(), dc->st.vpExt.height()};
  return TRUE;
}

BOOL GetWindowExtEx(HDC h, LPSIZE s) {
  Dc* dc = DcFind(h);
  if (!dc || !s) return FALSE;
  *s = SIZE{dc->st.winExt.width(), dc->st.winExt.height()};
  return TRUE;
}

// Converts in place; an n of 0 or less converts nothing and still succeeds.
BOOL LPtoDP(HDC h, LPPOINT pts, int n) {
  Dc* dc = DcFind(h);
  if (!dc || !pts) return FALSE;
  for (int i = 0; i < n; ++i) {
    QPoint p = LpToDp(*dc, pts[i].x, pts[i].y);
    pts[i] = POINT{p.x(), p.y()};
  }
  return TRUE;
}

// The inverse of LpToDp: subtracts the viewport origin, scales by window extent over viewport
// extent, then adds the window origin. A zero viewport extent is treated as 1. Example in
// MM_LOENGLISH at 96 dpi: (96,-96) maps back to (100,100).
BOOL DPtoLP(HDC h, LPPOINT pts, int n) {
  Dc* dc = DcFind(h);
  if (!dc || !pts) return FALSE;
  const DcState& s = dc->st;
  for (int i = 0; i < n; ++i) {
    long long x = pts[i].x - s.vpOrg.x(), y = pts[i].y - s.vpOrg.y();
    if (s.mapMode != MM_TEXT) {
      x = x * s.winExt.width() / (s.vpExt.width() ? s.vpExt.width() : 1);
      y = y * s.winExt.height() / (s.vpExt.height() ? s.vpExt.height() : 1);
    }
    pts[i] = POINT{static_cast<LONG>(x + s.winOrg.x()), static_cast<LONG>(y + s.winOrg.y())};
  }
  return TRUE;
}
