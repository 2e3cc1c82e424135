/*
 * Checks the cache used for loaded assets with two small caches, where loading a branch loads a
 * leaf from the other cache. The loader functions count reads, fail on demand or ask for
 * themselves, which makes reuse, retries and cycles visible. Both caches are static and outlive a
 * single test.
 */
#include "platform/assets/asset_cache.h"

#include <gtest/gtest.h>

#include "platform/scene/reset_list.h"
#include "platform/testing/test_world.h"

using namespace Engine;

namespace {

struct Leaf {
  int value = 0;
};
struct Branch {
  std::shared_ptr<const Leaf> leaf;
};

// Counts runs of the leaf loader, failed ones included. A cache hit leaves it unchanged.
int s_leafReads = 0;

AssetCache<const Leaf>& Leaves() {
  static AssetCache<const Leaf> s_cache("leaf", [](const std::string& path) -> Result<std::shared_ptr<const Leaf>> {
    ++s_leafReads;
    if (path == "bad") return Fail("leaf \"bad\": broken");
    // The value is the length of the path, so "abc" gives 3.
    return std::make_shared<const Leaf>(Leaf{static_cast<int>(path.size())});
  });
  return s_cache;
}

AssetCache<const Branch>& Branches() {
  static AssetCache<const Branch> s_cache("branch", [](const std::string& path) -> Result<std::shared_ptr<const Branch>> {
    // Asks the same cache for the entry being loaded. This runs during Load, when s_cache is
    // already constructed, so the static is not re-entered during its own initialization.
    if (path == "loop") return Branches().Load("loop").AsFailure();
    auto leaf = Leaves().Load(path);
    if (!leaf) return leaf.AsFailure();
    return std::make_shared<const Branch>(Branch{*leaf});
  });
  return s_cache;
}

TEST(AssetCacheTest, LoadsOncePerPathAndRetriesFailures) {
  TestWorld world;
  s_leafReads = 0;
  auto first = Leaves().Load("abc");
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)->value, 3);
  EXPECT_EQ(Leaves().Load("abc").Value(), *first);
  EXPECT_EQ(s_leafReads, 1);

  EXPECT_EQ(Leaves().Load("bad").Error(), "leaf \"bad\": broken");
  EXPECT_FALSE(Leaves().Load("bad"));
  // One read for "abc" and one for each of the two attempts at "bad".
  EXPECT_EQ(s_leafReads, 3) << "a failure is not kept";
  EXPECT_EQ(Leaves().Find("bad"), nullptr);

  auto loop = Branches().Load("loop");
  ASSERT_FALSE(loop);
  EXPECT_NE(loop.Error().find("branch \"loop\" needs itself: loop -> loop"), std::string::npos) << loop.Error();
}

TEST(AssetCacheTest, UnloadUnusedDropsWhatOnlyTheCachesHoldAcrossCachesAndTheResetListEmptiesThem) {
  TestWorld world;
  std::shared_ptr<const Leaf> held = Leaves().Load("held").Value();
  // The temporary result dies with this statement, so only the caches keep the branch and its leaf
  // alive.
  std::weak_ptr<const Leaf> shared = Branches().Load("shared").Value()->leaf;
  Leaves().Load("loose").Value();
  // Dropping the branch is what makes its leaf unused, so a single pass over the leaves made too
  // early would miss it.
  AssetCaches::UnloadUnused();
  EXPECT_EQ(Leaves().Find("held"), held);
  EXPECT_EQ(Leaves().Find("loose"), nullptr);
  EXPECT_EQ(Branches().Find("shared"), nullptr);
  EXPECT_TRUE(shared.expired()) << "a leaf held only by a dropped branch goes in the same call";

  ResetList::ResetAll();
  EXPECT_EQ(Leaves().Size(), 0u);
  EXPECT_EQ(held.use_count(), 1) << "users keep theirs";
}

}  // namespace
