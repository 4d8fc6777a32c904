/*
 * Checks which alarms reach the combatant registry when weapons are fired or swung, and which
 * offers of help a gun makes once it cannot fire. The range puts the hero and an officer behind
 * the camera and a gang member down the shot line, then hands out guns and bats that are already
 * initialised. Recorders stand in for the two services by registering themselves, so a test acts
 * on a weapon and compares what was written down. Table cases build a new range and recorder per
 * row, so nothing carries over between rows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "combat/MeleeDamageTrigger.h"
#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "economy/StatsManager.h"
#include "engine/physics/BoxCollider.h"
#include "player/ICombatantRegistry.h"
#include "player/IHelpOffers.h"
#include "player/Player.h"
#include "tests/combat/WeaponRange.h"

using Game::Factions::Faction;
using WeaponTests::WeaponRange;

namespace {

// Every alarm the weapons raised, as the entity registry would receive it.
struct RecordedAlarms : ICombatantRegistry {
  // The disturber arrives by reference and is kept as a pointer, so a record may be read only
  // while the world that owns the entities is alive. The victim may be null.
  struct Alarm {
    HitEntity* disturber;
    HitEntity* victim;
    vg::Vec3 at;
    float radius;
    bool melee;
  };
  std::vector<Alarm> alarms;
  // Registration lasts as long as the object. A recorder declared after the range is destroyed
  // first, so it is unregistered before the world goes.
  RecordedAlarms() { Register(this); }
  ~RecordedAlarms() override { Unregister(this); }
  void OverallAlarm(HitEntity& disturber, HitEntity* victim, vg::Vec3 at, float radius,
                    bool melee) override {
    alarms.push_back({&disturber, victim, at, radius, melee});
  }
  void RegisterPlayer(HitEntity&) override {}
};

// Keeps the kind of each offer and drops the callback, so an offer is noted but not answered.
struct RecordedOffers : IHelpOffers {
  std::vector<Kind> offered;
  RecordedOffers() { Register(this); }
  ~RecordedOffers() override { Unregister(this); }
  void OfferAssistance(Kind kind, std::function<void(bool)>) override { offered.push_back(kind); }
};

// The hero (only his stats and weapon controller in use) and an officer, both
// 2 m behind the camera, and a gang member 12 m down the line.
struct AlarmRange : WeaponRange {
  Player* hero = nullptr;
  HitEntity* cop = nullptr;
  HitEntity* thug = nullptr;

  AlarmRange() {
    hero = world.add<Player>("Hero");
    hero->setEnabled(false);
    // Holders stand at y = -1 and a muzzle sits 1 m above them, so the hero's shots start at
    // height 0, level with the thug's centre.
    hero->transform().setPosition({0, -1, -2});
    hero->Faction = Faction::Player;
    hero->Stats()->Init();
    cop = Holder("Cop", {1, -1, -2}, Faction::Police);
    thug = Body("Thug", {0, 0, 10}, Faction::Gang);
  }
  // Builds a pistol ready to fire. The tune callback runs after the defaults and before the frame
  // and Init, so a case can override any of these values and Init works on the final ones.
  RangedWeapon* Gun(HitEntity& holder, std::function<void(RangedWeapon&)> tune = {}) {
    auto* w = Give<RangedWeapon>(holder, "Pistol");
    w->AttackDistance = 50.0f;
    w->AttackDelay = 0.2f;
    w->AmmoCartridgeCapacity = 5;
    w->AmmoOutOfCartridgeCount = 5;
    world.create("Muzzle", &w->object())->transform().setLocalPosition({0, 1, 0});
    if (tune) tune(*w);
    world.frames(1);
    w->Init();
    return w;
  }
  // Builds a bat whose one swing, StabRight1, is tied to the trigger on its Edge child. The
  // trigger must be in MeleeAnimations before Init.
  MeleeWeapon* Bat(HitEntity& holder) {
    auto* bat = Give<MeleeWeapon>(holder, "Bat");
    bat->transform().setLocalPosition({0, 1, 0.5f});
    vg::SceneObject* edge = world.create("Edge", &bat->object());
    auto* box = edge->addComponent<vg::BoxCollider>();
    box->setTrigger(true);
    auto* trigger = edge->addComponent<MeleeDamageTrigger>();
    trigger->DamageTrigger = box;
    bat->MeleeAnimations.push_back({MeleeAttackState::StabRight1, trigger, 0.5f});
    world.frames(1);
    bat->Init();
    return bat;
  }
  // Puts the gun in the hero's hand through his weapon controller.
  void InHand(Weapon& w) {
    auto* wc = hero->object().getComponent<WeaponController>();
    if (!wc) wc = hero->object().addComponent<WeaponController>();
    wc->AddWeaponInList(&w);
    // The gun just added is taken to be the last in the list, hence size - 1. A second call reuses
    // the controller and selects the newer gun.
    wc->InitWeapon(static_cast<int>(wc->Weapons.size()) - 1);
    hero->InitializationWithoutHPAndAnimator();
  }
};

TEST(WeaponAlarms, TheHerosShotsAndSwingsAlarmBystandersWithOrWithoutAVictim) {
  struct Expected {
    // Flags rather than pointers, because the hero and the thug do not exist until a row's range
    // is built.
    bool heroDisturbs;
    bool thugIsVictim;
    vg::Vec3 at;
    float radius;
    bool melee;
  };
  struct Case {
    const char* name;
    std::function<void(AlarmRange&)> act;
    std::vector<Expected> alarms;
  };
  // The hero at (0, -1, -2) plus the muzzle's local (0, 1, 0).
  const vg::Vec3 muzzle{0, 0, -2};
  const Case cases[] = {
      {"the hero's shot that hits",
       [](AlarmRange& r) { r.Gun(*r.hero)->Attack(r.hero); },
       {{true, true, muzzle, 10.0f, false}}},
      {"the hero's shot at the sky",
       [](AlarmRange& r) { r.Gun(*r.hero)->Attack(r.hero, vg::Vec3{0, 1, 0}); },
       {{true, false, muzzle, 10.0f, false}}},
      {"the hero's gun without an alarm range",
       [](AlarmRange& r) {
         // The same shot as in the first case, with the range set to 0, so the missing alarm comes
         // from the range and not from a missed target.
         r.Gun(*r.hero, [](RangedWeapon& w) { w.ShootAlarmRange = 0.0f; })->Attack(r.hero);
       },
       {}},
      {"an officer's shot", [](AlarmRange& r) { r.Gun(*r.cop)->Attack(r.cop, vg::Vec3{0, 0, 1}); },
       {}},
      {"the hero's swing",
       [](AlarmRange& r) {
         // The alarm is expected as soon as the swing starts, with no frame run in between. Its
         // place is the bat's own: (0, -1, -2) + (0, 1, 0.5) = (0, 0, -1.5).
         r.Bat(*r.hero)->MeleeAttack(static_cast<int>(MeleeAttackState::StabRight1));
       },
       {{true, false, {0, 0, -1.5f}, 5.0f, true}}},
      {"an officer's swing",
       [](AlarmRange& r) {
         r.Bat(*r.cop)->MeleeAttack(static_cast<int>(MeleeAttackState::StabRight1));
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AlarmRange r;
    RecordedAlarms registry;
    c.act(r);
    // Must be an ASSERT: the loop below indexes the recorded alarms by the expected count.
    ASSERT_EQ(registry.alarms.size(), c.alarms.size());
    for (size_t i = 0; i < c.alarms.size(); ++i) {
      const auto& got = registry.alarms[i];
      const Expected& want = c.alarms[i];
      EXPECT_EQ(got.disturber, want.heroDisturbs ? static_cast<HitEntity*>(r.hero) : r.cop);
      EXPECT_EQ(got.victim, want.thugIsVictim ? r.thug : nullptr);
      EXPECT_TRUE(vg::approxEqual(got.at, want.at, 1e-4f));
      EXPECT_FLOAT_EQ(got.radius, want.radius);
      EXPECT_EQ(got.melee, want.melee);
    }
  }
}

TEST(WeaponAlarms, TheHerosBlowOnABystanderAlarmsOnceMoreAtTheBlade) {
  AlarmRange r;
  RecordedAlarms registry;
  MeleeWeapon* bat = r.Bat(*r.hero);
  bat->MeleeAttack(static_cast<int>(MeleeAttackState::StabRight1));
  r.world.seconds(0.15f);  // the window is open from a fifth of the swing
  auto* edge = bat->object().transform().find("Edge")->object().getComponent<MeleeDamageTrigger>();
  // The contact is delivered by hand, since the thug stands more than 11 m beyond the bat. The
  // first alarm came from the swing, the second comes from this touch and still names no victim.
  edge->onTriggerEnter(*r.thug->object().getComponent<vg::Collider>());
  ASSERT_EQ(registry.alarms.size(), 2u);
  EXPECT_TRUE(registry.alarms[1].melee);
  EXPECT_EQ(registry.alarms[1].victim, nullptr);
}

TEST(WeaponHelpOffers, OutOfAmmunitionTheHerosGunInHandOffersHelpOfItsKind) {
  struct Case {
    const char* name;
    bool hero;
    bool inHand;
    std::function<void(RangedWeapon&)> tune;
    float stamina;
    std::vector<IHelpOffers::Kind> offered;
    bool reloads;
  };
  using Kind = IHelpOffers::Kind;
  // One round and no reserve, so a single shot leaves nothing to reload from.
  const auto empty = [](RangedWeapon& w) {
    w.AmmoCartridgeCapacity = 1;
    w.AmmoOutOfCartridgeCount = 0;
  };
  const Case cases[] = {
      {"the hero's empty pistol", true, true, empty, 100.0f, {Kind::Ammo}, false},
      {"the hero's pistol with a reserve", true, true,
       [](RangedWeapon& w) {
         w.AmmoCartridgeCapacity = 1;
         w.AmmoOutOfCartridgeCount = 3;
       },
       100.0f, {}, true},
      {"the hero's endless pistol", true, true,
       [&](RangedWeapon& w) {
         // The reserve is 0 here too, yet a reload is expected, because endless ammunition does
         // not draw on it.
         empty(w);
         w.IsFiniteAmmo = false;
       },
       100.0f, {}, true},
      {"the hero's stamina gun, tired", true, true,
       [&](RangedWeapon& w) {
         // With 15 stamina one shot at 10 can be paid for. The 5 left over is short of the next,
         // so stamina is offered instead of ammunition.
         empty(w);
         w.EnergyCost = 10.0f;
       },
       15.0f, {Kind::Stamina}, false},
      {"an empty pistol the hero does not hold", true, false, empty, 100.0f, {}, false},
      {"an officer's empty pistol", false, false, empty, 100.0f, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AlarmRange r;
    RecordedOffers offers;
    r.hero->Stats()->stamina.Set(c.stamina);
    HitEntity* holder = c.hero ? static_cast<HitEntity*>(r.hero) : r.cop;
    RangedWeapon* gun = r.Gun(*holder, c.tune);
    if (c.inHand) r.InHand(*gun);
    gun->Attack(holder, vg::Vec3{0, 0, 1});  // spends the one round (or one charge)
    // Longer than the 0.2 s attack delay, so the gun is no longer waiting on its last shot.
    r.world.seconds(0.3f);
    // Drops whatever the shot itself led to, so the list holds just what the state query below
    // offers.
    offers.offered.clear();
    // Called for its side effect: asking a gun that cannot fire for its state is what makes the
    // offer. The returned state is not used.
    gun->GetRangedAttackState();
    EXPECT_EQ(offers.offered, c.offered);
    EXPECT_EQ(gun->IsRecharging, c.reloads);
  }
}

}  // namespace
