#pragma once
// Components that answer one per-frame call, grouped by execution order.
// Removal leaves a hole that the next pass closes, so components may be
// enabled, disabled or destroyed while the list runs.
#include <cstdint>
#include <vector>

namespace vg {

class Component;

namespace calls {
enum : uint32_t {
  Update = 1u << 0,
  FixedUpdate = 1u << 1,
  LateUpdate = 1u << 2,
};
constexpr int kListCount = 3;
}  // namespace calls

class CallList {
 public:
  explicit CallList(int kind = 0) : kind_(kind) {}
  void setKind(int kind) { kind_ = kind; }
  void add(Component* c, int order);
  void remove(Component* c);
  size_t size() const;

  template <class F>
  void run(F&& call) {
    running_ = true;
    for (size_t b = 0; b < buckets_.size(); ++b) {
      // Index loop: components added while running join at the end of their bucket.
      for (size_t i = 0; i < buckets_[b].items.size(); ++i) {
        // Components lie scattered: ask for the one after next early.
        if (i + 2 < buckets_[b].items.size()) __builtin_prefetch(buckets_[b].items[i + 2]);
        Component* c = buckets_[b].items[i];
        if (c) call(c);
      }
    }
    running_ = false;
    if (holes_) compact();
  }

 private:
  struct Bucket {
    int order;
    std::vector<Component*> items;
  };
  void compact();
  int kind_;
  bool running_ = false;
  size_t holes_ = 0;
  std::vector<Bucket> buckets_;
};

}  // namespace vg
