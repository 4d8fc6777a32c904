#pragma once
// An enterable vehicle as the hero's proximity sensor and the hero's vehicle
// entry see it. The drivable vehicle implements it on its root object and its
// users reach it through getComponentInParent. Every operation has a default
// that means "not there" (no door points, no seat skeleton, no radio...), so a
// vehicle only answers what it has; speeds are m/s along its forward axis.
#include <cstdint>
#include <string>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "vehicles/VehicleType.h"

namespace vg {
class SceneObject;
}
class HitEntity;
class Player;

class IDrivableVehicle {
 public:
  virtual ~IDrivableVehicle() = default;

  // What it is.
  virtual Game::Vehicle::VehicleType GetVehicleType() const {
    return Game::Vehicle::VehicleType::None;
  }
  // The vehicle's root object (its position is the vehicle's); null: not a live vehicle.
  virtual vg::SceneObject* VehicleObject() { return nullptr; }
  // The name of its kind in the vehicle list, for the message feed.
  virtual std::string VehicleName() const { return {}; }
  // Forward speed in m/s (what the exit speeds are compared with).
  virtual float CurrentSpeed() const { return 0.0f; }
  virtual vg::Vec3 Velocity() const { return vg::Vec3::zero(); }

  // Entry rule: free seat, unlocked door, not sunk, not too fast.
  virtual bool IsAbleToEnter() const { return false; }
  virtual bool HasEnterAnimation() const { return false; }
  virtual bool HasExitAnimation() const { return false; }
  // The vehicle poses the hero itself (tank, mech): no get-in trigger, no bending.
  virtual bool IsControlsPlayerAnimations() const { return false; }
  virtual bool HasRadio() const { return false; }
  virtual bool DeepInWater() const { return false; }
  virtual bool IsGrounded() const { return true; }  // a helicopter standing on something
  virtual bool InWater() const { return false; }    // a helicopter floating
  virtual bool DriverIsVulnerable() const { return true; }
  virtual float ToSitPositionLerpTic() const { return 0.2f; }

  // Door points (0 and 1 the doors, 3 the forced-entry seat point); null when
  // the vehicle has no such point.
  virtual vg::SceneObject* EnterFromPosition(int index) {
    (void)index;
    return nullptr;
  }
  virtual vg::SceneObject* JumpOutPosition() { return nullptr; }
  // The seat skeleton's root (holding "metarig"/"hips"); null: no bending.
  virtual vg::SceneObject* PlayerSkeleton() { return nullptr; }
  virtual vg::Vec3 PlayerDriverStatusPosition() const { return vg::Vec3::zero(); }
  virtual vg::Vec3 PlayerDriverStatusRotation() const { return vg::Vec3::zero(); }  // Euler

  // Doors.
  virtual bool PointOnTheLeft(vg::Vec3 point) const {
    (void)point;
    return true;
  }
  virtual vg::Vec3 GetExitPosition(bool left) {
    (void)left;
    return vg::Vec3::zero();
  }
  // Whether the door is blocked by something on the mask's layers; offset is
  // where, from the vehicle's position, the hero can still get out then
  // (beside or above the vehicle).
  virtual bool IsDoorBlockedOffset(uint32_t layerMask, vg::Vec3& offset) {
    (void)layerMask;
    offset = vg::Vec3::zero();
    return false;
  }
  // The driving controller lets the driver out now (false counts as a crash).
  virtual bool EnabledToExit() const { return true; }
  virtual void AnimateController() {}
  virtual bool AnimateGetInOut() const { return false; }
  virtual void SetAnimateGetInOut(bool on) { (void)on; }

  // Driving.
  virtual void Drive(Player& driver) { (void)driver; }
  virtual void GetOut() {}
  virtual void ResetDriver() {}
  virtual void StopVehicle(bool inMoment) { (void)inMoment; }
  // A bike lying or leaning is stood up before the hero walks to it.
  virtual void PrepareForEntry() {}
  // A motorbike thrown off at speed is free to fall over.
  virtual void ReleaseRotationConstraints() {}

  // Navigation obstacle while the hero walks around it; false: refused.
  virtual bool AddObstacle() { return false; }
  virtual void RemoveObstacle() {}

  // The seat status that takes hits for the driver.
  virtual HitEntity* CurrentDriver() { return nullptr; }
  virtual void SetCurrentDriver(HitEntity* driver) { (void)driver; }
  virtual void OnDriverStatusDamageEvent(float damage, HitEntity* owner) {
    (void)damage;
    (void)owner;
  }
  // A seated NPC figure that is alive; thrown out when the hero takes the seat.
  virtual bool HasLiveDummyDriver() const { return false; }
  virtual void ThrowOutDummyDriver(bool forceEnter, Player& hero, bool isMotorbike) {
    (void)forceEnter;
    (void)hero;
    (void)isMotorbike;
  }
};
