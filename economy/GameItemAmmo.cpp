/*
 * Matches an ammunition item by its AmmoTypes value and requires its prefab template in the data
 * check.
 */
#include "economy/GameItemAmmo.h"

#include "engine/core/Reflect.h"

void GameItemAmmo::describe(vg::TypeBuilder<GameItemAmmo>& b) {
  b.inherit<GameItem>();
  b.field("AmmoType", &GameItemAmmo::AmmoType);
  b.field("ammoPrefab", &GameItemAmmo::ammoPrefab);
}
VG_REGISTER(GameItemAmmo, "GameItemAmmo")

bool GameItemAmmo::SameParametrWithOther(const std::vector<std::any>& parametrs) const {
  if (parametrs.size() != 1) return false;
  // any_cast needs the exact type, so the same value passed as a plain int does not match.
  const auto* t = std::any_cast<AmmoTypes>(&parametrs[0]);
  return t && *t == AmmoType;
}

void GameItemAmmo::CheckKindData(const UpgradeList&, std::vector<std::string>& problems) const {
  RequireTemplate("ammoPrefab", ammoPrefab.name, problems);
}
