/*
 * Provides the base document view. On creation it joins the document named in its CCreateContext,
 * and after its window is gone it leaves that document and deletes itself. Commands are offered to
 * the view before its document, and painting runs through OnPrepareDC and then OnDraw. OnFilePrint
 * drives a whole job: OnPreparePrinting obtains a printer DC from a handler or the print dialog,
 * then StartDoc, a per-page loop of OnPrepareDC, StartPage, OnPrint and EndPage, then EndDoc or
 * AbortDoc, OnEndPrinting, and finally deleting the DC. Document and page calls go through the
 * replaceable afx::PrintJobOps table, which defaults to the GDI calls. The drop callbacks refuse
 * every drop.
 */
#include "platform/afx/view.h"

#include <algorithm>
#include <string>

#include "platform/afx/cmdui.h"
#include "platform/afx/document.h"
#include "platform/afx/framewnd.h"
#include "platform/afx/printinfo.h"
#include "platform/afx/winapp.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "platform/ui/cdc.h"
#include "platform/ui/print.h"
#include "platform/ui/ui.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMsg)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

namespace afx {
namespace {
// This adapts StartDoc to the startDoc signature. A null output leaves the destination to the
// printer DC.
int DocStart(HDC dc, LPCSTR name, LPCSTR output) {
  DOCINFO doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = name;
  doc.lpszOutput = output;
  return ::StartDoc(dc, &doc);
}
// While this is null, DoPreparePrinting shows the job's CPrintDialog.
PrintDialogHandler g_printDialog = nullptr;
}  // namespace
// SetPrintJobOps copies the whole table, so a member left null stays null. OnFilePrint checks only
// startDoc and abortDoc for null before using them.
PrintJobOps g_printJob{DocStart, ::StartPage, ::EndPage, ::EndDoc, ::AbortDoc};
void SetPrintDialogHandler(PrintDialogHandler handler) { g_printDialog = handler; }
void SetPrintJobOps(const PrintJobOps& ops) { g_printJob = ops; }
const PrintJobOps& GetPrintJobOps() { return g_printJob; }
PrintDialogHandler GetPrintDialogHandler() { return g_printDialog; }
}  // namespace afx

CView::CView() = default;

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  // This applies only when a derived view named no class: double-clicks, the arrow cursor and the
  // window-colour background, using the COLOR_WINDOW + 1 brush convention.
  if (!cs.lpszClass)
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
  return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
  // The create parameters carry the CCreateContext, and the view joins the current document named
  // in it.
  if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  CFrameWnd* frame = GetParentFrame();
  // The active view is cleared first so the frame keeps no pointer to a view whose window is being
  // destroyed.
  if (frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
  CWnd::OnDestroy();
}

void CView::PostNcDestroy() {
  if (m_pDocument) m_pDocument->RemoveView(this);
  // The view is heap-owned by its window, and nothing may touch it after this line.
  delete this;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The view's own handlers come first, and the document is asked only when the route reports
  // nothing handled.
  if (afx::HandledOnRoute(CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo), nCode, pExtra)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::OnPaint() {
  CPaintDC dc(this);
  // This lets an override set up the DC before drawing. pInfo is null here, which marks screen
  // painting.
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

void CView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
  // Without a known page count, printing stops after the first page.
  if (pInfo && pInfo->GetMaxPage() == 0xFFFF) pInfo->m_bContinuePrinting = pInfo->m_nCurPage == 1;
  (void)pDC;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

LRESULT CView::OnInitialUpdateMsg(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

void CView::OnUpdate(CView* pSender, LPARAM, CObject*) {
  // The view that sent the change skips its own repaint. OnInitialUpdate passes a null sender, so
  // every view repaints then.
  if (pSender != this) Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
  if (bActivate && pActivateView == this && m_hWnd) {
    CFrameWnd* frame = GetParentFrame();
    // Focus moves only if the view is still its frame's active view and does not already have
    // focus.
    if (frame && frame->GetActiveView() == this && ::GetFocus() != m_hWnd) SetFocus();
  }
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

BOOL CView::IsSelected(const CObject*) const { return FALSE; }

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  // A refused activation leaves the frame's active view unchanged.
  if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) return result;
  CFrameWnd* frame = GetParentFrame();
  if (frame) {
    frame->SetActiveView(this);
    if (::GetFocus() != m_hWnd) SetFocus();
  }
  return result;
}

// ---- Drop target ----

DROPEFFECT CView::OnDragEnter(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT CView::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void CView::OnDragLeave() {}
BOOL CView::OnDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

// ---- Printing ----

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
  // Preview needs no printer DC. A handler's TRUE still fails when it left no DC.
  if (pInfo->m_bPreview) return TRUE;
  if (afx::PrintDialogHandler handler = afx::GetPrintDialogHandler()) return handler(pInfo) && pInfo->m_hDC;
  PRINTDLG& pd = pInfo->m_pPD->m_pd;
  pd.nMinPage = static_cast<WORD>(pInfo->GetMinPage());
  pd.nMaxPage = static_cast<WORD>(pInfo->GetMaxPage());
  // With min 1, max 10 and an untouched dialog range of 0–0, the range becomes 1–1.
  if (pd.nFromPage < pd.nMinPage) pd.nFromPage = pd.nMinPage;
  if (pd.nToPage < pd.nFromPage) pd.nToPage = pd.nFromPage;
  // The printer chosen in print setup is offered only when the dialog has no device yet.
  if (!pd.hDevNames && AfxGetApp()) AfxGetApp()->GetPrinterDeviceDefaults(&pd);
  if (pInfo->m_pPD->GetPortName().IsEmpty()) pInfo->m_pPD->SetOutputFile(DefaultPrintFile().c_str());
  if (pInfo->m_pPD->DoModal() != IDOK) return FALSE;
  pInfo->m_hDC = pd.hDC;
  // The DC is taken from the dialog; OnFilePrint deletes it at the end of the job.
  pd.hDC = nullptr;  // the job's from now on
  pInfo->m_strOutputFile = pInfo->m_pPD->GetPortName();
  // Without a chosen range the page fields stay 0, so GetFromPage and GetToPage fall back to the
  // minimum and maximum pages.
  if (pInfo->m_pPD->PrintRange()) {
    pInfo->m_nFromPage = pd.nFromPage;
    pInfo->m_nToPage = pd.nToPage;
  }
  return pInfo->m_hDC != nullptr;
}

std::string CView::PrintedName() const {
  if (!m_pDocument) return "document";
  CString path = m_pDocument->GetPathName();
  // The name is chosen in this order: the file name of the saved path, then the title, then
  // "document".
  if (!path.IsEmpty()) return plat::FileNamePart(static_cast<LPCSTR>(path));
  // An untitled document: its title without the mark of a modified one.
  std::string title = static_cast<LPCSTR>(m_pDocument->GetNameInTitle());
  return title.empty() ? "document" : title;
}

std::string CView::DefaultPrintFile() const {
  CString path = m_pDocument ? m_pDocument->GetPathName() : CString();
  std::string folder = path.IsEmpty() ? plat::HomeDir() : plat::DirectoryPart(static_cast<LPCSTR>(path));
  std::string name = PrintedName();
  for (char& c : name)
    if (c == '/' || c == '\\') c = '_';
  return plat::JoinPath(folder, name + ".pdf");
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
// By default the page shows the same drawing as the screen.
void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnFilePrint() {
  CPrintInfo info;
  // This tells ID_FILE_PRINT_DIRECT apart from ID_FILE_PRINT, since both commands reach this
  // handler.
  info.m_bDirect = GetCurrentMessage() && LOWORD(GetCurrentMessage()->wParam) == ID_FILE_PRINT_DIRECT;
  const afx::PrintJobOps& job = afx::GetPrintJobOps();
  // A cancelled dialog, or a missing DC or startDoc, ends the job silently before anything is
  // started.
  if (!job.startDoc || !OnPreparePrinting(&info) || !info.m_hDC) return;
  CDC dc;
  dc.Attach(info.m_hDC);
  std::string title = PrintedName();
  OnBeginPrinting(&dc, &info);
  LPCSTR output = info.m_strOutputFile.IsEmpty() ? nullptr : static_cast<LPCSTR>(info.m_strOutputFile);
  // A result of zero or less means failure. The message names the output file, or the device when
  // there is none.
  BOOL error = job.startDoc(info.m_hDC, title.c_str(), output) <= 0;
  if (error) {
    std::string where = output ? output : static_cast<LPCSTR>(info.m_pPD->GetDeviceName());
    AfxMessageBox(("The document could not be printed to " + where + ".").c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
  }
  // The pages chosen, as far as the document has pages.
  UINT last = std::min(info.GetToPage(), info.GetMaxPage());
  for (UINT page = info.GetFromPage(); !error && page <= last; ++page) {
    info.m_nCurPage = page;
    OnPrepareDC(&dc, &info);
    if (!info.m_bContinuePrinting) break;
    if (job.startPage(info.m_hDC) <= 0) {
      error = TRUE;
      break;
    }
    // The drawing area is the whole printable area in device pixels, set again for each page.
    info.m_rectDraw.SetRect(0, 0, ::GetDeviceCaps(info.m_hDC, HORZRES), ::GetDeviceCaps(info.m_hDC, VERTRES));
    OnPrint(&dc, &info);
    if (job.endPage(info.m_hDC) <= 0) error = TRUE;
  }
  if (error) {
    // abortDoc is optional, so a null one is skipped.
    if (job.abortDoc) job.abortDoc(info.m_hDC);
  } else {
    job.endDoc(info.m_hDC);
  }
  OnEndPrinting(&dc, &info);
  // The DC is detached first so that only the explicit DeleteDC releases it.
  dc.Detach();
  ::DeleteDC(info.m_hDC);
}
