#include "engine/core/Object.h"

#include <atomic>
#include <unordered_map>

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

Object* Object::findById(int64_t id) {
  auto it = liveObjects().find(id);
  return it == liveObjects().end() || !it->second->alive() ? nullptr : it->second;
}

}  // namespace vg
