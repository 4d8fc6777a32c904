#pragma once
// Runs the enabled animators each frame after update and routines (before
// lateUpdate), or in the physics step for those in AnimatePhysics mode.
// A service: engine.service<AnimatorSystem>().
#include <vector>

#include "engine/core/Engine.h"

namespace vg {

class Animator;

class AnimatorSystem : public EngineModule {
 public:
  explicit AnimatorSystem(Engine& engine);
  int order() const override { return 100; }  // after physics in the step
  void fixedStep(float dt) override;
  void afterUpdate(float dt) override;

  void add(Animator* a);
  void remove(Animator* a);
  size_t count() const;

 private:
  void run(bool physics, float dt);
  std::vector<Animator*> list_;
  bool running_ = false;
  bool holes_ = false;
};

}  // namespace vg
