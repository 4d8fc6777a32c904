/*
 * Pays a random sum into the wallet when the hero takes the pick-up, then hands over to the base
 * take.
 */
#include "economy/MoneyPickup.h"

#include <string>

#include "core/IInGameLog.h"
#include "economy/PickUpManager.h"
#include "economy/PlayerInfoManager.h"
#include "engine/core/Reflect.h"
#include "engine/math/Random.h"

void MoneyPickup::describe(vg::TypeBuilder<MoneyPickup>& b) {
  b.inherit<PickUp>();
  b.field("OnPick", &MoneyPickup::OnPick);
}
VG_REGISTER(MoneyPickup, "MoneyPickup")

void MoneyPickup::TakePickUp() {
  // The added 1 makes up for the excluded upper bound: sums run from 80 to 120.
  const int amount = vg::Random::range(PickUpManager::MinMoney, PickUpManager::MaxMoney + 1);
  // The feed shows the sum before the VIP bonus.
  if (IInGameLog* feed = IInGameLog::Current())
    feed->RegisterNewMessage(MessageType::Money, std::to_string(amount));
  if (PlayerInfoManager* wallet = PlayerInfoManager::Instance())
    wallet->ChangeInfoValue(PlayerInfoType::Money, amount, true);
  // Listeners run before the base take, which sends this object back to the pool or destroys it.
  OnPick.invoke();
  PickUp::TakePickUp();
}
