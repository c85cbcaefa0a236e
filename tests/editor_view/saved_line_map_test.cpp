// Lines of an edited text mapped to the text as saved.
#include "editor/view/saved_line_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Legend: `saved` and `current` are texts (one letter a line, "|" ends a
// line); `lines` are current lines, `expected` their saved lines (0: none).
struct MapCase {
  const char* what;
  const char* saved;
  const char* current;
  std::vector<int> lines;
  std::vector<int> expected;
};

std::vector<std::string_view> Lines(const std::string& text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0, bar; start < text.size(); start = bar + 1) {
    bar = text.find('|', start);
    if (bar == std::string::npos) bar = text.size();
    lines.emplace_back(text.data() + start, bar - start);
  }
  return lines;
}

const MapCase kCases[] = {
    {"unchanged", "a|b|c|d", "a|b|c|d", {1, 4}, {1, 4}},
    {"a line deleted above", "a|b|c|d|e", "a|c|d|e", {3, 4}, {4, 5}},
    {"lines inserted above", "a|b|c", "x|y|a|b|c", {5, 3}, {3, 1}},
    {"the line itself changed", "a|b|c|d", "a|B|c|d", {2}, {2}},
    {"changed and a line deleted above it", "a|b|c|d|e", "a|c|D|e", {3}, {4}},
    {"a line the edit inserted has none", "a|b|c", "a|x|b|c", {2, 3}, {0, 2}},
    {"a split line keeps the saved line", "a|bc|d", "a|b|c|d", {2, 3, 4}, {2, 2, 3}},
    {"repeated lines: the one that stayed", "x|}|}|y|z", "x|}|y|z", {3, 4}, {4, 5}},
    {"everything after the mark deleted", "a|b|c|d", "a|b", {2}, {2}},
    {"lines past the end", "a|b", "a|b", {0, 3}, {0, 0}},
    {"an empty saved text", "", "a|b", {1}, {0}},
};

TEST(SavedLineMapTest, EditedLinesFindTheirSavedLines) {
  for (const MapCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string saved = c.saved, current = c.current;
    EXPECT_EQ(MapLinesToSaved(Lines(saved), Lines(current), c.lines), c.expected);
  }
}

// More lines differ than the matching follows: the stretch between the
// shared head and tail is paired line by line, and the lines around it
// keep their places.
TEST(SavedLineMapTest, ATextRewrittenWholeIsPairedLineByLine) {
  std::vector<std::string> savedText, currentText;
  savedText.push_back("head");
  currentText.push_back("head");
  for (int i = 0; i < 6000; ++i) {
    savedText.push_back("old " + std::to_string(i));
    currentText.push_back("new " + std::to_string(i));
  }
  savedText.push_back("tail");
  currentText.push_back("tail");
  const std::vector<std::string_view> saved(savedText.begin(), savedText.end());
  const std::vector<std::string_view> current(currentText.begin(), currentText.end());
  EXPECT_EQ(MapLinesToSaved(saved, current, {1, 2, 3000, 6001, 6002}),
            (std::vector<int>{1, 2, 3000, 6001, 6002}));
}

// Random runs of lines deleted and inserted in a text of distinct lines:
// every line that stayed finds the line it had, and an inserted one none.
TEST(SavedLineMapTest, LinesThatStayedFindTheirPlacesAfterRandomEdits) {
  std::mt19937 random(7);
  for (int run = 0; run < 200; ++run) {
    SCOPED_TRACE(run);
    const int count = 1 + static_cast<int>(random() % 300);
    std::vector<std::string> text;
    std::vector<int> origin;  // each current line's saved line, 0 for inserted
    for (int i = 1; i <= count; ++i) {
      text.push_back("line " + std::to_string(i));
      origin.push_back(i);
    }
    const std::vector<std::string> savedText = text;
    int fresh = 0;
    for (int edit = static_cast<int>(random() % 12); edit > 0; --edit) {
      const size_t at = random() % (text.size() + 1);
      const size_t length = 1 + random() % 8;
      if (random() % 2 && at < text.size()) {
        const size_t end = std::min(text.size(), at + length);
        text.erase(text.begin() + at, text.begin() + end);
        origin.erase(origin.begin() + at, origin.begin() + end);
      } else {
        for (size_t i = 0; i < length; ++i) {
          text.insert(text.begin() + at, "new " + std::to_string(++fresh));
          origin.insert(origin.begin() + at, 0);
        }
      }
    }
    const std::vector<std::string_view> saved(savedText.begin(), savedText.end());
    const std::vector<std::string_view> current(text.begin(), text.end());
    std::vector<int> lines;
    for (size_t i = 1; i <= text.size(); ++i) lines.push_back(static_cast<int>(i));
    const std::vector<int> mapped = MapLinesToSaved(saved, current, lines);
    for (size_t i = 0; i < origin.size(); ++i)
      if (origin[i] != 0) {
        EXPECT_EQ(mapped[i], origin[i]) << text[i];
      }
  }
}

TEST(SavedLineMapTest, SplitLikeTheBufferLoads) {
  const struct {
    const char* text;
    std::vector<std::string_view> lines;
  } kSplits[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\nc", {"a", "b", "c"}},
      {"a\rb\n\rc", {"a", "b", "c"}},
      {"a\n\nb", {"a", "", "b"}},
      {"", {}},
  };
  for (const auto& s : kSplits) {
    SCOPED_TRACE(s.text);
    EXPECT_EQ(SplitSavedLines(s.text), s.lines);
  }
}

}  // namespace
