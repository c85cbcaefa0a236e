/*
 * Packs a LineSnapshot's lines before and after into one malloc'd block, and reads such a block
 * back. UnpackLineSnapshot reads fields in the same order PackLineSnapshot writes them, so the two
 * must change together.
 */
#include "editor/linesnapshot.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

// Layout: the counts of lines before and after (u32 each), then every line
// before and every line after as its length (u32) and its bytes.
namespace {

void PutCount(std::string* out, size_t n) {
  const auto v = static_cast<uint32_t>(n);
  out->append(reinterpret_cast<const char*>(&v), sizeof v);
}

void TakeCount(const char*& p, uint32_t* n) {
  // memcpy rather than a cast, since a count after a line's bytes may sit at any byte offset.
  std::memcpy(n, p, sizeof *n);
  p += sizeof *n;
}

}  // namespace

char* PackLineSnapshot(const LineSnapshot& snapshot) {
  std::string out;
  PutCount(&out, snapshot.before.size());
  PutCount(&out, snapshot.after.size());
  for (const auto* lines : {&snapshot.before, &snapshot.after}) {
    for (const std::string& line : *lines) {
      PutCount(&out, line.size());
      out += line;
    }
  }
  // The block always holds at least the two counts: an empty snapshot packs into 8 bytes.
  char* block = static_cast<char*>(std::malloc(out.size()));
  if (block != nullptr) std::memcpy(block, out.data(), out.size());
  return block;
}

bool UnpackLineSnapshot(const char* block, LineSnapshot* snapshot) {
  if (block == nullptr) return false;
  const char* p = block;
  uint32_t before = 0, after = 0;
  TakeCount(p, &before);
  TakeCount(p, &after);
  // Cleared first, so lines already in the snapshot are replaced, not added to.
  snapshot->before.clear();
  snapshot->after.clear();
  for (auto [count, lines] : {std::pair{before, &snapshot->before}, std::pair{after, &snapshot->after}}) {
    lines->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t n = 0;
      TakeCount(p, &n);
      lines->emplace_back(p, n);
      p += n;
    }
  }
  return true;
}
