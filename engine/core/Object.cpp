#include "engine/core/Object.h"

#include <atomic>
#include <new>
#include <unordered_map>

#include "engine/core/SmallBlockArena.h"

namespace vg {
namespace {
std::atomic<int64_t> gNextId{1};
// Main-thread only, like every scene object.
std::unordered_map<int64_t, Object*>& liveObjects() {
  static std::unordered_map<int64_t, Object*> map;
  return map;
}
}  // namespace

Object::Object() : id_(gNextId++), life_(std::make_shared<LifeToken>()) { liveObjects()[id_] = this; }

Object::~Object() {
  life_->alive = false;
  liveObjects().erase(id_);
}

// The sanitizer's own heap checks every object for use after free; the arena would hide them.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kObjectArena = false;
#else
constexpr bool kObjectArena = true;
#endif

void* Object::operator new(size_t size) {
  if (kObjectArena)
    if (void* p = SmallBlockArena::objects().take(size)) {
      if (arenaAllocationObserver) arenaAllocationObserver();
      return p;
    }
  return ::operator new(size);
}

void Object::operator delete(void* p) noexcept {
  if (!p) return;
  if (kObjectArena && SmallBlockArena::objects().owns(p))
    SmallBlockArena::objects().give(p);
  else
    ::operator delete(p);
}

Object* Object::findById(int64_t id) {
  auto it = liveObjects().find(id);
  return it == liveObjects().end() || !it->second->alive() ? nullptr : it->second;
}

}  // namespace vg
