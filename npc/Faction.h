#pragma once
// The sides of the city's fights and how two sides stand to each other. Every
// damageable thing names its side; the factions manager answers the rest.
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

enum class Relations : int32_t { Friendly = 0, Neutral = 1, Hostile = 2 };

// A stored or configured number names a faction.
constexpr bool IsKnownFaction(int32_t value) {
  return value >= static_cast<int32_t>(Faction::NoneFaction) &&
         value <= static_cast<int32_t>(Faction::BossMafia);
}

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

VG_ENUM(Game::Factions::Relations, {"Friendly", Game::Factions::Relations::Friendly},
        {"Neutral", Game::Factions::Relations::Neutral},
        {"Hostile", Game::Factions::Relations::Hostile})
