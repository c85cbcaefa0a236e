// The regular-expression engine against PCRE2 over the engine's syntax:
// random patterns (most of them well formed, some of any bytes of the
// syntax) are compiled by both, the engine's pattern written out in
// PCRE2's syntax with the engine's meaning, and every pattern both take is
// matched on random texts from random starts: the same compile verdict,
// the same leftmost match, the same groups. With Match Case off the search
// of a line matches as PCRE2 does on the pattern and the line lower-cased,
// and a replacement puts back the groups in the line's own case. Every
// line is decided, and so are nested repeats on lines of a few hundred
// bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "editor/literalscan.h"
#include "editor/regexp.h"
#include "editor/textsearch.h"
#include "tests/editor/pcre2_reference.h"

namespace {

using pcre2_reference::AllGroups;
using pcre2_reference::Generator;
using pcre2_reference::kGroupGap;
using pcre2_reference::Lowered;
using pcre2_reference::Pcre2;
using pcre2_reference::Translation;

constexpr unsigned kSeed = 20261213;
constexpr int kPatterns = 12000;
constexpr int kTextsPerPattern = 12;

}  // namespace

TEST(RegExpPcre2, CompilesAndMatchesAsPcre2Does) {
  Generator g(kSeed);
  long compared = 0, refused = 0, matched = 0;
  for (int k = 0; k < kPatterns; ++k) {
    const std::string pattern = g.Pattern();
    SCOPED_TRACE("pattern " + pattern);
    const std::optional<std::string> written = Translation(pattern).Run();
    RegExp re;
    const bool ours = re.Compile(pattern.c_str()) != FALSE;
    ASSERT_EQ(ours, written.has_value());
    if (!ours) {
      ++refused;
      continue;
    }
    Pcre2 pcre;
    ASSERT_TRUE(pcre.Compile(*written)) << *written;
    for (int t = 0; t < kTextsPerPattern; ++t) {
      const std::string text = g.Text();
      const int start = g.Below(4) == 0 ? g.Below(static_cast<int>(text.size()) + 1) : 0;
      SCOPED_TRACE("text \"" + text + "\" from " + std::to_string(start));
      std::string expectGroups;
      const long expect = pcre.Match(text, static_cast<size_t>(start), &expectGroups);
      if (expect == -2) continue;  // PCRE2 gave up: no verdict
      const int at = re.ExecIn(text, start, RegExp::Prefilter::kLookFirst);
      ASSERT_FALSE(re.Undecided());  // a short line is decided
      ++compared;
      ASSERT_EQ(at, expect) << *written;
      if (at < 0) continue;
      ++matched;
      std::unique_ptr<char, decltype(&std::free)> groups(re.Substitute(AllGroups().c_str()), &std::free);
      ASSERT_NE(groups, nullptr);
      EXPECT_EQ(std::string(groups.get()), expectGroups) << *written;
    }
  }
  // The run covers refusals, misses and matches alike.
  EXPECT_GT(refused, kPatterns / 20);
  EXPECT_GT(matched, compared / 5);
  EXPECT_GT(compared - matched, compared / 5);
}

// The search of a line with Match Case off: both sides lower-cased.
TEST(RegExpPcre2, ALineSearchedWithoutCaseMatchesAsPcre2OnLowerCase) {
  Generator g(kSeed + 1);
  long compared = 0;
  for (int k = 0; k < kPatterns / 4; ++k) {
    const std::string pattern = g.Pattern();
    SCOPED_TRACE("pattern " + pattern);
    const std::optional<std::string> written = Translation(Lowered(pattern)).Run();
    if (!written || pattern.empty()) continue;  // an empty search text finds nothing
    Pcre2 pcre;
    ASSERT_TRUE(pcre.Compile(*written)) << *written;
    FindRecord rec;
    rec.pattern = pattern.c_str();
    rec.replacement = AllGroups().c_str();
    rec.flags = FIND_FORWARD | FIND_REGEX;
    for (int t = 0; t < kTextsPerPattern; ++t) {
      const std::string text = g.Text();
      SCOPED_TRACE("text \"" + text + "\"");
      // The groups put back are the line's own bytes, in its own case.
      std::string groups;
      const long expect = pcre.Match(Lowered(text), 0, &groups, &text);
      ASSERT_NE(expect, -2);
      rec.undecided = false;
      const int at =
          FindInLine(text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()), &rec);
      ASSERT_FALSE(rec.undecided) << "a line of " << text.size() << " bytes";
      ++compared;
      ASSERT_EQ(at, expect) << *written;
      if (at >= 0) {
        EXPECT_EQ(rec.matchLength, static_cast<int>(groups.find(kGroupGap))) << *written;
        EXPECT_EQ(std::string(static_cast<const char*>(rec.substituted)), groups) << *written;
      }
    }
  }
  EXPECT_GT(compared, kPatterns);
}

// Replace puts back what the groups took in the line's own case.
TEST(RegExpPcre2, AReplacementWithoutMatchCaseKeepsTheCaseOfTheGroups) {
  constexpr auto kLine = "Hello WORLD and World";
  FindRecord rec;
  rec.pattern = "w(or)ld";
  rec.replacement = "[&|\\1]";
  rec.flags = FIND_FORWARD | FIND_REGEX;
  const int length = static_cast<int>(std::strlen(kLine));
  ASSERT_EQ(FindInLine(kLine, length, 0, length, &rec), 6);
  EXPECT_EQ(std::string(static_cast<const char*>(rec.substituted)), "[WORLD|OR]");
  rec.flags &= ~static_cast<UINT>(FIND_FORWARD);
  ASSERT_EQ(FindInLine(kLine, length, 0, length, &rec), 16);
  EXPECT_EQ(std::string(static_cast<const char*>(rec.substituted)), "[World|or]");
}

// Nested repeats on lines of up to a few hundred bytes: the engine decides
// every one, and as PCRE2 does. First a table (the first two gave up before;
// PCRE2 itself gives up on the last), then random patterns on texts of a
// few bytes in long runs.
TEST(RegExpPcre2, NestedRepeatsOnShortLinesAreDecided) {
  struct Case {
    const char* pattern;
    std::string text;
    int at;  // the match, -1 for none
  };
  const Case kCases[] = {
      {"(.+)+b", "b" + std::string(16, 'a'), -1},
      {"(a|aa)+b", std::string(26, 'a'), -1},
      {"(a|aa)+b", std::string(300, 'a'), -1},
      {"((a+)+)+c", std::string(200, 'a') + "b", -1},
      {"(a|b|ab)+c", std::string(300, 'a') + std::string(100, 'b'), -1},
      {"(.*a)+x", std::string(250, 'a'), -1},
      {"(a|aa)+b", std::string(300, 'a') + "b", 0},
      {"^(a+)+$", std::string(400, 'a') + "b", -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string("pattern ") + c.pattern + " on " + std::to_string(c.text.size()) + " bytes");
    RegExp re;
    ASSERT_TRUE(re.Compile(c.pattern));
    const int at = re.ExecIn(c.text, 0, RegExp::Prefilter::kLookFirst);
    EXPECT_FALSE(re.Undecided());
    EXPECT_EQ(at, c.at);
  }
  // Random patterns, two groups deep, on lines of up to 400 bytes of runs.
  Generator g(kSeed + 2);
  std::mt19937 random(kSeed + 3);
  long compared = 0;
  for (int k = 0; k < kPatterns / 6; ++k) {
    const std::string pattern = g.Pattern();
    const std::optional<std::string> written = Translation(pattern).Run();
    RegExp re;
    if (!written || !re.Compile(pattern.c_str())) continue;
    SCOPED_TRACE("pattern " + pattern);
    Pcre2 pcre;
    ASSERT_TRUE(pcre.Compile(*written));
    std::string text;
    for (int run = 0, runs = 1 + static_cast<int>(random() % 6); run < runs; ++run)
      text.append(1 + random() % 120, g.TextByte());
    std::string groups;
    const long expect = pcre.Match(text, 0, &groups);
    if (expect == -2) continue;
    const int at = re.ExecIn(text, 0, RegExp::Prefilter::kLookFirst);
    ASSERT_FALSE(re.Undecided()) << "a line of " << text.size() << " bytes";
    ASSERT_EQ(at, expect) << *written;
    ++compared;
  }
  EXPECT_GT(compared, kPatterns / 10);
}
