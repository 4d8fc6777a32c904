#pragma once
// A weapon for sale; its template scales the shop's weapon bars.
#include "economy/GameItem.h"
#include "engine/core/TemplateRef.h"

class GameItemWeapon : public GameItem {
  VG_TYPE(GameItemWeapon)
 public:
  vg::TemplateRef Weapon;  // a template holding a Weapon component

  static constexpr float DamageCap = 300.0f;
  // Over every weapon item initialised in this process.
  inline static float maxDamage = 0.0f;
  inline static float minAttackDelay = 0.0f;

  void Init() override;
  // [TemplateRef]: this item's weapon template.
  bool SameParametrWithOther(const std::vector<std::any>& parametrs) const override;
  bool MatchesType(ItemsTypes type) const override { return type == ItemsTypes::Weapon; }

 protected:
  void CheckKindData(const UpgradeList& rows, std::vector<std::string>& problems) const override;
};
