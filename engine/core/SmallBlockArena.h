#pragma once
// Engine-internal: pools of small blocks, one pool per size (16-byte steps up to 1 KB), inside
// one reserved address range marked for huge pages. Things made by the thousand and walked every
// step (Bullet's objects, the scene objects and their components) come from an arena of their
// own instead of the general heap: blocks of a size lie side by side in the order they were
// made, a freed block is the next one of its size given out, and a pass over them touches few
// pages. Each arena is never destroyed: blocks may be freed during static teardown.
#include <cstddef>

namespace vg {

class SmallBlockArena {
 public:
  static constexpr size_t kLargest = 1024;  // bigger requests are the caller's to place
  static constexpr size_t kAlignment = 16;  // every block is aligned to this

  // A block of at least size bytes, or null when size is over kLargest or the range is full.
  void* take(size_t size);
  // Gives back a block from take.
  void give(void* p);
  // Whether p came from take (so give, not the heap, takes it back).
  bool owns(const void* p) const;

  // The arenas of the engine.
  static SmallBlockArena& bullet();
  static SmallBlockArena& objects();

 private:
  SmallBlockArena();
  struct Pools;
  Pools* pools_;
};

}  // namespace vg
