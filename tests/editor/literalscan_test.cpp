// A single string is found at its leftmost place in a long text, which the
// scan reads as several parts at once: 64 KB from the start alone, then
// stretches doubling from 64 KB on (the last one all that is left), each
// in four parts. The byte and pair scans find their first key in short
// texts of every length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/literalscan.h"

namespace {

constexpr char kWord[] = "zebrafish";
constexpr size_t kWordLength = sizeof kWord - 1;
constexpr size_t kLongText = (size_t{5} << 20) / 4;  // long enough to be read in parts
constexpr size_t kAlone = size_t{64} << 10;          // read before the parts

// NUL-ended lines of source text, with the word's two rarest bytes at the
// word's distance on a line every 350 KB or so, so that the scan stops and
// compares now and then and reads long stretches between.
std::string LiteralscanLongText() {
  std::string text;
  text.reserve(kLongText + 64);
  for (int i = 0; text.size() < kLongText; ++i) {
    text += i % 10000 == 0 ? "  zebrafisk = size_t(frozen) + hash;" : "  x = malloc(n) + memcpy(a, b, n);";
    text += '\0';
  }
  return text;
}

// The word put at `at` for the life of this, the bytes there given back after.
class LiteralscanPut {
 public:
  LiteralscanPut(std::string& text, size_t at) : m_text(text), m_at(at), m_saved(text, at, kWordLength) {
    text.replace(at, kWordLength, kWord);
  }
  ~LiteralscanPut() { m_text.replace(m_at, kWordLength, m_saved); }
  LiteralscanPut(const LiteralscanPut&) = delete;
  LiteralscanPut& operator=(const LiteralscanPut&) = delete;

 private:
  std::string& m_text;
  size_t m_at;
  std::string m_saved;
};

}  // namespace

// The word alone, at the text's start, across each cut between the part
// read alone, the stretches and their parts (up to where the last
// stretch begins, every 16 KB; in the last one, around its quarters), and
// at the last places it fits.
TEST(LiteralScan, ALongTextGivesTheWordWhereverItStands) {
  std::string text = LiteralscanLongText();
  const size_t n = text.size();
  // Every place from a little before each cut to a little after it: the
  // parts begin where the scan stood (after the last stop at the word's
  // bytes) and move on to an aligned place, and their length goes down to
  // whole 128-byte blocks.
  std::vector<size_t> places = {0, 1, 4000};
  auto around = [&places](size_t from, size_t to) {
    for (size_t at = from; at < to; ++at) places.push_back(at);
  };
  constexpr size_t kCutEvery = size_t{16} << 10;
  size_t lastStretch = kAlone;
  while (n - lastStretch >= 2 * lastStretch) lastStretch *= 2;
  for (size_t cut = kAlone; cut <= lastStretch; cut += kCutEvery) around(cut - 16, cut + 100);
  for (size_t quarter = 1; quarter < 4; ++quarter) {
    const size_t cut = lastStretch + (n - lastStretch) * quarter / 4;
    around(cut - 128 * quarter - 16, cut + 100);
  }
  around(n - kWordLength - 600, n - kWordLength + 1);
  LiteralScan scan;
  scan.Set({kWord}, LiteralScan::Fold::kExact);
  ASSERT_EQ(scan.Find(text.data(), n), -1);
  for (size_t at : places) {
    LiteralscanPut put(text, at);
    ASSERT_EQ(scan.Find(text.data(), n), static_cast<long>(at)) << "put at " << at;
  }
}

// Two copies at places spread over the text, every pair of them, each
// place's offset within its part differing from the others': the first
// copy is found, wherever the second stands.
TEST(LiteralScan, ALongTextGivesTheLeftmostOfTwoCopies) {
  std::string text = LiteralscanLongText();
  const size_t n = text.size();
  constexpr size_t kPlaces = 24;
  std::vector<size_t> places;
  for (size_t i = 0; i < kPlaces; ++i) places.push_back(i * (n - 100) / kPlaces + i * 13);
  LiteralScan scan;
  scan.Set({kWord}, LiteralScan::Fold::kExact);
  for (size_t first = 0; first < kPlaces; ++first) {
    for (size_t second = first + 1; second < kPlaces; ++second) {
      LiteralscanPut one(text, places[first]);
      LiteralscanPut other(text, places[second]);
      ASSERT_EQ(scan.Find(text.data(), n), static_cast<long>(places[first]))
          << "put at " << places[first] << " and " << places[second];
    }
  }
}

// The byte and pair scans over every length up to a few wide steps (the
// steps, the last step that overlaps the one before, the byte-by-byte
// rest), with one to four keys and a key at every place: the first key is
// found, not one further on, and a key's first byte without its second is
// passed over. The first pair key takes either case of its first byte.
TEST(LiteralScan, ByteAndPairScansGiveTheFirstKeyAtEveryPlaceAndLength) {
  constexpr size_t kLongest = 100;
  constexpr char kFiller = 'a';
  constexpr char kSecond = '#';
  constexpr unsigned char kCaseBit = 0x20;
  const char firsts[] = {'q', 'x', 'z', 'j'};  // none of them the filler or the second byte
  for (int count = 1; count <= 4; ++count) {
    KeyBytes bytes, pairs;
    for (int i = 0; i < count; ++i) {
      bytes.Add(static_cast<unsigned char>(firsts[i]));
      pairs.Add(static_cast<unsigned char>(firsts[i]), kSecond, i == 0 ? kCaseBit : 0);
    }
    for (size_t length = 0; length <= kLongest; ++length) {
      const std::string empty(length, kFiller);
      const char* end = empty.data() + length;
      ASSERT_EQ(FindAnyByte(empty.data(), end, bytes), nullptr) << "length " << length;
      ASSERT_EQ(FindAnyPair(empty.data(), end, pairs), nullptr) << "length " << length;
      for (size_t at = 0; at < length; ++at) {
        const char key = firsts[at % count];
        std::string text = empty;
        text[at] = key;
        if (at + 3 < length) text[at + 3] = firsts[(at + 1) % count];  // a later one
        ASSERT_EQ(FindAnyByte(text.data(), text.data() + length, bytes), text.data() + at)
            << count << " keys, length " << length << ", at " << at;
        if (at + 1 >= length) continue;
        text = empty;
        text[at] = key == firsts[0] && at % 2 == 1 ? static_cast<char>(key & ~kCaseBit) : key;
        text[at + 1] = kSecond;
        if (at >= 2) text[at - 2] = key;  // its first byte alone
        if (at + 4 < length) text.replace(at + 3, 2, {key, kSecond});
        ASSERT_EQ(FindAnyPair(text.data(), text.data() + length, pairs), text.data() + at)
            << count << " keys, length " << length << ", at " << at;
      }
    }
  }
}
