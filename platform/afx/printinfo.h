// CPrintInfo: the state of one print or preview job.
#pragma once

#include <memory>

#include "platform/afx/afxdefs.h"
#include "platform/ui/afxcommdlg.h"

class CPrintInfo {
 public:
  // The job's print dialog offers all pages and page numbers; a view that
  // can print its selection takes PD_NOSELECTION away.
  CPrintInfo()
      : m_ownedPD(std::make_shared<CPrintDialog>(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)),
        m_pPD(m_ownedPD.get()) {}
  void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
  void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
  UINT GetMinPage() const { return m_nMinPage; }
  UINT GetMaxPage() const { return m_nMaxPage; }
  // The range chosen in the print dialog (all pages by default).
  UINT GetFromPage() const { return m_nFromPage ? m_nFromPage : m_nMinPage; }
  UINT GetToPage() const { return m_nToPage ? m_nToPage : m_nMaxPage; }
  UINT GetOffsetPage() const { return m_nOffsetPage; }

 private:
  std::shared_ptr<CPrintDialog> m_ownedPD;

 public:
  CPrintDialog* m_pPD;
  BOOL m_bDocObject = FALSE;
  BOOL m_bPreview = FALSE;
  BOOL m_bDirect = FALSE;
  BOOL m_bContinuePrinting = TRUE;
  UINT m_nCurPage = 1;
  UINT m_nNumPreviewPages = 1;
  CString m_strPageDesc;
  void* m_lpUserData = nullptr;
  CRect m_rectDraw;
  UINT m_nMinPage = 1;
  UINT m_nMaxPage = 0xFFFF;
  UINT m_nFromPage = 0;
  UINT m_nToPage = 0;
  UINT m_nOffsetPage = 0;
  // Where the pages go: a PDF file (set by the print dialog or a test;
  // the dialog proposes the document's name beside it).
  CString m_strOutputFile;
  HDC m_hDC = nullptr;
};

namespace afx {
// A stand-in for the print dialog of a job (tests): fills the printer DC
// (and range) and returns TRUE, or FALSE when cancelled. Without one the
// job's print dialog asks.
using PrintDialogHandler = BOOL (*)(CPrintInfo* pInfo);
void SetPrintDialogHandler(PrintDialogHandler handler);
PrintDialogHandler GetPrintDialogHandler();
// The printer's document and page calls, provided by the printing layer.
struct PrintJobOps {
  int (*startDoc)(HDC dc, LPCSTR docName, LPCSTR output) = nullptr;
  int (*startPage)(HDC dc) = nullptr;
  int (*endPage)(HDC dc) = nullptr;
  int (*endDoc)(HDC dc) = nullptr;
  int (*abortDoc)(HDC dc) = nullptr;
};
void SetPrintJobOps(const PrintJobOps& ops);
const PrintJobOps& GetPrintJobOps();
}  // namespace afx
