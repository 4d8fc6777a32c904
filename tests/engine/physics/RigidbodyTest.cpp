/*
 * Drives rigid bodies through whole fixed steps and checks where they end up, how fast they move
 * and whether they sleep. Each test builds its own world with the shared builders, sets up or
 * pushes bodies, steps, then reads the result back through the transform, the body or a raycast.
 * Some checks come straight after a call with no step between, because the effect must already
 * show then.
 */
#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace vg;
using namespace physics_test;

TEST(PhysicsBody, BoxFallsAndRestsOnTheGround) {
  TestWorld w;
  ground(w);
  auto* rb = dynamicBox(w, "Crate", {0, 3, 0});
  w.fixedSteps(150);
  // The ground's top is at y 0 and the crate is 1 m high, so its centre rests at 0.5.
  EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
  EXPECT_LT(rb->velocity().length(), 0.05f);
  EXPECT_GT(w.engine().service<PhysicsWorld>().stepCount(), 0);
}

TEST(PhysicsBody, SameInputsGiveTheSameTrajectory) {
  // Each run has a world of its own, so nothing carries over. B starts just above the spinning A
  // and off its centre, which brings contacts between the two into the trajectory.
  auto run = [] {
    TestWorld w;
    ground(w);
    auto* a = dynamicBox(w, "A", {0, 2, 0});
    dynamicBox(w, "B", {0.3f, 3.2f, 0.2f});
    a->setAngularVelocity({1, 2, 3});
    w.fixedSteps(80);
    return a->transform().position();
  };
  const Vec3 p1 = run(), p2 = run();
  // Compared exactly, with no tolerance: even a difference in the last bit between the runs fails.
  EXPECT_EQ(p1, p2);
}

TEST(PhysicsBody, GravityOffKinematicAndLocks) {
  TestWorld w;
  auto* floating = dynamicBox(w, "Floating", {0, 5, 0});
  floating->setUseGravity(false);
  auto* kin = dynamicBox(w, "Kinematic", {5, 5, 0});
  kin->setIsKinematic(true);
  auto* locked = dynamicBox(w, "Locked", {10, 5, 0});
  locked->setConstraints(FreezePositionY | FreezeRotation);
  w.fixedSteps(20);
  // Pushed along both a locked and a free direction: the torque must leave no spin, while 1 m/s
  // along x over 20 steps of 0.02 s carries the box about 0.4 m, past the 10.3 checked below.
  locked->addTorque({0, 10, 0}, ForceMode::Impulse);
  locked->addForce({1, 0, 0}, ForceMode::VelocityChange);
  w.fixedSteps(20);
  EXPECT_NEAR(floating->transform().position().y, 5.0f, 1e-4f);
  EXPECT_NEAR(kin->transform().position().y, 5.0f, 1e-4f);
  EXPECT_NEAR(locked->transform().position().y, 5.0f, 1e-4f);
  EXPECT_GT(locked->transform().position().x, 10.3f);
  EXPECT_NEAR(locked->angularVelocity().length(), 0.0f, 1e-5f);
}

// Each mode's change of velocity for a 2 kg body after one 0.02 s step.
TEST(PhysicsBody, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expected;
  } cases[] = {{ForceMode::Force, 10 * 0.02f / 2},
               {ForceMode::Acceleration, 10 * 0.02f},
               {ForceMode::Impulse, 10.0f / 2},
               {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    // A new world for each mode, so no velocity is left from the one before. The expected changes
    // are 0.1, 0.2, 5 and 10 m/s: only Force and Acceleration scale with the step, only Force and
    // Impulse divide by the mass.
    TestWorld w;
    auto* rb = dynamicBox(w, "Body", {0, 0, 0}, {1, 1, 1}, 2.0f);
    rb->setUseGravity(false);
    w.fixedSteps(1);
    rb->addForce({10, 0, 0}, c.mode);
    w.fixedSteps(1);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << int(c.mode);
  }
}

TEST(PhysicsBody, ExplosionFallsOffLinearlyAndStopsAtTheRadius) {
  TestWorld w;
  std::vector<Rigidbody*> bodies;
  const float xs[] = {2.5f, 5.5f, 12.0f};  // surface at 2, 5 and 11.5 m from the blast
  for (float x : xs) {
    auto* rb = dynamicBox(w, "B", {x, 0, 0});
    rb->setUseGravity(false);
    bodies.push_back(rb);
  }
  w.fixedSteps(1);
  for (auto* rb : bodies)
    rb->addExplosionForce(10.0f, {0, 0, 0}, 10.0f, 0.0f, ForceMode::VelocityChange);
  // Read with no step after the blast, since a velocity change applies at once. Falloff runs from
  // the box's surface, not its centre: 2 m of 10 leaves 8 m/s, 5 m leaves 5.
  EXPECT_NEAR(bodies[0]->velocity().x, 10.0f * (1 - 2.0f / 10), 1e-3f);
  EXPECT_NEAR(bodies[1]->velocity().x, 10.0f * (1 - 5.0f / 10), 1e-3f);
  EXPECT_EQ(bodies[2]->velocity(), Vec3::zero());
}

TEST(PhysicsBody, TeleportThroughTransformOrBodyIsHonoured) {
  TestWorld w;
  ground(w);
  auto* rb = dynamicBox(w, "Crate", {0, 0.5f, 0});
  w.fixedSteps(30);
  rb->transform().setPosition({20, 4, 0});
  w.fixedSteps(1);
  EXPECT_NEAR(rb->transform().position().x, 20.0f, 1e-3f);
  // One step of falling costs only millimetres, so a y still above 3.9 shows the crate was really
  // moved and not pulled back to its old place.
  EXPECT_GT(rb->transform().position().y, 3.9f);
  // Moving through the body needs no step: both the transform and the raycast below must see the
  // new place at once.
  rb->setPosition({-20, 0.5f, 0});
  EXPECT_NEAR(rb->transform().position().x, -20.0f, 1e-4f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({-20, 5, 0}, Vec3::down(), hit, 10));
  EXPECT_EQ(hit.rigidbody, rb);
}

TEST(PhysicsBody, CentreOfMassAndInertiaOverridesAndResets) {
  TestWorld w;
  auto* o = w.create("Car");
  auto* lo = o->addComponent<BoxCollider>();
  lo->size = {2, 1, 4};
  auto* rb = o->addComponent<Rigidbody>();
  rb->setUseGravity(false);
  w.fixedSteps(1);
  EXPECT_NEAR(rb->centerOfMass().y, 0.0f, 1e-5f);
  // Kept from the untouched body, so the reset can be compared with what the shape itself gave.
  const Vec3 autoInertia = rb->inertiaTensor();
  rb->setCenterOfMass({0, -0.4f, 0});
  rb->setInertiaTensor({5, 6, 7});
  w.fixedSteps(1);
  // The object sits unrotated at the origin, so the local offset and the world position are the
  // same number.
  EXPECT_NEAR(rb->worldCenterOfMass().y, -0.4f, 1e-4f);
  EXPECT_EQ(rb->inertiaTensor(), (Vec3{5, 6, 7}));
  // The pivot stays where it was: only the mass centre moved.
  EXPECT_NEAR(rb->transform().position().y, 0.0f, 1e-4f);
  rb->resetCenterOfMass();
  rb->resetInertiaTensor();
  w.fixedSteps(1);
  EXPECT_NEAR(rb->centerOfMass().y, 0.0f, 1e-5f);
  EXPECT_TRUE(approxEqual(rb->inertiaTensor(), autoInertia, 1e-3f));
}

TEST(PhysicsBody, PropTurnsPhysicalAtRunTimeAndBack) {
  TestWorld w;
  ground(w);
  auto* o = w.create("Bin");
  o->transform().setPosition({0, 2, 0});
  o->addComponent<BoxCollider>();
  w.fixedSteps(20);
  EXPECT_NEAR(o->transform().position().y, 2.0f, 1e-5f);  // static
  auto* rb = o->addComponent<Rigidbody>();
  w.fixedSteps(100);
  EXPECT_NEAR(o->transform().position().y, 0.5f, 0.03f);
  // Removed at once rather than at the end of a frame, so the collider is already without a body
  // when the bin is moved and must hang at y 3.
  w.engine().destroyImmediate(rb);
  o->transform().setPosition({0, 3, 0});
  w.fixedSteps(20);
  EXPECT_NEAR(o->transform().position().y, 3.0f, 1e-5f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 10, 0}, Vec3::down(), hit, 20));
  EXPECT_EQ(hit.collider->object().name(), "Bin");
  // The collider outlives its body: the ray still finds the bin, but the hit must not point to the
  // destroyed Rigidbody.
  EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST(PhysicsBody, SleepsAndWakes) {
  TestWorld w;
  ground(w);
  auto* rb = dynamicBox(w, "Crate", {0, 0.5f, 0});
  w.fixedSteps(5);
  rb->sleep();
  EXPECT_TRUE(rb->isSleeping());
  // On a 1 kg crate this is 300 m/s upward, so five steps lift it far past the 1 m checked. The
  // push itself must wake it, before any step.
  rb->addForce({0, 300, 0}, ForceMode::Impulse);
  EXPECT_FALSE(rb->isSleeping());
  w.fixedSteps(5);
  EXPECT_GT(rb->transform().position().y, 1.0f);
}

// Bodies left alone at rest fall asleep on their own. Rotations read back from Bullet are often a
// hair off unit length, and a pose test too strict for float rounding once took such a body for
// teleported: stacks of crates kept waking each other and never slept. Moving the transform of a
// sleeping one still wakes it.
TEST(PhysicsBody, RestingStacksFallAsleepAndATeleportWakesThem) {
  TestWorld w;
  ground(w);
  std::vector<Rigidbody*> crates;
  for (int stack = 0; stack < 6; ++stack)
    for (int level = 0; level < 4; ++level) {
      // Levels are 1.01 m apart for 1 m crates, so they start with a small gap instead of
      // overlapping. Each stack is turned 9 degrees more than the last, up to 45, to bring in
      // rotations that rounding affects.
      crates.push_back(dynamicBox(w, "Crate", {4.0f * stack, 0.5f + 1.01f * level, 0}));
      crates.back()->transform().setRotation(Quat::angleAxis(9.0f * stack, Vec3::up()));
    }
  w.fixedSteps(300);  // 6 s
  int awake = 0;
  for (Rigidbody* rb : crates) awake += !rb->isSleeping();
  EXPECT_EQ(awake, 0);
  // Crates are stored stack by stack, four levels each: index 3 is the top of the first stack and
  // 7 the top of the second.
  Rigidbody* top = crates[3];
  top->transform().setPosition({-10, 3, 0});
  w.fixedSteps(1);
  EXPECT_FALSE(top->isSleeping());
  // Only the moved crate may wake; a neighbouring stack it never touches must sleep on.
  EXPECT_TRUE(crates[7]->isSleeping());
  w.fixedSteps(60);
  EXPECT_NEAR(top->transform().position().y, 0.5f, 0.03f);
}
