// Rows and cells of the list: setting and reading items, insertion and
// deletion bookkeeping, focus, selection, drop highlight and row search.
#include "controls/list_base.h"

#include <cstring>

#include "controls/list_tip.h"

namespace {
// The states the list keeps itself (the selection array, the focus and drop
// target indices); a row's record holds only the others.
constexpr UINT kItemsListStates = LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED;
}  // namespace

// Rows outside the list give null, and each reader in this file checks for it.
SECListItem* SECListBaseC::GetItemRecord(int nItem) const {
  return IsValidRow(nItem) ? m_items[static_cast<size_t>(nItem)] : nullptr;
}

// ---- Records ----

BOOL SECListBaseC::AddSubItems(SECListItem* pItem) {
  // One sub-item record is appended for each counted sub-item; none are added when the count is 0
  // or less.
  const int count = GetSubItemCount();
  if (count <= 0) return TRUE;
  pItem->m_subItems.reserve(pItem->m_subItems.size() + static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) pItem->AddSubItem();
  return TRUE;
}

BOOL SECListBaseC::RemoveAllSubItems(SECListItem* pItem) {
  while (pItem->GetSubItemCount() > 0) pItem->RemoveSubItem(1);
  return TRUE;
}

int SECListBaseC::InitItemRecord(SECListItem* pItem) { return AddSubItems(pItem) ? 0 : -1; }

// The caller owns the new record until it is inserted; InsertItem deletes it if insertion fails.
SECListItem* SECListBaseC::CreateItemRecord() {
  auto* item = new SECListItem;
  InitItemRecord(item);
  return item;
}

// ---- Setting and reading ----

BOOL SECListBaseC::SetItem(const LV_ITEM* pItem, BOOL bRedraw) {
  SECListItem* item = GetItemRecord(pItem->iItem);
  if (item == nullptr) return FALSE;
  const int row = pItem->iItem;
  const UINT mask = pItem->mask;
  // LVIF_DI_SETITEM stores the given text or image even over a callback marker.
  const bool store = (mask & LVIF_DI_SETITEM) != 0;
  UINT notify = 0;
  bool changed = false;
  bool dropChanged = false;

  if (mask & LVIF_TEXT) {
    // Setting the callback marker frees the stored text, and the text part is forwarded to
    // OnSetItem.
    if (pItem->pszText == LPSTR_TEXTCALLBACK) {
      if (pItem->iSubItem >= 1) {
        if (SECListSubItem* sub = item->GetSubItem(pItem->iSubItem)) {
          SECListFreeText(sub->m_pszText);
          sub->m_pszText = LPSTR_TEXTCALLBACK;
        }
      } else {
        SECListFreeText(item->m_pszText);
        item->m_pszText = LPSTR_TEXTCALLBACK;
      }
      notify |= LVIF_TEXT;
    } else if (pItem->iSubItem >= 1) {
      SECListSubItem* sub = item->GetSubItem(pItem->iSubItem);
      if (sub == nullptr || (sub->m_pszText == LPSTR_TEXTCALLBACK && !store)) {
        notify |= LVIF_TEXT;
      } else {
        SECListFreeText(sub->m_pszText);
        sub->m_pszText = SECListCopyText(pItem->pszText);
      }
    } else if (item->m_pszText != LPSTR_TEXTCALLBACK || store) {
      SECListFreeText(item->m_pszText);
      item->m_pszText = SECListCopyText(pItem->pszText);
    } else {
      notify |= LVIF_TEXT;
    }
    changed = true;
  }
  if (mask & LVIF_IMAGE) {
    // A callback image is forwarded rather than overwritten unless LVIF_DI_SETITEM is set.
    if (item->m_iImage == I_IMAGECALLBACK && !store)
      notify |= LVIF_IMAGE;
    else
      item->m_iImage = pItem->iImage;
    changed = true;
  }
  if (mask & LVIF_STATE) {
    const UINT bits = pItem->stateMask;
    const UINT state = pItem->state;
    // Add and Remove report whether the selection array changed, which decides the redraw.
    if (bits & LVIS_SELECTED)
      changed |= (state & LVIS_SELECTED) ? m_selection.Add(static_cast<DWORD>(row))
                                         : m_selection.Remove(static_cast<DWORD>(row));
    // Clearing focus on a row that is not the focus row leaves the focus where it is; the same
    // holds for the drop target below.
    if (bits & LVIS_FOCUSED) {
      const int old = m_nFocusIndex;
      if (state & LVIS_FOCUSED)
        m_nFocusIndex = row;
      else if (m_nFocusIndex == row)
        m_nFocusIndex = -1;
      changed |= old != m_nFocusIndex;
    }
    if (bits & LVIS_DROPHILITED) {
      const int old = m_nDropHilightIndex;
      if (state & LVIS_DROPHILITED)
        m_nDropHilightIndex = row;
      else if (m_nDropHilightIndex == row)
        m_nDropHilightIndex = -1;
      dropChanged = old != m_nDropHilightIndex;
      changed |= dropChanged;
    }
    // A change of selection, focus or drop target alone leaves the record
    // untouched (a click far down a long list reads no row of it).
    if (const UINT own = bits & ~kItemsListStates; own != 0) {
      // Bits inside own come from state and the rest are kept. For example, m_state 0x3 with own
      // 0x1 and state 0 gives 0x2.
      const UINT next = (state & own) | (item->m_state & ~own);
      changed |= next != item->m_state;
      item->m_state = next;
    }
  }
  if (mask & LVIF_PARAM) item->m_lParam = pItem->lParam;
  // Only the forwarded parts are passed to OnSetItem, in a copy whose mask is cut down to them.
  if (notify != 0) {
    LV_ITEM copy = *pItem;
    copy.mask = notify;
    OnSetItem(&copy);
  }
  // New text marks the row for measuring again. The redraw is skipped for the row being edited and
  // tells UpdateItem whether the drop target moved.
  if (mask & (LVIF_TEXT | LVIF_STATE)) {
    if (mask & LVIF_TEXT) MarkForMeasure(item);
    if (bRedraw && changed && row != m_nEditIndex) UpdateItem(row, FALSE, FALSE, FALSE, dropChanged);
  }
  return TRUE;
}

namespace {
// An LV_ITEM from the values the convenience forms take.
LV_ITEM ItemsRecordOf(UINT nMask, int nItem, int nSubItem, LPCSTR lpszItem, int nImage, UINT nState,
                      UINT nStateMask, LPARAM lParam) {
  // The record is zeroed so fields the forms don't take, such as cchTextMax, are 0.
  LV_ITEM lvi{};
  lvi.mask = nMask;
  lvi.iItem = nItem;
  lvi.iSubItem = nSubItem;
  lvi.pszText = const_cast<LPSTR>(lpszItem);
  lvi.iImage = nImage;
  lvi.state = nState;
  lvi.stateMask = nStateMask;
  lvi.lParam = lParam;
  return lvi;
}
}  // namespace

BOOL SECListBaseC::SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState,
                           UINT nStateMask, LPARAM lParam) {
  const LV_ITEM lvi = ItemsRecordOf(nMask, nItem, nSubItem, lpszItem, nImage, nState, nStateMask, lParam);
  return SetItem(&lvi, TRUE);
}

// A missing sub-item reads as null text and copies as an empty string. Without copying, pszText
// points at the record's own text.
BOOL SECListBaseC::GetItem(LV_ITEM* pItem, BOOL bCopyText, BOOL bNotify) const {
  const SECListItem* item = GetItemRecord(pItem->iItem);
  if (item == nullptr) return FALSE;
  UINT ask = 0;
  if (pItem->mask & LVIF_TEXT) {
    const char* text = item->m_pszText;
    if (pItem->iSubItem >= 1) {
      const SECListSubItem* sub = item->GetSubItem(pItem->iSubItem);
      text = sub ? sub->m_pszText : nullptr;
    }
    // Callback text is left for the owner. Without bNotify, pszText reports the callback marker
    // instead.
    if (text == LPSTR_TEXTCALLBACK) {
      ask |= LVIF_TEXT;
      if (!bNotify) pItem->pszText = LPSTR_TEXTCALLBACK;
    } else if (bCopyText) {
      SECListCopyToBuffer(text ? text : "", pItem->pszText, pItem->cchTextMax);
    } else {
      pItem->pszText = const_cast<char*>(text);
    }
  }
  if (pItem->mask & LVIF_IMAGE) {
    pItem->iImage = item->m_iImage;
    if (item->m_iImage == I_IMAGECALLBACK) ask |= LVIF_IMAGE;
  }
  if (pItem->mask & LVIF_STATE) {
    // Any callback mask sends every state request to the owner instead of the record.
    if (m_nCallbackMask != 0) {
      ask |= LVIF_STATE;
    } else {
      const UINT want = pItem->stateMask;
      const DWORD row = static_cast<DWORD>(pItem->iItem);
      // The record is consulted only for bits the list does not keep itself; selection, focus and
      // drop target come from the list's own fields.
      UINT state = (want & ~kItemsListStates) != 0 ? item->m_state & want : 0;
      if ((want & LVIS_SELECTED) && m_selection.Contains(row)) state |= LVIS_SELECTED;
      if ((want & LVIS_FOCUSED) && m_nFocusIndex == pItem->iItem) state |= LVIS_FOCUSED;
      if ((want & LVIS_DROPHILITED) && m_nDropHilightIndex == pItem->iItem) state |= LVIS_DROPHILITED;
      pItem->state = state;
    }
  }
  // lParam is filled whenever the owner is asked, so the owner can tell which row is meant.
  if ((pItem->mask & LVIF_PARAM) || ask != 0) pItem->lParam = item->m_lParam;
  if (bNotify && ask != 0) {
    pItem->mask = ask;
    NotifyGetDispInfo(pItem);
  }
  return TRUE;
}

BOOL SECListBaseC::SetItemEx(const LV_ITEM* pItem, const SECListItemExRequest* pRequest) {
  SECListItem* item = GetItemRecord(pItem->iItem);
  if (item == nullptr) return FALSE;
  // Extended state is merged like the plain state. The row is remeasured and redrawn even when
  // nothing changed.
  if (pRequest->mask & kSECListExState) {
    const UINT next = (pRequest->state & pRequest->stateMask) | (item->m_stateEx & ~pRequest->stateMask);
    if (next != item->m_stateEx) {
      item->m_stateEx = next;
      UpdateItem(pItem->iItem, HasListStyleEx(LVXS_FULLROWSELECT) ? FALSE : TRUE);
    }
    MarkForMeasure(item);
    MeasureRow(pItem->iItem);
    if (pItem->iItem != m_nEditIndex) UpdateItem(pItem->iItem, TRUE);
  }
  return TRUE;
}

BOOL SECListBaseC::GetItemEx(const LV_ITEM* pItem, SECListItemExRequest* pRequest, BOOL bNotify) const {
  const SECListItem* item = GetItemRecord(pItem->iItem);
  if (item == nullptr) return FALSE;
  if (pRequest->mask & kSECListExState) {
    // The owner is asked only when an extended callback mask is set and bNotify is TRUE.
    if (m_nCallbackMaskEx != 0 && bNotify)
      OnGetItemEx(pRequest);
    else
      pRequest->state = item->m_stateEx & pRequest->stateMask;
  }
  return TRUE;
}

BOOL SECListBaseC::SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
  LV_ITEM lvi{};
  lvi.mask = LVIF_TEXT;
  lvi.iItem = nItem;
  lvi.iSubItem = nSubItem;
  lvi.pszText = const_cast<LPSTR>(lpszText);
  lvi.cchTextMax = SECListOwnsText(lpszText) ? static_cast<int>(std::strlen(lpszText)) : 0;
  return SetItem(&lvi, TRUE);
}

int SECListBaseC::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const {
  // A null or empty buffer returns 0. The buffer is cleared first, so a failed read leaves it
  // empty.
  if (lpszText == nullptr || nLen <= 0) return 0;
  lpszText[0] = '\0';
  LV_ITEM lvi{};
  lvi.mask = LVIF_TEXT;
  lvi.iItem = nItem;
  lvi.iSubItem = nSubItem;
  lvi.pszText = lpszText;
  lvi.cchTextMax = nLen;
  if (!GetItem(&lvi, TRUE, TRUE)) return 0;
  // The owner may have answered with a text of its own.
  if (lvi.pszText != lpszText) SECListCopyToBuffer(lvi.pszText, lpszText, nLen);
  // The last slot is always terminated, so nLen 4 keeps at most 3 characters, and the returned
  // length fits the buffer.
  lpszText[nLen - 1] = '\0';
  return static_cast<int>(std::strlen(lpszText));
}

UINT SECListBaseC::QueryState(int nItem, UINT nMask) const {
  LV_ITEM lvi{};
  lvi.mask = LVIF_STATE;
  lvi.iItem = nItem;
  lvi.stateMask = nMask;
  // An invalid row reads as 0. Callback state goes through the owner.
  return GetItem(&lvi, FALSE, TRUE) ? (lvi.state & nMask) : 0;
}

BOOL SECListBaseC::SetItemState(int nItem, UINT nState, UINT nMask) {
  return SetItem(nItem, 0, LVIF_STATE, nullptr, 0, nState, nMask, 0);
}

UINT SECListBaseC::GetItemState(int nItem, UINT nMask) { return QueryState(nItem, nMask); }

BOOL SECListBaseC::SetItemData(int nItem, LPARAM lParam) {
  return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, lParam);
}

LPARAM SECListBaseC::GetItemData(int nItem) const {
  const SECListItem* item = GetItemRecord(nItem);
  return item ? item->m_lParam : 0;
}

BOOL SECListBaseC::SetCallbackMask(UINT nMask) {
  m_nCallbackMask = nMask;
  return TRUE;
}

BOOL SECListBaseC::SetCallbackMaskEx(UINT nMask) {
  m_nCallbackMaskEx = nMask;
  return TRUE;
}

// A row counts as callback when its text or image is a marker, when either callback mask is set,
// or when any column's sub-item text is a marker.
BOOL SECListBaseC::IsCallbackItem(int nItem) const {
  const SECListItem* item = GetItemRecord(nItem);
  if (item == nullptr) return FALSE;
  if (item->m_pszText == LPSTR_TEXTCALLBACK || item->m_iImage == I_IMAGECALLBACK || m_nCallbackMask != 0 ||
      m_nCallbackMaskEx != 0)
    return TRUE;
  for (const SECListColumn* col : m_columns) {
    if (col->iSubItem < 1) continue;
    const SECListSubItem* sub = item->GetSubItem(col->iSubItem);
    if (sub && sub->m_pszText == LPSTR_TEXTCALLBACK) return TRUE;
  }
  return FALSE;
}

// ---- Insertion and deletion ----

int SECListBaseC::InsertItemRecord(int nItem, SECListItem* pItem) {
  return InsertItemRecords(nItem, &pItem, 1);
}

int SECListBaseC::InsertItemRecords(int nItem, SECListItem* const* ppItems, int nCount) {
  // A single record passes its height directly instead of building a vector.
  if (nCount == 1) {
    const int height = ppItems[0]->Height();
    return InsertItemRecords(nItem, ppItems, &height, 1);
  }
  std::vector<int> heights(static_cast<size_t>(std::max(nCount, 0)));
  for (int i = 0; i < nCount; ++i) heights[static_cast<size_t>(i)] = ppItems[i]->Height();
  return InsertItemRecords(nItem, ppItems, heights.data(), nCount);
}

int SECListBaseC::InsertItemRecords(int nItem, SECListItem* const* ppItems, const int* pHeights, int nCount) {
  // Rows can go anywhere from the first place to just after the last row.
  if (nItem < 0 || nCount <= 0) return -1;
  // A position past the end appends: inserting at 9 into 5 rows inserts at 5.
  nItem = std::min(nItem, GetItemCount());
  // Records and heights go in at the same position, so the two arrays stay parallel.
  m_items.insert(m_items.begin() + nItem, ppItems, ppItems + nCount);
  if (nCount == 1)
    m_heights.Insert(nItem, pHeights[0]);
  else
    m_heights.Insert(nItem, pHeights, nCount);
  return RowsWentIn(nItem, nCount);
}

void SECListBaseC::ReserveRows(int nCount) {
  // Capacity grows at least by half, so repeated one-row reserves don't reallocate each time; with
  // capacity 100, wanting 101 reserves 150.
  const size_t wanted = m_items.size() + static_cast<size_t>(std::max(nCount, 0));
  if (wanted > m_items.capacity())
    m_items.reserve(std::max(wanted, m_items.capacity() + m_items.capacity() / 2));
  m_heights.ReserveMore(nCount);
}

// Indices at or past the insertion point move down by the count, so focus 4 with 2 rows inserted
// at 3 becomes 6. An index of -1 is unchanged.
int SECListBaseC::RowsWentIn(int nItem, int nCount) {
  RowsInserted(nItem, nCount);
  for (int* index : {&m_nFocusIndex, &m_nDropHilightIndex, &m_nAnchor, &m_nEditIndex, &m_nPendingEdit})
    if (*index >= nItem) *index += nCount;
  m_selection.ShiftFrom(static_cast<DWORD>(nItem), nCount);
  // A list with no focus focuses and selects row 0.
  if (m_nFocusIndex == -1) SetFocusItem(0, TRUE);
  // New rows are padded to one sub-item per column after the first.
  const int wanted = GetColumnCount() - 1;
  if (GetColumnCount() >= 2)
    for (int i = nItem; i < nItem + nCount; ++i) {
      SECListItem* item = m_items[static_cast<size_t>(i)];
      while (item->GetSubItemCount() < wanted) item->AddSubItem();
    }
  return nItem;
}

// The LV_ITEM is applied at the row actually used, which may be clamped to the end.
int SECListBaseC::InsertItem(const LV_ITEM* pItem) {
  SECListItem* record = CreateItemRecord();
  const int row = InsertItemRecord(pItem->iItem, record);
  if (row < 0) {
    delete record;
    return -1;
  }
  LV_ITEM lvi = *pItem;
  lvi.iItem = row;
  SetItem(&lvi, m_bRedraw);
  if (m_bRedraw) UpdateScrollBars();
  return row;
}

int SECListBaseC::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                             LPARAM lParam) {
  const LV_ITEM lvi = ItemsRecordOf(nMask, nItem, 0, lpszItem, nImage, nState, nStateMask, lParam);
  return InsertItem(&lvi);
}

int SECListBaseC::InsertItem(int nItem, LPCSTR lpszItem, int nImage) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int SECListBaseC::InsertItem(int nItem, LPCSTR lpszItem) {
  return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

namespace {
// This is a linear search by pointer; it returns -1 when the record is absent.
int ListRowOfRecord(const std::vector<SECListItem*>& items, const SECListItem* record) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == record) return static_cast<int>(i);
  return -1;
}
}  // namespace

int SECListBaseC::InsertItemAfter(SECListItem* pAfter, LV_ITEM* pItem) {
  // A null record inserts at row 0. A record not in the list leaves pItem->iItem as the caller set
  // it.
  if (pAfter == nullptr) {
    pItem->iItem = 0;
  } else {
    const int row = ListRowOfRecord(m_items, pAfter);
    if (row >= 0) pItem->iItem = row + 1;
  }
  return InsertItem(pItem);
}

int SECListBaseC::InsertItemBefore(SECListItem* pBefore, LV_ITEM* pItem) {
  if (pBefore == nullptr) {
    pItem->iItem = 0;
  } else {
    const int row = ListRowOfRecord(m_items, pBefore);
    // Before the first row is the first place, never row -1.
    if (row >= 0) pItem->iItem = std::max(row - 1, 0);
  }
  return InsertItem(pItem);
}

BOOL SECListBaseC::DeleteItem(SECListItem* pItem) {
  const int row = ListRowOfRecord(m_items, pItem);
  return row < 0 ? FALSE : DeleteItem(row, 1);
}

BOOL SECListBaseC::DeleteItem(int nItem, int nCount) {
  if (!IsValidRow(nItem) || nCount < 1) return FALSE;
  // The count is clamped to the rows left: deleting 5 from row 8 of 10 removes rows 8 and 9.
  nCount = std::min(nCount, GetItemCount() - nItem);
  const int last = nItem + nCount - 1;
  UpdateItem(nItem > 0 ? nItem - 1 : 0, FALSE, TRUE, TRUE);
  // The notification and RowsDeleting come before the records are released, so handlers can still
  // read them.
  NotifyDeleteItem(nItem);
  RowsDeleting(nItem, nCount);
  for (int i = nItem; i <= last; ++i) SECListReleaseRecord(m_items[static_cast<size_t>(i)]);
  m_items.erase(m_items.begin() + nItem, m_items.begin() + last + 1);
  m_heights.Erase(nItem, nCount);
  m_nTopIndex = std::min(m_nTopIndex, GetItemCount());
  // Rows after the span move up by the count. A row inside the span moves to nItem-1. The first
  // deleted row keeps index nItem if a row slides into it. For example, deleting 3..5 of 10 maps
  // focus 8 to 5, focus 4 to 2, and focus 3 stays at 3.
  auto shiftRow = [&](int& row, bool keepAtFirst) {  // the focus and anchor
    if (row > last)
      row -= nCount;
    else if (row > nItem)
      row = nItem - 1;
    else if (row == nItem && (!keepAtFirst || row >= GetItemCount()))
      row = nItem - 1;
  };
  shiftRow(m_nFocusIndex, true);
  shiftRow(m_nAnchor, true);
  // A deleted drop target or edited row is gone, not moved to its neighbour.
  auto dropRow = [&](int& row) {
    if (row > last)
      row -= nCount;
    else if (row >= nItem)
      row = -1;
  };
  dropRow(m_nDropHilightIndex);
  // The editor is ended before its index is dropped.
  if (m_nEditIndex >= nItem && m_nEditIndex <= last) EndLabelEdit(FALSE);
  dropRow(m_nEditIndex);
  // A pending edit at or after the deleted span is disarmed entirely.
  if (m_nPendingEdit >= nItem) m_nPendingEdit = -1;
  m_selection.RemoveRange(static_cast<DWORD>(nItem), static_cast<DWORD>(last));
  // When no selection is left, the surviving focus row is selected again.
  if (m_selection.GetSize() == 0 && IsValidRow(m_nFocusIndex)) SetFocusItem(m_nFocusIndex, TRUE);
  UpdateScrollBars();
  return TRUE;
}

BOOL SECListBaseC::DeleteAllItems() {
  KillEditTimer();
  RowsDeleting(0, GetItemCount());
  for (SECListItem* item : m_items) SECListReleaseRecord(item);
  m_items.clear();
  m_heights.Clear();
  m_selection.Clear();
  m_nTopIndex = 0;
  m_nFocusIndex = -1;
  m_nAnchor = -1;
  m_nDropHilightIndex = -1;
  m_nPendingEdit = -1;
  UpdateScrollBars();
  // The list is invalidated only when a window exists.
  if (HasWindow()) Invalidate(TRUE);
  return TRUE;
}

// ---- Focus and selection ----

BOOL SECListBaseC::SetFocusItem(int nItem, BOOL bSelect) {
  // In single-select mode other rows are cleared first. SetItemState updates m_nFocusIndex, and
  // the anchor then follows it, which is why SelectItemByInput restores the anchor afterwards.
  if (HasListStyle(LVS_SINGLESEL)) DeselectAllExcept(nItem);
  if (IsValidRow(m_nFocusIndex) && m_nFocusIndex != nItem) SetItemState(m_nFocusIndex, 0, LVIS_FOCUSED);
  if (nItem >= 0)
    SetItemState(nItem, LVIS_FOCUSED | (bSelect ? LVIS_SELECTED : 0), LVIS_FOCUSED | LVIS_SELECTED);
  m_nAnchor = m_nFocusIndex;
  return TRUE;
}

// Only the focus moves; the selection is untouched.
BOOL SECListBaseC::SetFocusIndex(int nItem) {
  if (IsValidRow(m_nFocusIndex) && m_nFocusIndex != nItem) SetItemState(m_nFocusIndex, 0, LVIS_FOCUSED);
  SetItemState(nItem, LVIS_FOCUSED, LVIS_FOCUSED);
  m_nAnchor = m_nFocusIndex;
  return TRUE;
}

BOOL SECListBaseC::SelectItem(int nItem, BOOL bSelect) {
  if (HasListStyle(LVS_SINGLESEL)) DeselectAllExcept(nItem);
  return SetItemState(nItem, bSelect ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void SECListBaseC::SelectRange(int nFirst, int nLast, BOOL bSelect) {
  // The order of the ends doesn't matter: (5,2) selects rows 2..5.
  for (int i = std::min(nFirst, nLast); i <= std::max(nFirst, nLast); ++i) SelectItem(i, bSelect);
}

// Each SetItemState removes an entry and shrinks the array, so it is walked backward and the size
// rechecked on each step.
void SECListBaseC::DeselectAllExcept(int nItem) {
  for (int i = m_selection.GetSize() - 1; i >= 0; --i) {
    if (i >= m_selection.GetSize()) continue;
    const int row = static_cast<int>(m_selection[i]);
    if (row != nItem) SetItemState(row, 0, LVIS_SELECTED);
  }
}

// Only one row is drop-highlighted at a time: the old one is cleared before the new one is set.
void SECListBaseC::SetDropHilightIndex(int nItem) {
  if (nItem == m_nDropHilightIndex) return;
  if (IsValidRow(m_nDropHilightIndex)) SetItemState(m_nDropHilightIndex, 0, LVIS_DROPHILITED);
  if (nItem != -1) SetItemState(nItem, LVIS_DROPHILITED, LVIS_DROPHILITED);
}

int SECListBaseC::GetNextItem(int nItem, int nFlags) const {
  constexpr UINT kStateFlags = LVNI_SELECTED | LVNI_FOCUSED | LVNI_DROPHILITED | LVNI_CUT;
  UINT want = 0;
  if (nFlags & LVNI_SELECTED) want |= LVIS_SELECTED;
  if (nFlags & LVNI_FOCUSED) want |= LVIS_FOCUSED;
  if (nFlags & LVNI_DROPHILITED) want |= LVIS_DROPHILITED;
  if (nFlags & LVNI_CUT) want |= LVIS_CUT;
  const bool backward = (nFlags & (LVNI_ABOVE | LVNI_TOLEFT)) != 0;
  // A forward request carrying bits beyond the state flags but neither LVNI_BELOW nor LVNI_TORIGHT
  // finds nothing.
  if (!backward && (nFlags & ~kStateFlags) != 0 && !(nFlags & (LVNI_BELOW | LVNI_TORIGHT))) return -1;
  const int count = GetItemCount();
  // With no state wanted, the neighbour is returned: -1 forward gives 0, and count backward gives
  // count-1.
  if (want == 0) {
    if (backward) return nItem >= 1 && nItem <= count ? nItem - 1 : -1;
    return nItem < count - 1 ? nItem + 1 : -1;
  }
  if (backward) {
    // The backward search starts below nItem, clamped to the row count.
    for (int i = std::min(nItem, count) - 1; i >= 0; --i)
      if (QueryState(i, want)) return i;
    return -1;
  }
  // Selected rows come straight from the sorted selection array.
  if (want == LVIS_SELECTED && m_nCallbackMask == 0) {
    const auto pos = m_selection.Find(static_cast<DWORD>(std::max(nItem + 1, 0)));
    return pos.index < m_selection.GetSize() ? static_cast<int>(m_selection[pos.index]) : -1;
  }
  // The forward search checks each row from nItem+1 through the owner-aware state query.
  for (int i = std::max(nItem + 1, 0); i < count; ++i)
    if (QueryState(i, want)) return i;
  return -1;
}

BOOL SECListBaseC::GetContentSize(SIZE* size, BOOL bMeasure) {
  size->cx = GetContentWidth(bMeasure);
  size->cy = GetContentHeight();
  return TRUE;
}

BOOL SECListBaseC::GetItemRect(int nItem, RECT* rect, int nCode) {
  int index = -1;
  // Rectangles come from the label column's cell, and the call fails when there is no label
  // column.
  if (LabelColumn(&index) == nullptr) return FALSE;
  return GetCellRect(nItem, index, rect, nCode);
}
