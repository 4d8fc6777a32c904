/*
 * Checks the special weapons and what goes with them: the minigun's spin, the blaster whose
 * charges are the hero's stamina, the eyes with two muzzles, the beams drawn for a shot, and the
 * grip that guides the hero's left hand. For the weapons, a test creates one on a holder, sets its
 * fields and child objects, and then makes it ready, which runs a frame, initialises it and starts
 * the damage log. After that it attacks and reads the log, the stamina, the spin or the points of
 * the beam. The grip test works on bare scene objects and fires nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/EnergyAmmoRangedWeapon.h"
#include "combat/FireEyes.h"
#include "combat/IKPointOnGun.h"
#include "combat/FireEyesTracer.h"
#include "combat/LaserTracer.h"
#include "combat/MinigunRangedWeapon.h"
#include "combat/ShootinIKHandler.h"
#include "economy/StatsManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/Templates.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "player/IHelpOffers.h"
#include "player/Player.h"
#include "tests/combat/WeaponRange.h"

using Game::Factions::Faction;
using WeaponTests::DamageLog;
using WeaponTests::WeaponRange;

namespace {

// An officer 2 m behind the camera with a muzzle at eye height, a gang member
// 12 m down the line.
struct KindsRange : WeaponRange {
  HitEntity* cop = nullptr;
  HitEntity* thug = nullptr;
  DamageLog damage;

  KindsRange() {
    cop = Holder("Cop", {0, -1, -2}, Faction::Police);
    thug = Body("Thug", {0, 0, 10}, Faction::Gang);
  }
  // Creates a gun that is not yet usable, so that a test can still change its fields; Ready has to
  // follow. With the holder at (0, -1, -2) the muzzle lands at (0, 0, -2), in line with the thug.
  // Ammunition is endless by default, so long bursts do not run dry.
  template <class W>
  W* Gun(HitEntity& holder, const char* name = "Gun") {
    W* w = Give<W>(holder, name);
    w->AttackDistance = 50.0f;
    w->Damage = 10.0f;
    w->AmmoCartridgeCapacity = 100;
    w->AmmoOutOfCartridgeCount = 0;
    w->IsFiniteAmmo = false;
    world.create("Muzzle", &w->object())->transform().setLocalPosition({0, 1, 0});
    return w;
  }
  // Call it once per gun, after its fields and children are set. Hits are logged from here on, and
  // a second call would add a second listener. The listener points into this range, so the range
  // must not be moved.
  template <class W>
  void Ready(W& w) {
    world.frames(1);
    w.Init();
    damage.Listen(w);
  }
  // Stands where the officer stands, so both fire along the same line. Stamina is set after the
  // stats are initialised.
  Player* Hero(float stamina) {
    auto* hero = world.add<Player>("Hero");
    hero->setEnabled(false);  // no body to drive: only its stats are used
    hero->transform().setPosition({0, -1, -2});
    hero->Faction = Faction::Player;
    hero->Stats()->Init();
    hero->Stats()->stamina.Set(stamina);
    return hero;
  }
};

// Used here to show that no offer is made; the callback is dropped.
struct RecordedOffers : IHelpOffers {
  std::vector<Kind> offered;
  RecordedOffers() { Register(this); }
  ~RecordedOffers() override { Unregister(this); }
  void OfferAssistance(Kind kind, std::function<void(bool)>) override { offered.push_back(kind); }
};

TEST(MinigunRangedWeapon, SpinsUpBeforeItFiresAndSpinsDownASecondAfterTheLastShot) {
  KindsRange r;
  auto* gun = r.Gun<MinigunRangedWeapon>(*r.cop, "Minigun");
  gun->AttackDelay = 0.1f;
  gun->RotateToShooting = 0.5f;
  gun->CrankingCounter = 1.0f;
  vg::SceneObject* barrel = r.world.create("Barrel", &gun->object());
  gun->RotatedObject = barrel;
  r.Ready(*gun);

  // Held on the trigger: every frame the holder asks for a shot.
  const auto hold = [&](float seconds) {
    // Counts time in steps of a sixtieth of a second, one frame to a step, with the request
    // following the frame.
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
      r.world.frames(1);
      gun->Attack(r.cop);
    }
  };
  // The speed grows by CrankingCounter per second, so 0.45 s gives about 0.45. That is just under
  // the 0.5 in RotateToShooting, so no shot has left yet.
  hold(0.45f);
  EXPECT_EQ(r.damage.On(r.thug), 0);
  EXPECT_NEAR(gun->currentRotateSpeed, 0.45f, 0.03f);
  EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Idle);
  hold(0.1f);  // past the spin that fires, then the usual delay
  hold(1.0f);
  // One second at a delay of 0.1 s allows about ten shots. The bounds leave room for whole frames
  // and for the start of the burst.
  const int shots = r.damage.On(r.thug);
  EXPECT_GE(shots, 8);
  EXPECT_LE(shots, 11);
  EXPECT_GT(vg::Quat::angle(barrel->transform().localRotation(), vg::Quat::identity()), 0.1f);

  // Let go: the spin holds for AttackDelay + 1 s, then winds down to rest.
  const float spinning = gun->currentRotateSpeed;
  // The spin is held for 0.1 + 1 = 1.1 s. At 0.9 s it is unchanged, at 1.6 s it has been falling
  // for half a second, and a further second brings it to 0.
  r.world.seconds(0.9f);
  EXPECT_FLOAT_EQ(gun->currentRotateSpeed, spinning);
  r.world.seconds(0.7f);
  EXPECT_LT(gun->currentRotateSpeed, spinning);
  r.world.seconds(1.0f);
  EXPECT_FLOAT_EQ(gun->currentRotateSpeed, 0.0f);
  // Once the speed is 0 the barrel must not creep, hence the exact comparison after more frames.
  const vg::Quat rest = barrel->transform().localRotation();
  r.world.seconds(0.2f);
  EXPECT_TRUE(barrel->transform().localRotation() == rest);

  // Spun up again so that DeInit has a speed to clear. It drops to 0 at once, without winding
  // down.
  hold(0.7f);
  EXPECT_GT(gun->currentRotateSpeed, 0.0f);
  gun->DeInit();
  EXPECT_FLOAT_EQ(gun->currentRotateSpeed, 0.0f);
}

TEST(EnergyAmmoRangedWeapon, TheHerosChargesAreHisStaminaOthersSpendNothing) {
  struct Case {
    const char* name;
    bool hero;
    float stamina;
    int cartridge;  // a non-hero's stored charges
    // For the hero this is stamina divided by the cost of a shot, rounded down: 35 / 10 gives 3,
    // 25 / 10 gives 2 and 9 / 10 gives 0.
    int charges;
    RangedAttackState state;
    float staminaAfterShot;
    int chargesAfterShot;
  };
  const Case cases[] = {
      {"the hero with stamina for three shots", true, 35.0f, 0, 3, RangedAttackState::Shoot,
       25.0f, 2},
      {"the hero short of one shot", true, 9.0f, 0, 0, RangedAttackState::Idle, 9.0f, 0},
      {"an officer with charges", false, 35.0f, 4, 4, RangedAttackState::Shoot, 35.0f, 4},
      {"an officer without charges", false, 35.0f, 0, 0, RangedAttackState::Idle, 35.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KindsRange r;
    RecordedOffers offers;
    Player* hero = r.Hero(c.stamina);
    HitEntity* holder = c.hero ? static_cast<HitEntity*>(hero) : r.cop;
    auto* gun = r.Gun<EnergyAmmoRangedWeapon>(*holder, "Blaster");
    gun->EnergyPerShot = 10.0f;
    gun->AmmoCartridgeCapacity = 10;
    // Turned back on, so an officer's count staying at 4 after a shot cannot be put down to
    // endless ammunition.
    gun->IsFiniteAmmo = true;
    r.Ready(*gun);
    // Makes no difference to the hero: his rows store 0, yet 35 stamina still reads as 3 charges.
    gun->SetAmmoInCartridgeCount(c.cartridge);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), c.charges);
    EXPECT_EQ(gun->AmmoCount(), c.charges);
    EXPECT_EQ(gun->AmmoCountText(), std::to_string(c.charges));
    EXPECT_EQ(gun->GetRangedAttackState(), c.state);
    EXPECT_FALSE(gun->IsRecharging);  // never reloads
    if (c.hero)
      gun->Attack(hero);
    else
      gun->Attack(r.cop, vg::Vec3{0, 0, 1});
    // The attack is requested in the idle rows too, and there it must do no damage.
    EXPECT_EQ(r.damage.On(r.thug), c.state == RangedAttackState::Shoot ? 1 : 0);
    // The hero is present in the officer's rows as well, which shows that another holder's shot
    // leaves his stamina alone.
    EXPECT_FLOAT_EQ(hero->Stats()->stamina.Current, c.staminaAfterShot);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), c.chargesAfterShot);
    EXPECT_TRUE(offers.offered.empty());
  }
}

TEST(EnergyAmmoRangedWeapon, PuttingAwayKeepsTheChargeAndDropsAmmoListeners) {
  KindsRange r;
  auto* gun = r.Gun<EnergyAmmoRangedWeapon>(*r.cop, "Blaster");
  r.Ready(*gun);
  gun->SetAmmoInCartridgeCount(6);
  int changes = 0;
  gun->AmmoChangedEvent.add([&](Weapon*) { ++changes; });
  gun->DeInit();
  EXPECT_EQ(gun->AmmoInCartridgeCount(), 6);
  // The count still goes from 6 to 8 while the listener hears nothing, so it is the listener that
  // is gone and not the change.
  gun->ChangeAmmo(2);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(gun->AmmoInCartridgeCount(), 8);
}

TEST(FireEyes, ShootLikeAGunAndNameTheirSecondMuzzle) {
  KindsRange r;
  auto* eyes = r.Gun<FireEyes>(*r.cop, "Eyes");
  eyes->SecondMuzzle = r.world.create("RightEye", &eyes->object());
  r.Ready(*eyes);
  eyes->Attack(r.cop, vg::Vec3{0, 0, 1});
  // One attack counts as one hit, although there are two muzzles.
  EXPECT_EQ(r.damage.On(r.thug), 1);
  // Looks the field up by name through reflection, so renaming it in the type's description would
  // fail here.
  const vg::TypeInfo& type = FireEyes::staticType();
  EXPECT_NE(type.findField("SecondMuzzle"), nullptr);
}

// A laser gun with a beam on its object; the beam template is a bare line.
struct LaserRange : KindsRange {
  RangedWeapon* gun = nullptr;
  LaserTracer* beam = nullptr;

  explicit LaserRange(float segment) {
    world.engine().templates().create("TestBeam")->addComponent<vg::LineRenderer>();
    gun = Gun<RangedWeapon>(*cop, "Laser");
    gun->AttackDelay = 0.1f;
    // The tracer is on the gun before Ready, so it is already there when the gun is initialised.
    beam = gun->object().addComponent<LaserTracer>();
    beam->LaserPrefab = vg::TemplateRef("TestBeam");
    beam->SegmentLength = segment;
    beam->LaserScatter = 0.05f;
    beam->LifeTime = 0.2f;
    Ready(*gun);
  }
  // Valid only while the beam holds a line, which means after a shot and before the tracer is
  // disabled.
  const std::vector<vg::Vec3>& Points() const { return beam->currentLaser->positions; }
};

TEST(LaserTracer, TheBeamRunsFromTheMuzzleToTheHitInSegmentsAndFades) {
  struct Case {
    const char* name;
    vg::Vec3 direction;
    float segment;
    float length;
    // The length divided by the segment, rounded up, plus one for the start: 11.5 / 2 gives 6 + 1
    // = 7, 11.5 / 0.5 gives 23 + 1 = 24, and 50 / 10 gives 5 + 1 = 6.
    size_t points;
  };
  // The muzzle is at (0, 0, -2); the thug's near face at z = 9.5.
  const Case cases[] = {
      {"a hit 11.5 m off in 2 m segments", {0, 0, 1}, 2.0f, 11.5f, 7},
      {"a hit in 0.5 m segments", {0, 0, 1}, 0.5f, 11.5f, 24},
      {"a miss runs to the end of the range", {0, 1, 0}, 10.0f, 50.0f, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaserRange r(c.segment);
    r.gun->Attack(r.cop, c.direction);
    ASSERT_TRUE(r.beam->currentLaser);
    const std::vector<vg::Vec3>& p = r.Points();
    ASSERT_EQ(p.size(), c.points);
    const vg::Vec3 muzzle{0, 0, -2};
    EXPECT_TRUE(vg::approxEqual(p.front(), muzzle, 1e-4f));
    EXPECT_TRUE(vg::approxEqual(p.back(), muzzle + c.direction * c.length, 1e-3f));
    // The two ends must be exact and are checked above; just the points between them are
    // scattered. An offset of up to 0.05 on two axes puts a point at most 0.05 * sqrt(2), about
    // 0.071 m, off the line.
    for (size_t i = 1; i + 1 < p.size(); ++i) {
      const vg::Vec3 onLine = muzzle + c.direction * (c.segment * static_cast<float>(i));
      EXPECT_LE(vg::distance(p[i], onLine), 0.05f * std::sqrt(2.0f) + 1e-4f);
    }
    // Halfway through the 0.2 s lifetime the beam is whole; 0.3 s after the shot it is empty. The
    // line object itself is kept, so its points can still be read.
    r.world.seconds(0.1f);
    EXPECT_EQ(r.Points().size(), c.points);
    r.world.seconds(0.2f);
    EXPECT_TRUE(r.Points().empty());
  }
}

TEST(LaserTracer, ANonPositiveSegmentLengthIsClampedWithAWarningNamingTheGun) {
  for (float segment : {0.0f, -3.0f}) {
    SCOPED_TRACE(segment);
    LaserRange r(segment);
    r.gun->Attack(r.cop, vg::Vec3{0, 0, 1});
    // The corrected length is written back to the field. At 1 m the beam has 12 segments and so 13
    // points.
    EXPECT_FLOAT_EQ(r.beam->SegmentLength, 1.0f);
    EXPECT_EQ(r.Points().size(), 13u);  // 11.5 m in 1 m segments
    EXPECT_TRUE(r.world.log().containsAt(vg::LogLevel::Warning, "LaserTracer on Laser"));
  }
  // A hair-thin segment never draws more than the cap.
  LaserRange fine(1e-6f);
  // 11.5 m in steps of a millionth of a metre would need millions of points, so the count stops at
  // MaxPoints.
  fine.gun->Attack(fine.cop, vg::Vec3{0, 0, 1});
  EXPECT_EQ(fine.Points().size(), static_cast<size_t>(LaserTracer::MaxPoints));
}

TEST(LaserTracer, DisablingTheBeamEmptiesAndGivesBackItsLine) {
  LaserRange r(1.0f);
  r.gun->Attack(r.cop, vg::Vec3{0, 0, 1});
  // A second reference to the same line, to follow it after the tracer has let go of its own.
  vg::Ref<vg::LineRenderer> line = r.beam->currentLaser;
  ASSERT_TRUE(line);
  r.beam->setEnabled(false);
  EXPECT_FALSE(r.beam->currentLaser);
  // The tracer's reference is cleared at once, but the line itself is checked after a frame has
  // run.
  r.world.frames(1);
  EXPECT_FALSE(line);  // no pool in this range: the line is destroyed
}

TEST(IKPointOnGun, HoldsTheHerosLeftHandTargetOnTheGunWhileShown) {
  WeaponRange r;
  vg::SceneObject* hero = r.world.create("Hero");
  auto* handler = hero->addComponent<ShootinIKHandler>();
  handler->leftIKHandTarget = r.world.create("LeftHandTarget", hero);
  handler->leftIKHandHint = r.world.create("LeftElbowHint", hero);
  vg::SceneObject* gun = r.world.create("Gun");
  gun->transform().setPosition({1, 2, 3});
  vg::SceneObject* grip = r.world.create("Grip", gun);
  grip->transform().setLocalPosition({0, 0, 0.3f});
  vg::SceneObject* elbow = r.world.create("ElbowOnGun", gun);
  elbow->transform().setLocalPosition({-0.4f, -0.2f, 0});
  // Kept inactive while the point is added and given its hint, so nothing is driven until
  // everything is in place. Activating the grip is what makes the point find the handler and
  // switch the animation on.
  grip->setActive(false);
  auto* point = grip->addComponent<IKanimations::IKPointOnGun>();
  point->LeftHandHintOnWeapon = elbow;
  EXPECT_FALSE(handler->DoIKAnimation);

  grip->setActive(true);
  EXPECT_EQ(point->IKHandler.get(), handler);
  EXPECT_TRUE(handler->DoIKAnimation);
  r.world.frames(1);
  // The gun at (1, 2, 3) plus the grip's (0, 0, 0.3) gives the hand target, and plus the elbow's
  // (-0.4, -0.2, 0) gives the hint at (0.6, 1.8, 3).
  EXPECT_TRUE(vg::approxEqual(handler->leftIKHandTarget->transform().position(), {1, 2, 3.3f},
                              1e-4f));
  EXPECT_TRUE(vg::approxEqual(handler->leftIKHandHint->transform().position(), {0.6f, 1.8f, 3},
                              1e-4f));
  grip->setActive(false);
  EXPECT_FALSE(handler->DoIKAnimation);
}

}  // namespace

namespace {

// The eyes draw a second beam from their second muzzle, gone after the same lifetime.
TEST(FireEyesTracer, TheEyesDrawTwoBeamsThatFadeTogether) {
  KindsRange r;
  r.world.engine().templates().create("TestBeam")->addComponent<vg::LineRenderer>();
  auto* eyes = r.Gun<FireEyes>(*r.cop, "Eyes");
  vg::SceneObject* second = r.world.create("SecondMuzzle", &eyes->object());
  // Half a metre beside the first muzzle: with the holder at (0, -1, -2) the second beam has to
  // start at (0.5, 0, -2).
  second->transform().setLocalPosition({0.5f, 1, 0});
  eyes->SecondMuzzle = second;
  auto* beams = eyes->object().addComponent<FireEyesTracer>();
  beams->LaserPrefab = vg::TemplateRef("TestBeam");
  beams->LifeTime = 0.2f;
  r.Ready(*eyes);
  eyes->Attack(r.cop, vg::Vec3{0, 0, 1});
  ASSERT_TRUE(beams->currentLaser);
  ASSERT_TRUE(beams->secondLaser);
  // Two separate lines are needed, as one shared line could not hold both beams.
  EXPECT_NE(beams->currentLaser.get(), beams->secondLaser.get());
  EXPECT_TRUE(vg::approxEqual(beams->secondLaser->positions.front(), {0.5f, 0, -2}, 1e-4f));
  r.world.seconds(0.3f);
  EXPECT_TRUE(beams->currentLaser->positions.empty());
  EXPECT_TRUE(beams->secondLaser->positions.empty());
  eyes->object().setActive(false);
  EXPECT_FALSE(beams->secondLaser);  // back to the pool with the first
}

}  // namespace
