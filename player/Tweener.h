#pragma once
// Timed moves and turns of transforms, stepped with the physics. One per
// scene, made on first use as "Tweener" under the camera root.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace vg {
class SceneObject;
class Transform;
}  // namespace vg

class Tweener : public vg::Component {
  VG_TYPE(Tweener)
 public:
  using OnFinish = std::function<void()>;

  static constexpr const char* InstanceName = "Tweener";

  // The scene's tweener, made under the camera root when there is none.
  static Tweener& Instance();
  // The tweener made or found so far; null before first use.
  static Tweener* Current();

  void fixedUpdate() override;
  void onDestroy() override;

  // From the transform's current position / rotation to the target in time
  // seconds (0 arrives on the next step); onFinish runs on arrival.
  void MoveTo(vg::Transform& trans, vg::Vec3 targetPos, float time, OnFinish onFinish = {});
  void RotateTo(vg::Transform& trans, vg::Quat rot, float time, OnFinish onFinish = {});
  int RunningCount() const { return static_cast<int>(tweens_.size()); }

 private:
  struct Tween;
  struct TweenPos;
  struct TweenRot;
  void Add(std::unique_ptr<Tween> tween);

  std::vector<std::unique_ptr<Tween>> tweens_;
  std::vector<std::unique_ptr<Tween>> finished_;
  static inline vg::Ref<Tweener> instance_;
};
