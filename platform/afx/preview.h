// Print preview: a view that takes the place of the printed view in its
// frame and shows one page at a time, drawn by the printed view's OnPrint
// at the printer's resolution and scaled to the screen. A tool bar along
// its top holds Print, Next Page, Prev Page, Zoom In, Zoom Out and Close
// (the commands AFX_ID_PREVIEW_*) and the page number. The zoom shows the
// whole page, the page at its real size, or twice that; the scroll bars,
// the arrow keys and the wheel move a page larger than the window. Page
// Down / Page Up turn pages, Escape closes.
#pragma once

#include "platform/afx/printinfo.h"
#include "platform/afx/view.h"
#include "platform/ui/gdiobj.h"

class CPreviewView : public CView {
  DECLARE_DYNCREATE(CPreviewView)
 public:
  // The zoom: the whole page, its size on paper, twice that.
  enum class Zoom { kWholePage, kRealSize, kDouble };

  CPreviewView();
  ~CPreviewView() override;

  // Prepares the job (OnPreparePrinting, OnBeginPrinting); FALSE stops.
  virtual BOOL SetPrintView(CView* pPrintView);
  void OnDraw(CDC* pDC) override;
  // The printable part of a page as it will be printed, scaled to `rect`.
  void RenderPage(CDC* pDC, UINT nPage, const CRect& rect);
  BOOL PageExists(UINT nPage);
  UINT GetCurrentPage() const { return m_nCurrentPage; }
  CView* GetPrintView() const { return m_pPrintView; }
  void SetCurrentPage(UINT nPage);
  Zoom GetZoom() const { return m_zoom; }
  void SetZoom(Zoom zoom);
  // Where the sheet of paper is drawn in the client area.
  CRect PaperRect();
  // The area below the tool bar.
  CRect PageArea();

  void OnPreviewClose();
  void OnNextPage();
  void OnPrevPage();
  void OnPreviewPrint();
  void OnZoomIn();
  void OnZoomOut();
  void OnUpdateNextPage(CCmdUI* pCmdUI);
  void OnUpdatePrevPage(CCmdUI* pCmdUI);
  void OnUpdateZoomIn(CCmdUI* pCmdUI);
  void OnUpdateZoomOut(CCmdUI* pCmdUI);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  BOOL OnEraseBkgnd(CDC* pDC);
  int OnCreate(LPCREATESTRUCT lpcs);
  void OnSize(UINT nType, int cx, int cy);
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

  CPrintInfo* m_pPreviewInfo = nullptr;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void ShowPageText();
  void UpdateButtons();
  void LayoutToolBar();
  // The sheet's size in pixels at the zoom, and the scroll range with it.
  CSize PaperSize();
  void UpdateScrollBars();
  void ScrollTo(int x, int y);
  int ScrollStep(int bar, UINT code, UINT pos);
  CView* m_pPrintView = nullptr;
  CFrameWnd* m_pFrame = nullptr;
  UINT m_nCurrentPage = 1;
  BOOL m_bClosed = FALSE;
  Zoom m_zoom = Zoom::kWholePage;
  CPoint m_scroll;  // the page area's offset into the sheet
  // The last page drawn, kept for repaints: its number, size and pixels.
  UINT m_nCachedPage = 0;
  CSize m_cachedSize;
  CBitmap m_cache;
  DECLARE_MESSAGE_MAP()
  friend class CView;
};
