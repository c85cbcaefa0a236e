// The nodes of the tree control: SECTreeNode (plain links), SECTreeNodeX
// (one level may be hidden from navigation) and _Node (a tree item). A
// node owns its children; nothing here knows about windows.
#pragma once

#include <memory>

#include "controls/list_records.h"
#include "controls/sec_tree_label_bound.h"
#include "platform/afx/afx.h"
#include "platform/ui/commctrl.h"

class SECTreeNode {
 public:
  // Where AddChild links the new child (or a child to insert after).
  static inline SECTreeNode* const kFirst = nullptr;
  static inline SECTreeNode* const kLast = reinterpret_cast<SECTreeNode*>(1);

  SECTreeNode() = default;
  SECTreeNode(const SECTreeNode&) = delete;
  SECTreeNode& operator=(const SECTreeNode&) = delete;
  virtual ~SECTreeNode();

  virtual SECTreeNode* GetParentNode() const { return m_pParent; }
  virtual SECTreeNode* GetNextSiblingNode() const { return m_pNextSibling; }
  virtual SECTreeNode* GetPrevSiblingNode() const { return m_pPrevSibling; }
  virtual SECTreeNode* GetFirstChildNode() const { return m_pFirstChild; }
  virtual BOOL MatchNode(DWORD, DWORD) const { return FALSE; }
  virtual BOOL IsExpanded() const { return FALSE; }
  virtual void SetExpanded(BOOL) {}
  // Whether navigation skips a level, so the stored links are not the ones seen.
  virtual BOOL HasHiddenLevel() const { return FALSE; }

  WORD GetDepth() const;
  int GetStoredDepth() const;
  SECTreeNode* GetTopNode() const;
  SECTreeNode* GetLastSibling() const;
  SECTreeNode* GetLastChild() const;
  SECTreeNode* GetLastDescendant() const;
  SECTreeNode* GetFirstLeaf() const;
  // The same along the stored links only (no level hidden): constant work
  // per step, for freeing deep subtrees.
  SECTreeNode* GetFirstStoredLeaf() const;
  SECTreeNode* GetNextInOrder() const;
  SECTreeNode* GetPrevInOrder() const;
  BOOL IsAncestorOf(const SECTreeNode* pNode) const;
  void Detach();
  // where: kFirst, kLast, the value 2 (as kLast) or a child to follow.
  BOOL AddChild(SECTreeNode* pChild, SECTreeNode* pWhere);
  // The children the stored links hold (a hidden level not looked through).
  int GetStoredChildCount() const { return m_nStoredChildren; }
  void MoveUp();
  // Frees the subtree leaf by leaf, without recursion.
  void DeleteAllChildren();
  // The node's label in characters for its parent's bound
  // (SECTreeLabelBound::kUnbounded: none).
  int GetLabelChars() const { return m_nLabelChars; }
  void SetLabelChars(int nChars);
  // The longest of the children's labels in characters; kUnbounded when a
  // child's label has no bound. Counted again after the longest went.
  int LongestChildLabel();

 private:
  // AddChild's linking, the count left alone.
  BOOL LinkChild(SECTreeNode* pChild, SECTreeNode* pWhere);

 public:
  // The raw links.
  SECTreeNode* m_pParent = nullptr;
  SECTreeNode* m_pNextSibling = nullptr;
  SECTreeNode* m_pPrevSibling = nullptr;
  SECTreeNode* m_pFirstChild = nullptr;
  // Kept with the first, so that appending does not walk the children.
  SECTreeNode* m_pLastChild = nullptr;
  // How many children the stored links hold.
  int m_nStoredChildren = 0;

 private:
  int m_nLabelChars = SECTreeLabelBound::kUnbounded;
  SECTreeLabelBound m_childLabels;
};

class SECTreeNodeX : public SECTreeNode {
 public:
  SECTreeNode* GetParentNode() const override;
  SECTreeNode* GetNextSiblingNode() const override;
  SECTreeNode* GetPrevSiblingNode() const override;
  SECTreeNode* GetFirstChildNode() const override;
  BOOL HasHiddenLevel() const override { return GetHiddenLevel() != 0; }

  // GetDepth in one walk along the stored links: the top node holds the
  // hidden level, which the walk from below it skips once.
  WORD GetShownDepth() const {
    int stored = 0;
    const SECTreeNode* top = this;
    for (; top->m_pParent; top = top->m_pParent) ++stored;
    const int hidden = static_cast<WORD>(static_cast<const SECTreeNodeX*>(top)->m_nHiddenLevel);
    return static_cast<WORD>(hidden != 0 && stored > hidden ? stored - 1 : stored);
  }
  // Kept in the top node of the tree; 0 hides no level.
  WORD GetHiddenLevel() const;
  BOOL SetHiddenLevel(WORD nLevel);

  DWORD m_nHiddenLevel = 0;
};

// _Node flags.
inline constexpr DWORD kSECTreeNodeDisabled = 0x100;
inline constexpr DWORD kSECTreeNodeHidden = 0x200;
inline constexpr int kSECTreeNoImage = -12;

// A label's text before the indent marker (with the marker's first
// character) and after it.
struct SECTreeMarkerParts {
  CString before;
  CString after;
};

class _Node : public SECTreeNodeX {
 public:
  _Node();
  ~_Node() override;

  BOOL IsExpanded() const override { return (m_item.state & TVIS_EXPANDED) != 0; }
  void SetExpanded(BOOL bExpanded) override;
  virtual BOOL MatchItem(DWORD, DWORD) const { return FALSE; }

  // Replaces the owned text (nullptr and LPSTR_TEXTCALLBACK are kept as such).
  void SetText(LPCSTR lpszText);
  // The label's characters again, after its text or boldness changed: a
  // bold label (another font), an empty one or one asked of the owner has
  // no bound.
  void UpdateLabelChars();

  // What showing the node's row reads and writes lies next to the links:
  // expanding a wide parent walks its children's memory once.
  DWORD m_dwFlags = 0;
  int m_nRowValue = 0;
  // The record of the node's row, kept while the node has no row (with
  // its label's measure): showing the node again allocates nothing.
  SECListItem m_row;
  TV_ITEM m_item{};
  BOOL m_bHasMarker = FALSE;
  int m_nMarkerWidth = 0;
  // The label's parts around the indent marker; null until a marked label
  // is measured (most nodes never have one).
  std::unique_ptr<SECTreeMarkerParts> m_pMarkerParts;
};
