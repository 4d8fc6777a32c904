/*
 * Checks what the shop's info area shows for an item: which panel, which requirement colours, and
 * whether the blocked-item panel covers it. The fixture builds a small shop by hand, tests add
 * their items to it, and only then may Open start the item list and the shop. Selection runs
 * through the shop to the info manager, which picks a panel by item type and fills it in. Tests
 * that call the info manager or a panel directly skip Open. Purchases and the worn loadout are
 * static, so SetUp clears them before anything else.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/GameItemBonus.h"
#include "economy/GameItemClothes.h"
#include "economy/ItemsManager.h"
#include "economy/PlayerInfoManager.h"
#include "economy/PlayerStoreProfile.h"
#include "economy/ShopManager.h"
#include "economy/StatView.h"
#include "economy/StuffManager.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/ShopCategory.h"
#include "ui/ShopInfoPanel.h"
#include "ui/ShopInfoPanelManager.h"
#include "ui/ShopInfoPanelSkin.h"
#include "ui/ShopItem.h"

namespace {

// The shop with its screen and an info area holding a default panel, a
// wearables panel and the blocked-item panel.
struct InfoPanels : ::testing::Test {
  vg::TestWorld world;
  ItemsManager* items = nullptr;
  ShopManager* shop = nullptr;
  ShopInfoPanelManager* info = nullptr;
  ShopInfoPanel* general = nullptr;
  ShopInfoPanelSkin* wearables = nullptr;

  void SetUp() override {
    ShopManager::BoughtItemsCoins.clear();
    ShopManager::BoughtItemsGems.clear();
    PlayerStoreProfile::CurrentLoadout = Loadout::New();
    world.add<PlayerInfoManager>("Wallet");
    // The lowest standing, so any requirement above it is unmet unless a test raises the level.
    PlayerInfoManager::SetLevel(1);
    PlayerInfoManager::SetVipLevel(0);
    items = world.add<ItemsManager>("Items");
    world.add<StuffManager>("Stuff");
    shop = world.add<ShopManager>("Shop");
    auto* screen = world.create("Screen");
    shop->Links.Background = screen;
    shop->Links.Categories = world.create("Categories", screen);
    shop->Links.Elements = world.create("Elements", screen);
    info = world.add<ShopInfoPanelManager>("Info", screen);
    // This panel is reached through the default reference below and is not in the list of typed
    // panels. Type None matches no item made here.
    general = Panel<ShopInfoPanel>("Default", ItemsTypes::None);
    wearables = Panel<ShopInfoPanelSkin>("Skin", ItemsTypes::Clothes);
    // Only the wearables panel has a place for stat lines.
    wearables->m_StatViewHolder = world.create("Stats", &wearables->object());
    info->DefaultInfoPanelPrefab = general;
    info->InfoPanelsPrefabs = {wearables};
    info->BlockedItemPanel = world.create("Blocked", &info->object());
    // The picture and the level text are children of the blocked panel, so hiding that panel hides
    // both, whatever their own state.
    info->VIPImage = world.add<vg::UiImage>("Vip", info->BlockedItemPanel.get());
    info->LvlText = world.add<vg::Text>("Lvl", info->BlockedItemPanel.get());
    shop->Links.InfoPanelManager = info;
  }
  // Builds a panel with the four texts that both panel kinds share. It has to be a child of the
  // info manager's object.
  template <class T>
  T* Panel(const std::string& name, ItemsTypes type) {
    T* panel = world.add<T>(name, &info->object());
    panel->Type = type;
    panel->ItemName = world.add<vg::Text>("Name", &panel->object());
    panel->Description = world.add<vg::Text>("Description", &panel->object());
    panel->LvlRequirement = world.add<vg::Text>("Lvl", &panel->object());
    panel->VipRequirement = world.add<vg::Text>("Vip", &panel->object());
    return panel;
  }
  // Items go below the items manager's object. Name and price are filled in here, and a test sets
  // only what it cares about.
  template <class T>
  T* Add(const std::string& name, int id, ItemsTypes type) {
    T* item = world.add<T>(name, &items->object());
    item->ID = id;
    item->Type = type;
    item->ShopVariables.Name = name;
    item->ShopVariables.ItemIcon = "IconJacket";
    item->ShopVariables.price = 100;
    return item;
  }
  // The level goes into the bonus value, the object name and the icon name, so a check for
  // "IconVip2" identifies the VIP item of level 2.
  GameItemBonus* Vip(int level, int id) {
    auto* vip = Add<GameItemBonus>("Vip" + std::to_string(level), id, ItemsTypes::Bonus);
    vip->BonusType = BonusTypes::VIP;
    vip->BonusValue = level;
    vip->ShopVariables.gemPrice = true;
    vip->ShopVariables.ItemIcon = "IconVip" + std::to_string(level);
    return vip;
  }
  // Call this after the test has added its items, so that they are there when the lists are
  // initialised. The items come first because the shop builds on them.
  void Open() {
    items->Init();
    shop->Init();
    shop->Enable();
  }
  // Selects as the shop screen does, first the category and then the button in it. The assertion
  // returns before the null pointers are used if the item has no button.
  void Select(const GameItem& item) {
    ShopItem* button = nullptr;
    ShopCategory* category = nullptr;
    ASSERT_TRUE(shop->GetShopItem(item.ID, button, category));
    shop->ChangeCategory(*category);
    shop->SelectItem(*button);
  }
};

TEST_F(InfoPanels, EachKindGetsItsOwnPanelAndTheOthersAreHidden) {
  auto* jacket = Add<GameItemClothes>("Jacket", 1, ItemsTypes::Clothes);
  jacket->OccupiedSlots = {SkinSlot::Body};
  auto* vip = Vip(1, 2);
  Open();
  Select(*jacket);
  EXPECT_EQ(info->Shown(), wearables);
  EXPECT_TRUE(wearables->object().activeSelf());
  EXPECT_FALSE(general->object().activeSelf());
  EXPECT_EQ(wearables->ItemName->text, "Jacket");
  Select(*vip);
  EXPECT_EQ(info->Shown(), general);  // no bonus panel: the default one
  EXPECT_TRUE(general->object().activeSelf());
  EXPECT_FALSE(wearables->object().activeSelf());
  EXPECT_EQ(general->ItemName->text, "Vip1");
}

// VIP items of level 1, 2 and 3 are on sale and the coat needs level 2. The offer must be the
// middle one, so neither the first nor the highest found will do.
TEST_F(InfoPanels, RequirementsAreColouredAndTheBlockedPanelOffersTheVipThatOpensTheItem) {
  auto* coat = Add<GameItemClothes>("Coat", 1, ItemsTypes::Clothes);
  coat->OccupiedSlots = {SkinSlot::Body};
  coat->ShopVariables.playerLvl = 3;
  coat->ShopVariables.VipLvl = 2;
  Vip(1, 11);
  GameItemBonus* vip2 = Vip(2, 12);
  Vip(3, 13);
  Open();
  struct Case {
    int level, vipLevel;
    bool levelMet, vipMet, blocked;
  };
  // The item is blocked unless both requirements are met. With level 3 and VIP 0 the level line
  // turns to the satisfied colour, but the block stays and shows just the VIP picture. Level 5
  // with VIP 3 shows that more than enough also counts.
  const Case cases[] = {
      {1, 0, false, false, true}, {3, 0, true, false, true},  // VIP still missing
      {1, 2, false, true, true},                              // level still missing
      {3, 2, true, true, false},                              // VIP 2 and level 3 meet both
      {5, 3, true, true, false},
  };
  for (const Case& c : cases) {
    PlayerInfoManager::SetLevel(c.level);
    PlayerInfoManager::SetVipLevel(c.vipLevel);
    // Shown directly and as not owned, so each row depends only on the level and VIP level just
    // set.
    info->ShowItemInfo(*coat, false);
    SCOPED_TRACE(testing::Message() << "level " << c.level << " VIP " << c.vipLevel);
    EXPECT_EQ(wearables->LvlRequirement->text, "Level 3");
    EXPECT_EQ(wearables->VipRequirement->text, "VIP 2");
    EXPECT_EQ(wearables->LvlRequirement->color,
              c.levelMet ? info->ReqSatisfiedColor : info->ReqNotSatisfiedColor);
    EXPECT_EQ(wearables->VipRequirement->color,
              c.vipMet ? info->ReqSatisfiedColor : info->ReqNotSatisfiedColor);
    EXPECT_EQ(info->BlockedItemPanel->activeSelf(), c.blocked);
    EXPECT_EQ(info->VIPImage->object().activeSelf(), !c.vipMet);
    EXPECT_EQ(info->LvlText->object().activeSelf(), !c.levelMet);
    // Once the VIP requirement is met there is nothing to offer, and the reference must be cleared
    // rather than kept from the previous row.
    EXPECT_EQ(info->VipItem(), c.vipMet ? nullptr : vip2);
  }
  info->ShowItemInfo(*coat, true);  // owned: never blocked
  EXPECT_FALSE(info->BlockedItemPanel->activeSelf());

  // The table ended at level 5 and VIP 3. Going back down brings both locks on again for the jump
  // below.
  PlayerInfoManager::SetLevel(1);
  PlayerInfoManager::SetVipLevel(0);
  Select(*coat);
  EXPECT_EQ(info->VIPImage->spriteName, "IconVip2");
  EXPECT_EQ(info->LvlText->text, "Level 3");
  // Moves the shop's selection from the coat to the VIP item, which has no panel of its own and so
  // lands on the default one.
  info->JumpToVIP();
  EXPECT_EQ(shop->CurrentItem(), vip2);
  EXPECT_EQ(info->Shown(), general);
  EXPECT_FALSE(info->BlockedItemPanel->activeSelf());  // VIP 2 itself has no lock
}

TEST_F(InfoPanels, NoRequirementHidesItsLineAndAComingItemSaysSo) {
  auto* shirt = Add<GameItemClothes>("Shirt", 1, ItemsTypes::Clothes);
  shirt->ShopVariables.Description = "Plain.";
  // A placeholder that is not empty marks the item as still to come. Its own text is not shown,
  // only the fixed line after the description.
  shirt->Placeholder = "a later piece";
  info->ShowItemInfo(*shirt, false);
  EXPECT_FALSE(wearables->LvlRequirement->object().activeSelf());
  EXPECT_FALSE(wearables->VipRequirement->object().activeSelf());
  EXPECT_EQ(wearables->Description->text, "Plain.\nComing soon.");
  EXPECT_FALSE(info->BlockedItemPanel->activeSelf());
}

TEST_F(InfoPanels, TheWearablesPanelRebuildsOneStatLinePerBoostedStat) {
  auto* jacket = Add<GameItemClothes>("Jacket", 1, ItemsTypes::Clothes);
  jacket->StatAttributes = {{StatsList::Health, 30.0f}, {StatsList::BulletsDefence, 0.1f}};
  auto* cap = Add<GameItemClothes>("Cap", 2, ItemsTypes::Clothes);
  cap->StatAttributes = {{StatsList::Health, -5.0f}};
  // Reads the lines in child order, which must follow the order of the attributes. Children
  // without a stat view are passed over.
  auto rows = [&] {
    std::vector<std::string> out;
    for (vg::Transform* t : wearables->m_StatViewHolder->transform().children())
      if (auto* view = t->object().getComponent<StatView>()) out.push_back(view->m_Value->text);
    return out;
  };
  wearables->ShowInfo(*jacket);
  // A gain gets a plus sign and two decimals, so 0.1 becomes "+0.10".
  EXPECT_EQ(rows(), (std::vector<std::string>{"+30.00", "+0.10"}));
  wearables->ShowInfo(*jacket);
  EXPECT_EQ(rows().size(), 2u);  // rebuilt, not appended
  wearables->ShowInfo(*cap);
  // Two lines shrink to one with no frame in between, so the old lines must be gone from the
  // holder at once. A loss keeps its own minus sign.
  EXPECT_EQ(rows(), (std::vector<std::string>{"-5.00"}));

  auto* vip = Vip(1, 3);
  // An item that is not a wearable is reported in the log, but the shared texts are still filled
  // in.
  wearables->ShowInfo(*vip);
  EXPECT_TRUE(world.log().contains("инфо о скине"));
  EXPECT_EQ(wearables->ItemName->text, "Vip1");
}

}  // namespace
