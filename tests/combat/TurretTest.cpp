/*
 * Fires a turret's weapons along +z and checks who is hurt, how much, and what happens to the
 * ammunition. Turret builds on WeaponRange: it creates a holder with a WeaponController, adds two
 * guns to the controller's list and selects the first. A test places targets, records an attack on
 * an entity or in a direction, and then calls Fire, which repeats the recorded attack. The second
 * test also reads the weapon's own view of the line before any shot is fired.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "player/IVehicleDriverSource.h"
#include "tests/combat/WeaponRange.h"

using Game::Factions::Faction;
using WeaponTests::WeaponRange;

namespace {

// A damageable car, as the vehicle status will be; who drives it is not asked.
class TurretRangeCar : public HitEntity, public IVehicleDriverSource {
  VG_TYPE(TurretRangeCar)
 public:
  HitEntity* GetVehicleDriver() override { return nullptr; }
};
void TurretRangeCar::describe(vg::TypeBuilder<TurretRangeCar>& b) {
  // The car is later looked up as a HitEntity, so its described type has to name that base.
  b.inherit<HitEntity>();
}
VG_REGISTER(TurretRangeCar, "TestTurretRangeCar")

// A gang turret at the origin facing +z, held by a weapon controller with the
// old switchable list (a pistol and a shotgun), as NPC-like holders use it.
struct Turret : WeaponRange {
  HitEntity* turret = nullptr;
  WeaponController* wc = nullptr;
  RangedWeapon* pistol = nullptr;
  RangedWeapon* shotgun = nullptr;

  Turret() {
    turret = Holder("Turret", {0, 0, 0}, Faction::Gang);
    wc = turret->object().addComponent<WeaponController>();
    wc->Owner = turret;
    pistol = Gun("Pistol", ::RangedWeaponType::Pistol, 6.0f);
    shotgun = Gun("Shotgun", ::RangedWeaponType::Shotgun, 2.0f);
    // The guns exist and have seen a frame before they enter the list, and only then is one
    // selected.
    world.frames(1);
    wc->AddWeaponInList(pistol);
    wc->AddWeaponInList(shotgun);
    // Index 0 is the pistol, because it was added first.
    wc->InitWeapon(0);
  }
  RangedWeapon* Gun(const char* name, ::RangedWeaponType kind, float damage) {
    auto* g = Give<RangedWeapon>(*turret, name);
    g->RangedWeaponType = kind;
    g->ShotgunBulletsCount = 8;
    // The pistol has no scatter, so its shots follow the line exactly. The shotgun spreads
    // slightly, but all its pellets still reach a body 12 m away.
    g->ScatterAngle = kind == ::RangedWeaponType::Shotgun ? 1.0f : 0.0f;
    g->Damage = damage;
    g->AttackDistance = 60.0f;
    g->AttackDelay = 0.2f;
    g->AmmoCartridgeCapacity = 10;
    g->AmmoOutOfCartridgeCount = 20;
    // A child of the gun, so the muzzle moves with the weapon, a little above and in front of it.
    world.create("Muzzle", &g->object())->transform().setLocalPosition({0, 0.5f, 0.6f});
    // Guns start put away; the controller shows the selected one.
    g->object().setActive(false);
    return g;
  }
  HitEntity* Target(const char* name, vg::Vec3 at, Faction side) {
    HitEntity* e = Body(name, at, side);
    e->Initialization();
    return e;
  }
  TurretRangeCar* Car(vg::Vec3 at) {
    vg::SceneObject* o = world.create("Car");
    o->transform().setPosition(at);
    o->setLayer(vg::layers::nameToLayer("Vehicle"));
    o->addComponent<vg::BoxCollider>()->setSize({2, 2, 2});
    auto* car = o->addComponent<TurretRangeCar>();
    car->Faction = Faction::Civilian;
    car->Initialization();
    return car;
  }
  void Fire() {
    // Waiting 0.25 s outlasts the 0.2 s attack delay, so the next call is not held back by the
    // previous shot.
    wc->AttackWithWeapon();
    world.seconds(0.25f);
  }
  float Lost(const HitEntity* e) const { return e->Health.Max - e->Health.Current; }
};

TEST(TurretWeaponController, ShootsTheHeroWithItsListOfWeapons) {
  Turret t;
  HitEntity* hero = t.Target("Hero", {0, 0, 12}, Faction::Player);
  // This records the target and hurts nobody yet; the damage comes from the Fire calls.
  t.wc->Attack(hero);
  EXPECT_EQ(t.wc->RecordedAttack().AttackMethod, ::AttackMethod::AttackEntity);
  t.Fire();
  t.Fire();  // the recorded attack repeats at every hit moment
  // Two pistol hits at 6 each.
  EXPECT_FLOAT_EQ(t.Lost(hero), 12.0f);
  EXPECT_EQ(hero->LastHitOwner.get(), t.turret);
  EXPECT_EQ(t.pistol->AmmoInCartridgeCount(), 8);

  t.wc->SwitchWeapon(true);
  ASSERT_EQ(t.wc->CurrentWeapon(), t.shotgun);
  EXPECT_FALSE(t.pistol->object().activeSelf());
  // Of 20 rounds, 10 filled the cartridge and 10 stayed in reserve. Two shots left 8, and
  // returning those gives 10 + 8 = 18.
  EXPECT_EQ(t.pistol->Reserve(), 18);  // put away, its cartridge went back
  t.Fire();
  // The pellets add 8 * 2 = 16 to the earlier 12, for 28 in all, while the cartridge drops by only
  // one.
  EXPECT_FLOAT_EQ(t.Lost(hero), 12.0f + 8 * 2.0f);  // eight pellets, one shell
  EXPECT_EQ(t.shotgun->AmmoInCartridgeCount(), 9);

  // The list has two entries, so stepping forward from the last wraps round to the first.
  t.wc->SwitchWeapon(true);
  EXPECT_EQ(t.wc->CurrentWeapon(), t.pistol);
}

// The state and the damage are separate answers. A wall leaves the state at Shoot although nobody
// is hurt, whereas a friend on the line changes the state and holds the shot back.
TEST(TurretWeaponController, WhatStandsOnTheLineDecidesWhoIsHurt) {
  struct Case {
    const char* name;
    std::function<void(Turret&)> setup;
    const char* hurt;  // nullptr: nobody
    RangedAttackState state;
  };
  const Case cases[] = {
      {"the hero in the open", [](Turret& t) { t.Target("Hero", {0, 0, 12}, Faction::Player); },
       "Hero", RangedAttackState::Shoot},
      {"a gang mate in front of the hero",
       [](Turret& t) {
         t.Target("Mate", {0, 0, 5}, Faction::Gang);
         t.Target("Hero", {0, 0, 12}, Faction::Player);
       },
       nullptr, RangedAttackState::ShootInFriendly},
      {"a wall in front of the hero",
       [](Turret& t) {
         vg::SceneObject* wall = t.world.create("Wall");
         wall->transform().setPosition({0, 0, 6});
         wall->addComponent<vg::BoxCollider>()->setSize({4, 4, 1});
         t.Target("Hero", {0, 0, 12}, Faction::Player);
       },
       nullptr, RangedAttackState::Shoot},
      {"the hero driving close behind a car's skin",
       [](Turret& t) {
         // The car's near face is at z = 7, so a hero centred at 10.5 is 3.5 m behind it and takes
         // the hit in place of the car. At 14 he is 7 m behind and the car takes it.
         t.Car({0, 0, 8});
         t.Target("Hero", {0, 0, 10.5f}, Faction::Player);
       },
       "Hero", RangedAttackState::Shoot},
      {"the hero more than 4 m behind the car",
       [](Turret& t) {
         t.Car({0, 0, 8});
         t.Target("Hero", {0, 0, 14}, Faction::Player);
       },
       "Car", RangedAttackState::Shoot},
      {"a gang mate behind the car holds the fire",
       [](Turret& t) {
         // The car is not hurt either, so the friend behind it stops the shot altogether.
         t.Car({0, 0, 8});
         t.Target("Mate", {0, 0, 10.5f}, Faction::Gang);
       },
       nullptr, RangedAttackState::ShootInFriendly},
      {"a dead body behind the car",
       [](Turret& t) {
         t.Car({0, 0, 8});
         // The body is killed before the shot, so it no longer draws the hit away from the car.
         t.Target("Corpse", {0, 0, 10.5f}, Faction::Player)->Die();
       },
       "Car", RangedAttackState::Shoot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Turret t;
    c.setup(t);
    t.world.frames(1);
    // Read before the attack, so the state describes the line as it stands and not the outcome of
    // a shot.
    EXPECT_EQ(t.pistol->GetRangedAttackState(), c.state);
    t.wc->Attack(vg::Vec3{0, 0, 1});
    t.Fire();
    // All possible names are checked in every case and absent ones skipped, which also catches a
    // shot that hurts somebody besides the expected one.
    for (const char* name : {"Hero", "Mate", "Car", "Corpse"}) {
      vg::SceneObject* o = t.world.engine().find(name);
      if (!o) continue;
      const HitEntity* e = o->getComponent<HitEntity>();
      const bool hurt = c.hurt && std::string(name) == c.hurt;
      // The last hit's owner shows who was struck by this turret, whatever the amount of damage.
      EXPECT_EQ(e->LastHitOwner.get() == t.turret, hurt) << name;
    }
  }
}

}  // namespace
