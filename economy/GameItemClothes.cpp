/*
 * Describes the clothes fields to the reflection system and adds the clothing checks to those
 * inherited from GameItemSkin.
 */
#include "economy/GameItemClothes.h"

#include <algorithm>
#include <array>

#include "economy/GameItemAccessory.h"

#include "engine/core/Reflect.h"

void GameItemClothes::describe(vg::TypeBuilder<GameItemClothes>& b) {
  b.inherit<GameItemSkin>();
  b.field("SkinMaterials", &GameItemClothes::SkinMaterials);
  b.field("SkinMesh", &GameItemClothes::SkinMesh);
  b.field("RelatedAccesories", &GameItemClothes::RelatedAccesories);
  b.field("HideByDefault", &GameItemClothes::HideByDefault);
}
VG_REGISTER(GameItemClothes, "GameItemClothes")

void GameItemClothes::CheckKindData(const UpgradeList& rows,
                                    std::vector<std::string>& problems) const {
  // The override replaces the base check, so this call is what keeps boosted stats tested against
  // the upgrade table.
  GameItemSkin::CheckKindData(rows, problems);
  static const std::array<const char*, 6> shapes = {"Box", "Sphere", "Capsule", "Cylinder",
                                                     "Plane", "Quad"};
  // An empty mesh passes. The comparison is exact: "Box" is accepted, "box" is reported.
  if (!SkinMesh.empty() &&
      std::find(shapes.begin(), shapes.end(), SkinMesh) == shapes.end())
    AddProblem(problems, "model \"" + SkinMesh + "\" is missing (expected a primitive shape)");
  if (OccupiedSlots.empty()) AddProblem(problems, "no OccupiedSlots");
}
