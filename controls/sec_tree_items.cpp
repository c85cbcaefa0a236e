// Tree items: insertion, reading and writing fields, deletion and the
// item notifications.
#include <cstring>

#include "controls/sec_tree_base.h"

namespace {
constexpr int kSECTreeCallback = -1;
constexpr UINT kSECTreeRowStates = TVIS_SELECTED | TVIS_CUT | TVIS_DROPHILITED;
constexpr UINT kSECTreeOverlayStates = TVIS_OVERLAYMASK | TVIS_STATEIMAGEMASK;

TV_INSERTSTRUCT SECTreeInsertRecord(UINT nMask, LPCSTR lpszItem, HTREEITEM hParent, HTREEITEM hAfter) {
  TV_INSERTSTRUCT insert{};
  insert.hParent = hParent;
  insert.hInsertAfter = hAfter;
  insert.item.mask = nMask;
  insert.item.pszText = const_cast<LPSTR>(lpszItem);
  if ((nMask & TVIF_TEXT) && lpszItem && lpszItem != LPSTR_TEXTCALLBACK) {
    insert.item.cchTextMax = static_cast<int>(std::strlen(lpszItem)) + 1;
  }
  return insert;
}
}  // namespace

// ---- Insertion ----

HTREEITEM SECTreeBaseC::InsertItem(const TV_INSERTSTRUCT* pInsert) {
  // Copies the caller's record, creates the node, stores its fields, links it under hParent, sets
  // its expanded flag, gives it a row if it is shown, then lays out again. A null pInsert or an
  // hParent with no node returns null and creates nothing. EnsureRoot runs first so that a root
  // node exists before hParent is looked up.
  if (pInsert == nullptr) return nullptr;
  EnsureRoot();
  // A local copy is needed because the mask gains TVIF_HANDLE, and the caller's record is const.
  TV_INSERTSTRUCT insert = *pInsert;
  _Node* parent = NodeFromHandle(insert.hParent);
  if (parent == nullptr) return nullptr;
  _Node* node = CreateNode();
  // The handle is set before StoreFields, because a callback field makes StoreFields notify the
  // owner with HandleOf(node).
  node->m_item.hItem = HandleOf(node);
  insert.item.mask |= TVIF_HANDLE;
  StoreFields(node, &insert.item);
  // Live before linking: sorted insertion reads the new item's text.
  m_liveNodes.Insert(node);
  // On a failed link the node leaves the live set before it is deleted, so the set never keeps a
  // freed address.
  if (!LinkNode(parent, node, insert.hInsertAfter)) {
    ForgetLiveNode(node);
    delete node;
    return nullptr;
  }
  // The item starts expanded only when the mask has TVIF_STATE and both stateMask and state carry
  // TVIS_EXPANDED. For example, state = TVIS_EXPANDED with stateMask = 0 gives a collapsed item.
  const bool expanded = (insert.item.mask & TVIF_STATE) && (insert.item.stateMask & TVIS_EXPANDED) &&
                        (insert.item.state & TVIS_EXPANDED);
  node->SetExpanded(expanded ? TRUE : FALSE);
  if (IsShown(node)) AddRow(node);
  Relayout();
  return HandleOf(node);
}

// Each overload fills a TV_INSERTSTRUCT through SECTreeInsertRecord and passes it to the record
// version, so every insertion takes the same path.
HTREEITEM SECTreeBaseC::InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                   UINT nStateMask, LPARAM lParam, HTREEITEM hParent,
                                   HTREEITEM hInsertAfter) {
  TV_INSERTSTRUCT insert = SECTreeInsertRecord(nMask, lpszItem, hParent, hInsertAfter);
  insert.item.iImage = nImage;
  insert.item.iSelectedImage = nSelectedImage;
  insert.item.state = nState;
  insert.item.stateMask = nStateMask;
  insert.item.lParam = lParam;
  return InsertItem(&insert);
}

HTREEITEM SECTreeBaseC::InsertItem(LPCSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  const TV_INSERTSTRUCT insert = SECTreeInsertRecord(TVIF_TEXT, lpszItem, hParent, hInsertAfter);
  return InsertItem(&insert);
}

HTREEITEM SECTreeBaseC::InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                   HTREEITEM hInsertAfter) {
  TV_INSERTSTRUCT insert =
      SECTreeInsertRecord(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, hParent, hInsertAfter);
  insert.item.iImage = nImage;
  insert.item.iSelectedImage = nSelectedImage;
  return InsertItem(&insert);
}

// Appends nCount nodes, in array order, as the last children of hParent. A null entry gives a node
// with default fields. It fails on a null array, a count below 1 or an unknown parent. When a link
// fails partway, the walk stops there and the nodes linked before it stay under hParent.
BOOL SECTreeBaseC::InsertItems(TV_ITEM** ppItems, HTREEITEM hParent, int nCount, BOOL bRedraw) {
  if (ppItems == nullptr || nCount < 1) return FALSE;
  EnsureRoot();
  _Node* parent = NodeFromHandle(hParent);
  if (parent == nullptr) return FALSE;
  _Node* first = nullptr;
  for (int i = 0; i < nCount; ++i) {
    _Node* node = CreateNode();
    node->m_item.hItem = HandleOf(node);
    if (ppItems[i]) {
      TV_ITEM item = *ppItems[i];
      item.mask |= TVIF_HANDLE;
      StoreFields(node, &item);
    }
    // Nodes inserted in bulk always start collapsed, whatever their state bits say.
    node->SetExpanded(FALSE);
    m_liveNodes.Insert(node);
    if (!parent->AddChild(node, SECTreeNode::kLast)) {
      ForgetLiveNode(node);
      delete node;
      return FALSE;
    }
    if (first == nullptr) first = node;
  }
  // One row for the first; the others follow it row by row.
  if (IsShown(first) && AddRow(first)) {
    int row = FindRow(HandleOf(first));
    for (SECTreeNode* n = first->GetNextSiblingNode(); n && row >= 0; n = n->GetNextSiblingNode())
      row = InsertRowAt(row + 1, static_cast<_Node*>(n));
  }
  // With bRedraw FALSE, the caller can batch several calls and lay out once.
  if (bRedraw) Relayout();
  return TRUE;
}

// TVI_ROOT, TVI_LAST and null append the node and TVI_FIRST prepends it. The two sort values
// insert in order by text. Any other value is taken as the address of the sibling to follow.
BOOL SECTreeBaseC::LinkNode(_Node* pParent, _Node* pNode, HTREEITEM hInsertAfter) {
  if (hInsertAfter == TVI_ROOT || hInsertAfter == TVI_LAST || hInsertAfter == nullptr) {
    return pParent->AddChild(pNode, SECTreeNode::kLast);
  }
  if (hInsertAfter == TVI_FIRST) return pParent->AddChild(pNode, SECTreeNode::kFirst);
  if (hInsertAfter == TVI_SORT || hInsertAfter == TVI_SORTDESCENDING) {
    // The scan stops at the first child that sorts after the new item, and the node goes after the
    // child before it, or first if there is none. With children "a" and "c" and a new "b" under
    // TVI_SORT, "a" compares below and "c" above, so "b" follows "a". Equal texts go after the
    // existing equal ones.
    const int sign = hInsertAfter == TVI_SORT ? 1 : -1;
    SECTreeNode* after = nullptr;
    for (SECTreeNode* c = pParent->GetFirstChildNode(); c; c = c->GetNextSiblingNode()) {
      if (sign * CompareItems(HandleOf(c), HandleOf(pNode)) > 0) break;
      after = c;
    }
    return pParent->AddChild(pNode, after ? after : SECTreeNode::kFirst);
  }
  // When the parent has no children, any sibling handle falls back to appending.
  if (pParent->m_pFirstChild == nullptr) return pParent->AddChild(pNode, SECTreeNode::kLast);
  return pParent->AddChild(pNode, reinterpret_cast<SECTreeNode*>(hInsertAfter));
}

// Compares the displayed texts without case. GetItemText may ask the owner for callback text.
int SECTreeBaseC::CompareItems(HTREEITEM hItem1, HTREEITEM hItem2) {
  return GetItemText(hItem1).CompareNoCase(GetItemText(hItem2));
}

// ---- Fields ----

BOOL SECTreeBaseC::StoreFields(_Node* pNode, const TV_ITEM* pItem) {
  // Copies the fields chosen by pItem->mask into the node. A children, image or selected-image
  // field that is stored as kSECTreeCallback is not overwritten. Its incoming value goes to the
  // owner through TVN_SETDISPINFO instead. Returns TRUE only when the mask includes TVIF_TEXT.
  TV_ITEM& stored = pNode->m_item;
  UINT callbacks = 0;
  const UINT mask = pItem->mask;
  if (mask & TVIF_CHILDREN) {
    if (stored.cChildren == kSECTreeCallback)
      callbacks |= TVIF_CHILDREN;
    else
      stored.cChildren = pItem->cChildren;
  }
  if (mask & TVIF_IMAGE) {
    if (stored.iImage == kSECTreeCallback)
      callbacks |= TVIF_IMAGE;
    else
      stored.iImage = pItem->iImage;
  }
  if (mask & TVIF_PARAM) stored.lParam = pItem->lParam;
  if (mask & TVIF_SELECTEDIMAGE) {
    if (stored.iSelectedImage == kSECTreeCallback)
      callbacks |= TVIF_SELECTEDIMAGE;
    else
      stored.iSelectedImage = pItem->iSelectedImage;
  }
  if (mask & TVIF_STATE) {
    // Clears the stateMask bits, then ORs in state. For example, stored TVIS_SELECTED|TVIS_BOLD
    // with stateMask TVIS_SELECTED and state 0 leaves TVIS_BOLD.
    stored.state = (stored.state & ~pItem->stateMask) | pItem->state;
    if ((pItem->stateMask | pItem->state) & TVIS_BOLD) pNode->UpdateLabelChars();  // bold: another font
  }
  const bool text = (mask & TVIF_TEXT) != 0;
  if (text) {
    // A real string over stored callback text goes to the owner. Any other case, including setting
    // the callback sentinel, goes through SetText.
    if (stored.pszText == LPSTR_TEXTCALLBACK && pItem->pszText != LPSTR_TEXTCALLBACK) {
      callbacks |= TVIF_TEXT;
    } else {
      pNode->SetText(pItem->pszText);
    }
  }
  if (callbacks) {
    // The notification carries the caller's values, with the mask cut down to the fields the owner
    // supplies.
    TV_ITEM record = *pItem;
    record.mask = callbacks;
    record.hItem = HandleOf(pNode);
    NotifySetDispInfo(&record);
  }
  // This method only raises m_bCallbackNodes; it never clears it.
  if (stored.pszText == LPSTR_TEXTCALLBACK || stored.cChildren == kSECTreeCallback ||
      stored.iImage == kSECTreeCallback || stored.iSelectedImage == kSECTreeCallback)
    m_bCallbackNodes = TRUE;
  return text ? TRUE : FALSE;
}

BOOL SECTreeBaseC::GetItem(TV_ITEM* pItem, BOOL bCopyText, BOOL bAllowCallback) {
  // pItem must not be null. A root or unknown handle gives FALSE. Fields stored as callbacks are
  // collected in ask and, when bAllowCallback is set, fetched from the owner through
  // TVN_GETDISPINFO.
  _Node* node = NodeFromHandle(pItem->hItem);
  if (node == nullptr || node == m_pRoot) return FALSE;
  const TV_ITEM& stored = node->m_item;
  const UINT mask = pItem->mask;
  UINT ask = 0;
  if (mask & TVIF_CHILDREN) {
    pItem->cChildren = stored.cChildren;
    if (stored.cChildren == kSECTreeCallback) ask |= TVIF_CHILDREN;
  }
  if (mask & TVIF_IMAGE) {
    pItem->iImage = stored.iImage;
    if (stored.iImage == kSECTreeCallback) ask |= TVIF_IMAGE;
  }
  if (mask & TVIF_SELECTEDIMAGE) {
    pItem->iSelectedImage = stored.iSelectedImage;
    if (stored.iSelectedImage == kSECTreeCallback) ask |= TVIF_SELECTEDIMAGE;
  }
  if (mask & TVIF_PARAM) pItem->lParam = stored.lParam;
  // Only the bits the caller names in stateMask come back, so a zero stateMask yields 0.
  if (mask & TVIF_STATE) pItem->state = stored.state & pItem->stateMask;
  if (mask & TVIF_TEXT) {
    if (stored.pszText == LPSTR_TEXTCALLBACK) {
      ask |= TVIF_TEXT;
      // Without callback permission, the caller gets the sentinel and can tell the text belongs to
      // the owner. Callback images likewise come back as -1.
      if (!bAllowCallback) pItem->pszText = LPSTR_TEXTCALLBACK;
    } else if (bCopyText) {
      // The copy is bounded by cchTextMax, and null stored text copies as an empty string.
      SECListCopyToBuffer(stored.pszText ? stored.pszText : "", pItem->pszText, pItem->cchTextMax);
    } else {
      // Without bCopyText, the node's own text pointer is handed out rather than a copy.
      pItem->pszText = stored.pszText;
    }
  }
  if (ask && bAllowCallback) {
    // The record keeps the caller's buffer and cchTextMax so the owner can write text into it.
    // lParam comes from the node so the owner can identify the item even when TVIF_PARAM was not
    // asked for. Only the asked fields are copied back.
    TV_ITEM record = *pItem;
    record.mask = ask;
    record.lParam = stored.lParam;
    NotifyGetDispInfo(&record);
    if (ask & TVIF_CHILDREN) pItem->cChildren = record.cChildren;
    if (ask & TVIF_IMAGE) pItem->iImage = record.iImage;
    if (ask & TVIF_SELECTEDIMAGE) pItem->iSelectedImage = record.iSelectedImage;
    // The owner may return a pointer to its own text instead of the caller's buffer.
    if (ask & TVIF_TEXT) pItem->pszText = record.pszText;
  }
  return TRUE;
}

BOOL SECTreeBaseC::SetItem(const TV_ITEM* pItem) {
  _Node* node = NodeFromHandle(pItem->hItem);
  if (node == nullptr || node == m_pRoot) return FALSE;
  const BOOL text = StoreFields(node, pItem);
  // An item with no row (hidden) returns TRUE once its fields are stored.
  const int row = FindRow(HandleOf(node));
  if (row < 0) return TRUE;
  // The row is measured from its text, image, boldness and state image.
  if ((pItem->mask & (TVIF_TEXT | TVIF_IMAGE)) ||
      ((pItem->mask & TVIF_STATE) && (pItem->stateMask & (TVIS_BOLD | TVIS_STATEIMAGEMASK))))
    MarkForMeasure(GetItemRecord(row));
  if (pItem->mask & TVIF_STATE) {
    // Only the selected, cut and drop-highlight bits reach the list's row state. For example,
    // stateMask TVIS_SELECTED|TVIS_BOLD passes only TVIS_SELECTED.
    const UINT mask = pItem->stateMask & kSECTreeRowStates;
    if (mask) SECListBaseC::SetItemState(row, pItem->state & mask, mask);
  }
  const bool repaint = text || (pItem->mask & TVIF_IMAGE) ||
                       ((pItem->mask & TVIF_STATE) &&
                        (pItem->stateMask & (TVIS_DROPHILITED | TVIS_BOLD | kSECTreeOverlayStates)));
  // The row under label edit is not recalculated or repainted here.
  if (repaint && row != GetEditIndex()) {
    RecalcItem(row);
    UpdateItem(row);
  }
  return TRUE;
}

// Each of these setters builds a TV_ITEM that holds only its own fields and goes through SetItem,
// so measuring and repainting follow one set of rules.
BOOL SECTreeBaseC::SetItemText(HTREEITEM hItem, LPCSTR lpszText) {
  TV_ITEM item{};
  item.mask = TVIF_TEXT | TVIF_HANDLE;
  item.hItem = hItem;
  item.pszText = const_cast<LPSTR>(lpszText);
  return SetItem(&item);
}

BOOL SECTreeBaseC::SetItemData(HTREEITEM hItem, LPARAM lParam) {
  TV_ITEM item{};
  item.mask = TVIF_PARAM | TVIF_HANDLE;
  item.hItem = hItem;
  item.lParam = lParam;
  return SetItem(&item);
}

BOOL SECTreeBaseC::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
  TV_ITEM item{};
  item.mask = TVIF_STATE | TVIF_HANDLE;
  item.hItem = hItem;
  item.state = nState;
  item.stateMask = nStateMask;
  return SetItem(&item);
}

BOOL SECTreeBaseC::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
  TV_ITEM item{};
  item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
  item.hItem = hItem;
  item.iImage = nImage;
  item.iSelectedImage = nSelectedImage;
  return SetItem(&item);
}

CString SECTreeBaseC::GetItemText(HTREEITEM hItem) {
  // Text longer than kSECListTextBufferSize is cut by the bounded copy in GetItem.
  char buffer[kSECListTextBufferSize] = {};
  TV_ITEM item{};
  item.mask = TVIF_TEXT;
  item.hItem = hItem;
  item.pszText = buffer;
  item.cchTextMax = kSECListTextBufferSize;
  if (!GetItem(&item, TRUE, TRUE)) return CString();
  // A root or unknown handle, null text from the owner, or the sentinel all give an empty string.
  if (item.pszText == nullptr || item.pszText == LPSTR_TEXTCALLBACK) return CString();
  return CString(item.pszText);
}

LPARAM SECTreeBaseC::GetItemData(HTREEITEM hItem) {
  // Reads lParam directly without any notification. A root or unknown handle gives 0, the same as
  // a stored 0.
  const _Node* node = NodeFromHandle(hItem);
  return node && node != m_pRoot ? node->m_item.lParam : 0;
}

BOOL SECTreeBaseC::ItemHasCallbackChildren(HTREEITEM hItem) {
  _Node* node = NodeFromHandle(hItem);
  // Returns TRUE only for a node without stored children whose cChildren, stored or supplied by
  // the owner, is above zero.
  if (node == nullptr || node->m_pFirstChild != nullptr || node == m_pRoot) return FALSE;
  TV_ITEM item{};
  item.mask = TVIF_CHILDREN;
  item.hItem = hItem;
  return GetItem(&item, FALSE, TRUE) && item.cChildren > 0;
}

// The list asks for column 0 of a row: answer from the row's node.
BOOL SECTreeBaseC::GetItem(LV_ITEM* pItem, BOOL bCopyText, BOOL bNotify) const {
  // The base list fills the record first. Columns 1 and up are then answered from the sub-item
  // storage when it exists, and column 0's text and image from the row's node.
  if (!SECListBaseC::GetItem(pItem, bCopyText, bNotify)) return FALSE;
  if (pItem->iSubItem > 0 && m_pSubItemTexts && (pItem->mask & LVIF_TEXT) &&
      pItem->pszText != LPSTR_TEXTCALLBACK) {
    // Texts of columns 1 and up live in the storage, by handle.
    // Without a copy the text is handed out in the list's own text buffer.
    const bool copy = bCopyText && pItem->pszText && pItem->cchTextMax > 0;
    // Without a copy, the text lands in m_pszTextBuffer, which the next such call overwrites.
    char* into = copy ? pItem->pszText : m_pszTextBuffer;
    const int size = copy ? pItem->cchTextMax : kSECListTextBufferSize;
    m_pSubItemTexts->GetSubItemText(GetItemAt(pItem->iItem), pItem->iSubItem, into, size);
    pItem->pszText = into;
    return TRUE;
  }
  // Other sub-items, and masks without text or image, keep the base list's answer.
  if (pItem->iSubItem != 0 || !(pItem->mask & (LVIF_TEXT | LVIF_IMAGE))) return TRUE;
  TV_ITEM item{};
  item.mask = pItem->mask & (LVIF_TEXT | LVIF_IMAGE);
  item.hItem = HandleOf(RowNode(pItem->iItem));  // the row's own node needs no look-up
  item.pszText = pItem->pszText;
  item.cchTextMax = pItem->cchTextMax;
  // const_cast is needed because the tree's GetItem is non-const; it may notify the owner.
  auto* self = const_cast<SECTreeBaseC*>(this);
  // A failed node read still returns TRUE, with the base list's values left in place.
  if (!self->GetItem(&item, bCopyText, bNotify)) return TRUE;
  // List callers never see the text sentinel; it becomes null.
  if (pItem->mask & LVIF_TEXT) pItem->pszText = item.pszText == LPSTR_TEXTCALLBACK ? nullptr : item.pszText;
  if (pItem->mask & LVIF_IMAGE) pItem->iImage = item.iImage;
  return TRUE;
}

// ---- Deletion ----

BOOL SECTreeBaseC::DeleteItem(HTREEITEM hItem) {
  if (!IsValidHandle(hItem)) return FALSE;
  // Layout runs even when DeleteSubtree stops partway.
  const BOOL done = DeleteSubtree(hItem);
  Relayout();
  return done;
}

BOOL SECTreeBaseC::DeleteAllItems() { return DeleteItem(TVI_ROOT); }

BOOL SECTreeBaseC::DeleteNode(_Node* pNode, BOOL bAll) {
  // Only leaves are deleted; a node with children gives FALSE. When bAll is set, the rows were
  // already cleared, so RemoveRow is skipped. Notification happens before ForgetLiveNode because
  // NotifyDeleteItem reads lParam through the handle.
  if (pNode->m_pFirstChild != nullptr) return FALSE;
  pNode->Detach();
  if (!bAll) RemoveRow(pNode);
  // The sub-item storage needs the notification path too, since its RemoveItem runs there.
  if (m_hWnd || m_pSubItemTexts) NotifyDeleteItem(HandleOf(pNode));
  ForgetLiveNode(pNode);
  delete pNode;
  return TRUE;
}

BOOL SECTreeBaseC::DeleteSubtree(HTREEITEM hItem) {
  // With no root there is nothing to delete, so the result is TRUE.
  if (m_pRoot == nullptr) return TRUE;
  _Node* top = NodeFromHandle(hItem);
  if (top == nullptr) return FALSE;
  const BOOL all = top == m_pRoot;
  // The rows go first: their records live in the nodes.
  if (all) SECListBaseC::DeleteAllItems();
  // Deletes bottom-up without recursion. Each leaf is deleted, then the walk takes the parent's
  // next leaf, or the parent itself once it has none, stopping at top. For top→A→{B,C}: B goes,
  // then C, then A, and top ends the walk.
  SECTreeNode* leaf = top->GetFirstStoredLeaf();
  while (leaf) {
    SECTreeNode* parent = leaf->m_pParent;
    // A failed deletion stops the walk and leaves the remaining nodes in place.
    if (!DeleteNode(static_cast<_Node*>(leaf), all)) return FALSE;
    SECTreeNode* below = parent->GetFirstStoredLeaf();
    leaf = below ? below : (parent == top ? nullptr : parent);
  }
  // For a subtree, top goes last, now a leaf, with its row removed.
  if (!all) return DeleteNode(top, FALSE);
  // For the whole tree, the root is freed without a notification. The live set and the cached last
  // node are reset, and a fresh empty root is made so later inserts have a parent.
  delete m_pRoot;
  m_pRoot = nullptr;
  m_liveNodes.Clear();
  m_pLastLiveNode = nullptr;
  EnsureRoot();
  return TRUE;
}

// ---- Notifications ----

void SECTreeBaseC::NotifyDeleteItem(HTREEITEM hItem) {
  NM_TREEVIEW nm{};
  nm.itemOld.mask = TVIF_PARAM | TVIF_HANDLE;
  nm.itemOld.hItem = hItem;
  nm.itemOld.lParam = GetItemData(hItem);
  SendTreeNotify(&nm.hdr, TVN_DELETEITEM);
  // Sub-item texts are dropped after the notification, so they are still stored while the owner
  // handles it.
  if (m_pSubItemTexts) m_pSubItemTexts->RemoveItem(hItem);
}

void SECTreeBaseC::NotifyGetDispInfo(TV_ITEM* pItem) {
  TV_DISPINFO info{};
  info.item = *pItem;
  SendTreeNotify(&info.hdr, TVN_GETDISPINFO);
  *pItem = info.item;
}

void SECTreeBaseC::NotifySetDispInfo(TV_ITEM* pItem) {
  TV_DISPINFO info{};
  info.item = *pItem;
  // The owner's reply and any changes it makes are ignored.
  SendTreeNotify(&info.hdr, TVN_SETDISPINFO);
}

LRESULT SECTreeBaseC::NotifyItemExpanding(_Node* pNode, UINT nCode) {
  NM_TREEVIEW nm{};
  nm.action = nCode;
  nm.itemNew = pNode->m_item;
  // The owner's reply is returned to the caller.
  return SendTreeNotify(&nm.hdr, TVN_ITEMEXPANDING);
}

void SECTreeBaseC::NotifyItemExpanded(_Node* pNode, UINT nCode) {
  NM_TREEVIEW nm{};
  nm.action = nCode;
  nm.itemNew = pNode->m_item;
  // The state is replaced by just the expanded bit; other state bits are dropped.
  nm.itemNew.state = pNode->IsExpanded() ? TVIS_EXPANDED : 0;
  SendTreeNotify(&nm.hdr, TVN_ITEMEXPANDED);
}

LRESULT SECTreeBaseC::NotifySelection(UINT nCode, int nNewRow, int nOldRow, UINT nAction) {
  NM_TREEVIEW nm{};
  nm.action = nAction;
  // A negative row leaves that item record zeroed.
  if (const _Node* node = RowNode(nNewRow); node && nNewRow >= 0) nm.itemNew = node->m_item;
  if (const _Node* node = RowNode(nOldRow); node && nOldRow >= 0) nm.itemOld = node->m_item;
  return SendTreeNotify(&nm.hdr, nCode);
}

void SECTreeBaseC::OnSelChanged(int nNew, int nOldFocus, BOOL bByMouse) {
  NotifySelection(TVN_SELCHANGED, nNew, nOldFocus, bByMouse ? TVC_BYMOUSE : TVC_BYKEYBOARD);
}

BOOL SECTreeBaseC::OnSelChanging(int nNew, int nOldFocus, BOOL bByMouse) {
  // Only a reply of exactly 1 counts; any other value lets the change go on.
  return NotifySelection(TVN_SELCHANGING, nNew, nOldFocus, bByMouse ? TVC_BYMOUSE : TVC_BYKEYBOARD) == 1;
}

void SECTreeBaseC::NotifyKeyDown(UINT nVKey) {
  TV_KEYDOWN nm{};
  // Only the virtual key is filled in; the flags stay zero.
  nm.wVKey = static_cast<WORD>(nVKey);
  SendTreeNotify(&nm.hdr, TVN_KEYDOWN);
}
