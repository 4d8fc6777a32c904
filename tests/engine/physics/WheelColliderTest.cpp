#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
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
  const Vec3 mounts[4] = {{-0.8f, -0.2f, 1.4f}, {0.8f, -0.2f, 1.4f}, {-0.8f, -0.2f, -1.4f}, {0.8f, -0.2f, -1.4f}};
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
  EXPECT_LT(distance(pos, car.wheels[0]->transform().position()), car.wheels[0]->suspensionDistance + 1e-3f);
}

TEST(PhysicsWheel, FrictionCurvePeaksAtTheExtremum) {
  WheelFrictionCurve c;
  EXPECT_NEAR(c.evaluate(0), 0.0f, 1e-6f);
  EXPECT_NEAR(c.evaluate(c.extremumSlip), c.extremumValue, 1e-6f);
  EXPECT_NEAR(c.evaluate(5.0f), c.asymptoteValue, 1e-6f);
  EXPECT_GT(c.evaluate(c.extremumSlip), c.evaluate(c.asymptoteSlip));
}

