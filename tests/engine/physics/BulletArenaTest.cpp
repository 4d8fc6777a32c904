// Bullet's memory: small blocks from the arena's pools, reused once freed; the rest from the
// heap; and the world's own objects among the pooled ones.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "PhysicsTestUtil.h"
#include "engine/physics/BulletArena.h"
#include "engine/physics/Collider.h"

using namespace vg;
using namespace physics_test;

TEST(BulletArena, BlocksOfEverySizeAreAlignedApartAndHoldWhatIsWritten) {
  struct Case {
    size_t size;
    int alignment;
    bool pooled;
  };
  // Pools serve requests of up to 1024 bytes at 16-byte alignment. One byte more, or a stricter
  // alignment even for 40 bytes, goes elsewhere, and a request for 0 bytes still gets a pooled
  // block.
  const Case cases[] = {{1, 16, true},     {16, 16, true},    {17, 16, true},
                        {48, 16, true},    {1024, 16, true},  {1025, 16, false},
                        {64 << 10, 16, false}, {40, 64, false}, {0, 16, true}};
  std::vector<std::pair<char*, size_t>> made;
  // The counter runs on across tests, so only its growth from here is compared.
  const long asked = BulletArena::allocations();
  for (const Case& c : cases) {
    for (int k = 0; k < 50; ++k) {
      auto* p = static_cast<char*>(btAlignedAlloc(c.size, c.alignment));
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % uintptr_t(c.alignment), 0u) << c.size;
      EXPECT_EQ(BulletArena::pooled(p), c.pooled) << c.size << " aligned " << c.alignment;
      // The pattern is the block's index modulo 256, so blocks made one after another hold
      // different bytes.
      std::memset(p, int(made.size() & 0xff), c.size);
      made.push_back({p, c.size});
    }
  }
  EXPECT_EQ(BulletArena::allocations() - asked, long(made.size()));  // pooled or not, each counts
  // No block overlaps another: each still holds its own pattern.
  for (size_t i = 0; i < made.size(); ++i)
    for (size_t b = 0; b < made[i].second; ++b)
      ASSERT_EQ(static_cast<unsigned char>(made[i].first[b]), i & 0xff) << i;
  for (auto& [p, size] : made) btAlignedFree(p);
  btAlignedFree(nullptr);
}

TEST(BulletArena, AFreedBlockIsTheNextOfItsSizeGivenOut) {
  void* a = btAlignedAlloc(96, 16);
  void* b = btAlignedAlloc(96, 16);
  btAlignedFree(a);
  // Taken while a is free, so a pool shared between sizes could hand a out here and fail the next
  // check.
  void* other = btAlignedAlloc(200, 16);  // another pool: does not take it
  EXPECT_EQ(btAlignedAlloc(96, 16), a);
  btAlignedFree(a);
  btAlignedFree(b);
  btAlignedFree(other);
}

TEST(BulletArena, ThreadsTakingAndFreeingAtOnceGetBlocksOfTheirOwn) {
  constexpr int kThreads = 4, kBlocks = 2000;
  // Sized before the threads start: each thread then changes only its own inner vector, and no
  // lock is needed.
  std::vector<std::vector<void*>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kBlocks; ++i) {
        // Sizes cycle through 16 to 112 bytes, so the threads compete for the same seven sizes.
        got[t].push_back(btAlignedAlloc(size_t(16 + (i % 7) * 16), 16));
        // Every third block goes straight back, which mixes reuse with fresh blocks while other
        // threads allocate.
        if (i % 3 == 0) {
          btAlignedFree(got[t].back());
          got[t].pop_back();
        }
      }
    });
  for (auto& th : threads) th.join();
  // All these blocks are still held, so an address seen twice was given to two owners. Freeing
  // must wait until this check is over.
  std::set<void*> seen;
  for (auto& list : got)
    for (void* p : list) EXPECT_TRUE(seen.insert(p).second);
  for (auto& list : got)
    for (void* p : list) btAlignedFree(p);
}

TEST(BulletArena, TheWorldsCollisionObjectsAndShapesArePooled) {
  TestWorld w;
  const Collider* floor = ground(w);
  auto* rb = dynamicBox(w, "Crate", {0, 3, 0});
  w.fixedSteps(2);
  ASSERT_NE(rb->bulletBody(), nullptr);
  // Bullet's classes overload operator new to call btAlignedAlloc, so objects made with a plain
  // new can come from the pools too.
  EXPECT_TRUE(BulletArena::pooled(rb->bulletBody()));
  ASSERT_NE(floor->bulletObject(), nullptr);
  EXPECT_TRUE(BulletArena::pooled(floor->bulletObject()));
  EXPECT_TRUE(BulletArena::pooled(floor->bulletObject()->getCollisionShape()));
  EXPECT_TRUE(BulletArena::pooled(floor->bulletObject()->getBroadphaseHandle()));
}
