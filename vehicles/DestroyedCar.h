#pragma once
// The wreck a destroyed car leaves: its loose wheels fly off to both sides and
// come back into place when the wreck goes back to its pool.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace vg {
class Rigidbody;
class SceneObject;
}  // namespace vg

namespace Game::Vehicle {

class DestroyedCar : public vg::Component {
  VG_TYPE(DestroyedCar)
 public:
  struct StartedTranform {
    vg::Ref<vg::SceneObject> Object;
    vg::Vec3 LocalPosition = vg::Vec3::zero();
    vg::Quat LocalRotation = vg::Quat::identity();
  };

  std::vector<vg::Ref<vg::Rigidbody>> LeftWheels;
  std::vector<vg::Ref<vg::Rigidbody>> RightWheels;
  float WheelPushStrength = 10.0f;

  // Sheds the wheels (their poses are recorded on the first use).
  void Init();
  // After delay seconds the wheels are put back and the wreck returns to its pool.
  void DeInitWithDelay(float delay);
  // Puts the wheels back and returns the wreck now.
  void DeInit();

  const std::vector<StartedTranform>& StartedTransforms() const { return started; }

 private:
  std::vector<StartedTranform> started;
  bool recorded = false;
};

}  // namespace Game::Vehicle
