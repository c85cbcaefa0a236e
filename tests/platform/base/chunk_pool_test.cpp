// The chunk pool: objects made and deleted in place, pointers checked for
// naming a live object, chunks given back only when empty.
#include "platform/base/chunk_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int g_alive = 0;

struct Counted {
  Counted() { ++g_alive; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  ~Counted() { --g_alive; }
  std::string text = "a text longer than the small-string buffer";
  int value = 0;
};

class ChunkPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { g_alive = 0; }
};

// Enough objects for several chunks.
constexpr int kObjects = 5000;

TEST_F(ChunkPoolTest, OwnsLiveObjectsOnly) {
  mirt::ChunkPool<Counted> pool;
  std::vector<Counted*> made;
  for (int i = 0; i < kObjects; ++i) {
    made.push_back(pool.New());
    made.back()->value = i;
  }
  EXPECT_EQ(pool.Size(), static_cast<size_t>(kObjects));
  EXPECT_EQ(g_alive, kObjects);
  for (int i = 0; i < kObjects; i += 3) pool.Delete(made[static_cast<size_t>(i)]);
  for (int i = 0; i < kObjects; ++i) {
    Counted* p = made[static_cast<size_t>(i)];
    EXPECT_EQ(pool.Owns(p), i % 3 != 0) << i;
    if (i % 3 != 0) {
      EXPECT_EQ(p->value, i);
    }
  }
  EXPECT_EQ(g_alive, kObjects - (kObjects + 2) / 3);
  // Inside an object, or not of the pool at all.
  Counted outside;
  EXPECT_FALSE(pool.Owns(&outside));
  EXPECT_FALSE(pool.Owns(nullptr));
  EXPECT_FALSE(pool.Owns(reinterpret_cast<Counted*>(reinterpret_cast<char*>(made[1]) + 1)));
}

TEST_F(ChunkPoolTest, DeletedCellsAreMadeAgainFresh) {
  mirt::ChunkPool<Counted> pool;
  Counted* a = pool.New();
  a->value = 7;
  pool.Delete(a);
  pool.Delete(a);  // a stale pointer changes nothing
  EXPECT_EQ(pool.Size(), 0u);
  Counted* b = pool.New();
  EXPECT_EQ(b, a);
  EXPECT_EQ(b->value, 0);
  EXPECT_TRUE(pool.Owns(b));
  EXPECT_EQ(g_alive, 1);
}

TEST_F(ChunkPoolTest, ChunksGoBackOnlyWhenEmptyAndLiveObjectsDieWithThePool) {
  {
    mirt::ChunkPool<Counted> pool;
    Counted* a = pool.New();
    Counted* b = pool.New();
    pool.Delete(a);
    pool.ReleaseIfEmpty();
    EXPECT_TRUE(pool.Owns(b));
    pool.Delete(b);
    pool.ReleaseIfEmpty();
    EXPECT_FALSE(pool.Owns(b));
    EXPECT_FALSE(pool.Owns(a));
    for (int i = 0; i < kObjects; ++i) pool.New();
    EXPECT_EQ(g_alive, kObjects);
  }
  EXPECT_EQ(g_alive, 0);
}

}  // namespace
