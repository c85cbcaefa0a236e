// A text kept in blocks of kBlock bytes: appending never moves what is
// kept, so a text of any length grows at the cost of its new bytes alone,
// without copying or touching the bytes before (a log that grows to
// hundreds of megabytes costs each append the same), and dropping its
// front costs the bytes dropped. A change inside builds the text anew.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mirt {

class ChunkedText {
 public:
  static constexpr size_t npos = std::string::npos;
  static constexpr size_t kBlock = 64 * 1024;

  ChunkedText() = default;
  explicit ChunkedText(std::string_view text) { Append(text); }

  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  // Every block but the last is full; the first starts m_skip bytes in.
  char operator[](size_t at) const { return m_blocks[(at + m_skip) / kBlock][(at + m_skip) % kBlock]; }
  char back() const { return (*this)[m_size - 1]; }

  void Append(std::string_view text);
  // `count` bytes from `at` become `text` (std::string::replace). At the
  // front, a text no longer than what it replaces costs its own bytes and
  // the blocks freed.
  void Replace(size_t at, size_t count, std::string_view text);
  // Drops the first `count` bytes.
  void EraseFront(size_t count);
  void Assign(std::string_view text);
  void Clear();
  void Swap(ChunkedText& other);

  // The bytes from `at`, at most `count` of them.
  std::string Substr(size_t at, size_t count = npos) const;
  std::string Str() const { return Substr(0); }
  // Copies at most `count` bytes from `at` to `out`; the number copied.
  size_t CopyOut(size_t at, size_t count, char* out) const;
  // std::string's searches for one of / none of the bytes of `set`, from
  // `at` backwards.
  size_t FindLastOf(std::string_view set, size_t at = npos) const;
  size_t FindLastNotOf(std::string_view set, size_t at = npos) const;
  // The first place from `at` where `what` starts.
  size_t Find(std::string_view what, size_t at = 0) const;
  // How many times `c` stands in the `count` bytes from `at`.
  size_t Count(char c, size_t at, size_t count) const;

  bool operator==(std::string_view text) const;

 private:
  size_t FindLast(std::string_view set, size_t at, bool in) const;
  bool MatchesAt(size_t at, std::string_view what) const;

  std::vector<std::string> m_blocks;
  size_t m_size = 0;
  size_t m_skip = 0;  // bytes of the first block dropped from the front
};

}  // namespace mirt
