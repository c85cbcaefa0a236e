/*
 * Implements ChunkedText over blocks of kBlock bytes, where the first block starts m_skip bytes in
 * and only the last may be short, so logical position at lives in block (at+m_skip)/kBlock at
 * offset (at+m_skip)%kBlock. Append fills the last block and opens new ones; EraseFront drops
 * whole blocks and moves m_skip; other edits rebuild the text through Substr and Assign. Reads
 * copy or scan one block span at a time.
 */
#include "platform/base/chunked_text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace mirt {

// With 65,530 bytes in the last block, appending 10 puts 6 there and 4 in a new block; reserving
// kBlock keeps each block from reallocating as it fills.
void ChunkedText::Append(std::string_view text) {
  while (!text.empty()) {
    if (m_blocks.empty() || m_blocks.back().size() == kBlock) {
      m_blocks.emplace_back();
      m_blocks.back().reserve(kBlock);
    }
    std::string& last = m_blocks.back();
    const size_t n = std::min(text.size(), kBlock - last.size());
    last.append(text.data(), n);
    m_size += n;
    text.remove_prefix(n);
  }
}

// Out-of-range positions and counts are clamped as std::string would clamp them; at the end, count
// is 0 and the text is appended.
void ChunkedText::Replace(size_t at, size_t count, std::string_view text) {
  at = std::min(at, m_size);
  count = std::min(count, m_size - at);
  if (at == m_size) return Append(text);
  // The front is shortened by the difference, then the rest is overwritten in place: with count 10
  // and text "abc", 7 bytes are dropped and 3 are overwritten.
  if (at == 0 && count >= text.size()) {
    EraseFront(count - text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      const size_t p = i + m_skip;
      m_blocks[p / kBlock][p % kBlock] = text[i];
    }
    return;
  }
  // Any other change copies the whole text and rebuilds every block.
  const std::string after = Substr(at + count);
  std::string whole = Substr(0, at);
  whole.append(text);
  whole.append(after);
  Assign(whole);
}

// With m_skip 100 and count 65,500, p is 65,600: block 0 is dropped and m_skip becomes 64. Erasing
// everything clears, so m_skip returns to 0.
void ChunkedText::EraseFront(size_t count) {
  count = std::min(count, m_size);
  if (count == m_size) return Clear();
  const size_t p = m_skip + count;
  m_blocks.erase(m_blocks.begin(), m_blocks.begin() + static_cast<std::ptrdiff_t>(p / kBlock));
  m_skip = p % kBlock;
  m_size -= count;
}

void ChunkedText::Assign(std::string_view text) {
  Clear();
  Append(text);
}

void ChunkedText::Clear() {
  m_blocks.clear();
  m_size = 0;
  m_skip = 0;
}

void ChunkedText::Swap(ChunkedText& other) {
  m_blocks.swap(other.m_blocks);
  std::swap(m_size, other.m_size);
  std::swap(m_skip, other.m_skip);
}

std::string ChunkedText::Substr(size_t at, size_t count) const {
  at = std::min(at, m_size);
  std::string out(std::min(count, m_size - at), '\0');
  CopyOut(at, out.size(), out.data());
  return out;
}

// Each pass copies up to the end of the current block, so a span crossing blocks takes one memcpy
// per block.
size_t ChunkedText::CopyOut(size_t at, size_t count, char* out) const {
  at = std::min(at, m_size);
  count = std::min(count, m_size - at);
  for (size_t done = 0; done < count;) {
    const size_t p = at + done + m_skip;
    const std::string& block = m_blocks[p / kBlock];
    const size_t offset = p % kBlock;
    const size_t n = std::min(count - done, block.size() - offset);
    std::memcpy(out + done, block.data() + offset, n);
    done += n;
  }
  return count;
}

// An inverted table turns the search for set bytes into a search for bytes outside the set.
size_t ChunkedText::FindLast(std::string_view set, size_t at, bool in) const {
  if (empty()) return npos;
  // A table of the bytes sought, and each block's bytes read in place: a
  // search back over a long line costs a compare per byte.
  std::array<bool, 256> sought{};
  for (const char c : set) sought[static_cast<unsigned char>(c)] = true;
  if (!in)
    for (bool& b : sought) b = !b;
  // last is the physical position of min(at, size-1); blocks are scanned from there down to
  // m_skip, and a hit is turned back into a logical position by subtracting m_skip.
  const size_t last = std::min(at, m_size - 1) + m_skip;
  for (size_t block = last / kBlock + 1; block-- > 0;) {
    const char* bytes = m_blocks[block].data();
    const size_t first = block == 0 ? m_skip : 0;
    for (size_t i = block == last / kBlock ? last % kBlock + 1 : m_blocks[block].size(); i-- > first;)
      if (sought[static_cast<unsigned char>(bytes[i])]) return block * kBlock + i - m_skip;
  }
  return npos;
}

size_t ChunkedText::FindLastOf(std::string_view set, size_t at) const { return FindLast(set, at, true); }
size_t ChunkedText::FindLastNotOf(std::string_view set, size_t at) const { return FindLast(set, at, false); }

bool ChunkedText::MatchesAt(size_t at, std::string_view what) const {
  if (at + what.size() > m_size) return false;
  for (size_t i = 0; i < what.size(); ++i)
    if ((*this)[at + i] != what[i]) return false;
  return true;
}

size_t ChunkedText::Find(std::string_view what, size_t at) const {
  // An empty needle matches at at, also when at equals the size.
  if (at > m_size) return npos;
  if (what.empty()) return at;
  // Each block is searched for the first byte; the rest is compared there.
  while (at < m_size) {
    const std::string& block = m_blocks[(at + m_skip) / kBlock];
    const size_t offset = (at + m_skip) % kBlock;
    const void* hit = std::memchr(block.data() + offset, what[0], block.size() - offset);
    if (!hit) {
      // No first byte in the rest of this block: the search jumps to the next block.
      at += block.size() - offset;
      continue;
    }
    at += static_cast<size_t>(static_cast<const char*>(hit) - (block.data() + offset));
    // The comparison may run across a block boundary through operator[].
    if (MatchesAt(at, what)) return at;
    ++at;
  }
  return npos;
}

size_t ChunkedText::Count(char c, size_t at, size_t count) const {
  at = std::min(at, m_size);
  count = std::min(count, m_size - at);
  size_t found = 0;
  for (size_t done = 0; done < count;) {
    const size_t p = at + done + m_skip;
    const std::string& block = m_blocks[p / kBlock];
    const size_t offset = p % kBlock;
    const size_t n = std::min(count - done, block.size() - offset);
    found += static_cast<size_t>(std::count(block.data() + offset, block.data() + offset + n, c));
    done += n;
  }
  return found;
}

bool ChunkedText::operator==(std::string_view text) const {
  if (m_size != text.size()) return false;
  // Each block's kept bytes, the first without its m_skip dropped bytes, are compared at the
  // running offset in text.
  for (size_t i = 0, done = 0; i < m_blocks.size(); ++i) {
    const std::string_view block = std::string_view(m_blocks[i]).substr(i == 0 ? m_skip : 0);
    if (text.compare(done, block.size(), block) != 0) return false;
    done += block.size();
  }
  return true;
}

}  // namespace mirt
