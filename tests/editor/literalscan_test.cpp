// A single string is found at its leftmost place in a long text, which the
// scan reads as several parts at once: 64 KB from the start alone, then
// stretches doubling from 64 KB on (the last one all that is left), each
// in four parts.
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
// word's distance now and then, so that the scan stops and compares.
std::string LiteralscanLongText() {
  std::string text;
  text.reserve(kLongText + 64);
  for (int i = 0; text.size() < kLongText; ++i) {
    text += i % 5 == 0 ? "  zebrafisk = size_t(frozen) + hash;" : "  x = malloc(n) + memcpy(a, b, n);";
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
  LiteralScan scan;
  scan.Set({kWord}, LiteralScan::Fold::kExact);
  ASSERT_EQ(scan.Find(text.data(), n), -1);
  std::vector<size_t> places = {0, 1, 4000};
  auto around = [&places](size_t cut, size_t reach) {
    for (size_t at = cut - reach; at < cut + reach; at += 3) places.push_back(at);
  };
  constexpr size_t kCutEvery = size_t{16} << 10;
  size_t lastStretch = kAlone;
  while (n - lastStretch >= 2 * lastStretch) lastStretch *= 2;
  for (size_t cut = kAlone; cut <= lastStretch; cut += kCutEvery) around(cut, 48);
  for (size_t quarter = 1; quarter < 4; ++quarter) around(lastStretch + (n - lastStretch) * quarter / 4, 240);
  around(n - kWordLength - 300, 300);
  for (size_t at : places) {
    LiteralscanPut put(text, at);
    ASSERT_EQ(scan.Find(text.data(), n), static_cast<long>(at)) << "put at " << at;
  }
}

// Two copies at places spread over the text, every pair of them, each
// place's offset within its quarter differing from the others': the first
// copy is found, wherever the second stands.
TEST(LiteralScan, ALongTextGivesTheLeftmostOfTwoCopies) {
  std::string text = LiteralscanLongText();
  const size_t n = text.size();
  LiteralScan scan;
  scan.Set({kWord}, LiteralScan::Fold::kExact);
  constexpr size_t kPlaces = 24;
  std::vector<size_t> places;
  for (size_t i = 0; i < kPlaces; ++i) places.push_back(i * (n - 100) / kPlaces + i * 13);
  for (size_t first = 0; first < kPlaces; ++first) {
    for (size_t second = first + 1; second < kPlaces; ++second) {
      LiteralscanPut one(text, places[first]);
      LiteralscanPut other(text, places[second]);
      ASSERT_EQ(scan.Find(text.data(), n), static_cast<long>(places[first]))
          << "put at " << places[first] << " and " << places[second];
    }
  }
}
