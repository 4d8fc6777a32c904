#pragma once
// An enterable vehicle as the hero's proximity sensor and the hero's vehicle
// entry see it. The drivable vehicle implements it on its root object and its
// users reach it through getComponentInParent. Every operation has a default
// that means "not there" (no door points, no seat skeleton, no radio...), so a
// vehicle only answers what it has; speeds are m/s along its forward axis.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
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

  // What it is. Names differ from the vehicle's data fields on purpose (a
  // vehicle keeps DeepInWater, CurrentDriver... as fields).
  virtual Game::Vehicle::VehicleType GetVehicleType() const {
    return Game::Vehicle::VehicleType::None;
  }
  // The vehicle's root object (its position is the vehicle's); null: not a live vehicle.
  virtual vg::SceneObject* VehicleObject() {
    auto* self = dynamic_cast<vg::Component*>(this);
    return self ? &self->object() : nullptr;
  }
  // The name of its kind in the vehicle list, for the message feed.
  virtual std::string VehicleName() const { return {}; }
  // Speed in m/s (what the exit speeds are compared with).
  virtual float SpeedMs() { return 0.0f; }
  virtual vg::Vec3 Velocity() const { return vg::Vec3::zero(); }

  // Entry rule: free seat, unlocked door, not sunk, not too fast.
  virtual bool IsAbleToEnter() { return false; }
  virtual bool HasEnterAnimation() const { return false; }
  virtual bool HasExitAnimation() const { return false; }
  // The vehicle poses the hero itself (tank, mech): no get-in trigger, no bending.
  virtual bool IsControlsPlayerAnimations() const { return false; }
  virtual bool VehicleHasRadio() const { return false; }
  virtual bool IsDeepInWater() const { return false; }
  virtual bool IsGrounded() const { return true; }  // a helicopter standing on something
  virtual bool InWater() const { return false; }    // a helicopter floating
  virtual bool IsDriverVulnerable() const { return true; }
  virtual float SitPositionLerpTic() const { return 0.2f; }

  // Door points (0 and 1 the doors, 3 the forced-entry seat point); null when
  // the vehicle has no such point.
  virtual vg::SceneObject* EnterFromPosition(int index) {
    (void)index;
    return nullptr;
  }
  virtual vg::SceneObject* GetJumpOutPosition() { return nullptr; }
  // The seat skeleton's root (holding "metarig"/"hips"); null: no bending.
  virtual vg::SceneObject* GetPlayerSkeleton() { return nullptr; }
  // Where the hero's seat status sits, local to the vehicle (rotation in Euler degrees).
  virtual vg::Vec3 GetDriverStatusPosition() const { return vg::Vec3::zero(); }
  virtual vg::Vec3 GetDriverStatusRotation() const { return vg::Vec3::zero(); }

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
  virtual bool IsDoorBlockedOffset(uint32_t layerMask, vg::SceneObject* driver, vg::Vec3& offset,
                                   bool horizontalCheckOnly) {
    (void)layerMask;
    (void)driver;
    (void)horizontalCheckOnly;
    offset = vg::Vec3::zero();
    return false;
  }
  // The driving controller lets the driver out now (false counts as a crash).
  virtual bool EnabledToExit() const { return true; }
  virtual void AnimateController() {}
  virtual void SetAnimateGetInOut(bool on) { (void)on; }

  // Driving.
  virtual void Drive(Player* driver) { (void)driver; }
  virtual void GetOut() {}
  virtual void ResetDriver() {}
  // Stops it at once.
  virtual void StopVehicle() {}
  // A bike lying or leaning is stood up before the hero walks to it.
  virtual void PrepareForEntry() {}
  // A motorbike thrown off at speed is free to fall over.
  virtual void ReleaseRotationConstraints() {}

  // Navigation obstacle while the hero walks around it; false: refused.
  virtual bool AddObstacle() { return false; }
  virtual void RemoveObstacle() {}

  // The seat status that takes hits for the driver.
  virtual HitEntity* GetCurrentDriver() { return nullptr; }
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
