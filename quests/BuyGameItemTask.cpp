/*
 * On start, looks the item up, moves straight on if it is a one-off the player already owns, and
 * otherwise announces and pays out the configured sum. From then on the task waits for
 * BuyItemEvent and moves on when the bought item's ID matches.
 */
#include "quests/BuyGameItemTask.h"

#include "core/IInGameLog.h"
#include "economy/GameItem.h"
#include "economy/ItemsManager.h"
#include "economy/PlayerInfoManager.h"
#include "economy/ShopManager.h"
#include "quests/UniversalReward.h"

void BuyGameItemTask::TaskStart() {
  BaseTask::TaskStart();
  targetItem = ItemsManager::Instance() ? ItemsManager::Instance()->GetItem(ItemID) : nullptr;
  ShopManager* shop = ShopManager::Instance();
  // Owning the item is not enough to skip: one with another MaxAmount can be bought again, so the
  // task still pays and waits.
  if (targetItem && shop && shop->BoughtAlredy(ItemID) &&
      targetItem->ShopVariables.MaxAmount == 1) {
    Next();
    return;
  }
  // Zero means no gift, so neither the log nor the wallet is touched.
  if (AddMoneyBeforeStartTask < 1) return;
  PlayerInfoManager* wallet = PlayerInfoManager::Instance();
  const PlayerInfoType type = InGems ? PlayerInfoType::Gems : PlayerInfoType::Money;
  const std::string text =
      wallet ? UniversalReward::AmountText(AddMoneyBeforeStartTask, wallet->GetVipMult(type),
                                           PlayerInfoManager::VipLevel())
             : std::to_string(AddMoneyBeforeStartTask);
  if (IInGameLog* log = IInGameLog::Current())
    log->RegisterNewMessage(InGems ? MessageType::Gems
                                   : (UniversalReward::HeroIsTransformer() ? MessageType::Experience
                                                                           : MessageType::Money),
                            text);
  // The message has gone out by now even without a wallet, showing the plain number.
  if (!wallet) return;
  if (InGems)
    wallet->ChangeInfoValue(PlayerInfoType::Gems, AddMoneyBeforeStartTask, false);
  else
    wallet->ChangeInfoValue(PlayerInfoType::Money, AddMoneyBeforeStartTask, true);
}

void BuyGameItemTask::BuyItemEvent(GameItem* item) {
  if (!item || item->ID != ItemID) return;
  Next();
}
