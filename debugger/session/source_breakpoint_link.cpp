/*
 * Binds the source views to g_breakpointList. SetLineBreakpoint adds or removes one breakpoint by
 * file and line, and FollowLines makes a file's breakpoints match the lines an edited view now
 * marks. The constructor makes this object g_pSourceBreakpoints, and the destructor clears that
 * global only if it still points here.
 */
#include "debugger/session/source_breakpoint_link.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "debugger/breakpoints/breakpoint_list.h"

CSourceBreakpointLink::CSourceBreakpointLink() { g_pSourceBreakpoints = this; }

CSourceBreakpointLink::~CSourceBreakpointLink() {
  if (g_pSourceBreakpoints == this) g_pSourceBreakpoints = nullptr;
}

void CSourceBreakpointLink::SetLineBreakpoint(const char* path, int line, BOOL set) {
  CBreakpoint bp(path, line);
  if (set) {
    g_breakpointList.AddBreakpoint(bp);
  } else if (POSITION at = g_breakpointList.FindBreakpoint(bp)) {
    g_breakpointList.RemoveAt(at);
  }
}

SourceLineMoves CSourceBreakpointLink::FollowLines(const char* path, const std::vector<int>& lines) {
  // The list's breakpoints in the file, by line.
  std::vector<std::pair<int, POSITION>> held;
  for (POSITION pos = g_breakpointList.GetHeadPosition(); pos;) {
    POSITION here = pos;
    const CBreakpoint& bp = g_breakpointList.GetNext(pos);
    if (bp.IsInFile(path)) held.emplace_back(bp.line, here);
  }
  // With both lists sorted by line, one merged pass splits them: a line in both stays, a held-only
  // line goes to gone, and a wanted-only line goes to set.
  std::sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> wanted(lines);
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  SourceLineMoves moves;
  std::vector<std::pair<int, POSITION>> gone;  // moved or cleared
  std::vector<POSITION> twins;                 // a line listed again: goes unsaid
  auto have = held.begin();
  for (int line : wanted) {
    for (; have != held.end() && have->first < line; ++have) gone.push_back(*have);
    if (have != held.end() && have->first == line) {
      // The same line twice in the list (two spellings) keeps one.
      for (++have; have != held.end() && have->first == line; ++have) twins.push_back(have->second);
      continue;
    }
    moves.set.push_back(line);
  }
  for (; have != held.end(); ++have) gone.push_back(*have);
  // A breakpoint that moved keeps its place and its file's spelling.
  const size_t kept = std::min(gone.size(), moves.set.size());
  // Gone and set are both ascending, so they pair in order. Held {10,20,30} and wanted {10,25,40}
  // give gone {20,30} and set {25,40}, so 20 moves to 25, 30 moves to 40, and nothing is cleared.
  for (size_t i = 0; i < kept; ++i) {
    moves.moved.emplace_back(gone[i].first, moves.set[i]);
    g_breakpointList.GetAt(gone[i].second).line = moves.set[i];
  }
  for (size_t i = kept; i < gone.size(); ++i) {
    // Gone is sorted, so a line held twice is reported as cleared only once.
    if (moves.cleared.empty() || moves.cleared.back() != gone[i].first)
      moves.cleared.push_back(gone[i].first);
    g_breakpointList.RemoveAt(gone[i].second);
  }
  for (POSITION twin : twins) g_breakpointList.RemoveAt(twin);
  for (size_t i = kept; i < moves.set.size(); ++i) g_breakpointList.AddTail(CBreakpoint(path, moves.set[i]));
  // Only the lines added as new breakpoints remain in set.
  moves.set.erase(moves.set.begin(), moves.set.begin() + static_cast<std::ptrdiff_t>(kept));
  return moves;
}
