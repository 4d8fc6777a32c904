#include "engine/core/SmallBlockArena.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace vg {

namespace {

constexpr size_t kGrain = SmallBlockArena::kAlignment;  // sizes are rounded up to this
constexpr size_t kClasses = SmallBlockArena::kLargest / kGrain;
constexpr size_t kChunk = size_t(64) << 10;     // a pool grows by this much
constexpr size_t kReserve = size_t(256) << 20;  // address range kept for the pools
constexpr size_t kChunks = kReserve / kChunk;
static_assert(kClasses <= 256, "class numbers are kept in a byte");

struct FreeBlock {
  FreeBlock* next;
};

}  // namespace

struct SmallBlockArena::Pools {
  std::mutex lock;
  char* base = nullptr;  // null when the range could not be reserved: every take fails
  std::atomic<size_t> used{0};  // chunks handed out so far
  FreeBlock* free[kClasses] = {};
  char* carve[kClasses] = {};  // the rest of each pool's newest chunk
  char* carveEnd[kClasses] = {};
  uint8_t classOf[kChunks] = {};

  Pools() {
    void* p = mmap(nullptr, kReserve, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return;
    base = static_cast<char*>(p);
#ifdef MADV_HUGEPAGE
    madvise(base, kReserve, MADV_HUGEPAGE);  // a hint: fewer pages to walk where allowed
#endif
  }
};

SmallBlockArena::SmallBlockArena() : pools_(new Pools) {}

void* SmallBlockArena::take(size_t size) {
  if (size > kLargest) return nullptr;
  const size_t cls = size == 0 ? 0 : (size - 1) / kGrain;
  Pools& p = *pools_;
  std::lock_guard<std::mutex> hold(p.lock);
  if (FreeBlock* b = p.free[cls]) {
    p.free[cls] = b->next;
    return b;
  }
  const size_t bytes = (cls + 1) * kGrain;
  if (p.carve[cls] + bytes > p.carveEnd[cls]) {
    const size_t chunk = p.used.load(std::memory_order_relaxed);
    if (!p.base || chunk == kChunks) return nullptr;
    p.carve[cls] = p.base + chunk * kChunk;
    p.carveEnd[cls] = p.carve[cls] + kChunk;
    p.classOf[chunk] = uint8_t(cls);
    p.used.store(chunk + 1, std::memory_order_release);
  }
  void* out = p.carve[cls];
  p.carve[cls] += bytes;
  return out;
}

void SmallBlockArena::give(void* block) {
  Pools& p = *pools_;
  std::lock_guard<std::mutex> hold(p.lock);
  const size_t cls = p.classOf[size_t(static_cast<char*>(block) - p.base) / kChunk];
  auto* b = static_cast<FreeBlock*>(block);
  b->next = p.free[cls];
  p.free[cls] = b;
}

bool SmallBlockArena::owns(const void* block) const {
  const Pools& p = *pools_;
  const auto* c = static_cast<const char*>(block);
  return p.base && c >= p.base && c < p.base + p.used.load(std::memory_order_acquire) * kChunk;
}

SmallBlockArena& SmallBlockArena::bullet() {
  static SmallBlockArena* a = new SmallBlockArena;  // never destroyed, like its blocks' users
  return *a;
}

SmallBlockArena& SmallBlockArena::objects() {
  static SmallBlockArena* a = new SmallBlockArena;
  return *a;
}

}  // namespace vg
