#pragma once
// Clothes: dress the body parts of their slots in their shape and colours.
#include "economy/GameItemSkin.h"
#include "engine/math/Color.h"
class GameItemAccessory;

class GameItemClothes : public GameItemSkin {
  VG_TYPE(GameItemClothes)
 public:
  std::vector<vg::Color> SkinMaterials;  // one colour per dressed part, the last repeats
  std::string SkinMesh;  // a primitive shape ("Box", "Capsule", ...); empty keeps the body's
  std::vector<vg::Ref<GameItemAccessory>> RelatedAccesories;
  bool HideByDefault = false;

  bool MatchesType(ItemsTypes type) const override { return type == ItemsTypes::Clothes; }

 protected:
  void CheckKindData(const UpgradeList& rows, std::vector<std::string>& problems) const override;
};
