// Moving items to another parent, sorting children, drop targets and
// range selection.
#include "controls/sec_tree_base.h"

// Accepts the TVI_* position codes and null as they are, and accepts any handle when pParent has
// no children yet, since the new child then becomes the only one. Otherwise the item to insert
// after must be a child of pParent that is not the root.
BOOL SECTreeBaseC::IsInsertPlace(const _Node* pParent, HTREEITEM hInsertAfter) const {
  if (hInsertAfter == nullptr || hInsertAfter == TVI_ROOT || hInsertAfter == TVI_FIRST ||
      hInsertAfter == TVI_LAST || hInsertAfter == TVI_SORT || hInsertAfter == TVI_SORTDESCENDING)
    return TRUE;
  if (pParent->m_pFirstChild == nullptr) return TRUE;  // appended
  const _Node* after = NodeFromHandle(hInsertAfter);
  return after != nullptr && after != m_pRoot && after->m_pParent == pParent;
}

// Collapsing and then expanding a node that is shown and expanded rebuilds its child rows after
// its children changed. The root has no row, and a hidden or collapsed node has no child rows to
// rebuild.
void SECTreeBaseC::RebuildRows(_Node* pNode) {
  if (pNode == m_pRoot || !pNode->IsExpanded() || FindRow(HandleOf(pNode)) < 0) return;
  Expand(HandleOf(pNode), TVE_COLLAPSE, FALSE);
  Expand(HandleOf(pNode), TVE_EXPAND, FALSE);
}

BOOL SECTreeBaseC::MoveItem(HTREEITEM hItem, HTREEITEM hNewParent, BOOL bRedraw, HTREEITEM hInsertAfter) {
  if (hItem == nullptr || hItem == TVI_ROOT) return FALSE;
  _Node* node = NodeFromHandle(hItem);
  _Node* parent = NodeFromHandle(hNewParent);
  // A node cannot become its own parent or go under one of its own descendants, because that would
  // make a cycle.
  if (node == nullptr || parent == nullptr || node == parent || node->IsAncestorOf(parent)) return FALSE;
  // Inserting after the moved item itself is refused, because that item is detached before it is
  // relinked.
  if (hInsertAfter == hItem || !IsInsertPlace(parent, hInsertAfter)) return FALSE;
  // The caret is remembered here and restored at the end, because the selection is cleared while
  // rows are removed and added.
  const HTREEITEM caret = GetSelectedItem();
  node->m_item.state &= ~static_cast<UINT>(TVIS_SELECTED);
  DeselectAllExcept(-1);
  const BOOL wasExpanded = node->IsExpanded();
  auto* oldParent = static_cast<_Node*>(node->m_pParent);
  if (FindRow(hItem) >= 0) {
    if (wasExpanded) Expand(hItem, TVE_COLLAPSE, FALSE);
    node->Detach();
    RemoveRow(node);
  } else {
    node->Detach();
  }
  // The old parent's rows are rebuilt so the row of the moved item is no longer listed there.
  RebuildRows(oldParent);
  if (!LinkNode(parent, node, hInsertAfter)) {
    // Checked above; put the item back rather than lose it.
    oldParent->AddChild(node, SECTreeNode::kLast);
  }
  if (IsShown(node)) AddRow(node);
  RebuildRows(parent);
  if (wasExpanded && FindRow(hItem) >= 0) Expand(hItem, TVE_EXPAND, FALSE);
  if (bRedraw) Relayout();
  DeselectAllExcept(-1);
  // The caret may have lost its row, for example when it was the moved item and the new parent is
  // collapsed. The first root item then takes the caret.
  if (caret && FindRow(caret) < 0) {
    if (const HTREEITEM first = GetRootItem()) Select(first, TVGN_CARET);
  } else if (caret) {
    Select(caret, TVGN_CARET);
  }
  return TRUE;
}

// ---- Sorting ----

void SECTreeBaseC::SortChildNodes(_Node* pNode, const std::function<int(HTREEITEM, HTREEITEM)>& compare) {
  // Each pass walks from the last child toward the first, and one node keeps moving up while its
  // previous sibling compares greater. Passes repeat until one makes no swap. Equal items never
  // swap, so their order is kept. For children 3,1,2 in ascending order, pass one gives 1,3,2,
  // pass two gives 1,2,3, and pass three finds nothing to swap.
  bool swapped = true;
  while (swapped) {
    swapped = false;
    // From the end: each smaller item moves up past the greater ones.
    for (SECTreeNode* n = pNode->GetLastChild(); n;) {
      SECTreeNode* prev = n->GetPrevSiblingNode();
      if (prev && compare(HandleOf(prev), HandleOf(n)) > 0) {
        n->MoveUp();
        swapped = true;
      } else {
        n = prev;
      }
    }
  }
}

// Uses an explicit stack instead of recursion. Only children that have stored children are pushed.
// Without bRecursive, only hItem's own children are sorted.
BOOL SECTreeBaseC::SortWith(HTREEITEM hItem, BOOL bRecursive,
                            const std::function<int(HTREEITEM, HTREEITEM)>& compare) {
  _Node* node = NodeFromHandle(hItem);
  if (node == nullptr) return FALSE;
  const HTREEITEM caret = GetSelectedItem();
  std::vector<_Node*> pending{node};
  while (!pending.empty()) {
    _Node* next = pending.back();
    pending.pop_back();
    SortChildNodes(next, compare);
    if (!bRecursive) break;
    for (SECTreeNode* c = next->GetFirstChildNode(); c; c = c->GetNextSiblingNode()) {
      if (c->m_pFirstChild) pending.push_back(static_cast<_Node*>(c));
    }
  }
  // The rows below the item follow the new order.
  const int row = node == m_pRoot ? -1 : FindRow(hItem);
  // The visible descendants form the run of rows right after the item's row. For example, with the
  // item at row 4 and descendants at rows 5 to 7, last becomes 7. Three rows are then deleted from
  // row 5 and inserted again in the new order.
  if (node->IsExpanded() && (node == m_pRoot || row >= 0)) {
    const int count = GetItemCount();
    int last = row;
    while (last + 1 < count && (node == m_pRoot || node->IsAncestorOf(RowNode(last + 1)))) ++last;
    if (last > row) SECListBaseC::DeleteItem(row + 1, last - row);
    InsertDescendantRows(node, row);
    Relayout();
  }
  if (caret) Select(caret, TVGN_CARET);
  return TRUE;
}

BOOL SECTreeBaseC::SortChildren(HTREEITEM hItem, BOOL bRecursive, BOOL bAscending) {
  // The sign turns the ascending comparison into a descending one.
  const int sign = bAscending ? 1 : -1;
  return SortWith(hItem, bRecursive, [this, sign](HTREEITEM upper, HTREEITEM lower) {
    return sign * CompareItems(upper, lower);
  });
}

BOOL SECTreeBaseC::SortChildrenCB(const TVSORTCB* pSort, BOOL bRecursive, BOOL bAscending) {
  if (pSort == nullptr || pSort->lpfnCompare == nullptr) return FALSE;
  const int sign = bAscending ? 1 : -1;
  // The sort record is copied into the lambda, so the comparison does not keep reading through
  // pSort.
  const TVSORTCB sort = *pSort;
  return SortWith(sort.hParent, bRecursive, [this, sign, sort](HTREEITEM upper, HTREEITEM lower) {
    const int order = sort.lpfnCompare(GetItemData(upper), GetItemData(lower), sort.lParam);
    // The callback's result is reduced to -1, 0 or 1 before the sign is applied. Negating a result
    // such as INT_MIN directly would overflow.
    return sign * (order > 0 ? 1 : order < 0 ? -1 : 0);
  });
}

// ---- Drop target and ranges ----

BOOL SECTreeBaseC::SelectDropTarget(HTREEITEM hItem, BOOL bEnsure) {
  // A null item clears the drop highlight and cancels any pending hover expansion.
  if (hItem == nullptr) {
    SetDropHilightIndex(-1);
    if (m_nHoverTimer && m_hWnd) KillTimer(m_nHoverTimer);
    m_nHoverTimer = 0;
    return TRUE;
  }
  if (!IsValidHandle(hItem) || hItem == TVI_ROOT) return FALSE;
  if (bEnsure && !EnsureVisible(hItem)) return FALSE;
  const int row = FindRow(hItem);
  if (row < 0) return FALSE;
  const int old = GetDropHilightIndex();
  SetDropHilightIndex(row);
  // The hover timer restarts only when the highlight reaches a new row. Staying over the same row
  // does not postpone its expansion.
  if ((m_dwTreeExStyle & kSECTreeExHoverExpand) && row != old && m_hWnd) {
    if (m_nHoverTimer) KillTimer(m_nHoverTimer);
    m_nHoverTimer = SetTimer(kSECTreeHoverTimer, m_nHoverDelay, nullptr);
  }
  return TRUE;
}

void SECTreeBaseC::OnTimer(UINT_PTR nIDEvent) {
  // Timers other than the hover timer belong to the list base.
  if (nIDEvent != kSECTreeHoverTimer) {
    SECListBaseC::OnTimer(nIDEvent);
    return;
  }
  // The hover timer fires once.
  KillTimer(kSECTreeHoverTimer);
  m_nHoverTimer = 0;
  // The hover-expand style may have been cleared while the timer was pending.
  if (!(m_dwTreeExStyle & kSECTreeExHoverExpand)) return;
  const HTREEITEM target = GetItemAt(GetDropHilightIndex());
  if (target && !IsItemExpanded(target)) Expand(target, TVE_EXPAND, TRUE);
  UpdateWindow();
}

BOOL SECTreeBaseC::SelectItemRange(HTREEITEM hFirst, HTREEITEM hLast, BOOL bSelect) {
  const int first = FindRow(hFirst);
  const int last = FindRow(hLast);
  if (first < 0 || last < 0) return FALSE;
  // The two handles can come in either order.
  SelectRange(std::min(first, last), std::max(first, last), bSelect);
  return TRUE;
}

// Selects the item's row together with the contiguous rows of its shown descendants. The call
// fails for a leaf, for the root and for an item without a row.
BOOL SECTreeBaseC::SelectChildren(HTREEITEM hItem) {
  const _Node* node = NodeFromHandle(hItem);
  if (node == nullptr || node == m_pRoot || node->m_pFirstChild == nullptr) return FALSE;
  const int first = FindRow(hItem);
  if (first < 0) return FALSE;
  int last = first;
  while (last + 1 < GetItemCount() && node->IsAncestorOf(RowNode(last + 1))) ++last;
  SelectRange(first, last, TRUE);
  return TRUE;
}
