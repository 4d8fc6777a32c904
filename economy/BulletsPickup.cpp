/*
 * Credits the ammunition store first, then posts the type's name to the feed, and calls the base
 * TakePickUp last, so a missing store leaves the pickup untouched while a missing feed only drops
 * the message.
 */
#include "economy/BulletsPickup.h"

#include <string>

#include "core/IInGameLog.h"
#include "economy/IAmmoStock.h"
#include "engine/core/Reflect.h"

void BulletsPickup::describe(vg::TypeBuilder<BulletsPickup>& b) {
  b.inherit<PickUp>();
  b.field("BulletType", &BulletsPickup::BulletType);
}
VG_REGISTER(BulletsPickup, "BulletsPickup")

void BulletsPickup::TakePickUp() {
  IAmmoStock* ammo = IAmmoStock::Current();
  if (!ammo) return;  // nowhere to put it yet: it stays
  ammo->AddAmmo(static_cast<int>(BulletType));
  if (IInGameLog* feed = IInGameLog::Current()) {
    const auto name = vg::enumName(BulletType);
    feed->RegisterNewMessage(MessageType::Bullets, std::string(name ? *name : "ammo"));
  }
  PickUp::TakePickUp();
}
