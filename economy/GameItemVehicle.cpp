/*
 * Identifies a garage vehicle by the name of its template and has that template checked with the
 * catalogue.
 */
#include "economy/GameItemVehicle.h"

#include "engine/core/Reflect.h"

void GameItemVehicle::describe(vg::TypeBuilder<GameItemVehicle>& b) {
  b.inherit<GameItem>();
  b.field("VehiclePrefab", &GameItemVehicle::VehiclePrefab);
}
VG_REGISTER(GameItemVehicle, "GameItemVehicle")

bool GameItemVehicle::SameParametrWithOther(const std::vector<std::any>& parametrs) const {
  if (parametrs.size() != 1) return false;
  const auto* t = std::any_cast<vg::TemplateRef>(&parametrs[0]);
  // Names decide, not object identity; an empty name is refused so that two unset templates do not
  // match.
  return t && !t->name.empty() && t->name == VehiclePrefab.name;
}

void GameItemVehicle::CheckKindData(const UpgradeList&, std::vector<std::string>& problems) const {
  RequireTemplate("VehiclePrefab", VehiclePrefab.name, problems);
}
