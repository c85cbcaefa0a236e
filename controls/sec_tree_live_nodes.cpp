/*
 * Keeps node addresses in a power-of-two array of slots, probed linearly from each address's home
 * slot. Insert doubles the array to stay at most half full, so probing always reaches a free slot.
 * Erase shifts later entries of the run back into the hole instead of leaving markers, so Contains
 * can stop at the first free slot. It halves the array once fewer than an eighth of the slots are
 * used. Resize rebuilds by calling Insert for every old entry.
 */
#include "controls/sec_tree_live_nodes.h"

#include <utility>

namespace {
// A power of two, which the size-1 masks need; doubling and halving keep it one.
constexpr size_t kLiveNodesFirstCapacity = 16;
// The slots are at most half full; below an eighth they shrink by half.
constexpr size_t kLiveNodesFullDivisor = 2;
constexpr size_t kLiveNodesSparseDivisor = 8;
}  // namespace

size_t SECTreeLiveNodes::SlotOf(const SECTreeNode* pNode) const {
  // Fibonacci hashing of the address: its low bits are alignment.
  const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pNode));
  // The multiply spreads the address's varying bits into the upper half, and the result is masked
  // to the array size. m_slots must not be empty here.
  return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (m_slots.size() - 1);
}

void SECTreeLiveNodes::Resize(size_t capacity) {
  // The new array is swapped in and every old entry is placed again. m_count restarts because
  // Insert counts again.
  std::vector<const SECTreeNode*> old(capacity, nullptr);
  old.swap(m_slots);
  m_count = 0;
  for (const SECTreeNode* node : old)
    if (node) Insert(node);
}

void SECTreeLiveNodes::Insert(const SECTreeNode* pNode) {
  if (pNode == nullptr) return;
  if (m_slots.empty()) m_slots.assign(kLiveNodesFirstCapacity, nullptr);
  // The array grows before the new entry is placed. With 16 slots and 8 entries, (8+1)*2 = 18 >
  // 16, so it doubles to 32.
  if ((m_count + 1) * kLiveNodesFullDivisor > m_slots.size()) Resize(m_slots.size() * 2);
  const size_t mask = m_slots.size() - 1;
  for (size_t i = SlotOf(pNode);; i = (i + 1) & mask) {
    // A repeated address is ignored, and the count stays the same.
    if (m_slots[i] == pNode) return;
    if (m_slots[i] == nullptr) {
      m_slots[i] = pNode;
      ++m_count;
      return;
    }
  }
}

bool SECTreeLiveNodes::Contains(const SECTreeNode* pNode) const {
  // The count check also covers an empty array, where the size-1 mask would wrap.
  if (pNode == nullptr || m_count == 0) return false;
  const size_t mask = m_slots.size() - 1;
  for (size_t i = SlotOf(pNode);; i = (i + 1) & mask) {
    if (m_slots[i] == pNode) return true;
    if (m_slots[i] == nullptr) return false;
  }
}

void SECTreeLiveNodes::Erase(const SECTreeNode* pNode) {
  if (pNode == nullptr || m_count == 0) return;
  const size_t mask = m_slots.size() - 1;
  size_t hole = SlotOf(pNode);
  while (m_slots[hole] != pNode) {
    if (m_slots[hole] == nullptr) return;
    hole = (hole + 1) & mask;
  }
  // Moves back each later entry of the run that may not sit past the hole.
  for (size_t next = (hole + 1) & mask; m_slots[next] != nullptr; next = (next + 1) & mask) {
    const size_t home = SlotOf(m_slots[next]);
    // Distances are taken modulo the size. An entry may fill the hole only if its home does not
    // lie after the hole. With 16 slots, hole 3 and next 5: home 4 gives 1 < 2, so the entry
    // stays; home 2 gives 3 ≥ 2, so it moves to 3.
    const bool homeAfterHole = ((next - home) & mask) < ((next - hole) & mask);
    if (homeAfterHole) continue;
    m_slots[hole] = m_slots[next];
    hole = next;
  }
  m_slots[hole] = nullptr;
  --m_count;
  // For example, 64 slots with 7 entries gives 56 < 64, so the array halves to 32; it never
  // shrinks below 16.
  if (m_slots.size() > kLiveNodesFirstCapacity && m_count * kLiveNodesSparseDivisor < m_slots.size())
    Resize(m_slots.size() / 2);
}

void SECTreeLiveNodes::Clear() {
  // Swapping with an empty vector releases the memory; clear() would keep the capacity.
  std::vector<const SECTreeNode*>().swap(m_slots);
  m_count = 0;
}
