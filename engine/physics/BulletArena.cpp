#include "engine/physics/BulletArena.h"

#include <sys/mman.h>

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace vg {

namespace {

constexpr size_t kGrain = 16;                      // sizes are rounded up to this
constexpr size_t kClasses = BulletArena::kLargest / kGrain;
constexpr size_t kChunk = size_t(64) << 10;        // a pool grows by this much
constexpr size_t kReserve = size_t(256) << 20;     // address range kept for the pools
constexpr size_t kChunks = kReserve / kChunk;

struct FreeBlock {
  FreeBlock* next;
};

struct Pools {
  std::mutex lock;
  char* base = nullptr;  // null when the range could not be reserved: all blocks from the heap
  std::atomic<size_t> used{0};  // chunks handed out so far
  FreeBlock* free[kClasses] = {};
  char* carve[kClasses] = {};  // the rest of each pool's newest chunk
  char* carveEnd[kClasses] = {};

  Pools() {
    void* p = mmap(nullptr, kReserve, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return;
    base = static_cast<char*>(p);
#ifdef MADV_HUGEPAGE
    madvise(base, kReserve, MADV_HUGEPAGE);  // a hint: fewer pages to walk where allowed
#endif
  }

  bool owns(const void* p) const {
    const auto* c = static_cast<const char*>(p);
    return base && c >= base && c < base + used.load(std::memory_order_acquire) * kChunk;
  }

  // A block of the class, or null when the range is full.
  void* take(size_t cls) {
    std::lock_guard<std::mutex> hold(lock);
    if (FreeBlock* b = free[cls]) {
      free[cls] = b->next;
      return b;
    }
    const size_t size = (cls + 1) * kGrain;
    if (carve[cls] + size > carveEnd[cls]) {
      const size_t chunk = used.load(std::memory_order_relaxed);
      if (!base || chunk == kChunks) return nullptr;
      carve[cls] = base + chunk * kChunk;
      carveEnd[cls] = carve[cls] + kChunk;
      classOf[chunk] = uint8_t(cls);
      used.store(chunk + 1, std::memory_order_release);
    }
    void* out = carve[cls];
    carve[cls] += size;
    return out;
  }

  void give(void* p) {
    std::lock_guard<std::mutex> hold(lock);
    const size_t cls = classOf[size_t(static_cast<char*>(p) - base) / kChunk];
    auto* b = static_cast<FreeBlock*>(p);
    b->next = free[cls];
    free[cls] = b;
  }

  uint8_t classOf[kChunks] = {};
};
static_assert(kClasses <= 256, "class numbers are kept in a byte");

Pools& pools() {
  static Pools* p = new Pools;  // never destroyed: Bullet objects may outlive static teardown
  return *p;
}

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

}  // namespace

namespace {
std::atomic<long> gAsked{0};
}  // namespace

long BulletArena::allocations() {
  return gAsked.load(std::memory_order_relaxed);
}

void* BulletArena::allocate(size_t size, int alignment) {
  gAsked.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;
  if (size <= kLargest && alignment <= int(kGrain))
    if (void* p = pools().take((size - 1) / kGrain)) return p;
  return heapAllocate(size, alignment);
}

void BulletArena::release(void* p) {
  if (!p) return;
  Pools& all = pools();
  if (all.owns(p))
    all.give(p);
  else
    heapRelease(p);
}

bool BulletArena::pooled(const void* p) {
  return p && pools().owns(p);
}

void BulletArena::install() {
  static const bool done = [] {
    pools();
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
