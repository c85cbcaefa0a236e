// The whole bytes of a run of lines (each with its line end, if it has
// one) before and after an edit, packed into one heap block (free()) that
// an undo record owns. Undo puts the lines before back in place of those
// after, redo the other way: a column block's edit on lines with tabs, or
// lines cut for width without a line end, come back exactly.
#pragma once

#include <string>
#include <vector>

struct LineSnapshot {
  std::vector<std::string> before;
  std::vector<std::string> after;
};

// The packed block, or null when memory runs out.
char* PackLineSnapshot(const LineSnapshot& snapshot);
// False for a block that is not one of ours.
bool UnpackLineSnapshot(const char* block, LineSnapshot* snapshot);
