// The neighbours of line records that are not kept beside them: a record
// read from a file lies among its neighbours (its next is the record after
// it), and only a record whose neighbour is elsewhere takes a slot here.
// Slots live in one table for the process, so that a slot index is all a
// record needs; index 0 is the empty slot (both links null) and is never
// handed out.
#pragma once

#include <cstdint>

struct EditLine;

struct EditLinkSlot {
  EditLine* next;
  EditLine* prev;
};

namespace linelinks {

constexpr unsigned kChunkBits = 16;
constexpr unsigned kChunkSlots = 1u << kChunkBits;
// Indices fit in the bits a record keeps for them.
constexpr unsigned kIndexBits = 29;
constexpr unsigned kChunks = (1u << kIndexBits) >> kChunkBits;

// The table's chunks; a chunk is set once, before any of its slots is
// handed out, and never moves.
extern EditLinkSlot* g_chunks[kChunks];

inline EditLinkSlot* Slot(uint32_t index) {
  return g_chunks[index >> kChunkBits] + (index & (kChunkSlots - 1));
}
// A slot with both links null. Running out of memory (or of indices) ends
// the program, as any allocation the editor can not refuse does.
uint32_t Take();
// Gives a slot back; 0 is ignored.
void Give(uint32_t index);
// Slots handed out and not given back (for tests).
long InUse();

}  // namespace linelinks
