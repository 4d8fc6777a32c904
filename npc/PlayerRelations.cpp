/*
 * Turns a signed standing into a relation or a star count, and a relation back into a standing
 * that reads as that same relation.
 */
#include "npc/PlayerRelations.h"

#include <algorithm>
#include <cmath>

namespace Game::Factions {

Relations PlayerRelations::CurrentRelations() const {
  if (RelationValue <= HostileRelationsTreshold) return Relations::Hostile;
  if (RelationValue < FriendlyRelationsTreshold) return Relations::Neutral;
  return Relations::Friendly;
}

void PlayerRelations::SetCurrentRelations(Relations relations) {
  switch (relations) {
    case Relations::Friendly:
      RelationValue = FriendlyRelationsTreshold;
      break;
    case Relations::Neutral:
      RelationValue = 0.0f;
      break;
    case Relations::Hostile:
      RelationValue = HostileRelationsTreshold;
      break;
  }
}

// Fractions are cut: -5 gives 5 / 2 = 2.5, so 2 stars.
int PlayerRelations::Stars(float relationValue) {
  return static_cast<int>(std::trunc(std::max(0.0f, -relationValue) / OneStarWeight));
}

}  // namespace Game::Factions
