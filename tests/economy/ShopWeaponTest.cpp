// Weapons from the shop go into the hero's weapon holder: the first free slot
// of their kind, a second equip takes them out again, and a gift with no
// free slot stays owned but not carried.
#include <gtest/gtest.h>

#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "economy/GameItemWeapon.h"
#include "economy/ItemsManager.h"
#include "economy/PlayerInfoManager.h"
#include "economy/PlayerStoreProfile.h"
#include "economy/ShopManager.h"
#include "economy/StuffManager.h"
#include "engine/core/Templates.h"
#include "tests/combat/WeaponRange.h"
#include "tests/economy/ShopKit.h"

using Game::Factions::Faction;

namespace {

// Gives the hero two weapon slots, index 0 holding fists and index 1 empty, then builds the shop
// managers around him. Each test adds its weapons through Gun before it calls items->Init and then
// shop->Init.
struct ShopArmoury : WeaponTests::WeaponRange, ShopKit {
  WeaponController* wc = nullptr;

  ShopArmoury() {
    // The purchases and the loadout are static and outlive a test, so a weapon bought or worn in
    // one test would otherwise change the next.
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
    // This slot gets no prefab, so it starts free. Both shop weapons are of type Pistol and
    // compete for it.
    pistol.WeaponSlotType = WeaponSlotTypes::Additional;
    wc->WeaponSet.Slots = {fists, pistol};
    world.frames(1);
    wc->Initialization();
    BuildManagers(world);
    profile->weaponController = wc;
  }
  GameItemWeapon* Gun(const char* name, int id, const char* weapon) {
    return AddWeapon(world, name, id, weapon);
  }
};

TEST(ShopWeapons, AWeaponGoesIntoTheFirstFreeSlotOfItsKindAndASecondEquipTakesItOut) {
  ShopArmoury a;
  GameItemWeapon* pistol = a.Gun("Pistol", 302, "TestPistol");
  a.items->Init();
  a.shop->Init();
  EXPECT_TRUE(a.stuff->CanEquipInstantly(*pistol, false));
  // With true the gift is also put into the holder, so no separate Equip call is needed.
  a.shop->Give(*pistol, true);
  ASSERT_NE(a.wc->WeaponSet.WeaponInSlot(1), nullptr);
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Weapons.at("WeaponSlot1"), 302);
  EXPECT_TRUE(a.stuff->AlredyEquiped(*pistol));
  // The pistol is already carried, so this call removes it. The loadout keeps the key WeaponSlot1
  // and stores 0 for an empty slot.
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
  // Pistol 302 fills slot 1, and the fists' slot is of another kind, so the revolver has nowhere
  // to go.
  EXPECT_FALSE(a.stuff->CanEquipInstantly(*revolver, false));
  a.shop->Give(*revolver, false);
  EXPECT_TRUE(a.shop->BoughtAlredy(*revolver));
  EXPECT_FALSE(a.stuff->AlredyEquiped(*revolver));
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Weapons.at("WeaponSlot1"), 302);
}

}  // namespace
