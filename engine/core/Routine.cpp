#include "engine/core/Routine.h"

#include <mutex>
#include <new>

namespace vg {

namespace {

// Routines are started and ended every few frames (a car's checks on each take from its pool);
// their frames are kept by size for the next start instead of going back to the heap.
constexpr size_t kGrain = 16;
constexpr size_t kLargest = 4096;  // bigger frames go to the heap each time
constexpr size_t kClasses = kLargest / kGrain;

struct FreeFrame {
  FreeFrame* next;
};

struct FrameLists {
  std::mutex lock;
  FreeFrame* free[kClasses] = {};
};

FrameLists& lists() {
  static auto* kept = new FrameLists;  // never destroyed: frames may end during static teardown
  return *kept;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;  // the sanitizer sees each frame's end as a free
#else
constexpr bool kRecycle = true;
#endif

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  if (!kRecycle || size == 0 || size > kLargest) return ::operator new(size);
  const size_t cls = (size - 1) / kGrain;
  FrameLists& l = lists();
  {
    std::lock_guard<std::mutex> hold(l.lock);
    if (FreeFrame* f = l.free[cls]) {
      l.free[cls] = f->next;
      return f;
    }
  }
  return ::operator new((cls + 1) * kGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  if (!kRecycle || size == 0 || size > kLargest) {
    ::operator delete(frame);
    return;
  }
  const size_t cls = (size - 1) / kGrain;
  FrameLists& l = lists();
  std::lock_guard<std::mutex> hold(l.lock);
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = l.free[cls];
  l.free[cls] = f;
}

}  // namespace vg
