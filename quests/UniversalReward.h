#pragma once
// What a finished quest or achievement pays: money (or gems), experience, an
// item and changes of the factions' respect.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "npc/Faction.h"

struct FactionRelationReward {
  VG_TYPE(FactionRelationReward)
 public:
  Game::Factions::Faction Faction = Game::Factions::Faction::Civilian;
  float ChangeRelationValue = 0.0f;  // a delta
};

struct UniversalReward {
  VG_TYPE(UniversalReward)
 public:
  int ExperienceReward = 0;
  int MoneyReward = 0;
  bool RewardInGems = false;  // the money amount is paid in gems
  int ItemRewardID = 0;       // an item of the registry, 0 for none
  std::vector<FactionRelationReward> RelationRewards;

  void GiveReward() const;
  bool IsHaveReward() const;

  // "100" or, from VIP level 1, "100 + 20": the amount and its VIP bonus.
  static std::string AmountText(int amount, float vipMultipler, int vipLevel);
  static bool HeroIsTransformer();
};
