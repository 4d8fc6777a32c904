#pragma once
// The super-power slots as the equipment applier and the shop see them. The
// ability slots implement it and register themselves while they live; with
// none registered no power is held, added or removed.
#include "core/RegisteredService.h"

class GameItemAbility;
class GameItemSkin;

class IAbilityLoadout : public RegisteredService<IAbilityLoadout> {
 public:
  virtual ~IAbilityLoadout() = default;
  // Reads the stored power slots, then turns the held powers on.
  virtual void LoadAbilities() = 0;
  virtual void EnableEbilities() = 0;
  virtual bool IsAbilityAdded(const GameItemAbility& ability) const = 0;
  virtual void AddAbility(GameItemAbility& ability, int slotIndex) = 0;
  virtual void RemoveAbility(GameItemAbility& ability) = 0;
  // Whether taking the power off may take this costume off too.
  virtual bool SkinCanBeRemoved(const GameItemSkin& skin) const = 0;
};
