// Each vector scan built for AVX or AVX-512 returns with the upper halves
// of the vector registers clean, so that SSE code run next does not wait
// on them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/literalscan.h"
#include "tests/support/vector_state_probe.h"

namespace {

using mirt_test::ClearUpperVectorHalves;

// Lines of source text, each ended by a NUL as in a block of loaded texts.
std::string VectorExitLines() {
  std::string text;
  for (int i = 0; i < 400; ++i) {
    text += i % 7 == 3 ? "  int wanted = called(size);" : "  x = malloc(n) + memcpy(a, b, n);";
    text += '\0';
  }
  text += "zebrafish";
  text += '\0';
  return text;
}

// The same lines over 2 MB, the word at the end only: one string's scan
// reads a text this long in several parts at once.
std::string VectorExitLongLines() {
  std::string lines = VectorExitLines();
  lines.resize(lines.find("zebrafish"));
  std::string text;
  while (text.size() < (size_t{2} << 20)) text += lines;
  text += "zebrafish";
  text += '\0';
  return text;
}

}  // namespace

TEST(VectorExit, EveryScanReturnsWithTheUpperHalvesClean) {
  if (!mirt_test::CanTellVectorState()) GTEST_SKIP() << "the processor tells no vector state in use";
  ASSERT_TRUE(mirt_test::VectorProbeWorks());

  const std::string text = VectorExitLines();
  const std::string longText = VectorExitLongLines();
  const char* p = text.data();
  const char* end = p + text.size();
  // One string found by its two rarest bytes; several by pairs of keys.
  auto find = [p, &text](std::vector<std::string> strings, LiteralScan::Fold fold) {
    return [p, &text, strings, fold] {
      LiteralScan scan;
      scan.Set(strings, fold);
      ClearUpperVectorHalves();
      return scan.Find(p, text.size()) >= 0;
    };
  };
  auto list = [p, end](std::vector<std::string> strings) {
    return [p, end, strings] {
      LiteralScan scan;
      scan.Set(strings, LiteralScan::Fold::kExact);
      TextHit hits[8];
      const char* done = nullptr;
      ClearUpperVectorHalves();
      return scan.ListTexts(p, end, p, hits, 8, &done) > 0;
    };
  };
  auto pairs = [p, end](int count) {
    return [p, end, count] {
      KeyBytes keys;
      const char* kPairs[] = {"fi", "qq", "jj", "zz"};
      for (int i = 0; i < count; ++i) keys.Add(kPairs[i][0], kPairs[i][1]);
      ClearUpperVectorHalves();
      return FindAnyPair(p, end, keys) != nullptr;
    };
  };
  const struct {
    const char* name;
    std::function<bool()> scan;  // true when it found what it looked for
  } kScans[] = {
      {"one string by two bytes", find({"zebrafish"}, LiteralScan::Fold::kExact)},
      {"one string, any case", find({"zebrafish"}, LiteralScan::Fold::kLowerCase)},
      {"one string over a long text",
       [&longText] {
         LiteralScan scan;
         scan.Set({"zebrafish"}, LiteralScan::Fold::kExact);
         ClearUpperVectorHalves();
         return scan.Find(longText.data(), longText.size()) >= 0;
       }},
      {"two strings", find({"zebra", "fish"}, LiteralScan::Fold::kExact)},
      {"three strings", find({"zebra", "fish", "wanted"}, LiteralScan::Fold::kExact)},
      {"four strings", find({"zebra", "fish", "wanted", "calle"}, LiteralScan::Fold::kExact)},
      {"one pair", pairs(1)},
      {"two pairs", pairs(2)},
      {"three pairs", pairs(3)},
      {"four pairs", pairs(4)},
      {"a NUL-ended text",
       [p, end] {
         ClearUpperVectorHalves();
         return FindNulText(p, end - 5, end).passed > 0;
       }},
      {"listing one string", list({"wanted"})},
      {"listing two strings", list({"wanted", "malloc"})},
      {"listing three strings", list({"wanted", "malloc", "memcpy"})},
      {"listing four strings", list({"wanted", "malloc", "memcpy", "called"})},
  };
  for (const auto& s : kScans) {
    SCOPED_TRACE(s.name);
    bool found = s.scan();
    const std::uint64_t inUse = mirt_test::VectorStateInUse();
    EXPECT_TRUE(found);
    EXPECT_EQ(inUse & mirt_test::kUpperVectorHalves, 0u) << "in use: 0x" << std::hex << inUse;
  }
}
