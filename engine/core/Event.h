#pragma once
// Multicast callback. Invoking runs over a snapshot of the listeners, so a
// listener may add or remove listeners (itself included) while it runs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace vg {

using ListenerId = uint64_t;

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  ListenerId add(Fn fn) { return addEntry(std::move(fn), nullptr); }
  // The listener goes away by itself once owner is destroyed.
  ListenerId add(Fn fn, const Object& owner) { return addEntry(std::move(fn), owner.lifeToken()); }
  void remove(ListenerId id) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i]->id == id) {
        recycle(std::move(entries_[i]));
        entries_.erase(entries_.begin() + std::ptrdiff_t(i));
        return;
      }
  }
  void clear() { entries_.clear(); }
  size_t count() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  void invoke(Args... args) {
    std::erase_if(entries_, [](const auto& e) { return e->owner && !e->owner->alive; });
    if (entries_.empty()) return;
    if (entries_.size() == 1) {
      // One listener, the usual case: holding it is snapshot enough and allocates nothing.
      const std::shared_ptr<Entry> only = entries_.front();
      if (!only->owner || only->owner->alive) only->fn(args...);
      return;
    }
    auto snapshot = entries_;
    for (const auto& e : snapshot) {
      if (e->owner && !e->owner->alive) continue;
      e->fn(args...);
    }
  }
  void operator()(Args... args) { invoke(args...); }

 private:
  struct Entry {
    ListenerId id;
    Fn fn;
    std::shared_ptr<LifeToken> owner;
  };
  ListenerId addEntry(Fn fn, std::shared_ptr<LifeToken> owner) {
    std::shared_ptr<Entry> e;
    if (!spare_.empty()) {
      e = std::move(spare_.back());
      spare_.pop_back();
      if (e.use_count() != 1) e.reset();  // shared with a copy of this event: not ours to reuse
    }
    if (e)
      *e = Entry{++nextId_, std::move(fn), std::move(owner)};
    else
      e = std::make_shared<Entry>(Entry{++nextId_, std::move(fn), std::move(owner)});
    entries_.push_back(std::move(e));
    return entries_.back()->id;
  }
  // A removed entry no invocation still holds is kept for the next add: listeners that come and
  // go with every use of a pooled thing allocate nothing once warm.
  void recycle(std::shared_ptr<Entry> e) {
    if (e.use_count() != 1) return;
    e->fn = nullptr;
    e->owner.reset();
    spare_.push_back(std::move(e));
  }
  std::vector<std::shared_ptr<Entry>> entries_;
  std::vector<std::shared_ptr<Entry>> spare_;
  ListenerId nextId_ = 0;
};

}  // namespace vg
