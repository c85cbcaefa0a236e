// Window life of the list: creation with the style split, the scroll-bar
// children, destruction, the three timers and in-place label editing.
#include "controls/list_base.h"

#include <algorithm>

#include "controls/list_edit.h"
#include "controls/list_tip.h"
#include "platform/ui/cdc.h"
#include "platform/ui/typed_text.h"

namespace {
// Width of the single headerless column that OnCreate inserts when the list is not in report view.
constexpr int kWindowLabelColumnWidth = 20;
// How far the editor reaches left of the label, clamped at 0; FitEditToText also adds it past the
// cell's right edge.
constexpr int kWindowEditLeft = 4;
// Extra width given to the editor beyond the label, or beyond the text plus its room in
// FitEditToText.
constexpr int kWindowEditGrow = 10;
constexpr int kWindowEditTextRoom = 8;  // the editor's borders and margins around its text
// Row-drag auto-scroll only happens when the list holds at least this many items.
constexpr int kWindowMinAutoScrollRows = 3;
// Base editor style; EditLabel adds ES_AUTOHSCROLL and ES_WANTRETURN under LVS_NOLABELWRAP,
// otherwise ES_AUTOVSCROLL.
constexpr DWORD kWindowEditStyle = WS_CHILD | WS_BORDER | ES_MULTILINE;
}  // namespace

// ---- Creation ----

BOOL SECListBaseC::Create(DWORD dwStyle, DWORD dwExStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                          LPVOID lpParam) {
  // The RECT becomes position and size, and the control ID travels in the HMENU slot, as it does
  // for child windows.
  return CreateEx(dwExStyle, nullptr, nullptr, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL SECListBaseC::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return Create(dwStyle, 0, rect, pParentWnd, nID, lpParam);
}

// The class name, window name and last pointer are ignored; this overload forwards with no
// extended style and a null creation parameter.
BOOL SECListBaseC::Create(LPCSTR, LPCSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                          void*) {
  return Create(dwStyle, 0, rect, pParentWnd, nID, nullptr);
}

BOOL SECListBaseC::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                            int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                            LPVOID lpParam) {
  CREATESTRUCT cs{};
  cs.dwExStyle = dwExStyle;
  cs.style = static_cast<LONG>(dwStyle);
  // Only the styles as SplitCreateStyles leaves them in cs, not the caller's raw values, reach the
  // window.
  SplitCreateStyles(&cs);
  return CWnd::CreateEx(cs.dwExStyle, lpszClassName, lpszWindowName, static_cast<DWORD>(cs.style), x, y,
                        nWidth, nHeight, hWndParent, nIDorHMenu, lpParam);
}

// Swaps a dialog placeholder for the list: its style plus WS_BORDER, its extended style, its
// position and its ID are reused. Returns FALSE when there is no parent or no item with that ID.
BOOL SECListBaseC::ReplaceDlgItem(UINT nID, CWnd* pParentWnd) {
  CWnd* old = pParentWnd ? pParentWnd->GetDlgItem(static_cast<int>(nID)) : nullptr;
  if (old == nullptr) return FALSE;
  const DWORD style = old->GetStyle() | WS_BORDER;
  const DWORD exStyle = old->GetExStyle();
  CRect rect;
  old->GetWindowRect(&rect);
  // GetWindowRect gives screen coordinates; Create needs the parent's client coordinates.
  pParentWnd->ScreenToClient(&rect);
  // The placeholder is gone from here on, so a failed Create leaves the dialog with neither
  // control.
  old->DestroyWindow();
  return Create(style, exStyle, rect, pParentWnd, nID, nullptr);
}

int SECListBaseC::OnCreate(LPCREATESTRUCT lpcs) {
  // Default performs the window's default creation; its -1 aborts creation before any of the
  // list's own setup runs.
  if (Default() == -1) return -1;
  // Type-ahead takes typed letters whole (as UTF-8), whatever their script.
  plat::SetTypedText(m_hWnd, plat::TypedText::kUtf8);
  m_hDividerCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kSECListDividerCursorId));
  // When the resource cursor is not found, the system's west-east sizing cursor is used instead.
  if (m_hDividerCursor == nullptr) m_hDividerCursor = ::LoadCursor(nullptr, IDC_SIZEWE);
  // Outside report view the header is hidden and one column 0 is inserted, so item text still has
  // a column.
  if ((m_dwListStyle & LVS_TYPEMASK) != LVS_REPORT) {
    ModifyListStyle(0, LVS_NOCOLUMNHEADER, FALSE);
    InsertColumn(0, "", LVCFMT_LEFT, kWindowLabelColumnWidth, 0, 0, TRUE);
  }
  return 0;
}

void SECListBaseC::OnDestroy() {
  // All three timers are stopped before the items and columns they act on are deleted below.
  KillScrollTimer();
  KillEditTimer();
  if (m_nTypeAheadTimer) KillTimer(m_nTypeAheadTimer);
  m_nTypeAheadTimer = 0;
  // Image lists are deleted only without LVS_SHAREIMAGELISTS; each slot is nulled so no later pass
  // deletes a freed list.
  if (!HasListStyle(LVS_SHAREIMAGELISTS))
    for (CImageList*& list : m_imageLists) {
      delete list;
      list = nullptr;
    }
  if (m_pTip->GetSafeHwnd()) m_pTip->DestroyWindow();
  if (m_pEdit->GetSafeHwnd()) m_pEdit->DestroyWindow();
  // Cleared so that code running during the teardown below sees no edit in progress.
  m_nEditIndex = -1;
  DeleteAllItems();
  DeleteAllColumns();
  m_offscreenBitmap.DeleteObject();
  CWnd::OnDestroy();
}

CScrollBar* SECListBaseC::GetScrollBarCtrl(int nBar) const {
  // Every bar value other than SB_HORZ maps to the vertical bar; null comes back until that bar's
  // window exists.
  const CScrollBar& bar = nBar == SB_HORZ ? m_horzBar : m_vertBar;
  return HasWindow() && bar.GetSafeHwnd() ? const_cast<CScrollBar*>(&bar) : nullptr;
}

BOOL SECListBaseC::CreateScrollBarCtrl(DWORD dwStyle, UINT nID) {
  if (!HasWindow()) return FALSE;
  // Every ID other than kSECListHScrollId creates the vertical bar; an existing bar is kept and
  // reported as success.
  CScrollBar& bar = nID == kSECListHScrollId ? m_horzBar : m_vertBar;
  if (bar.GetSafeHwnd()) return TRUE;
  return bar.Create(dwStyle | WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, nID);
}

CEdit* SECListBaseC::GetEditControl() const { return m_pEdit; }

// ---- Timers ----

UINT_PTR SECListBaseC::StartScrollTimer(UINT nPeriod) {
  // Any running scroll timer is stopped first. A zero period or no window returns only whether
  // that kill succeeded; otherwise SetTimer's result is returned, which is 0 on failure.
  const BOOL killed = KillScrollTimer();
  if (nPeriod == 0 || !HasWindow()) return killed;
  m_nScrollTimer = SetTimer(kSECListScrollTimer, nPeriod, nullptr);
  return m_nScrollTimer;
}

BOOL SECListBaseC::KillScrollTimer() {
  BOOL killed = FALSE;
  if (m_nScrollTimer && HasWindow()) killed = KillTimer(m_nScrollTimer);
  m_nScrollTimer = 0;
  return killed;
}

// Returns TRUE whether or not a timer was running.
BOOL SECListBaseC::KillEditTimer() {
  if (m_nEditTimer && HasWindow()) KillTimer(m_nEditTimer);
  m_nEditTimer = 0;
  return TRUE;
}

void SECListBaseC::OnTimer(UINT_PTR nIDEvent) {
  // The edit timer fires once: it is killed, and the edit starts only if the row that armed it
  // still has the focus.
  if (nIDEvent == m_nEditTimer && m_nEditTimer != 0) {
    KillEditTimer();
    if (m_nPendingEdit != -1 && m_nPendingEdit == m_nFocusIndex) EditLabel(m_nPendingEdit, m_nCurColumn);
  } else if (nIDEvent == kSECListScrollTimer && m_bRowDrag) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    UINT flags = 0;
    int col = -1;
    const int row = HitTest(pt.x, pt.y, &flags, &col);
    if (row != -1 && (flags & kSECListHitRow) && GetItemCount() >= kWindowMinAutoScrollRows) {
      const int last = GetLastFullyVisibleIndex(FALSE);
      if (m_nTopIndex > 0 && row <= m_nTopIndex) {
        SetDropHilightIndex(-1);
        ScrollRows(-1, FALSE);
      } else if (row >= last && last != GetItemCount() - 1) {
        SetDropHilightIndex(-1);
        ScrollRows(1, FALSE);
      }
    }
  } else if (nIDEvent == m_nTypeAheadTimer && m_nTypeAheadTimer != 0) {
    const UINT both = kSECTypeAheadActive | kSECTypeAheadKeyed;
    if ((m_nTypeAheadFlags & both) == both) {
      m_nTypeAheadFlags &= ~kSECTypeAheadKeyed;
    } else {
      KillTimer(m_nTypeAheadTimer);
      m_nTypeAheadTimer = 0;
      // The &= keeps only the bits that kSECTypeAheadOff has set.
      m_nTypeAheadFlags &= kSECTypeAheadOff;
      m_strTypeAhead.Empty();
    }
  }
  // Default runs for every timer ID, including IDs not handled here.
  Default();
}

// ---- Label editing ----

CEdit* SECListBaseC::EditLabel(int nRow, int nCol) {
  // Null when an editor already exists, there is no window, or the row is invalid.
  if (m_pEdit->GetSafeHwnd() || !HasWindow() || !IsValidRow(nRow)) return nullptr;
  m_pTip->Hide();
  if (m_nEditIndex != -1) EndLabelEdit(TRUE);
  // A column with no record edits sub-item 0.
  const SECListColumn* col = GetColumnRecord(nCol);
  const int sub = col ? col->iSubItem : 0;
  m_nPendingEdit = -1;
  m_nEditIndex = nRow;
  m_nEditColumn = nCol;
  CRect label;
  if (!GetCellRect(nRow, nCol, &label, kSECListRectLabel)) {
    m_nEditIndex = -1;
    return nullptr;
  }
  const int width = label.Width();
  // The width is taken before left moves. With label left 2 and width 50, the editor spans 0 to 60
  // before it is clipped to the inside rectangle.
  label.left = std::max(static_cast<int>(label.left) - kWindowEditLeft, 0);
  label.top -= 1;
  label.bottom += 1;
  label.right = label.left + width + kWindowEditGrow;
  CRect inside;
  GetInsideRect(&inside);
  label.right = std::min(label.right, inside.right);
  // Under LVS_NOLABELWRAP the text scrolls sideways and Return goes into the text; otherwise it
  // wraps and scrolls down.
  DWORD style =
      kWindowEditStyle | (HasListStyle(LVS_NOLABELWRAP) ? ES_AUTOHSCROLL | ES_WANTRETURN : ES_AUTOVSCROLL);
  if (!m_pEdit->Create(style, label, this, kSECListEditId)) {
    m_nEditIndex = -1;
    return nullptr;
  }
  // Zero tab stops restores the edit control's default tab stops.
  m_pEdit->SendMessage(EM_SETTABSTOPS, 0, 0);
  BOOL deleteDC = FALSE;
  // The paint context only serves PrepareCell, which supplies the cell's font; the DC is deleted
  // afterwards only when GetControlDC reports that it made one.
  CDC* dc = GetControlDC(&deleteDC);
  SECListPaintContext* context = CreatePaintContext(dc);
  m_pEdit->SetWindowText(GetCellText(nRow, sub));
  context->lvi.iItem = nRow;
  context->lvi.state = 0;
  context->lvi.iSubItem = sub;
  context->pItem = m_items[static_cast<size_t>(nRow)];
  PrepareCell(context);
  m_pEdit->SetFont(context->pFont, TRUE);
  FitEditToText();
  m_pEdit->SendMessage(EM_SETSEL, 0, -1);
  m_pEdit->SendMessage(EM_SCROLLCARET, 0, 0);
  // A 1 from the begin notification cancels the edit: the editor is destroyed unseen. Otherwise it
  // is shown and focused, and its starting text is saved for EndLabelEdit to restore.
  if (NotifyBeginLabelEdit(nRow, sub) == 1) {
    m_pEdit->DestroyWindow();
    m_nEditIndex = -1;
    m_nPendingEdit = -1;
  } else {
    m_pEdit->ShowWindow(SW_SHOW);
    m_pEdit->SetFocus();
    m_pEdit->GetWindowText(m_strSavedLabel);
    UpdateItem(m_nEditIndex, FALSE, TRUE, FALSE, FALSE);
  }
  // Cleared here so that the next EndLabelEdit can proceed.
  m_bEndingEdit = FALSE;
  delete context;
  if (deleteDC) delete dc;
  // Null when the begin notification cancelled the edit.
  return m_pEdit->GetSafeHwnd() ? m_pEdit : nullptr;
}

BOOL SECListBaseC::EndLabelEdit(BOOL bCommit) {
  // m_bEndingEdit is set before the editor is destroyed, so a nested call, such as OnEditKillFocus
  // when the editor loses focus, returns FALSE.
  if (m_pEdit->GetSafeHwnd() == nullptr || m_bEndingEdit) return FALSE;
  m_bEndingEdit = TRUE;
  CString text;
  // The text must be read before the editor window is gone.
  m_pEdit->GetWindowText(text);
  m_pEdit->DestroyWindow();
  const int sub = std::max(GetColumnSubItem(m_nEditColumn), 0);
  const int row = m_nEditIndex;
  // Cleared before the notification, so its handlers see no edit in progress.
  m_nEditIndex = -1;
  // bCommit is only passed along; the notification's answer decides whether the new text stays or
  // the saved label is restored.
  if (NotifyEndLabelEdit(row, sub, &text, bCommit)) {
    SetItemText(row, sub, text);
    OnEndLabelEdit(row, sub);
  } else {
    SetItemText(row, sub, m_strSavedLabel);
  }
  // New text can change row heights, so layout is redone and the whole control repainted.
  RecalcLayout();
  if (HasWindow()) Invalidate(TRUE);
  return TRUE;
}

// Moves the edit nStep columns within the row. With 3 columns, col 1 and step 1 gives 2; col 2 and
// step 1 gives 3, which fails and leaves the editor open. A change is committed only if the text
// differs from the saved label.
BOOL SECListBaseC::EditNextCell(int nStep) {
  const int row = m_nEditIndex;
  const int next = m_nEditColumn + nStep;
  if (row < 0 || next < 0 || next >= GetColumnCount() || m_pEdit->GetSafeHwnd() == nullptr) return FALSE;
  CString text;
  m_pEdit->GetWindowText(text);
  EndLabelEdit(text != m_strSavedLabel ? TRUE : FALSE);
  // Checked again because EndLabelEdit's notification and text update run other code first.
  if (!IsValidRow(row)) return FALSE;
  m_nCurColumn = next;
  return EditLabel(row, next) != nullptr;
}

// Runs as the user types: the cell takes the text and its row is measured again. Layout and the
// row are redrawn only when the label's height changes, then the editor is refit.
void SECListBaseC::OnEditUpdate() {
  if (m_nEditIndex == -1 || m_pEdit->GetSafeHwnd() == nullptr) return;
  CRect before;
  GetCellRect(m_nEditIndex, m_nEditColumn, &before, kSECListRectLabel);
  CString text;
  m_pEdit->GetWindowText(text);
  const int sub = std::max(GetColumnSubItem(m_nEditColumn), 0);
  const int row = m_nEditIndex;
  m_nEditIndex = -1;  // the cell takes the text without a redraw under the edit
  SetItemText(row, sub, text);
  m_nEditIndex = row;
  MarkForMeasure(m_items[static_cast<size_t>(row)]);
  MeasureRow(row);
  CRect after;
  GetCellRect(row, m_nEditColumn, &after, kSECListRectLabel);
  if (after.Height() != before.Height()) {
    RecalcLayout();
    UpdateItem(row, FALSE, TRUE, TRUE, FALSE);
  }
  FitEditToText();
}

// Sizes the editor to cover both the cell and its text. With a cell spanning 10 to 60 and text 80
// wide, left is 6 and right is max(64, 94) + 10 = 104. Right is then clipped to the column's right
// edge, or to the inside rectangle when there is one column.
void SECListBaseC::FitEditToText() {
  CRect cell;
  if (m_nEditIndex == -1 || !m_pEdit->GetSafeHwnd() ||
      !GetCellRect(m_nEditIndex, m_nEditColumn, &cell, kSECListRectLabel))
    return;
  CString text;
  m_pEdit->GetWindowText(text);
  int textWidth = 0;
  {
    // The editor's font is selected, so the measured width matches what the editor shows; the old
    // font is put back before the DC is released.
    CClientDC dc(m_pEdit);
    CFont* old = dc.SelectObject(m_pEdit->GetFont());
    textWidth = dc.GetTextExtent(text).cx;
    if (old) dc.SelectObject(old);
  }
  // The cell's measured label may be narrower than the text (a text the
  // list asks for as it paints): the text's own width counts too.
  const int left = std::max(static_cast<int>(cell.left) - kWindowEditLeft, 0);
  int right =
      std::max(static_cast<int>(cell.right) + kWindowEditLeft, left + textWidth + kWindowEditTextRoom) +
      kWindowEditGrow;
  CRect inside;
  GetInsideRect(&inside);
  right =
      std::min(right, GetColumnCount() > 1 ? GetColumnRight(m_nEditColumn) : static_cast<int>(inside.right));
  // The width is clamped at 0; the editor is one pixel taller than the cell on each side.
  m_pEdit->SetWindowPos(nullptr, left, cell.top - 1, std::max(right - left, 0), cell.Height() + 2,
                        SWP_NOZORDER | SWP_NOACTIVATE);
}

// Losing focus commits the edit; a nested call during EndLabelEdit returns at once.
void SECListBaseC::OnEditKillFocus() { EndLabelEdit(TRUE); }
