// The police autopilot: its sensors, how it closes in on a standing target and
// lets the crew out, the way out when stuck, the throttle and steering rules,
// and the police count as crews leave or the hero takes the car.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TrafficWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "npc/BaseNPC.h"
#include "npc/BaseStatusNPC.h"
#include "npc/FactionsManager.h"
#include "player/HitEntity.h"
#include "quests/ICalmPolice.h"
#include "vehicles/Autopilot.h"
#include "vehicles/CarTransformer.h"
#include "vehicles/IRobotTransformer.h"
#include "vehicles/TransformerAutopilot.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/DummyDriver.h"
#include "vehicles/IDrivableTank.h"
#include "vehicles/VehicleDriversWeight.h"
#include "vehicles/VehicleSpecific.h"

namespace autopilot_test {

using namespace traffic_test;
using Game::Factions::Faction;
using Game::Factions::FactionsManager;
using Game::Traffic::Autopilot;
using Game::Traffic::CollisionTrigger;
using Sensor = CollisionTrigger::Sensor;

// Counts log entries, not occurrences: each entry adds the true or false of its search as 1 or 0,
// so a message that holds the text twice still counts once.
int countOf(const vg::LogCapture& log, const std::string& text) {
  int n = 0;
  for (const vg::LogEntry& e : log.entries()) n += e.message.find(text) != std::string::npos;
  return n;
}

// Marks the vehicle it sits on as a tank (a fixture for the tracked body).
class TankMarker : public vg::Component, public IDrivableTank {
  // The marker has no data. What the car gains from it is a component that implements
  // IDrivableTank, so a test can turn an ordinary police car into a tank after it was placed.
  VG_TYPE(TankMarker)
};
void TankMarker::describe(vg::TypeBuilder<TankMarker>&) {}
VG_REGISTER(TankMarker, "TankMarker")

// A robot's transformation that records what the car asks of it.
class RecordingRobot : public vg::Component, public IRobotTransformer {
  VG_TYPE(RecordingRobot)
 public:
  // The overrides only count calls. The robot test reads the counts through a pointer it keeps,
  // also after the robot has gone back to the pool.
  int carForms = 0, transforms = 0, deInits = 0;
  void SetCarForm() override { ++carForms; }
  void Transform(DrivableVehicle&, HitEntity*) override { ++transforms; }
  void DeInitTransformer() override { ++deInits; }
};
void RecordingRobot::describe(vg::TypeBuilder<RecordingRobot>&) {}
VG_REGISTER(RecordingRobot, "RecordingRobot")

struct ChaseWorld : TrafficWorld {
  // The order matters: the manager has its autopilot prefab, its driver weights and a road before
  // the hero's standing with the police is lowered and CheckCopsSpawn is called. The closing frame
  // lets the new objects start before a test places its cars.
  ChaseWorld() {
    factions = world.add<FactionsManager>("FactionsManager");
    manager->m_CopsSpawnList.m_Details[0].m_AutoPilotPrefab.name = "Autopilot";
    auto* weights = manager->object().addComponent<VehicleDriversWeight>();
    weights->DefaultDriver.name = "DummyDriverPolice";
    manager->DriversWeight = weights;
    straightRoad();
    factions->ChangePlayerRelations(Faction::Police, -2.0f);
    manager->CheckCopsSpawn();
    world.frames(1);
  }
  // A police car on the road at point i heading +x, its chase started.
  DrivableVehicle* police(int i = 10) {
    // Places the car directly through the manager instead of waiting for one to spawn. The heading
    // comes from the next road point, so i + 1 must still be a valid index of the map.
    RoadMap& map = manager->CarMap();
    return manager->PlaceVehicle(*carTemplate("PoliceCar"), *world.engine().templates().get("Autopilot"), true,
                                 map[i], map[i + 1], 1);
  }
  static Autopilot* pilot(DrivableVehicle* car) {
    // Accepts a null car and passes null on, so a test's ASSERT_NE on the pilot also catches a car
    // that could not be placed.
    return car ? car->object().getComponentInChildren<Autopilot>() : nullptr;
  }
  // A standing body the chase goes for.
  vg::Rigidbody* standing(vg::Vec3 at) {
    vg::SceneObject* o = world.create("Target");
    o->transform().setPosition(at);
    o->setLayer(vg::layers::nameToLayer("Character"));
    // Kinematic, so neither gravity nor a push moves it. A test that gives the target a velocity
    // has to switch kinematic off first, and gravity too if the target is to stay at its height.
    // The box is 1.8 m tall about its centre, which is why callers on the road raise the position
    // by 0.9 m.
    auto* body = o->addComponent<vg::Rigidbody>();
    body->setIsKinematic(true);
    o->addComponent<vg::BoxCollider>()->size = {0.6f, 1.8f, 0.6f};
    return body;
  }
  vg::Rigidbody* wall(vg::Vec3 at, vg::Vec3 size) {
    vg::SceneObject* o = world.create("Wall");
    o->transform().setPosition(at);
    o->setLayer(vg::layers::nameToLayer("ComplexStaticObject"));
    o->addComponent<vg::BoxCollider>()->size = size;
    // One frame passes so that physics knows the new collider before a test probes for it. The
    // result is always null; the test that removes the wall looks it up by its name.
    world.frames(1);
    return nullptr;
  }
  // A hand-built driver of the given kind with its agent and five sensors, not yet started.
  template <class Pilot>
  Pilot* handMade(const char* name, vg::SceneObject* under = nullptr) {
    vg::SceneObject* o = world.create(name, under);
    // The object stays inactive while its agent, trigger root and sensors are wired up. The pilot
    // checks its agent when it is activated, so switching it on earlier would make it report an
    // incomplete setup.
    o->setActive(false);
    auto* a = o->addComponent<Pilot>();
    a->NavMeshAgent = world.create("Agent", o)->addComponent<vg::NavMeshAgent>();
    vg::SceneObject* triggers = world.create("Triggers", o);
    a->Triggers = triggers;
    // Exactly one sensor of each type: a type left out or present twice makes the pilot treat its
    // sensors as incomplete.
    for (Sensor s : {Sensor::Front, Sensor::Right, Sensor::Left, Sensor::RightBlocking, Sensor::LeftBlocking}) {
      vg::SceneObject* box = world.create("Sensor", triggers);
      box->addComponent<vg::BoxCollider>()->isTrigger = true;
      box->addComponent<CollisionTrigger>()->SensorType = s;
    }
    o->setActive(true);
    return a;
  }
  FactionsManager* factions = nullptr;
};

// ---- sensors ---------------------------------------------------------------------------

TEST(Autopilot, SensorsSitAcrossTheNoseAndGrowWithSpeed) {
  ChaseWorld w;
  DrivableVehicle* car = w.police();
  Autopilot* a = ChaseWorld::pilot(car);
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->SensorsComplete());
  Game::Vehicle::VehicleSpecific* part = car->SpecificTemplate();
  ASSERT_NE(part, nullptr);
  const float W = part->MaxWidth, H = part->MaxHeight;
  // The boxes lie side by side without gaps. With W = 2 the front box is 1 wide and covers -0.5 to
  // 0.5, the right one is 0.5 wide about 0.75 and covers 0.5 to 1, and the right blocking one
  // about 1.25 covers 1 to 1.5, just outside the body. The left side mirrors this.
  struct Layout {
    Sensor sensor;
    float width, x;
  } layout[] = {{Sensor::Front, W * 0.5f, 0.0f},
                {Sensor::Right, W * 0.25f, (W * 0.5f + W * 0.25f) / 2},
                {Sensor::Left, W * 0.25f, -(W * 0.5f + W * 0.25f) / 2},
                {Sensor::RightBlocking, W * 0.25f, (W + W * 0.25f) / 2},
                {Sensor::LeftBlocking, W * 0.25f, -(W + W * 0.25f) / 2}};
  for (const Layout& l : layout) {
    vg::BoxCollider* box = a->SensorBox(l.sensor);
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->size.x, l.width, 1e-4f) << static_cast<int>(l.sensor);
    EXPECT_NEAR(box->center.x, l.x, 1e-4f) << static_cast<int>(l.sensor);
    EXPECT_NEAR(box->size.y, H, 1e-4f);
    EXPECT_NEAR(box->center.y, H / 2, 1e-4f);
  }
  // Depth = growth x min(|v|, 50) x 0.6 + base, reaching forward from the nose.
  struct Depth {
    // Growth is 2 for the front and 1 for the others, and only the blocking sensors have a base, 3
    // m. At 10 m/s that gives 10 x 0.6 x 2 = 12, 6 and 6 + 3 = 9. Reversing counts by its absolute
    // speed, and 80 is capped at 50, so the front reaches 60 and no further.
    float speed;
    float front, side, blocking;
  } depths[] = {{0, 0, 0, 3}, {10, 12, 6, 9}, {-10, 12, 6, 9}, {80, 60, 30, 33}};
  for (const Depth& d : depths) {
    EXPECT_FLOAT_EQ(Autopilot::SensorDepth(Sensor::Front, d.speed), d.front) << d.speed;
    EXPECT_FLOAT_EQ(Autopilot::SensorDepth(Sensor::Left, d.speed), d.side) << d.speed;
    EXPECT_FLOAT_EQ(Autopilot::SensorDepth(Sensor::Right, d.speed), d.side) << d.speed;
    EXPECT_FLOAT_EQ(Autopilot::SensorDepth(Sensor::RightBlocking, d.speed), d.blocking) << d.speed;
    EXPECT_FLOAT_EQ(Autopilot::SensorDepth(Sensor::LeftBlocking, d.speed), d.blocking) << d.speed;
  }
  a->SetSpeed(10.0f);
  // SetSpeed alone does not resize the boxes asserted below; UpdateSensors applies the depth. The
  // centre sits at half the depth, 6 for 12 and 4.5 for 9, so the near face stays at the nose
  // while the box grows forward.
  a->UpdateSensors();
  EXPECT_FLOAT_EQ(a->SensorBox(Sensor::Front)->size.z, 12.0f);
  EXPECT_FLOAT_EQ(a->SensorBox(Sensor::Front)->center.z, 6.0f);
  EXPECT_FLOAT_EQ(a->SensorBox(Sensor::LeftBlocking)->center.z, 4.5f);
}

TEST(Autopilot, ABodyPullingAwayFastEnoughIsLeftAlone) {
  ChaseWorld w;
  DrivableVehicle* car = w.police();
  Autopilot* a = ChaseWorld::pilot(car);
  ASSERT_NE(a, nullptr);
  vg::Rigidbody* body = car->MainRigidbody();
  const vg::Vec3 at = body->position();
  const vg::Vec3 forward = body->transform().forward();
  // A freshly placed police car is already moving. With its own velocity at zero, the relative
  // speed in the cases is simply the other body's speed.
  body->setVelocity(vg::Vec3::zero());
  // Ignored when (its velocity - ours) . forward > 5 - distance.
  struct Case {
    // At 3 m the limit is 5 - 3 = 2 m/s, so 2.5 is ignored and 1.5 is not. At 6 m the limit is -1,
    // so even a standing body is ignored: beyond 5 m it takes a body coming towards the car to
    // count.
    float ahead, closing;
    bool ignored;
  } cases[] = {{3, 2.5f, true}, {3, 1.5f, false}, {3, 0, false}, {1, 4.5f, true}, {1, 3.5f, false}, {6, 0, true}};
  for (const Case& c : cases) {
    vg::Rigidbody* other = w.standing(at + forward * c.ahead + vg::Vec3{0, 0, 0});
    other->setIsKinematic(false);
    other->setUseGravity(false);
    other->setVelocity(forward * c.closing);
    EXPECT_EQ(a->PullsAway(*other), c.ignored) << c.ahead << " m, " << c.closing << " m/s";
    // Flags stay set until they are cleared, so without this a case that raised the front flag
    // would spoil the next one that expects none.
    a->ClearSensorFlags();
    a->OnSensorStay(*other->object().getComponent<vg::BoxCollider>(), Sensor::Front);
    EXPECT_EQ(a->SensorFlag(Sensor::Front), !c.ignored);
    // Removed at once, so the body of one case is not standing in front of the car during the
    // next.
    w.world.engine().destroyImmediate(&other->object());
  }
  // Its own car never counts.
  a->ClearSensorFlags();
  a->OnSensorStay(*car->object().getComponentInChildren<vg::BoxCollider>(), Sensor::Front);
  EXPECT_FALSE(a->SensorFlag(Sensor::Front));
}

TEST(Autopilot, TheFrontSensorSeesACarAheadButNotARedLightsStopBox) {
  struct Case {
    const char* layer;
    bool seen;
  } cases[] = {{"BigDynamic", true}, {"Character", true}, {"TrafficPseudoObstacles", false}};
  for (const Case& c : cases) {
    // Each layer gets a world of its own, so no flag, obstacle or car movement carries over from
    // the case before.
    ChaseWorld w;
    DrivableVehicle* car = w.police(4);
    Autopilot* a = ChaseWorld::pilot(car);
    ASSERT_NE(a, nullptr);
    a->setEnabled(false);  // its flags stay as the sensors leave them
    vg::Rigidbody* body = car->MainRigidbody();
    body->setVelocity(vg::Vec3::zero());
    // The car stands still, but the pilot is told 10 m/s so that the front box is 12 m deep. The
    // obstacle, 5 m ahead, then lies well inside it, and only the layer decides whether it is
    // seen.
    a->SetSpeed(10.0f);
    a->UpdateSensors();
    vg::SceneObject* o = w.world.create("Obstacle");
    o->setLayer(vg::layers::nameToLayer(c.layer));
    o->transform().setPosition(a->transform().position() + body->transform().forward() * 5.0f);
    o->addComponent<vg::BoxCollider>()->size = {1.5f, 1.5f, 1.0f};
    a->ClearSensorFlags();
    // The flag has to come from real trigger contacts here, not from a direct call to
    // OnSensorStay, so physics needs frames to run.
    w.world.frames(2);
    EXPECT_EQ(a->SensorFlag(Sensor::Front), c.seen) << c.layer;
  }
}

TEST(Autopilot, ProceedSensorsSlowsForWhatIsAheadAndSteersToTheFreeSide) {
  ChaseWorld w;
  Autopilot* a = ChaseWorld::pilot(w.police());
  ASSERT_NE(a, nullptr);
  // Speeds are in m/s, wanted speeds in km/h, and throttle is their difference in km/h over 5,
  // clamped to -1..1: 5 m/s is 18 km/h, so (20 - 18) / 5 = 0.4. With a car ahead the wanted speed
  // becomes 95 % of the present one, whatever was asked: 36 km/h gives 34.2 and a throttle of
  // -0.36.
  struct Case {
    const char* name;
    // A side seen pushes the steering 0.5 away from it, and a blocked side then forbids turning
    // towards it. Left seen with right blocked: 0.3 + 0.5 = 0.8 points right, so it becomes 0.
    // With both sides seen the pushes cancel. Without a block the sum is only clamped: 0.9 + 0.5
    // gives 1.
    bool front, left, right, leftBlock, rightBlock;
    float speedMs, steerIn, wanted;
    float throttle, steer;
  } cases[] = {
      {"clear road", false, false, false, false, false, 0, 0.2f, 20, 1, 0.2f},
      {"at speed", false, false, false, false, false, 5, 0, 20, (20 - 18) / 5.0f, 0},
      {"too fast", false, false, false, false, false, 10, 0, 20, -1, 0},
      {"car ahead: 95 %", true, false, false, false, false, 10, 0, 50, -36 * 0.05f / 5, 0},
      {"left seen", false, true, false, false, false, 0, 0, 0, 0, 0.5f},
      {"right seen", false, false, true, false, false, 0, 0, 0, 0, -0.5f},
      {"right blocked", false, false, false, false, true, 0, 0.8f, 0, 0, 0},
      {"left blocked", false, false, false, true, false, 0, -0.8f, 0, 0, 0},
      {"left seen, right blocked", false, true, false, false, true, 0, 0.3f, 0, 0, 0},
      {"right seen, left blocked", false, false, true, true, false, 0, -0.3f, 0, 0, 0},
      {"both sides and ahead", true, true, true, true, true, 10, 0.7f, 50, -36 * 0.05f / 5, 0},
      {"clamped", false, true, false, false, false, 0, 0.9f, 0, 0, 1},
  };
  for (const Case& c : cases) {
    a->ClearSensorFlags();
    a->SetSensorFlag(Sensor::Front, c.front);
    a->SetSensorFlag(Sensor::Left, c.left);
    a->SetSensorFlag(Sensor::Right, c.right);
    a->SetSensorFlag(Sensor::LeftBlocking, c.leftBlock);
    a->SetSensorFlag(Sensor::RightBlocking, c.rightBlock);
    a->SetSpeed(c.speedMs);
    // Throttle goes in as 0.7, which no case expects back, so a call that left it untouched would
    // fail.
    float throttle = 0.7f, steer = c.steerIn;
    a->ProceedSensors(throttle, steer, c.wanted);
    EXPECT_NEAR(throttle, c.throttle, 1e-4f) << c.name;
    EXPECT_NEAR(steer, c.steer, 1e-4f) << c.name;
  }
  // While stuck the sensors give nothing: the manoeuvre drives.
  a->SetStacked(true, 3.0f);
  float throttle = 0.7f, steer = 0.4f;
  a->ProceedSensors(throttle, steer, 50);
  EXPECT_EQ(throttle, 0.0f);
  EXPECT_EQ(steer, 0.4f);
}

// ---- throttle and steering --------------------------------------------------------------

TEST(Autopilot, TheWheelAngleFactorStaysWithinZeroAndOne) {
  // The factor falls in a straight line with the absolute speed: the cases fit 1 - 3 x speed /
  // maxKmh, so 10 against 120 gives 0.75 and 40 gives 0. Beyond that it stays at 0 instead of
  // turning negative. A top speed of zero or less gives 1, with no division by it.
  struct Case {
    float speed, maxKmh, factor;
  } cases[] = {{0, 100, 1},  {10, 120, 0.75f}, {-10, 120, 0.75f}, {40, 120, 0.0f},
               {200, 100, 0}, {5, 0, 1},       {5, -30, 1}};
  for (const Case& c : cases)
    EXPECT_NEAR(Autopilot::WheelAngleFactor(c.speed, c.maxKmh), c.factor, 1e-4f) << c.speed << " " << c.maxKmh;
}

TEST(Autopilot, ATargetBehindGetsFullLockAtATenthOfTheCruise) {
  ChaseWorld w;
  DrivableVehicle* car = w.police();
  Autopilot* a = ChaseWorld::pilot(car);
  ASSERT_NE(a, nullptr);
  a->setEnabled(false);  // stepped by hand
  vg::Rigidbody* body = car->MainRigidbody();
  const vg::Vec3 at = body->position();
  // 25 m behind and a little to the left: straight at it, no path needed.
  vg::Rigidbody* target = w.standing(at - body->transform().forward() * 25.0f - body->transform().right() * 2.0f);
  // The target faces the same way as the car and moves at its own speed, so it has to be a free
  // body without gravity.
  target->transform().setRotation(body->rotation());
  target->setIsKinematic(false);
  target->setUseGravity(false);
  target->setVelocity(-body->transform().forward() * 5.0f);  // walking away: no catch-up
  a->SetTarget(target);
  a->SetSpeed(2.0f);
  a->ClearSensorFlags();
  a->ChaseFixedUpdate(0.02f);
  // Only the size of the steering is checked, not its side. The 2 m offset keeps the target from
  // lying exactly behind, where neither side would be nearer.
  EXPECT_FLOAT_EQ(std::fabs(a->LastSteer()), 1.0f);
  // The 7.2 is the set speed of 2 m/s in km/h. The wanted speed is a tenth of the cruise and goes
  // through the same rule as in ProceedSensors, difference over 5 and clamped.
  EXPECT_NEAR(a->LastThrottle(), std::clamp((a->CruiseVel() * 0.1f - 7.2f) / 5.0f, -1.0f, 1.0f), 1e-4f);
  // Ahead of the car it steers in proportion and wants the whole cruise.
  vg::Rigidbody* ahead = w.standing(at + body->transform().forward() * 25.0f);
  ahead->transform().setRotation(body->rotation());
  ahead->setIsKinematic(false);
  ahead->setUseGravity(false);
  ahead->setVelocity(body->transform().forward() * 5.0f);
  a->SetTarget(ahead);
  a->ChaseFixedUpdate(0.02f);
  EXPECT_LT(std::fabs(a->LastSteer()), 0.1f);
  // Full throttle shows that the cruise was not cut down: the clamp reaches 1 once the wanted
  // speed is 5 km/h above the present 7.2.
  EXPECT_FLOAT_EQ(a->LastThrottle(), 1.0f);
}

TEST(Autopilot, StuckThreeSecondsItBacksOffTwoThenDrivesOnOneWithTheOtherLock) {
  ChaseWorld w;
  Autopilot* a = ChaseWorld::pilot(w.police());
  ASSERT_NE(a, nullptr);
  a->Root()->setVelocity(vg::Vec3::zero());
  // Slow time adds up, moving does not reset it.
  a->SetStacked(false, 0.0f);
  for (int i = 0; i < 100; ++i) a->StackDetection(0.02f);  // 2 s
  EXPECT_FALSE(a->IsStacked());
  a->Root()->setVelocity({20, 0, 0});
  for (int i = 0; i < 100; ++i) a->StackDetection(0.02f);
  EXPECT_NEAR(a->StackTimer(), 2.0f, 1e-3f);
  a->Root()->setVelocity(vg::Vec3::zero());
  // The fast steps in between left the timer at 2 s. These 51 steps bring it to 3.02 s, just past
  // the limit, so rounding in the sum does not decide the result.
  for (int i = 0; i < 51; ++i) a->StackDetection(0.02f);
  EXPECT_TRUE(a->IsStacked());

  // Stuck again where the last way out began and about to take it again: the other way
  // (an obstacle at a front corner blocks the same turn forward and back). Elsewhere the
  // way out follows the steering again.
  struct Case {
    // sign is the lock expected while reversing; driving on uses the opposite one. The cases build
    // on each other, so their order must stay: each begins where the last one left off. Two zero
    // steers in a row give -1 and then 1 because the second would repeat the first. The last case
    // would repeat -1 as well, but after a 5 m move that is allowed.
    float steer;
    int sign;
    float moveBy;  // m, before this manoeuvre
  } cases[] = {{0.4f, -1, 0}, {-0.4f, 1, 0}, {0.0f, -1, 0}, {0.0f, 1, 0}, {0.3f, -1, 0}, {0.3f, -1, 5}};
  for (const Case& c : cases) {
    if (c.moveBy > 0) a->Root()->setPosition(a->Root()->position() + vg::Vec3{c.moveBy, 0, 0});
    a->SetStacked(true, 3.0f);
    float reverse = 0, forward = 0;
    int steps = 0;
    // The step limit, 20 s of simulated time, keeps a manoeuvre that never finishes from hanging
    // the test run.
    while (a->IsStacked() && steps < 1000) {
      float throttle = 0, steer = c.steer;
      a->ProceedStack(throttle, steer, 0.02f);
      ++steps;
      // The step that ends the manoeuvre is not measured, since its throttle no longer belongs to
      // either phase. The time tolerances below leave room for such odd steps.
      if (!a->IsStacked()) break;
      if (throttle < 0) {
        reverse += 0.02f;
        EXPECT_EQ(steer, static_cast<float>(c.sign));
      } else {
        forward += 0.02f;
        EXPECT_EQ(throttle, 1.0f);
        EXPECT_EQ(steer, static_cast<float>(-c.sign));
      }
    }
    EXPECT_FALSE(a->IsStacked());
    // Back to 0 means no side is chosen, so the next time it is stuck the pilot picks a lock
    // afresh.
    EXPECT_EQ(a->StackSteerSign(), 0);
    EXPECT_NEAR(reverse, 2.0f, 0.05f) << c.steer << " after " << c.moveBy << " m";
    EXPECT_NEAR(forward, 1.0f, 0.05f) << c.steer;
  }
}

// ---- catching up and the crew ----------------------------------------------------------

TEST(Autopilot, ItStopsWithinTwentyMetresOfAStandingTargetAndItsCrewStepsOut) {
  ChaseWorld w;
  DrivableVehicle* car = w.police(4);
  Autopilot* a = ChaseWorld::pilot(car);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsWorking());
  EXPECT_GT(car->MainRigidbody()->velocity().length(), 20.0f) << "it comes in at speed";
  vg::Rigidbody* target = w.standing(car->MainRigidbody()->position() + vg::Vec3{120, 0.9f, 0});
  a->SetTarget(target);
  bool out = false;
  int ticks = 0;
  // Waits in half seconds, 20 s at most. ticks ends as the number of half seconds taken, so the
  // check for at least 4 rules out a crew that leaves within the first second and a half, far from
  // the target.
  for (; ticks < 40 && !out; ++ticks) {
    w.world.seconds(0.5f);
    out = a->DriverExit;
  }
  EXPECT_GE(ticks, 4) << "120 m take a while";
  ASSERT_TRUE(out) << "the crew never left; car at "
                   << vg::distance(car->MainRigidbody()->position(), target->position()) << " m";
  const vg::Vec3 gap = car->MainRigidbody()->position() - target->position();
  // The distance is measured on the ground only; the target's centre is 0.9 m up and would add
  // height to the gap.
  EXPECT_LT(std::hypot(gap.x, gap.z), 20.0f);
  EXPECT_FALSE(a->IsWorking());
  EXPECT_NE(a->InstanceDriver(), nullptr) << "an officer stepped out";
  EXPECT_EQ(w.manager->CurrentCopsVehicleCount(), 1) << "counted while the officer is about";
  // The officer leaves the world: the police car is counted no more.
  w.world.seconds(3.0f);
  vg::SceneObject* npc = &a->InstanceDriver()->object();
  // The driver component may sit below the body it belongs to. The pool has to get the whole NPC
  // back, so the search goes up to its BaseNPC first.
  if (auto* body = npc->getComponentInParent<BaseNPC>()) npc = &body->object();
  w.pool->ReturnToPool(npc);
  EXPECT_EQ(w.manager->CurrentCopsVehicleCount(), 0);
  w.pool->ReturnToPool(&car->object());
  EXPECT_EQ(w.manager->CurrentCopsVehicleCount(), 0) << "and not once more with the car";
}

TEST(Autopilot, TheCrewWaitsForAFreeLeftDoorTryingEveryTwoSeconds) {
  ChaseWorld w;
  DrivableVehicle* car = w.police(4);
  Autopilot* a = ChaseWorld::pilot(car);
  ASSERT_NE(a, nullptr);
  a->setEnabled(false);  // stepped by hand
  vg::Rigidbody* body = car->MainRigidbody();
  body->setVelocity(vg::Vec3::zero());
  w.world.frames(2);
  // A wall along the left side (the car heads +x: its left is +z).
  const vg::Vec3 at = body->position();
  // The car heads along x, so the wall is 8 m long in x and 0.4 m thick. Raised by 1 m, half its
  // height, it starts at the level of the car's position.
  w.wall(at + body->transform().right() * -1.6f + vg::Vec3{0, 1, 0}, {8, 2, 0.4f});
  vg::Rigidbody* target = w.standing(at + body->transform().forward() * 12.0f + vg::Vec3{0, 0.9f, 0});
  a->SetTarget(target);
  a->SetSpeed(0.0f);
  a->ChaseFixedUpdate(0.02f);
  EXPECT_FALSE(a->DriverExit) << "the door is blocked";
  // The failed try sets the wait to 2 s and the same step already takes its 0.02 s off, leaving
  // 1.98.
  EXPECT_NEAR(a->ExitBlockTime(), 2.0f - 0.02f, 1e-4f);
  for (int i = 0; i < 50; ++i) a->ChaseFixedUpdate(0.02f);  // 1 s: no new try
  EXPECT_FALSE(a->DriverExit);
  // The wall goes; the next try comes once the two seconds are up.
  w.world.engine().destroyImmediate(w.world.engine().find("Wall"));
  w.world.frames(1);
  int steps = 0;
  // One of the two seconds went by in the loop above, so about 50 more steps are expected. The
  // limit of 200 ends the loop if the crew never leaves, and the check after it then fails.
  while (!a->DriverExit && steps < 200) {
    a->SetSpeed(0.0f);
    a->ChaseFixedUpdate(0.02f);
    ++steps;
  }
  EXPECT_TRUE(a->DriverExit);
  EXPECT_NEAR(steps * 0.02f, 1.0f, 0.06f) << "the retry waited for its two seconds";
}

TEST(Autopilot, ATankKeepsItsCrew) {
  ChaseWorld w;
  DrivableVehicle* car = w.police(4);
  Autopilot* a = ChaseWorld::pilot(car);
  ASSERT_NE(a, nullptr);
  car->object().addComponent<TankMarker>();
  a->setEnabled(false);  // stepped by hand
  vg::Rigidbody* body = car->MainRigidbody();
  body->setVelocity(vg::Vec3::zero());
  vg::Rigidbody* target = w.standing(body->position() + body->transform().forward() * 10.0f + vg::Vec3{0, 0.9f, 0});
  a->SetTarget(target);
  // Six seconds, three times the retry interval, with the tank standing 10 m from its target. An
  // ordinary car lets its crew out under these conditions, so the marker is what keeps this one
  // aboard.
  for (int i = 0; i < 300; ++i) {
    a->SetSpeed(0.0f);
    a->ChaseFixedUpdate(0.02f);
  }
  EXPECT_FALSE(a->DriverExit);
  EXPECT_TRUE(a->IsWorking());
  EXPECT_TRUE(car->HasLiveDummyDriver()) << "the crew is still aboard";
}

// ---- paths ------------------------------------------------------------------------------

TEST(Autopilot, AFarTargetAsksForAPathAtMostOncePerSecond) {
  ChaseWorld w;
  auto& nav = w.world.engine().service<vg::NavMesh>();
  vg::NavMeshBuildSettings coarse;
  coarse.cellSize = 1.0f;
  coarse.cellHeight = 0.5f;
  // The mesh is built before the car is placed, so that the chase has something to find a path on.
  // The cells are coarse because only the number of requests matters here, not the shape of the
  // path.
  ASSERT_TRUE(nav.build(coarse));
  DrivableVehicle* car = w.police(2);
  Autopilot* a = ChaseWorld::pilot(car);
  ASSERT_NE(a, nullptr);
  vg::Rigidbody* target = w.standing(car->MainRigidbody()->position() + vg::Vec3{200, 0.9f, 40});
  a->SetTarget(target);
  // Requests made while the car was being placed are left out by counting from here. Over three
  // seconds up to four can fall: one at the start and one after each full second.
  const int before = a->PathRequests();
  w.world.seconds(3.0f);
  const int asked = a->PathRequests() - before;
  EXPECT_GE(asked, 2);
  EXPECT_LE(asked, 4) << "three seconds, at most one a second";
  ASSERT_NE(a->NavMeshAgent.get(), nullptr);
  EXPECT_TRUE(a->NavMeshAgent->object().activeSelf()) << "the agent is on while chasing";
}

TEST(Autopilot, APathCornerIsPassedWideAndTheTurnTakenSlowly) {
  using A = Autopilot;
  const vg::Vec3 corner{0, 0, 0};
  const vg::Vec3 ahead{0, 0, 50};   // straight on
  const vg::Vec3 right{-50, 0, 0};  // a right angle (the car comes up +z)
  const vg::Vec3 back{0, 0, -50};   // back the way it came
  vg::Vec3 aim;
  float kmh = 0;
  // No leg after the corner, or straight on: the corner itself at any speed.
  A::TurnAim({0, 0, -40}, 20.0f, corner, nullptr, aim, kmh);
  EXPECT_EQ(aim, corner);
  EXPECT_EQ(kmh, A::SpeedLimit);
  A::TurnAim({0, 0, -40}, 20.0f, corner, &ahead, aim, kmh);
  EXPECT_EQ(aim, corner);
  EXPECT_EQ(kmh, A::SpeedLimit);
  // A right angle far off: the aim is the corner moved out of the turn; braking is planned to
  // reach the turning speed where the turn begins.
  A::TurnAim({0, 0, -60}, 20.0f, corner, &right, aim, kmh);
  // Out of the turn: on along the way it came and away from the side it turns to.
  const vg::Vec3 outward = vg::Vec3{1, 0, 1}.normalized() * A::CornerClearance;
  EXPECT_NEAR(aim.x, outward.x, 1e-4f);
  EXPECT_NEAR(aim.z, outward.z, 1e-4f);
  // The turn begins this far before the aim point: a fixed distance plus half a second of travel,
  // 10 m at 20 m/s. A faster car therefore starts turning earlier.
  const float lead = A::TurnLead + 0.5f * 20.0f;
  const float toTurn = vg::distance(vg::Vec3{0, 0, -60}, outward) - lead;
  // The allowed speed is the one from which steady braking reaches the turning speed at the start
  // of the turn: the square root of v squared plus 2 a d. It is worked out in m/s and multiplied
  // by 3.6 for km/h.
  EXPECT_NEAR(kmh, std::sqrt(A::TurnSpeed * A::TurnSpeed + 2 * A::TurnDeceleration * toTurn) * 3.6f, 1e-2f);
  // Within the lead: onto the next leg, at no more than the turning speed.
  A::TurnAim({0, 0, -5}, 20.0f, corner, &right, aim, kmh);
  EXPECT_LT(aim.x, outward.x - 1.0f) << "heading down the next leg";
  EXPECT_NEAR(kmh, A::TurnSpeed * 3.6f, 1e-3f);
  // A turn back is taken no faster than a right angle.
  A::TurnAim({0, 0, -5}, 20.0f, corner, &back, aim, kmh);
  EXPECT_NEAR(kmh, A::TurnSpeed * 3.6f, 1e-3f);
}

TEST(Autopilot, APoliceCarRidesHighEnoughToClimbAKerb) {
  ChaseWorld w;
  DrivableVehicle* car = w.police(4);
  Autopilot* a = ChaseWorld::pilot(car);
  ASSERT_NE(a, nullptr);
  a->setEnabled(false);
  car->MainRigidbody()->setVelocity(vg::Vec3::zero());
  // The car needs time to settle on its suspension; measured right after placing, its height would
  // not be the one it drives at.
  w.world.seconds(2.0f);
  // The body's lowest box clears the city's 0.15 m kerbs with room to spare.
  float lowest = 1e9f;
  // Looks at solid, active boxes only, since the sensors are boxes too but triggers that touch
  // nothing. Half of size.y is taken straight off the centre's world height, which holds for
  // upright boxes without scaling.
  for (vg::BoxCollider* box : car->object().getComponentsInChildren<vg::BoxCollider>())
    if (!box->isTrigger && box->object().activeInHierarchy())
      lowest = std::min(lowest, box->transform().transformPoint(box->center).y - box->size.y * 0.5f);
  EXPECT_GT(lowest, 0.2f);
}

// ---- counts and the hijack ------------------------------------------------------------

TEST(Autopilot, ADriverDeadInHisSeatCountsHisCarOffAtOnce) {
  ChaseWorld w;
  DrivableVehicle* car = w.police(4);
  Autopilot* a = ChaseWorld::pilot(car);
  ASSERT_NE(a, nullptr);
  auto* figure = car->object().getComponentInChildren<Game::Vehicle::DummyDriver>();
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(w.manager->CurrentCopsVehicleCount(), 1);
  figure->DriverDie();
  EXPECT_TRUE(a->DriverWasKilled);
  EXPECT_TRUE(a->DriverExit);
  EXPECT_EQ(w.manager->CurrentCopsVehicleCount(), 0);
  // The car stays in the world for a while and is then returned; neither may count it off a second
  // time.
  w.world.seconds(2.0f);
  w.pool->ReturnToPool(&car->object());
  EXPECT_EQ(w.manager->CurrentCopsVehicleCount(), 0);
}

TEST(Autopilot, TheHeroTakingAPoliceCarEndsItsAutopilotAndItsCountOnce) {
  ChaseWorld w;
  w.manager->CopsPerStar = 2;
  // CheckCopsSpawn ran once in the fixture already. It is called again after the setting changes,
  // before the two cars are placed and counted.
  w.manager->CheckCopsSpawn();
  DrivableVehicle* taken = w.police(4);
  DrivableVehicle* other = w.police(12);
  ASSERT_NE(taken, nullptr);
  ASSERT_NE(other, nullptr);
  // The pilot is fetched before the hero takes the car, because afterwards the car has none below
  // it. The pointer is still used later to ask the pool whether the autopilot was handed back.
  Autopilot* a = ChaseWorld::pilot(taken);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(w.manager->CurrentCopsVehicleCount(), 2);
  taken->Drive(nullptr);
  ASSERT_NE(taken->Controller(), nullptr);
  EXPECT_EQ(ChaseWorld::pilot(taken), nullptr) << "the autopilot let go";
  EXPECT_FALSE(w.pool->IsTaken(&a->object()));
  EXPECT_EQ(w.manager->CurrentCopsVehicleCount(), 1);
  // Calming the police sends the other car back, never the one driven away.
  w.manager->CalmDownCops();
  EXPECT_TRUE(w.pool->IsTaken(&taken->object()));
  EXPECT_FALSE(w.pool->IsTaken(&other->object()));
  EXPECT_EQ(w.manager->CurrentCopsVehicleCount(), 0);
  w.pool->ReturnToPool(&taken->object());
  EXPECT_EQ(w.manager->CurrentCopsVehicleCount(), 0) << "counted off once";
}

TEST(Autopilot, CallingThePoliceOffThroughTheTrafficManagerSendsTheCarsBackAndQuietsTheOfficers) {
  ChaseWorld w;
  w.manager->CopsPerStar = 2;
  w.manager->CheckCopsSpawn();
  ASSERT_EQ(ICalmPolice::Current(), static_cast<ICalmPolice*>(w.manager)) << "registered while it lives";
  DrivableVehicle* chasing = w.police(4);
  DrivableVehicle* stopped = w.police(12);
  ASSERT_NE(chasing, nullptr);
  ASSERT_NE(stopped, nullptr);
  Autopilot* out = ChaseWorld::pilot(stopped);
  ASSERT_NE(out, nullptr);
  // The crew is dropped by hand, so one car has an officer on foot while the other still chases,
  // and both kinds of police are there when the call comes.
  out->DropPassangers();
  ASSERT_NE(out->InstanceDriver(), nullptr);
  auto* officer = out->InstanceDriver()->object().getComponentInParent<BaseNPC>();
  ASSERT_NE(officer, nullptr);
  // Detached with his world position kept. As a child of the car he would go back to the pool
  // along with it, and his controller could not be checked on its own.
  officer->transform().setParent(nullptr, true);  // stepped clear of the car
  ASSERT_EQ(w.manager->SpawnedNpcs().size(), 1u) << "the officer on foot is counted";
  // He must be in a controller other than his quiet one beforehand, or the last check would pass
  // without anything having happened.
  officer->ChangeController(BaseNPC::NPCControllerType::Smart);
  ASSERT_NE(officer->CurrentControllerType(), officer->QuietControllerType);
  EXPECT_TRUE(ChaseWorld::pilot(chasing)->IsWorking());

  ICalmPolice::Current()->CalmDownCops();
  EXPECT_FALSE(w.pool->IsTaken(&chasing->object())) << "the chasing car went back";
  EXPECT_FALSE(w.pool->IsTaken(&stopped->object()));
  EXPECT_EQ(officer->CurrentControllerType(), officer->QuietControllerType) << "the officer on foot is quiet";
}

TEST(Autopilot, ATrafficManagerGoneLeavesNoOneToCallThePoliceOff) {
  {
    // The inner block ends the world's life before the second check, which shows that the manager
    // takes itself out of Current when it goes and leaves no dangling pointer.
    ChaseWorld w;
    EXPECT_NE(ICalmPolice::Current(), nullptr);
  }
  EXPECT_EQ(ICalmPolice::Current(), nullptr);
}

// ---- the robot in disguise --------------------------------------------------------------

TEST(Autopilot, ARobotCarReleasesItsRobotAndGoesBackAndARobotlessOneStaysACar) {
  ChaseWorld w;
  // The template is registered under the name that the first case gives as the robot prefab. The
  // second case uses a name with no template, which is how a robotless car is made.
  auto* robotTemplate = w.world.engine().templates().create("TestRobot");
  robotTemplate->addComponent<RecordingRobot>();
  struct Case {
    const char* robot;
    bool released;
  } cases[] = {{"TestRobot", true}, {"NoSuchRobot", false}};
  for (const Case& c : cases) {
    vg::SceneObject* carObject = w.pool->GetFromPool(*w.carTemplate("PoliceCar"), {0, 0.05f, 30}, vg::Quat::identity());
    ASSERT_NE(carObject, nullptr);
    auto* car = carObject->getComponent<DrivableVehicle>();
    car->Init();
    auto* form = carObject->getComponent<Game::Vehicle::CarTransformer>();
    if (!form) form = carObject->addComponent<Game::Vehicle::CarTransformer>();
    form->NPCRobotPrefab.name = c.robot;
    // The pilot is built as a child of the car, so it belongs to the car whose robot it has to
    // release.
    auto* a = w.handMade<Game::Traffic::TransformerAutopilot>("RobotPilot", carObject);
    a->InitChase(*car->MainRigidbody());
    ASSERT_TRUE(a->IsWorking());
    vg::LogCapture log;
    a->DropPassangers();
    EXPECT_TRUE(a->DriverExit);
    EXPECT_FALSE(a->IsWorking());
    // With a robot the car goes back to the pool and the robot stands in its place. Without one
    // the chase still ends, but the car stays in the world and no transformer slot is taken.
    EXPECT_EQ(w.pool->IsTaken(carObject), !c.released) << c.robot;
    if (!c.released) {
      EXPECT_TRUE(log.contains("carries no robot")) << "the error names the car";
      EXPECT_EQ(w.manager->CurrentTransformersCount(), 0);
      w.pool->ReturnToPool(carObject);
      continue;
    }
    vg::SceneObject* robot = a->Robot();
    ASSERT_NE(robot, nullptr);
    auto* rec = robot->getComponent<RecordingRobot>();
    EXPECT_EQ(rec->carForms, 1);
    EXPECT_EQ(rec->transforms, 1);
    EXPECT_EQ(w.manager->CurrentTransformersCount(), 1) << "the robot holds a transformer slot";
    w.pool->ReturnToPool(robot);
    EXPECT_EQ(rec->deInits, 1);
    EXPECT_EQ(w.manager->CurrentTransformersCount(), 0);
  }
}

// ---- bad input ----------------------------------------------------------------------------

TEST(Autopilot, WithoutAnAgentItSaysSoEveryTimeAndNeverStarts) {
  ChaseWorld w;
  // The capture opens before the object is activated, because the first error is logged at that
  // moment.
  vg::LogCapture log;
  vg::SceneObject* o = w.world.create("NoAgent");
  o->setActive(false);
  o->addComponent<Autopilot>();
  o->setActive(true);
  Autopilot* a = o->getComponent<Autopilot>();
  EXPECT_TRUE(log.contains(Autopilot::NoAgentText));
  const int first = countOf(log, Autopilot::NoAgentText);
  DrivableVehicle* car = w.car(2);
  ASSERT_NE(car, nullptr);
  a->InitChase(*car->MainRigidbody());
  EXPECT_FALSE(a->IsWorking());
  EXPECT_GT(countOf(log, Autopilot::NoAgentText), first);
  // Two waypoints are enough for a tour, so the refusal can only come from the agent.
  EXPECT_FALSE(a->InitWaypointTour({{0, 0, 0}, {50, 0, 0}}, *car->MainRigidbody()));
}

TEST(Autopilot, MissingOrDoubledSensorsAreErrorsNamingTheTemplate) {
  ChaseWorld w;
  // Built by hand instead of with handMade, which gives each pilot a full set of sensors. The null
  // text marks the complete case, which has no error to look for.
  struct Case {
    const char* name;
    std::vector<Sensor> sensors;
    const char* text;
    bool complete;
  } cases[] = {
      {"AutopilotFull", {Sensor::Front, Sensor::Right, Sensor::Left, Sensor::RightBlocking, Sensor::LeftBlocking},
       nullptr, true},
      {"AutopilotMissing", {Sensor::Front, Sensor::Right, Sensor::RightBlocking, Sensor::LeftBlocking},
       "lacks its Left sensor", false},
      {"AutopilotDoubled",
       {Sensor::Front, Sensor::Front, Sensor::Right, Sensor::Left, Sensor::RightBlocking, Sensor::LeftBlocking},
       "more than one sensor of type Front", false},
  };
  for (const Case& c : cases) {
    vg::LogCapture log;
    vg::SceneObject* o = w.world.create(c.name);
    o->setActive(false);
    auto* a = o->addComponent<Autopilot>();
    vg::SceneObject* agent = w.world.create("Agent", o);
    a->NavMeshAgent = agent->addComponent<vg::NavMeshAgent>();
    vg::SceneObject* triggers = w.world.create("Triggers", o);
    a->Triggers = triggers;
    for (Sensor s : c.sensors) {
      vg::SceneObject* box = w.world.create("Sensor", triggers);
      box->addComponent<vg::BoxCollider>()->isTrigger = true;
      box->addComponent<CollisionTrigger>()->SensorType = s;
    }
    o->setActive(true);
    EXPECT_EQ(a->SensorsComplete(), c.complete) << c.name;
    if (!c.text) continue;
    EXPECT_TRUE(log.contains(c.text)) << c.name;
    bool named = false;
    // Both texts have to be in the same entry; two separate messages, one with the error and one
    // with the name, would not tell which template is at fault.
    for (const vg::LogEntry& e : log.entries())
      named |= e.message.find(c.text) != std::string::npos && e.message.find(c.name) != std::string::npos;
    EXPECT_TRUE(named) << "the error names the template " << c.name;
  }
}

TEST(Autopilot, ATourNeedsTwoWaypointsAndStartsAtTheNearest) {
  ChaseWorld w;
  DrivableVehicle* car = w.police(4);
  Autopilot* a = ChaseWorld::pilot(car);
  ASSERT_NE(a, nullptr);
  vg::Rigidbody* body = car->MainRigidbody();
  // Placing the car started a chase. It is ended first, so that IsWorking being false after the
  // refused tours means something.
  a->DeInit();
  vg::LogCapture log;
  EXPECT_FALSE(a->InitWaypointTour({}, *body));
  EXPECT_FALSE(a->InitWaypointTour({{0, 0, 0}}, *body));
  EXPECT_TRUE(log.contains("at least 2 waypoints"));
  EXPECT_FALSE(a->IsWorking());
  const vg::Vec3 at = body->position();
  // The waypoints lie 100, 5 and 60 m away, so the tour starts at index 1 and not at the first in
  // the list. At 5 m that one is already within the 10 m limit, so a single step moves on to index
  // 2.
  ASSERT_TRUE(a->InitWaypointTour({at + vg::Vec3{100, 0, 0}, at + vg::Vec3{5, 0, 0}, at + vg::Vec3{-60, 0, 0}}, *body));
  EXPECT_EQ(a->WaypointIndex(), 1);
  EXPECT_EQ(a->CurrentTactic(), Autopilot::Tactic::WaypointTour);
  EXPECT_GE(a->CruiseVel(), car->MaxSpeed * 0.2f - 1e-3f);
  EXPECT_LT(a->CruiseVel(), car->MaxSpeed * 0.7f);
  // Within 10 m of its waypoint it goes on to the next, round the tour.
  a->WaypointTourFixedUpdate(0.02f);
  EXPECT_EQ(a->WaypointIndex(), 2);
}

TEST(Autopilot, ACarWithoutATopSpeedNeverDividesAndEntersStanding) {
  ChaseWorld w;
  vg::SceneObject* copy = w.pool->GetFromPool(*w.carTemplate("PoliceCar"), {0, 0.05f, 40}, vg::Quat::identity());
  ASSERT_NE(copy, nullptr);
  auto* car = copy->getComponent<DrivableVehicle>();
  // The top speed is set to zero before the pilot is attached and before any chase starts, so no
  // cruise speed worked out earlier from the template's value can remain.
  car->MaxSpeed = 0.0f;
  w.world.frames(1);
  vg::SceneObject* driver = w.world.engine().instantiate(*w.world.engine().templates().get("Autopilot"));
  driver->transform().setParent(&copy->transform(), false);
  w.world.frames(1);
  Autopilot* a = driver->getComponent<Autopilot>();
  vg::LogCapture log;
  vg::Rigidbody* body = car->MainRigidbody();
  ASSERT_NE(body, nullptr);
  a->InitChase(*body);
  EXPECT_TRUE(log.contains("has no top speed"));
  EXPECT_EQ(a->CruiseVel(), 0.0f);
  const vg::Vec3 v = body->velocity();
  // One check covers all three parts: an infinity or a NaN in any of them makes the sum infinite
  // or NaN.
  EXPECT_TRUE(std::isfinite(v.x + v.y + v.z));
  a->SetSpeed(3.0f);
  a->SteeringFixedUpdate(1.0f, 0.02f);
  // Passing true also includes wheels on inactive objects.
  for (vg::WheelCollider* wheel : copy->getComponentsInChildren<vg::WheelCollider>(true))
    EXPECT_TRUE(std::isfinite(wheel->steerAngle));
}

TEST(Autopilot, WaterIsTheAreaBitAndAnUnknownAreaIsNoBitAtAll) {
  // A mask holds one bit for each area index. Negative indices, as -1 here, and 40 lie outside the
  // 32 bits of an int, where a shift would be undefined, so they give 0, a mask that matches no
  // area.
  EXPECT_EQ(Autopilot::AreaBit(vg::NavMesh::areaFromName("Water")), 1 << vg::NavMesh::areaFromName("Water"));
  EXPECT_EQ(Autopilot::AreaBit(vg::NavMesh::areaFromName("NoSuchArea")), 0);
  EXPECT_EQ(Autopilot::AreaBit(-1), 0);
  EXPECT_EQ(Autopilot::AreaBit(40), 0);
}

}  // namespace autopilot_test
