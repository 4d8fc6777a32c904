/*
 * Runs the hero's way into, through and out of vehicles against a scriptable vehicle whose fields
 * decide what the manager under test sees and whose counters record what it called. Most tests
 * build a fresh world, set the vehicle's state, then either start the walk to a door or seat the
 * hero at once, let simulated time pass and read back flags, parents and positions. Time matters
 * throughout: the buttons, the jump and the deferred teleport are checked only after their waits,
 * so the length of each advance is part of the check. State set on the vehicle before a call
 * decides the branch taken, so speeds are often set after seating.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "controls_camera/CameraManager.h"
#include "controls_camera/CameraMode.h"
#include "core/PoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanRig.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UiImage.h"
#include "player/AnimationController.h"
#include "player/IDrivableVehicle.h"
#include "player/IPlayerDieManager.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"
#include "player/SurfaceSensor.h"
#include "vehicles/DriverStatus.h"

namespace EntryTests {
// A stand-in vehicle: the entry rule of the drivable vehicles (under 20 m/s,
// not the car-robot's car, no door animation holding the lock, not sunk), door
// points as children, and the exit geometry answered from which sides are blocked.
class TestVehicle : public vg::Component, public IDrivableVehicle {
  VG_TYPE(TestVehicle)
 public:
  Game::Vehicle::VehicleType type = Game::Vehicle::VehicleType::Car;
  float speed = 0.0f;
  bool transformer = false, doorLock = false, deepInWater = false, grounded = true;
  bool enterAnimation = true, exitAnimation = true, radio = false;
  bool leftBlocked = false, rightBlocked = false;
  bool heroOnTheLeft = true, floating = false;
  // Call counters that only grow, so a test can tell one call from two as well as from none.
  int drives = 0, getOuts = 0, stops = 0, resets = 0, preparations = 0, obstacles = 0;
  HitEntity* driver = nullptr;
  float driverDamage = 0.0f;
  std::vector<vg::SceneObject*> doors;
  vg::SceneObject* seatSkeleton = nullptr;

  // Appends to the list and may leave it longer than one batch. Door 1 stands at x = 1.2 on the
  // right and the others share one point at x = -1.2, so door identity is compared by pointer and
  // not by position.
  void AddDoors(int count) {
    for (int i = 0; i < count; ++i) {
      vg::SceneObject* d = object().scene()->createObject("Door" + std::to_string(i));
      d->transform().setParent(&transform(), false);
      d->transform().setLocalPosition({i == 1 ? 1.2f : -1.2f, 0.0f, 0.5f});
      doors.push_back(d);
    }
  }

  Game::Vehicle::VehicleType GetVehicleType() const override { return type; }
  vg::SceneObject* VehicleObject() override { return &object(); }
  float SpeedMs() override { return speed; }
  vg::Vec3 Velocity() const override { return transform().forward() * speed; }
  bool IsAbleToEnter() override {
    return speed < 20.0f && !transformer && !doorLock && !deepInWater;
  }
  bool HasEnterAnimation() const override { return enterAnimation; }
  bool HasExitAnimation() const override { return exitAnimation; }
  bool VehicleHasRadio() const override { return radio; }
  bool IsDeepInWater() const override { return deepInWater; }
  bool IsGrounded() const override { return grounded; }
  bool InWater() const override { return floating; }
  // Ignores the point asked about; the field decides which side the hero is on, wherever he really
  // stands.
  bool PointOnTheLeft(vg::Vec3) const override { return heroOnTheLeft; }
  void PrepareForEntry() override { ++preparations; }
  bool AddObstacle() override {
    ++obstacles;
    return true;
  }
  // An index past the end gives null, which is how the tests offer a vehicle with fewer doors than
  // the caller wants. The index must not be negative, as only the upper bound is checked.
  vg::SceneObject* EnterFromPosition(int index) override {
    return index < static_cast<int>(doors.size()) ? doors[index] : nullptr;
  }
  bool seatOnlyWhileDriven = false;  // as a car whose seat comes with its driven model part
  // With the flag set, the seat exists only while drives exceed get-outs: at 0 and 0 it is null,
  // after one Drive (1 over 0) it is there, and after GetOut (1 over 1) it is null again.
  vg::SceneObject* GetPlayerSkeleton() override {
    return seatOnlyWhileDriven && drives <= getOuts ? nullptr : seatSkeleton;
  }
  vg::Vec3 GetExitPosition(bool left) override {
    return transform().position() + transform().right() * (left ? -2.0f : 2.0f);
  }
  // Left is tried first, then right, then the roof. The result tells whether the left door is
  // blocked, so it is true even when the right side is free, and the caller must use the offset to
  // find the way out. The offset is in world axes, counted from the vehicle's position.
  bool IsDoorBlockedOffset(uint32_t, vg::SceneObject*, vg::Vec3& offset, bool) override {
    if (!leftBlocked) {
      offset = transform().right() * -2.0f;
      return false;
    }
    if (!rightBlocked) {
      offset = transform().right() * 2.0f;
      return true;
    }
    offset = vg::Vec3::up() * 3.0f;
    return true;
  }
  bool drivingSeenAtDrive = false;  // what the get-in listeners would see
  // Samples the manager's driving state at the moment of the call, because asking after the entry
  // has finished could not show the order of the two steps.
  void Drive(Player*) override {
    ++drives;
    PlayerInteractionsManager* m = PlayerInteractionsManager::Instance();
    drivingSeenAtDrive = m && m->IsDrivingAVehicle();
  }
  void GetOut() override { ++getOuts; }
  void ResetDriver() override {
    ++resets;
    driver = nullptr;
  }
  // Stops dead with no braking time, so code that runs after it in the same call already reads a
  // speed of 0.
  void StopVehicle() override {
    ++stops;
    speed = 0.0f;
  }
  HitEntity* GetCurrentDriver() override { return driver; }
  void SetCurrentDriver(HitEntity* d) override { driver = d; }
  // Adds up the damage passed on, so a hit forwarded twice would show as a doubled sum.
  void OnDriverStatusDamageEvent(float damage, HitEntity*) override { driverDamage += damage; }
};
}  // namespace EntryTests

void EntryTests::TestVehicle::describe(vg::TypeBuilder<TestVehicle>&) {}
VG_REGISTER(EntryTests::TestVehicle, "Tests.EntryTestVehicle")

namespace {

using EntryTests::TestVehicle;
using Game::Character::CameraManager;
using Game::Vehicle::VehicleType;
using PIM = PlayerInteractionsManager;

// Records what the hero looked like when his death was reported, and can
// resurrect him right there as the death flow does later.
class DeathProbe : public IPlayerDieManager {
 public:
  int reports = 0;
  // Each flag starts at the opposite of what the death test expects, so a report that never comes
  // cannot pass for a correct one.
  bool seatedThen = true, ragdollThen = false, deadCameraThen = false, inVehicleThen = true;
  bool resurrect = false;
  // Offers no special ragdoll for any damage type, so the one seen in the report has to come from
  // elsewhere.
  vg::SceneObject* GetSpecificRagdoll(DamageType) override { return nullptr; }
  // Everything is sampled before the optional resurrection, which would change the same state. The
  // argument says the hero died in a vehicle, while the manager's own flag is read separately,
  // since by then he should already be out.
  void PlayerDied(Player& hero, bool inVehicle) override {
    ++reports;
    seatedThen = hero.transform().parent() != nullptr;
    ragdollThen = hero.CurrentRagdoll() != nullptr;
    auto* mode = CameraManager::Instance()->GetCurrentCameraMode();
    deadCameraThen = mode && mode->Type() == Game::Character::Modes::Type::Dead;
    inVehicleThen = PIM::Instance()->IsInVehicle();
    EXPECT_TRUE(inVehicle);
    if (resurrect) hero.Resurrect();
  }
};

// The hero on flat ground beside a stand-in car, with the vehicle interaction.
struct EntryWorld {
  vg::TestWorld world;
  vg::SceneObject* hero = nullptr;
  Player* player = nullptr;
  AnimationController* anim = nullptr;
  PIM* manager = nullptr;
  TestVehicle* car = nullptr;
  vg::SceneObject* getIn = nullptr;
  vg::SceneObject* getOut = nullptr;

  // Builds in dependency order: the pool and camera rig first, then the templates the hero refers
  // to by name, then the ground, the hero, and last the manager with its buttons and one car. The
  // camera must exist before the hero is made its target near the end.
  EntryWorld() {
    world.add<PoolManager>("PoolManager");
    world.engine().instantiate(*world.engine().templates().get("GameCamera"));
    world.frames(1);
    vg::SceneObject* proto = world.engine().templates().create("EntryRagdoll");
    vg::SceneObject* metarig = vg::HumanRig::build(*proto, false);
    vg::SceneObject& hips = metarig->transform().find("hips")->object();
    // The ragdoll is kept to one body on the hips, enough for the hero to be swapped for it when
    // he is knocked down.
    hips.addComponent<vg::SphereCollider>()->radius = 0.15f;
    hips.addComponent<vg::Rigidbody>();
    world.engine().templates().create("EntryWakeUper");
    vg::SceneObject* seat = world.engine().templates().create("EntryDriverStatus");
    seat->addComponent<Game::Enemy::DriverStatus>();

    auto* ground = world.create("Ground");
    // The box is 1 m thick and centred at y = -0.5, so its top lies at y = 0, the height at which
    // the hero and the cars are placed.
    ground->transform().setPosition({0.0f, -0.5f, 0.0f});
    ground->addComponent<vg::BoxCollider>()->size = {200.0f, 1.0f, 200.0f};

    hero = world.create("Hero");
    hero->setTag("Player");
    hero->setLayer(vg::layers::nameToLayer("Character"));
    auto* capsule = hero->addComponent<vg::CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    auto* body = hero->addComponent<vg::Rigidbody>();
    body->mass = 70.0f;
    body->setFreezeRotation(true);
    auto* sensor = hero->addComponent<SurfaceSensor>();
    sensor->TransformPositionOffset = {0.0f, 0.5f, 0.0f};
    sensor->SurfaceLayerMask = vg::layers::mask({"Default", "Water"});
    vg::HumanRig::build(*hero, false);
    hero->addComponent<vg::Animator>()->setController("Hero");
    anim = hero->addComponent<AnimationController>();
    player = hero->addComponent<Player>();
    // These references are by name and must match the templates created above.
    player->Ragdoll = vg::TemplateRef("EntryRagdoll");
    player->RagdollWakeUper = vg::TemplateRef("EntryWakeUper");
    player->DriverStatusPrefab = vg::TemplateRef("EntryDriverStatus");
    // The components are initialised by hand here, the animation controller ahead of the player
    // that works with it.
    anim->Initialization();
    player->Initialization(true);
    CameraManager::Instance()->SetCameraTarget(hero);

    getIn = world.create("GetIn");
    getOut = world.create("GetOut");
    manager = world.add<PIM>("PlayerInteractionsManager");
    manager->GetInVehicleButton = getIn;
    manager->GetOutVehicleButton = getOut;
    // Puts the car 3 m from the hero, who stands at the origin; the choice test relies on such
    // distances.
    car = MakeCar("Car", {0.0f, 0.0f, 3.0f});
    // Half a second lets the hero settle on the ground before a test starts.
    world.seconds(0.5f);
  }

  // Gives every car five doors, so a test that needs fewer has to shorten the list itself.
  TestVehicle* MakeCar(const char* name, vg::Vec3 at) {
    auto* o = world.create(name);
    o->transform().setPosition(at);
    auto* v = o->addComponent<TestVehicle>();
    v->AddDoors(5);
    return v;
  }

  // Seated without the walk and the clips.
  void Seat(TestVehicle& v) {
    // Enters directly, then waits 0.2 s past the button delay, so that a later exit starts with
    // the button change of the entry already finished.
    manager->InstantEnterVehicle(v, false);
    world.seconds(PIM::waitingTimeForVehicleButtons + 0.2f);
  }
  // Needs both signs, since a ragdoll standing for the hero also means that the hero object itself
  // is switched off.
  bool KnockedDown() const { return player->CurrentRagdoll() && !hero->activeSelf(); }
};

TEST(PlayerInteractions, TheEntryRuleDecidesTheButtonAndTheWalkToTheDoor) {
  struct Case {
    const char* name;
    float speed;
    bool transformer, doorLock, deepInWater, enters;
  };
  // Each refusing row breaks exactly one condition, so a failure points at the rule concerned. The
  // speeds 19.9 and 20 sit on both sides of the strict limit.
  const Case cases[] = {
      {"parked", 0.0f, false, false, false, true},
      {"rolling at 19.9 m/s", 19.9f, false, false, false, true},
      {"at 20 m/s", 20.0f, false, false, false, false},
      {"the car-robot's car", 0.0f, true, false, false, false},
      {"door animation holds the lock", 0.0f, false, true, false, false},
      {"deep in water", 0.0f, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryWorld w;
    w.car->speed = c.speed;
    w.car->transformer = c.transformer;
    w.car->doorLock = c.doorLock;
    w.car->deepInWater = c.deepInWater;
    w.manager->NewNearestVehicle(*w.car);
    // The button is not updated inside the call above; the candidate check needs a moment to run.
    w.world.seconds(0.3f);
    EXPECT_EQ(w.manager->GetInButtonShown(), c.enters);
    // Names the vehicle directly, so the walk is tested on its own even where the candidate check
    // has rejected the car. The entry rule must therefore be applied again when the walk is asked
    // for.
    w.manager->SetLastDrivableVehicle(w.car);
    w.manager->GetIntoVehicle();
    EXPECT_EQ(w.player->MoveToCar, c.enters);
    if (c.enters) {
      // The hero counts as on the left by default, which leads to door 0.
      EXPECT_EQ(w.player->CarToMove.get(), w.car->doors[0]);
    }
  }
}

TEST(PlayerInteractions, EachKindIsEnteredItsOwnWay) {
  struct Case {
    const char* name;
    VehicleType type;
    bool heroOnTheLeft, floating;
    int door;  // walked to; -1: no walk
    bool prepared, seatedAtOnce, obstacle;
  };
  // The motorbike picks door 0 or 1 by the hero's side, while the bicycle row puts him on the
  // right and still expects door 0. A helicopter walks the hero to a door on land but not when
  // afloat.
  const Case cases[] = {
      {"car", VehicleType::Car, true, false, 0, false, false, true},
      {"motorbike from the left", VehicleType::Motorbike, true, false, 0, true, false, true},
      {"motorbike from the right", VehicleType::Motorbike, false, false, 1, true, false, true},
      {"bicycle", VehicleType::Bicycle, false, false, 0, true, false, true},
      {"tank", VehicleType::Tank, true, false, -1, false, true, false},
      {"mech", VehicleType::Mech, true, false, -1, false, true, false},
      {"helicopter", VehicleType::Copter, true, false, 0, false, false, true},
      {"helicopter afloat", VehicleType::Copter, true, true, -1, false, false, false},
      {"boat", VehicleType::Boat, true, false, -1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryWorld w;
    // The visible model is a separate child, so it can be hidden without switching off the hero
    // object that carries the components.
    vg::SceneObject* model = w.world.create("Model");
    model->transform().setParent(&w.hero->transform(), false);
    w.player->rootModel = model;
    w.car->type = c.type;
    w.car->heroOnTheLeft = c.heroOnTheLeft;
    w.car->floating = c.floating;
    w.manager->SetLastDrivableVehicle(w.car);
    w.manager->GetIntoVehicle();
    EXPECT_EQ(w.player->MoveToCar, c.door >= 0);
    if (c.door >= 0) {
      EXPECT_EQ(w.player->CarToMove.get(), w.car->doors[c.door]);
    }
    EXPECT_EQ(w.car->preparations, c.prepared ? 1 : 0);
    // In every row the obstacle goes with the walk: it is added exactly when a door is walked to.
    EXPECT_EQ(w.car->obstacles, c.obstacle ? 1 : 0);
    // For the boat and the floating helicopter neither a walk nor a seat is expected straight
    // after the call.
    EXPECT_EQ(w.manager->IsInVehicle(), c.seatedAtOnce);
    EXPECT_EQ(model->activeSelf(), !c.seatedAtOnce);  // the tank and the mech hide the hero
  }
}

TEST(PlayerInteractions, TheChosenVehicleIsTheLastEnterableNoFartherThanTheFirstListed) {
  EntryWorld w;
  // The hero is at the origin, so the distances are 3, 2, 2.5, 4 and 7 in the order of listing,
  // and that order matters as much as the distances.
  w.car->transform().setPosition({0.0f, 0.0f, 3.0f});  // first listed, d0 = 3
  TestVehicle* nearer = w.MakeCar("Nearer", {0.0f, 0.0f, -2.0f});
  TestVehicle* alsoNear = w.MakeCar("AlsoNear", {2.5f, 0.0f, 0.0f});
  TestVehicle* farther = w.MakeCar("Farther", {-4.0f, 0.0f, 0.0f});
  TestVehicle* tooFar = w.MakeCar("TooFar", {0.0f, 0.0f, 7.0f});
  auto* icon = w.getIn->addComponent<vg::UiImage>();
  w.manager->GetInButtonIcon = icon;
  w.manager->GetInSprites.Car = "GetInCar";
  alsoNear->type = VehicleType::Tank;  // no tank icon set: the car's stays
  for (TestVehicle* v : {w.car, nearer, alsoNear, farther, tooFar})
    w.manager->NewNearestVehicle(*v);
  w.manager->NewNearestVehicle(*nearer);  // listed once
  w.world.seconds(0.3f);
  // Traced: the limit is 3 from the first listed; the car at 2 is taken, the one at 2.5 also
  // passes and replaces it although it is farther, and the one at 4 fails. Picking the closest
  // would give the car at 2 instead.
  EXPECT_EQ(w.manager->LastDrivableVehicle(), alsoNear);
  EXPECT_EQ(w.manager->NearestCount(), 4u);  // the one at 7 m is dropped
  EXPECT_TRUE(w.manager->GetInButtonShown());
  EXPECT_EQ(icon->spriteName, "GetInCar");
}

TEST(PlayerInteractions, GettingInSeatsTheHeroWithAStatusThatPassesHitsOn) {
  EntryWorld w;
  w.car->radio = true;
  // No time is advanced in this test, so everything below has to be in place when the call
  // returns.
  w.manager->InstantEnterVehicle(*w.car, false);
  EXPECT_TRUE(w.manager->IsInVehicle());
  EXPECT_TRUE(w.manager->IsPlayerInRadioVehicle());
  EXPECT_EQ(w.car->drives, 1);
  EXPECT_EQ(w.hero->transform().parent(), &w.car->transform());
  // The player component is off and his body kinematic, so neither his own control nor physics
  // moves him against the vehicle he is now a child of.
  EXPECT_FALSE(w.player->enabled());
  EXPECT_TRUE(w.player->MainRigidbody()->isKinematic);
  auto* seat = w.player->InitiatedDriverStatus.get();
  ASSERT_NE(seat, nullptr);
  EXPECT_EQ(w.car->driver, seat);
  EXPECT_EQ(w.manager->DriverStatus(), seat);
  // The health is read before the hit, so the check does not depend on the hero's actual maximum.
  const float before = w.player->Health.Current;
  // One hit of 10 on the seat status must cost the hero 10 health and also reach the vehicle as 10
  // driver damage.
  seat->OnHit(DamageType::Instant, nullptr, 10.0f, vg::Vec3::zero(), vg::Vec3::zero(), 0.0f);
  EXPECT_FLOAT_EQ(w.player->Health.Current, before - 10.0f);
  EXPECT_FLOAT_EQ(w.car->driverDamage, 10.0f);
}

// A vehicle announces its driver as it starts; by then the hero counts as driving
// (a quest's drive task starting from that announcement must not see him on foot).
TEST(PlayerInteractions, TheHeroCountsAsDrivingWhenTheVehicleStarts) {
  for (bool instant : {true, false}) {
    SCOPED_TRACE(instant ? "seated at once" : "walked to the door");
    EntryWorld w;
    if (instant) {
      w.manager->InstantEnterVehicle(*w.car, false);
    } else {
      w.manager->SetLastDrivableVehicle(w.car);
      // Calls the arrival step directly, skipping the walk, to reach the start of the vehicle
      // through the door branch.
      w.manager->InteractionWithVehicle();
    }
    // Stops here if the vehicle was not started exactly once, since the sampled flag would then
    // say nothing.
    ASSERT_EQ(w.car->drives, 1);
    EXPECT_TRUE(w.car->drivingSeenAtDrive);
  }
}

TEST(PlayerInteractions, ArrivingAtTheDoorSeatsTheHeroAtTheSeatPoint) {
  EntryWorld w;
  w.car->enterAnimation = false;  // snapped in, no clip to wait for
  w.manager->NewNearestVehicle(*w.car);
  w.world.seconds(0.3f);
  w.manager->GetIntoVehicle();
  ASSERT_TRUE(w.player->MoveToCar);
  // The hero is still at his starting place, so the move onto the seat point has a real distance
  // to cover in the second that follows.
  w.player->MoveToCar = false;  // what the walk does on arrival
  w.manager->InteractionWithVehicle();
  EXPECT_TRUE(w.manager->IsInVehicle());
  // Getting in empties the list of candidates, so the car he sits in is no longer offered.
  EXPECT_EQ(w.manager->NearestCount(), 0u);
  EXPECT_FALSE(w.manager->IsPossibleGetOut());  // still moving onto the seat point
  w.world.seconds(1.0f);
  EXPECT_FALSE(w.manager->MovePlayerToVehicle);
  EXPECT_TRUE(w.manager->IsPossibleGetOut());
  // The goal is the first door point, because this car has no seat skeleton. The tolerance of 0.35
  // m allows for small differences in height and the end of the move.
  EXPECT_LT(vg::distance(w.hero->transform().position(), w.car->doors[0]->transform().position()),
            0.35f);
  // A second get-in while seated does nothing.
  w.manager->InteractionWithVehicle();
  EXPECT_EQ(w.car->drives, 1);
}

TEST(PlayerInteractions, ButtonsChangeFiveSecondsAfterGettingInAndOut) {
  EntryWorld w;
  w.manager->NewNearestVehicle(*w.car);
  w.world.seconds(0.3f);
  ASSERT_TRUE(w.manager->GetInButtonShown());
  w.manager->InstantEnterVehicle(*w.car, false);
  // 4.8 s and then 0.4 s more put the checks at 4.8 and 5.2, on both sides of the five second
  // delay.
  w.world.seconds(4.8f);
  EXPECT_TRUE(w.manager->GetInButtonShown());  // unchanged yet
  EXPECT_FALSE(w.manager->GetOutButtonShown());
  EXPECT_FALSE(w.manager->IsPossibleGetOut() && w.manager->GetOutButtonShown());
  w.world.seconds(0.4f);
  EXPECT_FALSE(w.manager->GetInButtonShown());
  EXPECT_TRUE(w.manager->GetOutButtonShown());
  // The real button objects are checked as well as the manager's flags, since the flags alone
  // could change without the screen following.
  EXPECT_FALSE(w.getIn->activeSelf());
  EXPECT_TRUE(w.getOut->activeSelf());

  w.manager->GetOutFromVehicle(false);
  ASSERT_FALSE(w.manager->IsInVehicle());
  w.manager->NewNearestVehicle(*w.car);  // the candidate check does not cut the wait short
  w.world.seconds(4.8f);
  // At 4.8 s after the exit the old button is still up even though a candidate was listed in
  // between.
  EXPECT_TRUE(w.manager->GetOutButtonShown());
  w.world.seconds(0.4f);
  EXPECT_TRUE(w.manager->GetInButtonShown());
  EXPECT_FALSE(w.manager->GetOutButtonShown());
  EXPECT_FALSE(w.manager->OutFromCar());
}

TEST(PlayerInteractions, ASunkCarTakesBothButtonsAwayAfterTheExit) {
  EntryWorld w;
  w.Seat(*w.car);
  // Set only after seating, because a car that is deep in water refuses entry. After the exit the
  // same rule leaves nothing to offer, so the get-in button must not replace the get-out one.
  w.car->deepInWater = true;
  w.manager->GetOutFromVehicle(false);
  EXPECT_FALSE(w.manager->IsInVehicle());
  EXPECT_EQ(w.hero->transform().parent(), nullptr);
  w.world.seconds(5.2f);
  EXPECT_FALSE(w.manager->GetOutButtonShown());
  EXPECT_FALSE(w.manager->GetInButtonShown());
}

TEST(PlayerInteractions, TheHeroLeavesByTheFreeDoorOrAboveABlockedCar) {
  struct Case {
    // The left door has priority, so the first row expects the left although both sides are free.
    const char* name;
    bool leftBlocked, rightBlocked;
    vg::Vec3 expected;  // from the car's position
  };
  const Case cases[] = {
      {"left door free", false, false, {-2.0f, 0.0f, 0.0f}},
      {"left blocked, right free", true, false, {2.0f, 0.0f, 0.0f}},
      {"both sides blocked", true, true, {0.0f, 3.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryWorld w;
    w.Seat(*w.car);
    w.car->leftBlocked = c.leftBlocked;
    w.car->rightBlocked = c.rightBlocked;
    // Taken before the exit, so the hero's offset is measured from where the car stood when he
    // left it.
    const vg::Vec3 carAt = w.car->transform().position();
    w.manager->GetOutFromVehicle(false);
    // Two frames are enough for the exit to finish and short enough that a hero put on the roof
    // has not fallen far.
    w.world.frames(2);
    EXPECT_FALSE(w.manager->IsInVehicle());
    EXPECT_EQ(w.car->getOuts, 1);
    EXPECT_EQ(w.player->InitiatedDriverStatus.get(), nullptr);
    EXPECT_EQ(w.car->driver, nullptr);
    EXPECT_EQ(w.hero->transform().parent(), nullptr);
    const vg::Vec3 at = w.hero->transform().position() - carAt;
    EXPECT_NEAR(at.x, c.expected.x, 0.3f);
    EXPECT_NEAR(at.z, c.expected.z, 0.3f);
    if (c.expected.y > 0.0f) {
      // He is placed 3 m up and may already be falling, so only a height clearly above the ground
      // is required.
      EXPECT_GT(at.y, 1.0f);
    }
  }
}

TEST(PlayerInteractions, LeavingACarAtFifteenJumpsOutAtFourteenStopsItFirst) {
  struct Case {
    float speed;
    bool jumps;
  };
  // 14 and 15 lie on the two sides of the limit, and 15 itself already counts as a jump.
  for (const Case c : {Case{14.0f, false}, Case{15.0f, true}}) {
    SCOPED_TRACE(c.speed);
    EntryWorld w;
    w.Seat(*w.car);
    // The speed is set after seating, so it affects the way out and not the way in.
    w.car->speed = c.speed;
    w.manager->GetOutFromVehicle(false);
    // Below the limit the car is stopped once and left normally. A jump must leave it rolling, so
    // the stop count stays 0.
    EXPECT_EQ(w.car->stops, c.jumps ? 0 : 1);
    EXPECT_EQ(w.player->IsJumpingOut(), c.jumps);
    // Waits just past the length of the jump clip, as the hero is knocked down when it ends and
    // not when it starts. He is hurt at most, not dead.
    w.world.seconds(PIM::JumpOutFromCarAnimationLenght + 0.2f);
    EXPECT_FALSE(w.player->IsJumpingOut());
    EXPECT_EQ(w.KnockedDown(), c.jumps);
    EXPECT_FALSE(w.player->Dead);
    EXPECT_EQ(w.hero->transform().parent(), nullptr);
  }
}

TEST(PlayerInteractions, OtherKindsLeaveByTheirOwnRules) {
  struct Case {
    const char* name;
    VehicleType type;
    float speed;
    bool grounded;
    bool jumps, ragdoll;
    float length;
  };
  // The motorbike has two limits, one between 6 and 10 for jumping and a higher one between 10 and
  // 22 for ending as a ragdoll. The helicopter goes by being off the ground, at speed 0 in both
  // rows, and its jump lasts longest at 2.7 s.
  const Case cases[] = {
      {"motorbike at 6", VehicleType::Motorbike, 6.0f, true, false, false, 0.0f},
      {"motorbike at 10", VehicleType::Motorbike, 10.0f, true, true, false, 0.2f},
      {"motorbike at 22", VehicleType::Motorbike, 22.0f, true, true, true, 0.2f},
      {"helicopter on the ground", VehicleType::Copter, 0.0f, true, false, false, 0.0f},
      {"helicopter in flight", VehicleType::Copter, 0.0f, false, true, false, 2.7f},
      {"tank", VehicleType::Tank, 3.0f, true, false, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryWorld w;
    w.car->type = c.type;
    w.car->grounded = c.grounded;
    w.Seat(*w.car);
    w.car->speed = c.speed;
    w.manager->GetOutFromVehicle(false);
    // The hero is out of the vehicle as soon as the call returns, even while the jump is still
    // playing.
    EXPECT_FALSE(w.manager->IsInVehicle());
    EXPECT_EQ(w.player->IsJumpingOut(), c.jumps);
    // Rows without a jump have length 0 and wait just 0.2 s; the others wait that much beyond the
    // end of the jump.
    w.world.seconds(c.length + 0.2f);
    EXPECT_FALSE(w.player->IsJumpingOut());
    EXPECT_EQ(w.KnockedDown(), c.ragdoll);
    EXPECT_EQ(w.hero->transform().parent(), nullptr);
  }
}

TEST(PlayerInteractions, ATeleportAskedWhileDrivingHappensRightAfterTheExit) {
  EntryWorld w;
  w.Seat(*w.car);
  // Well over 30 m from the car, so the later distance checks of 10 m and 0.3 m cannot be
  // confused.
  const vg::Vec3 target{30.0f, 0.0f, -12.0f};
  // True means that the request was accepted, not carried out: a second later the seated hero is
  // still far from the target.
  EXPECT_TRUE(w.manager->TeleportPlayerToPosition(target));
  w.world.seconds(1.0f);
  EXPECT_GT(vg::distance(w.hero->transform().position(), target), 10.0f);
  w.manager->GetOutFromVehicle(false);
  // The move follows the exit after a short delay, which this wait covers.
  w.world.seconds(0.6f);
  EXPECT_LT(vg::distance(w.hero->transform().position(), target), 0.3f);
  EXPECT_TRUE(w.hero->activeSelf());
}

TEST(PlayerInteractions, DyingInsideLeavesTheCarRagdollsAndSetsTheCameraBeforeReporting) {
  EntryWorld w;
  DeathProbe probe;
  // Resurrecting inside the report is the hard case, because any step of the death still to come
  // would then hit a living hero.
  probe.resurrect = true;
  IPlayerDieManager::Register(&probe);
  w.Seat(*w.car);
  w.car->speed = 18.0f;  // fast enough for the jump, which a dead driver never makes
  // The hit goes to the seat status as a bullet through the car would, and is far above the hero's
  // health, so it kills him within this call.
  w.player->InitiatedDriverStatus->OnHit(DamageType::Bullet, nullptr, 10000.0f, vg::Vec3::zero(),
                                         vg::Vec3::zero(), 0.0f);
  // Read with no time advanced: the exit, the ragdoll, the camera and the report must all have
  // happened inside the hit.
  EXPECT_EQ(probe.reports, 1);
  EXPECT_FALSE(probe.seatedThen);
  EXPECT_FALSE(probe.inVehicleThen);
  EXPECT_TRUE(probe.ragdollThen);
  EXPECT_TRUE(probe.deadCameraThen);
  // Resurrected during the report: nothing of the death inside comes after it.
  w.world.seconds(2.0f);
  // The probe is a local that is destroyed before the world, so it must be taken off the register
  // while it still exists.
  IPlayerDieManager::Unregister(&probe);
  EXPECT_EQ(probe.reports, 1);
  EXPECT_FALSE(w.player->Dead);
  EXPECT_FALSE(w.KnockedDown());
  EXPECT_FALSE(w.manager->IsInVehicle());
  EXPECT_EQ(w.hero->transform().parent(), nullptr);
}

TEST(PlayerInteractions, TheSeatBendCopiesRotationsOntoNamesakeBones) {
  vg::TestWorld world;
  vg::SceneObject* hero = world.create("Hero");
  vg::SceneObject* seat = world.create("Seat");
  vg::HumanRig::build(*hero, false);
  vg::HumanRig::build(*seat, false);
  // Moves the seat away and bends one bone, so the two rigs differ in both position and rotation
  // before the copy.
  seat->transform().setPosition({1.0f, 2.0f, 3.0f});
  vg::Transform* seatHips = seat->transform().find("metarig/hips");
  ASSERT_NE(seatHips, nullptr);
  ASSERT_GT(seatHips->childCount(), 0);
  vg::Transform* seatChild = seatHips->child(0);
  seatChild->setLocalEulerAngles({40.0f, 0.0f, 0.0f});
  vg::Transform* hips = hero->transform().find("metarig/hips");
  // The hips are moved into the seat's hierarchy first and the bones below them turned after. With
  // 1 passed to both calls the hero must match the seat completely.
  PIM::MoveCharacterToSitPosition(*hips, *seatHips, 1.0f);
  PIM::TweakingSkeleton(*hips, *seatHips, 1.0f);
  EXPECT_EQ(hips->parent(), seatHips->parent());
  EXPECT_LT(vg::distance(hips->position(), seatHips->position()), 1e-4f);
  // Looked up under the hero's hips by the name of the seat's bone, which is how the two skeletons
  // are paired.
  vg::Transform* child = hips->find(seatChild->object().name());
  ASSERT_NE(child, nullptr);
  // A quaternion and its negative are the same rotation, so the absolute value is compared. A dot
  // product of 0.9999 allows a difference of about 1.6 degrees.
  EXPECT_GT(std::fabs(vg::Quat::dot(child->rotation(), seatChild->rotation())), 0.9999f);
}

TEST(PlayerInteractions, TheGetInClipBendsTheHeroOntoTheSeatSkeleton) {
  EntryWorld w;
  vg::SceneObject* seat = w.world.create("Seat");
  // The seat is a child of the car, as it would be in a real model, so its hips move with the
  // vehicle.
  seat->transform().setParent(&w.car->transform(), false);
  seat->transform().setLocalPosition({0.3f, 0.4f, 0.2f});
  vg::HumanRig::build(*seat, false);
  // Must be set before the entry, which asks the vehicle for its skeleton.
  w.car->seatSkeleton = seat;
  w.Seat(*w.car);
  vg::Transform* seatHips = seat->transform().find("metarig/hips");
  ASSERT_NE(seatHips, nullptr);
  ASSERT_NE(w.manager->CharacterHips(), nullptr);
  EXPECT_TRUE(w.manager->SitInVehicle());
  EXPECT_FALSE(w.anim->TweakStarted());  // the bend ends after its time
  EXPECT_LT(vg::distance(w.manager->CharacterHips()->transform().position(), seatHips->position()),
            0.05f);
  // Out again: the hips are back in the hero's own skeleton.
  w.manager->GetOutFromVehicle(false);
  w.world.frames(2);
  // The entry moved the hips under the seat's skeleton. If they stayed there, the hero's body
  // would remain with the car after he left.
  EXPECT_EQ(w.manager->CharacterHips()->transform().parent(), &w.player->GetMetarig()->transform());
}

TEST(PlayerInteractions, AnInstantEntryFindsASeatThatComesOnlyWithDriving) {
  EntryWorld w;
  vg::SceneObject* seat = w.world.create("Seat");
  seat->transform().setParent(&w.car->transform(), false);
  seat->transform().setLocalPosition({0.3f, 0.4f, 0.2f});
  vg::HumanRig::build(*seat, false);
  w.car->seatSkeleton = seat;
  // The vehicle now answers null until Drive has been called, so a skeleton asked for only before
  // that call would never be found.
  w.car->seatOnlyWhileDriven = true;
  w.Seat(*w.car);
  EXPECT_EQ(w.car->drives, 1);
  vg::Transform* seatHips = seat->transform().find("metarig/hips");
  ASSERT_NE(seatHips, nullptr);
  ASSERT_NE(w.manager->CharacterHips(), nullptr);
  EXPECT_TRUE(w.manager->SitInVehicle());
  // Same closeness as for a seat that is there from the start, so the late seat must not leave the
  // hero at the door.
  EXPECT_LT(vg::distance(w.manager->CharacterHips()->transform().position(), seatHips->position()),
            0.05f);
}

TEST(PlayerInteractions, MissingVehicleDataFallsBackWithoutACrash) {
  EntryWorld w;
  TestVehicle* bare = w.MakeCar("Bare", {2.0f, 0.0f, 0.0f});
  // Every door index now gives null, and the walk needs some other goal.
  bare->doors.clear();  // no door points at all
  w.manager->SetLastDrivableVehicle(bare);
  w.manager->GetIntoVehicle();
  EXPECT_EQ(w.player->CarToMove.get(), &bare->object());  // walks to the vehicle itself

  TestVehicle* oneDoor = w.MakeCar("OneDoor", {-2.0f, 0.0f, 0.0f});
  // Only the list is shortened; the other door objects stay in the scene but are no longer
  // offered. The hero's side asks for door 1, gets null, and falls back to door 0.
  oneDoor->doors.resize(1);
  oneDoor->type = VehicleType::Motorbike;
  oneDoor->heroOnTheLeft = false;  // would use the second door
  w.manager->SetLastDrivableVehicle(oneDoor);
  // Clears the walk begun for the first vehicle, so the next call starts from a standing hero.
  w.player->MoveToCar = false;
  w.manager->GetIntoVehicle();
  EXPECT_EQ(w.player->CarToMove.get(), oneDoor->doors[0]);

  // No seat status template: seated all the same, hits aimed at the hero.
  w.player->DriverStatusPrefab = vg::TemplateRef();
  w.player->MoveToCar = false;
  w.Seat(*bare);
  EXPECT_TRUE(w.manager->IsInVehicle());
  EXPECT_EQ(w.manager->DriverStatus(), nullptr);
  // A missing template is reported in the log and does not stop the entry, and the exit below must
  // also cope with having no status to give back.
  EXPECT_TRUE(w.world.log().contains("DriverStatusPrefab is not set"));
  w.manager->GetOutFromVehicle(false);
  EXPECT_FALSE(w.manager->IsInVehicle());

  // No buttons: a warning, and the states still change.
  w.manager->GetInVehicleButton = nullptr;
  w.manager->SwitchInOutVehicleButtons(true, false, false);
  EXPECT_TRUE(w.world.log().contains("GetOutButton or GetInButton is not set"));
}

TEST(PlayerInteractions, ASecondGetInAndOutTakesTheSeatStatusFromThePool) {
  EntryWorld w;
  w.Seat(*w.car);
  w.manager->GetOutFromVehicle(false);
  w.world.seconds(0.3f);
  // Counted after one full round, since the first use has to create the status object. The second
  // round must then add nothing, and a status left behind or created anew would raise the count.
  const size_t objects = w.world.engine().scenes().activeScene()->objectCount();
  w.Seat(*w.car);
  w.manager->GetOutFromVehicle(false);
  w.world.seconds(0.3f);
  EXPECT_EQ(w.world.engine().scenes().activeScene()->objectCount(), objects);
}

}  // namespace
