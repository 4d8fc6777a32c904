/*
 * Checks the ammunition, timing and aim of guns that hit by ray, with bodies on a line and a log
 * of the damage they take. Gunfight covers the usual pair of shooter and target; tests that need
 * other positions or the hero's stats build on WeaponRange directly. The order of setup matters
 * throughout: fields first, then a frame in which the gun checks its values and finds its muzzle,
 * then Init, which loads the cartridge. After that, shots and waits alternate, since a gun that is
 * cooling down or reloading doesn't fire.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "combat/RangedWeapon.h"
#include "economy/StatsManager.h"
#include "player/Player.h"
#include "tests/combat/WeaponRange.h"

using Game::Factions::Faction;
using WeaponTests::DamageLog;
using WeaponTests::WeaponRange;

namespace {

// Cases name just the fields they change and take the rest from here. Designated initializers must
// follow the order of declaration, so moving a member can break the tests. The reserve is the
// amount before the first loading: 3 and 4 become 3 in the cartridge and 1 left over.
struct GunSetup {
  int capacity = 3;
  int reserve = 4;
  bool finite = true;
  float delay = 0.5f;
  float rechargeDelay = 1.0f;
  ::RangedWeaponType kind = ::RangedWeaponType::Pistol;
  int pellets = 8;
  float scatter = 0.0f;
  float energyCost = 0.0f;
  bool muzzle = true;
};

// A police officer a little behind the camera with a gun whose muzzle is at
// eye height, and a gang member 12 m down the line.
struct Gunfight : WeaponRange {
  HitEntity* cop = nullptr;
  HitEntity* thug = nullptr;
  RangedWeapon* gun = nullptr;
  DamageLog damage;
  // Raised once for each pellet, while the counter below goes up once for each shot. A shotgun
  // blast of 8 pellets gives 8 and 1.
  int afterAttacks = 0;
  int performed = 0;

  explicit Gunfight(GunSetup setup = {}, Faction targetSide = Faction::Gang) {
    cop = Holder("Cop", {0, -1, -2}, Faction::Police);
    thug = Body("Thug", {0, 0, 10}, targetSide);
    gun = Arm(*cop, setup);
  }

  // Fills in the fields before the frame and Init, because values are clamped in the one and
  // ammunition is loaded in the other. A field changed later would miss both.
  RangedWeapon* Arm(HitEntity& holder, const GunSetup& setup) {
    auto* w = Give<RangedWeapon>(holder);
    w->AmmoCartridgeCapacity = setup.capacity;
    w->AmmoOutOfCartridgeCount = setup.reserve;
    w->IsFiniteAmmo = setup.finite;
    w->AttackDelay = setup.delay;
    w->RechargeDelay = setup.rechargeDelay;
    w->RangedWeaponType = setup.kind;
    w->ShotgunBulletsCount = setup.pellets;
    w->ScatterAngle = setup.scatter;
    w->EnergyCost = setup.energyCost;
    w->AttackDistance = 50.0f;
    w->Damage = 10.0f;
    w->DefenceIgnorence = 0.25f;
    // The muzzle must be there before the frame below, which is when the gun looks for it.
    if (setup.muzzle) world.create("Muzzle", &w->object())->transform().setLocalPosition({0, 1, 0});
    world.frames(1);
    w->Init();
    damage.Listen(*w);
    // The listeners hold a pointer to this Gunfight, so it must not be copied or moved while the
    // gun can still fire.
    w->AfterAttackEvent.add([this](Weapon*) { ++afterAttacks; });
    w->PerformAttackEvent.add([this](Weapon*) { ++performed; });
    return w;
  }
  // Gives no direction, so the shot goes through the crosshair. Attacks with an explicit direction
  // are made on the gun itself.
  void Fire() { gun->Attack(cop); }
  // The extra 0.05 s carries the clock safely past the end of the cooldown, so a following shot
  // isn't refused by a rounding difference.
  void Cool() { world.seconds(gun->AttackDelay + 0.05f); }
};

TEST(RangedWeapon, AttackStateFollowsCooldownReloadAndFriendsOnTheLine) {
  struct Case {
    const char* name;
    GunSetup setup;
    Faction target;
    // Runs on the finished, loaded gun, just before its state is read.
    std::function<void(Gunfight&)> before;
    RangedAttackState expected;
    bool recharging;
  };
  // With a cartridge of one, the wait rules out the cooldown as the reason for the state, leaving
  // the ammunition to decide it.
  const auto shootThenCool = [](Gunfight& f) {
    f.Fire();
    f.Cool();
  };
  const Case cases[] = {
      {"loaded and cool", {}, Faction::Gang, [](Gunfight&) {}, RangedAttackState::Shoot, false},
      {"right after a shot",
       {},
       Faction::Gang,
       [](Gunfight& f) { f.Fire(); },
       RangedAttackState::Idle,
       false},
      {"a friend on the line",
       {},
       Faction::Police,
       [](Gunfight&) {},
       RangedAttackState::ShootInFriendly,
       false},
      {"empty with a reserve reloads",
       {.capacity = 1, .reserve = 3},
       Faction::Gang,
       shootThenCool,
       RangedAttackState::Recharge,
       true},
      {"empty without a reserve waits",
       {.capacity = 1, .reserve = 0},
       Faction::Gang,
       shootThenCool,
       RangedAttackState::Idle,
       false},
      {"empty with endless ammunition reloads",
       {.capacity = 1, .reserve = 0, .finite = false},
       Faction::Gang,
       shootThenCool,
       RangedAttackState::Recharge,
       true},
      {"put away and taken out again, loaded from the reserve at once",
       {.capacity = 2, .reserve = 5},
       Faction::Gang,
       [](Gunfight& f) {
         // Loading takes 2 of the 5 and leaves 3. The shot leaves 1 in the cartridge, putting away
         // returns it to make 4, and taking out loads 2 again, so no reload is needed.
         f.Fire();
         f.Cool();
         f.gun->DeInit();
         f.gun->Init();
       },
       RangedAttackState::Shoot,
       false},
      {"an empty cartridge put away and taken out with no reserve stays empty",
       {.capacity = 1, .reserve = 0},
       Faction::Gang,
       [](Gunfight& f) {
         // With a reserve of zero there is nothing to load on taking out, so the gun must report
         // Idle and not begin a reload it can't finish.
         f.Fire();
         f.Cool();
         f.gun->DeInit();
         f.gun->Init();
       },
       RangedAttackState::Idle,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gunfight f(c.setup, c.target);
    c.before(f);
    EXPECT_EQ(f.gun->GetRangedAttackState(), c.expected);
    // The flag is checked beside the state because Idle alone doesn't show whether a reload is
    // running.
    EXPECT_EQ(f.gun->IsRecharging, c.recharging);
  }
}

// Follows 4 units to the end: 3 loaded and 1 in reserve, three shots, a reload that finds just 1,
// and a last shot. The hits must come to 4 in total, so no unit is lost or gained on the way.
TEST(RangedWeapon, FiniteAmmunitionReloadsFromTheReserveUntilItRunsOut) {
  Gunfight f({.capacity = 3, .reserve = 4, .rechargeDelay = 1.0f});
  int reloads = 0;
  f.gun->RechargeSuccessfullEvent.add([&](Weapon*) { ++reloads; });
  // Taken out empty, the gun loads at once.
  EXPECT_EQ(f.gun->AmmoInCartridgeCount(), 3);
  EXPECT_EQ(f.gun->Reserve(), 1);
  for (int i = 0; i < 3; ++i) {
    f.Fire();
    f.Cool();
  }
  EXPECT_EQ(f.damage.On(f.thug), 3);
  EXPECT_EQ(f.gun->GetRangedAttackState(), RangedAttackState::Recharge);
  f.Fire();  // nothing while reloading
  EXPECT_EQ(f.damage.On(f.thug), 3);
  f.world.seconds(0.5f);
  // The status is a fraction of the reload time: 0.5 s out of 1 s.
  EXPECT_NEAR(f.gun->GetRechargeStatus(), 0.5f, 0.05f);
  f.world.seconds(0.6f);
  EXPECT_FALSE(f.gun->IsRecharging);
  EXPECT_EQ(reloads, 1);
  // A reload takes what the reserve has, even when that doesn't fill the cartridge of 3.
  EXPECT_EQ(f.gun->AmmoInCartridgeCount(), 1);
  EXPECT_EQ(f.gun->Reserve(), 0);
  EXPECT_EQ(f.gun->AmmoCountText(), "1 / 0");
  f.Fire();
  f.Cool();
  EXPECT_EQ(f.gun->AmmoCount(), 0);
  EXPECT_EQ(f.gun->GetRangedAttackState(), RangedAttackState::Idle);
  // Twice the reload time passes, enough to reveal a reload started with nothing to load.
  f.world.seconds(2.0f);
  EXPECT_EQ(f.gun->AmmoInCartridgeCount(), 0);
  EXPECT_EQ(f.damage.On(f.thug), 4);
}

TEST(RangedWeapon, EndlessAmmunitionRefillsTheCartridgeWithoutAReserve) {
  Gunfight f({.capacity = 2, .reserve = 0, .finite = false, .rechargeDelay = 0.5f});
  // Full from the start although the reserve is zero, since endless ammunition doesn't draw on it.
  EXPECT_EQ(f.gun->AmmoInCartridgeCount(), 2);
  // Two rounds show that the refill can be repeated and isn't a single gift.
  for (int round = 0; round < 2; ++round) {
    f.Fire();
    f.Cool();
    f.Fire();
    f.Cool();
    EXPECT_EQ(f.gun->GetRangedAttackState(), RangedAttackState::Recharge);
    f.world.seconds(0.6f);
    EXPECT_EQ(f.gun->AmmoInCartridgeCount(), 2);
    // The text leaves out the reserve, which means nothing for endless ammunition; a finite gun
    // shows both numbers, as in "1 / 0".
    EXPECT_EQ(f.gun->AmmoCountText(), "2");
  }
  EXPECT_EQ(f.damage.On(f.thug), 4);
  EXPECT_EQ(f.gun->Reserve(), 0);
}

TEST(RangedWeapon, PuttingAwayReturnsTheCartridgeAndDropsAmmoListeners) {
  Gunfight finite({.capacity = 3, .reserve = 4});
  finite.Fire();
  int changes = 0;
  // Added before the gun is put away, so the zero below also covers the change made by DeInit
  // itself. Whoever needs the event after the gun is taken out again has to subscribe anew.
  finite.gun->AmmoChangedEvent.add([&](Weapon*) { ++changes; });
  finite.gun->DeInit();
  EXPECT_EQ(finite.gun->AmmoInCartridgeCount(), 0);
  // One unit was left in reserve after loading, and the 2 unfired ones come back to it.
  EXPECT_EQ(finite.gun->Reserve(), 3);
  finite.gun->ChangeAmmo(1);
  EXPECT_EQ(changes, 0);

  Gunfight endless({.capacity = 3, .reserve = 4, .finite = false});
  endless.gun->DeInit();
  EXPECT_EQ(endless.gun->AmmoInCartridgeCount(), 0);
  // An endless gun's cartridge didn't come from the reserve, so it is dropped and not added.
  // Returning it would turn 4 into 7 and create ammunition out of nothing.
  EXPECT_EQ(endless.gun->Reserve(), 4);
}

TEST(RangedWeapon, AShotgunCastsEveryPelletButSpendsOneUnit) {
  // The two ways of attacking must agree on the number of pellets, the cost and the damage
  // details.
  for (bool throughCamera : {true, false}) {
    SCOPED_TRACE(throughCamera ? "through the crosshair" : "along a direction");
    // A scatter of 1 degree strays about 0.2 m over the 12 m to the target, small enough for all 8
    // pellets to land.
    Gunfight f({.capacity = 6,
                .reserve = 6,
                .kind = ::RangedWeaponType::Shotgun,
                .pellets = 8,
                .scatter = 1.0f});
    if (throughCamera)
      f.Fire();
    else
      f.gun->Attack(f.cop, vg::Vec3{0, 0, 1});
    EXPECT_EQ(f.performed, 1);
    EXPECT_EQ(f.afterAttacks, 8);
    // Stops the test here if the count is wrong, since the next lines read the first hit from the
    // list.
    ASSERT_EQ(f.damage.On(f.thug), 8);
    EXPECT_EQ(f.damage.hits[0].owner, f.cop);
    EXPECT_FLOAT_EQ(f.damage.hits[0].defenceReduction, 0.25f);
    EXPECT_EQ(f.gun->AmmoInCartridgeCount(), 5);
  }
}

TEST(RangedWeapon, OutOfRangeDesignerValuesAreClampedWithAWarningNamingTheGun) {
  struct Case {
    const char* field;
    std::function<void(RangedWeapon&)> set;
    // Whole-number fields are read as float too, so one signature serves all the cases.
    std::function<float(const RangedWeapon&)> read;
    float expected;
  };
  const Case cases[] = {
      {"ScatterAngle", [](RangedWeapon& w) { w.ScatterAngle = -5.0f; },
       [](const RangedWeapon& w) { return w.ScatterAngle; }, 0.0f},
      {"ScatterAngle", [](RangedWeapon& w) { w.ScatterAngle = 120.0f; },
       [](const RangedWeapon& w) { return w.ScatterAngle; }, 89.0f},
      {"AmmoCartridgeCapacity", [](RangedWeapon& w) { w.AmmoCartridgeCapacity = 0; },
       [](const RangedWeapon& w) { return float(w.AmmoCartridgeCapacity); }, 1.0f},
      {"RechargeDelay", [](RangedWeapon& w) { w.RechargeDelay = -1.0f; },
       [](const RangedWeapon& w) { return w.RechargeDelay; }, 0.0f},
      {"ShotgunBulletsCount", [](RangedWeapon& w) { w.ShotgunBulletsCount = 0; },
       [](const RangedWeapon& w) { return float(w.ShotgunBulletsCount); }, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    WeaponRange r;
    HitEntity* cop = r.Holder("Cop", {0, -1, -2}, Faction::Police);
    auto* gun = r.Give<RangedWeapon>(*cop, "Sawnoff");
    // The bad value goes in before the first frame, because that is when the gun corrects it. Both
    // ends are covered for the angle: -5 becomes 0 and 120 becomes 89.
    c.set(*gun);
    r.world.frames(1);
    EXPECT_EQ(c.read(*gun), c.expected);
    bool named = false;
    // One and the same entry has to be a warning and contain both the gun's name and the field, so
    // that a designer can find the value to correct.
    for (const vg::LogEntry& e : r.world.log().entries())
      named |= e.level == vg::LogLevel::Warning && e.message.find("Sawnoff") != std::string::npos &&
               e.message.find(c.field) != std::string::npos;
    EXPECT_TRUE(named);
  }
  // A zero pellet count still fires one pellet.
  Gunfight f({.kind = ::RangedWeaponType::Shotgun, .pellets = 0});
  // The count of 0 was raised to 1 during setup, so exactly one pellet is cast.
  f.Fire();
  EXPECT_EQ(f.damage.On(f.thug), 1);
}

// The gun sits 5 m to the side of its holder, and each possible origin has its own body straight
// ahead. Which of the two is hit tells where the shot began.
TEST(RangedWeapon, WithoutAMuzzleShotsLeaveFromTheWeaponsObject) {
  WeaponRange r;
  HitEntity* cop = r.Holder("Cop", {0, 0, -2}, Faction::Police);
  HitEntity* ahead = r.Body("Ahead", {0, 0, 10}, Faction::Gang);
  HitEntity* aside = r.Body("Aside", {5, 0, 10}, Faction::Gang);
  auto* gun = r.Give<RangedWeapon>(*cop);
  gun->transform().setLocalPosition({5, 0, 0});
  gun->AttackDistance = 50.0f;
  gun->AmmoCartridgeCapacity = 2;
  gun->AmmoOutOfCartridgeCount = 2;
  r.world.frames(1);
  // The missing muzzle is reported as an error in the first frame, yet the gun has to stay usable.
  EXPECT_TRUE(r.world.log().containsAt(vg::LogLevel::Error, "Can't find Muzzle"));
  gun->Init();
  DamageLog damage;
  damage.Listen(*gun);
  // An explicit direction keeps the shot parallel to z. From the gun at x = 5 it meets the body at
  // x = 5, whereas a shot from the holder would meet the one at 0.
  gun->Attack(cop, vg::Vec3{0, 0, 1});
  EXPECT_EQ(damage.On(aside), 1);
  EXPECT_EQ(damage.On(ahead), 0);
}

TEST(RangedWeapon, OnlyTheHerosEnergyShotsSpendTheHerosStamina) {
  WeaponRange r;
  auto* hero = r.world.add<Player>("Hero");
  hero->setEnabled(false);  // no body to drive: only its stats are used
  hero->transform().setPosition({0, -1, -2});
  hero->Faction = Faction::Player;
  hero->Stats()->Init();
  // Set after the stats are initialized and before the gun's Init, which works out its cartridge
  // from the current stamina.
  hero->Stats()->stamina.Set(50.0f);

  // The hero's gun: its cartridge is the stamina over the cost.
  auto* heroGun = r.Give<RangedWeapon>(*hero, "Laser");
  heroGun->EnergyCost = 10.0f;
  heroGun->AmmoCartridgeCapacity = 3;
  heroGun->IsFiniteAmmo = false;
  heroGun->AttackDistance = 50.0f;
  r.Body("Thug", {0, 0, 10}, Faction::Gang);
  r.world.frames(1);
  heroGun->Init();
  // 50 stamina at 10 a shot makes 5, even though the capacity says 3, so capacity doesn't limit an
  // energy gun in the hero's hands.
  EXPECT_EQ(heroGun->AmmoInCartridgeCount(), 5);
  heroGun->Attack(hero);
  EXPECT_FLOAT_EQ(hero->Stats()->stamina.Current, 40.0f);

  // An officer's energy gun in the same world leaves the hero's stamina alone
  // and spends nothing of its own.
  HitEntity* cop = r.Holder("Cop", {1, -1, -2}, Faction::Police);
  auto* copGun = r.Give<RangedWeapon>(*cop, "CopLaser");
  copGun->EnergyCost = 10.0f;
  copGun->AmmoCartridgeCapacity = 3;
  copGun->IsFiniteAmmo = false;
  copGun->AttackDistance = 50.0f;
  r.world.frames(1);
  copGun->Init();
  // Remembered instead of written as a number, because what matters is only that the shot leaves
  // it unchanged.
  const int loaded = copGun->AmmoInCartridgeCount();
  copGun->Attack(cop, vg::Vec3{0, 0, 1});
  EXPECT_FLOAT_EQ(hero->Stats()->stamina.Current, 40.0f);
  EXPECT_EQ(copGun->AmmoInCartridgeCount(), loaded);
}

}  // namespace
