#include "engine/physics/BulletArena.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "engine/core/SmallBlockArena.h"

namespace vg {

namespace {

// The heap's blocks, laid out as Bullet's own default lays them out (the real start just before
// the aligned block), so a block Bullet made before the arena was installed frees the same way.
void* heapAllocate(size_t size, int alignment) {
  const size_t align = alignment > int(sizeof(void*)) ? size_t(alignment) : sizeof(void*);
  char* real = static_cast<char*>(std::malloc(size + sizeof(void*) + align - 1));
  if (!real) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(real + sizeof(void*));
  char* out = reinterpret_cast<char*>((start + align - 1) & ~uintptr_t(align - 1));
  reinterpret_cast<void**>(out)[-1] = real;
  return out;
}

void heapRelease(void* p) {
  std::free(reinterpret_cast<void**>(p)[-1]);
}

std::atomic<long> gAsked{0};

}  // namespace

long BulletArena::allocations() {
  return gAsked.load(std::memory_order_relaxed);
}

void* BulletArena::allocate(size_t size, int alignment) {
  gAsked.fetch_add(1, std::memory_order_relaxed);
  if (alignment <= int(SmallBlockArena::kAlignment))
    if (void* p = SmallBlockArena::bullet().take(size)) return p;
  return heapAllocate(size, alignment);
}

void BulletArena::release(void* p) {
  if (!p) return;
  SmallBlockArena& pools = SmallBlockArena::bullet();
  if (pools.owns(p))
    pools.give(p);
  else
    heapRelease(p);
}

bool BulletArena::pooled(const void* p) {
  return p && SmallBlockArena::bullet().owns(p);
}

void BulletArena::install() {
  static const bool done = [] {
    SmallBlockArena::bullet();
    btAlignedAllocSetCustomAligned(&BulletArena::allocate, &BulletArena::release);
    return true;
  }();
  (void)done;
}

namespace {
// At start-up, before any Bullet object is made.
const bool kInstalled = (BulletArena::install(), true);
}  // namespace

}  // namespace vg
