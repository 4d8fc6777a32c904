/*
 * Checks the shop from pricing and locks to purchase, storage and its screen. The fixture builds
 * the managers and helpers that create items below the registry's object. Most tests add their
 * items first, then initialise the registry and after it the shop, put money into the wallet and
 * buy or give. Results are read from two static tables of bought amounts, one for items priced in
 * coins and one for gems, and from the arrays stored in the profile. Those tables are shared by
 * all tests, so they are reset before each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BaseProfile.h"
#include "core/GameplayUtils.h"
#include "economy/GameItemAccessory.h"
#include "economy/GameItemBonus.h"
#include "economy/GameItemClothes.h"
#include "economy/IEconomyEvents.h"
#include "economy/ItemsManager.h"
#include "economy/PlayerInfoManager.h"
#include "economy/PlayerStoreProfile.h"
#include "economy/ShopManager.h"
#include "economy/StuffManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "ui/ShopCategory.h"
#include "ui/ShopItem.h"

namespace {

struct Shop : ::testing::Test {
  vg::TestWorld world;
  PlayerInfoManager* wallet = nullptr;
  ItemsManager* items = nullptr;
  ShopManager* shop = nullptr;

  // The bought tables and the loadout are static and outlive the test's world, so they are emptied
  // before the managers are created; otherwise purchases of an earlier test would count as owned.
  void SetUp() override {
    ShopManager::BoughtItemsCoins.clear();
    ShopManager::BoughtItemsGems.clear();
    PlayerStoreProfile::CurrentLoadout = Loadout::New();
    wallet = world.add<PlayerInfoManager>("Wallet");
    items = world.add<ItemsManager>("Items");
    world.add<StuffManager>("Stuff");
    shop = world.add<ShopManager>("Shop");
  }
  template <class T>
  T* Add(const std::string& name, int id, ItemsTypes type, int price, bool gems = false) {
    // The item becomes a child of the registry's object. Tests add their items before they
    // initialise the registry, so that it can find them there.
    T* item = world.add<T>(name, &items->object());
    item->ID = id;
    item->Type = type;
    item->ShopVariables.Name = name;
    item->ShopVariables.ItemIcon = "IconJacket";
    item->ShopVariables.price = price;
    item->ShopVariables.gemPrice = gems;
    return item;
  }
  GameItemClothes* Clothes(const std::string& name, int id, int price, bool gems = false) {
    auto* c = Add<GameItemClothes>(name, id, ItemsTypes::Clothes, price, gems);
    c->OccupiedSlots = {SkinSlot::Body};
    return c;
  }
  // A stackable item (experience), given without equipping.
  GameItemBonus* Stack(const std::string& name, int id, int max, int perStack, bool gems) {
    // The price is fixed at 10, in coins or gems as asked. What varies between tests is the
    // maximum and the amount that one purchase adds.
    auto* a = Add<GameItemBonus>(name, id, ItemsTypes::Bonus, 10, gems);
    a->BonusType = BonusTypes::EXP;
    a->BonusValue = 1;
    a->ShopVariables.MaxAmount = max;
    a->ShopVariables.PerStackAmount = perStack;
    return a;
  }
  // Adds to both balances and does not set them. The VIP bonus is switched off, so the amounts
  // arrive exactly as given.
  void Pay(int money, int gems) {
    wallet->ChangeInfoValue(PlayerInfoType::Money, money, false);
    wallet->ChangeInfoValue(PlayerInfoType::Gems, gems, false);
  }
};

// Writes the events into one list, so their order can be compared as well as their content. It
// does not register itself; the test does that when it wants to start listening.
struct RecordedEvents : IEconomyEvents {
  std::vector<std::string> seen;
  void GetLevelEvent(int) override { seen.push_back("level"); }
  void GetShopEvent() override { seen.push_back("shop"); }
  void BuyItemEvent(GameItem& item) override { seen.push_back("buy " + std::to_string(item.ID)); }
  void PickUpCollectionEvent(std::string_view) override {}
};

TEST(ShopPrices, TheSalePriceIsChargedRoundedAndShownTruncated) {
  struct Case {
    int price;
    float sale;
    // Both prices start from the same discounted value. Charging rounds to the nearest whole
    // number with halves going to the even one, while showing cuts off the fraction, so the two
    // can differ by one: 15 at 50 percent is charged 8 and shown as 7.
    int charged, shown;
  } cases[] = {
      {995, 10.0f, 896, 895},                      // 895.5: halves go to even
      {1000, 0.0f, 1000, 1000}, {5, 50.0f, 2, 2},  // 2.5 -> 2
      {15, 50.0f, 8, 7},                           // 7.5 -> 8
      {0, 30.0f, 0, 0},         {300, 100.0f, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShopManager::ChargedPrice(c.price, c.sale), c.charged) << c.price << " at " << c.sale;
    EXPECT_EQ(ShopManager::ShownPrice(c.price, c.sale), c.shown) << c.price << " at " << c.sale;
  }
}

TEST_F(Shop, AMoneyPurchaseChargesLowersTheSpentTotalAndAGemPurchaseLeavesIt) {
  auto* jacket = Clothes("Jacket", 1, 300);
  auto* costume = Clothes("Costume", 2, 50, true);
  items->Init();
  shop->Init();
  Pay(1000, 60);
  // The total is compared with this starting value, and it moves down: a purchase of 300 leaves it
  // 300 lower.
  const int spent = PlayerInfoManager::TotalSpentMoney();
  shop->Buy(*jacket);
  EXPECT_EQ(PlayerInfoManager::Money(), 700);
  EXPECT_EQ(PlayerInfoManager::TotalSpentMoney(), spent - 300);
  EXPECT_TRUE(shop->BoughtAlredy(*jacket));
  EXPECT_EQ(ShopManager::BoughtItemsCoins.at(1), 1);
  shop->Buy(*costume);
  EXPECT_EQ(PlayerInfoManager::Gems(), 10);
  EXPECT_EQ(PlayerInfoManager::Money(), 700);
  EXPECT_EQ(PlayerInfoManager::TotalSpentMoney(), spent - 300);
  // A gem purchase is recorded in the gem table alone. Looking in the coins table as well makes
  // sure that the id was not written to both.
  EXPECT_EQ(ShopManager::BoughtItemsGems.count(2), 1u);
  EXPECT_EQ(ShopManager::BoughtItemsCoins.count(2), 0u);
}

TEST_F(Shop, APurchaseRaisesTheShopEventThenTheBoughtItem) {
  auto* jacket = Clothes("Jacket", 7, 100);
  items->Init();
  shop->Init();
  Pay(500, 0);
  shop->Buy(*jacket);  // nobody listening: nothing to tell
  // Created after the first purchase, so that the jacket leaves no trace in the list and only the
  // cap's events are compared.
  RecordedEvents events;
  IEconomyEvents::Register(&events);
  auto* cap = Add<GameItemAccessory>("Cap", 8, ItemsTypes::Accessory, 100);
  cap->OccupiedSlots = {SkinSlot::Hat};
  cap->ModelPrefab = vg::TemplateRef("HatModel");
  shop->Buy(*cap);
  // The recorder is a local object, so it must be unregistered before it is destroyed; otherwise
  // the shop could later call a listener that no longer exists.
  IEconomyEvents::Unregister(&events);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"shop", "buy 8"}));
}

TEST_F(Shop, AnOwnedSingleItemIsNotOfferedAndGivingItAgainChangesAndStoresNothing) {
  auto* jacket = Clothes("Jacket", 1, 100);
  items->Init();
  shop->Init();
  Pay(500, 0);
  EXPECT_TRUE(shop->ItemAvailableForBuy(*jacket));
  shop->Buy(*jacket);
  EXPECT_FALSE(shop->ItemAvailableForBuy(*jacket));
  // Erases the stored list of ids as a probe. If giving the owned jacket again wrote the tables,
  // the list would be back, so its absence below proves that nothing was stored.
  BaseProfile::ClearArray<int>(ShopManager::CoinsKeys);
  shop->Give(*jacket, false);
  EXPECT_EQ(ShopManager::BoughtItemsCoins.at(1), 1);
  EXPECT_FALSE(BaseProfile::ResolveArray<int>(ShopManager::CoinsKeys).has_value());
}

// A stackable gem item once read its amount from the coins table (always 0),
// so its MaxAmount never stopped it.
TEST_F(Shop, StackableItemsAreOfferedWhileAnotherStackStaysBelowTheirMaximum) {
  struct Case {
    const char* name;
    int max, perStack;
    bool gems;
    // Another stack is offered while the owned amount plus one stack stays strictly below the
    // maximum. For 30 by 10, 0 + 10 and 10 + 10 pass but 20 + 10 reaches 30 and is refused. A
    // maximum of 0 means no limit.
    std::vector<bool> offeredBeforeEachBuy;
  } cases[] = {
      {"TenByFive", 10, 5, false, {true, false}},
      {"GemTenByFive", 10, 5, true, {true, false}},
      {"ThirtyByTen", 30, 10, false, {true, true, false}},
      {"GemThirtyByTen", 30, 10, true, {true, true, false}},
      {"Unlimited", 0, 5, false, {true, true, true, true}},
  };
  int id = 10;
  std::vector<GameItemBonus*> stacks;
  // The stacks are created in table order, so one index later serves both lists. Each gets its own
  // id, starting at 11.
  for (const Case& c : cases) stacks.push_back(Stack(c.name, ++id, c.max, c.perStack, c.gems));
  items->Init();
  shop->Init();
  for (size_t i = 0; i < stacks.size(); ++i) {
    const Case& c = cases[i];
    for (size_t n = 0; n < c.offeredBeforeEachBuy.size(); ++n) {
      EXPECT_EQ(shop->ItemAvailableForBuy(*stacks[i]), c.offeredBeforeEachBuy[n])
          << c.name << " before purchase " << n + 1;
      // Giving does not ask whether the item is on offer, so the amount grows even in the refused
      // round.
      shop->Give(*stacks[i], true);
    }
    const int owned = shop->GetBIValue(stacks[i]->ID, c.gems);
    // Each round adds one stack, refused or not: ten by five ends at 10 after two rounds, and the
    // unlimited item at 20 after four.
    EXPECT_EQ(owned, c.perStack * static_cast<int>(c.offeredBeforeEachBuy.size())) << c.name;
  }
}

TEST_F(Shop, LevelAndVipLocksKeepANewItemFromSale) {
  struct Case {
    // The first pair is what the item demands, the second what the player has. Both demands must
    // be met: in the fifth case level 5 covers the 2 needed, but VIP 1 falls short of 2. Equality
    // is enough, and a demand of 0 locks nothing.
    int playerLvl, vipLvl, level, vip;
    bool offered;
  } cases[] = {
      {3, 0, 1, 0, false}, {3, 0, 3, 0, true},  {0, 1, 1, 0, false},
      {0, 1, 1, 1, true},  {2, 2, 5, 1, false}, {0, 0, 1, 0, true},
  };
  // The item is not bought in any round, so ownership cannot be the reason for a refusal and the
  // locks alone decide.
  auto* item = Clothes("Costume", 1, 10);
  items->Init();
  shop->Init();
  for (const Case& c : cases) {
    item->ShopVariables.playerLvl = c.playerLvl;
    item->ShopVariables.VipLvl = c.vipLvl;
    PlayerInfoManager::SetLevel(c.level);
    PlayerInfoManager::SetVipLevel(c.vip);
    EXPECT_EQ(shop->ItemAvailableForBuy(*item), c.offered)
        << "needs level " << c.playerLvl << " VIP " << c.vipLvl << ", has " << c.level << "/"
        << c.vip;
  }
}

TEST_F(Shop, TheBalanceMustCoverTheShownPriceInTheItemsCurrency) {
  auto* jacket = Clothes("Jacket", 1, 995);
  auto* costume = Clothes("Costume", 2, 50, true);
  items->Init();
  shop->Init();
  // One short in each currency. The later payment of one coin and one gem brings both balances to
  // exactly the price, which has to be enough.
  Pay(994, 49);
  EXPECT_FALSE(shop->EnoughMoneyToBuyItem(*jacket));
  EXPECT_FALSE(shop->EnoughMoneyToBuyItem(*costume));
  Pay(1, 1);
  EXPECT_TRUE(shop->EnoughMoneyToBuyItem(*jacket));
  EXPECT_TRUE(shop->EnoughMoneyToBuyItem(*costume));
}

TEST_F(Shop, AComingItemIsNeitherSoldNorGiven) {
  auto* car = Clothes("Car", 1, 100);
  // A non-empty placeholder marks the item as coming. The player has the money for it, so a
  // refusal cannot come from the balance.
  car->Placeholder = "garage";
  items->Init();
  shop->Init();
  Pay(1000, 0);
  EXPECT_FALSE(shop->ItemAvailableForBuy(*car));
  shop->Buy(*car);
  // Giving is tried as well as buying, since giving does not go through the payment and needs its
  // own refusal.
  shop->Give(*car, false);
  EXPECT_EQ(PlayerInfoManager::Money(), 1000);
  EXPECT_FALSE(shop->BoughtAlredy(*car));
  EXPECT_TRUE(world.log().contains("\"Car\" is coming"));
}

TEST_F(Shop, TheTablesAreStoredAndReadBack) {
  auto* jacket = Clothes("Jacket", 1, 100);
  auto* costume = Clothes("Costume", 2, 5, true);
  auto* ammo = Stack("Ammo", 3, 300, 30, false);
  items->Init();
  shop->Init();
  Pay(1000, 100);
  shop->Buy(*jacket);
  shop->Buy(*costume);
  shop->Buy(*ammo);
  shop->Buy(*ammo);
  // These are copies, because the static tables are cleared next. Only what the purchases already
  // wrote to the profile can refill them on loading.
  const auto coins = ShopManager::BoughtItemsCoins;
  const auto gems = ShopManager::BoughtItemsGems;
  ShopManager::BoughtItemsCoins.clear();
  ShopManager::BoughtItemsGems.clear();
  ShopManager::LoadBI();
  EXPECT_EQ(ShopManager::BoughtItemsCoins, coins);
  EXPECT_EQ(ShopManager::BoughtItemsGems, gems);
  // Two purchases of 30 add up in one entry, while the single jacket counts 1.
  EXPECT_EQ(ShopManager::BoughtItemsCoins.at(3), 60);
  // The ids are stored in ascending order, in an array that runs parallel to the array of amounts.
  EXPECT_EQ(*BaseProfile::ResolveArray<int>(ShopManager::CoinsKeys), (std::vector<int>{1, 3}));
  EXPECT_EQ(*BaseProfile::ResolveArray<int>(ShopManager::GemsValues), (std::vector<int>{1}));
}

TEST_F(Shop, DamagedStoredTablesKeepWhatCanBeRead) {
  // Five ids against four amounts: the pairs are 1 with 10, 2 with 20, 2 with 30 and 99 with 40.
  // The second entry for id 2 is dropped, and id 5 has no amount and is dropped too.
  BaseProfile::StoreArray(std::vector<int>{1, 2, 2, 99, 5}, ShopManager::CoinsKeys);
  BaseProfile::StoreArray(std::vector<int>{10, 20, 30, 40}, ShopManager::CoinsValues);
  // An id list with no amounts at all has an empty common prefix, so the gem table ends up empty
  // and the log reports the mismatch.
  BaseProfile::StoreArray(std::vector<int>{7}, ShopManager::GemsKeys);
  ShopManager::LoadBI();
  // The common prefix, the first amount of a repeated id, and an id nobody knows kept.
  EXPECT_EQ(ShopManager::BoughtItemsCoins, (std::map<int, int>{{1, 10}, {2, 20}, {99, 40}}));
  EXPECT_TRUE(ShopManager::BoughtItemsGems.empty());
  EXPECT_TRUE(world.log().contains("\"BoughtItemsKeys\" holds 5 ids but \"BoughtItemsValues\" 4"));
  EXPECT_TRUE(world.log().contains("repeats id 2"));
  EXPECT_TRUE(world.log().contains("\"GemsBoughtItemsKeys\" holds 1 ids"));
}

TEST_F(Shop, TheShopIsTheStoreOfBoughtValuesAndANewGameClearsTheTables) {
  items->Init();
  shop->Init();
  ASSERT_EQ(IBoughtItemValues::Current(), shop);
  // Writing through the interface takes no currency and lands in the coins table, which is why it
  // is read back with the gem flag off. An id without an entry reads as 0.
  shop->SetBIValue(601, 45);
  EXPECT_EQ(shop->GetBIValue(601, false), 45);
  EXPECT_EQ(shop->GetBIValue(602, false), 0);
  // Written straight into the table and then saved, so that both the memory and the profile hold
  // something for the new game to clear.
  ShopManager::BoughtItemsGems[5] = 1;
  ShopManager::SaveBI();
  BaseProfile::ClearBaseProfileWithoutSystemSettings();
  EXPECT_TRUE(ShopManager::BoughtItemsCoins.empty());
  EXPECT_TRUE(ShopManager::BoughtItemsGems.empty());
  // Loading again shows that the stored arrays are gone too; clearing only the tables in memory
  // would let the old purchases come back here.
  ShopManager::LoadBI();
  EXPECT_TRUE(ShopManager::BoughtItemsCoins.empty());
  EXPECT_TRUE(ShopManager::BoughtItemsGems.empty());
}

TEST_F(Shop, TheScreenListsTheRegistryAndGivesAFreeItemOnceWhenSelected) {
  auto* jacket = Clothes("Jacket", 1, 300);
  auto* shirt = Clothes("Shirt", 2, 0);
  auto* cap = Add<GameItemAccessory>("Cap", 3, ItemsTypes::Accessory, 100);
  cap->OccupiedSlots = {SkinSlot::Hat};
  cap->ModelPrefab = vg::TemplateRef("HatModel");
  auto* money = Add<GameItemBonus>("Money", 4, ItemsTypes::Bonus, 10, true);
  money->BonusType = BonusTypes::Money;
  money->BonusValue = 1000;
  money->ShopVariables.MaxAmount = 0;
  auto* screen = world.create("Screen");
  // The screen's parts are linked before the shop is initialised and opened, because the opened
  // shop fills and switches them.
  shop->Links.Background = screen;
  shop->Links.Categories = world.create("Categories", screen);
  shop->Links.Elements = world.create("Elements", screen);
  shop->Links.BuyPanel = world.create("BuyPanel", screen);
  shop->Links.BuyButton = world.create("BuyButton", screen);
  shop->Links.EquipButton = world.create("EquipButton", screen);
  items->Init();
  shop->Init();
  EXPECT_FALSE(shop->IsOpen());
  // The balance lies between the prices on purpose: too little for the jacket at 300, and no
  // matter for the shirt, which is free.
  Pay(200, 0);
  shop->Enable();
  ASSERT_TRUE(shop->IsOpen());
  // Four items but three categories, since the jacket and the shirt share the one for clothes.
  ASSERT_EQ(shop->GetShopCategores().size(), 3u);
  EXPECT_EQ(shop->ActiveCategory()->CategoryType, ItemsTypes::Clothes);
  // Opening selects the first item of the first category without any click.
  ASSERT_EQ(shop->CurrentItem(), jacket);
  EXPECT_TRUE(shop->Links.BuyPanel->activeSelf());
  EXPECT_FALSE(shop->Links.BuyButton->activeSelf());  // 200 of 300

  ShopItem* shirtButton = nullptr;
  ShopCategory* category = nullptr;
  // The lookup fills the button and its category through its last two arguments, and the test
  // stops here if the shirt has no button, as the next line dereferences it.
  ASSERT_TRUE(shop->GetShopItem(shirt->ID, shirtButton, category));
  shop->SelectItem(*shirtButton);
  // Selecting a free item gives it at once. The repeated selection must not add a second one, so
  // the amount below is 1 and not 2.
  shop->SelectItem(*shirtButton);
  EXPECT_EQ(shop->GetBIValue(shirt->ID, false), 1);
  EXPECT_FALSE(shop->Links.BuyPanel->activeSelf());
  // Either state is accepted: the shop offers to equip the shirt, or the shirt is already worn.
  EXPECT_TRUE(shop->Links.EquipButton->activeSelf() ||
              StuffManager::Instance()->AlredyEquiped(*shirt));
  EXPECT_EQ(PlayerInfoManager::Money(), 200);
  // The jump has to find the item that grants money and also switch to the category that holds it.
  shop->JumpToMoneyCategory();
  EXPECT_EQ(shop->CurrentItem(), money);
  EXPECT_EQ(shop->ActiveCategory()->CategoryType, ItemsTypes::Bonus);
  shop->Disable();
  EXPECT_FALSE(shop->IsOpen());
}

TEST_F(Shop, TheShopPausesTheGameAndOpenedFromThePauseLeavesItPaused) {
  items->Init();
  shop->Init();
  shop->Enable();
  EXPECT_EQ(vg::Time::timeScale(), 0.0f);
  shop->Disable();
  EXPECT_EQ(vg::Time::timeScale(), 1.0f);
  // The game is already paused when the shop opens, so closing the shop must go back to that pause
  // and not to a running game.
  GameplayUtils::PauseGame();
  shop->Enable();
  shop->Disable();
  EXPECT_EQ(vg::Time::timeScale(), 0.0f);
  // The explicit resume must still work after the shop was opened and closed within the pause, and
  // it leaves the time scale at 1.
  GameplayUtils::ResumeGame();
  EXPECT_EQ(vg::Time::timeScale(), 1.0f);
}

}  // namespace
