#pragma once
// Runs the live tweens once a frame, after update and the animators.
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"

namespace vg {

class TweenSystem : public EngineModule {
 public:
  explicit TweenSystem(Engine&) {}
  int order() const override { return 110; }
  void afterUpdate(float dt) override;
  void add(Tween::Ptr t) { added_.push_back(std::move(t)); }
  const std::vector<Tween::Ptr>& tweens() const { return list_; }
  size_t count() const { return list_.size() + added_.size(); }
  template <class F>
  void forEach(F&& f) {
    for (auto& t : list_) f(*t);
    for (auto& t : added_) f(*t);
  }

 private:
  std::vector<Tween::Ptr> list_;
  std::vector<Tween::Ptr> added_;  // started during a run: join after it
};

}  // namespace vg
