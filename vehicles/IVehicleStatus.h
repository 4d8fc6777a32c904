#pragma once
// A vehicle's health, as the vehicle body and its controller see it. The
// vehicle status implements it on an object under the vehicle; a vehicle
// without one is indestructible: hits go nowhere and nothing tints the camera.
#include "engine/math/Vec3.h"
#include "player/DamageType.h"
#include "player/Faction.h"

class HitEntity;
namespace vg {
class Collider;
}

class IVehicleStatus {
 public:
  virtual ~IVehicleStatus() = default;
  // Called on each take of the vehicle; refill false keeps the damage so far.
  virtual void InitializeStatus(bool setUpHealth) = 0;
  virtual void HitVehicle(DamageType damageType, HitEntity* owner, float damage, vg::Vec3 hitPos,
                          vg::Vec3 hitVector, float defenceReduction) = 0;
  virtual void SetCameraIgnoreCollision(bool ignore) = 0;
  virtual void SetFaction(Game::Factions::Faction faction) = 0;
  virtual bool IsArmoredVehicle() const = 0;
  // The body collider whose bounds give the inertia box; null for none.
  virtual vg::Collider* InertiaCollider() = 0;
};
