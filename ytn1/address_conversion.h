// Real-mode addresses: a physical address below 1 MB as segment and
// offset ("%.4lX" each) and back ("%lX"), and the checks of the fields
// that hold them.
#pragma once
#include <cstdint>

#include "platform/base/cstring.h"
#include "platform/base/windef.h"

namespace ytn1 {

// The text read with "%lX" (up to its first character that is no hex
// digit); 0 when nothing is read.
DWORD ReadHexText(const CString& text);
// True when the text, blanks around it aside, is one or more hex digits.
bool IsHexText(const CString& text);
// Segment = bits 4 to 19, offset = bits 0 to 3.
void SplitPhysicalAddress(DWORD physical, CString* segment, CString* offset);
// Segment (low 16 bits) shifted left by 4 plus the offset, without limit.
CString JoinSegmentOffset(const CString& segment, const CString& offset);

// What the physical address field's text names, blanks around it aside: a
// hex address of any length ("B8000", "000B8000") or a segment and offset
// of one to four hex digits each ("B800:0000"). False for anything else
// ("B800:", "12G", ""); an address beyond 32 bits reads as 0x100000000.
bool ReadPhysicalText(const CString& text, uint64_t* physical);
// The physical address of a segment and an offset field: each empty (0) or
// hex; "" when either is neither.
CString JoinSegmentOffsetFields(const CString& segment, const CString& offset);

}  // namespace ytn1
