// Construction, handles, the node-to-row mapping and navigation.
#include "controls/sec_tree_base.h"

SECTreeBaseC::SECTreeBaseC() {
  // The tree is shown as a report list with shared image lists.
  m_dwListStyle |= LVS_REPORT | LVS_SHAREIMAGELISTS;
  // The root exists from construction on, so a null or TVI_ROOT handle always resolves to a node.
  EnsureRoot();
}

SECTreeBaseC::~SECTreeBaseC() {
  // The rows are removed before the nodes are freed because their records live inside the nodes.
  if (m_hWnd) DestroyWindow();
  // The rows' records live in the nodes.
  SECListBaseC::DeleteAllItems();
  m_pSubItemTexts.reset();
  // The live set and its cached entry are cleared before the nodes go, so no stale address passes
  // IsValidHandle.
  m_liveNodes.Clear();
  m_pLastLiveNode = nullptr;
  delete m_pRoot;
  m_pRoot = nullptr;
}

namespace {
// The style bits and extended-style bits split off in Create; the remaining bits go to the list
// window.
constexpr DWORD kSECTreeCreateStyleBits = 0x43F;
constexpr DWORD kSECTreeCreateExStyleBits = 0x3F00000;
}  // namespace

BOOL SECTreeBaseC::Create(DWORD dwStyle, DWORD dwExStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                          LPVOID lpParam) {
  // Column 0 is added before the window exists, so the tree labels have their column from the
  // start.
  InsertColumn(0, "", LVCFMT_CENTER, 0, 0, -1, FALSE);
  const DWORD treeStyle = dwStyle & kSECTreeCreateStyleBits;
  const DWORD treeExStyle = dwExStyle & kSECTreeCreateExStyleBits;
  if (!SECListBaseC::Create(dwStyle & ~kSECTreeCreateStyleBits, dwExStyle & ~kSECTreeCreateExStyleBits, rect,
                            pParentWnd, nID, lpParam))
    return FALSE;
  if (treeStyle) SetTreeStyle(GetTreeStyle() | treeStyle);
  // Called even when no tree extended bits were passed, so the list styles always match
  // m_dwTreeExStyle.
  SetExtendedStyle(m_dwTreeExStyle | treeExStyle);
  return TRUE;
}

BOOL SECTreeBaseC::CreateFromDlgItem(UINT nID, CWnd* pDialog) {
  CWnd* placeholder = pDialog ? pDialog->GetDlgItem(static_cast<int>(nID)) : nullptr;
  if (placeholder == nullptr) return FALSE;
  const DWORD style = placeholder->GetStyle();
  // The placeholder's styles are kept, with label tips added.
  const DWORD exStyle = placeholder->GetExStyle() | kSECTreeExLabelTips;
  CRect rect;
  placeholder->GetWindowRect(&rect);
  pDialog->ScreenToClient(&rect);
  // The window before the placeholder in Z-order is found first; if there is none, the new window
  // goes to the top.
  CWnd* before = placeholder->GetWindow(GW_HWNDPREV);
  const HWND after = before ? before->GetSafeHwnd() : HWND_TOP;
  // The placeholder is destroyed before Create, so only one child holds the id.
  placeholder->DestroyWindow();
  if (!Create(style, exStyle, rect, pDialog, nID)) return FALSE;
  // Where the placeholder was in Z-order, so the tab order stays.
  SetWindowPos(CWnd::FromHandle(after), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

CImageList* SECTreeBaseC::SetImageList(CImageList* pImageList, int nKind) {
  CImageList* old = SECListBaseC::SetImageList(pImageList, nKind);
  IMAGEINFO info{};
  // Only the normal image list counts, and only the width of its image 0.
  if (nKind == LVSIL_NORMAL && pImageList && pImageList->GetImageInfo(0, &info)) {
    const UINT width = static_cast<UINT>(CRect(info.rcImage).Width());
    // The indent only ever grows here; SetIndent rounds odd widths up, so a 17-pixel image gives
    // an indent of 18.
    if (width > m_nIndent) SetIndent(width);
  }
  return old;
}

void SECTreeBaseC::EnsureRoot() {
  if (m_pRoot) return;
  m_pRoot = CreateNode();
  // The root starts expanded, because IsShown requires every ancestor, the root included, to be
  // expanded.
  m_pRoot->SetExpanded(TRUE);
}

BOOL SECTreeBaseC::IsValidHandle(HTREEITEM hItem) const {
  // Null and TVI_ROOT both stand for the root and are always valid.
  if (hItem == nullptr || hItem == TVI_ROOT) return TRUE;
  // Most questions ask about the node asked about last.
  const auto* node = reinterpret_cast<const SECTreeNode*>(hItem);
  // The cache is a pointer compared only to nodes found live; ForgetLiveNode clears it when such a
  // node is erased.
  if (node == m_pLastLiveNode) return TRUE;
  if (!m_liveNodes.Contains(node)) return FALSE;
  m_pLastLiveNode = node;
  return TRUE;
}

_Node* SECTreeBaseC::NodeFromHandle(HTREEITEM hItem) const {
  if (hItem == nullptr || hItem == TVI_ROOT) return m_pRoot;
  // A stale handle yields null, never a pointer.
  if (!IsValidHandle(hItem)) return nullptr;
  return reinterpret_cast<_Node*>(hItem);
}

_Node* SECTreeBaseC::RowNode(int nRow) const { return RecordNode(GetItemRecord(nRow)); }

_Node* SECTreeBaseC::RecordNode(const SECListItem* pRecord) const {
  // A missing record maps to the root, as a null handle does.
  if (pRecord == nullptr) return NodeFromHandle(nullptr);
  auto* named = reinterpret_cast<_Node*>(pRecord->m_lParam);
  // The record a node keeps for its row names that node; other data is checked.
  if (pRecord->m_owner == SECListRecordOwner::kEmbedded && named != nullptr && &named->m_row == pRecord) {
    m_pLastLiveNode = named;  // the handle asked about next, mostly
    return named;
  }
  return NodeFromHandle(reinterpret_cast<HTREEITEM>(pRecord->m_lParam));
}

// ---- Rows ----

BOOL SECTreeBaseC::IsShown(const SECTreeNode* pNode) const {
  const SECTreeNode* node = pNode;
  // The root never has a row of its own.
  if (node == m_pRoot) return FALSE;
  // Walks from the node up through the root: a hidden flag anywhere hides it, and every ancestor
  // must be expanded. A collapsed node's own row still shows, but its children's rows do not.
  for (const SECTreeNode* p = node; p; p = p->GetParentNode()) {
    const auto* item = static_cast<const _Node*>(p);
    if (item->m_dwFlags & kSECTreeNodeHidden) return FALSE;
    if (p != node && !p->IsExpanded()) return FALSE;
  }
  return TRUE;
}

HTREEITEM SECTreeBaseC::GetItemAt(int nRow) const {
  SECListItem* record = GetItemRecord(nRow);
  return record ? reinterpret_cast<HTREEITEM>(record->m_lParam) : nullptr;
}

int SECTreeBaseC::FindRow(HTREEITEM hItem, int nStart) const {
  const auto value = reinterpret_cast<LPARAM>(hItem);
  // The record's item data holds the node handle, so a row is found by comparing handles.
  auto holds = [&](int row) { return m_items[static_cast<size_t>(row)]->m_lParam == value; };
  const int count = GetItemCount();
  // With a start above 0 the search is a plain forward scan from that row.
  if (nStart > 0) {
    for (int row = nStart; row < count; ++row)
      if (holds(row)) return row;
    return -1;
  }
  // A node has at most one row: the search goes out both ways from the
  // last row found (walks go row by row, and to rows near it) and from the
  // top row (what is asked for is mostly on the screen), a step of each in turn.
  const int from = std::min(m_nFoundRow, count);
  const int top = std::min(m_nTopIndex, count);
  auto found = [&](int row) { return row >= 0 && row < count && holds(row); };
  for (int d = 0; d <= count; ++d) {
    for (const int row : {from + d, from - d - 1, top + d, top - d - 1}) {
      if (found(row)) return m_nFoundRow = row;
    }
    // Stops once all four fronts have left the rows.
    if (from - d - 1 < 0 && top - d - 1 < 0 && from + d >= count && top + d >= count) break;
  }
  return -1;
}

SECListItem* SECTreeBaseC::RowRecord(_Node* pNode) {
  SECListItem* record = &pNode->m_row;
  // The record is reused inside the node, so it is reset before it is filled.
  record->Reset();
  InitItemRecord(record);
  // The row's item data is set to the node handle; the caller's own data stays in the node's
  // m_item.lParam.
  record->m_lParam = reinterpret_cast<LPARAM>(HandleOf(pNode));
  record->m_cy = pNode->m_nRowValue;
  return record;
}

int SECTreeBaseC::InsertRowAt(int nRow, _Node* pNode) { return InsertItemRecord(nRow, RowRecord(pNode)); }

BOOL SECTreeBaseC::AddRow(_Node* pNode) {
  int row = 0;
  // Only the first top-level item goes at row 0. Every other node goes just below its previous
  // visible item's row, which must already exist, so rows have to be added top-down.
  if (pNode->GetParentNode() != m_pRoot || pNode->GetPrevSiblingNode() != nullptr) {
    const int above = FindRow(GetNextItem(HandleOf(pNode), TVGN_PREVIOUSVISIBLE));
    if (above < 0) return FALSE;
    row = above + 1;
  }
  return InsertRowAt(row, pNode) >= 0;
}

void SECTreeBaseC::RemoveRow(_Node* pNode) {
  const int row = FindRow(HandleOf(pNode));
  // A node without a row is left alone.
  if (row >= 0) SECListBaseC::DeleteItem(row);
}

BOOL SECTreeBaseC::SyncRows() {
  // The pre-order walk meets each node after the node shown above it, so AddRow always finds its
  // neighbour's row. The first failed add stops the walk.
  for (SECTreeNode* n = m_pRoot->GetNextInOrder(); n; n = n->GetNextInOrder()) {
    auto* node = static_cast<_Node*>(n);
    const int row = FindRow(HandleOf(node));
    if (IsShown(node)) {
      if (row < 0 && !AddRow(node)) return FALSE;
    } else if (row >= 0) {
      // Clears the selected bit of a row that goes, so a hidden node does not stay selected.
      node->m_item.state &= ~static_cast<UINT>(TVIS_SELECTED);
      SECListBaseC::DeleteItem(row);
    }
  }
  return TRUE;
}

void SECTreeBaseC::Relayout() {
  // Skipped while redraw is off; nothing is laid out or repainted.
  if (!IsRedrawEnabled()) return;
  RecalcLayout();
  if (m_hWnd) Invalidate(TRUE);
}

LPARAM SECTreeBaseC::GetRecordData(const SECListItem* pItem) const {
  if (pItem == nullptr) return 0;
  const _Node* node = RecordNode(pItem);
  // The root and unresolved records give 0; otherwise the caller's data is returned, not the
  // handle in the row record.
  return node && node != m_pRoot ? node->m_item.lParam : 0;
}

UINT SECTreeBaseC::GetItemState(int nRow, UINT nMask) const {
  const _Node* node = RowNode(nRow);
  return node && node != m_pRoot ? node->m_item.state & nMask : 0;
}

// ---- Navigation ----

HTREEITEM SECTreeBaseC::GetNextItem(HTREEITEM hItem, UINT nCode) {
  _Node* node = NodeFromHandle(hItem);
  // A stale handle yields null for every code.
  if (node == nullptr) return nullptr;
  auto handle = [](SECTreeNode* n) { return HandleOf(n); };
  switch (nCode) {
    case TVGN_ROOT: {
      SECTreeNode* top = node;
      while (top != m_pRoot && top->GetParentNode() != m_pRoot) top = top->GetParentNode();
      // GetRootItem passes null, so top stays at the root and the first top-level item is
      // returned.
      return handle(top->GetFirstChildNode());
    }
    case TVGN_NEXT:
      // The root has no siblings and is never reported as a parent.
      return node == m_pRoot ? nullptr : handle(node->GetNextSiblingNode());
    case TVGN_PREVIOUS:
      return node == m_pRoot ? nullptr : handle(node->GetPrevSiblingNode());
    case TVGN_PARENT: {
      SECTreeNode* parent = node->GetParentNode();
      return parent == m_pRoot ? nullptr : handle(parent);
    }
    case TVGN_CHILD:
      return handle(node->GetFirstChildNode());
    case TVGN_FIRSTVISIBLE:
      return GetItemAt(GetTopIndex());
    case TVGN_NEXTVISIBLE: {
      // Fast path: a node with a row has the next row's item. A node without one, such as one
      // inside a collapsed parent, or the root, searches forward in pre-order for the next shown
      // node.
      const int row = node == m_pRoot ? -1 : FindRow(hItem);
      if (row >= 0) return GetItemAt(row + 1);
      for (SECTreeNode* n = node->GetNextInOrder(); n; n = n->GetNextInOrder()) {
        if (IsShown(n)) return handle(n);
      }
      return nullptr;
    }
    case TVGN_PREVIOUSVISIBLE: {
      if (node == m_pRoot) return nullptr;
      const int row = FindRow(hItem);
      if (row >= 0) return GetItemAt(row - 1);
      // The backward search stops at the root, which has no row.
      for (SECTreeNode* n = node->GetPrevInOrder(); n && n != m_pRoot; n = n->GetPrevInOrder()) {
        if (IsShown(n)) return handle(n);
      }
      return nullptr;
    }
    case TVGN_DROPHILITE:
      return GetItemAt(GetDropHilightIndex());
    case TVGN_CARET:
      return GetItemAt(GetFocusIndex());
    case kSECTreeFirstSelected:
      // The search starts from -1, so it finds the topmost selected row.
      return GetItemAt(SECListBaseC::GetNextItem(-1, LVNI_SELECTED | LVNI_BELOW));
    case kSECTreeNextSelected:
    case kSECTreePrevSelected: {
      SECTreeNode* n = node;
      int row = -1;
      while (n && n != m_pRoot && (row = FindRow(handle(n))) < 0) n = n->GetPrevInOrder();
      const int flags = LVNI_SELECTED | (nCode == kSECTreeNextSelected ? LVNI_BELOW : LVNI_ABOVE);
      return GetItemAt(SECListBaseC::GetNextItem(row, flags));
    }
    default:
      return nullptr;
  }
}

BOOL SECTreeBaseC::IsItemExpanded(HTREEITEM hItem) {
  const _Node* node = NodeFromHandle(hItem);
  return node ? node->IsExpanded() : FALSE;
}

int SECTreeBaseC::CountItems(HTREEITEM hItem, BOOL bRecursive, BOOL bOnlyExpanded) {
  const _Node* node = NodeFromHandle(hItem);
  if (node == nullptr) return 0;
  int count = 0;
  // Each child counts once. Recursively, every node of its subtree in pre-order is added;
  // bOnlyExpanded checks only the child's own expanded flag.
  for (SECTreeNode* child = node->GetFirstChildNode(); child; child = child->GetNextSiblingNode()) {
    ++count;
    if (!bRecursive || child->m_pFirstChild == nullptr) continue;
    if (bOnlyExpanded && !child->IsExpanded()) continue;
    for (SECTreeNode* n = child->GetNextInOrder(); n && child->IsAncestorOf(n); n = n->GetNextInOrder())
      ++count;
  }
  return count;
}

BOOL SECTreeBaseC::IsItemHidden(HTREEITEM hItem) const {
  if (hItem == nullptr || hItem == TVI_ROOT) return FALSE;
  // The node's own flag or an ancestor's hides it; a stale handle ends the loop at once and gives
  // FALSE.
  for (const SECTreeNode* p = NodeFromHandle(hItem); p && p != m_pRoot; p = p->GetParentNode()) {
    if (static_cast<const _Node*>(p)->m_dwFlags & kSECTreeNodeHidden) return TRUE;
  }
  return FALSE;
}

BOOL SECTreeBaseC::HideItem(HTREEITEM hItem, BOOL bHide) {
  if (hItem == nullptr || hItem == TVI_ROOT) return FALSE;
  _Node* node = NodeFromHandle(hItem);
  if (node == nullptr) return FALSE;
  if (bHide)
    node->m_dwFlags |= kSECTreeNodeHidden;
  else
    node->m_dwFlags &= ~kSECTreeNodeHidden;
  // Rebuilds rows for the whole tree, so the node's subtree appears or disappears with it.
  if (!SyncRows()) return FALSE;
  if (m_hWnd) Invalidate(TRUE);
  return TRUE;
}

void SECTreeBaseC::SetExtendedStyle(DWORD dwExStyle) {
  // The bits are stored first, so GetExtendedStyle returns them even for bits with no list
  // counterpart.
  m_dwTreeExStyle = dwExStyle;
  // Each row: the tree bit, the list style it clears when set (and sets when clear).
  struct Mapping {
    bool on;
    DWORD listOff;
  };
  // Header buttons take effect only together with the header bit.
  const bool headerButtons = (dwExStyle & kSECTreeExHeaderButtons) && (dwExStyle & kSECTreeExHeader);
  const Mapping kMappings[] = {
      {(dwExStyle & kSECTreeExMultiSelect) != 0, LVS_SINGLESEL},
      {(dwExStyle & kSECTreeExLabelWrap) != 0, LVS_NOLABELWRAP},
      {(dwExStyle & kSECTreeExHeader) != 0, LVS_NOCOLUMNHEADER},
      {headerButtons, LVS_NOSORTHEADER},
  };
  DWORD style = m_dwListStyle;
  // A set tree bit clears its list style and a clear bit sets it: multi-select on removes
  // LVS_SINGLESEL.
  for (const Mapping& m : kMappings) style = m.on ? (style & ~m.listOff) : (style | m.listOff);
  // Both extended list bits are cleared and then rebuilt only from the tree bits; header drag
  // needs header buttons too.
  DWORD styleEx = m_dwListStyleEx & ~static_cast<DWORD>(LVXS_LABELTIPS | LVXS_HEADERDRAGDROP);
  if (dwExStyle & kSECTreeExLabelTips) styleEx |= LVXS_LABELTIPS;
  if (headerButtons && (dwExStyle & kSECTreeExHeaderDrag)) styleEx |= LVXS_HEADERDRAGDROP;
  SetListStyles(style, styleEx, FALSE);
}

DWORD SECTreeBaseC::GetTreeStyle() const {
  DWORD style = m_dwTreeStyle;
  // Label editing and always-show-selection are stored in the list style and merged back in here.
  if (m_dwListStyle & LVS_EDITLABELS) style |= TVS_EDITLABELS;
  if (m_dwListStyle & LVS_SHOWSELALWAYS) style |= TVS_SHOWSELALWAYS;
  return style;
}

void SECTreeBaseC::SetTreeStyle(DWORD dwStyle) {
  // Only bits within kSECTreeStyleMask are kept in the tree's own style.
  m_dwTreeStyle = dwStyle & kSECTreeStyleMask;
  ForgetWidestLabel();  // root lines indent every row
  // The two list-held bits are cleared and then set again from dwStyle, which is read before
  // masking.
  DWORD list = m_dwListStyle & ~static_cast<DWORD>(LVS_EDITLABELS | LVS_SHOWSELALWAYS);
  if (dwStyle & TVS_EDITLABELS) list |= LVS_EDITLABELS;
  if (dwStyle & TVS_SHOWSELALWAYS) list |= LVS_SHOWSELALWAYS;
  SetListStyle(list, FALSE);
}

void SECTreeBaseC::GetStyles(DWORD& dwStyle, DWORD& dwExStyle) const {
  dwStyle = GetTreeStyle();
  dwExStyle = m_dwTreeExStyle;
}

void SECTreeBaseC::SetStyles(DWORD dwStyle, DWORD dwExStyle, BOOL bRedraw) {
  SetTreeStyle(dwStyle);
  SetExtendedStyle(dwExStyle);
  if (bRedraw && m_hWnd) Invalidate(TRUE);
}

void SECTreeBaseC::ModifyStyles(DWORD dwRemove, DWORD dwAdd, DWORD dwRemoveEx, DWORD dwAddEx, BOOL bRedraw) {
  // Bits are removed before they are added, so a bit in both dwRemove and dwAdd ends up set.
  SetStyles((GetTreeStyle() & ~dwRemove) | dwAdd, (m_dwTreeExStyle & ~dwRemoveEx) | dwAddEx, bRedraw);
}
