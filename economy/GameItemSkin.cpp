/*
 * Describes what a worn item occupies, grants and boosts, and reports boosted stats that the
 * upgrade table lacks.
 */
#include "economy/GameItemSkin.h"

#include "economy/GameItemAbility.h"
#include "economy/UpgradeList.h"
#include "engine/core/Reflect.h"

void GameItemSkin::describe(vg::TypeBuilder<GameItemSkin>& b) {
  b.inherit<GameItem>();
  b.field("OccupiedSlots", &GameItemSkin::OccupiedSlots);
  b.field("RelatedAbilitys", &GameItemSkin::RelatedAbilitys);
  b.field("StatAttributes", &GameItemSkin::StatAttributes);
}
VG_REGISTER(GameItemSkin, "GameItemSkin")

void GameItemSkin::CheckKindData(const UpgradeList& rows, std::vector<std::string>& problems) const {
  // Goes on after a failure, so each missing stat is listed; an item without attributes passes.
  for (const StatAttribute& a : StatAttributes) {
    if (rows.GetStatMas(a.StatType())) continue;
    // A value without a registered name is printed as its number, so the message still identifies
    // it.
    auto name = vg::enumName(a.StatType());
    AddProblem(problems, "stat " + (name ? std::string(*name) : std::to_string(static_cast<int>(a.StatType()))) +
                       " has no row in the upgrade table");
  }
}
