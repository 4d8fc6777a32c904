/*
 * Groups several items into one, matched by the identity of its list and checked for gaps.
 */
#include "economy/GameItemPack.h"

#include "engine/core/Reflect.h"

void GameItemPack::describe(vg::TypeBuilder<GameItemPack>& b) {
  b.inherit<GameItem>();
  b.field("PackedItems", &GameItemPack::PackedItems);
}
VG_REGISTER(GameItemPack, "GameItemPack")

bool GameItemPack::SameParametrWithOther(const std::vector<std::any>& parametrs) const {
  if (parametrs.size() != 1) return false;
  // The cast gives null unless the parameter holds exactly this pointer type; a pointer to a
  // non-const vector fails too.
  const auto* list = std::any_cast<const std::vector<vg::Ref<GameItem>>*>(&parametrs[0]);
  // Compares addresses, so an equal copy of the list does not match.
  return list && *list == &PackedItems;
}

void GameItemPack::CheckKindData(const UpgradeList&, std::vector<std::string>& problems) const {
  if (PackedItems.empty()) AddProblem(problems, "no PackedItems");
  for (const auto& item : PackedItems)
    if (!item) AddProblem(problems, "a packed item is missing");
}
