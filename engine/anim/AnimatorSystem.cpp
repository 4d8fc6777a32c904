/*
 * Keeps a list of enabled animators and advances each one either in the physics step or after the
 * update, depending on its UpdateMode. The list doesn't own them, so an animator has to be removed
 * before it is destroyed.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace vg {

AnimatorSystem::AnimatorSystem(Engine&) {}

void AnimatorSystem::add(Animator* a) {
  // The flag lives in the animator, so adding twice is harmless without searching the list.
  if (a->inSystem_) return;
  a->inSystem_ = true;
  list_.push_back(a);
}

void AnimatorSystem::remove(Animator* a) {
  if (!a->inSystem_) return;
  a->inSystem_ = false;
  auto it = std::find(list_.begin(), list_.end(), a);
  if (it == list_.end()) return;
  // Animators may switch each other off from events: leave a hole while running.
  if (running_) {
    *it = nullptr;
    holes_ = true;
  } else {
    list_.erase(it);
  }
}

// Holes left during a run are not counted.
size_t AnimatorSystem::count() const {
  return static_cast<size_t>(
      std::count_if(list_.begin(), list_.end(), [](Animator* a) { return a; }));
}

void AnimatorSystem::run(bool physics, float dt) {
  running_ = true;
  float unscaled = Time::unscaledDeltaTime();
  size_t n = list_.size();  // animators enabled during the run start next time
  for (size_t i = 0; i < n; ++i) {
    // Read by index, since add() during the run may reallocate the list.
    Animator* a = list_[i];
    if (!a) continue;
    bool inStep = a->UpdateMode == AnimatorUpdateMode::AnimatePhysics;
    if (inStep != physics) continue;
    a->advance(a->UpdateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : dt);
  }
  running_ = false;
  // Compacted only after the loop, so indices stay valid while it runs.
  if (holes_) {
    list_.erase(std::remove(list_.begin(), list_.end(), nullptr), list_.end());
    holes_ = false;
  }
}

void AnimatorSystem::fixedStep(float dt) {
  run(true, dt);
}
void AnimatorSystem::afterUpdate(float dt) {
  run(false, dt);
}

}  // namespace vg
