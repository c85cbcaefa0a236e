#include "editor/linelinks.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

namespace linelinks {

namespace {

// Chunk 0 is in place from the start, so that the empty slot is there.
EditLinkSlot g_firstChunk[kChunkSlots];
std::mutex g_lock;
uint32_t g_free = 0;   // first free slot, chained through `next`
uint32_t g_fresh = 1;  // the next never-used index
long g_inUse = 0;

[[noreturn]] void OutOfSlots() {
  std::fputs("out of memory for line links\n", stderr);
  std::abort();
}

}  // namespace

EditLinkSlot* g_chunks[kChunks] = {g_firstChunk};

uint32_t Take() {
  std::lock_guard<std::mutex> hold(g_lock);
  uint32_t index = g_free;
  if (index != 0) {
    EditLinkSlot* slot = Slot(index);
    g_free = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(slot->next));
    *slot = EditLinkSlot{};
  } else {
    if (g_fresh >= (1u << kIndexBits)) OutOfSlots();
    index = g_fresh++;
    EditLinkSlot*& chunk = g_chunks[index >> kChunkBits];
    if (chunk == nullptr) {
      chunk = new (std::nothrow) EditLinkSlot[kChunkSlots]();
      if (chunk == nullptr) OutOfSlots();
    }
  }
  ++g_inUse;
  return index;
}

void Give(uint32_t index) {
  if (index == 0) return;
  std::lock_guard<std::mutex> hold(g_lock);
  Slot(index)->next = reinterpret_cast<EditLine*>(static_cast<uintptr_t>(g_free));
  Slot(index)->prev = nullptr;
  g_free = index;
  --g_inUse;
}

long InUse() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_inUse;
}

}  // namespace linelinks
