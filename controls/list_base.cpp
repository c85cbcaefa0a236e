// Construction, colours, fonts, styles and the client interface of the list.
#include "controls/list_base.h"

#include "controls/list_edit.h"
#include "controls/list_tip.h"

namespace {
// The system colour of each colour-table entry.
constexpr int kListColourSources[kSECColourCount] = {
    COLOR_WINDOWTEXT,     // text
    COLOR_WINDOW,         // text background
    COLOR_HIGHLIGHTTEXT,  // selected text
    COLOR_HIGHLIGHT,      // selected background
    COLOR_GRAYTEXT,       // disabled text
    COLOR_WINDOW,         // label background
    COLOR_WINDOW,         // selected label background
    COLOR_INFOBK,         // tip background
    COLOR_INFOTEXT,       // tip text
    COLOR_WINDOW,         // background
};
// Bits under this mask move from the window style to the list style when the window is created
// (SplitCreateStyles), so the window never sees them.
constexpr DWORD kListStyleSplitMask = 0xF3FF;
constexpr DWORD kListStyleExSplitMask = 0x1FF00000;
}  // namespace

// Allocates the shared text buffer, tip and editor, then loads the colour table from the system
// colours once.
SECListBaseC::SECListBaseC() {
  m_pszTextBuffer = new char[kSECListTextBufferSize];
  m_pszTextBuffer[0] = '\0';
  m_pTip = new SECListTip(this);
  m_pEdit = new SECListEdit(this);
  // Tracking is on only so that ReloadColours fills the table; it is then turned off, so later
  // system colour changes leave the table alone unless SetTrackSysColors(TRUE) is called.
  m_bTrackSysColours = TRUE;
  ReloadColours();
  m_bTrackSysColours = FALSE;
}

SECListBaseC::~SECListBaseC() {
  // The window goes first, while the tip, editor and rows its WM_DESTROY handling may touch still
  // exist.
  if (m_hWnd) DestroyWindow();
  delete m_pTip;
  delete m_pEdit;
  delete[] m_pszTextBuffer;
  // Without a window the rows and columns were never given up by WM_DESTROY.
  for (SECListItem* item : m_items) SECListReleaseRecord(item);
  for (SECListColumn* col : m_columns) delete col;
  // Image lists are owned only without LVS_SHAREIMAGELISTS; with it they belong to the caller and
  // are left alone.
  if (!HasListStyle(LVS_SHAREIMAGELISTS))
    for (CImageList*& list : m_imageLists) {
      delete list;
      list = nullptr;
    }
  for (CImageList* list : m_replacedImageLists) delete list;
  // Detached so that the wrapper's destruction does not delete the stock GDI font.
  m_stockFont.Detach();
}

void SECListBaseC::ReloadColours() {
  // With tracking off the table keeps whatever colours were set.
  if (!m_bTrackSysColours) return;
  for (int i = 0; i < kSECColourCount; ++i) m_colours[i] = ::GetSysColor(kListColourSources[i]);
}

BOOL SECListBaseC::SetColour(SECListColour which, COLORREF rgb) {
  m_colours[which] = rgb;
  return TRUE;
}

COLORREF SECListBaseC::GetBkColor() const {
  // A disabled window paints in the menu colour whatever the stored background is.
  if (HasWindow() && !IsWindowEnabled()) return ::GetSysColor(COLOR_MENU);
  return m_colours[kSECColourBk];
}

BOOL SECListBaseC::SetBkColor(COLORREF rgb) {
  // The background and the text background are kept equal, so cells are not painted in a different
  // colour from the space around them.
  SetColour(kSECColourBk, rgb);
  return SetTextBkColor(rgb);
}

CFont* SECListBaseC::StockFont() const {
  // Attached on first use; the member is mutable so const getters can do this.
  if (m_stockFont.GetSafeHandle() == nullptr) m_stockFont.Attach(::GetStockObject(DEFAULT_GUI_FONT));
  return &m_stockFont;
}

CFont* SECListBaseC::GetHeaderFont() const { return m_pHeaderFont ? m_pHeaderFont : StockFont(); }

CFont* SECListBaseC::GetItemFont() const { return m_pItemFont ? m_pItemFont : StockFont(); }

void SECListBaseC::OnSysColorChange() { ReloadColours(); }

// ---- Styles ----

void SECListBaseC::SplitCreateStyles(CREATESTRUCT* pcs) {
  // ORed in, so list style bits already set before creation are kept.
  m_dwListStyle |= pcs->style & kListStyleSplitMask;
  pcs->style &= ~kListStyleSplitMask;
  m_dwListStyleEx |= pcs->dwExStyle & kListStyleExSplitMask;
  pcs->dwExStyle &= ~kListStyleExSplitMask;
}

BOOL SECListBaseC::GetListStyles(DWORD& dwStyle, DWORD& dwStyleEx) const {
  dwStyle = m_dwListStyle;
  dwStyleEx = m_dwListStyleEx;
  return TRUE;
}

BOOL SECListBaseC::SetListStyle(DWORD dwStyle, BOOL bRedraw) {
  const DWORD old = m_dwListStyle;
  m_dwListStyle = dwStyle;
  // Any edit is committed and the tip hidden first: they were placed for the old layout.
  EndLabelEdit(TRUE);
  KillEditTimer();
  m_pTip->Hide();
  // Only a change of the wrap bit alters row heights, e.g. old 0 and new LVS_NOLABELWRAP give a
  // nonzero XOR, so every row is measured again.
  if ((old ^ dwStyle) & LVS_NOLABELWRAP) {
    ResetItemHeights();
    RecalcLayout();
  }
  if (bRedraw) {
    RecalcLayout();
    if (HasWindow()) Invalidate(TRUE);
  }
  return TRUE;
}

BOOL SECListBaseC::SetListStyleEx(DWORD dwStyleEx, BOOL bRedraw) {
  EndLabelEdit(TRUE);
  m_pTip->Hide();
  // Only a change from off to on sizes the label column, and it does so before the new style is
  // stored.
  const bool stretchOn = !(m_dwListStyleEx & LVXS_STRETCHLABEL) && (dwStyleEx & LVXS_STRETCHLABEL);
  if (stretchOn) SizeLabelColumn();
  m_dwListStyleEx = dwStyleEx;
  if (bRedraw) {
    RecalcLayout();
    if (HasWindow()) Invalidate(TRUE);
  }
  return TRUE;
}

BOOL SECListBaseC::SetListStyles(DWORD dwStyle, DWORD dwStyleEx, BOOL bRedraw) {
  // The first setter is told not to redraw, so the list is laid out and painted once, by the
  // second.
  return SetListStyle(dwStyle, FALSE) && SetListStyleEx(dwStyleEx, bRedraw);
}

BOOL SECListBaseC::ModifyListStyle(DWORD dwRemove, DWORD dwAdd, BOOL bRedraw) {
  return SetListStyle((m_dwListStyle & ~dwRemove) | dwAdd, bRedraw);
}

BOOL SECListBaseC::ModifyListStyleEx(DWORD dwRemove, DWORD dwAdd, BOOL bRedraw) {
  return SetListStyleEx((m_dwListStyleEx & ~dwRemove) | dwAdd, bRedraw);
}

BOOL SECListBaseC::ModifyListStyles(DWORD dwRemove, DWORD dwAdd, DWORD dwRemoveEx, DWORD dwAddEx,
                                    BOOL bRedraw) {
  return ModifyListStyle(dwRemove, dwAdd, FALSE) && ModifyListStyleEx(dwRemoveEx, dwAddEx, bRedraw);
}

void SECListBaseC::SetLabelWrap(BOOL bWrap) {
  // Wrapping on means the LVS_NOLABELWRAP bit is cleared.
  if (bWrap)
    ModifyListStyle(LVS_NOLABELWRAP, 0);
  else
    ModifyListStyle(0, LVS_NOLABELWRAP);
}

void SECListBaseC::SetLabelTips(BOOL bTips) {
  if (bTips)
    ModifyListStyleEx(0, LVXS_LABELTIPS);
  else
    ModifyListStyleEx(LVXS_LABELTIPS, 0);
}

void SECListBaseC::EnableMultiSelect(BOOL bMulti) {
  // The extra selection is dropped before single selection is set, so the selection count never
  // exceeds the style.
  if (!bMulti && GetSelectedCount() > 1) DeselectAllExcept(-1);
  if (bMulti)
    ModifyListStyle(LVS_SINGLESEL, 0);
  else
    ModifyListStyle(0, LVS_SINGLESEL);
}

void SECListBaseC::ShowHeader(BOOL bShow, BOOL bSortable) {
  // Showing the header also clears LVS_NOSORTHEADER when bSortable is set; hiding sets both bits.
  if (bShow)
    ModifyListStyle(LVS_NOCOLUMNHEADER | (bSortable ? LVS_NOSORTHEADER : 0), 0);
  else
    ModifyListStyle(0, LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER);
}

// ---- Client interface ----

int SECListBaseC::GetColumnSubItem(int nCol) const {
  const SECListColumn* col = GetColumnRecord(nCol);
  // -1 for a column that does not exist.
  return col ? col->iSubItem : -1;
}

BOOL SECListBaseC::GetScrollOrigin(POINT* pt) const {
  pt->x = m_xScroll;
  pt->y = m_yScroll;
  return TRUE;
}

void SECListBaseC::GetInsideRect(RECT* rect) const {
  ::SetRectEmpty(rect);
  if (!HasWindow()) return;
  GetClientRect(rect);
  // In report view the header strip is not inside.
  if ((m_dwListStyle & LVS_TYPEMASK) == LVS_REPORT && IsHeaderVisible()) rect->top += m_cyHeader;
  // The bar's width less one is taken off: with a 17-pixel bar, right moves in by 16.
  if (m_dwScrollBars & WS_VSCROLL) rect->right -= ::GetSystemMetrics(SM_CXVSCROLL) - 1;
  if (m_dwScrollBars & WS_HSCROLL) rect->bottom -= ::GetSystemMetrics(SM_CYHSCROLL) - 1;
}

void SECListBaseC::GetClientRect(RECT* rect) const {
  if (HasWindow())
    CWnd::GetClientRect(rect);
  else
    ::SetRectEmpty(rect);
}

void SECListBaseC::ClientToScreen(RECT* rect) const {
  if (HasWindow()) CWnd::ClientToScreen(rect);
}

CWnd* SECListBaseC::CaptureMouse(BOOL bCapture) {
  // Only captures; a FALSE request or no window returns nullptr without touching the capture.
  if (!bCapture || !HasWindow()) return nullptr;
  return SetCapture();
}

BOOL SECListBaseC::IsItemSelected(int nRow) const {
  // -1 stands for no row.
  if (nRow == -1) return FALSE;
  return QueryState(nRow, LVIS_SELECTED) != 0;
}

CString SECListBaseC::GetCellText(int nRow, int nSubItem) {
  // Reads into the one shared buffer, which the next call reuses; the CString copies the text out
  // first, and a length of zero or less gives an empty string.
  const int len = GetItemText(nRow, nSubItem, m_pszTextBuffer, kSECListTextBufferSize);
  return len > 0 ? CString(m_pszTextBuffer) : CString();
}
