/*
 * Holds the GDI objects that tool bar buttons paint with, and a cache of finished button faces. A
 * paint calls PrepareDrawing, which selects the button and mask bitmaps into their DCs and notes
 * the clip box. It then draws through those DCs, may keep the finished face with CacheFace or
 * reuse one with BlitCachedFace, and ends with EndDrawing, which takes the bitmaps and the strip
 * out again. Cached faces sit in the cells of one bitmap held by a fourth memory DC and are
 * indexed both by key and by cell. A change of dither colours or of cell size throws them all
 * away.
 */
#include "framework/sec_btn_draw_data.h"

#include <algorithm>
#include <cstring>

#include "framework/sec_global_data.h"
#include "platform/ui/ui.h"

namespace {

// The dither pattern: rows alternate these bytes (a checkerboard).
constexpr BYTE kSECDitherEven = 0xAA;
constexpr BYTE kSECDitherOdd = 0x55;
constexpr int kSECDitherSide = 8;
// The face cache: a grid of square cells as large as the largest face
// cached (at most a large button's). It starts one row of cells high and
// doubles its rows as faces come, so a bar of a few buttons keeps a small
// bitmap.
constexpr int kSECFaceCell = 48;
constexpr int kSECFaceColumns = 16;
// At most 16 x 16 = 256 faces are kept; the 257th clears the cache and starts again at cell 0.
constexpr int kSECFaceRows = 16;

struct SECDitherDib {
  BITMAPINFOHEADER header;
  RGBQUAD colors[2];
};

// RGBQUAD holds blue, green and red in that order, so the COLORREF's parts are put in reversed.
RGBQUAD SECDitherQuad(COLORREF c) { return RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0}; }

}  // namespace

SECBtnDrawData::SECBtnDrawData() {
  // A null CDC makes the memory DCs compatible with the screen.
  CDC* screen = nullptr;
  if (!m_dcMask.CreateCompatibleDC(screen) || !m_dcImage.CreateCompatibleDC(screen) ||
      !m_dcButton.CreateCompatibleDC(screen))
    AfxThrowResourceException();
  RebuildDitherBrush();
  // The brush is required: a failed build leaves m_brDither empty and the constructor throws.
  if (!m_brDither.m_hObject) AfxThrowResourceException();
}

SECBtnDrawData::~SECBtnDrawData() {
  EndDrawing();
  if (m_hOldCache) m_dcCache.SelectObject(m_hOldCache);
}

size_t SECBtnDrawData::FaceKeyHash::operator()(const FaceKey& k) const {
  // The hash starts from the strip handle and folds in each of the other five fields by
  // multiplying by a prime and xoring, so all six fields that operator== compares take part.
  size_t h = std::hash<const void*>()(k.hStrip);
  for (size_t v : {static_cast<size_t>(k.nImage), static_cast<size_t>(k.nStyle), static_cast<size_t>(k.cx),
                   static_cast<size_t>(k.cy), static_cast<size_t>(k.dwLook)})
    h = h * 1000003u ^ v;
  return h;
}

BOOL SECBtnDrawData::EnsureCache(int nRows) {
  if (m_nCacheRows >= nRows) return TRUE;
  // The rows double up to the 16-row cap, but reach at least nRows: 1 row held and 2 asked gives
  // 2, 2 held and 3 asked gives 4, and 12 held and 13 asked gives 16.
  const int rows = std::min(kSECFaceRows, std::max(nRows, 2 * m_nCacheRows));
  HDC screen = ::GetDC(nullptr);
  CDC* screenDC = CDC::FromHandle(screen);
  CBitmap grown;
  // The width is always all 16 columns; only the height grows.
  BOOL ok = grown.CreateCompatibleBitmap(screenDC, m_nCellSide * kSECFaceColumns, m_nCellSide * rows);
  if (ok && !m_dcCache.GetSafeHdc()) ok = m_dcCache.CreateCompatibleDC(screenDC);
  ::ReleaseDC(nullptr, screen);
  if (!ok) return FALSE;
  // m_hOldCache is set only while a cache bitmap is selected, so it tells whether there are faces
  // to copy over.
  if (m_hOldCache) {
    // The faces cached so far move to the taller bitmap.
    CDC to;
    if (!to.CreateCompatibleDC(&m_dcCache)) return FALSE;
    HGDIOBJ old = to.SelectObject(grown.m_hObject);
    to.BitBlt(0, 0, m_nCellSide * kSECFaceColumns, m_nCellSide * m_nCacheRows, &m_dcCache, 0, 0, SRCCOPY);
    to.SelectObject(old);
    // The old bitmap is taken out of the DC before it is deleted, since GDI does not delete a
    // bitmap still selected into a DC.
    m_dcCache.SelectObject(m_hOldCache);
    m_bmCache.DeleteObject();
  }
  m_bmCache.Attach(grown.Detach());
  m_hOldCache = m_dcCache.SelectObject(m_bmCache.m_hObject);
  m_nCacheRows = rows;
  return TRUE;
}

void SECBtnDrawData::DropCache() {
  m_faces.clear();
  m_cellKeys.clear();
  if (m_hOldCache) m_dcCache.SelectObject(m_hOldCache);
  m_hOldCache = nullptr;
  m_bmCache.DeleteObject();
  m_nCacheRows = 0;
}

CPoint SECBtnDrawData::CellAt(int cell) const {
  // Cells fill each row left to right: with 32-pixel cells, cell 17 is at (32, 32).
  return CPoint((cell % kSECFaceColumns) * m_nCellSide, (cell / kSECFaceColumns) * m_nCellSide);
}

BOOL SECBtnDrawData::BlitCachedFace(const FaceKey& key, CDC& dc, int x, int y, int* pHint) {
  int cell = pHint ? *pHint : -1;
  // The hint is used only when its cell holds an equal key; otherwise a hash lookup finds the
  // cell, and a miss returns FALSE and leaves the hint as it was.
  if (cell < 0 || cell >= static_cast<int>(m_cellKeys.size()) || !(m_cellKeys[cell] == key)) {
    auto it = m_faces.find(key);
    if (it == m_faces.end()) return FALSE;
    cell = it->second;
    if (pHint) *pHint = cell;
  }
  const CPoint at = CellAt(cell);
  // Only the key's cx x cy is copied, as a cell may be larger than the face.
  dc.BitBlt(x, y, key.cx, key.cy, &m_dcCache, at.x, at.y, SRCCOPY);
  return TRUE;
}

void SECBtnDrawData::CacheFace(const FaceKey& key, int* pHint) {
  if (key.cx > kSECFaceCell || key.cy > kSECFaceCell) return;
  // Faces of 16 x 15 set the cell side to 16; a later 24 x 24 face drops every cached face and
  // sets it to 24.
  if (const int side = std::max(key.cx, key.cy); side > m_nCellSide) {
    // A larger face: the cache starts again with cells that fit it.
    DropCache();
    m_nCellSide = side;
  }
  // When all cells are used, the map and the keys are cleared but the bitmap stays, so new faces
  // are drawn over it from cell 0.
  if (m_faces.size() >= static_cast<size_t>(kSECFaceColumns * kSECFaceRows)) ClearFaceCache();
  // The next free cell is the number of faces, as cells are handed out in order and are only ever
  // cleared all together.
  const int cell = static_cast<int>(m_faces.size());
  if (!EnsureCache(cell / kSECFaceColumns + 1)) return;
  const CPoint at = CellAt(cell);
  // The copy is taken from the button DC's top left, so the face must have just been drawn there
  // in the current paint.
  m_dcCache.BitBlt(at.x, at.y, key.cx, key.cy, &m_dcButton, 0, 0, SRCCOPY);
  if (!m_faces.emplace(key, cell).second) return;  // kept before: that cell stays its face
  m_cellKeys.push_back(key);
  if (pHint) *pHint = cell;
}

void SECBtnDrawData::ClearFaceCache() {
  m_faces.clear();
  m_cellKeys.clear();
}

HBRUSH SECCreateDitherBrush() {
  SECDitherDib dib{};
  dib.header.biSize = sizeof(BITMAPINFOHEADER);
  dib.header.biWidth = kSECDitherSide;
  dib.header.biHeight = kSECDitherSide;
  dib.header.biPlanes = 1;
  dib.header.biBitCount = 1;
  dib.header.biCompression = BI_RGB;
  dib.header.biClrUsed = 2;
  dib.colors[0] = SECDitherQuad(secData.clrBtnFace);
  dib.colors[1] = SECDitherQuad(secData.clrBtnHilite);
  // Rows of 32 bits, bottom-up.
  BYTE bits[kSECDitherSide * 4] = {};
  // Each row's first byte carries its 8 pixels; the other three bytes only pad the row to 32 bits.
  for (int row = 0; row < kSECDitherSide; ++row) bits[row * 4] = (row % 2) ? kSECDitherOdd : kSECDitherEven;
  HDC screen = ::GetDC(nullptr);
  // The bits pick colour 0, the button face, or colour 1, the highlight.
  HBITMAP pattern = ::CreateDIBitmap(screen, &dib.header, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&dib),
                                     DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  if (!pattern) return nullptr;
  HBRUSH brush = ::CreatePatternBrush(pattern);
  ::DeleteObject(pattern);
  // The caller owns the returned brush; the pattern bitmap is not kept.
  return brush;
}

void SECBtnDrawData::RebuildDitherBrush() {
  ClearFaceCache();  // faces show the old colours
  m_brDither.DeleteObject();
  // On failure m_brDither stays empty, which the constructor checks.
  if (HBRUSH brush = SECCreateDitherBrush()) m_brDither.Attach(brush);
}

BOOL SECBtnDrawData::PrepareDrawing(CDC& dc, int cx, int cy) {
  EndDrawing();
  if (cx <= 0 || cy <= 0) return FALSE;
  // The bitmaps of the last paint serve again while they fit this one.
  const int bits = dc.GetDeviceCaps(BITSPIXEL);
  // A 16 x 15 paint after a 16 x 15 paint on a DC with the same bits per pixel reuses both
  // bitmaps; any other size or depth frees them and makes them anew.
  if (!m_bmButton.m_hObject || m_szBitmaps != CSize(cx, cy) || m_nBitmapBits != bits) {
    FreeBitmaps();
    // The mask is monochrome: one plane, one bit per pixel.
    if (!m_bmButton.CreateCompatibleBitmap(&dc, cx, cy) || !m_bmMask.CreateBitmap(cx, cy, 1, 1, nullptr)) {
      FreeBitmaps();
      return FALSE;
    }
    m_szBitmaps = CSize(cx, cy);
    m_nBitmapBits = bits;
  }
  m_hOldButton = m_dcButton.SelectObject(m_bmButton.m_hObject);
  m_hOldMask = m_dcMask.SelectObject(m_bmMask.m_hObject);
  CRect box;
  // The clip box is kept only in MM_TEXT with a simple or empty region; any other case leaves
  // m_hClipDC null, so RectVisible asks the DC.
  if (dc.GetMapMode() == MM_TEXT) {
    const int kind = dc.GetClipBox(&box);
    if (kind == SIMPLEREGION || kind == NULLREGION) {
      m_hClipDC = dc.GetSafeHdc();
      // An empty clip keeps a zero box, so every rectangle then tests as hidden.
      m_rcClip = kind == SIMPLEREGION ? box : CRect(0, 0, 0, 0);
    }
  }
  return TRUE;
}

BOOL SECBtnDrawData::RectVisible(CDC& dc, const CRect& rect) const {
  // Empty or inverted rectangles are also left to the DC.
  if (!m_hClipDC || dc.GetSafeHdc() != m_hClipDC || rect.left >= rect.right || rect.top >= rect.bottom)
    return dc.RectVisible(&rect);
  // The overlap test is strict: a rectangle that only touches the clip's edge counts as hidden.
  return rect.left < m_rcClip.right && m_rcClip.left < rect.right && rect.top < m_rcClip.bottom &&
         m_rcClip.top < rect.bottom;
}

void SECBtnDrawData::EndDrawing() {
  // Clearing the handle keeps a later paint from using this paint's clip box.
  m_hClipDC = nullptr;
  if (m_hOldButton) m_dcButton.SelectObject(m_hOldButton);
  if (m_hOldMask) m_dcMask.SelectObject(m_hOldMask);
  m_hOldButton = m_hOldMask = nullptr;
  SelectStrip(nullptr);  // the store may delete its strips between paints
}

void SECBtnDrawData::FreeBitmaps() {
  m_bmButton.DeleteObject();
  m_bmMask.DeleteObject();
  // A zero size makes the next PrepareDrawing create the bitmaps again.
  m_szBitmaps = CSize(0, 0);
  m_nBitmapBits = 0;
}

void SECBtnDrawData::SelectStrip(HBITMAP hStrip) {
  if (hStrip == m_hStrip) return;
  if (!hStrip) {
    if (m_hOldImage) m_dcImage.SelectObject(m_hOldImage);
    m_hOldImage = nullptr;
    m_hStrip = nullptr;
    return;
  }
  HGDIOBJ old = m_dcImage.SelectObject(hStrip);
  // Only the first selection's old bitmap is kept, so that taking the strip out restores the DC's
  // own bitmap rather than an earlier strip.
  if (!m_hOldImage) m_hOldImage = old;
  m_hStrip = hStrip;
}
