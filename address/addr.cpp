/*
 * Implements CAddr's comparisons and arithmetic on the linear value segment * 16 + offset. The
 * all-ones pair stands for the invalid address.
 */
#include "address/addr.h"

bool CAddr::IsEqualLinear(uint32_t value) const {
  // -1 matches when both parts are at least 0xFFFFFFFE, so Invalid() and 0xFFFFFFFE:0xFFFFFFFE
  // both compare equal.
  if (value == 0xFFFFFFFFu) return segment >= 0xFFFFFFFEu && offset >= 0xFFFFFFFEu;
  return segment == 0 && offset == value;
}

bool CAddr::IsEqual(const CAddr& other) const { return Linear() == other.Linear(); }

void CAddr::SetLinear(uint32_t value) {
  if (value == 0xFFFFFFFFu) {
    *this = Invalid();
    return;
  }
  segment = 0;
  offset = value;
}

bool CAddr::IsLess(const CAddr& other) const { return Linear() < other.Linear(); }

bool CAddr::IsGreater(const CAddr& other) const { return Linear() > other.Linear(); }

void CAddr::Decrement() {
  if (offset == 0) {
    --segment;
    // In hex, 1000:0 becomes FFF:F, linear 0xFFFF, one below 0x10000.
    offset = 15;
    return;
  }
  --offset;
}

CAddr CAddr::Add(uint32_t n) const {
  // The whole amount counts, also above 0xFFFF.
  uint64_t off = uint64_t(offset) + n;
  if (off <= 0xFFFF) return CAddr(segment, uint32_t(off));
  // In hex, 1000:FFF0 plus 0x20 gives off 0x10010 and linear 0x20010, so the result is 2001:0.
  uint32_t linear = uint32_t(uint64_t(segment) * 16u + off);
  return CAddr(linear >> 4, linear & 15u);
}
