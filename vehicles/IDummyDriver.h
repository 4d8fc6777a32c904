#pragma once
// The seated AI figure of a vehicle, as the vehicle and the traffic spawner
// see it. The seated figure (DummyDriver) implements it on its pooled object.
#include "engine/math/Vec3.h"

class HitEntity;
class Player;
namespace vg {
class SceneObject;
}
namespace Game::Vehicle {
class DrivableVehicle;
}

class IDummyDriver {
 public:
  virtual ~IDummyDriver() = default;
  virtual vg::SceneObject& DriverObject() = 0;
  // Seats the figure in vehicle (the traffic spawner, after placing the figure at
  // the vehicle's TrafficDriverPosition).
  virtual void InitDriver(Game::Vehicle::DrivableVehicle& vehicle) = 0;
  // A seated model exists.
  virtual bool HaveDriver() const = 0;
  // The figure's damageable seat.
  virtual HitEntity* GetDriverStatus() = 0;
  // Thrown out as a ragdoll that drowns (no disturber, no wake-up).
  virtual void DropRagdollInWater(float waterDepth) = 0;
  // Pulled out of the seat for the hero (forceEnter: dragged out by him).
  virtual void ThrowOut(bool forceEnter, Player& hero, bool isMotorbike) = 0;
};
