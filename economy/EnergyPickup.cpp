/*
 * Posts the amount to the feed, adds it to the hero's stamina and finishes through the base class.
 * The base call runs even when there is no hero or stats to credit.
 */
#include "economy/EnergyPickup.h"

#include <cmath>
#include <cstdio>

#include "core/IInGameLog.h"
#include "economy/StatsManager.h"
#include "engine/core/Reflect.h"
#include "player/Player.h"

void EnergyPickup::describe(vg::TypeBuilder<EnergyPickup>& b) {
  b.inherit<PickUp>();
  b.field("enegryCountInPickUp", &EnergyPickup::enegryCountInPickUp);
}
VG_REGISTER(EnergyPickup, "EnergyPickup")

void EnergyPickup::TakePickUp() {
  if (IInGameLog* feed = IInGameLog::Current()) {
    char text[32];
    // The %g format drops trailing zeros: 35.0f shows as 35 and 12.5f as 12.5.
    std::snprintf(text, sizeof text, "%g", enegryCountInPickUp);
    feed->RegisterNewMessage(MessageType::Enegry, text);
  }
  Player* hero = Hero();
  StatsManager* stats = hero ? hero->Stats() : nullptr;
  // The stat keeps itself within its maximum.
  if (stats) stats->stamina.Change(enegryCountInPickUp);
  PickUp::TakePickUp();
}
