#pragma once
// The model part of a car: the door rig and its animator, the tail lights, the
// engine, shift and brake clips and the body renderers that take the colour.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "vehicles/VehicleSpecific.h"

namespace vg {
class Animator;
class MeshRenderer;
}  // namespace vg

namespace Game::Vehicle {

class DrivableVehicle;

class CarSpecific : public VehicleSpecific {
  VG_TYPE(CarSpecific)
 public:
  static constexpr const char* LeftDoorOpenTrigger = "LeftOpen";
  static constexpr const char* RightDoorOpenTrigger = "RightOpen";
  static constexpr const char* EnterInCarAnimatorBool = "EnterInCar";

  vg::Ref<vg::Animator> CarAnimator;
  float GetOutAnimationTime = 3.0f;
  float PitchOffset = 0.0f;
  std::vector<vg::Ref<vg::SceneObject>> Taillights;
  std::string GearShiftSound;
  std::vector<std::string> EngineSounds;
  std::string BrakeSound;
  std::vector<vg::Ref<vg::MeshRenderer>> m_Renderers;

  // Called by the vehicle that took the part: its body renderers take that vehicle's colour.
  void PaintFor(DrivableVehicle& vehicle);
  // Pool return: the door rig goes back to the template's pose.
  void DeInit() override;

  bool TaillightsOn() const { return taillightsOn_; }
  void SetTaillights(bool on);

 private:
  bool taillightsOn_ = false;
};

}  // namespace Game::Vehicle
