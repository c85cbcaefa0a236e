#include "editor/textspace.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/sys/zeroed_pages.h"

namespace textspace {
namespace {

// Set by an Alloc that found no room in the space, cleared by one that did.
std::atomic<bool> g_ranOut{false};

// Reservations smaller than this are not worth having.
constexpr size_t kSmallestSpace = size_t{64} << 20;

struct Space {
  std::mutex lock;
  bool tried = false;
  size_t limit = 0;  // bytes reserved
  size_t top = 0;    // offsets from here on were never handed out
  size_t inUse = 0;
  std::map<size_t, size_t> free;  // offset -> bytes of the free ranges below `top`
};

Space& TheSpace() {
  static Space* space = new Space;  // never destroyed: texts may go back while the program ends
  return *space;
}

size_t PageUp(size_t n) {
  const size_t page = plat::PageBytes();
  return (n + page - 1) & ~(page - 1);
}

size_t AlignUp(size_t n, size_t alignment) { return (n + alignment - 1) & ~(alignment - 1); }

// The largest space the system grants, halving down to the smallest.
bool Reserve(Space& s) {
  s.tried = true;
  for (size_t size = kBytes; size >= kSmallestSpace; size /= 2) {
    void* p = plat::ReserveAddressSpace(size, kMaxAlignment);
    if (p == nullptr) continue;
    s.limit = size;
    s.top = kMaxAlignment;  // offset 0 names no text: the first blocks are never handed out
    g_base = static_cast<char*>(p);
    return true;
  }
  return false;
}

// Takes [offset, offset + size) out of the free range at `it`.
void TakeFrom(Space& s, std::map<size_t, size_t>::iterator it, size_t offset, size_t size) {
  const size_t begin = it->first;
  const size_t end = begin + it->second;
  s.free.erase(it);
  if (offset > begin) s.free.emplace(begin, offset - begin);
  if (offset + size < end) s.free.emplace(offset + size, end - offset - size);
}

// A free range that holds an aligned block of `size` bytes, the lowest one.
bool TakeFree(Space& s, size_t size, size_t alignment, size_t* offset) {
  for (auto it = s.free.begin(); it != s.free.end(); ++it) {
    size_t at = AlignUp(it->first, alignment);
    if (at + size <= it->first + it->second) {
      TakeFrom(s, it, at, size);
      *offset = at;
      return true;
    }
  }
  return false;
}

bool TakeFresh(Space& s, size_t size, size_t alignment, size_t* offset) {
  size_t at = AlignUp(s.top, alignment);
  if (at > s.limit || size > s.limit - at) return false;
  if (at > s.top) s.free.emplace(s.top, at - s.top);
  s.top = at + size;
  *offset = at;
  return true;
}

// Gives [offset, offset + size) back, joined with the free ranges beside it;
// a range that reaches `top` lowers it instead.
void GiveBack(Space& s, size_t offset, size_t size) {
  auto after = s.free.lower_bound(offset);
  if (after != s.free.end() && after->first == offset + size) {
    size += after->second;
    after = s.free.erase(after);
  }
  if (after != s.free.begin()) {
    auto before = std::prev(after);
    if (before->first + before->second == offset) {
      offset = before->first;
      size += before->second;
      s.free.erase(before);
    }
  }
  if (offset + size == s.top)
    s.top = offset;
  else
    s.free.emplace(offset, size);
}

}  // namespace

void* Alloc(size_t size, size_t alignment) {
  if (size == 0 || alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment > kMaxAlignment)
    return nullptr;
  size = PageUp(size);
  alignment = std::max(alignment, plat::PageBytes());
  Space& s = TheSpace();
  std::lock_guard<std::mutex> hold(s.lock);
  if (!s.tried) Reserve(s);
  if (g_base == nullptr) return nullptr;
  if (size > s.limit) {
    g_ranOut.store(true);
    return nullptr;
  }
  size_t offset = 0;
  if (!TakeFree(s, size, alignment, &offset) && !TakeFresh(s, size, alignment, &offset)) {
    g_ranOut.store(true);
    return nullptr;
  }
  g_ranOut.store(false);
  char* block = g_base + offset;
  if (!plat::CommitZeroedPages(block, size)) {
    GiveBack(s, offset, size);
    return nullptr;
  }
  s.inUse += size;
  return block;
}

void Free(void* p, size_t size) {
  if (p == nullptr || size == 0) return;
  if (!Holds(p)) NotInSpace();
  size = PageUp(size);
  plat::DecommitPages(p, size);
  Space& s = TheSpace();
  std::lock_guard<std::mutex> hold(s.lock);
  GiveBack(s, static_cast<size_t>(static_cast<char*>(p) - g_base), size);
  s.inUse -= size;
}

bool TakeRanOut() { return g_ranOut.exchange(false); }

size_t InUse() {
  Space& s = TheSpace();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.inUse;
}

}  // namespace textspace
