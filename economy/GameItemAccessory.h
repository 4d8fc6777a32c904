#pragma once
// An accessory: a model hung on a body placeholder.
#include "economy/GameItemSkin.h"
#include "engine/core/TemplateRef.h"

class GameItemAccessory : public GameItemSkin {
  VG_TYPE(GameItemAccessory)
 public:
  vg::TemplateRef ModelPrefab;

  // [TemplateRef]: this item's model.
  bool SameParametrWithOther(const std::vector<std::any>& parametrs) const override;
  bool MatchesType(ItemsTypes type) const override { return type == ItemsTypes::Accessory; }

 protected:
  void CheckKindData(const UpgradeList& rows, std::vector<std::string>& problems) const override;
};
