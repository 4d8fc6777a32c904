#pragma once
// The hero's vehicle entry as the hero's own step sees it: the vehicle it
// walks to, whether it sits in one, and starting the get-in. The vehicle
// interaction (PlayerInteractionsManager) implements it and registers itself
// while it lives; with none registered the hero is always on foot and never
// walks to a vehicle.
#include <cstdint>

#include "core/RegisteredService.h"
#include "engine/math/Vec3.h"

class HitEntity;

class IPlayerInteractions : public RegisteredService<IPlayerInteractions> {
 public:
  virtual ~IPlayerInteractions() = default;
  virtual bool IsInVehicle() const = 0;
  // The vehicle last chosen (LastDrivableVehicle); false when none.
  virtual bool HasTargetVehicle() const = 0;
  virtual vg::Vec3 TargetVehiclePosition() const = 0;
  virtual float TargetVehicleSpeed() const = 0;
  virtual bool InteractionAllowed() const = 0;
  // The door of the target vehicle is blocked by something on these layers.
  virtual bool IsDoorBlocked(uint32_t blockedLayerMask) const = 0;
  virtual void InteractionWithVehicle() = 0;
  // The navigation obstacles of the target vehicle go away.
  virtual void RemoveObstacles() = 0;
  // The hero's seat status while driving, else null.
  virtual HitEntity* DriverStatus() = 0;
  // Leaves the vehicle at once, without walking or animation (a hero model swap;
  // isTransformer for the car-robot, which leaves the hero where it is).
  virtual void InstantExitVehicle(bool isTransformer) = 0;
  // The hero died inside: out of the vehicle, a final ragdoll, then the death is
  // reported. Nothing by default, for the stand-ins that never seat the hero.
  virtual void DieInCar() {}
  // Shows or hides the get-in and get-out buttons (wait: after the usual delay).
  virtual void SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait) {}
};
