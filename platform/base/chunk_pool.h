// Objects made in chunks that stay allocated until the pool is emptied on
// purpose: making and deleting one allocates nothing once its chunk is
// there, a pointer can be checked for naming a live object of the pool
// (also after that object was deleted) without a lookup table, and giving
// the chunks back does not visit the objects again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace mirt {

template <typename T>
class ChunkPool {
 public:
  ChunkPool() = default;
  ChunkPool(const ChunkPool&) = delete;
  ChunkPool& operator=(const ChunkPool&) = delete;
  ~ChunkPool() {
    for (Chunk& c : chunks_)
      for (size_t i = 0; i < c.used; ++i)
        if (c.cells[i].live) c.cells[i].Object()->~T();
  }

  // A default-made object.
  T* New() {
    Cell* cell;
    if (freeHead_) {
      cell = freeHead_;
      std::memcpy(&freeHead_, cell->bytes, sizeof freeHead_);
    } else {
      if (chunks_.empty() || chunks_.back().used == chunks_.back().count) AddChunk();
      Chunk& c = chunks_.back();
      cell = &c.cells[c.used++];
    }
    T* p = new (cell->bytes) T();
    cell->live = true;
    ++live_;
    return p;
  }

  // Deletes a live object of the pool; its cell is free for the next New.
  void Delete(T* p) {
    Cell* cell = CellOf(p);
    if (!cell || !cell->live) return;
    p->~T();
    cell->live = false;
    --live_;
    std::memcpy(cell->bytes, &freeHead_, sizeof freeHead_);
    freeHead_ = cell;
  }

  // Whether `p` names a live object of the pool.
  bool Owns(const T* p) const {
    const Cell* cell = CellOf(p);
    return cell && cell->live;
  }

  size_t Size() const { return live_; }

  // Gives the chunks back once no object is live; pointers to objects of
  // the pool then name none.
  void ReleaseIfEmpty() {
    if (live_) return;
    chunks_.clear();
    byStart_.clear();
    freeHead_ = nullptr;
  }

 private:
  // A free cell's bytes hold the next free cell.
  struct Cell {
    alignas(T) alignas(Cell*) unsigned char bytes[sizeof(T) < sizeof(Cell*) ? sizeof(Cell*) : sizeof(T)];
    bool live;
    T* Object() { return std::launder(reinterpret_cast<T*>(bytes)); }
  };
  struct Chunk {
    std::unique_ptr<Cell[]> cells;  // left uninitialised: cells from `used` on were never made
    size_t count = 0, used = 0;
  };
  struct Range {
    uintptr_t start, end;
    const Chunk* chunk;
  };
  static constexpr size_t kFirstChunk = 16;
  static constexpr size_t kLargestChunk = 4096;

  void AddChunk() {
    const size_t count = chunks_.empty() ? kFirstChunk : std::min(chunks_.back().count * 2, kLargestChunk);
    Chunk c;
    c.cells.reset(new Cell[count]);
    c.count = count;
    chunks_.push_back(std::move(c));
    // The chunks' records move as the list grows: the ranges are made again.
    byStart_.clear();
    for (const Chunk& k : chunks_) {
      const auto s = reinterpret_cast<uintptr_t>(k.cells.get());
      byStart_.push_back(Range{s, s + k.count * sizeof(Cell), &k});
    }
    std::sort(byStart_.begin(), byStart_.end(),
              [](const Range& a, const Range& b) { return a.start < b.start; });
  }

  Cell* CellOf(const T* p) const {
    const auto a = reinterpret_cast<uintptr_t>(p);
    auto it = std::upper_bound(byStart_.begin(), byStart_.end(), a,
                               [](uintptr_t s, const Range& r) { return s < r.start; });
    if (it == byStart_.begin()) return nullptr;
    --it;
    if (a >= it->end || (a - it->start) % sizeof(Cell) != 0) return nullptr;
    const size_t index = (a - it->start) / sizeof(Cell);
    if (index >= it->chunk->used) return nullptr;
    return &it->chunk->cells[index];
  }

  std::vector<Chunk> chunks_;
  std::vector<Range> byStart_;  // the chunks by address
  Cell* freeHead_ = nullptr;
  size_t live_ = 0;
};

}  // namespace mirt
