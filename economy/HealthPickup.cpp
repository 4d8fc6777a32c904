/*
 * Converts a pack's size into health for a hurt hero, posts the percentage to the in-game log if
 * there is one, and then hands over to PickUp to finish the taking.
 */
#include "economy/HealthPickup.h"

#include <string>

#include "core/IInGameLog.h"
#include "engine/core/Reflect.h"
#include "player/Player.h"

void HealthPickup::describe(vg::TypeBuilder<HealthPickup>& b) {
  b.inherit<PickUp>();
  b.field("HealthPackType", &HealthPickup::HealthPackType);
}
VG_REGISTER(HealthPickup, "HealthPickup")

float HealthPickup::Fraction(::HealthPackType type) {
  switch (type) {
    case ::HealthPackType::Medium:
      return 0.4f;
    case ::HealthPackType::Large:
      return 0.8f;
    // Small lands here, as does a value outside the enum.
    default:
      return 0.2f;
  }
}

void HealthPickup::TakePickUp() {
  Player* hero = Hero();
  // Unhurt (or no hero): the pack stays for later.
  if (!hero || hero->Health.Current >= hero->Health.Max) return;
  const float f = Fraction(HealthPackType);
  // The double cast drops the fraction: a medium pack with a maximum of 99 gives 39, not 39.6.
  hero->AddHealth(static_cast<float>(static_cast<int>(f * hero->Health.Max)));
  if (IInGameLog* feed = IInGameLog::Current())
    feed->RegisterNewMessage(MessageType::HealthPack, std::to_string(static_cast<int>(f * 100.0f)));
  PickUp::TakePickUp();
}
