#pragma once
// Two-bone arm pose toward a target, on the upper-arm bone, after the
// animation each frame: the upper arm bends by the shoulder angle of the arm
// triangle, the forearm aims at the target, the arm rolls by elbowAngle about
// the shoulder-to-target line, and the result is blended over the animated
// pose by Transition. Bone directions come from the bone positions, so any
// rig's axes work; the euler offsets correct the forearm and hand after that.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"

namespace vg {
class SceneObject;
class Transform;
}  // namespace vg

class RealFixedJoint : public vg::Component {
  VG_TYPE(RealFixedJoint)
 public:
  bool Debug = false;
  vg::Ref<vg::SceneObject> Forearm;
  vg::Ref<vg::SceneObject> Hand;
  vg::Ref<vg::SceneObject> Target;
  vg::Ref<vg::SceneObject> RooTransform;      // held at OfsetRotation while the arm is posed
  vg::Vec3 OfsetRotation{90.0f, 0.0f, 0.0f};  // euler degrees
  vg::Vec3 ForearmOfsetRotation{90.0f, 0.0f, 0.0f};
  vg::Vec3 HandOfsetRotation{90.0f, 0.0f, 0.0f};
  float Transition = 0.1f;  // blend weight over the animated pose, 0..1
  float elbowAngle = 0.0f;  // degrees of roll about the shoulder-to-target line

  // The arm never straightens fully: the reach stops this short of a + b.
  static constexpr float ReachMargin = 0.1f;

  void start() override;
  void lateUpdate() override;
  void onDestroy() override;

  float UpperArmLength() const { return upperLength_; }
  float ForearmLength() const { return forearmLength_; }

 private:
  void MeasureArm();

  vg::Ref<vg::SceneObject> jointStart_;  // "JointStart": at the shoulder, facing the target
  vg::Ref<vg::SceneObject> jointEnd_;    // "JointEnd": at the elbow, facing the target
  float upperLength_ = 0.0f;
  float forearmLength_ = 0.0f;
};
