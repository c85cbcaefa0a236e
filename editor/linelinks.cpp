#include "editor/linelinks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

namespace linelinks {
namespace {

// Open addressing with linear probing; a removed entry's followers in its
// run move back into the hole, so that no mark of removal is left.
struct Entry {
  const EditLine* line;  // null: empty
  EditLinkSlot links;
};

constexpr size_t kFirstCapacity = 64;

class Table {
 public:
  EditLinkSlot Get(const EditLine* line) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_count == 0) return EditLinkSlot{};
    size_t i = Find(line);
    return m_entries[i].line != nullptr ? m_entries[i].links : EditLinkSlot{};
  }

  void Set(const EditLine* line, const EditLinkSlot& links) {
    std::lock_guard<std::mutex> hold(m_lock);
    if ((m_count + 1) * 4 > m_capacity * 3) Grow();
    size_t i = Find(line);
    if (m_entries[i].line == nullptr) {
      m_entries[i].line = line;
      ++m_count;
    }
    m_entries[i].links = links;
  }

  void Drop(const EditLine* line) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_count == 0) return;
    size_t hole = Find(line);
    if (m_entries[hole].line == nullptr) return;
    --m_count;
    for (size_t i = Next(hole);; i = Next(i)) {
      if (m_entries[i].line == nullptr) break;
      // An entry whose home lies cyclically in (hole, i] stays; others move back.
      size_t home = Home(m_entries[i].line);
      bool stays = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
      if (stays) continue;
      m_entries[hole] = m_entries[i];
      hole = i;
    }
    m_entries[hole] = Entry{};
  }

  long InUse() {
    std::lock_guard<std::mutex> hold(m_lock);
    return static_cast<long>(m_count);
  }

 private:
  size_t Home(const EditLine* line) const {
    auto key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(line) >> 2);
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (m_capacity - 1);
  }
  size_t Next(size_t i) const { return (i + 1) & (m_capacity - 1); }
  // The line's entry, or the empty one where it would go.
  size_t Find(const EditLine* line) const {
    size_t i = Home(line);
    while (m_entries[i].line != nullptr && m_entries[i].line != line) i = Next(i);
    return i;
  }

  void Grow() {
    size_t capacity = m_capacity == 0 ? kFirstCapacity : m_capacity * 2;
    auto* entries = new (std::nothrow) Entry[capacity]();
    if (entries == nullptr) OutOfMemory();
    Entry* old = m_entries;
    size_t oldCapacity = m_capacity;
    m_entries = entries;
    m_capacity = capacity;
    for (size_t i = 0; i < oldCapacity; ++i)
      if (old[i].line != nullptr) m_entries[Find(old[i].line)] = old[i];
    delete[] old;
  }

  [[noreturn]] static void OutOfMemory() {
    std::fputs("out of memory for line links\n", stderr);
    std::abort();
  }

  std::mutex m_lock;
  Entry* m_entries = nullptr;
  size_t m_capacity = 0;
  size_t m_count = 0;
};

// Never destroyed: lines may still be freed while the program ends.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

}  // namespace

EditLinkSlot Get(const EditLine* line) { return TheTable().Get(line); }
void Set(const EditLine* line, const EditLinkSlot& links) { TheTable().Set(line, links); }
void Drop(const EditLine* line) { TheTable().Drop(line); }
long InUse() { return TheTable().InUse(); }

}  // namespace linelinks
