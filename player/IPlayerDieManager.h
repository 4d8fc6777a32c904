#pragma once
// The hero's death flow and the ragdoll chosen by the kind of the last hit.
// PlayerDieManager implements it and registers itself while it lives; with
// none registered a final ragdoll is the body's own Ragdoll template and the
// hero simply stays dead until reset.
#include "core/RegisteredService.h"
#include "player/DamageType.h"

namespace vg {
class SceneObject;
}
class Player;

class IPlayerDieManager : public RegisteredService<IPlayerDieManager> {
 public:
  virtual ~IPlayerDieManager() = default;
  // A ragdoll template for a death by that kind of damage; null: the body's own.
  virtual vg::SceneObject* GetSpecificRagdoll(DamageType lastDamageType) = 0;
  // The hero died on foot (the humanoid death already ran) or inside a vehicle.
  virtual void PlayerDied(Player& player, bool inVehicle) = 0;
};
