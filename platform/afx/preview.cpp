/*
 * A print-preview view that takes the printed view's place in its frame. DoPrintPreview creates it
 * hidden. SetPrintView then prepares the job on a printer DC from the layer, and the pane ids and
 * visibility are swapped so the preview becomes the frame's active pane. OnDraw sizes the sheet
 * for the zoom (PaperSize), places it with the scroll offset (PaperRect), and renders the current
 * page once into a cached bitmap through the printed view's OnPrepareDC and OnPrint before
 * blitting it. Page turns, zoom changes, scrolling and resizing all lead to UpdateScrollBars and
 * an invalidate. OnPreviewClose undoes the swap once and posts WM_CLOSE to the view itself.
 */
#include "platform/afx/preview.h"

#include <algorithm>
#include <climits>

#include "platform/afx/afxstrings.h"
#include "platform/afx/cmdui.h"
#include "platform/afx/framewnd.h"
#include "platform/ui/cdc.h"
#include "platform/ui/gdiobj.h"
#include "platform/ui/print.h"
#include "platform/ui/ui.h"

IMPLEMENT_DYNCREATE(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_KEYDOWN()
ON_WM_ERASEBKGND()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, OnUpdateZoomIn)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, OnUpdateZoomOut)
END_MESSAGE_MAP()

namespace {
// A frame closed while it previews closes the preview first.
void ClosePreviewOf(CFrameWnd* frame) {
  CView* view = frame->GetActiveView();
  // The close proc is cleared in every case, so this runs at most once per preview.
  if (view && view->IsKindOf(RUNTIME_CLASS(CPreviewView))) static_cast<CPreviewView*>(view)->OnPreviewClose();
  frame->m_lpfnCloseProc = nullptr;
}

// The tool bar: its height, its buttons (a legend of command and text) and
// the page number after them, in pixels.
constexpr int kBarHeight = 30;
constexpr int kButtonWidth = 76, kButtonHeight = 22, kGap = 4;
constexpr int kPageTextWidth = 120;
struct ToolButton {
  UINT id;
  const char* text;
};
// Buttons sit left to right in this order. Each button's control id is its command id, so a click
// reaches the message map as that WM_COMMAND.
constexpr ToolButton kToolButtons[] = {
    {AFX_ID_PREVIEW_PRINT, "&Print..."},   {AFX_ID_PREVIEW_NEXT, "&Next Page"},
    {AFX_ID_PREVIEW_PREV, "Pre&v Page"},   {AFX_ID_PREVIEW_ZOOMIN, "Zoom &In"},
    {AFX_ID_PREVIEW_ZOOMOUT, "Zoom &Out"}, {AFX_ID_PREVIEW_CLOSE, "&Close"},
};
// The grey around the sheet, and the distance the arrow keys and the
// wheel move it.
constexpr int kMargin = 8;
constexpr int kShadow = 3;
constexpr int kLineStep = 20;
// One wheel notch moves kWheelLines steps of kLineStep pixels: 3 × 20 = 60 pixels.
constexpr int kWheelNotch = 120;
constexpr int kWheelLines = 3;
}  // namespace

CPreviewView::CPreviewView() = default;

CPreviewView::~CPreviewView() {
  // The view owns m_pPreviewInfo and the printer DC stored in it, including when SetPrintView
  // failed partway.
  if (m_pPreviewInfo) {
    if (m_pPreviewInfo->m_hDC) ::DeleteDC(m_pPreviewInfo->m_hDC);
    delete m_pPreviewInfo;
  }
}

BOOL CPreviewView::PreCreateWindow(CREATESTRUCT& cs) {
  // WS_CLIPCHILDREN keeps OnDraw's fills off the tool bar's buttons.
  cs.style |= WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL;
  return CView::PreCreateWindow(cs);
}

int CPreviewView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CView::OnCreate(lpcs) == -1) return -1;
  HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  for (const ToolButton& b : kToolButtons) {
    // Controls are created at the origin; LayoutToolBar places them.
    HWND button = ::CreateWindowEx(0, "BUTTON", b.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0,
                                   kButtonWidth, kButtonHeight, m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(b.id)), nullptr, nullptr);
    ::SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  HWND text = ::CreateWindowEx(
      0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0, kPageTextWidth, kButtonHeight, m_hWnd,
      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_ID_PREVIEW_NUMPAGE)), nullptr, nullptr);
  ::SendMessage(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  LayoutToolBar();
  return 0;
}

void CPreviewView::LayoutToolBar() {
  // Buttons start at x=4, 80 pixels apart, at y=(30-22)/2=4. After six buttons x is 484, so the
  // page text sits at (488,8), 120×18.
  int x = kGap, y = (kBarHeight - kButtonHeight) / 2;
  for (const ToolButton& b : kToolButtons) {
    if (HWND button = ::GetDlgItem(m_hWnd, static_cast<int>(b.id)))
      ::MoveWindow(button, x, y, kButtonWidth, kButtonHeight, TRUE);
    x += kButtonWidth + kGap;
  }
  if (HWND text = ::GetDlgItem(m_hWnd, AFX_ID_PREVIEW_NUMPAGE))
    ::MoveWindow(text, x + kGap, y + kGap, kPageTextWidth, kButtonHeight - kGap, TRUE);
}

BOOL CPreviewView::SetPrintView(CView* pPrintView) {
  m_pPrintView = pPrintView;
  m_pPreviewInfo = new CPrintInfo;
  // The preview flag is set before OnPreparePrinting so the printed view can see it.
  m_pPreviewInfo->m_bPreview = TRUE;
  if (!pPrintView->OnPreparePrinting(m_pPreviewInfo)) return FALSE;
  // The layer's printer gives the page's proportions and resolution.
  mirt_ui::PrinterSetup setup;
  m_pPreviewInfo->m_hDC = mirt_ui::CreatePrinterDC(setup);
  if (!m_pPreviewInfo->m_hDC) return FALSE;
  CDC dc;
  // The DC is attached only for the call and detached again, so only the destructor deletes it.
  dc.Attach(m_pPreviewInfo->m_hDC);
  pPrintView->OnBeginPrinting(&dc, m_pPreviewInfo);
  dc.Detach();
  // A failed OnPreparePrinting or printer DC returns FALSE before this point, and the caller then
  // destroys the window.
  m_nCurrentPage = m_pPreviewInfo->GetMinPage();
  ShowPageText();
  UpdateScrollBars();
  return TRUE;
}

BOOL CPreviewView::PageExists(UINT nPage) {
  if (!m_pPreviewInfo || nPage < m_pPreviewInfo->GetMinPage() || nPage > m_pPreviewInfo->GetMaxPage())
    return FALSE;
  // Without a page count the printed view says where it ends.
  if (m_pPreviewInfo->GetMaxPage() == 0xFFFF) return nPage == 1;
  return TRUE;
}

void CPreviewView::RenderPage(CDC* pDC, UINT nPage, const CRect& rect) {
  HDC printer = m_pPreviewInfo->m_hDC;
  if (!mirt_ui::BeginPreviewPage(printer)) return;
  CDC dc;
  dc.Attach(printer);
  // The draw rectangle is reset to the whole printable area for each page. SaveDC/RestoreDC undo
  // whatever OnPrepareDC sets, so every page starts from the same DC state. EndPreviewPage
  // receives the target DC and rect.
  int saved = dc.SaveDC();
  m_pPreviewInfo->m_nCurPage = nPage;
  m_pPreviewInfo->m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
  m_pPrintView->OnPrepareDC(&dc, m_pPreviewInfo);
  m_pPrintView->OnPrint(&dc, m_pPreviewInfo);
  dc.RestoreDC(saved);
  dc.Detach();
  mirt_ui::EndPreviewPage(printer, pDC->GetSafeHdc(), rect);
}

CRect CPreviewView::PageArea() {
  CRect client;
  GetClientRect(&client);
  // The clamp gives an empty area, not an inverted one, when the client is shorter than the tool
  // bar.
  client.top = std::min<LONG>(client.bottom, kBarHeight);
  return client;
}

CSize CPreviewView::PaperSize() {
  HDC printer = m_pPreviewInfo ? m_pPreviewInfo->m_hDC : nullptr;
  if (!printer) return CSize(0, 0);
  double w = ::GetDeviceCaps(printer, PHYSICALWIDTH), h = ::GetDeviceCaps(printer, PHYSICALHEIGHT);
  double scale = 0;
  // Whole page uses the largest scale that fits the sheet with kMargin on each side. For an area
  // 600×800 and paper 5100×6600: min(584/5100, 784/6600) ≈ 0.1145, giving 584×756. Real size uses
  // screen dpi over printer dpi, for example 96/600 = 0.16, and doubled that gives 0.32.
  if (m_zoom == Zoom::kWholePage) {
    CRect area = PageArea();
    scale = std::min((area.Width() - 2 * kMargin) / w, (area.Height() - 2 * kMargin) / h);
  } else {
    CClientDC screen(nullptr);
    scale = static_cast<double>(screen.GetDeviceCaps(LOGPIXELSX)) / ::GetDeviceCaps(printer, LOGPIXELSX);
    if (m_zoom == Zoom::kDouble) scale *= 2;
  }
  // A window too small for the margins gives a non-positive scale and an empty sheet, which OnDraw
  // skips.
  if (scale <= 0) return CSize(0, 0);
  return CSize(static_cast<int>(w * scale + 0.5), static_cast<int>(h * scale + 0.5));
}

CRect CPreviewView::PaperRect() {
  CRect area = PageArea();
  CSize size = PaperSize();
  // A sheet smaller than the area is centred. A larger one starts kMargin in, and the scroll
  // offset then shifts it.
  int x = area.left + std::max(kMargin, (area.Width() - size.cx) / 2) - m_scroll.x;
  int y = area.top + std::max(kMargin, (area.Height() - size.cy) / 2) - m_scroll.y;
  return CRect(CPoint(x, y), size);
}

void CPreviewView::UpdateScrollBars() {
  if (!m_hWnd) return;
  CRect area = PageArea();
  CSize size = PaperSize();
  CSize total(size.cx + 2 * kMargin, size.cy + 2 * kMargin);
  // The scroll range is the sheet plus both margins, and the offset is clamped to 0…total−area.
  // For example, total 1000 and area 600 allow 0…400, so a zoom-out or resize pulls the offset
  // back.
  m_scroll.x = std::clamp<LONG>(m_scroll.x, 0, std::max<LONG>(total.cx - area.Width(), 0));
  m_scroll.y = std::clamp<LONG>(m_scroll.y, 0, std::max<LONG>(total.cy - area.Height(), 0));
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  // Scroll ranges are inclusive, hence total−1.
  info.nMax = total.cx - 1;
  info.nPage = static_cast<UINT>(std::max<LONG>(area.Width(), 0));
  info.nPos = m_scroll.x;
  SetScrollInfo(SB_HORZ, &info);
  info.nMax = total.cy - 1;
  info.nPage = static_cast<UINT>(std::max<LONG>(area.Height(), 0));
  info.nPos = m_scroll.y;
  SetScrollInfo(SB_VERT, &info);
}

void CPreviewView::ScrollTo(int x, int y) {
  m_scroll = CPoint(x, y);
  UpdateScrollBars();
  Invalidate(FALSE);
}

// The result is not clamped; ScrollTo's UpdateScrollBars clamps it. That is why SB_BOTTOM can
// return INT_MAX/2 and still land at the end.
int CPreviewView::ScrollStep(int bar, UINT code, UINT pos) {
  int at = bar == SB_HORZ ? m_scroll.x : m_scroll.y;
  CRect area = PageArea();
  int page = bar == SB_HORZ ? area.Width() : area.Height();
  switch (code) {
    case SB_LINEUP:
      return at - kLineStep;
    case SB_LINEDOWN:
      return at + kLineStep;
    case SB_PAGEUP:
      return at - page;
    case SB_PAGEDOWN:
      return at + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      return static_cast<int>(pos);
    case SB_TOP:
      return 0;
    case SB_BOTTOM:
      return INT_MAX / 2;
  }
  return at;
}

void CPreviewView::OnHScroll(UINT code, UINT pos, CScrollBar*) {
  ScrollTo(ScrollStep(SB_HORZ, code, pos), m_scroll.y);
}

void CPreviewView::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  ScrollTo(m_scroll.x, ScrollStep(SB_VERT, code, pos));
}

BOOL CPreviewView::OnMouseWheel(UINT, short zDelta, CPoint) {
  // A positive zDelta (wheel away from the user) scrolls up. One notch is 120×3×20/120 = 60
  // pixels.
  ScrollTo(m_scroll.x, m_scroll.y - zDelta * kWheelLines * kLineStep / kWheelNotch);
  return TRUE;
}

void CPreviewView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  UpdateScrollBars();
  Invalidate(FALSE);
}

void CPreviewView::OnDraw(CDC* pDC) {
  if (!m_pPreviewInfo || !m_pPrintView) return;
  CRect client;
  GetClientRect(&client);
  // The bar strip, grey area, shadow, white sheet, cached page and black outline are painted in
  // that order, covering the client so that OnEraseBkgnd can skip erasing.
  pDC->FillSolidRect(0, 0, client.Width(), std::min<LONG>(kBarHeight, client.Height()),
                     ::GetSysColor(COLOR_BTNFACE));
  CRect area = PageArea();
  pDC->FillSolidRect(&area, ::GetSysColor(COLOR_APPWORKSPACE));
  CRect paper = PaperRect();
  if (paper.Width() <= 0 || paper.Height() <= 0) return;
  // The clip keeps the shadow and sheet out of the tool bar while the sheet is scrolled up.
  pDC->IntersectClipRect(&area);
  pDC->FillSolidRect(paper.left + kShadow, paper.top + kShadow, paper.Width(), paper.Height(), RGB(0, 0, 0));
  pDC->FillSolidRect(&paper, RGB(255, 255, 255));
  // The printable part of the sheet, inside the printer's margins.
  HDC printer = m_pPreviewInfo->m_hDC;
  // The printable part is placed with the printer's physical offsets and HORZRES/VERTRES at the
  // same scale as the sheet.
  double scale = static_cast<double>(paper.Width()) / ::GetDeviceCaps(printer, PHYSICALWIDTH);
  CRect printable(CPoint(paper.left + static_cast<int>(::GetDeviceCaps(printer, PHYSICALOFFSETX) * scale),
                         paper.top + static_cast<int>(::GetDeviceCaps(printer, PHYSICALOFFSETY) * scale)),
                  CSize(static_cast<int>(::GetDeviceCaps(printer, HORZRES) * scale),
                        static_cast<int>(::GetDeviceCaps(printer, VERTRES) * scale)));
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  // The page is re-rendered only for a new page, a new printable size (zoom or resize) or a
  // missing bitmap. Scrolling reuses the cache.
  if (m_nCachedPage != m_nCurrentPage || m_cachedSize != printable.Size() || !m_cache.GetSafeHandle()) {
    m_cache.DeleteObject();
    m_cache.CreateCompatibleBitmap(pDC, printable.Width(), printable.Height());
    CBitmap* old = mem.SelectObject(&m_cache);
    mem.FillSolidRect(0, 0, printable.Width(), printable.Height(), RGB(255, 255, 255));
    RenderPage(&mem, m_nCurrentPage, CRect(CPoint(0, 0), printable.Size()));
    mem.SelectObject(old);
    m_nCachedPage = m_nCurrentPage;
    m_cachedSize = printable.Size();
  }
  CBitmap* old = mem.SelectObject(&m_cache);
  pDC->BitBlt(printable.left, printable.top, printable.Width(), printable.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
  pDC->Draw3dRect(&paper, RGB(0, 0, 0), RGB(0, 0, 0));
}

BOOL CPreviewView::OnEraseBkgnd(CDC*) { return TRUE; }

void CPreviewView::ShowPageText() {
  CString text;
  text.Format("Page %u", m_nCurrentPage);
  m_pPreviewInfo->m_strPageDesc = text;
  if (CFrameWnd* frame = m_pFrame ? m_pFrame : GetParentFrame()) frame->SetMessageText(text);
  CString bar = text;
  // The status line shows "Page n". The bar adds "of m" only when the page count is known.
  if (m_pPreviewInfo->GetMaxPage() != 0xFFFF)
    bar.Format("Page %u of %u", m_nCurrentPage, m_pPreviewInfo->GetMaxPage());
  if (m_hWnd) SetDlgItemText(AFX_ID_PREVIEW_NUMPAGE, bar);
  UpdateButtons();
}

void CPreviewView::UpdateButtons() {
  if (!m_hWnd) return;
  auto enable = [this](UINT id, bool on) {
    if (HWND b = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::EnableWindow(b, on);
  };
  enable(AFX_ID_PREVIEW_NEXT, PageExists(m_nCurrentPage + 1));
  // The >1 test keeps an unsigned page 0 from wrapping around when 1 is subtracted.
  enable(AFX_ID_PREVIEW_PREV, m_nCurrentPage > 1 && PageExists(m_nCurrentPage - 1));
  enable(AFX_ID_PREVIEW_ZOOMIN, m_zoom != Zoom::kDouble);
  enable(AFX_ID_PREVIEW_ZOOMOUT, m_zoom != Zoom::kWholePage);
}

void CPreviewView::SetCurrentPage(UINT nPage) {
  // An invalid page is ignored. A turn goes back to the top-left, and OnDraw re-renders because
  // the cached page number no longer matches.
  if (!PageExists(nPage)) return;
  m_nCurrentPage = nPage;
  m_scroll = CPoint(0, 0);
  ShowPageText();
  UpdateScrollBars();
  Invalidate(FALSE);
}

void CPreviewView::SetZoom(Zoom zoom) {
  // A zoom change resets the scroll, and OnDraw re-renders because the printable size changes.
  m_zoom = zoom;
  m_scroll = CPoint(0, 0);
  UpdateButtons();
  UpdateScrollBars();
  Invalidate(FALSE);
}

void CPreviewView::OnNextPage() { SetCurrentPage(m_nCurrentPage + 1); }
void CPreviewView::OnPrevPage() {
  if (m_nCurrentPage > 1) SetCurrentPage(m_nCurrentPage - 1);
}
void CPreviewView::OnZoomIn() {
  // Zoom steps whole page → real size → double and back, one step per command; the ends do
  // nothing.
  if (m_zoom != Zoom::kDouble) SetZoom(m_zoom == Zoom::kWholePage ? Zoom::kRealSize : Zoom::kDouble);
}
void CPreviewView::OnZoomOut() {
  if (m_zoom != Zoom::kWholePage) SetZoom(m_zoom == Zoom::kDouble ? Zoom::kRealSize : Zoom::kWholePage);
}
void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI) { pCmdUI->Enable(PageExists(m_nCurrentPage + 1)); }
void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_nCurrentPage > 1 && PageExists(m_nCurrentPage - 1));
}
void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI) { pCmdUI->Enable(m_zoom != Zoom::kDouble); }
void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI) { pCmdUI->Enable(m_zoom != Zoom::kWholePage); }

void CPreviewView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  switch (nChar) {
    case VK_NEXT:
      OnNextPage();
      break;
    case VK_PRIOR:
      OnPrevPage();
      break;
    case VK_ESCAPE:
      OnPreviewClose();
      break;
    case VK_UP:
      OnVScroll(SB_LINEUP, 0, nullptr);
      break;
    case VK_DOWN:
      OnVScroll(SB_LINEDOWN, 0, nullptr);
      break;
    case VK_LEFT:
      OnHScroll(SB_LINEUP, 0, nullptr);
      break;
    case VK_RIGHT:
      OnHScroll(SB_LINEDOWN, 0, nullptr);
      break;
    default:
      CView::OnKeyDown(nChar, nRepCnt, nFlags);
  }
}

void CPreviewView::OnPreviewPrint() {
  // The printed view is taken before closing, because closing restores it as the active pane.
  // Print then reaches it with the preview already gone.
  CView* view = m_pPrintView;
  OnPreviewClose();
  if (view) view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnPreviewClose() {
  // m_bClosed makes later calls do nothing, whether they come from Escape, the Close button, Print
  // or the frame's close proc.
  if (m_bClosed) return;
  m_bClosed = TRUE;
  CFrameWnd* frame = m_pFrame ? m_pFrame : GetParentFrame();
  // Clearing the close proc stops a later frame close from coming back here.
  if (frame) frame->m_lpfnCloseProc = nullptr;
  if (m_pPrintView && m_pPreviewInfo) {
    CDC dc;
    dc.Attach(m_pPreviewInfo->m_hDC);
    // The printed view ends the job on the same printer DC, attached only for the call.
    m_pPrintView->OnEndPrintPreview(&dc, m_pPreviewInfo, CPoint(0, 0), this);
    dc.Detach();
  }
  // The printed view takes its place back; this view goes once its command has returned.
  SetDlgCtrlID(AFX_IDW_PANE_SAVE);
  ShowWindow(SW_HIDE);
  if (m_pPrintView && m_pPrintView->m_hWnd) {
    m_pPrintView->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
    m_pPrintView->ShowWindow(SW_SHOW);
  }
  if (frame) {
    frame->OnSetPreviewMode(FALSE, nullptr);
    frame->SetActiveView(m_pPrintView);
    frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    frame->RecalcLayout();
  }
  PostMessage(WM_CLOSE);
}

// ---- CView's part ----

BOOL CView::DoPrintPreview(UINT, CView* pPrintView, CRuntimeClass* pPreviewViewClass, void* pState) {
  CFrameWnd* frame = pPrintView ? pPrintView->GetParentFrame() : nullptr;
  if (!frame || !pPreviewViewClass) return FALSE;
  auto* preview = static_cast<CPreviewView*>(pPreviewViewClass->CreateObject());
  if (!preview) return FALSE;
  preview->m_pFrame = frame;
  // The view is created hidden under AFX_IDW_PANE_SAVE, so it does not become the frame's main
  // pane before the swap below.
  if (!preview->Create(nullptr, nullptr, (AFX_WS_DEFAULT_VIEW & ~WS_VISIBLE) | WS_CLIPCHILDREN,
                       CRect(0, 0, 0, 0), frame, AFX_IDW_PANE_SAVE, nullptr))
    return FALSE;
  if (!preview->SetPrintView(pPrintView)) {
    preview->DestroyWindow();
    return FALSE;
  }
  // The printed view moves to PANE_SAVE+1 so its id cannot clash with the preview's old id.
  // OnPreviewClose gives it AFX_IDW_PANE_FIRST back.
  pPrintView->SetDlgCtrlID(AFX_IDW_PANE_SAVE + 1);
  pPrintView->ShowWindow(SW_HIDE);
  preview->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
  preview->ShowWindow(SW_SHOW);
  frame->OnSetPreviewMode(TRUE, pState);
  frame->SetActiveView(preview);
  frame->m_lpfnCloseProc = reinterpret_cast<void*>(&ClosePreviewOf);
  frame->RecalcLayout();
  preview->SetFocus();
  return TRUE;
}

void CView::OnFilePrintPreview() { DoPrintPreview(0, this, RUNTIME_CLASS(CPreviewView), nullptr); }

// By default, ending a preview ends printing on the preview's printer DC.
void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CView*) { OnEndPrinting(pDC, pInfo); }
