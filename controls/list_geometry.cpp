// Row measuring, row and cell rectangles, page arithmetic, invalidation
// and the sizing of the label column.
#include "controls/list_base.h"

#include <cstring>
#include <cstdint>

#include "platform/ui/sure_width.h"

namespace {
// DT_CALCRECT makes DrawText return the size without drawing; text wraps at words, tabs expand and
// '&' is shown as is.
constexpr UINT kGeometryTextFormat = DT_NOPREFIX | DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK;
// Offset of an image from the cell's top-left corner; GetImageRect also returns it.
constexpr int kGeometryImageInset = 2;
// Text origin in a cell without an image.
constexpr int kGeometryTextLeft = 6;
constexpr int kGeometryTextTop = 2;
// Text x in icon view, where the text sits below the icon.
constexpr int kGeometryIconTextLeft = 8;
// Space between an image's right edge and its text.
constexpr int kGeometryImageGap = 5;
// Extra height an icon-view cell adds to its image and text.
constexpr int kGeometryIconViewGap = 5;
// Space counted after a label's right edge in label extents.
constexpr int kGeometryLabelMargin = 5;
// Pixels added on each side of a label when only the label is invalidated.
constexpr int kGeometryLabelOnlyInflate = 3;
// Text without line breaks or tabs.
bool IsPlainLine(const char* text, int length) {
  for (int i = 0; i < length; ++i)
    if (text[i] == '\n' || text[i] == '\r' || text[i] == '\t') return false;
  return true;
}
}  // namespace

// ---- Measuring ----

void SECListBaseC::SyncHeight(int nRow) {
  // m_heights keeps every row's height for the offset lookups (Before, RowAt, Get), so it must
  // follow each change to a row's height.
  if (IsValidRow(nRow)) m_heights.Set(nRow, m_items[static_cast<size_t>(nRow)]->Height());
}

void SECListBaseC::EnsureMeasured(int nRow, BOOL bMeasure) {
  SECListItem* item = GetItemRecord(nRow);
  // Only dirty rows are measured, and only when bMeasure is set.
  if (item && item->m_bDirty && bMeasure) MeasureRow(nRow);
}

// The caller deletes the returned context; *pbDelete is always set to TRUE here.
CDC* SECListBaseC::GetControlDC(BOOL* pbDelete) {
  *pbDelete = TRUE;
  if (HasWindow()) return new CClientDC(this);
  // Without a window rows are measured on a memory context of the screen.
  auto* dc = new CDC;
  dc->CreateCompatibleDC(nullptr);
  return dc;
}

void SECListBaseC::MeasureRow(int nRow, SECListPaintContext* pContext) {
  SECListItem* item = GetItemRecord(nRow);
  if (item == nullptr) return;
  CDC* dc = nullptr;
  BOOL deleteDC = FALSE;
  // A context passed in is shared across rows and left to its owner; otherwise one is made on the
  // control's DC and freed at the end.
  SECListPaintContext* context = pContext;
  if (context == nullptr) {
    dc = GetControlDC(&deleteDC);
    context = CreatePaintContext(dc);
  }
  context->lvi.iItem = nRow;
  context->pItem = item;
  PrepareCell(context);
  MeasureItem(context);
  if (pContext == nullptr) {
    delete context;
    if (deleteDC) delete dc;
  }
}

void SECListBaseC::MeasureItem(SECListPaintContext* pContext) {
  SECListItem* item = pContext->pItem;
  if (item == nullptr || !item->m_bDirty) return;
  // The label's old right edge lets LabelMeasured see whether the widest label changed.
  const LONG labelRight = item->m_rcText.right;
  // -1 marks an unset height, which is raised to 0 before the maximum over cells is taken.
  if (item->m_cy == -1) item->m_cy = 0;
  for (int c = 0; c < GetColumnCount(); ++c) {
    SECListColumn* col = m_columns[static_cast<size_t>(c)];
    pContext->iCol = c;
    pContext->pCol = col;
    pContext->lvi.iSubItem = col->iSubItem;
    // The label column has no sub-item record; its text belongs to the row.
    pContext->pSubItem = col->iSubItem >= 1 ? item->GetSubItem(col->iSubItem) : nullptr;
    PrepareCell(pContext);
    int height = 0;
    MeasureCell(pContext, &height);
    item->m_cy = std::max(item->m_cy, height);
  }
  item->m_bDirty = FALSE;
  // The widest-label answer is told only when this measure moved the label's right edge.
  if (item->m_rcText.right != labelRight) LabelMeasured(pContext->lvi.iItem, labelRight);
  NoteMeasureKey();
  SyncHeight(pContext->lvi.iItem);
}

void SECListBaseC::MeasureCell(SECListPaintContext* pContext, int* pHeight) {
  CRect image(0, 0, 0, 0), text(0, 0, 0, 0);
  // A cell with null text keeps a zero text rect, and a label then keeps the icon rect stored by
  // an earlier measure.
  const bool label = pContext->lvi.iSubItem == 0;
  if (pContext->lvi.pszText != nullptr) {
    if (label) {
      GetImageRect(pContext, &image);
      pContext->pItem->m_rcIcon = image;
    }
    GetTextRect(pContext, &text);
  }
  if (label) image = pContext->pItem->m_rcIcon;
  // Report view takes the taller of image and text; icon view stacks them plus a gap. Other views
  // leave *pHeight as the caller set it.
  switch (pContext->nView) {
    case LVS_REPORT:
      *pHeight = std::max(image.bottom - image.top, text.bottom - text.top);
      break;
    case LVS_ICON:
      *pHeight = text.Height() + image.Height() + kGeometryIconViewGap;
      break;
    default:
      break;
  }
}

int SECListBaseC::GetImageRect(SECListPaintContext* pContext, RECT* rect) {
  ::SetRectEmpty(rect);
  // Icon view uses the normal image list, other views the small one. A 16x16 bitmap gives the rect
  // (2,2,18,18); with no list or no image the rect stays empty.
  CImageList* list = GetImageList(pContext->nView == LVS_ICON ? LVSIL_NORMAL : LVSIL_SMALL);
  IMAGEINFO info{};
  if (list && pContext->lvi.iImage >= 0 && list->GetImageInfo(pContext->lvi.iImage, &info)) {
    const CRect bitmap(info.rcImage);
    ::SetRect(rect, kGeometryImageInset, kGeometryImageInset, kGeometryImageInset + bitmap.Width(),
              kGeometryImageInset + bitmap.Height());
  }
  return kGeometryImageInset;
}

UINT SECListBaseC::CellMeasureFormat(const SECListColumn* pCol) const {
  UINT format = kGeometryTextFormat;
  if (pCol) {
    if (pCol->Alignment() == LVCFMT_RIGHT) format |= DT_RIGHT;
    if (pCol->Alignment() == LVCFMT_CENTER) format |= DT_CENTER;
  }
  // With LVS_NOLABELWRAP the text is measured on one line, aligned as its column asks.
  if (HasListStyle(LVS_NOLABELWRAP)) format |= DT_SINGLELINE;
  return format;
}

int SECListBaseC::CellMeasureLength(const char* text) const {
  int length = static_cast<int>(std::strlen(text));
  if (HasListStyle(LVS_NOLABELWRAP))
    if (const char* lf = std::strchr(text, '\n')) length = static_cast<int>(lf - text) + 1;
  return length;
}

bool SECListBaseC::LabelFits(const SECListPaintContext* pContext, int width) const {
  const char* text = pContext->lvi.pszText;
  CFont* font = pContext->pFont;
  // Only a non-wrapping label of plain text, already kept under the same font and format with
  // width 0, can be answered here; any other case returns false.
  if (pContext->lvi.iSubItem != 0 || pContext->pItem == nullptr || text == nullptr || font == nullptr ||
      font->GetSafeHandle() == nullptr || !HasListStyle(LVS_NOLABELWRAP))
    return false;
  const int length = CellMeasureLength(text);
  if (!IsPlainLine(text, length)) return false;
  const SECListTextExtentKey key = SECListTextExtent::KeyOf(static_cast<HFONT>(font->GetSafeHandle()), text,
                                                            length, 0, CellMeasureFormat(pContext->pCol));
  const RECT* measured = pContext->pItem->m_textExtent.Find(key);
  return measured != nullptr && measured->right - measured->left <= width;
}

void SECListBaseC::GetTextRect(SECListPaintContext* pContext, RECT* rect) {
  const SECListColumn* col = pContext->pCol;
  const UINT format = CellMeasureFormat(col);
  const char* text = pContext->lvi.pszText ? pContext->lvi.pszText : "";
  const int length = CellMeasureLength(text);
  // The text is measured within its column's width, or column 0's width when there is no column
  // record.
  CRect measured(0, 0, col ? col->cx : GetColumnWidth(0), 0);
  CDC* dc = pContext->pdc;
  CFont* font = pContext->pFont ? pContext->pFont : GetItemFont();
  SECListItem* item = pContext->pItem;
  const bool label = pContext->lvi.iSubItem == 0;
  // A text measured before in the same font and bounds keeps its size.
  SECListTextExtent* kept = label ? (item ? &item->m_textExtent : nullptr)
                                  : (pContext->pSubItem ? &pContext->pSubItem->m_textExtent : nullptr);
  // Printer contexts skip the kept sizes, and so does a cell without a usable font.
  if (font == nullptr || font->GetSafeHandle() == nullptr || dc->IsPrinting()) kept = nullptr;
  // The width enters the key only for wrapping text, since a single line measures the same at any
  // width.
  const SECListTextExtentKey key =
      kept ? SECListTextExtent::KeyOf(static_cast<HFONT>(font->GetSafeHandle()), text, length,
                                      (format & DT_SINGLELINE) ? 0 : measured.Width(), format)
           : SECListTextExtentKey{};
  if (const RECT* rect = kept ? kept->Find(key) : nullptr) {
    measured = *rect;
  } else {
    CFont* old = dc->SelectObject(font);
    const CSize extent = dc->GetTextExtent(text, length);
    // Plain text on one line that fits is sized by GetTextExtent, avoiding DrawText.
    if (IsPlainLine(text, length) && ((format & DT_SINGLELINE) || extent.cx <= measured.Width())) {
      // One line without tabs that fits: DrawText would give the text's own size.
      measured.right = measured.left + extent.cx;
      measured.bottom = measured.top + extent.cy;
    } else {
      // DrawText with DT_CALCRECT wraps within the column width and sets the bottom; its right
      // edge may be the full column width.
      dc->DrawText(text, length, &measured, format);
      // A text that fits on one line is as wide as the text, not the column.
      if (std::memchr(text, '\n', static_cast<size_t>(length)) == nullptr && extent.cx <= measured.Width())
        measured.right = measured.left + extent.cx;
    }
    dc->SelectObject(old);
    if (kept) kept->Keep(key, measured);
  }
  // Beside an icon the text starts after it and is centred against it. For example, an icon from 2
  // to 18 (height 16) and text 13 high give y = (16-13)/2 = 1. In icon view the text goes below
  // the icon instead.
  CPoint origin(kGeometryTextLeft, kGeometryTextTop);
  if (label && item && !item->m_rcIcon.IsRectEmpty()) {
    if (pContext->nView == LVS_ICON)
      origin = CPoint(kGeometryIconTextLeft, item->m_rcIcon.bottom + kGeometryTextTop);
    else
      origin =
          CPoint(item->m_rcIcon.right + kGeometryImageGap, (item->m_rcIcon.Height() - measured.Height()) / 2);
  }
  ::SetRect(rect, origin.x, origin.y, origin.x + measured.Width(), origin.y + measured.Height());
  // These stored rects are what GetCellRect and the label extents read later.
  if (label && item)
    item->m_rcText = *rect;
  else if (pContext->pSubItem)
    pContext->pSubItem->m_rcText = *rect;
}

BOOL SECListBaseC::SetItemHeight(int nRow, int cy) {
  SECListItem* item = GetItemRecord(nRow);
  if (item == nullptr) return FALSE;
  // A height set here stands until the row is measured again; measuring takes the larger of this
  // and the cell heights.
  item->m_cy = cy;
  SyncHeight(nRow);
  return TRUE;
}

void SECListBaseC::ResetItemHeights() {
  // m_heights is rebuilt with one 0 per row, and every row is left unset and dirty, so heights
  // come back as rows are measured.
  m_heights.Clear();
  for (SECListItem* item : m_items) {
    item->m_cy = -1;
    item->m_bDirty = TRUE;
    m_heights.Append(0);
  }
  NoRowsMeasured();
  ForgetWidestLabel();
}

void SECListBaseC::MarkForMeasure(SECListItem* pItem) {
  pItem->m_bDirty = TRUE;
  ForgetWidestLabel();
}

void SECListBaseC::MarkAllForMeasure() {
  for (SECListItem* item : m_items) item->m_bDirty = TRUE;
  NoRowsMeasured();
  ForgetWidestLabel();
}

void SECListBaseC::RecalcLayout() {
  // Every row needs measuring; a row measured since the last time, from
  // the same list-wide things, and not changed itself since, would measure
  // the same, and keeps its measure.
  const BOOL keep = KeepsRowMeasures();
  // With label wrap, row heights depend on column widths, so they are always reset rather than
  // kept.
  if (IsLabelWrap())
    ResetItemHeights();
  else if (!keep)
    MarkAllForMeasure();
  UpdateScrollBars();
}

BOOL SECListBaseC::KeepsRowMeasures() {
  // Rows measured since the last time are kept when they were all measured
  // under the key that holds now (none measured: nothing to keep).
  const BOOL keep = !RowsChangeUnseen() &&
                    (!m_bMeasureKeyKnown || (MeasureKey() == m_nMeasureKey && !m_bMeasuredUnderOtherKey));
  if (!keep) NoRowsMeasured();
  return keep;
}

void SECListBaseC::NoRowsMeasured() {
  m_bMeasureKeyKnown = false;
  m_bMeasuredUnderOtherKey = false;
}

void SECListBaseC::NoteMeasureKey() {
  // After a differing key has been seen nothing more is recorded, until NoRowsMeasured clears both
  // flags.
  if (m_bMeasuredUnderOtherKey) return;
  // During a WidestLabel walk the walk's one key is used, instead of recomputing it for each row.
  const uint64_t key = m_pWalkMeasureKey ? *m_pWalkMeasureKey : MeasureKey();
  if (!m_bMeasureKeyKnown) {
    m_nMeasureKey = key;
    m_bMeasureKeyKnown = true;
  } else if (key != m_nMeasureKey) {
    m_bMeasuredUnderOtherKey = true;
  }
}

// A hash of every list-wide input to a row's measure: font, styles, column formats and sub-items,
// and image lists by handle, count and first image size. Column widths count only when labels
// wrap.
uint64_t SECListBaseC::MeasureKey() const {
  uint64_t key = kSECListHashBasis;
  auto mix = [&key](uint64_t value) { key = SECListHashMix(key, value); };
  // Without a font of its own the list uses the stock one, which stays.
  mix(reinterpret_cast<uintptr_t>(m_pItemFont ? m_pItemFont->GetSafeHandle() : nullptr));
  mix(m_dwListStyle);
  mix(m_dwListStyleEx);
  // Texts of one line measure the same in a column of any width.
  const bool wrap = IsLabelWrap();
  mix(wrap ? static_cast<uint64_t>(GetColumnWidth(0)) : 0);
  for (const SECListColumn* col : m_columns) {
    mix(wrap ? static_cast<uint64_t>(col->cx) : 0);
    mix(static_cast<uint64_t>(col->fmt));
    mix(static_cast<uint64_t>(col->iSubItem));
  }
  for (const CImageList* list : m_imageLists) {
    mix(reinterpret_cast<uintptr_t>(list ? list->GetSafeHandle() : nullptr));
    if (list == nullptr) continue;
    IMAGEINFO info{};
    const int count = list->GetImageCount();
    mix(static_cast<uint64_t>(count));
    if (count > 0 && list->GetImageInfo(0, &info)) {
      mix(static_cast<uint64_t>(info.rcImage.right - info.rcImage.left));
      mix(static_cast<uint64_t>(info.rcImage.bottom - info.rcImage.top));
    }
  }
  return key;
}

void SECListBaseC::RecalcItem(int nRow) {
  SECListItem* item = GetItemRecord(nRow);
  if (item == nullptr) return;
  // The row is measured again when next needed, and its band is invalidated with erase.
  MarkForMeasure(item);
  UpdateItem(nRow, FALSE, TRUE, FALSE, FALSE);
}

// ---- Row positions ----

int SECListBaseC::GetRowsHeight(int nFirst, int nLast, BOOL bInclusive) {
  // The range is clamped to valid rows. Without bInclusive, the larger end is left out only when
  // it is a valid row. For example, rows 2 to 5 exclusive, 20 high with spacing 1, give 3*20+3 =
  // 63. nFirst above nLast makes the sum negative.
  const int low = std::max(std::min(nFirst, nLast), 0);
  int high = std::min(std::max(nFirst, nLast), GetItemCount() - 1);
  if (!bInclusive && std::max(nFirst, nLast) <= GetItemCount() - 1) --high;
  for (int i = low; i <= high; ++i) EnsureMeasured(i);
  const long long rows = high >= low ? m_heights.Before(high + 1) - m_heights.Before(low) : 0;
  const long long sum = rows + static_cast<long long>(GetRowSpacing()) * std::max(high - low + 1, 0);
  return static_cast<int>(nFirst > nLast ? -sum : sum);
}

int SECListBaseC::CountRowsInHeight(int cy, int nStart, BOOL bDown) {
  int count = 0;
  int total = 0;
  // The row that crosses cy is counted. For example, cy 50 with rows 20 high counts 3.
  for (int i = nStart; IsValidRow(i) && total < cy; i += bDown ? 1 : -1) {
    EnsureMeasured(i);
    total += RowExtent(i);
    ++count;
  }
  return count;
}

int SECListBaseC::IndexFromOffset(const POINT* pt) { return IndexFromOffset(pt->y); }

int SECListBaseC::IndexFromOffset(int y) {
  if (GetItemCount() == 0) return 0;
  // With no row spacing the lookup in m_heights finds the row without walking.
  if (GetRowSpacing() == 0) return std::min(m_heights.RowAt(y - 1) + (y > 0 ? 1 : 0), GetItemCount());
  int rows = 0;
  long long sum = 0;
  while (rows < GetItemCount() && sum < y) sum += RowExtent(rows++);
  return rows;
}

int SECListBaseC::IndexFromY(int y) { return IndexFromOffset(y); }

long long SECListBaseC::RowOffsetFromTop(int nRow) {
  long long y = 0;
  // The offset is signed: rows above the top index get a negative distance.
  if (nRow >= m_nTopIndex)
    for (int i = m_nTopIndex; i < nRow; ++i) {
      EnsureMeasured(i);
      y += RowExtent(i);
    }
  else
    for (int i = nRow; i < m_nTopIndex; ++i) {
      EnsureMeasured(i);
      y -= RowExtent(i);
    }
  return y;
}

namespace {
int GeometryInsideHeight(const SECListBaseC& list) {
  CRect inside;
  list.GetInsideRect(&inside);
  return inside.Height();
}
}  // namespace

int SECListBaseC::GetCountPerPage() {
  const int height = GeometryInsideHeight(*this);
  int used = 0, count = 0;
  // Rows that fully fit are counted from the top down. If the list ends with room to spare, rows
  // above the top that still fit are added.
  for (int i = m_nTopIndex; IsValidRow(i); ++i) {
    EnsureMeasured(i);
    if (used + RowExtent(i) > height) return count;
    used += RowExtent(i);
    ++count;
  }
  for (int i = m_nTopIndex - 1; i >= 0; --i) {
    EnsureMeasured(i);
    if (used + RowExtent(i) > height) break;
    used += RowExtent(i);
    ++count;
  }
  return count;
}

int SECListBaseC::GetCountPerPageAtEnd(BOOL bMeasure) {
  const int height = GeometryInsideHeight(*this);
  int used = 0, count = 0;
  // Counts how many rows, ending with the last one, fit fully in one page.
  for (int i = GetItemCount() - 1; i >= 0; --i) {
    EnsureMeasured(i, bMeasure);
    if (used + RowExtent(i) > height) break;
    used += RowExtent(i);
    ++count;
  }
  return count;
}

int SECListBaseC::GetMaxTopIndex() {
  const int count = GetItemCount();
  if (count == 0) return 0;
  const int height = GeometryInsideHeight(*this);
  EnsureMeasured(count - 1);
  // A last row taller than the page gives the item count itself; an empty list gives 0.
  if (RowExtent(count - 1) > height) return count;
  int used = 0, top = count;
  // The smallest top index for which every row from it to the end fits.
  for (int i = count - 1; i >= 0; --i) {
    EnsureMeasured(i);
    if (used + RowExtent(i) > height) break;
    used += RowExtent(i);
    top = i;
  }
  return top;
}

int SECListBaseC::GetLastFullyVisibleIndex(BOOL bMeasure) {
  const int height = GeometryInsideHeight(*this);
  int used = 0, last = -1;
  for (int i = m_nTopIndex; IsValidRow(i); ++i) {
    EnsureMeasured(i, bMeasure);
    // Gives -1 when even the top row does not fit, and the last index when every row to the end
    // fits.
    if (used + RowExtent(i) > height) return last;
    used += RowExtent(i);
    last = i;
  }
  return GetItemCount() - 1;
}

int SECListBaseC::GetEndVisibleIndex() {
  const int height = GeometryInsideHeight(*this);
  int used = 0, i = m_nTopIndex;
  // Gives the index just past the last row that shows at least partly.
  while (IsValidRow(i) && used < height) {
    EnsureMeasured(i);
    used += RowExtent(i);
    ++i;
  }
  return i;
}

int SECListBaseC::GetPageUpIndex() {
  if (m_nTopIndex < 1) return m_nTopIndex;
  const int height = GeometryInsideHeight(*this);
  int used = 0, i = m_nTopIndex;
  // The walk starts with the top row itself. For example, with top 10, rows 20 high and a page of
  // 50, rows 10, 9 and 8 are taken and 8 is returned.
  while (i >= 0 && used < height) {
    EnsureMeasured(i);
    used += RowExtent(i);
    --i;
  }
  return i + 1;
}

BOOL SECListBaseC::GetCellRect(int nRow, int nCol, RECT* rect, int nCode) {
  SECListItem* item = GetItemRecord(nRow);
  // Rows above the top index have no rect on the page.
  if (item == nullptr || nRow < m_nTopIndex) return FALSE;
  CRect inside;
  GetInsideRect(&inside);
  CRect cell;
  cell.left = GetColumnLeft(nCol);
  cell.right = cell.left + GetColumnWidth(nCol);
  EnsureMeasured(nRow);
  // The cell top is the inside top plus the row's offset from the top index and one row spacing.
  cell.top = inside.top + static_cast<int>(RowOffsetFromTop(nRow)) + GetRowSpacing();
  cell.bottom = cell.top + m_heights.Get(nRow);
  const SECListColumn* col = GetColumnRecord(nCol);
  if (nCode == kSECListRectBounds) {
    // Bounds span the whole inside width when there is at most one column.
    if (GetColumnCount() <= 1) cell.right = inside.right;
    *rect = cell;
    return TRUE;
  }
  // The label cell, or a missing column, offers the label and icon rects, shifted by the row's
  // indent; other columns offer only the label rect.
  if (col == nullptr || col->iSubItem == 0) {
    cell.left += LabelIndent(*item, nullptr);
    if (nCode == kSECListRectLabel) {
      cell.left += item->m_rcText.left;
      cell.right = cell.left + item->m_rcText.Width();
    } else if (nCode == kSECListRectIcon) {
      cell.left += item->m_rcIcon.left;
      cell.right = cell.left + item->m_rcIcon.Width();
      cell.top += item->m_rcIcon.top;
      cell.bottom = cell.top + item->m_rcIcon.Height();
    } else {
      return FALSE;
    }
    *rect = cell;
    return TRUE;
  }
  if (nCode != kSECListRectLabel) return FALSE;
  const SECListSubItem* sub = item->GetSubItem(col->iSubItem);
  if (sub) {
    cell.left += sub->m_rcText.left;
    cell.right = cell.left + sub->m_rcText.Width();
  }
  *rect = cell;
  return TRUE;
}

// ---- Content ----

int SECListBaseC::GetContentWidth(BOOL bMeasure) {
  CRect inside;
  GetInsideRect(&inside);
  // With two or more columns the content is just the sum of their widths.
  if (GetColumnCount() >= 2) {
    int width = 0;
    for (const SECListColumn* col : m_columns) width += col->cx;
    return width;
  }
  int widest = 0;
  if (IsLabelWrap()) {
    int used = 0;
    SECListIndentHint hint;
    // Wrapping labels are taken only from rows on the current page.
    for (int i = m_nTopIndex; IsValidRow(i) && used < inside.Height(); ++i) {
      EnsureMeasured(i);
      used += RowExtent(i);
      widest = std::max(widest, LabelExtent(i, &hint));
    }
  } else {
    // In report view the content is at least as wide as the inside.
    const bool report = (m_dwListStyle & LVS_TYPEMASK) == LVS_REPORT;
    widest = WidestLabel(report ? inside.Width() : 0);
  }
  if ((m_dwListStyle & LVS_TYPEMASK) == LVS_REPORT) widest = std::max(widest, inside.Width());
  return widest;
}

namespace {
// Measures rows with one device context and paint context, made on the first need.
class GeometryMeasurer {
 public:
  // Makes its DC and context on the first Context call and frees both when it leaves scope.
  explicit GeometryMeasurer(SECListBaseC& list) : m_list(list) {}
  ~GeometryMeasurer() {
    delete m_context;
    if (m_deleteDC) delete m_dc;
  }
  SECListPaintContext* Context() {
    if (m_context == nullptr) {
      m_dc = m_list.GetControlDC(&m_deleteDC);
      m_context = m_list.CreatePaintContext(m_dc);
    }
    return m_context;
  }

 private:
  SECListBaseC& m_list;
  CDC* m_dc = nullptr;
  BOOL m_deleteDC = FALSE;
  SECListPaintContext* m_context = nullptr;
};
}  // namespace

int SECListBaseC::LabelExtent(int nRow, SECListIndentHint* pHint) const {
  const SECListItem& item = *m_items[static_cast<size_t>(nRow)];
  // A label's extent is indent plus the label's right edge plus kGeometryLabelMargin.
  return LabelRightExtent(item, item.m_rcText.right, pHint);
}

int SECListBaseC::LabelRightExtent(const SECListItem& item, LONG labelRight, SECListIndentHint* pHint) const {
  return LabelIndent(item, pHint) + static_cast<int>(labelRight) + kGeometryLabelMargin;
}

bool SECListBaseC::LabelSurelyWithin(int nRow, int nWidth, SECListPaintContext* pContext, HFONT* pFont,
                                     int* pMaxChar, SECListIndentHint* pHint) {
  int labelCol = 0;
  SECListColumn* col = LabelColumn(&labelCol);
  // Only report view with a label column can be bounded without measuring.
  if (col == nullptr || (m_dwListStyle & LVS_TYPEMASK) != LVS_REPORT) return false;
  pContext->lvi.iItem = nRow;
  pContext->pItem = m_items[static_cast<size_t>(nRow)];
  pContext->iCol = labelCol;
  pContext->pCol = col;
  pContext->lvi.iSubItem = 0;
  pContext->pSubItem = nullptr;
  // The colours PrepareCell picks do not change a measure.
  if (!PrepareCellItem(pContext) || pContext->lvi.pszText == nullptr) return false;
  SetCellFont(pContext);
  const char* text = pContext->lvi.pszText;
  const int length = CellMeasureLength(text);
  // The font handle and max char width in pFont and pMaxChar are carried across rows, so text
  // metrics are read only when the font changes.
  if (!CellFontMaxChar(pContext, pFont, pMaxChar)) return false;
  const long long textWidth = plat::SureTextWidth(text, static_cast<size_t>(length), *pMaxChar);
  if (textWidth < 0) return false;
  // A wrapping label that fits its column is measured as one line.
  if ((CellMeasureFormat(col) & DT_SINGLELINE) == 0 && textWidth > col->cx) return false;
  CRect image;
  GetImageRect(pContext, &image);
  const int left =
      image.IsRectEmpty() ? kGeometryTextLeft : static_cast<int>(image.right) + kGeometryImageGap;
  return LabelIndent(*pContext->pItem, pHint) + left + textWidth + kGeometryLabelMargin <= nWidth;
}

bool SECListBaseC::CellFontMaxChar(SECListPaintContext* pContext, HFONT* pFont, int* pMaxChar) {
  CFont* font = pContext->pFont ? pContext->pFont : GetItemFont();
  if (font == nullptr || font->GetSafeHandle() == nullptr) return false;
  const auto handle = static_cast<HFONT>(font->GetSafeHandle());
  // The same font as last time keeps the max char width found then.
  if (handle == *pFont) return true;
  CFont* old = pContext->pdc->SelectObject(font);
  TEXTMETRIC metrics{};
  const BOOL known = pContext->pdc->GetTextMetrics(&metrics);
  pContext->pdc->SelectObject(old);
  if (!known) return false;
  *pFont = handle;
  *pMaxChar = static_cast<int>(metrics.tmMaxCharWidth);
  return true;
}

bool SECListBaseC::RunSurelyWithin(const SECListLabelRun& run, int nWidth, SECListPaintContext* pContext) {
  int labelCol = 0;
  SECListColumn* col = LabelColumn(&labelCol);
  if (col == nullptr || (m_dwListStyle & LVS_TYPEMASK) != LVS_REPORT || !IsValidRow(run.nFirst)) return false;
  // The run's labels are in the font its first row's paint picks.
  pContext->lvi.iItem = run.nFirst;
  pContext->pItem = m_items[static_cast<size_t>(run.nFirst)];
  pContext->iCol = labelCol;
  pContext->pCol = col;
  pContext->lvi.iSubItem = 0;
  pContext->pSubItem = nullptr;
  if (!PrepareCellItem(pContext)) return false;
  SetCellFont(pContext);
  HFONT font = nullptr;
  int maxChar = 0;
  if (!CellFontMaxChar(pContext, &font, &maxChar)) return false;
  // The bound is the run's longest label length times one more than the max char width. For
  // example, 10 characters at max width 12 give 130.
  const long long textWidth = static_cast<long long>(run.nLongest) * (maxChar + 1);
  if ((CellMeasureFormat(col) & DT_SINGLELINE) == 0 && textWidth > col->cx) return false;
  // An image of the small list (they are all of one size) or none.
  int left = kGeometryTextLeft;
  IMAGEINFO info{};
  if (CImageList* images = GetImageList(LVSIL_SMALL);
      images && images->GetImageCount() > 0 && images->GetImageInfo(0, &info))
    left = std::max(left, kGeometryImageInset + static_cast<int>(info.rcImage.right - info.rcImage.left) +
                              kGeometryImageGap);
  // The run's indent, the text start, the text bound and the margin must together stay within
  // nWidth.
  return run.nIndent + left + textWidth + kGeometryLabelMargin <= nWidth;
}

// Gives the widest label extent from the top index down. Dirty rows proven within nFloor count as
// nFloor instead of being measured. The answer is kept with its top index and floor.
int SECListBaseC::WidestLabel(int nFloor) {
  GeometryMeasurer measurer(*this);
  // A count of row changes taken now; if it moves during the walk, the answer is not kept.
  const unsigned changes = m_nRowChanges;
  // The rows of one walk are measured under one key.
  const uint64_t key = MeasureKey();
  m_pWalkMeasureKey = &key;
  HFONT boundFont = nullptr;
  int maxChar = 0;
  bool left = false;
  SECListIndentHint hint;
  auto extent = [&](int i) -> int {
    SECListItem& item = *m_items[static_cast<size_t>(i)];
    if (item.m_bDirty && nFloor > 0 &&
        LabelSurelyWithin(i, nFloor, measurer.Context(), &boundFont, &maxChar, &hint)) {
      left = true;
      return nFloor;
    }
    if (item.m_bDirty) MeasureRow(i, measurer.Context());
    return LabelExtent(i, &hint);
  };
  // A run of rows whose labels surely end within the floor is left whole
  // (asked for when rows are walked).
  SECListLabelRun run;
  auto askRun = [&] {
    if (nFloor <= 0 || !GetLabelRun(&run) || !RunSurelyWithin(run, nFloor, measurer.Context()))
      run.nCount = 0;
  };
  int widest = 0;
  auto walk = [&](int first, int end) {
    if (first < end) askRun();
    for (int i = first; i < end; ++i) {
      // Rows in the proven run count as nFloor, and the loop jumps past the run.
      if (i >= run.nFirst && i < run.nFirst + run.nCount) {
        widest = std::max(widest, nFloor);
        left = true;
        i = std::min(end, run.nFirst + run.nCount) - 1;
        continue;
      }
      widest = std::max(widest, extent(i));
    }
  };
  // An answer under a wider floor may stand for rows that are narrower.
  if (m_nWidestLabel >= 0 && m_nWidestLabelTop == m_nTopIndex && m_nWidestFloor <= nFloor) {
    // Rows inserted since are measured and taken in.
    widest = m_nWidestLabel;
    // Only the rows inserted since the kept answer are walked.
    walk(m_nWidestPendingRow, std::min(m_nWidestPendingRow + m_nWidestPendingCount, GetItemCount()));
    if (left) m_nWidestFloor = std::max(m_nWidestFloor, nFloor);
  } else {
    walk(m_nTopIndex, GetItemCount());
    // A floor is kept only when some row was bounded rather than measured; the answer then stands
    // only for floors at least that wide.
    m_nWidestFloor = left ? nFloor : 0;
  }
  m_pWalkMeasureKey = nullptr;
  m_nWidestPendingCount = 0;
  // Rows that came or went while measuring (an owner's answer) leave it to be found again.
  if (changes == m_nRowChanges) {
    m_nWidestLabel = widest;
    m_nWidestLabelTop = m_nTopIndex;
  } else {
    ForgetWidestLabel();
  }
  return widest;
}

void SECListBaseC::LabelMeasured(int nRow, LONG oldRight) {
  // With no kept answer, or a row above its top, there is nothing to adjust.
  if (m_nWidestLabel < 0 || nRow < m_nWidestLabelTop) return;
  // Rows inserted since WidestLabel's answer are taken in when it is asked.
  if (nRow >= m_nWidestPendingRow && nRow < m_nWidestPendingRow + m_nWidestPendingCount) return;
  const int extent = LabelExtent(nRow);
  // A label that grows past the widest becomes the widest; one that was the widest and shrank
  // forgets the answer.
  if (extent >= m_nWidestLabel)
    m_nWidestLabel = extent;
  else if (LabelRightExtent(*m_items[static_cast<size_t>(nRow)], oldRight) >= m_nWidestLabel)
    ForgetWidestLabel();  // the widest label narrowed
}

void SECListBaseC::RowsInserted(int nItem, int nCount) {
  ++m_nRowChanges;
  // Rows from the top on are the ones before plus the new ones.
  if (m_nWidestLabel >= 0 && m_nWidestPendingCount == 0 && nItem >= m_nWidestLabelTop) {
    m_nWidestPendingRow = nItem;
    m_nWidestPendingCount = nCount;
    return;
  }
  ForgetWidestLabel();
}

void SECListBaseC::RowsDeleting(int nItem, int nCount) {
  // Runs before the rows go, since it reads their label extents; the answer stays when every
  // deleted label was narrower than the widest.
  ++m_nRowChanges;
  // Rows from the top on keep the widest one unless it goes.
  if (m_nWidestLabel >= 0 && m_nWidestPendingCount == 0 && nItem >= m_nWidestLabelTop) {
    int widest = 0;
    SECListIndentHint hint;
    for (int i = nItem; i < nItem + nCount; ++i) widest = std::max(widest, LabelExtent(i, &hint));
    if (widest < m_nWidestLabel) return;
  }
  ForgetWidestLabel();
}

// ---- Invalidation ----

BOOL SECListBaseC::UpdateItem(int nRow, BOOL bLabelOnly, BOOL bErase, BOOL bToEnd, BOOL bNow) {
  // TRUE is returned in every case; without a window, or for a row above the top or invalid, there
  // is nothing to do.
  if (!HasWindow() || nRow < m_nTopIndex || !IsValidRow(nRow)) return TRUE;
  CRect inside;
  GetInsideRect(&inside);
  // Rows below the page have nothing on the screen to invalidate.
  long long y = 0;
  for (int i = m_nTopIndex; i < nRow; ++i) {
    // A row below the page stops the walk before anything more is measured.
    if (y >= inside.Height()) return TRUE;
    EnsureMeasured(i);
    y += RowExtent(i);
  }
  EnsureMeasured(nRow);
  CRect band;
  band.left = inside.left - m_xScroll;
  // The band spans the content width, or the inside width if that is wider.
  band.right = band.left + std::max(GetContentWidth(FALSE), inside.Width());
  band.top = inside.top + static_cast<int>(y) + GetRowSpacing();
  band.bottom = band.top + m_heights.Get(nRow);
  if (bToEnd) {
    // Without erase, the area below the row is painted with the background now, before the band
    // grows to the inside bottom.
    if (!bErase && band.bottom < inside.bottom) {
      CClientDC dc(this);
      dc.FillSolidRect(band.left, band.bottom, band.Width(), inside.bottom - band.bottom, GetBkColor());
    }
    band.bottom = inside.bottom;
  }
  // Unless full-row select is on, only the label text is invalidated, widened by 3 on each side.
  if (bLabelOnly && !HasListStyleEx(LVXS_FULLROWSELECT)) {
    const SECListItem* item = m_items[static_cast<size_t>(nRow)];
    int labelCol = 0;
    LabelColumn(&labelCol);
    const int left = GetColumnLeft(labelCol) + LabelIndent(*item, nullptr) + item->m_rcText.left;
    band.left = left - kGeometryLabelOnlyInflate;
    band.right = left + item->m_rcText.Width() + kGeometryLabelOnlyInflate;
  }
  if (bNow)
    RedrawWindow(&band, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | (bErase ? RDW_ERASE : 0));
  else
    InvalidateRect(&band, bErase);
  return TRUE;
}

void SECListBaseC::UpdateItems(int nFirst, int nLast) {
  if (!HasWindow()) return;
  CRect inside;
  GetInsideRect(&inside);
  // Rows above the top index are dropped from the range.
  const int first = std::max(std::min(nFirst, nLast), m_nTopIndex);
  const int last = std::max(nFirst, nLast);
  if (first > last) return;
  CRect band(inside.left, inside.top + static_cast<int>(RowOffsetFromTop(first)), inside.right, 0);
  long long bottom = band.top;
  for (int i = first; i <= last && IsValidRow(i) && bottom < inside.bottom; ++i) {
    EnsureMeasured(i);
    bottom += RowExtent(i);
  }
  // The band ends at the last row's bottom, or at the inside bottom when that comes first.
  band.bottom = static_cast<int>(std::min<long long>(bottom, inside.bottom));
  InvalidateRect(&band, TRUE);
}

// ---- Children and columns ----

void SECListBaseC::PositionScrollBars() {
  CScrollBar* horz = GetScrollBarCtrl(SB_HORZ);
  CScrollBar* vert = GetScrollBarCtrl(SB_VERT);
  if (horz == nullptr && vert == nullptr) return;
  CRect inside, client;
  GetInsideRect(&inside);
  GetClientRect(&client);
  // In report view with a visible header, the vertical bar starts at the client top and also
  // covers the header's height.
  const bool header = (m_dwListStyle & LVS_TYPEMASK) == LVS_REPORT && IsHeaderVisible();
  if (horz)
    horz->SetWindowPos(nullptr, inside.left, inside.bottom, inside.Width() + 1,
                       ::GetSystemMetrics(SM_CYHSCROLL), SWP_NOZORDER | SWP_NOACTIVATE);
  if (vert)
    vert->SetWindowPos(nullptr, inside.right, client.top, ::GetSystemMetrics(SM_CXVSCROLL),
                       inside.Height() + 1 + (header ? m_cyHeader : 0), SWP_NOZORDER | SWP_NOACTIVATE);
  if (horz) horz->Invalidate();
  if (vert) vert->Invalidate();
}

int SECListBaseC::SizeLabelColumn() {
  if (m_columns.empty()) return 0;
  CRect inside;
  GetInsideRect(&inside);
  int others = 0;
  SECListColumn* label = nullptr;
  for (SECListColumn* col : m_columns) {
    if (col->iSubItem != 0)
      others += col->cx;
    else
      label = col;
  }
  if (label == nullptr) return 0;
  // The label column takes whatever inside width the other columns leave. For example, an inside
  // width of 400 and others of 150 give 250.
  label->cx = inside.Width() - others;
  return label->cx;
}

BOOL SECListBaseC::FillLabelColumn() {
  // Only a sole column or the LVXS_STRETCHLABEL style fills the width.
  if (GetColumnCount() == 1 || HasListStyleEx(LVXS_STRETCHLABEL)) {
    SizeLabelColumn();
    return TRUE;
  }
  return FALSE;
}

void SECListBaseC::OnSize(UINT nType, int cx, int cy) {
  // Scroll bars move first, then the label column fills the new width, and only then is the layout
  // measured again.
  PositionScrollBars();
  if (GetColumnCount() >= 1) {
    FillLabelColumn();
    RecalcLayout();
  }
  Default();
}
