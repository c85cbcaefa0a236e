/*
 * Converts between a physical address and its segment and offset texts, and checks and reads the
 * hex texts typed for them. The dialog reads its physical field with ReadPhysicalText and splits
 * the value with SplitPhysicalAddress. In the other direction, JoinSegmentOffsetFields checks the
 * segment and offset fields with IsHexText, and JoinSegmentOffset then reads them with
 * ReadHexText.
 */
#include "ytn1/address_conversion.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "ytn1/ytn1.h"

namespace ytn1 {

DWORD ReadHexText(const CString& text) {
  unsigned long value = 0;
  // sscanf returns 1 only when it reads at least one hex digit, so "" and "G1" give 0, and "12G"
  // gives 0x12.
  return std::sscanf(text, "%lX", &value) == 1 ? DWORD(value) : 0;
}

namespace {

CString Trimmed(const CString& text) {
  CString t = text;
  t.TrimLeft();
  t.TrimRight();
  return t;
}

}  // namespace

bool IsHexText(const CString& text) {
  const CString trimmed = Trimmed(text);
  // Text that is all blanks trims to empty and is rejected.
  if (trimmed.IsEmpty()) return false;
  for (int i = 0; i < trimmed.GetLength(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(trimmed[i]))) return false;
  return true;
}

void SplitPhysicalAddress(DWORD physical, CString* segment, CString* offset) {
  segment->Format("%.4lX", (unsigned long)ulBITxy(physical, 4, 19));
  offset->Format("%.4lX", (unsigned long)ulBITxy(physical, 0, 3));
}

CString JoinSegmentOffset(const CString& segment, const CString& offset) {
  DWORD physical = 0;
  // Only the segment is masked to 16 bits; the offset is added below without a mask.
  ulxyBIT(&physical, 4, 19, ReadHexText(segment) & 0xFFFF);
  CString text;
  text.Format("%lX", (unsigned long)(physical + ReadHexText(offset)));
  return text;
}

namespace {

constexpr uint64_t kBeyond32Bits = uint64_t(1) << 32;

// Hex digits only, at most `maxDigits` of them when given (0: any number).
bool ReadHexDigits(const CString& text, int maxDigits, uint64_t* value) {
  if (text.IsEmpty() || (maxDigits && text.GetLength() > maxDigits)) return false;
  uint64_t v = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isxdigit(c)) return false;
    const unsigned digit = std::isdigit(c) ? unsigned(c - '0') : unsigned(std::toupper(c) - 'A' + 10);
    // Capping at 2^32 keeps v small enough that v * 16 + 15 never overflows, so "123456789" ends
    // as 0x100000000.
    v = std::min(v * 16 + digit, kBeyond32Bits);
  }
  *value = v;
  return true;
}

}  // namespace

bool ReadPhysicalText(const CString& text, uint64_t* physical) {
  const CString t = Trimmed(text);
  const int colon = t.Find(':');
  if (colon < 0) return ReadHexDigits(t, 0, physical);
  uint64_t segment = 0, offset = 0;
  if (!ReadHexDigits(t.Left(colon), 4, &segment) || !ReadHexDigits(t.Mid(colon + 1), 4, &offset))
    return false;
  *physical = segment * 16 + offset;
  return true;
}

CString JoinSegmentOffsetFields(const CString& segment, const CString& offset) {
  const CString s = Trimmed(segment), o = Trimmed(offset);
  // Two empty fields give "" rather than "0"; a single empty field reads as 0 in
  // JoinSegmentOffset.
  if (s.IsEmpty() && o.IsEmpty()) return CString();
  if ((!s.IsEmpty() && !IsHexText(s)) || (!o.IsEmpty() && !IsHexText(o))) return CString();
  return JoinSegmentOffset(s, o);
}

}  // namespace ytn1
