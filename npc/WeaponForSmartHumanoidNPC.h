#pragma once
// The pooled weapon case of a fighting NPC: the weapons it may hold sit under
// two hand placeholders that the case hangs on the model's hands while a body
// uses it. Guns get a reserve that lasts a life and comes back with the case.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vg {
class SceneObject;
}
class BaseNPC;
class SmartHumanoidWeaponController;
class Weapon;

class WeaponForSmartHumanoidNPC : public vg::Component {
  VG_TYPE(WeaponForSmartHumanoidNPC)
 public:
  vg::Ref<vg::SceneObject> RightHandWeaponPlaceholder;
  vg::Ref<vg::SceneObject> LeftHandWeaponPlaceholder;

  static constexpr int InfinityCartridgeCount = 50000;

  void Init(BaseNPC& npc, SmartHumanoidWeaponController& controller);
  void DeInit();

  const std::vector<vg::Ref<Weapon>>& WeaponsInCase() const { return weaponsInCase; }

 private:
  void FindWeapons();

  std::vector<vg::Ref<Weapon>> weaponsInCase;
  std::vector<int> weaponsStartAmmo;
  bool weaponsFound = false;
  vg::Ref<SmartHumanoidWeaponController> currentWeaponController;
};
