// Columns of the list: insertion with sub-item numbering, deletion, moving,
// and the column accessors.
#include "controls/list_base.h"

#include <cstring>

#include "controls/list_tip.h"

namespace {
// Width in pixels given to an inserted column whose record arrives with cx of -1, meaning no width
// was given.
constexpr int kColumnNewWidth = 10;
}  // namespace

// Any index outside 0 to count-1 yields null, so callers test the result for null rather than
// checking the range themselves.
SECListColumn* SECListBaseC::GetColumnRecord(int nCol) const {
  return nCol >= 0 && nCol < GetColumnCount() ? m_columns[static_cast<size_t>(nCol)] : nullptr;
}

// The label column is the first column whose iSubItem is 0, which shows each row's own text rather
// than a cell. Its position goes into pIndex when one is given; the result is null when no column
// shows sub-item 0.
SECListColumn* SECListBaseC::LabelColumn(int* pIndex) const {
  for (int i = 0; i < GetColumnCount(); ++i)
    if (m_columns[static_cast<size_t>(i)]->iSubItem == 0) {
      if (pIndex) *pIndex = i;
      return m_columns[static_cast<size_t>(i)];
    }
  return nullptr;
}

// A column put in front of the label column becomes the label column: the
// old one gets a sub-item of its own and the rows' labels move into it.
void SECListBaseC::MakeLabelColumnOwnCells() {
  SECListColumn* label = LabelColumn(nullptr);
  if (label == nullptr) return;
  // The old label column takes the next sub-item number. For example, with 3 sub-items it becomes
  // sub-item 4, and the cell each row just appended is looked up by that number.
  const int sub = ++m_nSubItems;
  for (SECListItem* item : m_items) {
    item->AddSubItem();
    SECListSubItem* cell = item->GetSubItem(sub);
    // The row's label pointer moves into the new cell and the row's own pointer is cleared, so the
    // row no longer holds the text.
    SECListFreeText(cell->m_pszText);
    cell->m_pszText = item->m_pszText;
    item->m_pszText = nullptr;
    // The label text of the row changed, so its height and the widest-label answer must be found
    // again.
    MarkForMeasure(item);
  }
  // From here no column shows sub-item 0; InsertColumnRecord sets the new front column to 0 before
  // calling this.
  label->iSubItem = sub;
}

// The column list keeps pCol as given and DeleteColumn deletes it later. Any in-place edit is
// committed and the tip hidden first, because cell positions are about to change.
BOOL SECListBaseC::InsertColumnRecord(int nCol, SECListColumn* pCol, BOOL bRedraw) {
  EndLabelEdit(TRUE);
  m_pTip->Hide();
  // A negative position inserts at the front and one past the end appends.
  nCol = std::clamp(nCol, 0, GetColumnCount());
  // Whatever was asked, a column inserted at position 0 is left-aligned and shows the label.
  if (nCol == 0) {
    pCol->fmt = LVCFMT_LEFT;
    pCol->iSubItem = 0;
  }
  // On an empty list the new column simply becomes the label column; only an existing label column
  // has to give up its labels.
  if (nCol == 0 && !m_columns.empty()) MakeLabelColumnOwnCells();
  m_columns.insert(m_columns.begin() + nCol, pCol);
  // A sub-item outside 1..m_nSubItems (such as the -1 default) gets a fresh number with a new cell
  // in every row. For example, with 2 sub-items, -1 becomes 3 and m_nSubItems becomes 3. A number
  // already in range reuses the cells that exist, and 0 at position 0 lands in the else branch.
  if (pCol->iSubItem < 0 || pCol->iSubItem > m_nSubItems) {
    // A column of its own: the next sub-item number, a cell in every row.
    pCol->iSubItem = m_nSubItems + 1;
    for (SECListItem* item : m_items) item->AddSubItem();
    if (pCol->cx == -1) pCol->cx = kColumnNewWidth;
    ++m_nSubItems;
  } else if (pCol->cx == -1) {
    pCol->cx = kColumnNewWidth;
  }
  // Layout is redone only when both the caller and the list's redraw flag allow it.
  if (bRedraw && m_bRedraw) {
    if (HasListStyleEx(LVXS_STRETCHLABEL)) SizeLabelColumn();
    RecalcLayout();
    if (HasWindow()) Invalidate(TRUE);
  }
  return TRUE;
}

BOOL SECListBaseC::InsertColumn(int nCol, LPCSTR lpszHeading, int nFormat, int nWidth, int nSubItem,
                                int nImage, BOOL bRedraw) {
  // The record is allocated here and handed to InsertColumnRecord, which keeps it. A null heading
  // is stored as an empty string.
  auto* col = new SECListColumn;
  col->strHeading = lpszHeading ? lpszHeading : "";
  col->fmt = nFormat;
  col->cx = nWidth;
  col->iSubItem = nSubItem;
  col->iImage = nImage;
  return InsertColumnRecord(nCol, col, bRedraw);
}

BOOL SECListBaseC::InsertColumn(int nCol, const LV_COLUMN* pColumn, BOOL bRedraw) {
  const UINT mask = pColumn->mask;
  // Fields absent from the mask get values InsertColumnRecord treats as unset: a width of -1
  // becomes kColumnNewWidth and a sub-item of -1 gets a fresh number.
  return InsertColumn(nCol, (mask & LVCF_TEXT) ? pColumn->pszText : "", (mask & LVCF_FMT) ? pColumn->fmt : 0,
                      (mask & LVCF_WIDTH) ? pColumn->cx : -1, (mask & LVCF_SUBITEM) ? pColumn->iSubItem : -1,
                      (mask & LVCF_IMAGE) ? pColumn->iImage : -1, bRedraw);
}

BOOL SECListBaseC::AppendColumn(const LV_COLUMN* pColumn) {
  return InsertColumn(GetColumnCount(), pColumn, TRUE);
}

BOOL SECListBaseC::AppendColumn(LPCSTR lpszHeading, int nFormat, int nWidth, int nSubItem, int nImage) {
  return InsertColumn(GetColumnCount(), lpszHeading, nFormat, nWidth, nSubItem, nImage, TRUE);
}

BOOL SECListBaseC::AppendColumnRecord(SECListColumn* pCol) {
  return InsertColumnRecord(GetColumnCount(), pCol, TRUE);
}

BOOL SECListBaseC::DeleteColumn(int nCol) {
  EndLabelEdit(TRUE);
  m_pTip->Hide();
  SECListColumn* col = GetColumnRecord(nCol);
  if (col == nullptr) return FALSE;
  // k is the deleted column's sub-item; 0 means it was the label column.
  const int k = col->iSubItem;
  m_columns.erase(m_columns.begin() + nCol);
  // Removing cell k from every row and shifting higher numbers down keeps sub-items dense. For
  // example, deleting sub-item 2 of 4 turns the columns showing 3 and 4 into 2 and 3.
  if (k >= 1) {
    for (SECListItem* item : m_items) item->RemoveSubItem(k);
    --m_nSubItems;
    for (SECListColumn* other : m_columns)
      if (other->iSubItem > k) --other->iSubItem;
  }
  if (!HasListStyleEx(LVXS_KEEPCOLUMNWIDTHS)) {
    // The label column takes the width; when the label column itself went,
    // the column that now comes first shows the label instead.
    SECListColumn* label = LabelColumn(nullptr);
    // With the label column gone and no other column showing sub-item 0 yet, the column now at the
    // front takes the width.
    if (label == nullptr && !m_columns.empty() && k == 0) label = m_columns.front();
    if (label) label->cx += col->cx;
  }
  if (k == 0 && !m_columns.empty() && LabelColumn(nullptr) == nullptr) {
    // Keep a label column: the first column shows sub-item 0, and its former
    // cells move into the label of every row.
    SECListColumn* first = m_columns.front();
    // The front column's cells become the labels. For example, if it showed sub-item 3, each row's
    // cell 3 text is copied into the label, cell 3 is removed and higher sub-items shift down. A
    // row without that cell gets a null label.
    const int moved = first->iSubItem;
    for (SECListItem* item : m_items) {
      SECListSubItem* sub = item->GetSubItem(moved);
      SECListFreeText(item->m_pszText);
      item->m_pszText = sub ? SECListCopyText(sub->m_pszText) : nullptr;
      item->RemoveSubItem(moved);
      MarkForMeasure(item);
    }
    --m_nSubItems;
    for (SECListColumn* other : m_columns)
      if (other->iSubItem > moved) --other->iSubItem;
    first->iSubItem = 0;
    first->fmt = LVCFMT_LEFT;
  }
  // The record is deleted only here, after its width has been handed over.
  delete col;
  RecalcLayout();
  if (HasWindow()) Invalidate(TRUE);
  return TRUE;
}

BOOL SECListBaseC::DeleteColumn(LPCSTR lpszHeading) {
  int col = -1, sub = -1;
  // Deletes the first column whose heading matches exactly, as FindColumn finds it.
  return FindColumn(lpszHeading, col, sub) ? DeleteColumn(col) : FALSE;
}

BOOL SECListBaseC::DeleteAllColumns() {
  // Every column record is freed and the list emptied; the scroll bars are then updated for the
  // new content width.
  for (auto it = m_columns.rbegin(); it != m_columns.rend(); ++it) delete *it;
  m_columns.clear();
  UpdateScrollBars();
  return TRUE;
}

BOOL SECListBaseC::GetColumn(int nCol, LV_COLUMN* pColumn) const {
  const SECListColumn* col = GetColumnRecord(nCol);
  if (col == nullptr) return FALSE;
  // Only the fields named in the caller's mask are filled in; the heading is copied into the
  // caller's buffer, limited by cchTextMax.
  if (pColumn->mask & LVCF_TEXT) SECListCopyToBuffer(col->strHeading, pColumn->pszText, pColumn->cchTextMax);
  if (pColumn->mask & LVCF_FMT) pColumn->fmt = col->fmt;
  if (pColumn->mask & LVCF_SUBITEM) pColumn->iSubItem = col->iSubItem;
  if (pColumn->mask & LVCF_WIDTH) pColumn->cx = col->cx;
  if (pColumn->mask & LVCF_IMAGE) pColumn->iImage = col->iImage;
  return TRUE;
}

BOOL SECListBaseC::SetColumn(int nCol, const LV_COLUMN* pColumn, BOOL bRedraw) {
  SECListColumn* col = GetColumnRecord(nCol);
  if (col == nullptr) return FALSE;
  if (pColumn->mask & LVCF_TEXT) col->strHeading = pColumn->pszText ? pColumn->pszText : "";
  // Column 0 stays left-aligned whatever format is asked.
  if (pColumn->mask & LVCF_FMT) col->fmt = nCol == 0 ? LVCFMT_LEFT : pColumn->fmt;
  // A sub-item can be changed only on columns other than 0 and only to an existing number, so this
  // can neither make a second label column nor point past the rows' cells.
  if ((pColumn->mask & LVCF_SUBITEM) && nCol != 0 && pColumn->iSubItem >= 1 &&
      pColumn->iSubItem <= m_nSubItems)
    col->iSubItem = pColumn->iSubItem;
  if (pColumn->mask & LVCF_WIDTH) col->cx = pColumn->cx;
  if (bRedraw) {
    RecalcLayout();
    if (HasListStyleEx(LVXS_STRETCHLABEL)) SizeLabelColumn();
    if (HasWindow()) Invalidate(TRUE);
  }
  return TRUE;
}

int SECListBaseC::GetColumnLeft(int nCol) const {
  // The left edge is the sum of the widths before nCol, less the horizontal scroll. For example,
  // widths 100 and 50 with m_xScroll 30 give column 2 a left edge of 120. An index past the end
  // gives the right edge of all columns.
  int left = -m_xScroll;
  for (int i = 0; i < nCol && i < GetColumnCount(); ++i) left += m_columns[static_cast<size_t>(i)]->cx;
  return left;
}

int SECListBaseC::GetColumnRight(int nCol) const { return GetColumnLeft(nCol) + GetColumnWidth(nCol); }

BOOL SECListBaseC::SetColumnWidth(int nCol, int cx) {
  SECListColumn* col = GetColumnRecord(nCol);
  if (col == nullptr) return FALSE;
  col->cx = cx;
  // Wrapped labels take their height from the column width, so every row height is reset.
  if (IsLabelWrap()) ResetItemHeights();
  return TRUE;
}

int SECListBaseC::GetColumnWidth(int nCol) const {
  // With no columns the list shows one implicit column as wide as the inside rect; with columns,
  // an invalid index gives 0.
  if (m_columns.empty()) {
    CRect inside;
    GetInsideRect(&inside);
    return inside.Width();
  }
  const SECListColumn* col = GetColumnRecord(nCol);
  return col ? col->cx : 0;
}

BOOL SECListBaseC::SetColumnFormat(int nCol, int nFormat) {
  SECListColumn* col = GetColumnRecord(nCol);
  if (col == nullptr) return FALSE;
  col->fmt = nCol == 0 ? LVCFMT_LEFT : nFormat;
  return TRUE;
}

int SECListBaseC::GetColumnFormat(int nCol) const {
  const SECListColumn* col = GetColumnRecord(nCol);
  return col ? col->fmt : 0;
}

BOOL SECListBaseC::SetColumnHeading(int nCol, LPCSTR lpszHeading) {
  SECListColumn* col = GetColumnRecord(nCol);
  if (col == nullptr) return FALSE;
  col->strHeading = lpszHeading ? lpszHeading : "";
  return TRUE;
}

CString SECListBaseC::GetColumnHeading(int nCol) const {
  const SECListColumn* col = GetColumnRecord(nCol);
  return col ? col->strHeading : CString();
}

BOOL SECListBaseC::FindColumn(LPCSTR lpszHeading, int& nCol, int& nSubItem) const {
  for (int i = 0; i < GetColumnCount(); ++i) {
    const SECListColumn* col = m_columns[static_cast<size_t>(i)];
    // The comparison is exact and case-sensitive, and the first match wins; a null heading matches
    // an empty one.
    if (std::strcmp(col->strHeading, lpszHeading ? lpszHeading : "") == 0) {
      nCol = i;
      nSubItem = col->iSubItem;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL SECListBaseC::FindColumn(LPCSTR lpszHeading) const {
  int col = -1, sub = -1;
  return FindColumn(lpszHeading, col, sub);
}

BOOL SECListBaseC::MoveColumn(int nFrom, int nTo, BOOL bRedraw) {
  // The label column at position 0 cannot move and nothing can be moved into position 0; a target
  // past the end clamps to the last position.
  if (nFrom <= 0 || nTo <= 0 || nFrom >= GetColumnCount()) return FALSE;
  bool clamped = false;
  if (nTo >= GetColumnCount()) {
    nTo = GetColumnCount() - 1;
    clamped = true;
  }
  SECListColumn* col = m_columns[static_cast<size_t>(nFrom)];
  m_columns.erase(m_columns.begin() + nFrom);
  // After the erase, later positions shift down by one. For example, with A,B,C,D, moving 1 to 3
  // erases B to leave A,C,D, sets nTo to 2, and gives A,C,B,D. A clamped target instead yields
  // A,C,D,B.
  if (nFrom < nTo && !clamped) --nTo;
  m_columns.insert(m_columns.begin() + nTo, col);
  // Cells follow their columns: column j shows sub-item j afterwards, so
  // the rows' cells are reordered the same way.
  std::vector<int> order;  // old sub-item of each new position 1..n
  // order[j] holds the old sub-item shown by the column now at position j+1.
  for (int j = 1; j < GetColumnCount(); ++j) order.push_back(m_columns[static_cast<size_t>(j)]->iSubItem);
  for (SECListItem* item : m_items) {
    // A copy of the row's cells is taken so that slots already overwritten are still read with
    // their old contents; slot j holds sub-item j+1.
    std::vector<SECListSubItem*> cells(item->m_subItems);
    for (size_t j = 0; j < order.size(); ++j) {
      const int old = order[j];
      // Sub-items outside the cells the row has are skipped and leave that slot as it was.
      if (old >= 1 && old <= static_cast<int>(cells.size()) && j < item->m_subItems.size())
        item->m_subItems[j] = cells[static_cast<size_t>(old - 1)];
    }
    MarkForMeasure(item);
  }
  // Renumbering makes column j show sub-item j, matching the reordered cells.
  for (int j = 1; j < GetColumnCount(); ++j) m_columns[static_cast<size_t>(j)]->iSubItem = j;
  MoveSubItemData(nFrom, nTo);
  if (bRedraw) {
    RecalcLayout();
    if (HasWindow()) Invalidate(TRUE);
  }
  return TRUE;
}
