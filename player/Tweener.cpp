/*
 * Runs timed moves and turns, each a heap object holding its start, goal, duration and callback.
 * MoveTo() and RotateTo() record the start pose and append a tween; fixedUpdate() advances the
 * list, poses the targets and calls back those that have arrived. Finished tweens pass through a
 * second list, so that callbacks may start new ones while the first is being walked.
 */
#include "player/Tweener.h"

#include <algorithm>

#include "controls_camera/CameraInstance.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

// Base of both kinds of tween: it keeps the clock, and the derived types only pose the target for
// a fraction from 0 to 1.
struct Tweener::Tween {
  vg::Ref<vg::SceneObject> Target;  // the moved object
  float Time = 0.0f;                // duration
  float Timeout = 0.0f;             // elapsed
  OnFinish callback;

  virtual ~Tween() = default;
  // Advances by dt and poses the target; true once the tween has arrived.
  bool Step(float dt) {
    Timeout += dt;
    // A zero duration arrives at once instead of dividing by zero.
    const float fraction = Time > 0.0f ? std::min(Timeout / Time, 1.0f) : 1.0f;
    Update(Target->transform(), fraction);
    // With a duration of 0.05 and steps of 0.02 the fractions are 0.4, 0.8 and 1, so the tween
    // arrives on the third step, exactly on its goal.
    return Timeout >= Time;
  }
  virtual void Update(vg::Transform& t, float fraction) = 0;
};

struct Tweener::TweenPos : Tweener::Tween {
  vg::Vec3 TargetPos, StartPos;
  void Update(vg::Transform& t, float fraction) override {
    // Computed from the stored start, not from the present position, so other movement of the
    // object is overwritten on each step.
    t.setPosition(vg::lerp(StartPos, TargetPos, fraction));
  }
};

struct Tweener::TweenRot : Tweener::Tween {
  vg::Quat TargetRot, StartRot;
  void Update(vg::Transform& t, float fraction) override {
    t.setRotation(vg::Quat::slerp(StartRot, TargetRot, fraction));
  }
};

void Tweener::describe(vg::TypeBuilder<Tweener>&) {}
VG_REGISTER(Tweener, "Tweener")

Tweener& Tweener::Instance() {
  // The reference is empty before first use and after onDestroy(), and the tweener is then fetched
  // again.
  if (!instance_)
    instance_ = Game::Character::Utils::CameraInstance::CreateInstance<Tweener>(InstanceName);
  return *instance_;
}

Tweener* Tweener::Current() {
  return instance_.get();
}

void Tweener::onDestroy() {
  // Only the registered tweener clears the reference; another one being destroyed leaves it alone.
  if (instance_.get() == this) instance_.reset();
}

void Tweener::Add(std::unique_ptr<Tween> tween) {
  tweens_.push_back(std::move(tween));
}

void Tweener::MoveTo(vg::Transform& trans, vg::Vec3 targetPos, float time, OnFinish onFinish) {
  auto tween = std::make_unique<TweenPos>();
  tween->Target = &trans.object();
  tween->Time = time;
  tween->callback = std::move(onFinish);
  // The start is fixed at the call. An earlier tween on the same object is not cancelled: both
  // run, and the one added later writes last in each step.
  tween->StartPos = trans.position();
  tween->TargetPos = targetPos;
  Add(std::move(tween));
}

void Tweener::RotateTo(vg::Transform& trans, vg::Quat rot, float time, OnFinish onFinish) {
  auto tween = std::make_unique<TweenRot>();
  tween->Target = &trans.object();
  tween->Time = time;
  tween->callback = std::move(onFinish);
  tween->StartRot = trans.rotation();
  tween->TargetRot = rot;
  Add(std::move(tween));
}

void Tweener::fixedUpdate() {
  const float dt = vg::Time::deltaTime();
  // Tweens started by a callback wait for the next step.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween& tween = *tweens_[i];
    // A tween whose object is gone can never arrive: dropped without its callback.
    if (!tween.Target) {
      finished_.push_back(std::move(tweens_[i]));
      continue;
    }
    if (!tween.Step(dt)) continue;
    // Moved out before the callback runs: a callback that adds a tween may reallocate tweens_,
    // while finished_ stays put and keeps the running callback alive.
    finished_.push_back(std::move(tweens_[i]));
    if (finished_.back()->callback) finished_.back()->callback();
  }
  // Moved-out entries are null by now. Removing them after the loop keeps its indexes valid and
  // the remaining tweens in order.
  tweens_.erase(std::remove(tweens_.begin(), tweens_.end(), nullptr), tweens_.end());
  finished_.clear();
}
