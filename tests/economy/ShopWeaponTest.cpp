// Weapons from the shop go into the hero's weapon holder: the first free slot
// of their kind, a second equip takes them out again, and a gift with no
// free slot stays owned but not carried.
#include <gtest/gtest.h>

#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "economy/GameItemWeapon.h"
#include "economy/ItemsManager.h"
#include "economy/PlayerInfoManager.h"
#include "economy/PlayerStoreProfile.h"
#include "economy/ShopManager.h"
#include "economy/StuffManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "tests/combat/WeaponRange.h"

using Game::Factions::Faction;

namespace {

struct ShopArmoury : WeaponTests::WeaponRange {
  WeaponController* wc = nullptr;
  ItemsManager* items = nullptr;
  StuffManager* stuff = nullptr;
  ShopManager* shop = nullptr;

  ShopArmoury() {
    ShopManager::BoughtItemsCoins.clear();
    ShopManager::BoughtItemsGems.clear();
    PlayerStoreProfile::CurrentLoadout = Loadout::New();
    vg::Templates& templates = world.engine().templates();
    templates.create("TestFists")->addComponent<MeleeWeapon>()->AttackDelay = 0.5f;
    for (const char* name : {"TestPistol", "TestRevolver"})
      templates.create(name)->addComponent<RangedWeapon>()->Type = WeaponTypes::Pistol;
    HitEntity* hero = Holder("Hero", {0, 0, 0}, Faction::Player);
    wc = hero->object().addComponent<WeaponController>();
    WeaponSlot fists, pistol;
    fists.WeaponSlotType = WeaponSlotTypes::None;
    fists.WeaponPrefab = vg::TemplateRef("TestFists");
    pistol.WeaponSlotType = WeaponSlotTypes::Additional;
    wc->WeaponSet.Slots = {fists, pistol};
    world.frames(1);
    wc->Initialization();
    world.add<PlayerInfoManager>("Wallet");
    items = world.add<ItemsManager>("Items");
    world.add<PlayerStoreProfile>("Profile")->weaponController = wc;
    stuff = world.add<StuffManager>("Stuff");
    shop = world.add<ShopManager>("Shop");
  }
  GameItemWeapon* Gun(const char* name, int id, const char* weapon) {
    auto* g = world.add<GameItemWeapon>(name, &items->object());
    g->ID = id;
    g->Type = ItemsTypes::Weapon;
    g->ShopVariables.ItemIcon = "IconPistol";
    g->Weapon = vg::TemplateRef(weapon);
    return g;
  }
};

TEST(ShopWeapons, AWeaponGoesIntoTheFirstFreeSlotOfItsKindAndASecondEquipTakesItOut) {
  ShopArmoury a;
  GameItemWeapon* pistol = a.Gun("Pistol", 302, "TestPistol");
  a.items->Init();
  a.shop->Init();
  EXPECT_TRUE(a.stuff->CanEquipInstantly(*pistol, false));
  a.shop->Give(*pistol, true);
  ASSERT_NE(a.wc->WeaponSet.WeaponInSlot(1), nullptr);
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Weapons.at("WeaponSlot1"), 302);
  EXPECT_TRUE(a.stuff->AlredyEquiped(*pistol));
  a.shop->Equip(*pistol, false);
  EXPECT_EQ(a.wc->WeaponSet.WeaponInSlot(1), nullptr);
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Weapons.at("WeaponSlot1"), 0);
  EXPECT_FALSE(a.stuff->AlredyEquiped(*pistol));
}

TEST(ShopWeapons, AGiftWithNoFreeSlotStaysOwnedButNotCarried) {
  ShopArmoury a;
  GameItemWeapon* pistol = a.Gun("Pistol", 302, "TestPistol");
  GameItemWeapon* revolver = a.Gun("Revolver", 303, "TestRevolver");
  a.items->Init();
  a.shop->Init();
  a.shop->Give(*pistol, true);
  EXPECT_FALSE(a.stuff->CanEquipInstantly(*revolver, false));
  a.shop->Give(*revolver, false);
  EXPECT_TRUE(a.shop->BoughtAlredy(*revolver));
  EXPECT_FALSE(a.stuff->AlredyEquiped(*revolver));
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Weapons.at("WeaponSlot1"), 302);
}

// The shipped hero holds none of the shop's weapons at start: every slot of
// a kind a weapon item goes into is empty, so the loadout alone fills it.
TEST(ShopWeapons, TheShippedHeroStartsWithoutTheShopsWeapons) {
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  auto& templates = world.engine().templates();
  vg::SceneObject* catalogue = templates.get("ItemCatalogue");
  vg::SceneObject* hero = templates.get("Hero");
  ASSERT_NE(catalogue, nullptr);
  ASSERT_NE(hero, nullptr);
  const auto* wc = hero->getComponent<WeaponController>();
  ASSERT_NE(wc, nullptr);
  const int fists = wc->WeaponSet.FirstSlotOfType(WeaponSlotTypes::None);
  ASSERT_GE(fists, 0);
  EXPECT_EQ(wc->WeaponSet.Slots[static_cast<size_t>(fists)].WeaponPrefab.name, "Fists");
  int sold = 0;
  for (vg::Transform* child : catalogue->transform().children()) {
    const auto* item = child->object().getComponent<GameItemWeapon>();
    vg::SceneObject* proto = item ? item->Weapon.get() : nullptr;
    if (!proto) continue;
    ++sold;
    const WeaponSlotTypes kind = WeaponController::GetTargetSlot(proto->getComponent<Weapon>());
    for (size_t i = 0; i < wc->WeaponSet.Slots.size(); ++i) {
      const WeaponSlot& slot = wc->WeaponSet.Slots[i];
      if (slot.WeaponSlotType != kind && slot.WeaponSlotType != WeaponSlotTypes::Universal)
        continue;
      EXPECT_TRUE(slot.WeaponPrefab.empty()) << "slot " << i << " starts with "
                                             << slot.WeaponPrefab.name << ", sold as "
                                             << item->ShopVariables.Name;
    }
  }
  EXPECT_GE(sold, 3);
}

}  // namespace
