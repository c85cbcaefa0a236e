/*
 * Builds a text-extent cache key: the text's bytes are hashed FNV-1a style, and font, length,
 * bound and format are kept as given.
 */
#include "controls/list_text_extent.h"

namespace {
constexpr uint64_t kTextHashPrime = 1099511628211ull;  // FNV-1a's
}  // namespace

SECListTextExtentKey SECListTextExtent::KeyOf(HFONT font, const char* text, int length, int bound,
                                              UINT format) {
  uint64_t hash = kSECListHashBasis;
  for (int i = 0; i < length; ++i) hash = (hash ^ static_cast<unsigned char>(text[i])) * kTextHashPrime;
  return {font, hash, length, bound, format};
}
