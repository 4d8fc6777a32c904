#pragma once
// How two factions other than the hero stand to each other; one record
// describes the unordered pair.
#include "npc/Faction.h"

namespace Game::Factions {

struct NpcRelations {
  Faction FirstFaction = Faction::NoneFaction;
  Faction SecondFaction = Faction::NoneFaction;
  Relations TheirRelations = Relations::Neutral;

  bool Describes(Faction a, Faction b) const {
    return (FirstFaction == a && SecondFaction == b) || (FirstFaction == b && SecondFaction == a);
  }
};

}  // namespace Game::Factions
