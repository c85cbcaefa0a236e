// The process's text space: one reservation of address space in which
// every line text lies (the loaded blocks, the shared blocks, the line
// pool's text slabs and its big texts), so that a line names its text by a
// 32-bit offset. Pages are committed as blocks are taken and their memory
// goes back as blocks are given back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "platform/base/sanitized.h"

namespace textspace {

// The most address space reserved; less when the system refuses as much.
constexpr size_t kBytes = size_t{1} << 32;
// The largest alignment a block may ask for.
constexpr size_t kMaxAlignment = size_t{2} << 20;

// Where the space begins; set once, before the first block is handed out.
inline char* g_base = nullptr;

// A zero-filled block of `size` bytes (rounded up to whole pages) aligned
// to `alignment` (a power of two up to kMaxAlignment); null when memory or
// the space runs out.
void* Alloc(size_t size, size_t alignment);
// Gives back a block Alloc handed out, with the size it was asked for.
void Free(void* p, size_t size);
// Bytes handed out and not given back (for tests).
size_t InUse();
// True when the last Alloc that failed found no room left in the space
// (rather than no memory); read once, then cleared.
bool TakeRanOut();

inline bool Holds(const void* p) {
  return g_base != nullptr && reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(g_base) < kBytes;
}

[[noreturn]] inline void NotInSpace() {
  std::fputs("a line text outside the text space\n", stderr);
  std::abort();
}

}  // namespace textspace

// A line's text: an offset into the text space, 0 for none. It reads and is
// set as a plain pointer. Under the address sanitizer line texts are heap
// blocks of their own and the pointer itself is kept.
template <bool kPointer>
class TextRefOf {
 public:
  operator char*() const { return At(); }
  TextRefOf& operator=(char* p) {
    Set(p);
    return *this;
  }
  char* get() const { return At(); }

 private:
  using Stored = std::conditional_t<kPointer, char*, uint32_t>;

  char* At() const {
    if constexpr (kPointer)
      return m_text;
    else
      return m_text != 0 ? textspace::g_base + m_text : nullptr;
  }
  void Set(char* p) {
    if constexpr (kPointer) {
      m_text = p;
    } else {
      if (p == nullptr) {
        m_text = 0;
        return;
      }
      uintptr_t offset = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(textspace::g_base);
      if (textspace::g_base == nullptr || offset == 0 || offset >= textspace::kBytes) textspace::NotInSpace();
      m_text = static_cast<uint32_t>(offset);
    }
  }

  Stored m_text;
};
using TextRef = TextRefOf<mirt::kAddressSanitized>;
