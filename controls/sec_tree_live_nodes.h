// The set of a tree's live nodes, by address: one array of slots (open
// addressing, linear probing), so that a node costs no allocation of its own
// and a look-up reads one or two neighbouring slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SECTreeNode;

class SECTreeLiveNodes {
 public:
  void Insert(const SECTreeNode* pNode);
  void Erase(const SECTreeNode* pNode);
  bool Contains(const SECTreeNode* pNode) const;
  void Clear();
  size_t Size() const { return m_count; }

 private:
  size_t SlotOf(const SECTreeNode* pNode) const;
  // Rebuilds the slots with room for `capacity` (a power of two).
  void Resize(size_t capacity);

  std::vector<const SECTreeNode*> m_slots;  // null: free
  size_t m_count = 0;
};
