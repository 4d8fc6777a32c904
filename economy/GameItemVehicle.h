#pragma once
// A vehicle for the garage; its template scales the shop's vehicle bars.
#include "economy/GameItem.h"
#include "engine/core/TemplateRef.h"

class GameItemVehicle : public GameItem {
  VG_TYPE(GameItemVehicle)
 public:
  vg::TemplateRef VehiclePrefab;

  inline static float maxSpeed = 0.0f;
  inline static float maxAcceleration = 0.0f;

  // The garage reads the template's speed and acceleration once it is in the game.
  void Init() override {}
  // [TemplateRef]: this item's vehicle template.
  bool SameParametrWithOther(const std::vector<std::any>& parametrs) const override;
  bool MatchesType(ItemsTypes type) const override { return type == ItemsTypes::Vehicle; }

 protected:
  void CheckKindData(const UpgradeList& rows, std::vector<std::string>& problems) const override;
};
