#pragma once
// Speed lines in front of the camera while the hero moves fast: above
// velocityForEnableEffect they show, and the faster (up to
// velocityForMaxEffect) the nearer they come, jittering a little each frame.
#include <vector>

#include "engine/core/Component.h"

namespace vg {
class Camera;
class Rigidbody;
class Transform;
}  // namespace vg

class SpeedEffect : public vg::Component {
  VG_TYPE(SpeedEffect)
 public:
  vg::Ref<vg::Camera> m_SpeedEffectCamera;  // draws the lines
  vg::Ref<vg::SceneObject> m_RootLines;
  std::vector<vg::Ref<vg::SceneObject>> lines;  // the line objects
  float minZPos = -8.0f;
  float maxZPos = -4.0f;
  float lineLocalZPos = 10.0f;
  float deltaZ = 0.5f;
  float deltaRot = 0.5f;                 // degrees
  float velocityForMaxEffect = 20.0f;    // m/s; must be above the enable speed
  float velocityForEnableEffect = 5.0f;  // m/s
  vg::Ref<vg::Rigidbody> Body;           // the body watched; the current hero's when unset

  void start() override;
  void update() override;

  float CurrentPlayerVelSqr() const { return currentPlayerVelSqr; }

 private:
  vg::Rigidbody* WatchedBody() const;
  void ShowLines(bool show);

  float velForMaxEffectSqr = 0.0f;
  float velForEnableEffectSqr = 0.0f;
  float currentPlayerVelSqr = 0.0f;
  bool rangeValid_ = true;
};
