#pragma once
// The seated AI figure of a vehicle, as the vehicle sees it. The seated-figure
// component implements it on its pooled object; until then no vehicle has one.
#include "engine/math/Vec3.h"

class HitEntity;
class Player;
namespace vg {
class SceneObject;
}

class IDummyDriver {
 public:
  virtual ~IDummyDriver() = default;
  virtual vg::SceneObject& DriverObject() = 0;
  // The figure's damageable seat.
  virtual HitEntity* GetDriverStatus() = 0;
  // Thrown out as a ragdoll that drowns (no disturber, no wake-up).
  virtual void DropRagdollInWater(float waterDepth) = 0;
  // Pulled out of the seat for the hero (forceEnter: dragged out by him).
  virtual void ThrowOut(bool forceEnter, Player& hero, bool isMotorbike) = 0;
};
