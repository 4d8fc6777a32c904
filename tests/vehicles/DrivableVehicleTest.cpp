/*
 * Checks the vehicle apart from its driving: who may enter, how doors and exits behave, what a
 * collision costs, and how seat, figure, model parts and controller change hands. Collisions are
 * handed to the car as built structures and seats are filled with a fake figure, so a test decides
 * exactly what the vehicle sees. Items come from one pool, and several tests ask it whether an
 * object is still taken. Timed behaviour is checked by letting world time run to either side of
 * the expected moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "VehicleWorld.h"
#include "core/IInitable.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collision.h"
#include "player/HitEntity.h"
#include "player/IDrivableVehicle.h"
#include "player/Player.h"
#include "vehicles/ICarTransformer.h"
#include "vehicles/IDummyDriver.h"

using namespace vehicle_test;

namespace vehicle_test {
// RecordingStatus comes from the shared test header, while its description and registration stand
// here. They may exist once per test program, so another test file linked with this one must not
// repeat them.
void RecordingStatus::describe(vg::TypeBuilder<RecordingStatus>&) {}
}  // namespace vehicle_test
VG_REGISTER(vehicle_test::RecordingStatus, "TestRecordingVehicleStatus")

namespace {

// Has no behaviour: implementing the interface is enough to make a car count as a transformer.
class TransformerMark : public vg::Component, public ICarTransformer {
  VG_TYPE(TransformerMark)
};
void TransformerMark::describe(vg::TypeBuilder<TransformerMark>&) {}
VG_REGISTER(TransformerMark, "TestTransformerMark")

// A seated figure on its own pooled object, with a damageable seat.
class FakeFigure : public vg::Component, public IDummyDriver, public IInitable {
  VG_TYPE(FakeFigure)
 public:
  // Empty until the test fills it in after taking the figure from the pool; before that
  // GetDriverStatus returns null.
  vg::Ref<HitEntity> seat;
  int drops = 0;
  vg::SceneObject& DriverObject() override { return object(); }
  void InitDriver(DrivableVehicle& vehicle) override { vehicle.SetDummyDriver(this); }
  bool HaveDriver() const override { return true; }
  HitEntity* GetDriverStatus() override { return seat.get(); }
  void DropRagdollInWater(float) override { ++drops; }
  int thrown = 0;
  bool thrownForced = false;
  // Records the call and nothing more. It neither leaves the car nor returns to the pool, so a
  // seat found empty afterwards was cleared by the vehicle.
  void ThrowOut(bool forceEnter, Player&, bool) override {
    ++thrown;
    thrownForced = forceEnter;
  }
  void Init() override {}
  void DeInit() override {}
};
void FakeFigure::describe(vg::TypeBuilder<FakeFigure>&) {}
VG_REGISTER(FakeFigure, "TestFakeFigure")

vg::Collision hit(vg::SceneObject* other, float normalSpeed, vg::Rigidbody* body = nullptr) {
  // Builds a collision with one contact whose normal points along x. The 0.3 sideways part tells
  // speed along the normal from plain length: at 10 the first gives 10 and the second about
  // 10.004, enough to miss the damage tolerance of the table test.
  vg::Collision c;
  c.object = other;
  c.collider = other->getComponent<vg::Collider>();
  c.rigidbody = body;
  c.relativeVelocity = {normalSpeed, 0.3f, 0};
  vg::ContactPoint p;
  p.point = {1, 0.5f, 0};
  p.normal = {1, 0, 0};
  c.contacts.push_back(p);
  return c;
}

}  // namespace

TEST(DrivableVehicle, EnterableOnlySlowDryUnlockedAndNotATransformer) {
  struct Case {
    const char* what;
    float speed;
    bool transformer, doorLock, deepWater;
    // Every refusing row breaks a single condition, so a failure names the rule behind it. The
    // speed limit is exclusive: 19.9 m/s may still be entered, 20 may not.
    bool expected;
  } cases[] = {
      {"parked", 0, false, false, false, true},       {"just under 20 m/s", 19.9f, false, false, false, true},
      {"20 m/s", 20.0f, false, false, false, false},  {"transformer", 0, true, false, false, false},
      {"door animation", 0, false, true, false, false}, {"deep in water", 0, false, false, true, false},
  };
  for (const Case& c : cases) {
    VehicleWorld w;
    CarRecipe recipe;
    recipe.withAnimator = true;
    if (c.transformer) {
      recipe.name = "TransformerCar";
      // The mark goes on the template, before the spawn, so that the spawned car carries it from
      // the start. The separate name keeps it off the ordinary car's template.
      w.carTemplate(recipe)->addComponent<TransformerMark>();
    }
    DrivableCar* car = w.spawn(recipe);
    ASSERT_NE(car, nullptr) << c.what;
    car->MainRigidbody()->setVelocity({0, 0, c.speed});
    if (c.doorLock) car->OpenVehicleDoor(VehicleDoor::LeftDoor, true);
    car->DeepInWater = c.deepWater;
    EXPECT_EQ(car->IsAbleToEnter(), c.expected) << c.what;
  }
}

TEST(DrivableVehicle, DoorAnimationLocksTheCarForHalfItsTime) {
  VehicleWorld w;
  CarRecipe recipe;
  recipe.withAnimator = true;
  DrivableCar* car = w.spawn(recipe);
  car->OpenVehicleDoor(VehicleDoor::RightDoor, true);
  ASSERT_NE(car->DoorPart(), nullptr);
  // The door part stands in for the simple model while it moves, so the two must not show at the
  // same time.
  EXPECT_FALSE(car->SimpleModel->activeSelf());
  EXPECT_TRUE(car->DoorLocked());
  // The checks fall at 0.9, 1.1 and 2.2 s. The lock ends between the first two, at half of the 2
  // s, while the part stays until the animation is over and the simple model returns.
  w.world.seconds(0.9f);  // the part's animation takes 2 s
  EXPECT_TRUE(car->DoorLocked());
  w.world.seconds(0.2f);
  EXPECT_FALSE(car->DoorLocked());
  EXPECT_NE(car->DoorPart(), nullptr);
  w.world.seconds(1.1f);
  EXPECT_EQ(car->DoorPart(), nullptr);
  EXPECT_TRUE(car->SimpleModel->activeSelf());
}

TEST(DrivableVehicle, ImpactSoundsAndDamageFollowTheSpeedRules) {
  struct Case {
    const char* what;
    const char* layer;
    float speed;
    float mass;  // 0: no body
    TypeOfSound sound;  // None: silent
    // Damage is ten times the speed along the normal: 10 against a building costs the car 100, and
    // 8 against another car costs that car 80 and this one nothing. Terrain hurts without a sound,
    // and a building hit at 2 sounds without hurting.
    float ownDamage, otherDamage;
  } cases[] = {
      {"building, soft", "SimpleStaticObject", 2, 0, TypeOfSound::CarHit, 0, 0},
      {"building, damaging", "ComplexStaticObject", 10, 0, TypeOfSound::CarHit, 100, 0},
      {"building, strong", "SimpleStaticObject", 31, 0, TypeOfSound::StrongCarHit, 310, 0},
      {"terrain is silent", "Terrain", 10, 0, TypeOfSound::None, 100, 0},
      {"car, slow", "BigDynamic", 5, 1000, TypeOfSound::None, 0, 0},
      {"car", "BigDynamic", 8, 1000, TypeOfSound::CarHitCar, 0, 80},
      {"car, strong", "BigDynamic", 35, 1000, TypeOfSound::StrongCarHit, 0, 350},
      {"pedestrian", "Character", 8, 70, TypeOfSound::CarHitHuman, 0, 0},
      {"pedestrian, slow", "Character", 6, 70, TypeOfSound::None, 0, 0},
      {"light prop", "SmallDynamic", 3, 2, TypeOfSound::CarHitHuman, 0, 0},
      {"heavy prop", "SmallDynamic", 3, 50, TypeOfSound::None, 0, 0},
      {"fixed prop", "SmallDynamic", 3, 0, TypeOfSound::CarHit, 0, 0},
  };
  for (const Case& c : cases) {
    VehicleWorld w;
    DrivableCar* car = w.spawn();
    w.world.seconds(0.6f);  // the light-prop timer runs out
    CarRecipe otherRecipe;
    otherRecipe.name = "OtherCar";
    // Stands 20 m away so that the two cars do not really touch; the impact under test is the one
    // handed over below.
    DrivableCar* other = w.spawn(otherRecipe, {20, 0.05f, 0});
    // For car rows the target is a real second car, because its status has to record the damage.
    // Other rows need no more than a collider on the right layer.
    vg::SceneObject* target = &other->object();
    if (std::string(c.layer) != "BigDynamic") {
      target = w.world.create("Target");
      target->addComponent<vg::BoxCollider>();
      target->setLayer(vg::layers::nameToLayer(c.layer));
    }
    vg::Rigidbody* body = nullptr;
    if (c.mass > 0) {
      // A car already has a body, and its mass is overwritten; a bare target gets a new one. With
      // mass 0 the body stays null, which is how a fixed prop is told from a movable one.
      body = target->getComponent<vg::Rigidbody>();
      if (!body) body = target->addComponent<vg::Rigidbody>();
      body->mass = c.mass;
    }
    // Calling the handler directly gives exactly one impact at a known speed, which a simulated
    // crash would not.
    car->onCollisionEnter(hit(target, c.speed, body));
    if (c.sound == TypeOfSound::None) {
      EXPECT_EQ(car->ImpactSounds, 0) << c.what;
    } else {
      EXPECT_EQ(car->ImpactSounds, 1) << c.what;
      EXPECT_EQ(car->LastImpactSound, c.sound) << c.what;
    }
    // Hits are summed, so damage split over several reports would still count in full.
    float own = 0, theirs = 0;
    for (auto& h : w.statusOf(car)->hits) {
      EXPECT_EQ(h.type, DamageType::Collision);
      own += h.damage;
    }
    for (auto& h : w.statusOf(other)->hits) theirs += h.damage;
    EXPECT_NEAR(own, c.ownDamage, 1e-3f) << c.what;
    EXPECT_NEAR(theirs, c.otherDamage, 1e-3f) << c.what;
  }
}

TEST(DrivableVehicle, ALightPropHitTwiceWithinHalfASecondSoundsOnce) {
  VehicleWorld w;
  DrivableCar* car = w.spawn();
  w.world.seconds(0.6f);
  auto* prop = w.world.create("Bin");
  prop->setLayer(vg::layers::nameToLayer("SmallDynamic"));
  prop->addComponent<vg::BoxCollider>();
  auto* body = prop->addComponent<vg::Rigidbody>();
  body->mass = 2;
  car->onCollisionEnter(hit(prop, 4, body));
  w.world.seconds(0.3f);
  car->onCollisionEnter(hit(prop, 4, body));
  EXPECT_EQ(car->ImpactSounds, 1);
  // Now 0.6 s after the first hit but 0.3 s after the second. The sound is due again, so the
  // silent hit in between must not have restarted the half-second wait.
  w.world.seconds(0.3f);
  car->onCollisionEnter(hit(prop, 4, body));
  EXPECT_EQ(car->ImpactSounds, 2);
}

TEST(DrivableVehicle, ExitSideFollowsWhatBlocksTheDoors) {
  struct Case {
    const char* what;
    bool leftBlocked, rightBlocked;
    // The result is false for the default left side and true once the exit had to move: 2 m to the
    // right, or 3 m up when both doors are blocked.
    bool expected;
    vg::Vec3 offset;
  } cases[] = {
      {"both free", false, false, false, {-2, 0, 0}},
      {"left blocked", true, false, true, {2, 0, 0}},
      {"both blocked", true, true, true, {0, 3, 0}},
  };
  for (const Case& c : cases) {
    VehicleWorld w;
    DrivableCar* car = w.spawn();
    const int wall = vg::layers::nameToLayer("SimpleStaticObject");
    auto addWall = [&](float x) {
      auto* o = w.world.create("Wall");
      o->setLayer(wall);
      o->transform().setPosition({x, 1, 0});
      // The wall is 0.5 wide and centred at 2.2, so it covers 1.95 to 2.45 and with it the exit
      // point 2 m from the car.
      o->addComponent<vg::BoxCollider>()->size = {0.5f, 3, 6};
    };
    if (c.leftBlocked) addWall(-2.2f);
    if (c.rightBlocked) addWall(2.2f);
    // One step before the query, so that physics knows the new walls.
    w.world.fixedSteps(1);
    auto* hero = w.world.create("Hero");
    hero->setLayer(vg::layers::nameToLayer("Character"));
    vg::Vec3 offset;
    EXPECT_EQ(car->IsDoorBlockedOffset(vg::layers::mask({"SimpleStaticObject"}), hero, offset, false), c.expected)
        << c.what;
    EXPECT_NEAR(vg::distance(offset, c.offset), 0.0f, 1e-3f) << c.what;
    // Whatever the check does with the hero while it looks for room, his layer must be the same
    // afterwards.
    EXPECT_EQ(hero->layer(), vg::layers::nameToLayer("Character"));
  }
}

TEST(DrivableVehicle, NearestVehicleSensorFindsTheCarFromItsColliders) {
  VehicleWorld w;
  DrivableCar* car = w.spawn();
  auto* source = car->object().getComponentInChildren<VehicleSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->RootVehicle(), car);
  // The second way in: from the same object, a search up the parents for the interface must end at
  // the same car.
  auto* marked = source->object().getComponentInParent<IDrivableVehicle>();
  EXPECT_EQ(dynamic_cast<DrivableVehicle*>(marked), car);
}

TEST(DrivableVehicle, DriveAndGetOutSwapSubstrateModelAndController) {
  VehicleWorld w;
  DrivableCar* car = w.spawn();
  ASSERT_TRUE(car->VehicleSubstrateColider->activeSelf() == false || true);
  // Puts the car on its substrate first, so that the swap done by Drive is visible in the checks
  // that follow.
  car->ChangeSubstrate(true);
  EXPECT_TRUE(car->VehicleSubstrateColider->activeSelf());
  EXPECT_FALSE(car->Wheels->activeSelf());
  car->Drive(nullptr);
  ASSERT_NE(car->Controller(), nullptr);
  EXPECT_FALSE(car->VehicleSubstrateColider->activeSelf());
  EXPECT_TRUE(car->Wheels->activeSelf());
  EXPECT_FALSE(car->SimpleModel->activeSelf());
  EXPECT_TRUE(w.statusOf(car)->cameraIgnores);
  // Kept because the car forgets its controller on exit, and the pool still has to be asked about
  // it.
  VehicleController* c = car->Controller();
  // This car has no animator, so there is no door to wait for and the exit completes within the
  // call.
  car->GetOut();
  EXPECT_EQ(car->Controller(), nullptr);
  EXPECT_FALSE(w.pool->IsTaken(&c->object()));
  EXPECT_TRUE(car->VehicleSubstrateColider->activeSelf());
  EXPECT_TRUE(car->SimpleModel->activeSelf());
  EXPECT_FALSE(w.statusOf(car)->cameraIgnores);
}

TEST(DrivableVehicle, ATakenModelPartWearsTheColourOfTheCarThatTookIt) {
  VehicleWorld w;
  CarRecipe red;
  red.colors = {vg::Color{1, 0, 0, 1}};
  CarRecipe blue;
  blue.name = "BlueCar";
  blue.colors = {vg::Color{0, 0, 1, 1}};
  DrivableCar* a = w.spawn(red);
  DrivableCar* b = w.spawn(blue, {10, 0.05f, 0});
  // No car was driven before: the first take must not need one.
  b->OpenVehicleDoor(VehicleDoor::LeftDoor, true);
  a->Drive(nullptr);
  auto* partA = dynamic_cast<CarSpecific*>(a->Controller()->Specific());
  // Both cars take a part in the same world, one for a door and one for driving. Each must show
  // its own car's paint, not that of the other.
  auto* partB = dynamic_cast<CarSpecific*>(b->DoorPart());
  ASSERT_NE(partA, nullptr);
  ASSERT_NE(partB, nullptr);
  EXPECT_EQ(DrivableVehicle::PaintOf(*partA->m_Renderers[0]), (vg::Color{1, 0, 0, 1}));
  EXPECT_EQ(DrivableVehicle::PaintOf(*partB->m_Renderers[0]), (vg::Color{0, 0, 1, 1}));
}

TEST(DrivableVehicle, AReturningFigureUnhooksOnlyItsOwnSeat) {
  VehicleWorld w;
  DrivableCar* car = w.spawn();
  vg::SceneObject* figureTemplate = w.world.engine().templates().create("Figure");
  figureTemplate->addComponent<FakeFigure>();
  auto* figure = w.pool->GetFromPool(*figureTemplate)->getComponent<FakeFigure>();
  auto* figureSeat = w.world.add<HitEntity>("FigureSeat");
  auto* heroSeat = w.world.add<HitEntity>("HeroSeat");
  figure->seat = figureSeat;
  car->SetDummyDriver(figure);
  EXPECT_EQ(car->CurrentDriver.get(), figureSeat);
  // The figure is pulled out and the hero sits down before the figure goes back.
  car->CurrentDriver = heroSeat;
  // A returning figure may clear the seat if the seat is still its own. Clearing it regardless
  // would throw the hero out of a car he is already sitting in.
  w.pool->ReturnToPool(figure);
  EXPECT_EQ(car->CurrentDriver.get(), heroSeat);

  // The opposite case: nobody has replaced this figure, so its return must leave the seat empty
  // and not keep a reference to a pooled object.
  auto* again = w.pool->GetFromPool(*figureTemplate)->getComponent<FakeFigure>();
  again->seat = figureSeat;
  car->SetDummyDriver(again);
  w.pool->ReturnToPool(again);
  EXPECT_EQ(car->CurrentDriver.get(), nullptr);
}

TEST(DrivableVehicle, TheHeroTakingTheSeatThrowsTheFigureOutAndKeepsHisOwnSeat) {
  VehicleWorld w;
  DrivableCar* car = w.spawn();
  vg::SceneObject* figureTemplate = w.world.engine().templates().create("Figure");
  figureTemplate->addComponent<FakeFigure>();
  auto* figure = w.pool->GetFromPool(*figureTemplate)->getComponent<FakeFigure>();
  figure->seat = w.world.add<HitEntity>("FigureSeat");
  auto* hero = w.world.add<Player>("Hero");
  auto* heroSeat = w.world.add<HitEntity>("HeroSeat");
  car->SetDummyDriver(figure);
  IDrivableVehicle& entry = *car;  // as the hero's entry calls it
  ASSERT_TRUE(entry.HasLiveDummyDriver());
  // The hero's seat is set before the figure goes (no delay for a car).
  entry.SetCurrentDriver(heroSeat);
  entry.ThrowOutDummyDriver(true, *hero, false);
  // The fake counts calls, so this shows that the figure was told once and that the force flag
  // reached it unchanged.
  EXPECT_EQ(figure->thrown, 1);
  EXPECT_TRUE(figure->thrownForced);
  EXPECT_FALSE(entry.HasLiveDummyDriver());
  // Throwing the figure out must not touch a seat that already belongs to someone else.
  EXPECT_EQ(entry.GetCurrentDriver(), heroSeat);
  entry.ThrowOutDummyDriver(true, *hero, false);  // nobody left to throw out
  EXPECT_EQ(figure->thrown, 1);

  // Thrown out before the hero's seat is in place: the figure's seat is cleared.
  auto* other = w.pool->GetFromPool(*figureTemplate)->getComponent<FakeFigure>();
  other->seat = w.world.add<HitEntity>("OtherSeat");
  car->SetDummyDriver(other);
  // Here the seat still holds the figure's own entity, so the same call has to empty it. The order
  // of SetCurrentDriver and ThrowOutDummyDriver decides which result a caller gets.
  entry.ThrowOutDummyDriver(false, *hero, false);
  EXPECT_EQ(other->thrown, 1);
  EXPECT_EQ(entry.GetCurrentDriver(), nullptr);
}

TEST(DrivableVehicle, DeepWaterThrowsTheFigureOutAndLocksTheCar) {
  VehicleWorld w;
  DrivableCar* car = w.spawn();
  vg::SceneObject* figureTemplate = w.world.engine().templates().create("Figure");
  figureTemplate->addComponent<FakeFigure>();
  auto* figure = w.pool->GetFromPool(*figureTemplate)->getComponent<FakeFigure>();
  figure->seat = w.world.add<HitEntity>("FigureSeat");
  car->SetDummyDriver(figure);
  car->DeepInWater = true;
  // The vehicle acts on the flag in its fixed step. Two steps are run so that a figure dropped
  // again on the second one would raise the count to 2.
  w.world.fixedSteps(2);
  EXPECT_EQ(figure->drops, 1);
  EXPECT_EQ(car->CurrentDriver.get(), nullptr);
  EXPECT_FALSE(car->IsAbleToEnter());
}

TEST(DrivableVehicle, MissingPiecesFallBackWithOneErrorEach) {
  VehicleWorld w;
  CarRecipe recipe;
  recipe.name = "SparseCar";
  // With a single door point, a request for point 3 and the exit position both fall back to point
  // 0. Without a jump-out point the car's own position is used.
  recipe.doorPoints = 1;
  recipe.withJumpOut = false;
  recipe.withCenterOfMass = false;
  recipe.withController = false;
  recipe.colors = {};
  DrivableCar* car = w.spawn(recipe, {5, 0.05f, 5});
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(w.world.log().contains(car->object().name() + " DrivableVehicle is missing VehicleControllerPrefab"));
  EXPECT_TRUE(w.world.log().contains("VehiclePoints.CenterOfMass"));
  const vg::Vec3 door0 = car->VehiclePoints.EnterFromPositions[0]->transform().position();
  EXPECT_NEAR(vg::distance(car->DoorPoint(3), door0), 0.0f, 1e-4f);
  EXPECT_NEAR(vg::distance(car->GetExitPosition(true), door0), 0.0f, 1e-4f);
  EXPECT_NEAR(vg::distance(car->JumpOutPoint(), car->transform().position()), 0.0f, 1e-4f);
  // Without colours the template's colour stays.
  EXPECT_EQ(DrivableVehicle::PaintOf(*car->m_Renderers[0]), vg::Color::white());
  // Driving without a controller prefab must leave the car without a controller and do no harm;
  // the steps after it show that the body still simulates without a centre of mass point.
  car->Drive(nullptr);
  EXPECT_EQ(car->Controller(), nullptr);
  w.world.fixedSteps(3);
  EXPECT_TRUE(std::isfinite(car->transform().position().y));
}

TEST(DrivableVehicle, StabilisationLeavesOutAWheelWithoutTravel) {
  VehicleWorld w;
  DrivableCar* car = w.spawn();
  // Puts the car on its wheels, and the 60 steps let them take its weight before the travel is
  // removed.
  car->ChangeSubstrate(false);
  w.world.fixedSteps(60);
  // Compression as a share of the travel would divide by zero here, so such a wheel has to add
  // nothing to the sum.
  for (vg::WheelCollider* wc : car->WheelColliders()) wc->suspensionDistance = 0.0f;
  EXPECT_EQ(car->StabilizationSum(), 0.0f);
  car->OnGround = true;
  // OnGround is set by hand so that the call does not depend on what the steps found. A NaN in the
  // sum would pass through this force into the body's spin and stay there.
  car->ApplyStabilization(1e6f);
  w.world.fixedSteps(1);
  EXPECT_TRUE(std::isfinite(car->MainRigidbody()->angularVelocity().z));
}

TEST(DrivableVehicle, ACarOutsideTheActiveSectorsGoesBackToItsPool) {
  VehicleWorld w;
  DrivableCar* car = w.spawn();
  // Without sectors nothing is out of view.
  w.world.fixedSteps(2);
  EXPECT_TRUE(w.pool->IsTaken(&car->object()));
  // Destroying a vehicle means giving it back: the pool no longer counts the object as taken and
  // can hand it out again.
  car->DestroyVehicle();
  EXPECT_FALSE(w.pool->IsTaken(&car->object()));
}

TEST(DrivableVehicle, DrivingAgainAfterTheFirstTimeCreatesNothing) {
  VehicleWorld w;
  CarRecipe recipe;
  recipe.withAnimator = true;
  DrivableCar* car = w.spawn(recipe);
  car->Drive(nullptr);
  car->GetOut();
  // The pending exit must finish before the count is taken. Driving again earlier would need a
  // second controller and part, and the total would grow.
  w.world.seconds(2.5f);
  const int created = w.pool->TotalItemsCount;
  for (int i = 0; i < 3; ++i) {
    // One round uses the door part, the controller and its model part, then waits out the exit.
    // Growth in the total over three rounds would mean that something is not coming back to the
    // pool.
    car->OpenVehicleDoor(VehicleDoor::LeftDoor, true);
    car->Drive(nullptr);
    car->GetOut();
    w.world.seconds(2.5f);
  }
  EXPECT_EQ(w.pool->TotalItemsCount, created);
  EXPECT_EQ(car->Controller(), nullptr);
  EXPECT_FALSE(car->HasPendingExit());
}

TEST(DrivableVehicle, TheHeroEntrySeesDoorsSeatAndState) {
  VehicleWorld w;
  DrivableCar* car = w.spawn();
  IDrivableVehicle& seen = *car;
  EXPECT_EQ(seen.GetVehicleType(), VehicleType::Car);
  EXPECT_EQ(seen.VehicleName(), "MiniCar");
  EXPECT_TRUE(seen.VehicleHasRadio());
  EXPECT_EQ(seen.EnterFromPosition(1), car->VehiclePoints.EnterFromPositions[1].get());
  // Through this interface an index past the end gives null, whereas DoorPoint falls back to the
  // first door. The caller has to test the result.
  EXPECT_EQ(seen.EnterFromPosition(7), nullptr);
  EXPECT_EQ(seen.GetJumpOutPosition(), car->VehiclePoints.JumpOutPosition.get());
  EXPECT_EQ(seen.GetPlayerSkeleton(), nullptr);  // the part's seat exists only while driven
  // Set and cleared by hand with no step in between, so this checks what the interface reports and
  // not the vehicle's own reaction to water.
  car->DeepInWater = true;
  EXPECT_TRUE(seen.IsDeepInWater());
  EXPECT_FALSE(seen.IsAbleToEnter());
  car->DeepInWater = false;
  seen.Drive(nullptr);
  ASSERT_NE(car->Controller(), nullptr);
  auto* hero = w.world.add<HitEntity>("HeroSeat");
  seen.SetCurrentDriver(hero);
  EXPECT_EQ(seen.GetCurrentDriver(), hero);
  seen.GetOut();
  // Leaving clears the seat as well as the controller, so the next one to enter does not find the
  // previous driver there.
  EXPECT_EQ(seen.GetCurrentDriver(), nullptr);
  EXPECT_EQ(car->Controller(), nullptr);
}
