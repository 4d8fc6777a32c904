#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PhysicsTestUtil.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/WheelCollider.h"

using namespace vg;
using namespace physics_test;

namespace {

struct Car {
  Rigidbody* body;
  WheelCollider* wheels[4];
  void drive(float torque, float brake, float steer) {
    for (int i = 0; i < 4; ++i) {
      wheels[i]->motorTorque = i >= 2 ? torque : 0.0f;  // rear drive
      wheels[i]->brakeTorque = brake;
      if (i < 2) wheels[i]->steerAngle = steer;
    }
  }
};

Car makeCar(TestWorld& w, Vec3 pos, Quat rot = Quat::identity()) {
  Car car;
  auto* o = w.create("Car");
  o->transform().setPositionAndRotation(pos, rot);
  o->addComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.0f};
  car.body = o->addComponent<Rigidbody>();
  car.body->mass = 1200;
  const Vec3 mounts[4] = {
      {-0.8f, -0.2f, 1.4f}, {0.8f, -0.2f, 1.4f}, {-0.8f, -0.2f, -1.4f}, {0.8f, -0.2f, -1.4f}};
  for (int i = 0; i < 4; ++i) {
    auto* wo = w.create("Wheel" + std::to_string(i), o);
    wo->transform().setLocalPosition(mounts[i]);
    car.wheels[i] = wo->addComponent<WheelCollider>();
    car.wheels[i]->radius = 0.35f;
  }
  return car;
}

}  // namespace

TEST(PhysicsWheel, CarSettlesOnTheRoadWithoutSinkingOrJitter) {
  TestWorld w;
  ground(w, {400, 1, 400});
  Car car = makeCar(w, {0, 1.0f, 0});
  car.drive(0, 500, 0);  // parked
  w.fixedSteps(150);
  const float y = car.body->transform().position().y;
  for (auto* wheel : car.wheels) EXPECT_TRUE(wheel->isGrounded());
  // Body bottom stays clear of the road.
  EXPECT_GT(y - 0.3f, 0.05f);
  w.fixedSteps(50);
  EXPECT_NEAR(car.body->transform().position().y, y, 0.005f);
  EXPECT_LT(car.body->velocity().length(), 0.02f);
  WheelHit hit;
  ASSERT_TRUE(car.wheels[0]->getGroundHit(hit));
  EXPECT_NEAR(hit.force, 1200 * 9.81f / 4, 300.0f);
  EXPECT_TRUE(approxEqual(hit.normal, Vec3::up(), 1e-3f));
}

TEST(PhysicsWheel, CarDrivesALapAndBrakesToRest) {
  TestWorld w;
  ground(w, {400, 1, 400});
  Car car = makeCar(w, {0, 0.8f, 0});
  w.fixedSteps(50);
  car.drive(800, 0, 0);
  w.fixedSteps(150);
  const float speed = car.body->velocity().length();
  EXPECT_GT(speed, 5.0f);
  EXPECT_GT(car.body->transform().position().z, 5.0f);
  EXPECT_GT(car.wheels[2]->rpm(), 50.0f);
  // Full circle: the heading must come all the way round.
  car.drive(300, 0, 20);
  float turned = 0;
  Vec3 lastFwd = car.body->transform().forward();
  for (int i = 0; i < 3000 && turned < 360; ++i) {
    w.fixedSteps(1);
    const Vec3 f = car.body->transform().forward();
    turned += signedAngle(lastFwd, f, Vec3::up());
    lastFwd = f;
  }
  EXPECT_GE(turned, 360.0f);
  EXPECT_LT(std::fabs(car.body->transform().up().y - 1.0f), 0.05f);  // did not roll over
  car.drive(0, 3000, 0);
  w.fixedSteps(250);
  EXPECT_LT(car.body->velocity().length(), 0.05f);
}

TEST(PhysicsWheel, BrakedCarHoldsOnASlope) {
  TestWorld w;
  auto* slope = ground(w, {100, 1, 100});
  slope->transform().setRotation(Quat::angleAxis(-10, Vec3::right()));  // rises toward +z
  Car car = makeCar(w, {0, 1.2f, 0}, Quat::angleAxis(-10, Vec3::right()));
  car.drive(0, 2000, 0);
  w.fixedSteps(100);
  const Vec3 p = car.body->transform().position();
  w.fixedSteps(100);
  EXPECT_LT(distance(car.body->transform().position(), p), 0.01f);
  Vec3 pos;
  Quat rot;
  car.wheels[0]->getWorldPose(pos, rot);
  EXPECT_LT(distance(pos, car.wheels[0]->transform().position()),
            car.wheels[0]->suspensionDistance + 1e-3f);
}

TEST(PhysicsWheel, FrictionCurvePeaksAtTheExtremum) {
  WheelFrictionCurve c;
  EXPECT_NEAR(c.evaluate(0), 0.0f, 1e-6f);
  EXPECT_NEAR(c.evaluate(c.extremumSlip), c.extremumValue, 1e-6f);
  EXPECT_NEAR(c.evaluate(5.0f), c.asymptoteValue, 1e-6f);
  EXPECT_GT(c.evaluate(c.extremumSlip), c.evaluate(c.asymptoteSlip));
}

// The suspension rays used to land a centimetre or two off a large road box, differently each
// step, and a parked car kept bobbing at a few cm/s. It must come to rest within a few seconds,
// wherever it stands on the slab.
TEST(PhysicsWheel, ParkedCarSettlesVertically) {
  TestWorld w;
  ground(w, {400, 1, 400});
  const Vec3 spots[] = {{0, 1.0f, 0}, {120, 1.0f, -80}, {-150, 1.0f, 170}};
  std::vector<Car> cars;
  for (Vec3 p : spots) {
    cars.push_back(makeCar(w, p, Quat::angleAxis(30, Vec3::up())));
    cars.back().drive(0, 500, 0);
  }
  // One car without its brake: rolling loss alone holds it on the flat.
  cars.push_back(makeCar(w, {40, 1.0f, 40}));
  w.fixedSteps(150);  // 3 s: landed and settled
  float worst = 0, worstSpin = 0;
  for (int i = 0; i < 100; ++i) {
    w.fixedSteps(1);
    for (const Car& car : cars) {
      worst = std::max(worst, std::fabs(car.body->velocity().y));
      worstSpin = std::max(worstSpin, car.body->angularVelocity().length());
    }
  }
  EXPECT_LT(worst, 0.005f);
  EXPECT_LT(worstSpin, 0.01f);
  for (const Car& car : cars) {
    for (auto* wheel : car.wheels) EXPECT_TRUE(wheel->isGrounded());
    EXPECT_GT(car.body->transform().position().y - 0.3f,
              0.05f);  // resting on its springs, not the box
    EXPECT_LT(car.body->velocity().length(), 0.005f);
  }
}

// The same on a triangle-mesh road, and on a crate that is itself a body (shapes the wheel rays
// hand to Bullet's own test).
TEST(PhysicsWheel, ParkedCarSettlesOnAMeshRoadAndOnABody) {
  TestWorld w;
  auto* road = w.add<MeshCollider>("Road");
  road->setMesh({{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}}, {0, 2, 1, 0, 3, 2});
  Car onMesh = makeCar(w, {0, 1.0f, 0});
  onMesh.drive(0, 500, 0);
  ground(w, {20, 1, 20}, {60, 0, 0});
  auto* deck = w.create("Deck");
  deck->transform().setPosition({60, 0.5f, 0});
  auto* slab = w.create("Slab", deck);
  slab->transform().setLocalPosition({0, 0, 1});
  slab->addComponent<BoxCollider>()->size = {6, 1, 8};
  auto* rail = w.create("Rail", deck);  // a second collider: the body's shape is a compound
  rail->transform().setLocalPosition({2.8f, 0, 1});
  rail->addComponent<BoxCollider>()->size = {0.2f, 1, 8};
  auto* deckBody = deck->addComponent<Rigidbody>();
  deckBody->mass = 5000;
  Car onBody = makeCar(w, {60, 2.0f, 1});
  onBody.drive(0, 500, 0);
  w.fixedSteps(200);
  float worst = 0;
  for (int i = 0; i < 100; ++i) {
    w.fixedSteps(1);
    worst = std::max(
        {worst, std::fabs(onMesh.body->velocity().y), std::fabs(onBody.body->velocity().y)});
  }
  EXPECT_LT(worst, 0.005f);
  for (const Car* car : {&onMesh, &onBody})
    for (auto* wheel : car->wheels) EXPECT_TRUE(wheel->isGrounded());
  WheelHit hit;
  ASSERT_TRUE(onMesh.wheels[0]->getGroundHit(hit));
  EXPECT_EQ(hit.collider, road);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  ASSERT_TRUE(onBody.wheels[0]->getGroundHit(hit));
  EXPECT_NEAR(hit.point.y, deck->transform().position().y + 0.5f, 2e-3f);
}
