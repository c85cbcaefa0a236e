// The text space every line text lies in, the 32-bit references lines keep
// to their texts, and the table of links of records read from a file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "editor/editline.h"
#include "editor/linelinks.h"
#include "editor/textspace.h"
#include "platform/base/sanitized.h"
#include "tests/platform/sys/sys_test_util.h"

namespace {

const size_t kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));

bool AllZero(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != 0) return false;
  return true;
}

}  // namespace

// Blocks come aligned, zero-filled and inside the space; a block given back
// takes no memory, and its place is handed out again (zero-filled) before
// fresh space is; free places beside each other join into one.
TEST(TextSpace, BlocksAreAlignedZeroAndTheirPlacesAreTakenAgainJoined) {
  constexpr size_t kBlock = 64 * 1024;
  constexpr size_t kAlignment = 2 * 1024 * 1024;
  const size_t inUseBefore = textspace::InUse();

  auto* a = static_cast<char*>(textspace::Alloc(kBlock, kAlignment));
  auto* b = static_cast<char*>(textspace::Alloc(kBlock, kPage));
  auto* c = static_cast<char*>(textspace::Alloc(kBlock, kPage));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % kAlignment, 0u);
  for (char* block : {a, b, c}) {
    EXPECT_TRUE(textspace::Holds(block));
    EXPECT_TRUE(AllZero(block, kBlock));
    std::memset(block, 'x', kBlock);
  }
  EXPECT_EQ(textspace::InUse(), inUseBefore + 3 * kBlock);

  textspace::Free(b, kBlock);
  std::vector<bool> resident = sys_test::ResidentPages(b, kBlock, kPage);
  for (size_t i = 0; i < resident.size(); ++i) EXPECT_FALSE(resident[i]) << "page " << i;
  textspace::Free(a, kBlock);

  // a and b's places joined: a block of both fits where a was, zero-filled.
  auto* joined = static_cast<char*>(textspace::Alloc(2 * kBlock, kPage));
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(joined, a);
  EXPECT_TRUE(AllZero(joined, 2 * kBlock));
  EXPECT_EQ(textspace::InUse(), inUseBefore + 3 * kBlock);

  textspace::Free(joined, 2 * kBlock);
  textspace::Free(c, kBlock);
  EXPECT_EQ(textspace::InUse(), inUseBefore);
}

// An ask past the space's room is told apart from other refusals, once:
// the editor then names the limit reached instead of the memory.
TEST(TextSpace, AnAskPastItsRoomIsToldApartFromOtherRefusals) {
  textspace::TakeRanOut();
  EXPECT_EQ(textspace::Alloc(kPage, 3 * kPage), nullptr);
  EXPECT_FALSE(textspace::TakeRanOut()) << "a bad alignment is no lack of room";
  EXPECT_EQ(textspace::Alloc(textspace::kBytes, kPage), nullptr);
  EXPECT_TRUE(textspace::TakeRanOut());
  EXPECT_FALSE(textspace::TakeRanOut()) << "told once";
}

// Asks the space can not meet come back empty.
TEST(TextSpace, RefusesWhatItCanNotHold) {
  struct Ask {
    size_t size;
    size_t alignment;
  };
  const Ask kAsks[] = {
      {textspace::kBytes, kPage},             // more than the whole space
      {kPage, 3 * kPage},                     // alignment not a power of two
      {kPage, 2 * textspace::kMaxAlignment},  // alignment past the largest
      {0, kPage},                             // nothing
  };
  for (const Ask& ask : kAsks) EXPECT_EQ(textspace::Alloc(ask.size, ask.alignment), nullptr) << ask.size;
}

// A line's text reads back as the pointer it was set to, null included;
// a pointer outside the space can not become a line's text.
TEST(TextSpace, ALineNamesItsTextInTheSpace) {
  auto* block = static_cast<char*>(textspace::Alloc(kPage, kPage));
  ASSERT_NE(block, nullptr);
  EditLine line{};
  EXPECT_EQ(static_cast<char*>(line.text), nullptr);
  line.text = block + 17;
  EXPECT_EQ(static_cast<char*>(line.text), block + 17);
  line.text[0] = 'q';
  EXPECT_EQ(block[17], 'q');
  line.text = nullptr;
  EXPECT_EQ(static_cast<char*>(line.text), nullptr);
  textspace::Free(block, kPage);
  if (!mirt::kAddressSanitized) {
    static char outside[8];
    EXPECT_DEATH(line.text = outside, "outside the text space");
  }
}

// The link table against a map doing the same: records set, changed and
// dropped in a random order (many land in one run of the table and move
// back when one before them goes), through several growths.
TEST(LineLinks, TableAgreesWithAMapThroughSetsAndDrops) {
  constexpr size_t kRecords = 5000;
  constexpr int kSteps = 60000;
  std::vector<EditLine> records(kRecords);
  std::map<const EditLine*, std::pair<EditLine*, EditLine*>> expect;
  const long inUseBefore = linelinks::InUse();
  std::mt19937 random(12345);
  for (int step = 0; step < kSteps; ++step) {
    EditLine* line = &records[random() % kRecords];
    EditLine* next = &records[random() % kRecords];
    if (random() % 3 == 0) {
      linelinks::Drop(line);
      expect.erase(line);
    } else {
      linelinks::Set(line, EditLinkSlot{next, line});
      expect[line] = {next, line};
    }
    if (step % 1000 == 999 || step == kSteps - 1) {
      ASSERT_EQ(linelinks::InUse() - inUseBefore, static_cast<long>(expect.size())) << step;
      for (const EditLine& r : records) {
        EditLinkSlot got = linelinks::Get(&r);
        auto it = expect.find(&r);
        ASSERT_EQ(got.next, it != expect.end() ? it->second.first : nullptr) << step;
        ASSERT_EQ(got.prev, it != expect.end() ? it->second.second : nullptr) << step;
      }
    }
  }
  for (const EditLine& r : records) linelinks::Drop(&r);
  EXPECT_EQ(linelinks::InUse(), inUseBefore);
}
