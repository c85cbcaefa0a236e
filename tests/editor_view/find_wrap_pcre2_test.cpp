// Find Next (F3) with wrap, forward and backward, against PCRE2: random
// texts of a few lines, a caret anywhere, a regular expression or a plain
// text, with and without Match Case. The model searches the lines as the
// view promises: forward the first match from the caret on, else the first
// from the top; backward the last match that ends by the caret, else the
// last from the end. Lines of a few hundred bytes are among them, and no
// search gives up on them.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "editor/view/editcoreids.h"
#include "platform/sys/profile.h"
#include "tests/editor/pcre2_reference.h"
#include "ui_test_support.h"
#include "view_fixture.h"

namespace view_test {
namespace {

using pcre2_reference::Generator;
using pcre2_reference::Lowered;
using pcre2_reference::Pcre2;
using pcre2_reference::Translation;

constexpr unsigned kSeed = 20261215;
constexpr int kTrials = 900;

struct Place {
  int line = 0;  // 1-based
  int offset = 0;
  int length = 0;
  bool operator==(const Place& o) const { return line == o.line && offset == o.offset && length == o.length; }
};

// One way of finding matches in a line: the first at or after a place, or
// the last that starts at or after `from` and ends by `to`.
class LineMatcher {
 public:
  virtual ~LineMatcher() = default;
  virtual std::optional<Place> First(const std::string& line, int from) = 0;
  virtual std::optional<Place> Last(const std::string& line, int from, int to) = 0;
};

class PlainMatcher : public LineMatcher {
 public:
  explicit PlainMatcher(std::string text) : m_text(std::move(text)) {}
  std::optional<Place> First(const std::string& line, int from) override {
    size_t at = line.find(m_text, static_cast<size_t>(from));
    if (at == std::string::npos) return std::nullopt;
    return Place{0, static_cast<int>(at), static_cast<int>(m_text.size())};
  }
  std::optional<Place> Last(const std::string& line, int from, int to) override {
    const std::string part = line.substr(0, static_cast<size_t>(to));
    size_t at = part.rfind(m_text);
    if (at == std::string::npos || static_cast<int>(at) < from) return std::nullopt;
    return Place{0, static_cast<int>(at), static_cast<int>(m_text.size())};
  }

 private:
  std::string m_text;
};

class RegexMatcher : public LineMatcher {
 public:
  explicit RegexMatcher(Pcre2& pcre) : m_pcre(pcre) {}
  std::optional<Place> First(const std::string& line, int from) override {
    std::string groups;
    long at = m_pcre.Match(line, static_cast<size_t>(from), &groups);
    EXPECT_NE(at, -2);
    if (at < 0) return std::nullopt;
    return Place{0, static_cast<int>(at), static_cast<int>(m_pcre.end - at)};
  }
  // Every place where a match starts, as the view walks them.
  std::optional<Place> Last(const std::string& line, int from, int to) override {
    for (int p = to; p >= from; --p) {
      std::string groups;
      long at = m_pcre.Match(line, static_cast<size_t>(p), &groups, nullptr, PCRE2_ANCHORED);
      EXPECT_NE(at, -2);
      if (at >= 0 && m_pcre.end <= to) return Place{0, p, static_cast<int>(m_pcre.end - p)};
    }
    return std::nullopt;
  }

 private:
  Pcre2& m_pcre;
};

// The match F3 selects from the caret, wrapping once.
std::optional<Place> Expected(const std::vector<std::string>& lines, int caretLine, int caretOffset,
                              bool forward, LineMatcher& m) {
  const int n = static_cast<int>(lines.size());
  auto at = [](int line, std::optional<Place> p) {
    if (p) p->line = line;
    return p;
  };
  if (forward) {
    for (int l = caretLine; l <= n; ++l)
      if (auto p = at(l, m.First(lines[l - 1], l == caretLine ? caretOffset : 0))) return p;
    for (int l = 1; l <= caretLine; ++l)
      if (auto p = at(l, m.First(lines[l - 1], 0))) return p;
    return std::nullopt;
  }
  for (int l = caretLine; l >= 1; --l) {
    const int to = l == caretLine ? caretOffset : static_cast<int>(lines[l - 1].size());
    if (auto p = at(l, m.Last(lines[l - 1], 0, to))) return p;
  }
  for (int l = n; l >= caretLine; --l)
    if (auto p = at(l, m.Last(lines[l - 1], 0, static_cast<int>(lines[l - 1].size())))) return p;
  return std::nullopt;
}

class FindWrapTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    plat::Profile::App().WriteProfileString("Settings\\Find", nullptr, nullptr);
    ui_test::TakeMessageBoxTexts();
  }
  void TearDown() override {
    plat::Profile::App().WriteProfileString("Settings\\Find", nullptr, nullptr);
    ViewTest::TearDown();
  }
  void Settings(const std::string& pattern, bool regex, bool matchCase, bool forward) {
    auto& profile = plat::Profile::App();
    profile.WriteProfileString("Settings\\Find", "Find1", pattern.c_str());
    profile.WriteProfileInt("Settings\\Find", "Regular expressions", regex ? 1 : 0);
    profile.WriteProfileInt("Settings\\Find", "Match case", matchCase ? 1 : 0);
    profile.WriteProfileInt("Settings\\Find", "Forward", forward ? 1 : 0);
    profile.WriteProfileInt("Settings\\Find", "Wrap search", 1);
  }
  // The selection after F3 from the caret, or nothing.
  std::optional<Place> FindNext(int line, int offset) {
    view->ClearSelection(FALSE);
    view->m_pCaretLine = buf->GetLine(line);
    view->m_nCaretLine = line;
    view->m_nCaretColumn = offset;
    Command(ID_EDIT_FIND_NEXT);
    if (!view->m_bSelection) return std::nullopt;
    int l1 = view->m_pSelStartLine->lineNumber, c1 = view->m_nSelStartColumn;
    int l2 = view->m_pSelEndLine->lineNumber, c2 = view->m_nSelEndColumn;
    if (l2 < l1 || (l2 == l1 && c2 < c1)) {
      std::swap(l1, l2);
      std::swap(c1, c2);
    }
    EXPECT_EQ(l1, l2);
    return Place{l1, c1, c2 - c1};
  }
};

// The case first: "ab" below the caret's line start, searched up.
TEST_F(FindWrapTest, FindPreviousWrapsToAMatchAtTheCaret) {
  Load("zz\nab\n");
  for (bool regex : {false, true}) {
    SCOPED_TRACE(regex ? "regex" : "plain");
    Settings("ab", regex, true, false);
    std::optional<Place> found = FindNext(2, 0);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, (Place{2, 0, 2}));
    EXPECT_TRUE(ui_test::TakeMessageBoxTexts().empty());
    // Forward from inside a match: the wrap finds it.
    Settings("zz", regex, true, true);
    found = FindNext(1, 1);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, (Place{1, 0, 2}));
  }
}

TEST_F(FindWrapTest, FindNextWithWrapMatchesPcre2BothWays) {
  Generator g(kSeed);
  std::mt19937 random(kSeed + 1);
  auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  long found = 0, missed = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    // A few lines, now and then one of a few hundred bytes in runs.
    std::vector<std::string> lines;
    std::string text;
    for (int n = 1 + below(5); n > 0; --n) {
      std::string line;
      if (below(6) == 0) {
        for (int run = 1 + below(5); run > 0; --run) line.append(1 + below(90), g.TextByte());
      } else {
        line = g.Text();
      }
      lines.push_back(line);
      text += line + "\n";
    }
    const bool regex = below(3) != 0;
    const bool matchCase = below(3) != 0;
    const bool forward = below(2) == 0;
    std::string pattern;
    if (regex) {
      pattern = g.Pattern();
    } else {
      for (int k = 1 + below(3); k > 0; --k) pattern += g.TextByte();
    }
    if (pattern.empty()) continue;
    const std::optional<std::string> written = Translation(matchCase ? pattern : Lowered(pattern)).Run();
    if (regex && !written) continue;
    Pcre2 pcre;
    if (regex) {
      ASSERT_TRUE(pcre.Compile(*written)) << *written;
      size_t least = 0;
      pcre2_pattern_info(pcre.code, PCRE2_INFO_MINLENGTH, &least);
      if (least == 0) continue;  // a match of nothing finds itself at the caret
    }
    PlainMatcher plain(matchCase ? pattern : Lowered(pattern));
    RegexMatcher regexMatcher(pcre);
    LineMatcher& matcher = regex ? static_cast<LineMatcher&>(regexMatcher) : plain;
    std::vector<std::string> searched = lines;
    if (!matchCase)
      for (std::string& l : searched) l = Lowered(l);
    Load(text);
    Settings(pattern, regex, matchCase, forward);
    const int caretLine = 1 + below(static_cast<int>(lines.size()));
    const int caretOffset = below(static_cast<int>(lines[caretLine - 1].size()) + 1);
    SCOPED_TRACE("trial " + std::to_string(trial) + (regex ? " regex " : " plain ") + pattern +
                 (matchCase ? " case" : " nocase") + (forward ? " down" : " up") + " from " +
                 std::to_string(caretLine) + ":" + std::to_string(caretOffset) + " in \"" + text + "\"");
    const std::optional<Place> expect = Expected(searched, caretLine, caretOffset, forward, matcher);
    const std::optional<Place> got = FindNext(caretLine, caretOffset);
    const std::vector<std::string> messages = ui_test::TakeMessageBoxTexts();
    ASSERT_EQ(got.has_value(), expect.has_value());
    if (expect) {
      ++found;
      EXPECT_EQ(got->line, expect->line);
      EXPECT_EQ(got->offset, expect->offset);
      EXPECT_EQ(got->length, expect->length);
      EXPECT_TRUE(messages.empty()) << messages.front();
    } else {
      ++missed;
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages.front().find("was not found"), std::string::npos) << messages.front();
    }
  }
  EXPECT_GT(found, kTrials / 5);
  EXPECT_GT(missed, kTrials / 20);
}

}  // namespace
}  // namespace view_test
