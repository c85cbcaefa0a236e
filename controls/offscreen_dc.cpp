#include "controls/offscreen_dc.h"

#include <algorithm>

namespace {
// Whether the bitmap is there at the size given.
bool HasSize(CBitmap& bitmap, int width, int height) {
  BITMAP info{};
  return bitmap.GetSafeHandle() && bitmap.GetBitmap(&info) && info.bmWidth == width &&
         info.bmHeight == height;
}
}  // namespace

SECOffscreenDC::SECOffscreenDC(CDC* pTarget, const RECT& area, CBitmap* pKept)
    : m_pTarget(pTarget), m_pBitmap(pKept ? pKept : &m_ownBitmap), m_area(area) {
  if (pTarget == nullptr) AfxThrowResourceException();
  m_viewportOrg = pTarget->GetViewportOrg();
  m_windowOrg = pTarget->GetWindowOrg();
  m_viewportExt = pTarget->GetViewportExt();
  m_windowExt = pTarget->GetWindowExt();
  if (!CreateCompatibleDC(pTarget)) AfxThrowResourceException();
  const int width = std::max(m_area.Width(), 1), height = std::max(m_area.Height(), 1);
  if (!HasSize(*m_pBitmap, width, height)) {
    m_pBitmap->DeleteObject();
    if (!m_pBitmap->CreateCompatibleBitmap(pTarget, width, height)) {
      DeleteDC();
      AfxThrowResourceException();
    }
  }
  m_pOldBitmap = SelectObject(m_pBitmap);
  ApplyMapping();
}

void SECOffscreenDC::ApplyMapping() {
  // The target's mapping, moved so that the area's corner lands on the
  // bitmap's first pixel: the painter draws at the area's own coordinates.
  CPoint corner(m_area.left, m_area.top);
  m_pTarget->LPtoDP(&corner);
  SetViewportOrg(m_viewportOrg.x - corner.x, m_viewportOrg.y - corner.y);
  SetWindowOrg(m_windowOrg);
  SetViewportExt(m_viewportExt);
  SetWindowExt(m_windowExt);
}

SECOffscreenDC::~SECOffscreenDC() {
  ApplyMapping();
  m_pTarget->BitBlt(m_area.left, m_area.top, m_area.Width(), m_area.Height(), this, m_area.left, m_area.top,
                    SRCCOPY);
  SelectObject(m_pOldBitmap);
  m_ownBitmap.DeleteObject();
  DeleteDC();
}
