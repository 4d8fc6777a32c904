// The hero's shared ammunition: guns of one kind draw their reserve from one
// container, and the container keeps its count in the shop's item values.
#include <gtest/gtest.h>

#include <map>

#include "combat/JointAmmoContainer.h"
#include "combat/RangedWeapon.h"
#include "economy/IBoughtItemValues.h"
#include "tests/combat/WeaponRange.h"

using Game::Factions::Faction;
using WeaponTests::WeaponRange;

namespace {

struct ShopValues : IBoughtItemValues {
  std::map<int, int> values;
  ShopValues() { Register(this); }
  ~ShopValues() override { Unregister(this); }
  int GetBIValue(int id, bool) override { return values.count(id) ? values[id] : 0; }
  void SetBIValue(int id, int value) override { values[id] = value; }
};

TEST(JointAmmoContainer, GunsOfOneKindShareTheReserveAndTheShopKeepsTheCount) {
  WeaponRange r;
  auto* box = r.world.add<JointAmmoContainer>("Rounds9mm");
  box->GameItemAmmo = 501;
  box->ammoCount = 10;
  HitEntity* holder = r.Holder("Holder", {0, 0, -2}, Faction::Police);
  RangedWeapon* guns[2] = {r.Give<RangedWeapon>(*holder, "PistolA"),
                           r.Give<RangedWeapon>(*holder, "PistolB")};
  for (RangedWeapon* g : guns) {
    g->AmmoCartridgeCapacity = 4;
    g->AmmoOutOfCartridgeCount = 99;  // unused while a container serves the gun
    g->AmmoContainer = box;
  }
  r.world.frames(1);

  guns[0]->Init();  // loads from the box
  EXPECT_EQ(guns[0]->AmmoInCartridgeCount(), 4);
  EXPECT_EQ(box->AmmoCount(), 6);
  EXPECT_EQ(guns[1]->Reserve(), 6);
  EXPECT_EQ(guns[0]->AmmoCountText(), "4 / 6");
  guns[1]->Init();
  EXPECT_EQ(box->AmmoCount(), 2);
  guns[1]->ChangeAmmo(3);  // a pick-up goes into the box
  EXPECT_EQ(guns[0]->Reserve(), 5);
  guns[0]->DeInit();  // the cartridge goes back
  EXPECT_EQ(box->AmmoCount(), 9);
  EXPECT_EQ(guns[0]->AmmoOutOfCartridgeCount, 99);

  // Without a shop nothing is stored or read; with one the count round-trips.
  box->SaveAmmo();
  box->UpdateAmmo();
  EXPECT_EQ(box->AmmoCount(), 9);
  ShopValues shop;
  box->SaveAmmo();
  EXPECT_EQ(shop.values[501], 9);
  shop.values[501] = 30;
  box->UpdateAmmo();
  EXPECT_EQ(guns[1]->Reserve(), 30);
  shop.values[501] = -5;  // a damaged value reads as empty
  box->UpdateAmmo();
  EXPECT_EQ(box->AmmoCount(), 0);
}

}  // namespace
