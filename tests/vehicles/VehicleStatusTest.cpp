// A car's health: smoke stages, fire, repair, crimes, death into a wreck.
#include <gtest/gtest.h>

#include "CarHealthWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "npc/HumanoidStatusNPC.h"
#include "vehicles/CarTransformer.h"
#include "vehicles/DestroyedCar.h"
#include "vehicles/DriverStatus.h"
#include "vehicles/DrunkCar.h"

namespace car_health_test {
namespace {

using Smoke = VehicleStatus::SmokeState;

// The rows pin the edges of each stage: None down to 0.8, Low at 0.7 and 0.6, Medium from 0.5 to
// 0.3, Critical at 0.2 and 0.1. The second argument is the stage so far, and it decides the result
// only when no health is left.
TEST(VehicleStatusSmoke, StageFollowsTheHealthFractionToOneDecimal) {
  struct Case {
    float fraction;
    Smoke expected;
  } cases[] = {
      {1.0f, Smoke::None},     {0.8f, Smoke::None},     {0.7f, Smoke::Low},
      {0.6f, Smoke::Low},      {0.5f, Smoke::Medium},   {0.3f, Smoke::Medium},
      {0.2f, Smoke::Critical}, {0.1f, Smoke::Critical},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VehicleStatus::CalculateSmokeState(c.fraction, Smoke::Low), c.expected) << c.fraction;
  // At or below nothing the stage stays what it was.
  EXPECT_EQ(VehicleStatus::CalculateSmokeState(0.0f, Smoke::Medium), Smoke::Medium);
}

// The fraction is rounded to tenths before the stage is chosen. The 0.75 row rules out cutting
// off, which would give 7 and Low. The 0.25 row rules out rounding halves up, which would give 3
// and Medium instead of 2 and Critical.
TEST_F(CarHealthWorld, HitsShowTheStageSmokeUnderTheBonnetAndRoundTiesToEven) {
  DrivableCar* c = car();
  VehicleStatus* s = status(*c);
  ASSERT_NE(s, nullptr);
  const float max = s->Health.Max;
  struct Case {
    float healthFraction;
    Smoke stage;
    const char* smoke;  // nullptr: none shown
  } cases[] = {
      {0.84f, Smoke::None, nullptr},
      {0.75f, Smoke::None, nullptr},  // 7.5 goes to the even 8
      {0.65f, Smoke::Low, "CarSmokeLow"},
      {0.35f, Smoke::Medium, "CarSmokeMedium"},  // 3.5 goes to the even 4
      {0.25f, Smoke::Critical, "CarFire"},       // 2.5 goes to the even 2: on fire
  };
  for (const Case& k : cases) {
    // Each row needs a full car, because the damage below is worked out from the maximum: for 0.35
    // the shot takes 65 percent of it. The repair also puts out the fire and clears the smoke of
    // the row before.
    s->Repair(max);  // back to full first
    shoot(*s, max * (1.0f - k.healthFraction), hero);
    EXPECT_EQ(s->CurrentSmokeState(), k.stage) << k.healthFraction;
    EXPECT_EQ(s->Burned(), k.stage == Smoke::Critical) << k.healthFraction;
    vg::SceneObject* smoke = s->CurrentSmoke();
    if (!k.smoke) {
      EXPECT_EQ(smoke, nullptr) << k.healthFraction;
      continue;
    }
    ASSERT_NE(smoke, nullptr) << k.healthFraction;
    EXPECT_EQ(pool->PrefabOf(smoke)->name(), k.smoke);
    // The smoke hangs on the car's own smoke point, so it travels with the car.
    EXPECT_EQ(smoke->transform().parent(), &s->SmokePoint->transform());
    for (vg::ParticleSystem* p : smoke->getComponentsInChildren<vg::ParticleSystem>())
      EXPECT_TRUE(p->isPlaying());
  }
}

TEST_F(CarHealthWorld, ACriticalCarBurnsTenAtOnceAndTenEverySecondUntilItExplodes) {
  DrivableCar* c = car();
  VehicleStatus* s = status(*c);
  const float max = s->Health.Max;
  shoot(*s, max * 0.8f, hero);  // 0.2 left: Critical
  EXPECT_EQ(s->CurrentSmokeState(), Smoke::Critical);
  EXPECT_TRUE(s->Burned());
  // The first ten go in the same call as the shot, before any time has passed.
  EXPECT_FLOAT_EQ(s->Health.Current, max * 0.2f - 10.0f);
  // Slightly over one second, so one tick of the fire has surely come and the second has not.
  world.seconds(1.05f);
  EXPECT_FLOAT_EQ(s->Health.Current, max * 0.2f - 20.0f);
  EXPECT_EQ(pool->PrefabOf(s->CurrentSmoke())->name(), "CarFire");
  // 50 health at 10 a second: gone within five more seconds, as one blast.
  EXPECT_GT(runUntil([&] { return !c->object().activeInHierarchy(); }, 6.0f), 0.0f);
  // However many ticks the fire took, the death must set off a single blast.
  EXPECT_EQ(RecordingBlast::inits, 1);
  // The fire's last hit has no owner: its blast is nobody's.
  EXPECT_EQ(RecordingBlast::lastInitiator.get(), nullptr);
}

TEST_F(CarHealthWorld, ARepairDuringTheFireStopsItAndClearsTheSmoke) {
  DrivableCar* c = car();
  VehicleStatus* s = status(*c);
  const float max = s->Health.Max;
  // 0.15 of the health is left, which is Critical whether it rounds to 0.1 or to 0.2, so the fire
  // surely starts.
  shoot(*s, max * 0.85f, hero);
  ASSERT_TRUE(s->Burned());
  s->Repair(max);
  EXPECT_FALSE(s->Burned());
  // Taken after the repair and compared three seconds later. A fire still running would have cost
  // about thirty health by then.
  const float repaired = s->Health.Current;
  world.seconds(3.0f);
  EXPECT_FLOAT_EQ(s->Health.Current, repaired);
  EXPECT_EQ(s->CurrentSmokeState(), Smoke::None);
  EXPECT_EQ(s->CurrentSmoke(), nullptr);
}

TEST_F(CarHealthWorld, ShootingADrivenCarIsAnAttackOnItsDriverAndAnEmptyOneAngersNobody) {
  // Nobody sits in this car, so the shot has no victim to report.
  DrivableCar* empty = car("MiniCar", {0, 0.05f, 0});
  shoot(*status(*empty), 10.0f, hero);
  EXPECT_TRUE(police.attacked.empty());

  // Placed ten units to the side, clear of the first car.
  DrivableCar* driven = car("Van", {10, 0.05f, 0});
  DummyDriver* figure = seat(*driven);
  ASSERT_NE(figure->GetDriverStatus(), nullptr);
  shoot(*status(*driven), 10.0f, hero);
  ASSERT_EQ(police.attacked.size(), 1u);
  EXPECT_EQ(police.attacked[0].get(), figure->GetDriverStatus());
  // His car ramming it counts as him; somebody else's hit is no crime of his.
  auto* heroSeat = world.add<Game::Enemy::DriverStatus>("HeroSeat");
  // The second argument marks the seat as the player's, so a collision caused by this seat can be
  // told from one caused by a stranger.
  heroSeat->Init(&hero->object(), true);
  HitEntity* stranger = world.add<HitEntity>("Stranger");
  struct Case {
    HitEntity* by;
    size_t attacksAfter;
  } cases[] = {{heroSeat, 2u}, {stranger, 2u}, {nullptr, 2u}};
  // The counts add up across the rows. The shot above made one attack, the hero's seat raises it
  // to two, and the stranger and the missing owner must leave it there.
  for (const Case& k : cases) {
    status(*driven)->HitVehicle(DamageType::Collision, k.by, 5.0f, {}, {0, 0, 1}, 0.0f);
    EXPECT_EQ(police.attacked.size(), k.attacksAfter) << (k.by ? k.by->object().name() : "nobody");
  }
  // Hurting a driver who survives is an attack, not yet a crime.
  EXPECT_EQ(police.crimes, 0);
}

TEST_F(CarHealthWorld, DestroyingADrivenCarKillsItsDriverIsACrimeAndLeavesAWreckForFiveSeconds) {
  DrivableCar* c = car("MiniCar", {5, 0.05f, 5});
  DummyDriver* figure = seat(*c);
  HitEntity* seatStatus = figure->GetDriverStatus();
  VehicleStatus* s = status(*c);
  // Read before the shot, because the body returns to its pool during it and the wreck's place is
  // compared with this one.
  const vg::Vec3 at = c->transform().position();
  // Twice the maximum health kills in one hit, so everything checked below happens inside this
  // call, with no frame in between.
  shoot(*s, s->Health.Max * 2.0f, hero);

  EXPECT_TRUE(seatStatus->Dead);
  EXPECT_GE(police.crimes, 1);
  EXPECT_FALSE(c->object().activeInHierarchy());  // back in its pool at once
  EXPECT_FALSE(pool->IsTaken(&c->object()));
  ASSERT_EQ(RecordingBlast::inits, 1);
  EXPECT_EQ(RecordingBlast::lastInitiator.get(), hero);
  // The order matters to the lines below: the wreck comes first, then the object that holds the
  // car's status.
  ASSERT_EQ(RecordingBlast::lastIgnored.size(), 2u);
  vg::SceneObject* wreck = RecordingBlast::lastIgnored[0];
  ASSERT_NE(wreck, nullptr);
  EXPECT_EQ(RecordingBlast::lastIgnored[1], &s->object());
  EXPECT_EQ(pool->PrefabOf(wreck)->name(), "MiniCarWreck");
  EXPECT_LT(vg::distance(wreck->transform().position(), at), 0.5f);

  // Four wheels fly off; after five seconds they are back in place and the wreck is gone.
  auto* destroyed = wreck->getComponent<DestroyedCar>();
  ASSERT_NE(destroyed, nullptr);
  // Each entry keeps a wheel and the local place it started from, which is what puts it back
  // later.
  ASSERT_EQ(destroyed->StartedTransforms().size(), 4u);
  for (const auto& w : destroyed->StartedTransforms())
    EXPECT_EQ(w.Object->transform().parent(), nullptr);
  // The two waits close in on the five seconds: at 4.5 the wreck is still taken, at 5.5 it has
  // been returned.
  world.seconds(4.5f);
  EXPECT_TRUE(pool->IsTaken(wreck));
  world.seconds(1.0f);
  EXPECT_FALSE(pool->IsTaken(wreck));
  // The wreck is pooled too, so its wheels must be under it again, each at its starting place,
  // before it can serve another car.
  for (const auto& w : destroyed->StartedTransforms()) {
    EXPECT_EQ(w.Object->transform().parent(), &wreck->transform());
    EXPECT_LT(vg::distance(w.Object->transform().localPosition(), w.LocalPosition), 1e-4f);
  }
}

// The pool hands out the same body again, so anything left from the last death would show here. It
// also means that s, fetched before the death, still points at the status of the new car.
TEST_F(CarHealthWorld, ACarTakenAgainAfterItsDeathIsWholeAndQuiet) {
  DrivableCar* c = car();
  VehicleStatus* s = status(*c);
  shoot(*s, s->Health.Max * 2.0f, hero);
  ASSERT_FALSE(pool->IsTaken(&c->object()));
  DrivableCar* again = car();
  ASSERT_EQ(again, c);  // the pool gives the same body back
  EXPECT_FALSE(s->Dead);
  EXPECT_FALSE(s->Burned());
  EXPECT_FLOAT_EQ(s->Health.Current, s->Health.Max);
  EXPECT_EQ(s->CurrentSmoke(), nullptr);
}

TEST_F(CarHealthWorld, WithoutAnExplosionTemplateTheCarDiesInPlaceWithAWarning) {
  DrivableCar* c = car("MiniCar", {0, 0.05f, 0}, false);
  // No template has this name, so the death finds no blast to create.
  status(*c)->Explosion = "NoSuchBlast";
  shoot(*status(*c), 10000.0f, hero);
  EXPECT_TRUE(status(*c)->Dead);
  // Without a blast the body is not handed back to the pool: the car stays active in the scene,
  // though its status is dead.
  EXPECT_TRUE(c->object().activeInHierarchy());
  EXPECT_TRUE(world.log().contains("dies in place"));
  EXPECT_EQ(RecordingBlast::inits, 0);
}

// This status sits on an object of its own. It has no car to burn, no driver to defend and nothing
// to blow up, so plain health is all that remains of its work.
TEST_F(CarHealthWorld, AStatusOutsideAVehicleIsAnErrorAndOnlyLosesHealth) {
  auto* s = world.add<VehicleStatus>("LoneStatus");
  // Gives the component time to start and look for its vehicle, which is when the error is logged.
  world.frames(2);
  EXPECT_TRUE(world.log().contains("not under a DrivableVehicle"));
  // A tenth of the health is left, which would set a car on fire.
  shoot(*s, s->Health.Max * 0.9f, hero);
  EXPECT_FALSE(s->Burned());
  EXPECT_TRUE(police.attacked.empty());
  // More than the tenth that is left, so this one kills.
  shoot(*s, s->Health.Max, hero);
  EXPECT_TRUE(s->Dead);
  EXPECT_EQ(RecordingBlast::inits, 0);
}

TEST_F(CarHealthWorld, TheStatusNamesTheDriverToWhatHitsTheCar) {
  DrivableCar* c = car();
  VehicleStatus* s = status(*c);
  // An empty car has no driver to name, and callers must expect null.
  EXPECT_EQ(s->GetVehicleDriver(), nullptr);
  DummyDriver* figure = seat(*c);
  EXPECT_EQ(s->GetVehicleDriver(), figure->GetDriverStatus());
  // Shots at the cabin box find the status among its parents.
  ASSERT_FALSE(s->AdditionalColliders.empty());
  // A hit on the cabin reaches a collider and not the status itself, so the status has to be an
  // ancestor of that collider.
  EXPECT_EQ(s->AdditionalColliders[0]->object().getComponentInParent<HitEntity>(), s);
}

}  // namespace
}  // namespace car_health_test

namespace car_health_test {
namespace {

TEST_F(CarHealthWorld, TheHerosOwnCarAngersNobodyWhenHurtOrDestroyed) {
  DrivableCar* c = car();
  // The hero's seat in place, as his entry leaves it.
  auto* heroSeat = world.add<Game::Enemy::DriverStatus>("HeroSeat");
  heroSeat->Init(&hero->object(), true);
  ASSERT_TRUE(heroSeat->IsPlayer);
  // Set directly, in place of the dummy driver used elsewhere, so that the driver is the player's
  // own seat.
  c->SetCurrentDriver(heroSeat);
  VehicleStatus* s = status(*c);
  shoot(*s, 10.0f, hero);
  EXPECT_TRUE(police.attacked.empty());
  // Kills the car with its driver in place. With another driver the same shot counts as a crime,
  // as the wreck test shows.
  shoot(*s, s->Health.Max * 2.0f, hero);
  EXPECT_EQ(police.crimes, 0);
  EXPECT_TRUE(police.attacked.empty());
}

TEST_F(CarHealthWorld, ATransformerCarTakesItsRobotsToughness) {
  // A robot kind made here: no transformer cars ship until the robot's transformation does.
  vg::SceneObject* robot = world.engine().templates().create("TestRobot");
  auto* robotStatus = robot->addComponent<HumanoidStatusNPC>();
  robotStatus->Health.Setup(900.0f, 900.0f);
  robotStatus->Defence.SetValue(DamageType::Bullet, 0.5f);
  robotStatus->ExperienceForAKill = 700.0f;
  DrivableCar* c = car();
  auto* transformer = c->object().addComponent<CarTransformer>();
  transformer->NPCRobotPrefab = vg::TemplateRef("TestRobot");
  // The transformer joins a car that is already in the world, so it needs a frame to take over the
  // robot's values.
  world.frames(1);
  VehicleStatus* s = status(*c);
  EXPECT_FLOAT_EQ(s->Health.Max, 900.0f);
  EXPECT_FLOAT_EQ(s->Health.Current, 900.0f);
  EXPECT_FLOAT_EQ(s->Defence.GetValue(DamageType::Bullet), 0.5f);
  EXPECT_FLOAT_EQ(s->ExperienceForAKill, 700.0f);
}

// Both cars get the same treatment, and the faction set on the status is what marks one of them as
// the hero's.
TEST_F(CarHealthWorld, ADrunkCarStopsOnlyForTheHerosCar) {
  auto* drunk = world.add<DrunkCar>("DrunkCar");
  DrivableCar* other = car("MiniCar", {0, 0.05f, 0});
  DrivableCar* his = car("Van", {10, 0.05f, 0});
  status(*his)->SetFaction(Faction::Player);
  vg::Collider& otherBox = *status(*other)->MainCollider;
  vg::Collider& hisBox = *status(*his)->MainCollider;
  // The trigger is called by hand, so no physics step is needed. The other car goes first: once
  // the drunk car had stopped, a wrong stop could no longer be seen.
  drunk->onTriggerEnter(otherBox);
  EXPECT_FALSE(drunk->Stopped());
  drunk->onTriggerEnter(hisBox);
  EXPECT_TRUE(drunk->Stopped());
}

}  // namespace
}  // namespace car_health_test
