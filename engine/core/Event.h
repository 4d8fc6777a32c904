#pragma once
// Multicast callback. Invoking runs over a snapshot of the listeners, so a
// listener may add or remove listeners (itself included) while it runs.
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
    std::erase_if(entries_, [id](const auto& e) { return e->id == id; });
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
    auto e = std::make_shared<Entry>(Entry{++nextId_, std::move(fn), std::move(owner)});
    entries_.push_back(e);
    return e->id;
  }
  std::vector<std::shared_ptr<Entry>> entries_;
  ListenerId nextId_ = 0;
};

}  // namespace vg
