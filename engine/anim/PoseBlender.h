#pragma once
// Blends this object's bone tree from the pose it has when started onto the
// pose of another tree with the same bone names, over a time (a ragdoll's
// pose fading into the animated one as the figure gets up). Runs in
// lateUpdate, after the animators have posed the source.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vg {

class PoseBlender : public Component {
  VG_TYPE(PoseBlender)

 public:
  float Duration = 0.5f;  // seconds
  bool Unscaled = false;  // real time instead of game time

  void lateUpdate() override;

  void start(Transform& source, float duration);
  void start(Transform& source) { start(source, Duration); }
  void stop();
  bool blending() const { return active_; }
  float progress() const;  // 0..1

 private:
  struct Pair {
    Transform* target;
    Ref<SceneObject> source;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  std::vector<Pair> pairs_;
  float elapsed_ = 0.0f;
  float duration_ = 0.0f;
  bool active_ = false;
};

}  // namespace vg
