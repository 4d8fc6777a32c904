#pragma once
// One-shot callbacks run just before a pooled instance goes back, so whatever
// an owner attached to the instance while it was taken (counters, slots,
// listeners) is undone wherever the instance is returned from.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/InlineFunction.h"

namespace vg {
class SceneObject;
}

class PoolEventProcessor {
 public:
  // Receives the instance being returned. Two registrations count as the same
  // callback when they carry the same non-null Key (usually the registering
  // object); a keyless callback is always a new one. The callback keeps a few
  // references in place, so registering one at every take allocates nothing.
  struct PoolEvent {
    using Fn = vg::InlineFunction<void(vg::SceneObject&)>;
    PoolEvent(Fn callback) : Callback(std::move(callback)) {}
    PoolEvent(const void* key, Fn callback) : Key(key), Callback(std::move(callback)) {}

    const void* Key = nullptr;
    Fn Callback;
  };

  // Appends unless the same callback is already listed for the instance.
  void AddBeforeReturnToPoolEvent(vg::SceneObject& instance, PoolEvent callback);
  // Runs the instance's callbacks last registered first, then forgets them all;
  // a failing callback is logged and the others still run.
  void InvokeBeforeReturnToPoolEvents(vg::SceneObject& instance);

  size_t CountFor(const vg::SceneObject& instance) const;

 private:
  std::unordered_map<int64_t, std::vector<PoolEvent>> events;
};
