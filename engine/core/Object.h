#pragma once
// Base of scene objects and components: an instance id and a life token that
// weak references (Ref<T>) watch, so a reference to a destroyed thing reads
// as empty instead of dangling.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace vg {

struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Scene objects and components come from a small-block arena of their own (the ones over its
  // largest size, and all under the address sanitizer, from the heap): an object's parts and its
  // neighbours' lie close together, and the passes of a step touch few pages.
  static void* operator new(size_t size);
  static void operator delete(void* p) noexcept;
  // Called for every arena block handed out (benchmarks that count heap allocations count
  // these too); none by default.
  inline static void (*arenaAllocationObserver)() = nullptr;

  int64_t instanceId() const { return id_; }
  bool alive() const { return life_->alive; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

  // A live object by instance id, or null.
  static Object* findById(int64_t id);

 protected:
  friend class Engine;
  void markDead() { life_->alive = false; }

 private:
  int64_t id_;
  std::shared_ptr<LifeToken> life_;
};

// Weak reference to an Object-derived thing. Empty once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = target->lifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  // A hint for loops over many references: starts loading the target and its liveness into the
  // cache. Reads nothing, so it is safe on a dead target.
  void prefetch() const {
    __builtin_prefetch(life_.get());
    const char* p = reinterpret_cast<const char*>(ptr_);
    for (size_t at = 0; at < sizeof(T) && at < 512; at += 64) __builtin_prefetch(p + at);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace vg
