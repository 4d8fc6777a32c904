/*
 * Registers weapon items, matches them by template name and folds each one's damage and delay into
 * extremes shared by the whole class.
 */
#include "economy/GameItemWeapon.h"

#include <algorithm>

#include "combat/Weapon.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Reflect.h"

void GameItemWeapon::describe(vg::TypeBuilder<GameItemWeapon>& b) {
  b.inherit<GameItem>();
  b.field("Weapon", &GameItemWeapon::Weapon);
}
VG_REGISTER(GameItemWeapon, "GameItemWeapon")

void GameItemWeapon::Init() {
  vg::SceneObject* prototype = Weapon.get();
  // The leading :: is needed because the field named Weapon hides the component class here.
  const ::Weapon* weapon = prototype ? prototype->getComponentInChildren<::Weapon>(true) : nullptr;
  if (!weapon) return;
  // The cap limits the shared maximum, not the weapon: damages of 120 and 450 leave maxDamage at
  // 300.
  maxDamage = std::min(std::max(maxDamage, weapon->Damage), DamageCap);
  // Zero stands for "nothing recorded yet"; without this case std::min would keep 0 for positive
  // delays. Delays of 0.5 and then 0.2 give 0.2.
  minAttackDelay =
      minAttackDelay == 0.0f ? weapon->AttackDelay : std::min(minAttackDelay, weapon->AttackDelay);
}

bool GameItemWeapon::SameParametrWithOther(const std::vector<std::any>& parametrs) const {
  if (parametrs.size() != 1) return false;
  const auto* t = std::any_cast<vg::TemplateRef>(&parametrs[0]);
  return t && !t->name.empty() && t->name == Weapon.name;
}

void GameItemWeapon::CheckKindData(const UpgradeList&, std::vector<std::string>& problems) const {
  RequireTemplate("Weapon", Weapon.name, problems);
}
