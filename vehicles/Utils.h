#pragma once
// Small helpers shared by the vehicles: speed units, copying a rig's pose, and
// an AI driver taking the wheel.
#include <vector>

namespace vg {
class Transform;
class WheelCollider;
}  // namespace vg
namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::GlobalComponent {

struct Utils {
  static constexpr float MsecToKmh = 3.6f;
  static constexpr float KmhToMsec = 0.2777778f;
  // Local position, rotation and scale from ethalon onto subject, down the children: a child
  // pairs with the one at the same index when the names match, else with the one of its name.
  static void CopyTransforms(const vg::Transform& ethalon, vg::Transform& subject);
  // An AI driver takes the car: off the parked substrate onto its wheels, driving constraints on;
  // wheels gets every wheel it drives, steering the ones it turns.
  static void TakeTheWheel(Game::Vehicle::DrivableVehicle& car, std::vector<vg::WheelCollider*>& wheels,
                           std::vector<vg::WheelCollider*>& steering);
};

}  // namespace Game::GlobalComponent
