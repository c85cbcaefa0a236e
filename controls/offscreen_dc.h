// SECOffscreenDC: a device context that draws into a bitmap and copies the
// finished picture to its target when it is destroyed.
#pragma once

#include "platform/afx/afx.h"
#include "platform/ui/cdc.h"
#include "platform/ui/gdiobj.h"

class SECOffscreenDC : public CDC {
 public:
  // Throws a resource exception when the target is missing or the memory
  // context or bitmap cannot be made. With pKept the picture is drawn in that
  // bitmap, kept by the caller from one use to the next and made again only
  // when the area's size changes; its pixels are the last picture's, so the
  // painter fills what it draws over.
  SECOffscreenDC(CDC* pTarget, const RECT& area, CBitmap* pKept = nullptr);
  ~SECOffscreenDC() override;

 private:
  void ApplyMapping();
  CDC* m_pTarget;
  CBitmap m_ownBitmap;
  CBitmap* m_pBitmap;
  CBitmap* m_pOldBitmap = nullptr;
  CRect m_area;
  CPoint m_viewportOrg;
  CPoint m_windowOrg;
  CSize m_viewportExt;
  CSize m_windowExt;
};
