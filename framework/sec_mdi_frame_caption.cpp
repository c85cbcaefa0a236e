// SECMDIFrameWnd: the gradient caption the frame paints itself.
#include "framework/sec_frame_caption.h"
#include "framework/sec_mdi_frame_wnd.h"
#include "platform/ui/cdc.h"
#include "platform/ui/gdiobj.h"
#include "platform/ui/ui.h"

BOOL SECMDIFrameWnd::EnableCustomCaption(BOOL bEnable, BOOL bRedraw) {
  // The caption state lives in m_caption; kSend is the way it asks for a non-client repaint.
  return m_caption.Enable(this, bEnable, bRedraw, SECNcPaintRequest::kSend);
}

void SECMDIFrameWnd::SetCaptionAlignment(int nAlignment, BOOL bRedraw) {
  m_caption.SetAlignment(this, nAlignment, bRedraw);
}

void SECMDIFrameWnd::CreateCaptionAppFont(CFont& font) {
  // The application part of the caption is italic and the document part plain.
  SECCreateCaptionFont(font, SECCaptionFontStyle::kItalic);
}

void SECMDIFrameWnd::CreateCaptionDocFont(CFont& font) {
  SECCreateCaptionFont(font, SECCaptionFontStyle::kPlain);
}

// const_cast because m_caption.GetRect takes a non-const window.
CRect SECMDIFrameWnd::GetCaptionRect() const { return m_caption.GetRect(const_cast<SECMDIFrameWnd*>(this)); }

void SECMDIFrameWnd::PaintCaption(CDC* pDC, CSize size) { SECPaintFrameCaption(this, m_caption, pDC, size); }

void SECMDIFrameWnd::DrawCaption() { SECDrawFrameCaption(this, m_caption); }

BOOL SECMDIFrameWnd::OnNcActivate(BOOL bActive) {
  // With the custom caption off, the frame behaves exactly as the base does.
  if (!m_caption.bEnabled) return CMDIFrameWnd::OnNcActivate(bActive);
  // A disabled frame draws its caption inactive, whatever bActive says.
  m_caption.bActive = IsWindowEnabled() ? bActive : FALSE;
  CFrameWnd* active = GetActiveFrame();
  // An active embedded frame that is not an MDI child gets the same state and a repaint, so its
  // caption follows the main frame's.
  if (active && active != this && active->m_hWnd && !active->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) {
    active->SendMessage(WM_NCACTIVATE, bActive);
    active->SendMessage(WM_NCPAINT);
  }
  // The layer paints no caption of its own, so the default runs as it is.
  BOOL result = CMDIFrameWnd::OnNcActivate(bActive);
  // The repaint after the default lets OnNcPaint draw the custom caption over what the default
  // drew.
  SendMessage(WM_NCPAINT);
  return result;
}

void SECMDIFrameWnd::OnNcPaint() {
  // The standard frame is drawn first and the custom caption is painted over it.
  Default();
  if (m_caption.bEnabled) DrawCaption();
}

LRESULT SECMDIFrameWnd::OnSetText(WPARAM, LPARAM) {
  LRESULT result = Default();
  // Changing the text makes the default draw the caption, so the custom one is drawn again over
  // it.
  if (m_caption.bEnabled) DrawCaption();
  return result;
}
