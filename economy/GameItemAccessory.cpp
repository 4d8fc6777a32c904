/*
 * Extends the skin kind with a model template, which identifies the item in parameter matching and
 * is required by the data check, as is at least one occupied slot.
 */
#include "economy/GameItemAccessory.h"

#include "engine/core/Reflect.h"

void GameItemAccessory::describe(vg::TypeBuilder<GameItemAccessory>& b) {
  b.inherit<GameItemSkin>();
  b.field("ModelPrefab", &GameItemAccessory::ModelPrefab);
}
VG_REGISTER(GameItemAccessory, "GameItemAccessory")

bool GameItemAccessory::SameParametrWithOther(const std::vector<std::any>& parametrs) const {
  if (parametrs.size() != 1) return false;
  // The pointer form of any_cast gives null for another type instead of throwing, and the
  // empty-name test stops two unset models from matching.
  const auto* t = std::any_cast<vg::TemplateRef>(&parametrs[0]);
  return t && !t->name.empty() && t->name == ModelPrefab.name;
}

void GameItemAccessory::CheckKindData(const UpgradeList& rows,
                                      std::vector<std::string>& problems) const {
  GameItemSkin::CheckKindData(rows, problems);
  RequireTemplate("ModelPrefab", ModelPrefab.name, problems);
  if (OccupiedSlots.empty()) AddProblem(problems, "no OccupiedSlots");
}
