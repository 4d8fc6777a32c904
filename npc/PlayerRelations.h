#pragma once
// The hero's standing with one faction, a signed number: at or below -10 the
// faction is hostile, at or above 10 friendly, neutral in between.
#include "npc/Faction.h"

namespace Game::Factions {

struct PlayerRelations {
  static constexpr float HostileRelationsTreshold = -10.0f;
  static constexpr float FriendlyRelationsTreshold = 10.0f;
  static constexpr float OneStarWeight = 2.0f;  // police standing points per star

  Faction NpcFaction = Faction::NoneFaction;
  float RelationValue = 0.0f;

  Relations CurrentRelations() const;
  // Friendly 10, Neutral 0, Hostile -10; any other number leaves the value.
  void SetCurrentRelations(Relations relations);
  // No clamp: standings may go past either threshold.
  void ChangeRelationValue(float delta) { RelationValue += delta; }

  // Police attention shown for a standing: one star per 2 points below zero;
  // a positive standing shows none.
  static int Stars(float relationValue);
};

}  // namespace Game::Factions
