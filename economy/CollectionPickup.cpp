/*
 * Taking a collection item reports it to the collections manager, announces and pays the fixed
 * reward, plays the sound at the hero and hands over to the base class. Each of these helpers is
 * optional: a missing one skips its own step and the rest still run.
 */
#include "economy/CollectionPickup.h"

#include "core/IInGameLog.h"
#include "core/PointSoundManager.h"
#include "economy/CollectionPickUpsManager.h"
#include "economy/PlayerInfoManager.h"
#include "engine/core/Reflect.h"
#include "player/Player.h"

void CollectionPickup::describe(vg::TypeBuilder<CollectionPickup>& b) {
  b.inherit<PickUp>();
  b.field("CollectionType", &CollectionPickup::CollectionType)
      .field("collectionPickupSound", &CollectionPickup::collectionPickupSound)
      .field("m_ShowedName", &CollectionPickup::m_ShowedName);
}
VG_REGISTER(CollectionPickup, "CollectionPickup")

void CollectionPickup::TakePickUp() {
  if (CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance())
    collections->ElementWasTaken(object());
  // The announcement and payment do not depend on ElementWasTaken, so an item it does not
  // recognise still pays.
  if (IInGameLog* feed = IInGameLog::Current())
    feed->RegisterNewMessage(MessageType::Money, std::to_string(Reward));
  if (PlayerInfoManager* wallet = PlayerInfoManager::Instance())
    wallet->ChangeInfoValue(PlayerInfoType::Money, Reward, true);
  if (collectionPickupSound)
    if (Player* hero = Hero())
      if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlaySoundAtPoint(hero->transform().position(), TypeOfSound::GetCollectionItem);
  PickUp::TakePickUp();
}
