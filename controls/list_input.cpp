// Mouse and keyboard input of the list: the selection rule shared by mouse
// and keys, press classification, drag detection, label-edit arming, the
// key table, wheel scrolling and type-ahead search.
#include "controls/list_base.h"

#include "controls/list_edit.h"
#include "controls/list_tip.h"
#include "platform/ui/dialog.h"
#include "platform/ui/typed_text.h"

namespace {
constexpr UINT kInputKeyHitFlags = 0x46;  // what a key press counts as hitting
// The keyboard and type-ahead selection paths (SelectAndShow, KeyToEnd, the page keys and OnChar)
// pass this value to SelectItemByInput as their hit flags.
constexpr int kInputRowDragSlop = 3;
// A pressed header column starts a header drag after moving more than 1 px, so a 2 px move is
// enough.
constexpr int kInputHeaderDragSlop = 1;
// OnMouseWheel adds up deltas and scrolls one row for each whole multiple of this value.
constexpr int kInputWheelNotch = 120;
// This is the horizontal scroll amount for each notch, used only when the list has no vertical bar
// but has a horizontal one.
constexpr int kInputWheelHorzStep = 15;
// This is the height added below the header within which a dragged header column still tracks a
// drop position.
constexpr int kInputDropBandExtra = 30;
// The low word is HTCLIENT and the high word is the mouse message, packed the way WM_SETCURSOR's
// lParam is laid out.
constexpr LPARAM kInputRButtonSetCursor = MAKELPARAM(HTCLIENT, WM_RBUTTONDOWN);
// The key table maps this key to KeyExpand, alongside VK_RIGHT and VK_ADD.
constexpr UINT kInputVkOemPlus = 0xBB;
// The key table maps this key to KeyCollapse, alongside VK_LEFT and VK_SUBTRACT.
constexpr UINT kInputVkOemMinus = 0xBD;
}  // namespace

// ---- The selection rule ----

BOOL SECListBaseC::SelectItemByInput(int nRow, UINT nHitFlags, UINT nKeyFlags, BOOL bByMouse) {
  // The remembered click row is cleared on every call, whichever branch follows.
  m_nClickRow = -1;
  // The old focus is kept so that OnSelChanging and OnSelChanged receive it even after
  // SetFocusItem has moved the focus to nRow.
  const int focus = m_nFocusIndex;
  const bool shift = (nKeyFlags & MK_SHIFT) != 0;
  const bool ctrl = (nKeyFlags & MK_CONTROL) != 0;
  // Shift and Ctrl extend the selection only in a multi-select list. Otherwise the else branch
  // replaces the selection.
  if (IsMultiSelect() && (shift || ctrl)) {
    // While m_bClickSelect holds an earlier veto from OnSelChanging, modifier input changes
    // nothing and is reported as handled.
    if (m_bClickSelect) return TRUE;
    if (ctrl && !shift) {
      m_pTip->Hide();
      // Ctrl with a key moves only the focus and leaves the selection alone, so Ctrl+Down walks
      // the rows without selecting them.
      if (!bByMouse) {
        SetFocusIndex(nRow);
        return TRUE;
      }
      // A nonzero OnSelChanging vetoes the change. The veto is stored and FALSE is returned, so
      // the caller skips OnInputSelect.
      m_bClickSelect = OnSelChanging(nRow, focus, bByMouse);
      if (m_bClickSelect) return FALSE;
      SetFocusItem(nRow, !IsItemSelected(nRow));
    } else {
      // Shift needs an anchor. With no anchor, or when the target already has the focus, nothing
      // changes.
      if (m_nAnchor == -1 || nRow == focus) return TRUE;
      m_bClickSelect = OnSelChanging(nRow, focus, bByMouse);
      if (m_bClickSelect) return FALSE;
      // The anchor is saved because SetFocusItem resets m_nAnchor to the new focus. With anchor 2,
      // Shift+Down selects 2..3; restoring the anchor lets a second Shift+Down select 2..4 rather
      // than 3..4.
      const int anchor = m_nAnchor;
      m_pTip->Hide();
      DeselectAllExcept(-1);
      SelectRange(anchor, nRow, TRUE);
      SetFocusItem(nRow, TRUE);
      m_nAnchor = anchor;
      UpdateItems(anchor, nRow);
    }
  } else {
    const bool selected = IsItemSelected(nRow);
    // Pressing the selected focus row, or any row of a multi-row selection, keeps the selection so
    // a drag can carry it. OnLButtonUp collapses it when the press ends without a drag.
    if (nRow == focus && selected) return TRUE;
    if (selected && GetSelectedCount() > 1) return TRUE;
    // A right press on a selected row moves only the focus and keeps the previous anchor.
    if ((nKeyFlags & MK_RBUTTON) && selected) {
      m_pTip->Hide();
      const int anchor = m_nAnchor;
      SetFocusIndex(nRow);
      m_nAnchor = anchor;
      return TRUE;
    }
    // Unlike the modifier branch, a veto here is not stored in m_bClickSelect.
    if (OnSelChanging(nRow, focus, bByMouse)) return FALSE;
    m_pTip->Hide();
    // The result is a single selection: every other row is cleared, then nRow is focused and
    // selected.
    DeselectAllExcept(nRow);
    SetFocusItem(nRow, TRUE);
  }
  // This point is reached only after one of the paths above has changed the selection or the
  // focus.
  OnSelChanged(nRow, focus, bByMouse);
  return TRUE;
}

// The hit flags decide whether a press selects at once and whether it may become a drag. Each
// output is written only when a branch applies, so callers set both to FALSE first.
void SECListBaseC::PrepareClickSelection(const POINT* pt, int nRow, UINT nHitFlags, BOOL* pbDragPending,
                                         BOOL* pbSelectNow) {
  if (nHitFlags & (LVHT_ONITEMICON | LVHT_ONITEMLABEL)) {
    *pbDragPending = *pbSelectNow = TRUE;
  } else if (HasListStyleEx(LVXS_HEADERDRAGDROP) && (nHitFlags & kSECListHitHeader)) {
    *pbDragPending = nRow > 0;
  } else if ((nHitFlags & kSECListHitRow) && !(nHitFlags & LVHT_ONITEMSTATEICON)) {
    // With full-row select, a press anywhere on the row selects it. Otherwise a press left of the
    // label counts only at or past the icon's right edge: with the icon ending at x 20, a press at
    // x 25 selects and one at x 15 does not.
    if (HasListStyleEx(LVXS_FULLROWSELECT)) {
      *pbSelectNow = TRUE;
    } else if (nHitFlags & kSECListHitLeftOfLabel) {
      CRect icon;
      *pbSelectNow = GetItemRect(nRow, &icon, kSECListRectIcon) && pt->x >= icon.right;
    }
    *pbDragPending = *pbSelectNow;
  }
}

// ---- Mouse ----

void SECListBaseC::OnLButtonDown(UINT nFlags, CPoint point) {
  // Focus is taken first so that the keyboard follows the clicked list.
  if (::GetFocus() != m_hWnd) SetFocus();
  UINT hit = 0;
  int col = -1;
  const int row = HitTest(point.x, point.y, &hit, &col);
  // The flag is reset here because PrepareClickSelection leaves it untouched when no branch
  // applies.
  m_bDragPending = FALSE;
  BOOL selectNow = FALSE;
  // The pressed column is remembered for F2 label edits and for the edit-arming test on button
  // release.
  m_nCurColumn = col;
  // A press on a divider resizes column col unless col is the last column. FinishColumnResize
  // applies whatever TrackColumnResize returns.
  if ((hit & kSECListHitDivider) && col + 1 < GetColumnCount()) {
    FinishColumnResize(col, TrackColumnResize(point.x, point.y, col));
  } else {
    PrepareClickSelection(&point, row, hit, &m_bDragPending, &selectNow);
    // In a sortable header the pressed item is drawn down and the mouse is captured, so the
    // release still arrives here. OnMouseMove cancels the press if the pointer leaves the header,
    // and OnLButtonUp turns it into a column click.
    if (!HasListStyle(LVS_NOSORTHEADER) && (hit & kSECListHitHeader)) {
      m_nPressedColumn = col;
      DrawHeaderItem(col, TRUE);
      SetCapture();
    }
    // OnInputSelect runs only when SelectItemByInput returns TRUE, that is, when no veto occurred.
    if (selectNow && SelectItemByInput(row, hit, nFlags, TRUE)) OnInputSelect(row, TRUE);
    // A press that selects elsewhere disarms a pending label edit.
    if (m_nPendingEdit != -1 && m_nPendingEdit != row) m_nPendingEdit = -1;
  }
  // The press point is the origin for both drag-slop tests in OnMouseMove and the start point
  // passed to BeginRightDrag.
  m_ptButtonDown = point;
  m_pTip->Refresh();
  m_bRowDrag = FALSE;
  m_bHeaderDrag = FALSE;
  m_nClickRow = -1;
  Default();
}

// Once a row drag has begun without a header drag, moves are not processed here.
void SECListBaseC::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_bRowDrag && !m_bHeaderDrag) return;
  UINT hit = 0;
  int col = -1;
  const int row = HitTest(point.x, point.y, &hit, &col);
  // Hovering a divider sets the flag that OnSetCursor reads, and it also blocks a row drag from
  // starting.
  m_bSpecialCursor = (hit & kSECListHitDivider) != 0;
  // Leaving the header while a column is pressed cancels the press. Capture is released and the
  // item is redrawn up, and with m_nPressedColumn at -1 no column click follows on release.
  if (!HasListStyle(LVS_NOSORTHEADER) && !(hit & kSECListHitHeader) && m_nPressedColumn >= 0 &&
      !m_bHeaderDrag) {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    DrawHeaderItem(m_nPressedColumn, FALSE);
    m_bDragPending = FALSE;
    m_nPressedColumn = -1;
  }
  const bool button = (nFlags & (MK_LBUTTON | MK_RBUTTON)) != 0;
  // A row drag needs a focused row, a drag-candidate press, the pointer off the header and
  // dividers, a button still down, and a move past the slop. A press at (100,50) moved to (100,54)
  // gives dy 4 > 3, so the drag starts.
  if (m_nFocusIndex != -1 && m_bDragPending && !(hit & kSECListHitHeader) && !m_bSpecialCursor && button &&
      (std::abs(point.x - m_ptButtonDown.x) > kInputRowDragSlop ||
       std::abs(point.y - m_ptButtonDown.y) > kInputRowDragSlop)) {
    m_bRowDrag = TRUE;
    m_bDragPending = FALSE;
  }
  // Only a column above 0 can be dragged. The image is made once, with its hotspot at the
  // pointer's offset into the column: a column left of 80 and a pointer x of 130 give 50.
  if (m_nPressedColumn > 0 && m_bDragPending && (nFlags & MK_LBUTTON) &&
      (std::abs(point.x - m_ptButtonDown.x) > kInputHeaderDragSlop ||
       std::abs(point.y - m_ptButtonDown.y) > kInputHeaderDragSlop)) {
    m_bDragPending = FALSE;
    m_bHeaderDrag = TRUE;
    if (m_pHeaderDragImage == nullptr) {
      m_pHeaderDragImage = CreateHeaderDragImage(m_nPressedColumn);
      CImageList::DragShowNolock(TRUE);
      if (m_pHeaderDragImage)
        m_pHeaderDragImage->BeginDrag(0, CPoint(point.x - GetColumnLeft(m_nPressedColumn), 0));
    }
  }
  if (m_bHeaderDrag && (nFlags & MK_LBUTTON)) {
    CRect inside;
    GetInsideRect(&inside);
    // The image follows only the pointer's x at y 0 inside this band. When DrawDropMarker changes
    // m_nDropColumn, the image is hidden while the old drop column repaints, then shown again.
    const CRect band(0, 0, inside.right, m_cyHeader + kInputDropBandExtra);
    if (band.PtInRect(point)) {
      CImageList::DragEnter(this, CPoint(point.x, 0));
      CImageList::DragMove(CPoint(point.x, 0));
      const int oldDrop = m_nDropColumn;
      DrawDropMarker(point.x, point.y, col);
      if (oldDrop != m_nDropColumn) {
        CImageList::DragLeave(this);
        RedrawDropColumn(oldDrop);
        CImageList::DragEnter(this, CPoint(point.x, 0));
      }
    } else if (CImageList::DragLeave(this)) {
      RedrawDropColumn(m_nDropColumn);
    }
  }
  // Label tips appear only with both styles set. They are hidden during either drag and over the
  // row being edited.
  if (HasListStyleEx(LVXS_LABELTIPS) && HasListStyle(LVS_NOLABELWRAP)) {
    if (!m_bRowDrag && !m_bHeaderDrag && row != m_nEditIndex)
      m_pTip->Show(hit, row, col, point.x, point.y);
    else
      m_pTip->Hide();
  }
  // During a row drag each move hands over to BeginDrag, or to BeginRightDrag from the press point
  // when the left button is not down.
  if (m_bRowDrag) {
    if (nFlags & MK_LBUTTON)
      BeginDrag();
    else
      BeginRightDrag(m_nFocusIndex, m_ptButtonDown.x, m_ptButtonDown.y);
  }
  Default();
}

// The image is ended and freed, the drop marker erased and capture released before the column
// moves. Dropping on the pressed column or the one after it means the same position, so no move
// happens: pressed 2 with drop 3 stays, drop 4 moves.
void SECListBaseC::EndHeaderDrag() {
  m_bHeaderDrag = FALSE;
  CImageList::EndDrag();
  delete m_pHeaderDragImage;
  m_pHeaderDragImage = nullptr;
  RedrawDropColumn(m_nDropColumn);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  DrawHeaderItem(m_nPressedColumn, FALSE);
  if (m_nDropColumn != m_nPressedColumn && m_nDropColumn != m_nPressedColumn + 1 && m_nDropColumn != -1)
    MoveColumn(m_nPressedColumn, m_nDropColumn, TRUE);
  m_nPressedColumn = -1;
  m_nDropColumn = -1;
}

// Releasing after a row or header drag ends here, so no NM_CLICK is sent.
void SECListBaseC::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bDragPending = FALSE;
  if (m_bRowDrag) {
    m_bRowDrag = FALSE;
    return;
  }
  if (m_bHeaderDrag) {
    EndHeaderDrag();
    return;
  }
  // A header press that ends without leaving the header becomes a column click.
  if (!HasListStyle(LVS_NOSORTHEADER) && m_nPressedColumn >= 0) {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    DrawHeaderItem(m_nPressedColumn, FALSE);
    NotifyColumnClick(m_nPressedColumn);
    m_nPressedColumn = -1;
  }
  UINT hit = 0;
  int col = -1;
  const int row = HitTest(point.x, point.y, &hit, &col);
  // This releases the selection that SelectItemByInput kept on press. DeselectAllExcept(-1) clears
  // every row first, so SelectItemByInput sees the row unselected and makes it the only selection.
  if (row != -1 && (hit & kSECListHitRow) && IsItemSelected(row) && GetSelectedCount() > 1 &&
      !(nFlags & (MK_SHIFT | MK_CONTROL))) {
    DeselectAllExcept(-1);
    SelectItemByInput(row, hit, nFlags, TRUE);
  }
  // This repeats PrepareClickSelection's select-now test for the release point.
  auto onLabelArea = [&] {
    if (hit & (LVHT_ONITEMICON | LVHT_ONITEMLABEL)) return true;
    if (!(hit & kSECListHitRow)) return false;
    if (HasListStyleEx(LVXS_FULLROWSELECT)) return true;
    CRect icon;
    return (hit & kSECListHitLeftOfLabel) && GetItemRect(row, &icon, kSECListRectIcon) &&
           icon.right <= point.x;
  };
  // A second click on the label area of the row armed by the previous release restarts the edit
  // timer. A double click kills that timer in OnLButtonDblClk.
  if (onLabelArea() && m_nPendingEdit == row && row != -1) {
    KillEditTimer();
    m_nEditTimer = SetTimer(kSECListEditTimer, kSECListEditDelayMs, nullptr);
  }
  // The row is armed when labels are editable, the row is selected after this release, and either
  // the label was hit or, with full-row select, both press and release were in a column of 1 or
  // more.
  const bool armed = HasListStyle(LVS_EDITLABELS) && row != -1 && IsItemSelected(row) &&
                     ((hit & LVHT_ONITEMLABEL) || (HasListStyleEx(LVXS_FULLROWSELECT) &&
                                                   (hit & kSECListHitRow) && m_nCurColumn >= 1 && col >= 1));
  m_nPendingEdit = armed ? row : -1;
  Default();
  Notify(NM_CLICK);
}

// A double click disarms the pending edit and its timer, so it does not also open the editor.
void SECListBaseC::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (m_nPendingEdit != -1) {
    m_nPendingEdit = -1;
    KillEditTimer();
  }
  Default();
  Notify(NM_DBLCLK);
}

void SECListBaseC::OnRButtonDown(UINT nFlags, CPoint point) {
  // While the tip is visible, a right press first sends the list WM_SETCURSOR carrying the main
  // window's handle (or null without one) and the packed lParam above.
  if (m_pTip->GetSafeHwnd() && m_pTip->IsWindowVisible()) {
    CWnd* main = AfxGetMainWnd();
    SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(main ? main->GetSafeHwnd() : nullptr),
                kInputRButtonSetCursor);
  }
  SetFocus();
  UINT hit = 0;
  int col = -1;
  const int row = HitTest(point.x, point.y, &hit, &col);
  m_bDragPending = FALSE;
  // A right press on a divider neither selects nor arms a drag. Elsewhere it is classified like a
  // left press, which lets OnMouseMove start a right drag.
  if (!(hit & kSECListHitDivider)) {
    BOOL selectNow = FALSE;
    PrepareClickSelection(&point, row, hit, &m_bDragPending, &selectNow);
    if (selectNow && SelectItemByInput(row, hit, nFlags, TRUE)) OnInputSelect(row, TRUE);
  }
  m_ptButtonDown = point;
  m_pTip->Refresh();
  m_bRowDrag = FALSE;
  Default();
}

// A right release that ends a row drag returns early, so no NM_RCLICK is sent.
void SECListBaseC::OnRButtonUp(UINT nFlags, CPoint point) {
  m_bDragPending = FALSE;
  if (m_bRowDrag) {
    m_bRowDrag = FALSE;
    return;
  }
  m_pTip->Refresh();
  Default();
  Notify(NM_RCLICK);
}

BOOL SECListBaseC::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // Over a divider the divider cursor is set and default handling is skipped, so the cursor is not
  // replaced.
  if (nHitTest == HTCLIENT && pWnd == this && m_bSpecialCursor) {
    ::SetCursor(m_hDividerCursor);
    return FALSE;
  }
  return static_cast<BOOL>(Default());
}

void SECListBaseC::OnCancelMode() { m_pTip->Hide(); }

// ---- Focus and enabling ----

void SECListBaseC::OnSetFocus(CWnd* pOldWnd) {
  Default();
  // A single-select list with a focus row repaints only that row; otherwise the whole client area
  // is invalidated.
  if (HasListStyle(LVS_SINGLESEL) && m_nFocusIndex != -1)
    UpdateItem(m_nFocusIndex, TRUE, FALSE, FALSE, FALSE);
  else
    Invalidate(TRUE);
  Notify(NM_SETFOCUS);
}

void SECListBaseC::OnKillFocus(CWnd* pNewWnd) {
  // Focus moving into the label editor keeps the edit open and changes nothing else. Any other
  // focus loss ends an open edit with TRUE before repainting.
  if (pNewWnd != nullptr && pNewWnd->GetSafeHwnd() == m_pEdit->GetSafeHwnd() && m_pEdit->GetSafeHwnd())
    return;
  if (m_pEdit->GetSafeHwnd()) EndLabelEdit(TRUE);
  if (HasListStyle(LVS_SINGLESEL) && m_nFocusIndex != -1)
    UpdateItem(m_nFocusIndex, FALSE, FALSE, FALSE, FALSE);
  else
    Invalidate(TRUE);
  Notify(NM_KILLFOCUS);
}

void SECListBaseC::OnEnable(BOOL bEnable) {
  if (!bEnable) m_pTip->Hide();
  Invalidate(TRUE);
}

// ---- Wheel ----

BOOL SECListBaseC::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  // Small deltas add up until they reach a notch, so two deltas of 60 scroll one row on the
  // second. Any remainder past whole notches is dropped when the sum resets: 180 scrolls one row
  // and loses 60.
  m_nWheelDelta += zDelta;
  const int lines = m_nWheelDelta / kInputWheelNotch;
  if (lines != 0) {
    m_pTip->Hide();
    if (m_dwScrollBars & WS_VSCROLL) {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_ALL;
      // Without a bar control the info stays zeroed, so nPos 0 never allows scrolling up.
      if (CScrollBar* bar = GetScrollBarCtrl(SB_VERT)) bar->GetScrollInfo(&info, SIF_ALL);
      // A positive delta scrolls up through ScrollRows(-lines), and only off the top. Scrolling
      // down stops at the end: with nPos 90, nPage 10 and nMax 99, 100 < 100 is false and nothing
      // scrolls.
      const bool up = lines > 0 && info.nPos > 0;
      const bool down = lines < 0 && info.nPos + static_cast<int>(info.nPage) < info.nMax + 1;
      if (up || down) ScrollRows(-lines, FALSE);
    } else if (m_dwScrollBars & WS_HSCROLL) {
      // With only a horizontal bar, one notch up scrolls by 15.
      ScrollHorz(lines * kInputWheelHorzStep);
    }
    m_nWheelDelta = 0;
  }
  return TRUE;
}

// ---- Keys ----

UINT SECListBaseC::KeyFlagsFromKeyboard() const {
  // GetKeyState is negative while a key is down; that state becomes the MK flags the selection
  // rule reads.
  return (::GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0) | (::GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0);
}

// The row is scrolled into view only when the selection was accepted.
void SECListBaseC::SelectAndShow(int nRow, UINT nKeyFlags) {
  if (SelectItemByInput(nRow, kInputKeyHitFlags, nKeyFlags, FALSE)) {
    OnInputSelect(nRow, FALSE);
    EnsureVisible(nRow, FALSE);
  }
}

namespace {
// The keys that go to a key operation: virtual key, operation.
using InputKeyOp = void (SECListBaseC::*)(int, int, BOOL, BOOL, UINT, UINT);
// Every operation takes the focus row, the current sub-item, shift, ctrl, the repeat count and the
// key flags.
struct InputKeyEntry {
  UINT vk;
  InputKeyOp op;
};
// Several keys share one operation. OnKeyDown runs each entry whose key matches.
constexpr InputKeyEntry kInputKeyTable[] = {
    {VK_BACK, &SECListBaseC::KeyBack},
    {VK_RETURN, &SECListBaseC::KeyReturn},
    {VK_PRIOR, &SECListBaseC::KeyPageUp},
    {VK_NEXT, &SECListBaseC::KeyPageDown},
    {VK_END, &SECListBaseC::KeyEnd},
    {VK_HOME, &SECListBaseC::KeyHome},
    {VK_LEFT, &SECListBaseC::KeyCollapse},
    {VK_SUBTRACT, &SECListBaseC::KeyCollapse},
    {kInputVkOemMinus, &SECListBaseC::KeyCollapse},
    {VK_UP, &SECListBaseC::KeyPrevItem},
    {VK_RIGHT, &SECListBaseC::KeyExpand},
    {VK_ADD, &SECListBaseC::KeyExpand},
    {kInputVkOemPlus, &SECListBaseC::KeyExpand},
    {VK_DOWN, &SECListBaseC::KeyNextItem},
    {VK_MULTIPLY, &SECListBaseC::KeyExpandAll},
    {VK_F2, &SECListBaseC::KeyEditLabel},
};
}  // namespace

void SECListBaseC::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Every key press is reported before any handling, including system keys in OnSysKeyDown.
  NotifyKeyDown(nChar);
  const UINT keys = KeyFlagsFromKeyboard();
  const BOOL shift = (keys & MK_SHIFT) != 0;
  const BOOL ctrl = (keys & MK_CONTROL) != 0;
  const int focus = GetFocusIndex();
  // The sub-item comes from the last clicked column, or 0 when that column has no record.
  const SECListColumn* col = GetColumnRecord(m_nCurColumn);
  const int sub = col ? col->iSubItem : 0;
  CWnd* parent = GetParent();
  switch (nChar) {
    case VK_SPACE:
      // Space toggles the selection of the focus row and keeps the focus there.
      if (IsValidRow(focus)) SetFocusItem(focus, !IsItemSelected(focus));
      break;
    case VK_TAB:
      // Tab is posted to the parent as WM_NEXTDLGCTL; a wParam of TRUE from Shift moves to the
      // previous control.
      if (parent) parent->PostMessage(WM_NEXTDLGCTL, static_cast<WPARAM>(shift), 0);
      break;
    case VK_ESCAPE:
      if (parent) parent->PostMessage(WM_COMMAND, IDCANCEL, 0);
      break;
    default:
      for (const InputKeyEntry& entry : kInputKeyTable)
        if (entry.vk == nChar) (this->*entry.op)(focus, sub, shift, ctrl, nRepCnt, nFlags);
      break;
  }
  Default();
}

void SECListBaseC::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  NotifyKeyDown(nChar);
  Default();
}

namespace {
// This rebuilds the MK flags from the two BOOLs for SelectItemByInput.
UINT InputKeys(BOOL bShift, BOOL bCtrl) { return (bShift ? MK_SHIFT : 0) | (bCtrl ? MK_CONTROL : 0); }
}  // namespace

void SECListBaseC::KeyPrevItem(int nFocus, int, BOOL bShift, BOOL bCtrl, UINT, UINT) {
  // Up on row 0 does nothing.
  if (nFocus > 0) SelectAndShow(nFocus - 1, InputKeys(bShift, bCtrl));
}

void SECListBaseC::KeyNextItem(int nFocus, int, BOOL bShift, BOOL bCtrl, UINT, UINT) {
  // Down on the last row does nothing. In an empty list, focus -1 < -1 is false, so nothing
  // happens.
  if (nFocus < GetItemCount() - 1) SelectAndShow(nFocus + 1, InputKeys(bShift, bCtrl));
}

void SECListBaseC::KeyEditLabel(int nFocus, int, BOOL, BOOL, UINT, UINT) {
  // F2 edits the focus row in the column last pressed.
  if (HasListStyle(LVS_EDITLABELS)) EditLabel(nFocus, m_nCurColumn);
}

void SECListBaseC::KeyReturn(int, int, BOOL, BOOL, UINT, UINT) { Notify(NM_RETURN); }

// Home and End: the scroll bar goes to its end, then the row is selected.
void SECListBaseC::KeyToEnd(int nRow, UINT nScrollCode, UINT nKeyFlags) {
  // Home and End do nothing in an empty list.
  if (GetItemCount() == 0) return;
  // The list scrolls through its own WM_VSCROLL before selecting, so the target row is already on
  // screen.
  if (CScrollBar* bar = GetScrollBarCtrl(SB_VERT); bar && (m_dwScrollBars & WS_VSCROLL)) {
    SendMessage(WM_VSCROLL, nScrollCode, reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
    Invalidate(TRUE);
  }
  if (SelectItemByInput(nRow, kInputKeyHitFlags, nKeyFlags, FALSE)) OnInputSelect(nRow, FALSE);
  Invalidate(TRUE);
}

void SECListBaseC::KeyHome(int, int, BOOL bShift, BOOL bCtrl, UINT, UINT) {
  KeyToEnd(0, SB_TOP, InputKeys(bShift, bCtrl));
}

void SECListBaseC::KeyEnd(int, int, BOOL bShift, BOOL bCtrl, UINT, UINT) {
  KeyToEnd(GetItemCount() - 1, SB_BOTTOM, InputKeys(bShift, bCtrl));
}

// Without a vertical bar, PageUp acts as Home. With top row 20 and focus 25, PageUp selects 20
// without scrolling; pressed again at 20, it scrolls a page and selects the new top.
void SECListBaseC::KeyPageUp(int nFocus, int nSubItem, BOOL bShift, BOOL bCtrl, UINT nRepCnt, UINT nFlags) {
  CScrollBar* bar = GetScrollBarCtrl(SB_VERT);
  if (bar == nullptr || !(m_dwScrollBars & WS_VSCROLL)) {
    KeyHome(nFocus, nSubItem, bShift, bCtrl, nRepCnt, nFlags);
    return;
  }
  if (nFocus == m_nTopIndex) SendMessage(WM_VSCROLL, SB_PAGEUP, reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
  if (SelectItemByInput(m_nTopIndex, kInputKeyHitFlags, InputKeys(bShift, bCtrl), FALSE))
    OnInputSelect(m_nTopIndex, FALSE);
  Invalidate(TRUE);
}

void SECListBaseC::KeyPageDown(int nFocus, int nSubItem, BOOL bShift, BOOL bCtrl, UINT nRepCnt, UINT nFlags) {
  CScrollBar* bar = GetScrollBarCtrl(SB_VERT);
  if (bar == nullptr || !(m_dwScrollBars & WS_VSCROLL)) {
    KeyEnd(nFocus, nSubItem, bShift, bCtrl, nRepCnt, nFlags);
    return;
  }
  // PageDown mirrors PageUp using the last fully visible row. The index is read again after a
  // possible scroll.
  if (nFocus == GetLastFullyVisibleIndex())
    SendMessage(WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
  const int last = GetLastFullyVisibleIndex();
  if (SelectItemByInput(last, kInputKeyHitFlags, InputKeys(bShift, bCtrl), FALSE)) OnInputSelect(last, FALSE);
  Invalidate(TRUE);
}

// ---- Type-ahead ----

int SECListBaseC::TypeAheadSearch(int nStart, const CString& text) {
  // The search wraps through every row once, reading only column 0. With 5 rows and a start of 3
  // it checks 3, 4, 0, 1, 2; a negative start begins at 0.
  const int count = GetItemCount();
  const int first = nStart < 0 ? 0 : nStart;
  for (int n = 0; n < count; ++n) {
    const int row = (first + n) % count;
    if (nStart < 0 && first + n >= count) break;
    if (plat::StartsWithTyped(GetCellText(row, 0), text)) return row;
  }
  return -1;
}

namespace {
// The bytes a UTF-8 letter led by `lead` takes; 1 for any other byte.
int TypedLetterBytes(unsigned char lead) {
  // UTF-8 lead bytes: 0xF0–0xF4 start four bytes, 0xE0–0xEF three, and 0xC2–0xDF two. Bytes
  // 0xF5–0xFF and 0x80–0xC1 count as one byte.
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}
}  // namespace

// True once the typed byte completes a letter, which then stands in
// m_strTypedLetter.
bool SECListBaseC::TakeTypedByte(UINT nChar) {
  // A two-byte letter completes on its second byte: the lead byte alone gives length 1 < 2, and
  // the continuation byte makes 2.
  const auto byte = static_cast<unsigned char>(nChar);
  // A continuation byte belongs to an unfinished letter only; a stray one
  // after a whole letter starts a letter of its own.
  const bool continues =
      (byte & 0xC0) == 0x80 && !m_strTypedLetter.IsEmpty() &&
      m_strTypedLetter.GetLength() < TypedLetterBytes(static_cast<unsigned char>(m_strTypedLetter[0]));
  if (!continues) m_strTypedLetter.Empty();
  m_strTypedLetter += static_cast<char>(byte);
  const auto lead = static_cast<unsigned char>(m_strTypedLetter[0]);
  return m_strTypedLetter.GetLength() >= TypedLetterBytes(lead);
}

void SECListBaseC::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // These keys, an empty list, or type-ahead switched off go to default handling instead of the
  // search.
  if ((m_nTypeAheadFlags & kSECTypeAheadOff) || nChar == VK_ESCAPE || nChar == VK_RETURN ||
      nChar == VK_SPACE || GetItemCount() == 0) {
    Default();
    return;
  }
  // Nothing is searched until the typed bytes complete a letter.
  if (!TakeTypedByte(nChar)) return;
  // After a failed search, further letters are only marked as keyed and are not searched.
  if (m_nTypeAheadFlags & kSECTypeAheadFailed) {
    m_nTypeAheadFlags |= kSECTypeAheadKeyed;
    return;
  }
  // The first letter of a new run clears the typed text and restarts the type-ahead timer with
  // m_nTypeAheadPeriod.
  if (!(m_nTypeAheadFlags & kSECTypeAheadActive)) {
    m_nTypeAheadFlags |= kSECTypeAheadActive;
    m_strTypeAhead.Empty();
    if (m_nTypeAheadTimer) KillTimer(m_nTypeAheadTimer);
    m_nTypeAheadTimer = SetTimer(kSECListTypeAheadTimer, m_nTypeAheadPeriod, nullptr);
  }
  const bool firstLetter = m_strTypeAhead.IsEmpty();
  m_strTypeAhead += m_strTypedLetter;
  int start = m_nFocusIndex;
  // The first letter searches from the row below the focus, wrapping to row 0. Later letters
  // search from the focus itself, so the current row stays put while it still matches the longer
  // prefix.
  if (firstLetter) {
    start = GetNextItem(m_nFocusIndex, LVNI_BELOW);
    if (start == -1) start = GetNextItem(-1, LVNI_BELOW);
  }
  const int found = TypeAheadSearch(start, m_strTypeAhead);
  if (found != -1) {
    if (SelectItemByInput(found, kInputKeyHitFlags, 0, FALSE)) {
      OnInputSelect(found, FALSE);
      EnsureVisible(found, FALSE);
    }
    m_nTypeAheadFlags |= kSECTypeAheadKeyed;
  } else {
    ::MessageBeep(0xFFFFFFFF);
    m_nTypeAheadFlags |= kSECTypeAheadFailed | kSECTypeAheadKeyed;
  }
}
