#pragma once
// An ordinary car: wheel colliders, front steering wheels, a door animation
// with its model part while the hero gets in or out on foot, and roll
// stabilisation from the springs.
#include <vector>

#include "vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

class SteeringWheels;

class DrivableCar : public DrivableVehicle {
  VG_TYPE(DrivableCar)
 public:
  bool HasEnterAnim = true;
  bool HasExitAnim = true;

  bool HasExitAnimation() const override { return HasExitAnim; }
  bool HasEnterAnimation() const override { return HasEnterAnim; }
  void DeInit() override;
  bool IsAbleToEnter() override;
  void Drive(Player* driver) override;
  void CheckLocationOnGround() override;
  void ApplyStabilization(float force) override;
  void OpenVehicleDoor(VehicleDoor door, bool isGettingIn) override;

  bool DoorLocked() const { return whileDoorOpenLock; }
  VehicleSpecific* DoorPart() const { return vehicleSpecific.get(); }
  const std::vector<vg::WheelCollider*>& WheelColliders() const { return wheels; }
  // The roll torque ApplyStabilization would give for this force (without applying it).
  float StabilizationSum() const;

 protected:
  void OnCreate() override;
  void ReturnDoorPart();
  vg::Routine DoorRoutine(float delay);

  vg::Ref<SteeringWheels> steeringWheels;
  vg::Ref<VehicleSpecific> vehicleSpecific;
  bool whileDoorOpenLock = false;
  std::vector<vg::WheelCollider*> wheels;
};

}  // namespace Game::Vehicle
