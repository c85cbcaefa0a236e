// The read-ahead of target code: within an operation each block is read
// once; an operation inside another reads afresh and leaves nothing older
// behind it; a part of an operation reads through the operation's blocks,
// or through its own while it lasts.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "disasm/code_read_ahead.h"
#include "tests/disasm/fake_session.h"

namespace {

constexpr BYTE kNop = 0x90, kPushAx = 0x50;
// An edge of the blocks.
constexpr DWORD kBlock = 0x1000;

BYTE ByteAt(disasm_test::FakeTarget& target, DWORD address) {
  BYTE byte = 0;
  EXPECT_EQ(ReadTargetCode(target, address, &byte, 1), 0) << address;
  return byte;
}

TEST(CodeReadAhead, AnOperationReadsEachBlockOnceAndAnInnerOneReadsAfresh) {
  disasm_test::FakeTarget target{0, std::vector<BYTE>(4 * kBlock, kNop)};
  {
    const CodeReadAhead operation;
    EXPECT_EQ(ByteAt(target, 0x10), kNop);
    EXPECT_EQ(ByteAt(target, 0x20), kNop);
    EXPECT_EQ(target.reads, 1);
    // Written while the operation lasts: it goes on with the bytes it read.
    target.Write(0x30, kPushAx);
    EXPECT_EQ(ByteAt(target, 0x30), kNop);
    {
      const CodeReadAhead part(CodeReadScope::kPart);
      EXPECT_EQ(ByteAt(target, 0x30), kNop);
      EXPECT_EQ(target.reads, 1);
    }
    {
      // A message handled during the operation (a modal loop, a paint sent).
      const CodeReadAhead inner;
      EXPECT_EQ(ByteAt(target, 0x30), kPushAx);
      EXPECT_EQ(target.reads, 2);
    }
    // After it, the outer operation reads afresh too.
    target.Write(0x40, kPushAx);
    EXPECT_EQ(ByteAt(target, 0x40), kPushAx);
    EXPECT_EQ(target.reads, 3);
  }
  // Without a scope, every read is the target's.
  target.Write(0x50, kPushAx);
  EXPECT_EQ(ByteAt(target, 0x50), kPushAx);
  EXPECT_EQ(ByteAt(target, 0x51), kNop);
  EXPECT_EQ(target.reads, 5);
}

TEST(CodeReadAhead, APartAloneReadsItsOwnBlocksAndKeepsNoneAfter) {
  disasm_test::FakeTarget target{0, std::vector<BYTE>(4 * kBlock, kNop)};
  for (int round = 1; round <= 2; ++round) {
    const CodeReadAhead part(CodeReadScope::kPart);
    EXPECT_EQ(ByteAt(target, kBlock - 1), round == 1 ? kNop : kPushAx);
    BYTE across[2] = {};
    EXPECT_EQ(ReadTargetCode(target, kBlock - 1, across, 2), 0);
    EXPECT_EQ(target.reads, 2 * round);
    target.Write(kBlock - 1, kPushAx);
  }
}

// A block the target cannot give whole is read as asked, and a byte it
// cannot give fails as without a scope.
TEST(CodeReadAhead, ABlockWithUnreadableBytesIsReadAsAsked) {
  disasm_test::FakeTarget target{0, std::vector<BYTE>(4 * kBlock, kNop)};
  target.MakeUnreadable(kBlock + 0x10, kBlock + 0x20);
  const CodeReadAhead operation;
  BYTE bytes[4] = {};
  EXPECT_EQ(ReadTargetCode(target, kBlock + 0x0E, bytes, 2), 0);
  EXPECT_EQ(ReadTargetCode(target, kBlock + 0x0E, bytes, 4), 1);
  EXPECT_EQ(ReadTargetCode(target, kBlock + 0x20, bytes, 4), 0);
  EXPECT_EQ(bytes[0], kNop);
}

// A target whose first block read runs something else first, as a read
// that fails and says so in a message box runs the box's loop, whose
// messages read code too.
class CallingBackTarget : public disasm_test::FakeTarget {
 public:
  using FakeTarget::FakeTarget;
  BOOL ReadMemory(DWORD linear, WORD count, BYTE* buffer) override {
    if (callBack) std::exchange(callBack, nullptr)();
    return FakeTarget::ReadMemory(linear, count, buffer);
  }
  std::function<void()> callBack;
};

// Each block's bytes are its number.
std::vector<BYTE> NumberedBlocks(int blocks) {
  std::vector<BYTE> memory;
  for (int n = 0; n < blocks; ++n) memory.insert(memory.end(), kBlock, static_cast<BYTE>(n));
  return memory;
}

// What runs during a block's read, an operation or a part, reads its own
// bytes right, through more blocks than are kept, and leaves the block
// being read and the reads after it right.
TEST(CodeReadAhead, AReadThatRunsOtherReadsGetsItsOwnBytes) {
  constexpr int kBlocks = 8;
  for (CodeReadScope inner : {CodeReadScope::kOperation, CodeReadScope::kPart}) {
    CallingBackTarget target{0, NumberedBlocks(kBlocks)};
    target.callBack = [&] {
      const CodeReadAhead scope(inner);
      for (int n = kBlocks - 1; n >= 2; --n) EXPECT_EQ(ByteAt(target, static_cast<DWORD>(n) * kBlock + 5), n);
    };
    const CodeReadAhead operation;
    BYTE across[2] = {};
    EXPECT_EQ(ReadTargetCode(target, kBlock - 1, across, 2), 0);
    EXPECT_EQ(across[0], 0);
    EXPECT_EQ(across[1], 1);
    for (int n = 0; n < kBlocks; ++n) EXPECT_EQ(ByteAt(target, static_cast<DWORD>(n) * kBlock + 7), n) << n;
  }
}

}  // namespace
