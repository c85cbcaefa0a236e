// Scrolling a tree fully right shows the end of its widest label, however
// deep the row, and however the label became the widest.
#include <string>

#include "tests/controls/tree_fixture.h"

namespace tree_test {
namespace {

// How the deep label comes to be the widest one.
enum class Arrival {
  kExpandedBeforeShown,
  kExpandedWhileShown,
  kRenamedWhileShown,
  kIndentWidenedWhileShown
};

struct DeepLabelCase {
  const char* name;
  int depth;       // 1: a top-level row
  int labelWidth;  // pixels of text wanted (at least)
  Arrival arrival;
};

// Legend: a label narrower than the window alone but wider once indented is
// bounded without being measured; a label wider than the window is measured.
constexpr int kFitsAlone = 160;
constexpr int kWiderThanWindow = 320;
constexpr UINT kWiderIndent = 32;
constexpr DeepLabelCase kDeepLabelCases[] = {
    {"TopLevelWide", 1, kWiderThanWindow, Arrival::kExpandedBeforeShown},
    {"DeepWide", 6, kWiderThanWindow, Arrival::kExpandedBeforeShown},
    {"DeepFitsAlone", 6, kFitsAlone, Arrival::kExpandedBeforeShown},
    {"DeepWideOnExpand", 6, kWiderThanWindow, Arrival::kExpandedWhileShown},
    {"DeepFitsAloneOnExpand", 6, kFitsAlone, Arrival::kExpandedWhileShown},
    {"DeepWideOnRename", 6, kWiderThanWindow, Arrival::kRenamedWhileShown},
    {"DeepFitsAloneOnRename", 6, kFitsAlone, Arrival::kRenamedWhileShown},
    {"DeepFitsAloneOnWiderIndent", 6, kFitsAlone, Arrival::kIndentWidenedWhileShown},
};

// Columns of background the label keeps before the window's right edge
// when scrolled fully right: none would mean the label is cut off there.
constexpr int kEndGapMin = 2;
constexpr int kEndGapMax = 12;

class TreeHScrollTest : public TreeTest, public ::testing::WithParamInterface<DeepLabelCase> {};

TEST_P(TreeHScrollTest, ScrollingFullyRightShowsTheEndOfTheDeepLabel) {
  const DeepLabelCase& c = GetParam();
  Make();
  const std::string label = LabelOfWidth(c.labelWidth);
  HTREEITEM parent = TVI_ROOT;
  for (int level = 1; level < c.depth; ++level) parent = tree->InsertItem("level", parent);
  const bool renamed = c.arrival == Arrival::kRenamedWhileShown;
  const HTREEITEM deep = tree->InsertItem(renamed ? "short" : label.c_str(), parent);
  tree->InsertItem("sibling", TVI_ROOT);
  const HTREEITEM top = tree->GetRootItem();
  if (c.arrival != Arrival::kExpandedWhileShown) tree->ExpandAll(TVI_ROOT, TRUE);
  tree->UpdateScrollBars();
  tree->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  if (c.arrival == Arrival::kExpandedWhileShown) tree->ExpandAll(top, TRUE);
  if (renamed) tree->SetItemText(deep, label.c_str());
  if (c.arrival == Arrival::kIndentWidenedWhileShown) tree->SetIndent(kWiderIndent);
  tree->UpdateScrollBars();

  const int gap = EndGapScrolledRight(deep);
  SavePicture(std::string("hscroll_") + c.name);
  EXPECT_GE(gap, kEndGapMin) << "the label is cut off at the right edge";
  EXPECT_LE(gap, kEndGapMax) << "the label ends short of the scrolled view: cut short, or the range too wide";
}

INSTANTIATE_TEST_SUITE_P(DeepLabels, TreeHScrollTest, ::testing::ValuesIn(kDeepLabelCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tree_test
