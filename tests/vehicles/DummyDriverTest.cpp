// Seated figures: the seat, death at the wheel, stepping and being thrown out.
#include <gtest/gtest.h>

#include "CarHealthWorld.h"
#include "npc/BaseNPC.h"
#include "npc/HumanoidNPC.h"
#include "npc/HumanoidStatusNPC.h"
#include "npc/NpcWorld.h"
#include "npc/RagdollDrowning.h"
#include "vehicles/DriverStatus.h"
#include "vehicles/VehicleSpecific.h"

namespace car_health_test {
namespace {

class SeatedDriver : public CarHealthWorld {
 protected:
  SeatedDriver() {
    // The people who step out fight with a stand-in brain that records its targets.
    world.engine().templates().create("TestSmart")->addComponent<npc_test::TestSmartBrain>();
    for (const char* kind : {"NpcCivilian", "NpcPolice"}) {
      auto& links = this->kind(kind)->getComponent<HumanoidNPC>()->Controllers;
      std::erase_if(links, [](const BaseNPC::NPCControllerLink& l) {
        return l.ControllerType == BaseNPC::NPCControllerType::Smart;
      });
      links.push_back({BaseNPC::NPCControllerType::Smart, vg::TemplateRef("TestSmart")});
    }
    van = car("Van", {0, 0.05f, 0});
    ai = van->object().addComponent<RecordingAiDriver>();
    figure = seat(*van);
    figure->DummyExitEvent.add([this] { ++exits; });
  }

  Game::Enemy::DriverStatus* seatStatus() { return figure->DriverStatus.get(); }
  vg::SceneObject* npc() {
    HumanoidStatusNPC* s = figure->InitedStatusNPC();
    return s ? &s->object() : nullptr;
  }
  bool figureTaken() { return pool->IsTaken(&figure->object()); }

  DrivableCar* van = nullptr;
  RecordingAiDriver* ai = nullptr;
  DummyDriver* figure = nullptr;
  int exits = 0;
};

TEST_F(SeatedDriver, TheFigureSitsWithThePersonsHealthAndFactionOnItsHips) {
  ASSERT_TRUE(figure->HaveDriver());
  vg::SceneObject* model = figure->SeatedModel();
  EXPECT_EQ(model->transform().parent(), &figure->transform());
  Game::Enemy::DriverStatus* s = seatStatus();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->object().transform().parent(), model->transform().find("metarig/hips"));
  EXPECT_EQ(s->Faction, Faction::Civilian);
  EXPECT_FLOAT_EQ(s->Health.Max, 60.0f);
  EXPECT_FLOAT_EQ(s->Health.Current, 60.0f);
  EXPECT_FALSE(s->IsPlayer);
  EXPECT_EQ(van->CurrentDriver.get(), s);
  EXPECT_TRUE(van->HasLiveDummyDriver());
}

TEST_F(SeatedDriver, AShotDriverSlumpsInTheSeatAndTheCarStops) {
  shoot(*seatStatus(), 1000.0f, hero);
  EXPECT_TRUE(figure->DriverDead);
  EXPECT_EQ(ai->died, 1);
  EXPECT_EQ(ai->gone, 1);
  ASSERT_EQ(police.attacked.size(), 1u);  // the shot itself was an attack on him
  // Posed like the model part's dead seat: the spine bent forward.
  VehicleSpecific* part = van->SpecificTemplate();
  const vg::Transform* deadSpine = part->SkeletonDead->transform().find("metarig/hips/spine");
  const vg::Transform* spine = figure->SeatedModel()->transform().find("metarig/hips/spine");
  ASSERT_NE(deadSpine, nullptr);
  ASSERT_NE(spine, nullptr);
  EXPECT_NEAR(
      vg::dot(spine->localRotation() * vg::Vec3::up(), deadSpine->localRotation() * vg::Vec3::up()),
      1.0f, 1e-4f);
  EXPECT_LT(vg::dot(spine->localRotation() * vg::Vec3::up(), vg::Vec3::up()), 0.9f);
  // The figure stays seated, dead.
  EXPECT_TRUE(figureTaken());
}

TEST_F(SeatedDriver, InAnArmouredCarOnlyInstantDamageReachesTheDriver) {
  figure->DeInitDriver();
  status(*van)->IsArmored = true;
  figure->InitDriver(*van);
  Game::Enemy::DriverStatus* s = seatStatus();
  for (DamageType t :
       {DamageType::Bullet, DamageType::MeleeHit, DamageType::Explosion, DamageType::Collision})
    s->OnHit(t, hero, 1000.0f, {}, {}, 0.0f);
  EXPECT_FALSE(s->Dead);
  EXPECT_FLOAT_EQ(s->Health.Current, s->Health.Max);
  s->OnHit(DamageType::Instant, nullptr, 1000.0f, {}, {}, 0.0f);
  EXPECT_TRUE(s->Dead);
}

TEST_F(SeatedDriver, PulledOutByTheHeroTheDriverTargetsHimAndItIsACrime) {
  van->ThrowOutDummyDriver(true, *hero, false);
  vg::SceneObject* person = npc();
  ASSERT_NE(person, nullptr);
  EXPECT_EQ(slots.taken, 1);
  // Climbing out at the forced-exit door for the model part's time.
  EXPECT_LT(vg::distance(person->transform().position(), van->DoorPoint(2)), 0.01f);
  world.seconds(2.9f);
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(police.crimes, 0);
  world.seconds(0.2f);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(police.crimes, 1);
  EXPECT_EQ(ai->gone, 1);
  EXPECT_FALSE(figureTaken());
  EXPECT_FALSE(figure->HaveDriver());
  ASSERT_TRUE(pool->IsTaken(person));
  EXPECT_EQ(person->transform().parent(), nullptr);
  auto* body = person->getComponent<HumanoidNPC>();
  EXPECT_EQ(body->QuietControllerType, BaseNPC::NPCControllerType::Pedestrian);
  auto* brain = dynamic_cast<npc_test::TestSmartBrain*>(body->CurrentController());
  ASSERT_NE(brain, nullptr);
  ASSERT_FALSE(brain->personal.empty());
  EXPECT_EQ(brain->personal.back().get(), hero);
  // Counted as a pedestrian until the body goes back.
  EXPECT_EQ(slots.freed, 0);
  pool->ReturnToPool(person);
  EXPECT_EQ(slots.freed, 1);
}

TEST_F(SeatedDriver, TheFiguresReturnLeavesTheHerosSeatAlone) {
  // The figure's return a few seconds after the hero took the car must not empty his seat.
  struct Case {
    bool heroSits;
  } cases[] = {{true}, {false}};
  for (const Case& k : cases) {
    if (!figure->HaveDriver()) figure = seat(*van);
    HitEntity* heroSeat = world.add<HitEntity>("HeroSeat");
    van->ThrowOutDummyDriver(true, *hero, false);
    if (k.heroSits) {
      van->SetCurrentDriver(heroSeat);
      status(*van)->SetFaction(Faction::Player);
    }
    world.seconds(3.5f);
    ASSERT_FALSE(figureTaken());
    EXPECT_EQ(van->CurrentDriver.get(), k.heroSits ? heroSeat : nullptr) << k.heroSits;
    EXPECT_EQ(status(*van)->Faction, k.heroSits ? Faction::Player : Faction::NoneFaction)
        << k.heroSits;
    van->SetCurrentDriver(nullptr);
  }
}

TEST_F(SeatedDriver, ASinkingCarDropsItsDriverAsADrowningRagdollAndGivesTheBodyBack) {
  figure->DropRagdollInWater(-0.5f);
  vg::SceneObject* person = npc();
  ASSERT_NE(person, nullptr);
  // The ragdoll cannot wake: the body is back in its pool at once, its slot free again.
  EXPECT_FALSE(pool->IsTaken(person));
  EXPECT_EQ(slots.taken, 1);
  EXPECT_EQ(slots.freed, 1);
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(figureTaken());
  EXPECT_EQ(van->CurrentDriver.get(), nullptr);
  // Its ragdoll drowns.
  EXPECT_FALSE(world.engine().findObjectsOfType<RagdollDrowning>().empty());
}

TEST_F(SeatedDriver, ADeadDriverPulledOutFallsAsACorpseAndTakesNoPedestrianSlot) {
  shoot(*seatStatus(), 1000.0f, hero);
  ASSERT_TRUE(figure->DriverDead);
  ASSERT_TRUE(van->HasLiveDummyDriver());  // still in the seat
  van->ThrowOutDummyDriver(true, *hero, false);
  vg::SceneObject* person = npc();
  ASSERT_NE(person, nullptr);
  EXPECT_LT(vg::distance(person->transform().position(), van->DoorPoint(2)), 0.01f);
  world.seconds(1.8f);
  // Behind a ragdoll that never wakes the body went back, as a death sends it.
  EXPECT_FALSE(pool->IsTaken(person));
  EXPECT_EQ(slots.taken, 0);
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(figureTaken());
}

TEST_F(SeatedDriver, ThrownOutByAKickTheDriverWakesUpLaterAndTheKickIsAnAttack) {
  figure->DropRagdoll(hero, {1, 0, 0}, true, false, 0.0f);
  vg::SceneObject* person = npc();
  ASSERT_NE(person, nullptr);
  auto* personStatus = person->getComponent<HumanoidStatusNPC>();
  EXPECT_TRUE(pool->IsTaken(person));  // a ragdoll that wakes gives the body back itself
  EXPECT_NE(personStatus->CurrentRagdoll(), nullptr);
  EXPECT_EQ(slots.taken, 1);
  EXPECT_EQ(police.attacked.size(), 1u);
  EXPECT_EQ(police.crimes, 0);
  EXPECT_FALSE(figureTaken());
}

}  // namespace
}  // namespace car_health_test

namespace car_health_test {
namespace {

TEST_F(CarHealthWorld, AFigureWithoutModelOrPersonNamesItsTemplateAndLeavesNoOneBehind) {
  world.engine().templates().create("TestNotAPerson");  // no NPC on it
  DrivableCar* c = car("Van", {0, 0.05f, 0});

  // No seated model: nobody sits, with an error naming the figure.
  auto* empty = world.add<DummyDriver>("EmptyFigure");
  empty->InitDriver(*c);
  EXPECT_FALSE(empty->HaveDriver());
  EXPECT_EQ(c->CurrentDriver.get(), nullptr);
  EXPECT_TRUE(world.log().contains("EmptyFigure: DummyDriver has no DriverModel"));

  // A person template that is no person: the figure sits, and when pulled out just goes.
  DummyDriver* figure = seat(*c);
  figure->DriverNPC = vg::TemplateRef("TestNotAPerson");
  int exits = 0;
  figure->DummyExitEvent.add([&] { ++exits; });
  c->ThrowOutDummyDriver(true, *hero, false);
  EXPECT_TRUE(world.log().contains("\"TestNotAPerson\" is no NPC"));
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(pool->IsTaken(&figure->object()));
  EXPECT_EQ(slots.taken, 0);
  EXPECT_EQ(police.crimes, 0);
}

}  // namespace
}  // namespace car_health_test
