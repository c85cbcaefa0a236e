/*
 * Tests the segment:offset address type CAddr and the free conversion functions beside it. In
 * every case the linear value is segment × 16 + offset, so one byte can be named by several pairs.
 * CAddr compares, decrements and adds by that linear value, and its all-ones forms mark an invalid
 * address. LinearToSegOff, AddToSegOff and LinearToSegOffNear each build a pair from a linear
 * value or a sum, and each picks the pair in its own way.
 */
#include <gtest/gtest.h>

#include "address/addr.h"
#include "address/segoff.h"

namespace {

TEST(CAddr, ComparesByLinearValue) {
  // a and b both come to linear 0x10010 and c to 0x10011, so equality does not depend on how the
  // segment and offset split the value.
  CAddr a(0x1000, 0x10), b(0x1001, 0), c(0x1001, 1);
  EXPECT_TRUE(a.IsEqual(b));
  EXPECT_TRUE(a.IsLess(c));
  EXPECT_TRUE(c.IsGreater(b));
  EXPECT_FALSE(a.IsLess(b));
  EXPECT_FALSE(a.IsGreater(b));
}

TEST(CAddr, ValidityAndTheMinusOneForms) {
  CAddr a(5, 6);
  EXPECT_TRUE(a.IsValid());
  // An all-ones linear value makes the address invalid, yet IsEqualLinear still matches it.
  a.SetLinear(0xFFFFFFFFu);
  EXPECT_FALSE(a.IsValid());
  EXPECT_TRUE(a.IsEqualLinear(0xFFFFFFFFu));
  // SetLinear stores the value in the 0:value form, with a zero segment.
  a.SetLinear(0x1234);
  EXPECT_EQ(a.segment, 0u);
  EXPECT_EQ(a.offset, 0x1234u);
  EXPECT_TRUE(a.IsEqualLinear(0x1234));
  // IsEqualLinear wants the 0:value form itself, not an equal linear value.
  EXPECT_FALSE(CAddr(0x100, 0x234).IsEqualLinear(0x1234));
  // An all-ones segment or an all-ones offset is enough on its own to make the address invalid.
  EXPECT_FALSE(CAddr(0xFFFFFFFFu, 0).IsValid());
  EXPECT_FALSE(CAddr(0, 0xFFFFFFFFu).IsValid());
}

// 2000:0000 is linear 0x20000; one less is 0x1FFFF, which Decrement gives as 1FFF:000F. With a
// nonzero offset, only the offset drops.
TEST(CAddr, DecrementStepsIntoTheSegmentBelow) {
  struct {
    CAddr in;
    uint32_t seg, off;
  } cases[] = {
      {CAddr(0x2000, 0), 0x1FFF, 0xF},
      {CAddr(0x2000, 1), 0x2000, 0},
  };
  for (auto& c : cases) {
    CAddr a = c.in;
    uint32_t before = a.Linear();
    a.Decrement();
    EXPECT_EQ(a.segment, c.seg);
    EXPECT_EQ(a.offset, c.off);
    EXPECT_EQ(a.Linear(), before - 1);
  }
}

// 1000:FFF0 + 0x20 is linear 0x20010, which passes the segment end and comes back as 2001:0000.
// Likewise 0x10000 + 0x12345 = 0x22345 comes back as 2234:0005.
TEST(CAddr, AddRenormalisesPastTheSegmentEnd) {
  struct {
    CAddr in;
    uint32_t n, seg, off;
  } cases[] = {
      {CAddr(0x1000, 0xFFF0), 0x20, 0x2001, 0},   // linear 0x20010
      {CAddr(0x1000, 0x10), 0x20, 0x1000, 0x30},  // stays in the segment
      {CAddr(0x1000, 0), 0x12345, 0x2234, 0x5},   // amounts above 0xFFFF count whole
  };
  for (auto& c : cases) {
    CAddr r = c.in.Add(c.n);
    EXPECT_EQ(r.segment, c.seg) << std::hex << c.n;
    EXPECT_EQ(r.offset, c.off) << std::hex << c.n;
    EXPECT_EQ(r.Linear(), c.in.Linear() + c.n);
  }
}

// LinearToSegOff keeps the low 16 bits as the offset and puts the rest in the segment, so 0x12345
// becomes 1000:2345. This round trip holds up to 0xFFFFFFFF.
TEST(SegOff, LinearConversionsRoundTrip) {
  CAddr a;
  LinearToSegOff(a, 0x12345);
  EXPECT_EQ(a.segment, 0x1000u);
  EXPECT_EQ(a.offset, 0x2345u);
  EXPECT_EQ(SegOffToLinear(a), 0x12345u);
  for (uint32_t lin : {0u, 0xFFFFFu, 0x10FFEFu, 0x00ABCDEFu, 0xFFFFFFFFu}) {
    LinearToSegOff(a, lin);
    EXPECT_EQ(SegOffToLinear(a), lin) << std::hex << lin;
    EXPECT_EQ(a.offset, lin & 0xFFFF);
  }
}

// Unlike CAddr::Add, the offset keeps the low 16 bits of the sum and the carry goes into the
// segment in 0x1000 steps. For example 0x8000 + 0x38000 = 0x40000 gives offset 0 and segment
// 0x1000 + 0x4000 = 0x5000.
TEST(SegOff, AddMovesOverflowIntoTheSegment) {
  struct {
    CAddr in;
    uint32_t amount, seg, off;
  } cases[] = {
      {CAddr(0x1000, 0xFFF0), 0x20, 0x2000, 0x10},
      {CAddr(0x1000, 0x10), 0x20, 0x1000, 0x30},
      {CAddr(0x1000, 0x8000), 0x38000, 0x5000, 0},
  };
  for (auto& c : cases) {
    CAddr a = c.in;
    AddToSegOff(a, c.amount);
    EXPECT_EQ(a.segment, c.seg);
    EXPECT_EQ(a.offset, c.off);
    EXPECT_EQ(SegOffToLinear(a), SegOffToLinear(c.in) + c.amount);
  }
}

// The reference segment 0x1200 starts at linear 0x12000, so 0x12345 fits as offset 0x345 and
// 0x21FFF fits as 0xFFFF. Values below the start or past 0x21FFF take the plain LinearToSegOff
// form.
TEST(SegOff, NearUsesTheReferenceSegmentWhenItReaches) {
  struct {
    uint32_t linear, refSeg, seg, off;
  } cases[] = {
      {0x12345, 0x1200, 0x1200, 0x0345},
      {0x12345, 0x2000, 0x1000, 0x2345},  // below the reference
      {0x22345, 0x1200, 0x2000, 0x2345},  // beyond its 64 KB
      {0x21FFF, 0x1200, 0x1200, 0xFFFF},  // last byte it reaches
  };
  for (auto& c : cases) {
    CAddr out;
    // The reference's offset 0x77 changes none of the expected results; only its segment counts.
    LinearToSegOffNear(out, c.linear, CAddr(c.refSeg, 0x77));
    EXPECT_EQ(out.segment, c.seg) << std::hex << c.linear;
    EXPECT_EQ(out.offset, c.off) << std::hex << c.linear;
  }
}

}  // namespace
