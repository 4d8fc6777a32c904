/*
 * Identifies a hero-changing power-up by the name of its model template and has that template
 * checked with the catalogue.
 */
#include "economy/GameItemPlayerChanger.h"

#include "engine/core/Reflect.h"

void GameItemPlayerChanger::describe(vg::TypeBuilder<GameItemPlayerChanger>& b) {
  b.inherit<GameItemPowerUp>();
  b.field("NewPlayerPrefab", &GameItemPlayerChanger::NewPlayerPrefab);
  b.field("ModelSizeVector", &GameItemPlayerChanger::ModelSizeVector);
}
VG_REGISTER(GameItemPlayerChanger, "GameItemPlayerChanger")

bool GameItemPlayerChanger::SameParametrWithOther(const std::vector<std::any>& parametrs) const {
  if (parametrs.size() != 1) return false;
  const auto* t = std::any_cast<vg::TemplateRef>(&parametrs[0]);
  // Two separate references match when their names agree. The empty test keeps an unset parameter
  // from matching an item whose template is unset.
  return t && !t->name.empty() && t->name == NewPlayerPrefab.name;
}

void GameItemPlayerChanger::CheckKindData(const UpgradeList&,
                                          std::vector<std::string>& problems) const {
  RequireTemplate("NewPlayerPrefab", NewPlayerPrefab.name, problems);
}
