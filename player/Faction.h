#pragma once
// The sides of the city's fights. Kept here until the factions code takes it
// over; every damageable thing names its side with it.
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Game::Factions {
enum class Faction : int32_t {
  NoneFaction = 0,
  Player = 1,
  Civilian = 2,
  Gang = 3,
  Police = 4,
  Military = 5,
  Rednecks = 6,
  Mafia = 7,
  Yakuza = 8,
  Transformer = 9,
  BossMafia = 10,
};
}  // namespace Game::Factions

VG_ENUM(Game::Factions::Faction, {"NoneFaction", Game::Factions::Faction::NoneFaction},
        {"Player", Game::Factions::Faction::Player},
        {"Civilian", Game::Factions::Faction::Civilian}, {"Gang", Game::Factions::Faction::Gang},
        {"Police", Game::Factions::Faction::Police},
        {"Military", Game::Factions::Faction::Military},
        {"Rednecks", Game::Factions::Faction::Rednecks}, {"Mafia", Game::Factions::Faction::Mafia},
        {"Yakuza", Game::Factions::Faction::Yakuza},
        {"Transformer", Game::Factions::Faction::Transformer},
        {"BossMafia", Game::Factions::Faction::BossMafia})
