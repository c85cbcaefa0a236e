// A parent knows how long its children's labels are without visiting them:
// what changes while it is collapsed (a label longer or shorter, a child
// inserted or deleted, the indent, the font) shows in the sideways range
// once it expands, with many children whose labels surely fit.
#include <string>

#include "tests/controls/tree_fixture.h"

namespace tree_test {
namespace {

enum class LabelChange {
  kRenamedLonger,
  kInsertedLonger,
  kRenamedShorter,
  kWidestDeleted,
  kIndentWidened,
  kFontEnlarged,
};

// Legend: a label ending off the window shows whole when scrolled fully
// right (kEndShows); with every label back within the window there is
// nothing to scroll to (kNoScroll).
enum class RangeWanted { kEndShows, kNoScroll };

struct LabelChangeCase {
  const char* name;
  LabelChange change;
  RangeWanted wanted;
};

constexpr LabelChangeCase kLabelChangeCases[] = {
    {"RenamedLonger", LabelChange::kRenamedLonger, RangeWanted::kEndShows},
    {"InsertedLonger", LabelChange::kInsertedLonger, RangeWanted::kEndShows},
    {"RenamedShorter", LabelChange::kRenamedShorter, RangeWanted::kNoScroll},
    {"WidestDeleted", LabelChange::kWidestDeleted, RangeWanted::kNoScroll},
    {"IndentWidened", LabelChange::kIndentWidened, RangeWanted::kEndShows},
    {"FontEnlarged", LabelChange::kFontEnlarged, RangeWanted::kEndShows},
};

constexpr int kChildren = 200;
constexpr int kWiderThanWindow = 320;
constexpr UINT kWideIndent = 150;  // a child's label then starts right of the window
constexpr int kLargeFontHeight = -100;
constexpr const char* kShortLabel = "child";
constexpr int kEndGapMin = 2;
constexpr int kEndGapMax = 12;

class TreeLabelBoundTest : public TreeTest, public ::testing::WithParamInterface<LabelChangeCase> {
 protected:
  // The wide child exists from the start where the change narrows it.
  bool StartsWide() const {
    const LabelChange change = GetParam().change;
    return change == LabelChange::kRenamedShorter || change == LabelChange::kWidestDeleted;
  }
  // Makes the change while the parent is collapsed; returns the child
  // whose label's end is to show.
  HTREEITEM Change(HTREEITEM parent, HTREEITEM second) {
    switch (GetParam().change) {
      case LabelChange::kRenamedLonger:
        tree->SetItemText(second, LabelOfWidth(kWiderThanWindow).c_str());
        return second;
      case LabelChange::kInsertedLonger:
        return tree->InsertItem(LabelOfWidth(kWiderThanWindow).c_str(), parent, tree->GetChildItem(parent));
      case LabelChange::kRenamedShorter:
        tree->SetItemText(second, kShortLabel);
        return second;
      case LabelChange::kWidestDeleted:
        tree->DeleteItem(second);
        return nullptr;
      case LabelChange::kIndentWidened:
        tree->SetIndent(kWideIndent);
        return tree->GetChildItem(parent);
      case LabelChange::kFontEnlarged: {
        LOGFONT lf{};
        tree->GetItemFont()->GetLogFont(&lf);
        lf.lfHeight = kLargeFontHeight;
        largeFont.CreateFontIndirect(&lf);
        tree->SetItemFont(&largeFont);
        return parent;  // the widest label in any one font
      }
    }
    return nullptr;
  }

  CFont largeFont;  // outlives the tree: the tree is deleted in TearDown first
};

TEST_P(TreeLabelBoundTest, ExpandingShowsTheRangeOfTheChangedLabels) {
  const LabelChangeCase& c = GetParam();
  Make();
  const HTREEITEM parent = tree->InsertItem("parent");
  HTREEITEM second = nullptr;
  for (int i = 0; i < kChildren; ++i) {
    const std::string label = i == 1 && StartsWide() ? LabelOfWidth(kWiderThanWindow) : kShortLabel;
    const HTREEITEM child = tree->InsertItem(label.c_str(), parent);
    if (i == 1) second = child;
  }
  // Shown once expanded, then collapsed: the parent's children had rows.
  tree->Expand(parent, TVE_EXPAND);
  tree->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  tree->Expand(parent, TVE_COLLAPSE);
  tree->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

  const HTREEITEM shown = Change(parent, second);
  // Scrolled before a paint measures the rows on the screen: the range is
  // the one the expansion found.
  tree->Expand(parent, TVE_EXPAND);

  if (c.wanted == RangeWanted::kNoScroll) {
    tree->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
    EXPECT_EQ(tree->GetHorzScroll(), 0) << "the range still holds a label that is no longer there";
    return;
  }
  const int gap = EndGapScrolledRight(shown);
  SavePicture(std::string("label_bound_") + c.name);
  // The tree's lines run to the edge too: the range must have let it scroll.
  EXPECT_GT(tree->GetHorzScroll(), 0) << "nothing to scroll to: the range missed the change";
  EXPECT_GE(gap, kEndGapMin) << "the label is cut off at the right edge: the range missed the change";
  EXPECT_LE(gap, kEndGapMax) << "the label ends short of the scrolled view";
}

INSTANTIATE_TEST_SUITE_P(ChangesWhileCollapsed, TreeLabelBoundTest, ::testing::ValuesIn(kLabelChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tree_test
