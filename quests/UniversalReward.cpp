/*
 * Pays out a quest or achievement reward. Each part goes to the manager that owns it, and a line
 * is posted to the in-game log for money, experience and the item, while faction relations change
 * without one. The fields are exposed by name through the type registry. IsHaveReward only asks
 * whether there is something to pay; GiveReward pays and keeps no record of it, so each call pays
 * again.
 */
#include "quests/UniversalReward.h"

#include <cmath>

#include "core/IInGameLog.h"
#include "economy/GameItemWeapon.h"
#include "economy/ItemsManager.h"
#include "economy/LevelManager.h"
#include "economy/PlayerInfoManager.h"
#include "economy/ShopManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "npc/FactionsManager.h"
#include "player/Human.h"
#include "player/PlayerManager.h"

void FactionRelationReward::describe(vg::TypeBuilder<FactionRelationReward>& b) {
  b.field("Faction", &FactionRelationReward::Faction)
      .field("ChangeRelationValue", &FactionRelationReward::ChangeRelationValue);
}
VG_REGISTER(FactionRelationReward, "FactionRelationReward")

void UniversalReward::describe(vg::TypeBuilder<UniversalReward>& b) {
  b.field("ExperienceReward", &UniversalReward::ExperienceReward)
      .field("MoneyReward", &UniversalReward::MoneyReward)
      .field("RewardInGems", &UniversalReward::RewardInGems)
      .field("ItemRewardID", &UniversalReward::ItemRewardID)
      .field("RelationRewards", &UniversalReward::RelationRewards);
}
VG_REGISTER(UniversalReward, "UniversalReward")

namespace {
void Feed(MessageType kind, const std::string& text) {
  if (IInGameLog* log = IInGameLog::Current()) log->RegisterNewMessage(kind, text);
}

std::string VipText(int amount, PlayerInfoType type) {
  PlayerInfoManager* wallet = PlayerInfoManager::Instance();
  // Without a wallet there is no multiplier to ask for, so the plain amount is shown.
  if (!wallet) return std::to_string(amount);
  return UniversalReward::AmountText(amount, wallet->GetVipMult(type),
                                     PlayerInfoManager::VipLevel());
}
}  // namespace

std::string UniversalReward::AmountText(int amount, float vipMultipler, int vipLevel) {
  std::string text = std::to_string(amount);
  if (vipLevel >= 1) {
    // The multiplier is a percentage and the fraction is dropped: 15 at 10 gives 1.5, shown as "15
    // + 1". From level 1 the bonus is written even when it comes to 0.
    const int bonus =
        static_cast<int>(std::trunc(static_cast<float>(amount) * vipMultipler / 100.0f));
    text += " + " + std::to_string(bonus);
  }
  return text;
}

bool UniversalReward::HeroIsTransformer() {
  PlayerManager* manager = PlayerManager::Instance();
  vg::SceneObject* hero = manager ? manager->CurrentInstance() : nullptr;
  Human* human = hero ? hero->getComponent<Human>() : nullptr;
  return human && human->IsTransformer;
}

bool UniversalReward::IsHaveReward() const {
  // An id the registry does not know is no reward, and neither is any id while there is no
  // registry.
  const bool item = ItemRewardID != 0 && ItemsManager::Instance() &&
                    ItemsManager::Instance()->GetItem(ItemRewardID) != nullptr;
  return MoneyReward > 0 || ExperienceReward > 0 || item || !RelationRewards.empty();
}

void UniversalReward::GiveReward() const {
  PlayerInfoManager* wallet = PlayerInfoManager::Instance();
  if (MoneyReward >= 1) {
    const std::string text = VipText(MoneyReward, PlayerInfoType::Money);
    // Gems are tested first, so a transformer hero paid in gems still gets the gems message. Being
    // a transformer changes the kind of message, not what is paid.
    Feed(RewardInGems ? MessageType::Gems
                      : (HeroIsTransformer() ? MessageType::Experience : MessageType::Money),
         text);
    if (wallet) {
      if (RewardInGems)
        wallet->ChangeInfoValue(PlayerInfoType::Gems, MoneyReward, false);
      else
        wallet->ChangeInfoValue(PlayerInfoType::Money, MoneyReward, true);
    }
  }
  if (ExperienceReward >= 1) {
    const std::string text = VipText(ExperienceReward, PlayerInfoType::Experience);
    if (LevelManager* levels = LevelManager::Instance())
      levels->AddExperience(ExperienceReward, true);
    Feed(MessageType::Experience, text);
  }
  if (ItemRewardID != 0 && ItemsManager::Instance()) {
    if (GameItem* item = ItemsManager::Instance()->GetItem(ItemRewardID)) {
      Feed(MessageType::Item, item->DisplayName());
      ShopManager* shop = ShopManager::Instance();
      const bool ownedWeapon =
          dynamic_cast<GameItemWeapon*>(item) && shop && shop->BoughtAlredy(item->ID);
      // An owned weapon is paid in its ammunition, which has no container in the game yet.
      if (shop && !ownedWeapon) shop->Give(*item, false);
    }
  }
  if (!RelationRewards.empty()) {
    // NotInitialized from the factions is caught here, so the parts already paid stand and the
    // caller sees no exception. Relations are saved once, after the last change.
    try {
      auto& factions = Game::Factions::FactionsManager::Instance();
      for (const FactionRelationReward& r : RelationRewards)
        factions.ChangePlayerRelations(r.Faction, r.ChangeRelationValue);
      factions.SavePlayerRelations();
    } catch (const Game::Factions::FactionsManager::NotInitialized& e) {
      vg::log::error(std::string("UniversalReward: relation rewards not given: ") + e.what());
    }
  }
}
