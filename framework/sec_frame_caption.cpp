/*
 * Paints a custom frame caption: a left-to-right gradient when the frame is active and a flat fill
 * when it is not, with a system-menu icon box and a title split into an application part and a
 * document part. SECCalcCaptionRect uses system metrics to find the caption area to the left of
 * the caption buttons. SECCalcGradientBands works out band colours in 8-bit fixed point.
 * SECCustomCaption holds the enabled, active and alignment state; its Draw paints the whole
 * caption into a memory bitmap through SECPaintCaption and copies it into the window's caption
 * rectangle.
 */
#include "framework/sec_frame_caption.h"

#include <algorithm>
#include "platform/ui/afxcmn.h"
#include "platform/ui/afxmenu.h"
#include "platform/ui/cdc.h"
#include "platform/ui/gdiobj.h"
#include "platform/ui/ui.h"

namespace {
// Text starts this far into the text area.
constexpr int kSECCaptionTextInset = 3;
// Measured for the gap the document part needs after the application part.
constexpr char kSECCaptionGapText[] = "W...";
constexpr UINT kSECCaptionTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
constexpr int kSECFixedShift = 8;

int SECGradientChannel(int from, int to, int step, int band) {
  // Channel values carry 8 fractional bits. Example: from 0 to 255 over 64 bands gives step 1020,
  // so band 10 is (0 + 10200) >> 8 = 39. The result is clamped to `to` so it never goes past it.
  int value = ((from << kSECFixedShift) + step * band) >> kSECFixedShift;
  return to >= from ? std::min(value, to) : std::max(value, to);
}

int SECTextWidth(CDC* pDC, CFont* pFont, const CString& text) {
  CFont* old = pFont ? pDC->SelectObject(pFont) : nullptr;
  int cx = pDC->GetTextExtent(text).cx;
  if (old) pDC->SelectObject(old);
  return cx;
}
}  // namespace

CRect SECCalcCaptionRect(CSize size, DWORD dwStyle, BOOL bCloseEnabled) {
  CRect rect;
  rect.left = ::GetSystemMetrics(SM_CXFRAME);
  rect.top = ::GetSystemMetrics(SM_CYFRAME) - ((dwStyle & WS_THICKFRAME) ? 0 : 1);
  // Example: width 300, CXSIZE 18, border 1, three boxes: right = 300-18-1 = 281, then 281+1-36-1
  // = 245. With no boxes, right = 281+1+18 = 300.
  rect.right = size.cx - ::GetSystemMetrics(SM_CXSIZE) - 1;
  rect.bottom = rect.top + ::GetSystemMetrics(SM_CYSIZE);
  const int boxes =
      ((dwStyle & WS_MAXIMIZEBOX) ? 1 : 0) + ((dwStyle & WS_MINIMIZEBOX) ? 1 : 0) + (bCloseEnabled ? 1 : 0);
  rect.right +=
      ::GetSystemMetrics(SM_CXBORDER) - (boxes - 1) * ::GetSystemMetrics(SM_CXSIZE) - (boxes >= 1 ? 1 : 0);
  return rect;
}

std::vector<SECGradientBand> SECCalcGradientBands(const CRect& rect, int nBands, COLORREF from, COLORREF to) {
  std::vector<SECGradientBand> bands;
  const int width = rect.Width();
  // There are never more bands than pixels, so each band is at least one pixel wide; a width or
  // band count of zero or less returns no bands.
  nBands = std::min(nBands, width);
  if (nBands <= 0) return bands;
  const int r0 = GetRValue(from), g0 = GetGValue(from), b0 = GetBValue(from);
  const int r1 = GetRValue(to), g1 = GetGValue(to), b1 = GetBValue(to);
  // Per-band steps are in 1/256 units, and the integer division truncates toward zero.
  const int dr = ((r1 - r0) << kSECFixedShift) / nBands, dg = ((g1 - g0) << kSECFixedShift) / nBands,
            db = ((b1 - b0) << kSECFixedShift) / nBands;
  const int bandWidth = width / nBands;
  for (int i = 0; i < nBands; ++i) {
    CRect band(rect.left + i * bandWidth, rect.top, rect.left + (i + 1) * bandWidth, rect.bottom);
    // The last band takes the remainder: width 100 over 64 bands gives bandWidth 1, so band 63
    // spans from 63 to 100.
    if (i == nBands - 1) band.right = rect.right;
    bands.push_back({band, RGB(SECGradientChannel(r0, r1, dr, i), SECGradientChannel(g0, g1, dg, i),
                               SECGradientChannel(b0, b1, db, i))});
  }
  return bands;
}

void SECFillGradient(CDC* pDC, const CRect& rect, int nBands, COLORREF from, COLORREF to) {
  for (const SECGradientBand& band : SECCalcGradientBands(rect, nBands, from, to))
    pDC->FillSolidRect(&band.rect, band.color);
}

SECCaptionText SECSplitCaptionText(const CString& strText) {
  // The text splits at the first dash and the dash goes with the document part, so "App - Doc"
  // becomes "App " and "- Doc". Text without a dash is all application part.
  const int dash = strText.Find('-');
  if (dash < 0) return {strText, CString()};
  return {strText.Left(dash), strText.Mid(dash)};
}

void SECPaintCaption(CDC* pDC, CSize size, const SECCaptionPaint& paint) {
  const bool active = paint.state == SECCaptionState::kActive;
  CRect area(0, 0, size.cx, size.cy);
  if (paint.bSysMenu) {
    const int cx = ::GetSystemMetrics(SM_CXSIZE), cy = ::GetSystemMetrics(SM_CYSIZE);
    CRect box(0, 0, cx, cy);
    pDC->FillSolidRect(&box, active ? RGB(0, 0, 0) : ::GetSysColor(COLOR_INACTIVECAPTION));
    if (paint.hIcon) {
      const int icon = ::GetSystemMetrics(SM_CXSMICON);
      ::DrawIconEx(pDC->GetSafeHdc(), (cx - icon) / 2, (cy - icon) / 2, paint.hIcon, icon, icon, 0, nullptr,
                   DI_NORMAL);
    }
    // The gradient or fill starts after the icon box.
    area.left = cx;
  }
  if (active) {
    SECFillGradient(pDC, area, kSECCaptionBands, RGB(0, 0, 0), ::GetSysColor(COLOR_ACTIVECAPTION));
  } else {
    pDC->FillSolidRect(&area, ::GetSysColor(COLOR_INACTIVECAPTION));
  }
  const SECCaptionText text = SECSplitCaptionText(paint.strText);
  const int appWidth = SECTextWidth(pDC, paint.pAppFont, text.strApp);
  const int docWidth = text.strDoc.IsEmpty() ? 0 : SECTextWidth(pDC, paint.pDocFont, text.strDoc);
  CRect textArea = area;
  textArea.left += kSECCaptionTextInset;
  int x = textArea.left;
  // Alignment 0 is left, 1 is centred and any other value is right; text never starts left of the
  // inset.
  if (paint.nAlignment == 1) {
    x = std::max(textArea.left, textArea.left + (textArea.Width() - appWidth - docWidth) / 2);
  } else if (paint.nAlignment != 0) {
    x = std::max(textArea.left, textArea.right - appWidth - docWidth);
  }
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = pDC->SetTextColor(RGB(255, 255, 255));
  CFont* oldFont = paint.pAppFont ? pDC->SelectObject(paint.pAppFont) : nullptr;
  CRect appRect(x, textArea.top, textArea.right, textArea.bottom);
  pDC->DrawText(text.strApp, &appRect, kSECCaptionTextFormat);
  const int gap = SECTextWidth(pDC, paint.pDocFont, kSECCaptionGapText);
  // The document part is drawn only if the application text plus the width of "W..." (in the
  // document font) fits after x; otherwise only the application part shows, ellipsised.
  if (!text.strDoc.IsEmpty() && textArea.right - x >= appWidth + gap) {
    if (paint.pDocFont) pDC->SelectObject(paint.pDocFont);
    // Inactive document text uses the inactive caption text colour, while the application part
    // stays white.
    if (!active) pDC->SetTextColor(::GetSysColor(COLOR_INACTIVECAPTIONTEXT));
    CRect docRect(x + appWidth, textArea.top, textArea.right, textArea.bottom);
    pDC->DrawText(text.strDoc, &docRect, kSECCaptionTextFormat);
  }
  // The DC's font, text colour and background mode are put back as they were.
  if (oldFont) pDC->SelectObject(oldFont);
  pDC->SetTextColor(oldColor);
  pDC->SetBkMode(oldMode);
}

void SECCreateCaptionFont(CFont& font, SECCaptionFontStyle style) {
  NONCLIENTMETRICS metrics{};
  metrics.cbSize = sizeof(metrics);
  ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  // The italic style copies the system caption font with italics set; other styles use it as is.
  if (style == SECCaptionFontStyle::kItalic) metrics.lfCaptionFont.lfItalic = TRUE;
  font.CreateFontIndirect(&metrics.lfCaptionFont);
}

BOOL SECCustomCaption::Enable(CWnd* pFrame, BOOL bEnable, BOOL bRedraw, SECNcPaintRequest request) {
  // The caption can only be enabled when bNewShell is set. The previous enabled state is returned.
  if (!bNewShell) return FALSE;
  const BOOL old = bEnabled;
  bEnabled = bEnable;
  if (pFrame->m_hWnd) {
    if (bRedraw && request == SECNcPaintRequest::kSend) pFrame->SendMessage(WM_NCPAINT);
    if (bRedraw && request == SECNcPaintRequest::kPost) pFrame->PostMessage(WM_NCPAINT);
    pFrame->PostMessage(WM_NCACTIVATE, bActive);
  }
  return old;
}

void SECCustomCaption::SetAlignment(CWnd* pFrame, int nNewAlignment, BOOL bRedraw) {
  nAlignment = nNewAlignment;
  if (bRedraw && pFrame->m_hWnd) pFrame->SendMessage(WM_NCPAINT);
}

CRect SECCustomCaption::GetRect(CWnd* pFrame) const {
  CRect window;
  pFrame->GetWindowRect(&window);
  HMENU sys = ::GetSystemMenu(pFrame->m_hWnd, FALSE);
  // The close box counts only if the system menu exists and its close item is neither grayed nor
  // disabled.
  const BOOL closeEnabled = sys && !(::GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
  return SECCalcCaptionRect(window.Size(), pFrame->GetStyle(), closeEnabled);
}

void SECCustomCaption::Paint(CWnd* pFrame, CDC* pDC, CSize size, CFont* pAppFont, CFont* pDocFont) const {
  SECCaptionPaint paint;
  pFrame->GetWindowText(paint.strText);
  paint.state = bActive ? SECCaptionState::kActive : SECCaptionState::kInactive;
  paint.nAlignment = nAlignment;
  paint.bSysMenu = (pFrame->GetStyle() & WS_SYSMENU) != 0;
  paint.hIcon = reinterpret_cast<HICON>(::GetClassLongPtr(pFrame->m_hWnd, GCLP_HICON));
  paint.pAppFont = pAppFont;
  paint.pDocFont = pDocFont;
  SECPaintCaption(pDC, size, paint);
}

BOOL SECCustomCaption::Draw(CWnd* pFrame, CFont* pAppFont, CFont* pDocFont) const {
  const CRect caption = GetRect(pFrame);
  // An empty caption rectangle draws nothing and still returns TRUE.
  if (caption.IsRectEmpty()) return TRUE;
  // Only a border with room for the caption is painted: where the window
  // manager draws the caption, the window's top is its menu or client area.
  CRect window0;
  pFrame->GetWindowRect(&window0);
  CPoint client(0, 0);
  pFrame->ClientToScreen(&client);
  // A non-empty menu bar sits between the caption and the client area, so its height is
  // subtracted.
  if (HMENU menu = ::GetMenu(pFrame->m_hWnd); menu && ::GetMenuItemCount(menu) > 0)
    client.y -= ::GetSystemMetrics(SM_CYMENU);
  if (client.y - window0.top < caption.bottom) return TRUE;
  CWindowDC window(pFrame);
  CDC memory;
  CBitmap bitmap;
  if (!memory.CreateCompatibleDC(&window) ||
      !bitmap.CreateCompatibleBitmap(&window, caption.Width(), caption.Height())) {
    // If the memory DC or bitmap cannot be made, nothing is drawn and FALSE is returned.
    return FALSE;
  }
  CBitmap* old = memory.SelectObject(&bitmap);
  // The caption is painted at (0, 0) in the bitmap and copied to its place in the window in a
  // single BitBlt.
  Paint(pFrame, &memory, caption.Size(), pAppFont, pDocFont);
  window.IntersectClipRect(&caption);  // the caption alone
  window.BitBlt(caption.left, caption.top, caption.Width(), caption.Height(), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
  return TRUE;
}
