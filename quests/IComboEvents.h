#pragma once
// Kill combos as quests see them: the combo events and the combo meter. The
// combo manager implements it and registers itself while it lives; with none
// registered a combo task cannot run and its quest is held back.
#include <string>

#include "core/RegisteredService.h"
#include "engine/core/Event.h"

struct ComboInfo {
  int ComboMultiplier = 0;
  int Weapon = -2;  // the weapon's name id; -2 any
  std::string WeaponName;
};

class IComboEvents : public RegisteredService<IComboEvents> {
 public:
  virtual ~IComboEvents() = default;
  virtual vg::Event<const ComboInfo&>& WeaponComboEvent() = 0;
  virtual vg::Event<const ComboInfo&>& OverallComboEvent() = 0;
  // An empty weapon text turns the meter off.
  virtual void ShowComboMeter(int multiplier, const std::string& weaponText) = 0;
};
