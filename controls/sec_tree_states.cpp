// Disabled and hidden subtrees, the row state bits the list asks for, and
// the per-row paint set-up of column 0 (disabled colour, bold labels, row
// heights that hold the item's icons).
#include "controls/sec_tree_base.h"

namespace {
// Only the disabled and hidden bits are row state bits; other node flags never pass through
// QueryRowStateBits or SetRowStateBits.
constexpr UINT kSECTreeRowBits = kSECTreeNodeDisabled | kSECTreeNodeHidden;
constexpr int kSECTreeBoldWeight = FW_BOLD;
}  // namespace

// An item counts as disabled when it or any ancestor below the root has its own disabled bit, so
// disabling a parent disables its whole subtree without touching the children's flags.
BOOL SECTreeBaseC::IsItemDisabled(HTREEITEM hItem) const {
  if (hItem == nullptr || hItem == TVI_ROOT) return FALSE;
  for (const SECTreeNode* p = NodeFromHandle(hItem); p && p != m_pRoot; p = p->GetParentNode()) {
    if (static_cast<const _Node*>(p)->m_dwFlags & kSECTreeNodeDisabled) return TRUE;
  }
  return FALSE;
}

// Changes only this node's own bit; the flag is already changed when a failing HideItem makes the
// call return FALSE.
BOOL SECTreeBaseC::DisableItem(HTREEITEM hItem, BOOL bDisable) {
  if (hItem == nullptr || hItem == TVI_ROOT) return FALSE;
  _Node* node = NodeFromHandle(hItem);
  if (node == nullptr) return FALSE;
  if (bDisable)
    node->m_dwFlags |= kSECTreeNodeDisabled;
  else
    node->m_dwFlags &= ~kSECTreeNodeDisabled;
  // Hidden disabled items: the hidden bit follows the disabled one.
  if (m_bHideDisabled && !HideItem(hItem, bDisable)) return FALSE;
  // A subtree's visible rows follow its own row without a break, so the scan stops at the first
  // row outside it. Example: node at row 3 with children at rows 4 and 5 and a sibling at row 6
  // gives UpdateItems(3, 5). No row (item not shown) or no window still counts as success.
  const int first = FindRow(hItem);
  if (first < 0 || !m_hWnd) return TRUE;
  int last = first;
  while (last + 1 < GetItemCount() && node->IsAncestorOf(RowNode(last + 1))) ++last;
  UpdateItems(first, last);
  return TRUE;
}

void SECTreeBaseC::SetHideDisabledItems(BOOL bHide) {
  m_bHideDisabled = bHide ? 1 : 0;
  // Hides or shows every item with its own disabled bit; descendants that are disabled only
  // through an ancestor are not visited.
  for (HTREEITEM item = GetFirstDisabledItem(); item; item = GetNextDisabledItem(item)) HideItem(item, bHide);
}

// Walks in order after hItem, leaving hItem itself out, and tests each node's own flags only, not
// inherited ones; an unknown handle gives nullptr.
HTREEITEM SECTreeBaseC::NextFlaggedItem(HTREEITEM hItem, DWORD dwFlag) const {
  const _Node* start = NodeFromHandle(hItem);
  if (start == nullptr) return nullptr;
  for (SECTreeNode* n = start->GetNextInOrder(); n; n = n->GetNextInOrder()) {
    if (static_cast<_Node*>(n)->m_dwFlags & dwFlag) return HandleOf(n);
  }
  return nullptr;
}

BOOL SECTreeBaseC::ShowAllItems() {
  // Asks again for the first hidden item after each show instead of stepping on from the shown
  // one; the first failed show ends the loop with FALSE.
  for (HTREEITEM item = GetFirstHiddenItem(); item; item = GetFirstHiddenItem()) {
    if (!HideItem(item, FALSE)) return FALSE;
  }
  return TRUE;
}

// ---- Row state bits ----

UINT SECTreeBaseC::QueryRowStateBits(int nRow, UINT nMask) const {
  // ORs the bits of the node and all its ancestors, limited to nMask and the row bits. Example: a
  // disabled parent and a hidden child give both bits for the child's row when both are asked for.
  const _Node* node = RowNode(nRow);
  if (node == nullptr || node == m_pRoot) return 0;
  UINT state = 0;
  for (const SECTreeNode* p = node; p && p != m_pRoot; p = p->GetParentNode())
    state |= static_cast<const _Node*>(p)->m_dwFlags & nMask & kSECTreeRowBits;
  return state;
}

void SECTreeBaseC::SetRowStateBits(int nRow, UINT nState, UINT nMask) {
  _Node* node = RowNode(nRow);
  // Writes only this node's own bits, so a bit cleared here can still be reported while an
  // ancestor holds it.
  if (node == nullptr || node == m_pRoot) return;
  const UINT mask = nMask & kSECTreeRowBits;
  node->m_dwFlags = (node->m_dwFlags & ~mask) | (nState & mask);
}

BOOL SECTreeBaseC::GetItemEx(const LV_ITEM* pItem, SECListItemExRequest* pRequest, BOOL bNotify) const {
  // The tree answers column 0 state requests itself only when no callback mask is set; anything
  // else goes to the list.
  if (pItem->iSubItem != 0 || !(pRequest->mask & kSECListExState) || GetCallbackMaskEx() != 0)
    return SECListBaseC::GetItemEx(pItem, pRequest, bNotify);
  if (GetItemRecord(pItem->iItem) == nullptr) return FALSE;
  pRequest->state = QueryRowStateBits(pItem->iItem, pRequest->stateMask);
  return TRUE;
}

BOOL SECTreeBaseC::SetItemEx(const LV_ITEM* pItem, const SECListItemExRequest* pRequest) {
  // The row bits are copied into the node first, then the list stores the request as well.
  if (pItem->iSubItem == 0 && (pRequest->mask & kSECListExState))
    SetRowStateBits(pItem->iItem, pRequest->state, pRequest->stateMask);
  return SECListBaseC::SetItemEx(pItem, pRequest);
}

BOOL SECTreeBaseC::IsCallbackItem(int nItem) const {
  const _Node* node = RowNode(nItem);
  if (node == nullptr || node == m_pRoot) return SECListBaseC::IsCallbackItem(nItem);
  constexpr int kCallback = -1;
  const TV_ITEM& item = node->m_item;
  // Text equal to LPSTR_TEXTCALLBACK, or -1 in the child count or either image, makes the row a
  // callback row.
  return item.pszText == LPSTR_TEXTCALLBACK || item.cChildren == kCallback || item.iImage == kCallback ||
         item.iSelectedImage == kCallback;
}

uint64_t SECTreeBaseC::MeasureKey() const {
  uint64_t key = SECListBaseC::MeasureKey();
  // Indent, both tree styles and whether subitem texts exist are mixed into the list's key, so a
  // change in any of them changes the measurement key.
  for (const uint64_t value : {uint64_t{m_nIndent}, uint64_t{m_dwTreeStyle}, uint64_t{m_dwTreeExStyle},
                               uint64_t{m_pSubItemTexts != nullptr}})
    key = SECListHashMix(key, value);
  return key;
}

BOOL SECTreeBaseC::RowsChangeUnseen() const {
  // With callback data anywhere, a row's content can change without the list being told.
  return m_bCallbackNodes || GetCallbackMask() != 0 || GetCallbackMaskEx() != 0;
}

// ---- Painting set-up ----

BOOL SECTreeBaseC::PrepareCell(SECListPaintContext* pContext) {
  // The colours the list picks depend on the row bits: fill them in first.
  pContext->lviEx.mask = kSECListExState;
  pContext->lviEx.stateMask = kSECTreeRowBits;
  // The row's inherited state goes into the request before the list picks colours, since the list
  // chooses them from these bits.
  pContext->lviEx.state = QueryRowStateBits(pContext->lvi.iItem, kSECTreeRowBits);
  return SECListBaseC::PrepareCell(pContext);
}

void SECTreeBaseC::SetCellFont(SECListPaintContext* pContext) {
  SECListBaseC::SetCellFont(pContext);
  const _Node* node = RowNode(pContext->lvi.iItem);
  if (pContext->lvi.iSubItem != 0 || node == nullptr || node == m_pRoot || !(node->m_item.state & TVIS_BOLD))
    return;
  CFont* base = pContext->pFont;
  if (base == nullptr) return;
  // The bold font is rebuilt only when the base font pointer changes or no bold font exists; after
  // a failed create the handle stays empty, so the next call tries again.
  if (m_pBoldBase != base || m_fontBold.GetSafeHandle() == nullptr) {
    LOGFONT lf{};
    // If the base font cannot be read or the bold font cannot be made, the cell keeps the base
    // font.
    if (base->GetLogFont(&lf) == 0) return;
    lf.lfWeight = kSECTreeBoldWeight;
    m_fontBold.DeleteObject();
    if (!m_fontBold.CreateFontIndirect(&lf)) return;
    m_pBoldBase = base;
  }
  pContext->pFont = &m_fontBold;
}

// Column 0 rows are as high as the item's icons and label, rounded up to
// an even height so the dotted lines of neighbouring rows meet.
void SECTreeBaseC::MeasureCell(SECListPaintContext* pContext, int* pHeight) {
  const int given = *pHeight;
  SECListBaseC::MeasureCell(pContext, pHeight);
  if (pContext->lvi.iSubItem != 0) return;
  // The list may measure less than the height passed in, so the larger of the two is kept.
  int height = std::max(given, *pHeight);
  const _Node* node = RowNode(pContext->lvi.iItem);
  // The state image index sits in bits 12 to 15: state 0x2000 gives index 2, and 0 means no state
  // image.
  const UINT stateImage = node && node != m_pRoot ? (node->m_item.state & TVIS_STATEIMAGEMASK) >> 12 : 0;
  IMAGEINFO info{};
  if (CImageList* states = GetImageList(LVSIL_STATE);
      stateImage > 0 && states && states->GetImageInfo(static_cast<int>(stateImage), &info))
    height = std::max(height, static_cast<int>(info.rcImage.bottom - info.rcImage.top));
  // A label with the indent marker wraps in its own column.
  if (node && node != m_pRoot && pContext->pdc && IsLabelWrap()) {
    // The label gets column 0's width less the item's indent.
    const int cellWidth = GetColumnWidth(0) - GetIndentWidth(HandleOf(node));
    CRect text = MarkerTextRect(pContext, cellWidth);
    CFont* old = pContext->pdc->SelectObject(pContext->pFont ? pContext->pFont : GetItemFont());
    MeasureItemText(pContext->pdc, const_cast<_Node*>(node), pContext->lvi.pszText, &text);
    pContext->pdc->SelectObject(old);
    // The text is measured for every wrapped label but raises the height only for labels with the
    // marker; an odd result such as 17 then becomes 18.
    if (node->m_bHasMarker) height = std::max(height, static_cast<int>(text.Height()));
  }
  *pHeight = height + (height & 1);
}
