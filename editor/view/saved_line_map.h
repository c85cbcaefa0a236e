// Where the lines of an edited text stand in the text as saved. The lines
// both texts share are matched along a shortest edit between them; a line
// in a changed stretch is paired with the saved line at its place in that
// stretch (the last one when the stretch grew); a line the edits inserted
// where nothing was saved has no saved line.
#pragma once

#include <string_view>
#include <vector>

// The lines of a text without their line ends: a CR or LF ends a line, and
// a CR LF or LF CR pair is one line end (as the buffer loads a file). A
// text that ends in a line end has no empty line after it.
std::vector<std::string_view> SplitSavedLines(std::string_view text);

// For each of `lines` (1-based lines of `current`), its 1-based line in
// `saved`, or 0 when it has none.
std::vector<int> MapLinesToSaved(const std::vector<std::string_view>& saved,
                                 const std::vector<std::string_view>& current, const std::vector<int>& lines);
