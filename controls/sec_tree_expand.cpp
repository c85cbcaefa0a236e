// Expansion and collapse, selection, scrolling to items and the key hooks.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "controls/list_tip.h"
#include "controls/sec_tree_base.h"

namespace {
constexpr UINT kSECTreeCollapseResetAndCollapse = TVE_COLLAPSERESET | TVE_COLLAPSE;
// How many nodes ahead an expansion's walk asks for their memory, and how
// much of each (the links and the row record: four 64-byte lines).
constexpr uintptr_t kPrefetchSteps = 8;
constexpr uintptr_t kPrefetchLine = 64;
constexpr uintptr_t kPrefetchLines = 4;

// Nodes made one after another lie at even steps in memory: the memory of
// the node that many steps on from `here` is asked for ahead of a walk
// (asking never faults, wherever the step leads).
void PrefetchAhead(const void* here, const void* previous) {
  const auto at = reinterpret_cast<uintptr_t>(here);
  const uintptr_t ahead = at + kPrefetchSteps * (at - reinterpret_cast<uintptr_t>(previous));
  for (uintptr_t line = 0; line < kPrefetchLines; ++line)
    __builtin_prefetch(reinterpret_cast<const void*>(ahead + line * kPrefetchLine));
}

// Calls visit for each node below pNode that has a row while pNode is
// shown, in row order: the hidden ones and those below a collapsed one left out.
template <typename Visit>
void ForEachRowBelow(_Node* pNode, Visit visit) {
  if (pNode->HasHiddenLevel() == FALSE) {
    // The stored links are the ones seen.
    auto nextOutside = [pNode](SECTreeNode* n) -> SECTreeNode* {
      for (; n != pNode; n = n->m_pParent)
        if (n->m_pNextSibling) return n->m_pNextSibling;
      return nullptr;
    };
    for (SECTreeNode* n = pNode->m_pFirstChild; n;) {
      auto* node = static_cast<_Node*>(n);
      const bool hidden = (node->m_dwFlags & kSECTreeNodeHidden) != 0;
      if (!hidden) visit(node);
      const bool into = !hidden && n->m_pFirstChild && node->IsExpanded();
      n = into ? n->m_pFirstChild : nextOutside(n);
    }
    return;
  }
  // With a hidden level the walk asks each node's ancestry.
  const SECTreeNode* end = pNode->GetLastDescendant()->GetNextInOrder();
  SECTreeNode* n = pNode->GetFirstChildNode();
  while (n && n != end && pNode->IsAncestorOf(n)) {
    auto* node = static_cast<_Node*>(n);
    if (node->m_dwFlags & kSECTreeNodeHidden) {
      n = node->GetLastDescendant()->GetNextInOrder();
      continue;
    }
    visit(node);
    n = node->IsExpanded() ? node->GetNextInOrder() : node->GetLastDescendant()->GetNextInOrder();
  }
}
}  // namespace

int SECTreeBaseC::InsertDescendantRows(_Node* pNode, int nRow) {
  int row = nRow + 1;
  if ((m_dwTreeExStyle & kSECTreeExAnimate) != 0 && m_hWnd) {
    ForEachRowBelow(pNode, [&](_Node* node) {
      if (InsertRowAt(row, node) < 0) return;
      if (m_nAnimateCount < m_nAnimateLimit) {
        ++m_nAnimateCount;
        UpdateItem(row, FALSE, TRUE, FALSE, TRUE);
      }
      ++row;
    });
    return row - (nRow + 1);
  }
  // Without animation the rows go in together, in one step, each record
  // and height put straight into the list's arrays as it is made; room is
  // made for the children at once (an array growing by itself copied
  // itself over and over for a wide parent).
  bool childrenOnly = !pNode->HasHiddenLevel();
  int count = 0;
  m_childRun = ChildRowRun();
  const int first = InsertMadeRecords(row, pNode->GetStoredChildCount(), [&](auto add) {
    const _Node* previous = nullptr;
    ForEachRowBelow(pNode, [&](_Node* node) {
      if (previous) PrefetchAhead(node, previous);
      previous = node;
      add(RowRecord(node));
      childrenOnly = childrenOnly && node->m_pParent == pNode;
      ++count;
    });
  });
  if (first < 0) return 0;
  if (childrenOnly) m_childRun = {pNode, first, count, GetRowChangeCount()};
  return count;
}

BOOL SECTreeBaseC::GetLabelRun(SECListLabelRun* pRun) {
  const ChildRowRun& run = m_childRun;
  // Labels asked of the owner may be anything.
  if (run.pParent == nullptr || run.nChanges != GetRowChangeCount() || RowsChangeUnseen()) return FALSE;
  const int longest = run.pParent->LongestChildLabel();
  if (longest == SECTreeLabelBound::kUnbounded) return FALSE;
  pRun->nFirst = run.nFirst;
  pRun->nCount = run.nCount;
  pRun->nLongest = longest;
  pRun->nIndent = NodeIndentWidth(RowNode(run.nFirst));  // siblings share it
  return TRUE;
}

int SECTreeBaseC::LastChildRow(_Node* pNode, int nRow, int nRows) {
  // The last child's row is among the node's new rows, near their end.
  const HTREEITEM last = HandleOf(pNode->GetLastChild());
  for (int row = nRow + nRows; row > nRow; --row)
    if (GetItemAt(row) == last) return row;
  return FindRow(last);
}

void SECTreeBaseC::MoveSelectionOutOf(_Node* pNode, int nRow) {
  const int focus = GetFocusIndex();
  const _Node* selected = RowNode(focus);
  if (focus < 0 || selected == nullptr || !pNode->IsAncestorOf(selected)) return;
  NotifySelection(TVN_SELCHANGING, nRow, focus, TVC_BYMOUSE);
  if (nRow >= 0) SetFocusItem(nRow);
  NotifySelection(TVN_SELCHANGED, nRow, focus, TVC_BYMOUSE);
}

void SECTreeBaseC::CollapseRows(_Node* pNode, int nRow) {
  if (nRow < 0) return;
  int last = nRow;
  while (last + 1 < GetItemCount() && pNode->IsAncestorOf(RowNode(last + 1))) ++last;
  const int count = last - nRow;
  if (count <= 0) return;
  for (int row = nRow + 1; row <= last; ++row) {
    if (_Node* node = RowNode(row)) node->m_item.state &= ~static_cast<UINT>(TVIS_SELECTED);
  }
  m_nAnimationSteps = 0;
  if ((m_dwTreeExStyle & kSECTreeExAnimate) == 0 || m_hWnd == nullptr) {
    SECListBaseC::DeleteItem(nRow + 1, count);
    return;
  }
  // Animated: the window is updated every (count / limit) rows, never every 0.
  const int step = std::max(1, count / static_cast<int>(std::max(1u, m_nAnimateLimit)));
  for (int done = 1; done <= count; ++done) {
    SECListBaseC::DeleteItem(nRow + 1);
    if (done % step == 0) {
      UpdateWindow();
      ++m_nAnimationSteps;
    }
  }
  UpdateWindow();
  ++m_nAnimationSteps;
}

BOOL SECTreeBaseC::Expand(HTREEITEM hItem, UINT nCode, BOOL bRedraw, BOOL bForce) {
  _Node* node = NodeFromHandle(hItem);
  if (node == nullptr) return FALSE;
  if (!bForce && node->m_pFirstChild == nullptr && !ItemHasCallbackChildren(hItem)) return TRUE;
  RECT inside{};
  GetInsideRect(&inside);
  const int row = node == m_pRoot ? -1 : FindRow(hItem);
  if (nCode == TVE_TOGGLE) nCode = node->IsExpanded() ? TVE_COLLAPSE : TVE_EXPAND;
  if (NotifyItemExpanding(node, nCode) == 1) return FALSE;
  bool expanded = false;
  int inserted = 0;
  if (nCode == TVE_EXPAND) {
    if (node->IsExpanded()) return TRUE;
    if (node->m_pFirstChild == nullptr) return FALSE;
    node->SetExpanded(TRUE);
    m_nAnimateCount = 0;
    if (IsShown(node) || node == m_pRoot) inserted = InsertDescendantRows(node, row);
    expanded = true;
  } else if (nCode == TVE_COLLAPSE || nCode == TVE_COLLAPSERESET ||
             nCode == kSECTreeCollapseResetAndCollapse) {
    if (node->IsExpanded()) {
      MoveSelectionOutOf(node, row);
      node->SetExpanded(FALSE);
      CollapseRows(node, row);
    }
    if (nCode != TVE_COLLAPSE) {
      while (SECTreeNode* child = node->m_pFirstChild) DeleteSubtree(HandleOf(child));
    }
  }
  NotifyItemExpanded(node, nCode);
  if (!bRedraw) return TRUE;
  if (expanded && m_bRevealChildren && row >= 0) {
    if (const int lastRow = LastChildRow(node, row, inserted); lastRow >= 0) {
      EnsureRangeVisible(row, lastRow);
    }
  }
  RecalcLayout();
  RECT after{};
  GetInsideRect(&after);
  if (m_hWnd) {
    if (::EqualRect(&inside, &after) && row >= 0)
      UpdateItem(row, FALSE, TRUE, TRUE);
    else
      Invalidate(TRUE);
  }
  return TRUE;
}

BOOL SECTreeBaseC::ExpandAll(HTREEITEM hItem, BOOL bRedraw) {
  _Node* node = NodeFromHandle(hItem);
  if (node == nullptr) return FALSE;
  // Pre-order, in one pass: each node is expanded before its children are
  // visited, so children an expanding owner adds are visited too.
  for (SECTreeNode* n = node; n;) {
    // A leaf that names no children of its own has nothing to expand.
    const bool leaf = n->m_pFirstChild == nullptr && static_cast<_Node*>(n)->m_item.cChildren == 0;
    if (n != m_pRoot && !leaf && !Expand(HandleOf(n), TVE_EXPAND, FALSE)) {
      n = NextOutside(n, node);
      continue;
    }
    n = n->GetFirstChildNode() ? n->GetFirstChildNode() : NextOutside(n, node);
  }
  if (bRedraw) {
    RecalcLayout();
    if (m_hWnd) Invalidate(TRUE);
  }
  return TRUE;
}

SECTreeNode* SECTreeBaseC::NextOutside(const SECTreeNode* pNode, const SECTreeNode* pTop) {
  for (const SECTreeNode* n = pNode; n && n != pTop; n = n->GetParentNode()) {
    if (SECTreeNode* next = n->GetNextSiblingNode()) return next;
  }
  return nullptr;
}

BOOL SECTreeBaseC::CollapseAll(HTREEITEM hItem, BOOL bRedraw) {
  _Node* node = NodeFromHandle(hItem);
  if (node == nullptr) return FALSE;
  // Children first, deepest last in pre-order, so that inner rows go before
  // outer ones. Only expanded items are gone into: below a collapsed one
  // every item keeps its state.
  std::vector<SECTreeNode*> open;
  SECTreeNode* end = node->GetLastDescendant()->GetNextInOrder();
  for (SECTreeNode* n = node; n && n != end;) {
    const bool expanded = n->m_pFirstChild && n->IsExpanded();
    if (n != m_pRoot && expanded) open.push_back(n);
    n = n == m_pRoot || expanded ? n->GetNextInOrder() : n->GetLastDescendant()->GetNextInOrder();
  }
  for (auto it = open.rbegin(); it != open.rend(); ++it) Expand(HandleOf(*it), TVE_COLLAPSE, FALSE);
  if (bRedraw) {
    RecalcLayout();
    if (m_hWnd) Invalidate(TRUE);
  }
  return TRUE;
}

BOOL SECTreeBaseC::EnsureVisible(HTREEITEM hItem, BOOL bPartial) {
  if (hItem == nullptr || hItem == TVI_ROOT) return FALSE;
  _Node* node = NodeFromHandle(hItem);
  if (node == nullptr) return FALSE;
  if (FindRow(hItem) < 0) {
    for (SECTreeNode* p = node->GetParentNode(); p && p != m_pRoot; p = p->GetParentNode()) {
      if (!p->IsExpanded() && !Expand(HandleOf(p), TVE_EXPAND, FALSE)) return FALSE;
    }
    if (!SyncRows()) return FALSE;
    Relayout();
  }
  const int row = FindRow(hItem);
  if (row < 0) return FALSE;
  if (!bPartial) return SECListBaseC::EnsureVisible(row);
  const int parentRow = FindRow(GetParentItem(hItem));
  return EnsureRangeVisible(parentRow >= 0 ? parentRow : row, row);
}

BOOL SECTreeBaseC::Select(HTREEITEM hItem, UINT nCode) {
  if (!EnsureVisible(hItem)) return FALSE;
  const int row = FindRow(hItem);
  switch (nCode) {
    case TVGN_CARET: {
      const int old = GetFocusIndex();
      if (NotifySelection(TVN_SELCHANGING, row, old, TVC_UNKNOWN) == 1) return FALSE;
      if (!SetFocusItem(row)) return FALSE;
      NotifySelection(TVN_SELCHANGED, row, old, TVC_UNKNOWN);
      return TRUE;
    }
    case TVGN_DROPHILITE:
      return SelectDropTarget(hItem);
    case TVGN_FIRSTVISIBLE:
      SetTopIndex(row);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL SECTreeBaseC::SelectItem(HTREEITEM hItem) {
  if (!EnsureVisible(hItem)) return FALSE;
  const int row = FindRow(hItem);
  const int old = GetFocusIndex();
  if (NotifySelection(TVN_SELCHANGING, row, old, TVC_UNKNOWN) == 1) return FALSE;
  SECListBaseC::SelectItem(row);
  if (m_dwTreeExStyle & kSECTreeExMultiSelect) return TRUE;
  return Select(hItem, TVGN_CARET);
}

// ---- Key hooks ----

void SECTreeBaseC::KeyReturn(int, int, BOOL, BOOL, UINT, UINT) { Notify(static_cast<UINT>(NM_RETURN)); }

void SECTreeBaseC::KeyCollapse(int nFocus, int, BOOL, BOOL, UINT, UINT) {
  const HTREEITEM item = GetItemAt(nFocus);
  if (item == nullptr) return;
  if ((ItemHasChildren(item) || ItemHasCallbackChildren(item)) && IsItemExpanded(item)) {
    Expand(item, TVE_COLLAPSE);
  } else if (const HTREEITEM parent = GetParentItem(item)) {
    DeselectAllExcept(-1);
    Select(parent, TVGN_CARET);
  }
  if (m_pTip) m_pTip->Hide();
}

void SECTreeBaseC::KeyBack(int nFocus, int nSubItem, BOOL bShift, BOOL bCtrl, UINT nRepCnt, UINT nFlags) {
  KeyCollapse(nFocus, nSubItem, bShift, bCtrl, nRepCnt, nFlags);
}

void SECTreeBaseC::KeyExpand(int nFocus, int, BOOL, BOOL, UINT, UINT) {
  const HTREEITEM item = GetItemAt(nFocus);
  if (item == nullptr) return;
  if (ItemHasChildren(item) && IsItemExpanded(item)) {
    DeselectAllExcept(-1);
    Select(GetChildItem(item), TVGN_CARET);
  } else if (ItemHasChildren(item) || ItemHasCallbackChildren(item)) {
    Expand(item, TVE_EXPAND);
  }
  if (m_pTip) m_pTip->Hide();
}

void SECTreeBaseC::KeyExpandAll(int nFocus, int, BOOL, BOOL, UINT, UINT) {
  if (const HTREEITEM item = GetItemAt(nFocus)) ExpandAll(item, TRUE);
}
