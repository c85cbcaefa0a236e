// A cell text's measured rectangle, kept with what it was measured with (font,
// text, width bound and format), so that measuring the same text in the
// same font again costs no text shaping.
#pragma once

#include <cstdint>

#include "platform/ui/gdi.h"

// One more value folded into a 64-bit hash (start from kSECListHashBasis).
inline constexpr uint64_t kSECListHashBasis = 14695981039346656037ull;
inline uint64_t SECListHashMix(uint64_t hash, uint64_t value) {
  constexpr uint64_t kOdd = 0x9E3779B97F4A7C15ull;  // 2^64 / golden ratio
  hash = (hash ^ value) * kOdd;
  return hash ^ (hash >> 29);
}

struct SECListTextExtentKey {
  HFONT font = nullptr;  // font handles are never reused
  uint64_t textHash = 0;
  int length = 0;
  int bound = 0;
  UINT format = 0;
  bool operator==(const SECListTextExtentKey&) const = default;
};

class SECListTextExtent {
 public:
  // The key of `length` bytes of `text` measured in `font` within `bound`
  // pixels with DrawText `format`.
  static SECListTextExtentKey KeyOf(HFONT font, const char* text, int length, int bound, UINT format);

  // The rectangle kept for this key, or null when another was measured.
  const RECT* Find(const SECListTextExtentKey& key) const {
    return m_valid && key == m_key ? &m_rect : nullptr;
  }
  void Keep(const SECListTextExtentKey& key, const RECT& rect) {
    m_key = key;
    m_rect = rect;
    m_valid = true;
  }
  void Forget() { m_valid = false; }

 private:
  SECListTextExtentKey m_key;
  RECT m_rect{};
  bool m_valid = false;
};
