#include "editor/view/saved_line_map.h"

#include <algorithm>
#include <cstddef>

namespace {

using Lines = std::vector<std::string_view>;

// The most differing lines the matching follows; past that the changed
// stretch is paired line by line (a text rewritten whole keeps its count).
constexpr int kMaxEdits = 1000;

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// A matched pair: saved line s, current line c (0-based).
struct Match {
  int s;
  int c;
};

// The matches of saved[s0, s1) and current[c0, c1) along a shortest edit
// (Myers' greedy walk, each step's furthest reaches kept for the way back);
// false when more than kMaxEdits lines differ.
bool MatchStretch(const Lines& saved, const Lines& current, int s0, int s1, int c0, int c1,
                  std::vector<Match>& out) {
  const int n = s1 - s0, m = c1 - c0;
  const int most = std::min(n + m, kMaxEdits);
  const int offset = most + 1;
  std::vector<int> reach(2 * static_cast<size_t>(most) + 3, 0);
  std::vector<std::vector<int>> steps;  // reach[-d..d] before step d
  auto same = [&](int x, int y) { return saved[s0 + x] == current[c0 + y]; };
  int end = -1;
  for (int d = 0; d <= most && end < 0; ++d) {
    steps.emplace_back(reach.begin() + (offset - d), reach.begin() + (offset + d + 1));
    for (int k = -d; k <= d; k += 2) {
      const bool down = k == -d || (k != d && reach[offset + k - 1] < reach[offset + k + 1]);
      int x = down ? reach[offset + k + 1] : reach[offset + k - 1] + 1;
      int y = x - k;
      while (x < n && y < m && same(x, y)) ++x, ++y;
      reach[offset + k] = x;
      if (x >= n && y >= m) {
        end = d;
        break;
      }
    }
  }
  if (end < 0) return false;
  // Back from the end: each step's snake gives its matches.
  std::vector<Match> found;
  int x = n, y = m;
  for (int d = end; d > 0; --d) {
    const std::vector<int>& before = steps[d];  // reach[-(d)..d] as step d began
    auto at = [&](int k) { return before[static_cast<size_t>(k + d)]; };
    const int k = x - y;
    const bool down = k == -d || (k != d && at(k - 1) < at(k + 1));
    const int prevK = down ? k + 1 : k - 1;
    const int prevX = at(prevK), prevY = prevX - prevK;
    const int startX = down ? prevX : prevX + 1;
    while (x > startX) --x, --y, found.push_back({s0 + x, c0 + y});
    x = prevX;
    y = prevY;
  }
  while (x > 0 && y > 0) --x, --y, found.push_back({s0 + x, c0 + y});
  out.insert(out.end(), found.rbegin(), found.rend());
  return true;
}

// Every current line's saved line (0-based), -1 where it has none.
std::vector<int> SavedIndexes(const Lines& saved, const Lines& current) {
  const int n = static_cast<int>(saved.size()), m = static_cast<int>(current.size());
  std::vector<int> of(static_cast<size_t>(m), -1);
  int head = 0;
  while (head < n && head < m && saved[head] == current[head]) ++head;
  int tail = 0;
  while (tail < n - head && tail < m - head && saved[n - 1 - tail] == current[m - 1 - tail]) ++tail;
  std::vector<Match> matches;
  for (int i = 0; i < head; ++i) matches.push_back({i, i});
  // Where too much differs, what lies between the shared head and tail is
  // paired line by line.
  MatchStretch(saved, current, head, n - tail, head, m - tail, matches);
  for (int i = tail; i > 0; --i) matches.push_back({n - i, m - i});
  // Matched lines, then each stretch between two matches paired in order.
  Match last{-1, -1};
  auto pairStretch = [&](const Match& next) {
    const int savedCount = next.s - last.s - 1;
    for (int c = last.c + 1; c < next.c; ++c)
      if (savedCount > 0) of[static_cast<size_t>(c)] = last.s + 1 + std::min(c - last.c - 1, savedCount - 1);
  };
  for (const Match& match : matches) {
    pairStretch(match);
    of[static_cast<size_t>(match.c)] = match.s;
    last = match;
  }
  pairStretch(Match{n, m});
  return of;
}

}  // namespace

std::vector<std::string_view> SplitSavedLines(std::string_view text) {
  Lines lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsBreak(text[i])) continue;
    lines.push_back(text.substr(start, i - start));
    if (i + 1 < text.size() && IsBreak(text[i + 1]) && text[i + 1] != text[i]) ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<int> MapLinesToSaved(const std::vector<std::string_view>& saved,
                                 const std::vector<std::string_view>& current,
                                 const std::vector<int>& lines) {
  const std::vector<int> of = SavedIndexes(saved, current);
  std::vector<int> result;
  result.reserve(lines.size());
  for (int line : lines) {
    const bool inside = line >= 1 && static_cast<size_t>(line) <= of.size();
    result.push_back(inside ? of[static_cast<size_t>(line - 1)] + 1 : 0);
  }
  return result;
}
