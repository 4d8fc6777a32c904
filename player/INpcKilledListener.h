#pragma once
// Where a death is reported to quests and achievements: the game-event hub
// implements it and registers itself while it lives; with none registered the
// death reaches no quest.
#include "core/RegisteredService.h"
#include "engine/math/Vec3.h"
#include "player/Faction.h"

class HitEntity;

class INpcKilledListener : public RegisteredService<INpcKilledListener> {
 public:
  virtual ~INpcKilledListener() = default;
  // killer is the last hit's owner, null when none.
  virtual void NpcKilledEvent(vg::Vec3 position, Game::Factions::Faction faction, HitEntity& victim,
                              HitEntity* killer) = 0;
};
