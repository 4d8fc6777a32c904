#pragma once
// Keeps the hero wanted by the police for as long as a chase in a test lasts.
#include "engine/core/Time.h"
#include "npc/FactionsManager.h"

namespace e2e {

// At least one star, and no cooling: the police forget only 20 s after the last crime, so a
// fresh one every few seconds (its standing given back) keeps their attention. Pushing the
// standing down alone races the cooling: a police car out of view can be sent home between
// two calls.
inline void StayWanted() {
  using Game::Factions::Faction;
  Game::Factions::FactionsManager& factions = Game::Factions::FactionsManager::Instance();
  if (vg::Time::time() > factions.LastCrimeTime() + 5.0f) {
    factions.CommitedACrime();
    factions.ChangePlayerRelations(Faction::Police, 1.0f);
    factions.ChangeFriendlyFactionsRelation(Faction::Police, 1.0f);
  }
  const float r = factions.GetPlayerRelationsValue(Faction::Police);
  if (r > -2.0f) factions.ChangePlayerRelations(Faction::Police, -2.0f - r);
}

}  // namespace e2e
