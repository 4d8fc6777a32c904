#pragma once
// Tweening for paths and UI: move, rotate, scale, colour or any value over
// time with an easing curve, along a path of points, with delay, loops,
// pause, kill and callbacks, on game or real time.
//
//   auto t = Tween::move(door.transform(), {0, 3, 0}, 1.5f);
//   t->setEase(Ease::OutQuad).setDelay(0.2f).onComplete([] { ... });
//
// Tweens run each frame after update (the TweenSystem service) and stop by
// themselves when the object they animate is destroyed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace vg {

class SceneObject;
class Transform;

enum class LoopType { Restart, Yoyo };

class Tween {
 public:
  using Ptr = std::shared_ptr<Tween>;

  // Builders: each starts now (after its delay) and returns the running tween.
  static Ptr move(Transform& t, const Vec3& to, float duration);       // world position
  static Ptr moveLocal(Transform& t, const Vec3& to, float duration);  // local position
  static Ptr rotate(Transform& t, const Quat& to, float duration);     // world rotation
  static Ptr rotateLocal(Transform& t, const Quat& to, float duration);
  static Ptr scale(Transform& t, const Vec3& to, float duration);  // local scale
  // Through the points from the object's current position; catmullRom rounds the corners.
  static Ptr path(Transform& t, std::vector<Vec3> points, float duration, bool catmullRom = false,
                  bool orientToPath = false);
  // Any value: set is called with the eased value each frame.
  static Ptr value(float from, float to, float duration, std::function<void(float)> set);
  static Ptr value(const Vec3& from, const Vec3& to, float duration,
                   std::function<void(const Vec3&)> set);
  static Ptr color(const Color& from, const Color& to, float duration,
                   std::function<void(const Color&)> set);
  // A delay with a callback (no value).
  static Ptr delayedCall(float delay, std::function<void()> call);
  // Kills every tween animating this object; complete=true jumps them to their end.
  static int killAll(SceneObject& target, bool complete = false);
  static int killAll();

  Tween& setEase(Ease e) {
    ease_ = e;
    return *this;
  }
  Tween& setDelay(float seconds) {
    delay_ = seconds;
    return *this;
  }
  // count -1 loops forever; a count of n plays the tween n times.
  Tween& setLoops(int count, LoopType type = LoopType::Restart) {
    loops_ = count;
    loopType_ = type;
    return *this;
  }
  Tween& setUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
  }
  Tween& setTarget(SceneObject* target);  // stops when it is destroyed
  Tween& onComplete(std::function<void()> f) {
    onComplete_ = std::move(f);
    return *this;
  }
  Tween& onUpdate(std::function<void(float)> f) {
    onUpdate_ = std::move(f);
    return *this;
  }
  Tween& onLoop(std::function<void()> f) {
    onLoop_ = std::move(f);
    return *this;
  }

  void pause() { paused_ = true; }
  void play() { paused_ = false; }
  // Stops it; complete=true first sets the end value and calls onComplete.
  void kill(bool complete = false);
  bool active() const { return !dead_; }
  bool paused() const { return paused_; }
  float progress() const;  // 0..1 through the current loop
  int completedLoops() const { return done_; }
  float duration() const { return duration_; }

  // Advances by dt (the system does this; tests may too). False once finished.
  bool step(float dt);

 private:
  friend class TweenSystem;
  static Ptr make(float duration, std::function<void(float)> apply, SceneObject* target,
                  std::function<void()> begin = {});
  void applyAt(float t);
  std::function<void(float)> apply_;  // eased 0..1 (may overshoot)
  std::function<void()> begin_;       // takes the start values once the delay is over
  bool begun_ = false;
  std::function<void()> onComplete_;
  std::function<void(float)> onUpdate_;
  std::function<void()> onLoop_;
  std::shared_ptr<LifeToken> life_;
  SceneObject* target_ = nullptr;
  Ease ease_ = Ease::OutQuad;
  LoopType loopType_ = LoopType::Restart;
  float duration_ = 1.0f;
  float delay_ = 0.0f;
  float elapsed_ = 0.0f;
  int loops_ = 1;
  int done_ = 0;
  bool unscaled_ = false;
  bool paused_ = false;
  bool dead_ = false;
  bool hasTarget_ = false;
};

}  // namespace vg
