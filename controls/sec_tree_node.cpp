/*
 * Keeps each parent's children in a doubly linked list with parent links. The parent also holds a
 * child count and a bound on its children's label lengths, and Detach, AddChild and SetLabelChars
 * keep both up to date. Navigation goes through virtual getters. SECTreeNodeX overrides these so
 * that one stored level, whose number is held in the top node, is looked through, and the other
 * levels' children appear as if linked directly. The walks that free memory or keep counts use the
 * raw stored links instead. _Node adds a tree item's data: owned text, expand state and the row
 * record the list shows.
 */
#include "controls/sec_tree_node.h"

#include <cstring>

#include "platform/ui/sure_width.h"

// Children are freed leaf by leaf, so deep subtrees do not recurse.
SECTreeNode::~SECTreeNode() { DeleteAllChildren(); }

WORD SECTreeNode::GetDepth() const {
  WORD depth = 0;
  // Walks the seen parents, so a hidden level is not counted.
  for (const SECTreeNode* p = GetParentNode(); p; p = p->GetParentNode()) ++depth;
  return depth;
}

int SECTreeNode::GetStoredDepth() const {
  int depth = 0;
  for (const SECTreeNode* p = m_pParent; p; p = p->m_pParent) ++depth;
  return depth;
}

SECTreeNode* SECTreeNode::GetTopNode() const {
  const SECTreeNode* node = this;
  while (node->m_pParent) node = node->m_pParent;
  return const_cast<SECTreeNode*>(node);
}

SECTreeNode* SECTreeNode::GetLastSibling() const {
  const SECTreeNode* node = this;
  while (SECTreeNode* next = node->GetNextSiblingNode()) node = next;
  return const_cast<SECTreeNode*>(node);
}

SECTreeNode* SECTreeNode::GetLastChild() const {
  // Under a hidden level the stored last child is not the last child that navigation sees, so the
  // seen siblings are walked.
  if (!HasHiddenLevel()) return m_pLastChild;
  SECTreeNode* child = GetFirstChildNode();
  return child ? child->GetLastSibling() : nullptr;
}

SECTreeNode* SECTreeNode::GetLastDescendant() const {
  const SECTreeNode* node = this;
  while (SECTreeNode* last = node->GetLastChild()) node = last;
  return const_cast<SECTreeNode*>(node);
}

SECTreeNode* SECTreeNode::GetFirstLeaf() const {
  // Steps into the stored first child first, then descends by the seen first children.
  if (m_pFirstChild == nullptr) return nullptr;
  SECTreeNode* node = m_pFirstChild;
  while (SECTreeNode* child = node->GetFirstChildNode()) node = child;
  return node;
}

SECTreeNode* SECTreeNode::GetFirstStoredLeaf() const {
  if (m_pFirstChild == nullptr) return nullptr;
  SECTreeNode* node = m_pFirstChild;
  while (node->m_pFirstChild) node = node->m_pFirstChild;
  return node;
}

// Gives the pre-order successor: the first child, otherwise the next sibling of the nearest node,
// starting with this one and going up, that has one. For example, in A(B,C) D, the node after C is
// D.
SECTreeNode* SECTreeNode::GetNextInOrder() const {
  if (SECTreeNode* child = GetFirstChildNode()) return child;
  const SECTreeNode* node = this;
  while (node) {
    if (SECTreeNode* next = node->GetNextSiblingNode()) return next;
    node = node->GetParentNode();
  }
  return nullptr;
}

SECTreeNode* SECTreeNode::GetPrevInOrder() const {
  // The pre-order predecessor is the deepest last descendant of the previous sibling. With no
  // previous sibling, it is the parent.
  if (SECTreeNode* prev = GetPrevSiblingNode()) return prev->GetLastDescendant();
  return GetParentNode();
}

BOOL SECTreeNode::IsAncestorOf(const SECTreeNode* pNode) const {
  if (pNode == nullptr) return FALSE;
  // The check is strict, so a node is not its own ancestor, and it follows seen parents.
  for (const SECTreeNode* p = pNode->GetParentNode(); p; p = p->GetParentNode()) {
    if (p == this) return TRUE;
  }
  return FALSE;
}

// Only the neighbours and the parent are updated. The node keeps its own sibling pointers until
// LinkChild sets them again.
void SECTreeNode::Detach() {
  if (m_pPrevSibling) m_pPrevSibling->m_pNextSibling = m_pNextSibling;
  if (m_pNextSibling) m_pNextSibling->m_pPrevSibling = m_pPrevSibling;
  if (m_pParent && m_pParent->m_pFirstChild == this) m_pParent->m_pFirstChild = m_pNextSibling;
  if (m_pParent && m_pParent->m_pLastChild == this) m_pParent->m_pLastChild = m_pPrevSibling;
  if (m_pParent) {
    --m_pParent->m_nStoredChildren;
    m_pParent->m_childLabels.Remove(m_nLabelChars);
  }
  m_pParent = nullptr;
}

BOOL SECTreeNode::AddChild(SECTreeNode* pChild, SECTreeNode* pWhere) {
  // The count and the label bound change only when linking succeeded.
  if (!LinkChild(pChild, pWhere)) return FALSE;
  ++m_nStoredChildren;
  m_childLabels.Add(pChild->m_nLabelChars);
  return TRUE;
}

void SECTreeNode::SetLabelChars(int nChars) {
  if (nChars == m_nLabelChars) return;
  // The parent's bound exchanges the old length for the new one.
  if (m_pParent) {
    m_pParent->m_childLabels.Remove(m_nLabelChars);
    m_pParent->m_childLabels.Add(nChars);
  }
  m_nLabelChars = nChars;
}

int SECTreeNode::LongestChildLabel() {
  // A loose bound is counted again from every stored child before the longest is read.
  if (m_childLabels.IsLoose()) {
    m_childLabels.Clear();
    for (const SECTreeNode* c = m_pFirstChild; c; c = c->m_pNextSibling) m_childLabels.Add(c->m_nLabelChars);
  }
  return m_childLabels.HasUnbounded() ? SECTreeLabelBound::kUnbounded : m_childLabels.Longest();
}

// pWhere is 0 for first, 1 or 2 for last, and otherwise a stored child to follow. An empty list
// ignores the position. If the child to follow is not found, pChild's parent is cleared and the
// links are left as they were.
BOOL SECTreeNode::LinkChild(SECTreeNode* pChild, SECTreeNode* pWhere) {
  pChild->m_pParent = this;
  if (m_pFirstChild == nullptr) {
    pChild->m_pPrevSibling = pChild->m_pNextSibling = nullptr;
    m_pFirstChild = m_pLastChild = pChild;
    return TRUE;
  }
  const auto where = reinterpret_cast<UINT_PTR>(pWhere);
  if (where == 0) {
    pChild->m_pPrevSibling = nullptr;
    pChild->m_pNextSibling = m_pFirstChild;
    m_pFirstChild->m_pPrevSibling = pChild;
    m_pFirstChild = pChild;
    return TRUE;
  }
  SECTreeNode* after = m_pFirstChild;
  if (where == 1 || where == 2) {
    after = m_pLastChild;
  } else {
    while (after && after != pWhere) after = after->m_pNextSibling;
    if (after == nullptr) {
      pChild->m_pParent = nullptr;
      return FALSE;
    }
  }
  pChild->m_pPrevSibling = after;
  pChild->m_pNextSibling = after->m_pNextSibling;
  if (after->m_pNextSibling) after->m_pNextSibling->m_pPrevSibling = pChild;
  after->m_pNextSibling = pChild;
  if (after == m_pLastChild) m_pLastChild = pChild;
  return TRUE;
}

void SECTreeNode::MoveUp() {
  SECTreeNode* prev = GetPrevSiblingNode();
  // A seen previous sibling under a hidden level can belong to another stored parent, and such a
  // node is not swapped.
  if (prev == nullptr || prev->m_pParent != m_pParent) return;
  SECTreeNode* before = prev->m_pPrevSibling;
  SECTreeNode* after = m_pNextSibling;
  // Swaps the node with its previous sibling. For A B C, moving C up gives A C B, and B becomes
  // the last child.
  if (before) before->m_pNextSibling = this;
  if (after) after->m_pPrevSibling = prev;
  m_pPrevSibling = before;
  m_pNextSibling = prev;
  prev->m_pPrevSibling = this;
  prev->m_pNextSibling = after;
  if (m_pParent && m_pParent->m_pFirstChild == prev) m_pParent->m_pFirstChild = this;
  if (m_pParent && m_pParent->m_pLastChild == this) m_pParent->m_pLastChild = prev;
}

void SECTreeNode::DeleteAllChildren() {
  // The next first leaf lies under the parent of the one just freed, so the
  // walk starts there instead of at the top each time.
  SECTreeNode* leaf = GetFirstStoredLeaf();
  while (leaf) {
    SECTreeNode* parent = leaf->m_pParent;
    leaf->Detach();
    delete leaf;
    // Once a freed leaf's parent has no children left, that parent becomes the next leaf to free.
    if (parent == this || parent == nullptr) {
      leaf = GetFirstStoredLeaf();
    } else {
      SECTreeNode* below = parent->GetFirstStoredLeaf();
      leaf = below ? below : parent;
    }
  }
}

// ---- SECTreeNodeX: navigation with one level hidden ----

// The nodes of one tree are all of the hidden-level kind, the top included.
WORD SECTreeNodeX::GetHiddenLevel() const {
  // The level is read from the top node, so every node of the tree sees the same value.
  return static_cast<WORD>(static_cast<const SECTreeNodeX*>(GetTopNode())->m_nHiddenLevel);
}

BOOL SECTreeNodeX::SetHiddenLevel(WORD nLevel) {
  static_cast<SECTreeNodeX*>(GetTopNode())->m_nHiddenLevel = nLevel;
  return TRUE;
}

SECTreeNode* SECTreeNodeX::GetParentNode() const {
  const int hidden = GetHiddenLevel();
  // Nodes one stored level below the hidden one report their grandparent. For example, with hidden
  // level 2, a node at stored depth 3 reports its depth-1 ancestor.
  if (hidden != 0 && GetStoredDepth() == hidden + 1 && m_pParent) return m_pParent->m_pParent;
  return m_pParent;
}

SECTreeNode* SECTreeNodeX::GetFirstChildNode() const {
  const int hidden = GetHiddenLevel();
  // A node just above the hidden level skips to its first child's first child.
  if (hidden != 0 && GetStoredDepth() == hidden - 1) {
    return m_pFirstChild ? m_pFirstChild->m_pFirstChild : nullptr;
  }
  return m_pFirstChild;
}

SECTreeNode* SECTreeNodeX::GetNextSiblingNode() const {
  const int hidden = GetHiddenLevel();
  // The last child under one hidden node continues with the first child of that hidden node's next
  // sibling.
  if (hidden != 0 && GetStoredDepth() == hidden + 1 && m_pNextSibling == nullptr) {
    if (m_pParent == nullptr || m_pParent->m_pNextSibling == nullptr) return nullptr;
    return m_pParent->m_pNextSibling->m_pFirstChild;
  }
  return m_pNextSibling;
}

SECTreeNode* SECTreeNodeX::GetPrevSiblingNode() const {
  const int hidden = GetHiddenLevel();
  // The first child under one hidden node continues back to the last child of that hidden node's
  // previous sibling.
  if (hidden != 0 && GetStoredDepth() == hidden + 1 && m_pPrevSibling == nullptr) {
    if (m_pParent == nullptr || m_pParent->m_pPrevSibling == nullptr) return nullptr;
    SECTreeNode* child = m_pParent->m_pPrevSibling->m_pFirstChild;
    while (child && child->m_pNextSibling) child = child->m_pNextSibling;
    return child;
  }
  return m_pPrevSibling;
}

// ---- _Node ----

_Node::_Node() {
  // The row record lives inside the node, which LabelIndent uses to find the node from its record.
  m_row.m_owner = SECListRecordOwner::kEmbedded;
  m_item.iImage = kSECTreeNoImage;
  m_item.iSelectedImage = kSECTreeNoImage;
}

_Node::~_Node() {
  // Only text the list owns is freed. nullptr and the callback marker are left alone.
  if (SECListOwnsText(m_item.pszText)) delete[] m_item.pszText;
}

void _Node::SetExpanded(BOOL bExpanded) {
  if (bExpanded)
    m_item.state |= TVIS_EXPANDED;
  else
    m_item.state &= ~static_cast<UINT>(TVIS_EXPANDED);
}

void _Node::SetText(LPCSTR lpszText) {
  // The old text is freed unless it is the callback marker.
  if (m_item.pszText != nullptr && m_item.pszText != LPSTR_TEXTCALLBACK) delete[] m_item.pszText;
  if (lpszText == nullptr || lpszText == LPSTR_TEXTCALLBACK) {
    m_item.pszText = const_cast<LPSTR>(lpszText);
  } else {
    // The copy includes the terminating zero.
    const size_t size = std::strlen(lpszText) + 1;
    m_item.pszText = new char[size];
    std::memcpy(m_item.pszText, lpszText, size);
  }
  // The parent's bound follows the new label length.
  UpdateLabelChars();
}

void _Node::UpdateLabelChars() {
  const char* text = m_item.pszText;
  int chars = SECTreeLabelBound::kUnbounded;
  // Only owned, nonempty and non-bold text gets a length. The length is kept only when
  // plat::SureTextWidth reports a nonnegative width, and otherwise the label stays unbounded.
  if (SECListOwnsText(text) && text[0] != '\0' && (m_item.state & TVIS_BOLD) == 0) {
    const size_t length = std::strlen(text);
    if (plat::SureTextWidth(text, length, 0) >= 0) chars = static_cast<int>(length);
  }
  SetLabelChars(chars);
}
