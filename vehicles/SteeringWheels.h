#pragma once
// The wheel colliders of a car that steer.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vg {
class WheelCollider;
}

namespace Game::Vehicle {

class SteeringWheels : public vg::Component {
  VG_TYPE(SteeringWheels)
 public:
  std::vector<vg::Ref<vg::WheelCollider>> Wheels;
};

}  // namespace Game::Vehicle
