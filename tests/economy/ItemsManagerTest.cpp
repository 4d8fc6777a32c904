/*
 * Checks which shop items ItemsManager accepts and how the item kinds judge buying and matching.
 * Items are placed as children of the manager's object and filled in, then Init checks them and
 * registers the good ones under their ids, logging an error for each one it leaves out. Lookups by
 * id, kind or bonus therefore make sense only after Init. The first tests build small item sets by
 * hand, and the last one runs the same checks over the full "ItemCatalogue" template.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/GameItemAbility.h"
#include "economy/GameItemAccessory.h"
#include "economy/GameItemAmmo.h"
#include "economy/GameItemBonus.h"
#include "economy/GameItemClothes.h"
#include "economy/GameItemFly.h"
#include "economy/GameItemPack.h"
#include "economy/GameItemVehicle.h"
#include "economy/GameItemWeapon.h"
#include "economy/ItemsManager.h"
#include "economy/PlayerInfoManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/testing/TestWorld.h"

namespace {

// Gives each test a wallet and an empty registry. The tests call Init themselves once their items
// have their final values, since that is when the data is checked.
struct Registry : ::testing::Test {
  vg::TestWorld world;
  ItemsManager* items = nullptr;
  void SetUp() override {
    world.add<PlayerInfoManager>("Wallet");
    items = world.add<ItemsManager>("Items");
  }
  // Puts the item under the manager's object, where Init looks for it, and fills the data common
  // to all kinds. The icon is one that exists, so an item fails the icon check only if a test
  // changes it.
  template <class T>
  T* Add(const std::string& name, int id, ItemsTypes type) {
    T* item = world.add<T>(name, &items->object());
    item->ID = id;
    item->Type = type;
    item->ShopVariables.Name = name;
    item->ShopVariables.ItemIcon = "IconJacket";
    return item;
  }
  // A clothes item that passes every check, so a test can spoil a single field and know which
  // problem caused the refusal.
  GameItemClothes* Jacket(const std::string& name, int id) {
    auto* j = Add<GameItemClothes>(name, id, ItemsTypes::Clothes);
    j->OccupiedSlots = {SkinSlot::Body, SkinSlot::Arms, SkinSlot::Forearms};
    j->StatAttributes = {{StatsList::Health, 30.0f}};
    return j;
  }
};

// A taken id used to be replaced by a run-time one, so the item's stored
// ownership was lost next run or landed on another item.
TEST_F(Registry, ASecondItemWithATakenIdIsLeftOutNamingBoth) {
  auto* first = Jacket("FirstJacket", 5);
  Jacket("SecondJacket", 5);
  // The third jacket shows that a refused item does not stop the registration of those after it.
  auto* third = Jacket("ThirdJacket", 6);
  items->Init();
  EXPECT_EQ(items->Items.size(), 2u);
  EXPECT_EQ(items->GetItem(5), first);
  EXPECT_EQ(items->GetItem(6), third);
  // The refused jacket gets no substitute id, so the next free number stays empty.
  EXPECT_EQ(items->GetItem(7), nullptr);
  EXPECT_TRUE(world.log().contains("\"SecondJacket\" left out: id 5 is already held by \"FirstJacket\""));
}

TEST_F(Registry, AnItemWithBadDataIsLeftOutWithAnErrorNamingIt) {
  // Each case damages one field of an otherwise good jacket. The problem is just the part of the
  // log message that tells this fault from the others.
  struct Case {
    const char* name;
    std::function<void(GameItemClothes&)> spoil;
    const char* problem;
  } cases[] = {
      {"ZeroId", [](GameItemClothes& i) { i.ID = 0; }, "id 0 is not above 0"},
      {"NegativeId", [](GameItemClothes& i) { i.ID = -4; }, "id -4 is not above 0"},
      {"UnknownType", [](GameItemClothes& i) { i.Type = static_cast<ItemsTypes>(42); }, "unknown Type 42"},
      {"WrongType", [](GameItemClothes& i) { i.Type = ItemsTypes::Vehicle; }, "does not fit its kind GameItemClothes"},
      {"NegativePrice", [](GameItemClothes& i) { i.ShopVariables.price = -1; }, "price -1 is below 0"},
      {"NegativeMax", [](GameItemClothes& i) { i.ShopVariables.MaxAmount = -2; }, "MaxAmount -2"},
      {"EmptyStack", [](GameItemClothes& i) { i.ShopVariables.PerStackAmount = 0; }, "PerStackAmount 0"},
      {"NoIcon", [](GameItemClothes& i) { i.ShopVariables.ItemIcon = "NoSuchIcon"; }, "Sprites/NoSuchIcon.png\" is missing"},
      {"NoRow", [](GameItemClothes& i) { i.StatAttributes = {{StatsList::none, 1.0f}}; }, "has no row in the upgrade table"},
      {"BadModel", [](GameItemClothes& i) { i.SkinMesh = "Dragon"; }, "model \"Dragon\" is missing"},
  };
  int id = 100;
  for (const Case& c : cases) {
    // The counter is raised first, so the ids run from 101 upwards and stay clear of each other
    // and of the good jacket's 500. Without that, a case could be refused for a taken id instead
    // of its own problem.
    auto* item = Jacket(c.name, ++id);
    c.spoil(*item);
  }
  auto* good = Jacket("GoodJacket", 500);
  items->Init();
  // One item registered out of eleven means that every spoiled jacket was refused and that their
  // errors did not affect the good one.
  ASSERT_EQ(items->Items.size(), 1u);
  EXPECT_EQ(items->GetItem(500), good);
  for (const Case& c : cases) {
    EXPECT_TRUE(world.log().contains(std::string("item \"") + c.name + "\"")) << c.name;
    EXPECT_TRUE(world.log().contains(c.problem)) << c.name << ": " << c.problem;
  }
}

TEST_F(Registry, KindsNeedTheirTemplatesUnlessTheyArePlaceholders) {
  // Four items cover the choices: a hat naming a template that does not exist, a gun naming none,
  // a car without a template but marked as a placeholder, and a hat that is complete.
  auto* hat = Add<GameItemAccessory>("Hat", 1, ItemsTypes::Accessory);
  hat->OccupiedSlots = {SkinSlot::Hat};
  hat->ModelPrefab = vg::TemplateRef("NoSuchHat");
  auto* gun = Add<GameItemWeapon>("Gun", 2, ItemsTypes::Weapon);
  auto* car = Add<GameItemVehicle>("Car", 3, ItemsTypes::Vehicle);
  // A text in Placeholder is what marks the item, and it lifts the demand for a template that the
  // gun fails on.
  car->Placeholder = "garage";
  auto* goodHat = Add<GameItemAccessory>("GoodHat", 4, ItemsTypes::Accessory);
  goodHat->OccupiedSlots = {SkinSlot::Hat};
  goodHat->ModelPrefab = vg::TemplateRef("HatModel");
  items->Init();
  EXPECT_EQ(items->GetItem(1), nullptr);
  EXPECT_TRUE(world.log().contains("ModelPrefab template \"NoSuchHat\" is missing"));
  EXPECT_EQ(items->GetItem(2), nullptr);
  EXPECT_TRUE(world.log().contains("Weapon names no template"));
  EXPECT_EQ(items->GetItem(3), car);
  EXPECT_EQ(items->GetItem(4), goodHat);
  // A placeholder can be found by its id but stays locked for both buying and equipping, so it
  // never reaches the code that would need its template.
  EXPECT_FALSE(car->CanBeBought());
  EXPECT_FALSE(car->CanBeEquiped());
  EXPECT_TRUE(goodHat->CanBeBought());
  (void)gun;
}

TEST_F(Registry, BonusesAreBoughtOnlyWhileTheyStillGiveSomething) {
  auto* vip = Add<GameItemBonus>("Vip3", 1, ItemsTypes::Bonus);
  vip->BonusType = BonusTypes::VIP;
  vip->BonusValue = 3;
  auto* money = Add<GameItemBonus>("Money1000", 2, ItemsTypes::Bonus);
  money->BonusType = BonusTypes::Money;
  money->BonusValue = 1000;
  auto* bigMoney = Add<GameItemBonus>("MoneyHuge", 3, ItemsTypes::Bonus);
  bigMoney->BonusType = BonusTypes::Money;
  bigMoney->BonusValue = 500000000;
  auto* exp = Add<GameItemBonus>("Exp", 4, ItemsTypes::Bonus);
  exp->BonusType = BonusTypes::EXP;
  exp->BonusValue = 500;

  // A VIP 3 bonus helps only a player below level 3. At level 3 it would change nothing and at
  // level 4 it would be a step down, so both are refused.
  for (int level = 0; level <= 4; ++level) {
    PlayerInfoManager::SetVipLevel(level);
    EXPECT_EQ(vip->CanBeBought(), level < 3) << "VIP level " << level;
  }
  // The sum of money and bonus decides. 2,146,999,000 + 1,000 and 1,647,000,000 + 500,000,000 both
  // give 2,147,000,000, which is accepted, while 2,146,999,500 + 1,000 gives 2,147,000,500 and is
  // refused. The limit thus lies below the largest 32-bit value, 2,147,483,647.
  struct Case {
    int money;
    const GameItemBonus* item;
    bool buyable;
  } cases[] = {
      {2146999000, money, true},
      {2146999500, money, false},
      {1647000000, bigMoney, true},
      // 2,000,000,000 + 500,000,000 wraps in 32 bits into a "yes".
      {2000000000, bigMoney, false},
  };
  for (const Case& c : cases) {
    PlayerInfoManager::SetMoney(c.money);
    EXPECT_EQ(c.item->CanBeBought(), c.buyable) << c.money << " + " << c.item->BonusValue;
  }
  EXPECT_TRUE(exp->CanBeBought());

  items->Init();
  // Type and value must both match exactly. Asking for VIP 2 gives null although a VIP 3 bonus is
  // registered.
  EXPECT_EQ(items->FindBonus(BonusTypes::VIP, 3), vip);
  EXPECT_EQ(items->FindBonus(BonusTypes::VIP, 2), nullptr);
}

TEST_F(Registry, KindsMatchTheirOwnParameters) {
  auto* vip = Add<GameItemBonus>("Vip", 1, ItemsTypes::Bonus);
  vip->BonusType = BonusTypes::VIP;
  vip->BonusValue = 2;
  // A bonus takes its type and, if given, its value. The type alone is enough for a match, but an
  // empty list, a different value or a third parameter makes it fail.
  EXPECT_TRUE(vip->SameParametrWithOther({BonusTypes::VIP}));
  EXPECT_TRUE(vip->SameParametrWithOther({BonusTypes::VIP, 2}));
  EXPECT_FALSE(vip->SameParametrWithOther({BonusTypes::VIP, 3}));
  EXPECT_FALSE(vip->SameParametrWithOther({BonusTypes::Money}));
  EXPECT_FALSE(vip->SameParametrWithOther({}));
  EXPECT_FALSE(vip->SameParametrWithOther({BonusTypes::VIP, 2, 1}));
  auto* hat = Add<GameItemAccessory>("Hat", 2, ItemsTypes::Accessory);
  hat->ModelPrefab = vg::TemplateRef("HatModel");
  EXPECT_TRUE(hat->SameParametrWithOther({vg::TemplateRef("HatModel")}));
  EXPECT_FALSE(hat->SameParametrWithOther({vg::TemplateRef("MaskModel")}));
  auto* pack = Add<GameItemPack>("Pack", 3, ItemsTypes::Pack);
  // A pack is matched by the address of its list, not by the contents. Both lists here are empty
  // and so equal, yet only the pack's own one matches.
  const std::vector<vg::Ref<GameItem>>* list = &pack->PackedItems;
  std::vector<vg::Ref<GameItem>> other;
  EXPECT_TRUE(pack->SameParametrWithOther({list}));
  // The cast gives this argument the same pointer type as the one above, so the two calls differ
  // in nothing but the address.
  EXPECT_FALSE(pack->SameParametrWithOther({static_cast<const std::vector<vg::Ref<GameItem>>*>(&other)}));
  auto* fly = Add<GameItemFly>("Fly", 4, ItemsTypes::Ability);
  // This kind has no parameters of its own, so here the empty list that a bonus refuses is the
  // match.
  EXPECT_TRUE(fly->SameParametrWithOther({}));
  auto* ammo = Add<GameItemAmmo>("Ammo", 5, ItemsTypes::PatronContainer);
  ammo->AmmoType = AmmoTypes::mm9;
  EXPECT_TRUE(ammo->SameParametrWithOther({AmmoTypes::mm9}));
  EXPECT_FALSE(ammo->SameParametrWithOther({AmmoTypes::Magnum357}));
}

// The shipped catalogue: every item registered, every item that is not a
// placeholder complete (templates, models, icons, stat rows), placeholders
// locked.
TEST(ShippedCatalogue, EveryItemLoadsAndEveryUnmarkedItemHasItsTemplates) {
  vg::TestWorld world;
  world.add<PlayerInfoManager>("Wallet");
  vg::SceneObject* prototype = world.engine().templates().get("ItemCatalogue");
  ASSERT_NE(prototype, nullptr);
  vg::SceneObject* catalogue = world.engine().instantiate(*prototype);
  world.frames(1);
  auto* items = catalogue->getComponent<ItemsManager>();
  ASSERT_NE(items, nullptr);
  items->Init();
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 0);
  const auto all = catalogue->getComponentsInChildren<GameItem>(true);
  // Equal sizes mean that no item under the catalogue was left out, whether for bad data or for a
  // repeated id.
  EXPECT_EQ(items->Items.size(), all.size());
  int placeholders = 0;
  for (GameItem* item : all) {
    std::vector<std::string> problems;
    item->CheckData(items->playerUpgrades, problems);
    // The text after the check is evaluated only when it fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << item->object().name() << ": " << problems.front();
    if (item->IsPlaceholder()) {
      ++placeholders;
      EXPECT_FALSE(item->CanBeBought()) << item->object().name();
      EXPECT_FALSE(item->CanBeEquiped()) << item->object().name();
    }
  }
  // This number follows the catalogue's data. Marking another item as a placeholder, or completing
  // one, means changing it here too.
  EXPECT_EQ(placeholders, 8);
  // The weapons' templates scale the shop's bars, damage capped at 300.
  EXPECT_EQ(items->ItemsOfKind<GameItemWeapon>().size(), 3u);
  // These are static values shared by all weapons, so they are read from the class after Init and
  // not from one item.
  EXPECT_GT(GameItemWeapon::maxDamage, 0.0f);
  EXPECT_LE(GameItemWeapon::maxDamage, GameItemWeapon::DamageCap);
  EXPECT_GT(GameItemWeapon::minAttackDelay, 0.0f);

  // The jackets: body, arms and forearms, +30 Health and +0.1 bullet defence.
  auto jackets = 0;
  for (auto* clothes : items->ItemsOfKind<GameItemClothes>()) {
    const auto& slots = clothes->OccupiedSlots;
    // The vectors compare equal only with the same slots in the same order. Clothes with another
    // list are skipped, and the count after the loop makes sure that the filter did not skip the
    // jackets as well.
    if (slots != std::vector<SkinSlot>{SkinSlot::Body, SkinSlot::Arms, SkinSlot::Forearms})
      continue;
    ++jackets;
    // An assert and not an expectation, because the lines below index both entries.
    ASSERT_EQ(clothes->StatAttributes.size(), 2u);
    EXPECT_EQ(clothes->StatAttributes[0].StatType(), StatsList::Health);
    EXPECT_FLOAT_EQ(clothes->StatAttributes[0].GetStatValue(), 30.0f);
    EXPECT_EQ(clothes->StatAttributes[1].StatType(), StatsList::BulletsDefence);
    EXPECT_FLOAT_EQ(clothes->StatAttributes[1].GetStatValue(), 0.1f);
  }
  EXPECT_EQ(jackets, 2);
  for (int level = 1; level <= 3; ++level)
    EXPECT_NE(items->FindBonus(BonusTypes::VIP, level), nullptr) << level;
  EXPECT_NE(items->FindBonus(BonusTypes::EXP, 500), nullptr);
  EXPECT_NE(items->FindBonus(BonusTypes::Money, 1000), nullptr);
  auto packs = items->ItemsOfKind<GameItemPack>();
  ASSERT_EQ(packs.size(), 1u);
  EXPECT_EQ(packs[0]->PackedItems.size(), 3u);
  // The list could have the right length and still hold references that lead to no item, so each
  // one is tested.
  for (const auto& packed : packs[0]->PackedItems) EXPECT_TRUE(packed);
}

}  // namespace
