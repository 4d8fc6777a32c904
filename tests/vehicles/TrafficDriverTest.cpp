// The lane driver on the shipped car: its start, its cruise under the road's
// limit, following its lane, stopping for what its sensor meets, honking,
// moving on, and leaving the world only unseen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TrafficWorld.h"
#include "controls_camera/CameraManager.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace {

using namespace traffic_test;

vg::Rigidbody* body(DrivableVehicle* car) { return car ? car->MainRigidbody() : nullptr; }

TEST(TrafficDriver, StartsAtItsCruiseAlongItsLaneAndKeepsTheLane) {
  TrafficWorld w;
  w.straightRoad();
  DrivableVehicle* car = w.car(2);  // at x = -240, heading +x on lane 1 (z = -1.75)
  TrafficDriver* driver = TrafficWorld::driverOf(car);
  ASSERT_NE(driver, nullptr);
  EXPECT_TRUE(driver->CalculatingStartSpeed());
  const float cruise = driver->CruiseVel() / 3.6f;
  EXPECT_GE(driver->CruiseVel(), 0.2f * car->MaxSpeed - 1e-3f);
  EXPECT_LT(driver->CruiseVel(), 0.4f * car->MaxSpeed);
  w.world.seconds(1.1f);
  EXPECT_FALSE(driver->CalculatingStartSpeed());
  float worstOffLane = 0.0f;
  for (int i = 0; i < 40; ++i) {
    w.world.seconds(0.25f);
    const vg::Vec3 p = body(car)->position();
    worstOffLane = std::max(worstOffLane, std::fabs(p.z + 1.75f));
  }
  const vg::Vec3 v = body(car)->velocity();
  EXPECT_GT(v.x, 0.6f * cruise);
  EXPECT_LT(v.x, cruise + 1.0f);
  EXPECT_LT(worstOffLane, 1.0f);
  EXPECT_GT(body(car)->position().x, -240.0f + 5.0f * cruise);
}

TEST(TrafficDriver, CruiseIsConvertedToMetresPerSecondThenCappedByTheLimitAhead) {
  TrafficWorld w;
  w.straightRoad();
  DrivableVehicle* car = w.car(2);
  TrafficDriver* driver = TrafficWorld::driverOf(car);
  ASSERT_NE(driver, nullptr);
  driver->SetCruiseVel(36.0f);  // 10 m/s
  body(car)->setPosition({-225.0f, 0.5f, -1.75f});  // 15 m short of the next point
  RoadMapPoint* ahead = driver->ToPoint();
  struct Case {
    float limit;     // m/s at the next point (30 m ahead at most here)
    float expected;  // m/s
  } cases[] = {{RoadMapPoint::NoLimit, 10.0f}, {8.3f, 8.3f}, {20.0f, 10.0f}, {2.0f, 2.0f}};
  for (const Case& c : cases) {
    ahead->SpeedLimit = c.limit;
    EXPECT_NEAR(driver->CalcCurrentCruiseVel(), c.expected, 1e-4f) << c.limit;
  }
}

TEST(TrafficDriver, TheSensorGrowsWithSpeed) {
  TrafficWorld w;
  w.straightRoad();
  DrivableVehicle* car = w.car(2);
  TrafficDriver* driver = TrafficWorld::driverOf(car);
  ASSERT_NE(driver, nullptr);
  driver->SlowUpdate();
  EXPECT_FLOAT_EQ(driver->SensorDepth(), 2.0f) << "at rest";
  w.world.seconds(4.0f);
  const float speed = std::fabs(body(car)->velocity().x);
  ASSERT_GT(speed, 3.0f);
  w.world.fixedSteps(1);
  driver->SlowUpdate();
  const float depth = driver->SensorDepth();
  EXPECT_NEAR(depth, std::max(2.0f, body(car)->velocity().length() * 1.2f), 0.5f);
  ASSERT_GT(depth, 3.5f);
  // The grown sensor meets what lies past the resting depth: a body near its far end.
  EXPECT_FALSE(driver->RoadBlocked());
  vg::SceneObject* parked = w.world.create("Parked");
  parked->setLayer(vg::layers::nameToLayer("BigDynamic"));
  parked->transform().setPosition(driver->transform().position() + driver->transform().forward() * (depth - 0.6f));
  parked->addComponent<vg::BoxCollider>()->size = {1.5f, 2.0f, 0.4f};
  w.world.fixedSteps(2);
  EXPECT_TRUE(driver->RoadBlocked()) << "the sensor is " << depth << " m deep";
}

// A stop box of a red light across the lane at x.
vg::SceneObject* stopBox(TrafficWorld& w, float x) {
  vg::SceneObject* box = w.world.create("StopBox");
  box->setLayer(vg::layers::nameToLayer("TrafficPseudoObstacles"));
  box->transform().setPosition({x, 1.0f, -1.75f});
  auto* c = box->addComponent<vg::BoxCollider>();
  c->isTrigger = true;
  c->size = {1.0f, 2.0f, 3.5f};
  return box;
}

TEST(TrafficDriver, SpawnedBehindAStopBoxItStartsAtRestAndNeverPassesIt) {
  TrafficWorld w;
  w.straightRoad();
  stopBox(w, -237.0f);  // a stride ahead of the bumper
  DrivableVehicle* car = w.car(2);
  TrafficDriver* driver = TrafficWorld::driverOf(car);
  ASSERT_NE(driver, nullptr);
  w.world.seconds(1.2f);
  EXPECT_LT(body(car)->velocity().length(), 0.5f);
  w.world.seconds(6.0f);
  EXPECT_TRUE(driver->RoadBlocked());
  EXPECT_LT(body(car)->position().x + 2.0f, -237.0f) << "the nose stays behind the box";
}

TEST(TrafficDriver, SpawnedBehindACarGoingTheSameWayItTakesThatCarsSpeed) {
  TrafficWorld w;
  w.straightRoad();
  DrivableVehicle* lead = w.car(3);  // x = -210
  w.world.seconds(3.0f);
  const float leadX = body(lead)->position().x;
  ASSERT_GT(body(lead)->velocity().x, 2.0f);
  // The follower's sensor reaches the lead at once: spawn it just behind.
  DrivableVehicle* follower = w.car(3);
  body(follower)->setPosition({leadX - 5.0f, body(lead)->position().y, -1.75f});
  w.world.fixedSteps(3);
  EXPECT_NEAR(body(follower)->velocity().x, body(lead)->velocity().x, 1.5f);
}

TEST(TrafficDriver, BrakesForAPedestrianHonksAndMovesOnOnceClear) {
  vg::Random::seed(5);
  TrafficWorld w;
  w.straightRoad();
  DrivableVehicle* car = w.car(2);
  TrafficDriver* driver = TrafficWorld::driverOf(car);
  ASSERT_NE(driver, nullptr);
  w.world.seconds(2.0f);
  // Someone steps out 15 m ahead and stays.
  vg::SceneObject* walker = w.world.create("Pedestrian");
  walker->setLayer(vg::layers::nameToLayer("Character"));
  walker->transform().setPosition({body(car)->position().x + 15.0f, 0.0f, -1.75f});
  auto* rb = walker->addComponent<vg::Rigidbody>();
  rb->setIsKinematic(true);
  auto* capsule = walker->addComponent<vg::CapsuleCollider>();
  capsule->radius = 0.3f;
  capsule->height = 1.8f;
  capsule->center = {0, 0.9f, 0};
  // It creeps up until its 2 m sensor at rest holds him, then honks 3 s later.
  w.world.seconds(8.0f);
  EXPECT_TRUE(driver->RoadBlocked());
  EXPECT_LT(body(car)->velocity().length(), 0.5f);
  EXPECT_LT(body(car)->position().x, walker->transform().position().x - 1.0f) << "it stopped short of him";
  EXPECT_GE(driver->Honks(), 1) << "honked after about 3 s";
  const int honks = driver->Honks();
  w.world.seconds(16.0f);
  EXPECT_GE(driver->Honks(), honks + 1) << "and again within 3 to 15 s";
  const float stoppedAt = body(car)->position().x;
  walker->setActive(false);
  w.world.seconds(0.4f);
  EXPECT_FALSE(driver->RoadBlocked()) << "clear 0.3 s after the sensor was last touched";
  w.world.seconds(6.0f);
  EXPECT_GT(body(car)->position().x, stoppedAt + 3.0f);
}

TEST(TrafficDriver, LeavesOnlyOutsideTheActiveSectors) {
  TrafficWorld w({0, 2, 0});
  w.straightRoad();
  DrivableVehicle* car = w.car(10);  // x = 0, inside the viewer's block of sectors
  TrafficDriver* driver = TrafficWorld::driverOf(car);
  ASSERT_NE(driver, nullptr);
  w.world.seconds(3.0f);
  driver->SlowUpdate();
  EXPECT_TRUE(w.pool->IsTaken(&car->object()));
  // Far outside the active block (no camera manager: nobody sees it).
  body(car)->setPosition({380.0f, 0.5f, 380.0f});
  w.world.fixedSteps(1);
  driver->SlowUpdate();
  EXPECT_FALSE(w.pool->IsTaken(&car->object()));
  EXPECT_EQ(w.manager->CurrentVehicleCount(), 0);
}

// Through a crossing a car keeps its lane: straight on from either lane, right only from the
// outer lane, left only from the inner one and only where the road does not go on.
TEST(TrafficDriver, ThroughACrossingItKeepsItsLaneAndTurnsOnlyTheWayItsLaneAllows) {
  TrafficWorld w;
  RoadMap& map = w.manager->CarMap();
  // A crossing at (0, 100) with roads south, east and west (north joins later); the car comes
  // from the south.
  const vg::Vec3 at[] = {{0, 0, 100}, {0, 0, 130}, {0, 0, 70}, {30, 0, 100}, {-30, 0, 100}};
  enum { C, N, S, E, W };
  for (const vg::Vec3& p : at) {
    map.m_Details.push_back({});
    map.m_Details.back().Point = p;
    map.m_Details.back().LineCount = 2;
  }
  auto link = [&](int a, int b) {
    map[a].links.push_back({b, 0.0f});
    map[b].links.push_back({a, 0.0f});
  };
  link(C, S);
  link(C, E);
  link(C, W);
  DrivableVehicle* car = w.manager->PlaceVehicle(*w.carTemplate(), *w.driverTemplate(), false, map[S], map[C], 1);
  TrafficDriver* driver = TrafficWorld::driverOf(car);
  ASSERT_NE(driver, nullptr);
  struct Case {
    bool northRoad;
    int line;
    std::vector<int> ways;
  };
  const Case cases[] = {{false, 1, {W}}, {false, 2, {E}}, {true, 1, {N}}, {true, 2, {N, E}}};
  for (const Case& c : cases) {
    if (c.northRoad && map[C].links.size() == 3) link(C, N);
    std::vector<int> seen;
    for (int k = 0; k < 40; ++k) {
      driver->Init(map, *body(car), nullptr, map[S], map[C], c.line);
      driver->NextLeg();
      ASSERT_EQ(driver->FromPoint(), &map[C]);
      EXPECT_EQ(driver->Line(), c.line) << "the lane is kept";
      const int to = map.IndexOf(driver->ToPoint());
      if (std::find(seen.begin(), seen.end(), to) == seen.end()) seen.push_back(to);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, c.ways) << "lane " << c.line << (c.northRoad ? " at a crossing" : " at a T");
  }
}

// Outside the active sectors a car the game camera sees stays until it is out of view.
TEST(TrafficDriver, OutsideTheActiveSectorsACarOnScreenStaysAndGoesOnceUnseen) {
  TrafficWorld w({0, 2, 0});
  w.straightRoad();
  DrivableVehicle* car = w.car(10);
  TrafficDriver* driver = TrafficWorld::driverOf(car);
  ASSERT_NE(driver, nullptr);
  // The game camera (not the sectors' viewer) 20 m south of a spot far outside the block.
  const vg::Vec3 far{380.0f, 0.5f, 380.0f};
  vg::SceneObject* eye = w.world.create("ViewCamera");
  eye->setActive(false);
  eye->addComponent<vg::Camera>();
  auto* view = eye->addComponent<Game::Character::CameraManager>();
  view->CameraTarget = eye;
  eye->setActive(true);
  eye->transform().setPosition(far + vg::Vec3{0.0f, 3.0f, -20.0f});
  w.world.seconds(3.0f);
  body(car)->setPosition(far);
  w.world.fixedSteps(1);
  ASSERT_FALSE(w.sectors->IsInActiveSector(body(car)->position()));
  struct Look {
    vg::Vec3 forward;
    bool stays;
  };
  // Looking at it, then looking away (in this order: the last one removes it).
  for (const Look& look : {Look{{0, -0.15f, 1}, true}, Look{{1, 0, 0}, false}}) {
    eye->transform().setRotation(vg::Quat::lookRotation(look.forward.normalized()));
    ASSERT_EQ(view->IsInCameraFrustrum(body(car)->position()), look.stays);
    driver->SlowUpdate();
    EXPECT_EQ(w.pool->IsTaken(&car->object()), look.stays) << look.forward.x;
    EXPECT_EQ(w.manager->CurrentVehicleCount(), look.stays ? 1 : 0);
  }
}

}  // namespace

namespace {

using namespace traffic_test;

TEST(TrafficDriver, GoesBackToItsPoolWhenItsFigureIsGoneAndTheCarStaysUndriven) {
  TrafficWorld w;
  w.straightRoad();
  DrivableVehicle* car = w.car(2);
  TrafficDriver* driver = TrafficWorld::driverOf(car);
  ASSERT_NE(driver, nullptr);
  static_cast<IAiVehicleDriver*>(driver)->OnSeatedDriverGone();
  EXPECT_FALSE(w.pool->IsTaken(&driver->object()));
  EXPECT_FALSE(driver->IsControlled);
  EXPECT_EQ(TrafficWorld::driverOf(car), nullptr);
  EXPECT_TRUE(w.pool->IsTaken(&car->object())) << "the car itself stays in the street";
  EXPECT_EQ(w.manager->CurrentVehicleCount(), 1);
}

TEST(TrafficDriver, OrdinaryRaysPassTheSensorsAndTheStopBoxes) {
  TrafficWorld w;
  vg::SceneObject* box = stopBox(w, 10.0f);
  w.world.fixedSteps(1);
  vg::RaycastHit hit;
  EXPECT_FALSE(vg::Physics::raycast({0, 1, -1.75f}, {1, 0, 0}, hit, 50.0f));
  const uint32_t boxes = 1u << vg::layers::nameToLayer("TrafficPseudoObstacles");
  EXPECT_TRUE(vg::Physics::raycast({0, 1, -1.75f}, {1, 0, 0}, hit, 50.0f, boxes, vg::QueryTriggers::Collide));
  EXPECT_EQ(&hit.collider->object(), box);
}

}  // namespace
