// The tree nodes on their own: links, walks, the hidden level and freeing.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "controls/sec_tree_node.h"

namespace {

// A counting node: tells how many are alive.
struct CountedNode : SECTreeNodeX {
  // Shared by every CountedNode and kept across tests, so a test that counts must set it to zero
  // first.
  static inline int alive = 0;
  CountedNode() { ++alive; }
  // The override keyword needs a virtual destructor in the base, so this decrement runs even when
  // the tree deletes a node through a base pointer.
  ~CountedNode() override { --alive; }
};

// root -> A, B; A -> A1, A2; B -> B1.
struct HiddenLevelTree {
  // The root is a member, while the other five nodes are allocated with new and linked beneath it
  // by the constructor.
  SECTreeNodeX root;
  SECTreeNodeX* a = new SECTreeNodeX;
  SECTreeNodeX* b = new SECTreeNodeX;
  SECTreeNodeX* a1 = new SECTreeNodeX;
  SECTreeNodeX* a2 = new SECTreeNodeX;
  SECTreeNodeX* b1 = new SECTreeNodeX;
  // Each kLast call appends, so A comes before B and A1 before A2; the walk tests below rely on
  // this order.
  HiddenLevelTree() {
    root.AddChild(a, SECTreeNode::kLast);
    root.AddChild(b, SECTreeNode::kLast);
    a->AddChild(a1, SECTreeNode::kLast);
    a->AddChild(a2, SECTreeNode::kLast);
    b->AddChild(b1, SECTreeNode::kLast);
  }
};

TEST(TreeNode, NewItemNodeIsCollapsedWithoutImages) {
  _Node node;
  EXPECT_FALSE(node.IsExpanded());
  EXPECT_EQ(node.m_item.iImage, kSECTreeNoImage);
  EXPECT_EQ(node.m_item.iSelectedImage, kSECTreeNoImage);
  node.SetExpanded(TRUE);
  EXPECT_TRUE(node.IsExpanded());
  // SetExpanded(TRUE) leaves the state equal to TVIS_EXPANDED alone, which shows a new node has no
  // other state bits set.
  EXPECT_EQ(node.m_item.state, static_cast<UINT>(TVIS_EXPANDED));
}

TEST(TreeNode, AddChildLinksFirstLastAfterAndRefusesAStranger) {
  SECTreeNode parent;
  auto* first = new SECTreeNode;
  auto* last = new SECTreeNode;
  auto* middle = new SECTreeNode;
  SECTreeNode stranger;
  // Under a parent without children a sibling pointer still links the only child.
  EXPECT_TRUE(parent.AddChild(last, &stranger));
  EXPECT_TRUE(parent.AddChild(first, SECTreeNode::kFirst));
  EXPECT_TRUE(parent.AddChild(middle, first));
  // Now that the parent has children, a sibling that is not one of them is rejected: AddChild
  // returns false and leaves the node unlinked.
  auto* refused = new SECTreeNode;
  EXPECT_FALSE(parent.AddChild(refused, &stranger));
  EXPECT_EQ(refused->m_pParent, nullptr);
  EXPECT_EQ(parent.GetStoredChildCount(), 3);
  // The refused node was never linked, so the test frees it itself.
  delete refused;
  std::vector<SECTreeNode*> chain;
  for (SECTreeNode* n = parent.GetFirstChildNode(); n; n = n->GetNextSiblingNode()) chain.push_back(n);
  EXPECT_EQ(chain, (std::vector<SECTreeNode*>{first, middle, last}));
  EXPECT_EQ(last->GetPrevSiblingNode(), middle);
  EXPECT_EQ(parent.GetLastChild(), last);
}

// Each of the parent's links agrees with the expected order of its children.
void ExpectChildren(const SECTreeNode& parent, const std::vector<SECTreeNode*>& want) {
  // The raw fields are walked forwards and backwards and each child's parent pointer is checked,
  // so both link directions must agree after every change.
  std::vector<SECTreeNode*> forward;
  for (SECTreeNode* n = parent.m_pFirstChild; n; n = n->m_pNextSibling) {
    EXPECT_EQ(n->m_pParent, &parent);
    forward.push_back(n);
  }
  std::vector<SECTreeNode*> backward;
  for (SECTreeNode* n = parent.m_pLastChild; n; n = n->m_pPrevSibling) backward.push_back(n);
  std::reverse(backward.begin(), backward.end());
  ASSERT_EQ(forward, want);
  ASSERT_EQ(backward, want);
  // With no children the last-child pointer must be null.
  EXPECT_EQ(parent.GetLastChild(), want.empty() ? nullptr : want.back());
  EXPECT_EQ(parent.GetStoredChildCount(), static_cast<int>(want.size()));
}

TEST(TreeNode, LastChildFollowsAppendsInsertsMovesAndRemovals) {
  SECTreeNode root;
  std::vector<SECTreeNode*> want;
  std::mt19937 random(91);
  for (int step = 0; step < 3000; ++step) {
    // An empty list can only be appended to, so op is forced to 0; ops 2 to 5 need an existing
    // child at index at.
    const int op = want.empty() ? 0 : static_cast<int>(random() % 6);
    const size_t at = want.empty() ? 0 : random() % want.size();
    SCOPED_TRACE(testing::Message() << "step " << step << ", op " << op << ", at " << at);
    if (op <= 1) {  // append (kLast, or the value 2)
      auto* n = new SECTreeNode;
      // A sibling pointer with the value 2 is expected to append, just as kLast does.
      ASSERT_TRUE(root.AddChild(n, op == 0 ? SECTreeNode::kLast : reinterpret_cast<SECTreeNode*>(2)));
      want.push_back(n);
    } else if (op == 2) {  // insert first
      auto* n = new SECTreeNode;
      ASSERT_TRUE(root.AddChild(n, SECTreeNode::kFirst));
      want.insert(want.begin(), n);
    } else if (op == 3) {  // insert after a child (the last one included)
      auto* n = new SECTreeNode;
      ASSERT_TRUE(root.AddChild(n, want[at]));
      // Inserting after index at puts the new node at at + 1; when at is the last index this is an
      // append.
      want.insert(want.begin() + static_cast<long>(at) + 1, n);
    } else if (op == 4) {  // remove a child (the first and last ones included)
      // The node is detached before it is deleted, so the root's links stop pointing at freed
      // memory.
      want[at]->Detach();
      delete want[at];
      want.erase(want.begin() + static_cast<long>(at));
    } else {  // move a child up
      want[at]->MoveUp();
      // MoveUp on the first child is expected to leave the order unchanged, so the model swaps
      // only when at > 0.
      if (at > 0) std::swap(want[at - 1], want[at]);
    }
    ExpectChildren(root, want);
  }
}

// Setting the level on A1 changes the value the root reports. With level 1, A and B are skipped:
// B1 follows A2 across the A/B boundary, reports the root as its parent, and shows depth 1 against
// a stored depth of 2.
TEST(TreeNode, HiddenLevelJoinsTheGrandchildrenIntoOneChain) {
  HiddenLevelTree t;
  t.a1->SetHiddenLevel(1);
  EXPECT_EQ(t.root.GetHiddenLevel(), 1);
  EXPECT_EQ(t.root.GetFirstChildNode(), t.a1);
  EXPECT_EQ(t.a1->GetNextSiblingNode(), t.a2);
  EXPECT_EQ(t.a2->GetNextSiblingNode(), t.b1);
  EXPECT_EQ(t.b1->GetNextSiblingNode(), nullptr);
  EXPECT_EQ(t.b1->GetPrevSiblingNode(), t.a2);
  EXPECT_EQ(t.b1->GetParentNode(), &t.root);
  EXPECT_EQ(t.b1->GetDepth(), 1);
  EXPECT_EQ(t.b1->GetStoredDepth(), 2);
}

TEST(TreeNode, TheShownDepthIsTheDepthUnderEveryHiddenLevel) {
  // A11 adds a third stored level, so the levels 0 to 3 range from hiding nothing to hiding more
  // levels than sit above some nodes.
  for (const WORD hidden : {0, 1, 2, 3}) {
    SCOPED_TRACE(hidden);
    HiddenLevelTree t;
    auto* a11 = new SECTreeNodeX;
    t.a1->AddChild(a11, SECTreeNode::kLast);
    t.root.SetHiddenLevel(hidden);
    const std::vector<const SECTreeNodeX*> nodes{&t.root, t.a, t.b, t.a1, t.a2, t.b1, a11};
    for (const SECTreeNodeX* node : nodes) EXPECT_EQ(node->GetShownDepth(), node->GetDepth());
  }
}

TEST(TreeNode, PreOrderWalksVisitEveryNodeOnceBothWays) {
  HiddenLevelTree t;
  // Pre-order: each parent comes before its children, and a child's whole subtree comes before its
  // next sibling.
  const std::vector<SECTreeNode*> expected{&t.root, t.a, t.a1, t.a2, t.b, t.b1};
  std::vector<SECTreeNode*> forward;
  for (SECTreeNode* n = &t.root; n; n = n->GetNextInOrder()) forward.push_back(n);
  EXPECT_EQ(forward, expected);
  std::vector<SECTreeNode*> backward;
  // The backward walk starts at the last descendant, B1, and must produce the exact reverse of the
  // forward walk.
  for (SECTreeNode* n = t.root.GetLastDescendant(); n; n = n->GetPrevInOrder()) backward.push_back(n);
  EXPECT_EQ(backward, std::vector<SECTreeNode*>(expected.rbegin(), expected.rend()));
  EXPECT_TRUE(t.root.IsAncestorOf(t.b1));
  EXPECT_FALSE(t.a->IsAncestorOf(t.b1));
  // A node is not its own ancestor.
  EXPECT_FALSE(t.a->IsAncestorOf(t.a));
}

TEST(TreeNode, MoveUpSwapsWithThePreviousSiblingAndDetachUnlinks) {
  HiddenLevelTree t;
  t.b->MoveUp();
  EXPECT_EQ(t.root.GetFirstChildNode(), t.b);
  EXPECT_EQ(t.b->GetNextSiblingNode(), t.a);
  EXPECT_EQ(t.a->GetPrevSiblingNode(), t.b);
  t.a2->MoveUp();
  EXPECT_EQ(t.a->GetFirstChildNode(), t.a2);
  // B is detached with B1 still beneath it; it is no longer under the root, so the test deletes
  // it.
  t.b->Detach();
  EXPECT_EQ(t.root.GetFirstChildNode(), t.a);
  EXPECT_EQ(t.a->GetPrevSiblingNode(), nullptr);
  EXPECT_EQ(t.b->m_pParent, nullptr);
  delete t.b;
}

// One step on the children of a parent and the longest label the parent
// tells after it (kUnbounded: some label has no bound by its characters).
enum class LabelStep { kAdd, kRename, kBold, kUnbold, kDelete };
struct LabelStepCase {
  LabelStep step;
  // A deleted child's slot stays null, so the indices of the other children never shift.
  int child;  // index into the children made so far (kAdd: ignored)
  const char* text;
  // A count of characters, or kUnbounded.
  int longest;
};

constexpr int kUnbounded = SECTreeLabelBound::kUnbounded;
const LabelStepCase kLabelSteps[] = {
    {LabelStep::kAdd, 0, "ab", 2},
    {LabelStep::kAdd, 0, "abcd", 4},
    {LabelStep::kAdd, 0, "wxyz", 4},
    {LabelStep::kRename, 1, "a", 4},      // another of the longest is left
    {LabelStep::kDelete, 2, nullptr, 2},  // the last of the longest goes: counted again
    {LabelStep::kRename, 0, "abcdefgh", 8},
    {LabelStep::kBold, 0, nullptr, kUnbounded},  // a bold label is in another font
    {LabelStep::kUnbold, 0, nullptr, 8},
    {LabelStep::kRename, 1, "\xc3\xa4ther", kUnbounded},  // not ASCII
    {LabelStep::kRename, 1, "tab\there", kUnbounded},
    {LabelStep::kRename, 1, "", kUnbounded},
    {LabelStep::kRename, 1, LPSTR_TEXTCALLBACK, kUnbounded},
    {LabelStep::kDelete, 1, nullptr, 8},
    {LabelStep::kRename, 0, "abc", 3},          // the longest shortened
    {LabelStep::kAdd, 0, nullptr, kUnbounded},  // no text yet
    {LabelStep::kRename, 3, "abcdefghij", 10},
};

// The steps build on one another. For example, step five deletes index 2 ("wxyz"), which leaves
// "ab" and "a", so the longest drops from 4 to 2. Index 3 in the last step is the textless child
// added just before it.
TEST(TreeNode, AParentKeepsTheLongestLabelOfItsChildren) {
  _Node parent;
  std::vector<_Node*> children;
  int step = 0;
  for (const LabelStepCase& c : kLabelSteps) {
    // A step other than kAdd must name a child that has not been deleted.
    _Node* child = c.step == LabelStep::kAdd ? nullptr : children[static_cast<size_t>(c.child)];
    switch (c.step) {
      case LabelStep::kAdd:
        child = new _Node;
        // A null text leaves the child with no label, which the table expects to make the parent
        // report kUnbounded.
        if (c.text) child->SetText(c.text);
        parent.AddChild(child, SECTreeNode::kLast);
        children.push_back(child);
        break;
      case LabelStep::kRename:
        child->SetText(c.text);
        break;
      case LabelStep::kBold:
        // The state is changed directly, so UpdateLabelChars must be called for the parent to see
        // the bold font.
        child->m_item.state |= TVIS_BOLD;
        child->UpdateLabelChars();
        break;
      case LabelStep::kUnbold:
        child->m_item.state &= ~static_cast<UINT>(TVIS_BOLD);
        child->UpdateLabelChars();
        break;
      case LabelStep::kDelete:
        child->Detach();
        delete child;
        children[static_cast<size_t>(c.child)] = nullptr;
        break;
    }
    EXPECT_EQ(parent.LongestChildLabel(), c.longest) << "step " << step;
    ++step;
  }
}

// A destructor that recursed once per level would need kChainDepth stack frames; the counter
// checks that every node is still destroyed.
TEST(TreeNode, DeepChainIsFreedWithoutRecursion) {
  constexpr int kChainDepth = 100000;
  CountedNode::alive = 0;
  auto* top = new CountedNode;
  SECTreeNode* tip = top;
  for (int i = 0; i < kChainDepth; ++i) {
    auto* child = new CountedNode;
    tip->AddChild(child, SECTreeNode::kLast);
    tip = child;
  }
  // The top node plus kChainDepth children.
  EXPECT_EQ(CountedNode::alive, kChainDepth + 1);
  delete top;
  EXPECT_EQ(CountedNode::alive, 0);
}

}  // namespace
