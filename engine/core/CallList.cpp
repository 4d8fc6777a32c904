/*
 * Keeps components in buckets sorted by order, each component storing its own bucket and slot
 * index per list kind. That makes removal a direct lookup, and it means those indexes must be
 * updated whenever buckets or items move.
 */
#include "engine/core/CallList.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace vg {

void CallList::add(Component* c, int order) {
  auto it = std::lower_bound(buckets_.begin(), buckets_.end(), order,
                             [](const Bucket& b, int o) { return b.order < o; });
  if (it == buckets_.end() || it->order != order) {
    it = buckets_.insert(it, Bucket{order, {}});
    // Buckets after the new one moved up by one.
    for (auto b = it + 1; b != buckets_.end(); ++b)
      for (Component* item : b->items)
        if (item) ++item->buckets_[kind_];
  }
  c->buckets_[kind_] = static_cast<int16_t>(it - buckets_.begin());
  c->slots_[kind_] = static_cast<int32_t>(it->items.size());
  it->items.push_back(c);
}

void CallList::remove(Component* c) {
  int b = c->buckets_[kind_];
  int s = c->slots_[kind_];
  // Not in this list, or already removed: nothing to do.
  if (b < 0 || s < 0) return;
  buckets_[b].items[s] = nullptr;
  c->buckets_[kind_] = -1;
  c->slots_[kind_] = -1;
  ++holes_;
  // Compacting moves items, which would make a running pass skip some, so run() does it at its end
  // instead.
  if (!running_ && holes_ > 64) compact();
}

size_t CallList::size() const {
  size_t n = 0;
  for (const auto& b : buckets_) n += b.items.size();
  return n - holes_;
}

void CallList::compact() {
  for (auto& bucket : buckets_) {
    size_t out = 0;
    for (size_t i = 0; i < bucket.items.size(); ++i) {
      Component* c = bucket.items[i];
      if (!c) continue;
      c->slots_[kind_] = static_cast<int32_t>(out);
      bucket.items[out++] = c;
    }
    // Emptied buckets stay, so the stored bucket indexes remain right.
    bucket.items.resize(out);
  }
  holes_ = 0;
}

}  // namespace vg
