// The tree's set of live nodes against a plain set, through insertions and
// erasures in any order: growing, shrinking and the runs that erasing closes.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "controls/sec_tree_live_nodes.h"
#include "controls/sec_tree_node.h"

namespace {

TEST(TreeLiveNodes, AgreesWithAPlainSet) {
  constexpr int kNodes = 5000;
  constexpr int kSteps = 40000;
  // Addresses of real nodes, as the tree hands in: allocated one after another.
  std::vector<SECTreeNode> nodes(kNodes);
  SECTreeLiveNodes live;
  std::set<const SECTreeNode*> want;
  std::mt19937 random(91);
  for (int step = 0; step < kSteps; ++step) {
    const SECTreeNode* node = &nodes[random() % kNodes];
    // Phases of mostly inserting and mostly erasing, so the slots grow and shrink.
    const bool inserting = (step / 5000) % 2 == 0 ? random() % 4 != 0 : random() % 4 == 0;
    if (inserting) {
      live.Insert(node);
      want.insert(node);
    } else {
      live.Erase(node);
      want.erase(node);
    }
    ASSERT_EQ(live.Size(), want.size()) << "step " << step;
    if (step % 499 != 0) continue;
    for (const SECTreeNode& n : nodes) ASSERT_EQ(live.Contains(&n), want.count(&n) == 1) << "step " << step;
  }
  live.Clear();
  EXPECT_EQ(live.Size(), 0u);
  EXPECT_FALSE(live.Contains(&nodes[0]));
  EXPECT_FALSE(live.Contains(nullptr));
}

}  // namespace
