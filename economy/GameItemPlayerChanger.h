#pragma once
// A power-up that swaps the hero's model for a while.
#include "economy/GameItemPowerUp.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Vec3.h"

class GameItemPlayerChanger : public GameItemPowerUp {
  VG_TYPE(GameItemPlayerChanger)
 public:
  vg::TemplateRef NewPlayerPrefab;
  vg::Vec3 ModelSizeVector{1, 1, 1};

  // [TemplateRef]: this item's model.
  bool SameParametrWithOther(const std::vector<std::any>& parametrs) const override;

 protected:
  void CheckKindData(const UpgradeList& rows, std::vector<std::string>& problems) const override;
};
