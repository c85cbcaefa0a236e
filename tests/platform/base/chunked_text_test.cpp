#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/base/chunked_text.h"

namespace {

using mirt::ChunkedText;

constexpr size_t kBlock = ChunkedText::kBlock;

// A text over several blocks whose bytes tell their place.
std::string Sample(size_t length) {
  std::string s(length, '\0');
  for (size_t i = 0; i < length; ++i) s[i] = static_cast<char>('a' + i % 23);
  return s;
}

// The same text appended in pieces of these sizes, across block ends.
constexpr size_t kPieces[] = {1, 7, kBlock - 8, kBlock, 3 * kBlock + 5, 0, 2};

TEST(ChunkedText, PiecesAppendedAcrossBlocksReadBackAsOneText) {
  std::string whole;
  ChunkedText text;
  for (size_t piece : kPieces) {
    const std::string more = Sample(whole.size() + piece).substr(whole.size());
    text.Append(more);
    whole += more;
  }
  EXPECT_TRUE(text == whole);
  EXPECT_EQ(text.size(), whole.size());
  for (size_t at : {size_t{0}, kBlock - 1, kBlock, 2 * kBlock + 3, whole.size() - 1}) {
    EXPECT_EQ(text[at], whole[at]) << at;
    EXPECT_EQ(text.Substr(at, 10), whole.substr(at, 10)) << at;
  }
  EXPECT_EQ(text.Substr(kBlock - 3, kBlock + 6), whole.substr(kBlock - 3, kBlock + 6));
}

TEST(ChunkedText, ChangesInsideKeepTheBytesAroundThem) {
  const std::string start = Sample(2 * kBlock + 10);
  struct Change {
    size_t at, count;
    const char* with;
  } const kChanges[] = {
      {0, 0, "front "},    {kBlock - 2, 4, "XY"}, {kBlock, 0, "inserted across"},
      {5, 2 * kBlock, ""}, {3, 1, "tail"},
  };
  std::string expected = start;
  ChunkedText text(start);
  for (const Change& c : kChanges) {
    expected.replace(c.at, c.count, c.with);
    text.Replace(c.at, c.count, c.with);
    EXPECT_TRUE(text == expected) << c.at;
    // Appending after a change goes on where the text ends.
    expected += "+";
    text.Append("+");
    EXPECT_TRUE(text == expected) << c.at;
  }
}

TEST(ChunkedText, SearchesFindWhatSpansABlockEnd) {
  std::string whole = std::string(kBlock - 3, '.') + "needle\r\nlast line";
  const ChunkedText text(whole);
  EXPECT_EQ(text.Find("needle"), kBlock - 3);
  EXPECT_EQ(text.Find("needle", kBlock - 2), ChunkedText::npos);
  EXPECT_EQ(text.Find("absent"), ChunkedText::npos);
  EXPECT_EQ(text.FindLastOf("\r\n"), whole.find_last_of("\r\n"));
  EXPECT_EQ(text.FindLastNotOf("\r\n", whole.find('\r')), whole.find_last_not_of("\r\n", whole.find('\r')));
  // Backward searches from each side of a block end, and from past the end.
  const std::string lines = std::string(kBlock - 1, 'x') + "\r\n" + std::string(kBlock, 'y') + "\n";
  const ChunkedText blocks(lines);
  for (size_t at :
       {size_t{0}, kBlock - 2, kBlock - 1, kBlock, kBlock + 1, 2 * kBlock, lines.size(), ChunkedText::npos}) {
    EXPECT_EQ(blocks.FindLastOf("\r\n", at), lines.find_last_of("\r\n", at)) << at;
    EXPECT_EQ(blocks.FindLastNotOf("y\n", at), lines.find_last_not_of("y\n", at)) << at;
  }
  EXPECT_EQ(blocks.FindLastOf("z"), ChunkedText::npos);
  char out[12] = {};
  EXPECT_EQ(text.CopyOut(kBlock - 3, 6, out), 6u);
  EXPECT_EQ(std::string(out), "needle");
  EXPECT_EQ(text.CopyOut(whole.size() - 4, 100, out), 4u);
}

// The front dropped in steps (inside the first block, to a block's end,
// across several blocks, a front replaced by a shorter text): every read
// and search agrees with the same text in one string, and appends go on at
// its end.
TEST(ChunkedText, AFrontDroppedInStepsReadsAsTheRestOfTheText) {
  struct Drop {
    size_t count;
    const char* with;  // the front's new text
  } const kDrops[] = {
      {3, ""}, {kBlock - 3, ""}, {10, "note\r\n"}, {2 * kBlock + 7, "[dropped]"}, {kBlock / 2, "x\n"},
  };
  std::string expected = Sample(5 * kBlock + 100);
  for (size_t i = 0; i < expected.size(); i += 97) expected[i] = '\n';
  ChunkedText text(expected);
  for (const Drop& d : kDrops) {
    SCOPED_TRACE(d.count);
    expected.replace(0, d.count, d.with);
    text.Replace(0, d.count, d.with);
    ASSERT_TRUE(text == expected);
    ASSERT_EQ(text.size(), expected.size());
    for (size_t at : {size_t{0}, size_t{1}, kBlock - 1, kBlock, expected.size() - 1}) {
      EXPECT_EQ(text[at], expected[at]) << at;
      EXPECT_EQ(text.Substr(at, kBlock + 3), expected.substr(at, kBlock + 3)) << at;
      EXPECT_EQ(text.FindLastOf("\n", at), expected.find_last_of('\n', at)) << at;
      EXPECT_EQ(text.Find("\n", at), expected.find('\n', at)) << at;
      EXPECT_EQ(
          text.Count('\n', at, kBlock),
          static_cast<size_t>(std::count(
              expected.begin() + static_cast<std::ptrdiff_t>(at),
              expected.begin() + static_cast<std::ptrdiff_t>(std::min(at + kBlock, expected.size())), '\n')))
          << at;
    }
    expected += "tail";
    text.Append("tail");
    EXPECT_TRUE(text == expected);
  }
  text.EraseFront(text.size());
  EXPECT_TRUE(text.empty());
  text.Append("again");
  EXPECT_TRUE(text == "again");
}

}  // namespace
