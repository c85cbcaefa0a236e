// Label editing of tree items, the list's row setter for column 0, and the
// texts of columns 1 and up (kept by handle when sub-item storage is on).
#include <cstring>

#include "controls/sec_tree_base.h"

namespace {
// The column-0 fields that belong to the node rather than to the list.
constexpr UINT kSECTreeListFields = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
}  // namespace

UINT SECTreeBaseC::GetEndLabelEditMessage() {
  // Registered once through a function-local static. RegisterWindowMessage gives the same id for
  // the same string in every process.
  static const UINT message = ::RegisterWindowMessage("SECTreeCtrlNotifyEndLabelEditRegMsg");
  return message;
}

BOOL SECTreeBaseC::EditLabel(HTREEITEM hItem, int nCol) {
  // Fails without LVS_EDITLABELS, for a null or root handle, for an item with no row, or for a
  // column outside 0..GetColumnCount()-1.
  if (!HasListStyle(LVS_EDITLABELS) || hItem == nullptr || hItem == TVI_ROOT) return FALSE;
  const int row = FindRow(hItem);
  if (row < 0 || nCol < 0 || nCol >= GetColumnCount()) return FALSE;
  m_nCurColumn = nCol;
  return SECListBaseC::EditLabel(row, nCol) != nullptr;
}

BOOL SECTreeBaseC::EndLabelEdit(BOOL bCommit) {
  // Row, handle and column kind are read before the base call, because they describe the edit that
  // call ends. A sub-item of 0 or less is the tree label.
  const int row = GetEditIndex();
  const HTREEITEM item = GetItemAt(row);
  const bool label = GetColumnSubItem(GetEditColumn()) <= 0;
  if (!SECListBaseC::EndLabelEdit(bCommit)) return FALSE;
  CWnd* target = GetNotifyTarget();
  // The registered message is sent synchronously, with the control id and item handle, only after
  // a successful end and only for the label column.
  if (label && item && target && target->GetSafeHwnd()) {
    target->SendMessage(GetEndLabelEditMessage(), static_cast<WPARAM>(GetDlgCtrlID()),
                        reinterpret_cast<LPARAM>(item));
  }
  return TRUE;
}

BOOL SECTreeBaseC::NotifyBeginLabelEdit(int nRow, int nSubItem) {
  const _Node* node = nSubItem == 0 ? RowNode(nRow) : nullptr;
  if (node == nullptr || node == m_pRoot) return SECListBaseC::NotifyBeginLabelEdit(nRow, nSubItem);
  TV_DISPINFO info{};
  info.item = node->m_item;
  info.item.mask |= TVIF_TEXT;
  // Any nonzero reply from the owner is passed on as 1.
  return SendTreeNotify(&info.hdr, TVN_BEGINLABELEDIT) != 0 ? 1 : 0;
}

// The owner gets a 2048-byte copy it may change; a nonzero reply to an
// accepted edit makes the copy the new label.
BOOL SECTreeBaseC::NotifyEndLabelEdit(int nRow, int nSubItem, CString* pText, BOOL bAccept) {
  const _Node* node = nSubItem == 0 ? RowNode(nRow) : nullptr;
  if (node == nullptr || node == m_pRoot)
    return SECListBaseC::NotifyEndLabelEdit(nRow, nSubItem, pText, bAccept);
  char buffer[kSECTreeLabelBufferSize] = {};
  TV_DISPINFO info{};
  info.item = node->m_item;
  info.item.mask |= TVIF_TEXT;
  info.item.pszText = nullptr;
  info.item.cchTextMax = 0;
  // A cancelled edit, or one without text, sends a null pszText with cchTextMax 0.
  const bool accepted = bAccept && pText != nullptr;
  if (accepted) {
    SECListCopyToBuffer(*pText, buffer, kSECTreeLabelBufferSize);
    info.item.pszText = buffer;
    info.item.cchTextMax = kSECTreeLabelBufferSize;
  }
  const LRESULT answer = SendTreeNotify(&info.hdr, TVN_ENDLABELEDIT);
  if (!accepted || answer == 0) return FALSE;
  // Termination is forced in case the owner filled the whole buffer.
  buffer[kSECTreeLabelBufferSize - 1] = '\0';
  *pText = buffer;
  return TRUE;
}

// Column 0's text, image and data belong to the node; the list keeps the rest.
BOOL SECTreeBaseC::SetItem(const LV_ITEM* pItem, BOOL bRedraw) {
  // Rows without a handle go to the base list. Sub-items go to the storage when it is on and text
  // is set. Column 0's text, image and data go through the tree's SetItem, and any other bits go
  // on to the base list. For example, LVIF_TEXT|LVIF_STATE puts the text on the node and the state
  // on the list.
  if (pItem == nullptr) return FALSE;
  const HTREEITEM handle = GetItemAt(pItem->iItem);
  if (handle == nullptr) return SECListBaseC::SetItem(pItem, bRedraw);
  if (pItem->iSubItem > 0) {
    if (m_pSubItemTexts == nullptr || !(pItem->mask & LVIF_TEXT))
      return SECListBaseC::SetItem(pItem, bRedraw);
    return SetItemText(handle, pItem->iSubItem, pItem->pszText);
  }
  if ((pItem->mask & kSECTreeListFields) == 0) return SECListBaseC::SetItem(pItem, bRedraw);
  TV_ITEM item{};
  item.hItem = handle;
  item.mask = TVIF_HANDLE;
  if (pItem->mask & LVIF_TEXT) {
    item.mask |= TVIF_TEXT;
    item.pszText = pItem->pszText;
  }
  if (pItem->mask & LVIF_IMAGE) {
    item.mask |= TVIF_IMAGE;
    item.iImage = pItem->iImage;
  }
  if (pItem->mask & LVIF_PARAM) {
    item.mask |= TVIF_PARAM;
    item.lParam = pItem->lParam;
  }
  if (!SetItem(&item)) return FALSE;
  const UINT rest = pItem->mask & ~kSECTreeListFields;
  if (rest == 0) return TRUE;
  LV_ITEM others = *pItem;
  others.mask = rest;
  return SECListBaseC::SetItem(&others, bRedraw);
}

// ---- Texts of columns 1 and up ----

void SECTreeBaseC::EnableSubItemTexts(BOOL bEnable) {
  // Disabling throws away every stored sub-item text.
  if (!bEnable)
    m_pSubItemTexts.reset();
  else if (!m_pSubItemTexts)
    m_pSubItemTexts = std::make_unique<SECSubItemTextStorage>();
}

// Column 0 is the node's label. Without storage, the text goes to the list row, which fails for a
// hidden item. With storage, it is kept by handle, which also covers hidden items, and column
// numbers up to GetColumnCount pass.
BOOL SECTreeBaseC::SetItemText(HTREEITEM hItem, int nCol, LPCSTR lpszText) {
  if (nCol == 0) return SetItemText(hItem, lpszText);
  const _Node* node = NodeFromHandle(hItem);
  if (node == nullptr || node == m_pRoot || nCol < 0) return FALSE;
  const int row = FindRow(hItem);
  if (!m_pSubItemTexts) return row >= 0 && SECListBaseC::SetItemText(row, nCol, lpszText);
  if (nCol > GetColumnCount()) return FALSE;
  // A null text is stored as an empty string.
  if (!m_pSubItemTexts->SetSubItemText(hItem, nCol, lpszText ? lpszText : "")) return FALSE;
  if (row >= 0 && row != GetEditIndex()) {
    RecalcItem(row);
    UpdateItem(row);
  }
  return TRUE;
}

CString SECTreeBaseC::GetItemText(HTREEITEM hItem, int nCol) {
  // Mirrors SetItemText. A miss in the storage, or a hidden item without storage, gives an empty
  // string.
  if (nCol == 0) return GetItemText(hItem);
  const _Node* node = NodeFromHandle(hItem);
  if (node == nullptr || node == m_pRoot || nCol < 0) return CString();
  char buffer[kSECListTextBufferSize] = {};
  if (m_pSubItemTexts) {
    if (!m_pSubItemTexts->GetSubItemText(hItem, nCol, buffer, kSECListTextBufferSize)) return CString();
    return CString(buffer);
  }
  const int row = FindRow(hItem);
  if (row < 0) return CString();
  SECListBaseC::GetItemText(row, nCol, buffer, kSECListTextBufferSize);
  return CString(buffer);
}

void SECTreeBaseC::MoveSubItemData(int nFrom, int nTo) {
  if (!m_pSubItemTexts) return;
  // Only items that currently have a row are visited.
  for (int row = 0; row < GetItemCount(); ++row) m_pSubItemTexts->MoveSubItemText(GetItemAt(row), nFrom, nTo);
}
