#pragma once
// The factions code owns the sides now; this name stays for the many includes.
#include "npc/Faction.h"
