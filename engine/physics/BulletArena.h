#pragma once
// Engine-internal: where Bullet's memory comes from. Its small objects (tree nodes, proxies,
// collision objects, shapes, pairs' algorithms) are made and freed by the thousand, and from the
// general heap they end up scattered among the game's own allocations, so every pass over the
// world (bounds, activation, tree walks) touches a new page per object. They come from a
// small-block arena of Bullet's own instead: objects of a kind lie side by side in the order they
// were made, and a freed block is the next one given out.
// Larger blocks go to the general heap, laid out as Bullet's own allocator lays them out.
#include <cstddef>

#include "engine/core/SmallBlockArena.h"

namespace vg {

class BulletArena {
 public:
  // Routes Bullet's allocations here; idempotent. Done before the first Bullet object exists
  // (at start-up and again by each physics world).
  static void install();

  static void* allocate(size_t size, int alignment);
  static void release(void* p);

  // Whether a block came from one of the pools (false for the larger ones).
  static bool pooled(const void* p);
  // Blocks Bullet asked for since start-up, pooled or not (benchmarks count them).
  static long allocations();

  static constexpr size_t kLargest = SmallBlockArena::kLargest;  // bigger ones go to the heap
};

}  // namespace vg
