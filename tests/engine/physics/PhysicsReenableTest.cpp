// Bodies and colliders switched off and on again (pool takes and returns) behave as new ones.
#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace vg;
using namespace physics_test;

namespace {

// Where a unit box dropped from 3 m is after the given steps, in a world of its own.
Vec3 freshDrop(int steps) {
  TestWorld w;
  ground(w);
  auto* rb = dynamicBox(w, "Crate", {0, 3, 0});
  rb->setAngularVelocity({0, 0, 0});
  w.fixedSteps(steps);
  return rb->transform().position();
}

float hitDistanceDown(Vec3 from) {
  RaycastHit hit;
  if (!Physics::raycast(from, Vec3::down(), hit, 50.0f)) return -1.0f;
  return hit.distance;
}

}  // namespace

TEST(PhysicsReenable, ABodyOnAgainStartsAtRestAndMovesAsANewOne) {
  TestWorld w;
  ground(w);
  auto* rb = dynamicBox(w, "Crate", {5, 6, 0});
  rb->addTorque({3, 1, 2}, ForceMode::VelocityChange);
  w.fixedSteps(20);  // falling and spinning
  rb->object().setActive(false);
  rb->transform().setPositionAndRotation({0, 3, 0}, Quat::identity());
  rb->object().setActive(true);
  EXPECT_EQ(rb->velocity(), Vec3::zero());
  EXPECT_EQ(rb->angularVelocity(), Vec3::zero());
  w.fixedSteps(40);
  const Vec3 fresh = freshDrop(40);
  EXPECT_NEAR(rb->transform().position().x, fresh.x, 1e-5f);
  EXPECT_NEAR(rb->transform().position().y, fresh.y, 1e-5f);
  EXPECT_NEAR(rb->transform().position().z, fresh.z, 1e-5f);
}

TEST(PhysicsReenable, AnOffBodyIsNoBody) {
  TestWorld w;
  auto* rb = dynamicBox(w, "Crate", {0, 3, 0});
  w.fixedSteps(5);
  rb->object().setActive(false);
  const float y = rb->transform().position().y;
  EXPECT_EQ(rb->bulletBody(), nullptr);
  EXPECT_EQ(rb->velocity(), Vec3::zero());
  w.fixedSteps(5);
  EXPECT_EQ(rb->transform().position().y, y);
  rb->object().setActive(true);
  EXPECT_NE(rb->bulletBody(), nullptr);
}

// A shape changed while off is built at its new size; one left alone is taken as it was.
TEST(PhysicsReenable, AColliderChangedWhileOffHasItsNewSize) {
  TestWorld w;
  auto* box = w.add<BoxCollider>("Box");
  box->size = {2, 2, 2};
  auto* ballObj = w.create("Ball");
  ballObj->transform().setPosition({10, 0, 0});
  auto* sphere = ballObj->addComponent<SphereCollider>();
  sphere->radius = 1.0f;
  auto* capObj = w.create("Capsule");
  capObj->transform().setPosition({20, 0, 0});
  auto* capsule = capObj->addComponent<CapsuleCollider>();
  capsule->radius = 0.5f;
  capsule->height = 2.0f;
  w.fixedSteps(1);
  EXPECT_NEAR(hitDistanceDown({0, 10, 0}), 9.0f, 1e-3f);
  EXPECT_NEAR(hitDistanceDown({10, 10, 0}), 9.0f, 1e-3f);
  EXPECT_NEAR(hitDistanceDown({20, 10, 0}), 9.0f, 1e-3f);

  for (SceneObject* o : {&box->object(), ballObj, capObj}) o->setActive(false);
  EXPECT_LT(hitDistanceDown({0, 10, 0}), 0.0f);
  box->size = {4, 4, 4};
  sphere->radius = 3.0f;
  capObj->transform().setLocalScale({1, 2, 1});  // the scale counts too
  for (SceneObject* o : {&box->object(), ballObj, capObj}) o->setActive(true);
  EXPECT_NEAR(hitDistanceDown({0, 10, 0}), 8.0f, 1e-3f);
  EXPECT_NEAR(hitDistanceDown({10, 10, 0}), 7.0f, 1e-3f);
  EXPECT_NEAR(hitDistanceDown({20, 10, 0}), 8.0f, 1e-3f);

  // Off and on again unchanged: the same size.
  box->object().setActive(false);
  box->object().setActive(true);
  EXPECT_NEAR(hitDistanceDown({0, 10, 0}), 8.0f, 1e-3f);
}

// A bad size is refused with an error on every build, the one after an enable included.
TEST(PhysicsReenable, ABadSizeIsReportedAgainOnEnable) {
  TestWorld w;
  auto* box = w.add<BoxCollider>("Box");
  box->size = {0, 1, 1};
  w.fixedSteps(1);
  box->object().setActive(false);
  w.log().clear();
  box->object().setActive(true);
  w.fixedSteps(1);
  EXPECT_TRUE(w.log().contains("size.x must be a positive number"));
}

// Switched off, then destroyed, or destroyed while off: nothing is left behind or freed twice
// (the sanitizer build checks).
TEST(PhysicsReenable, DestroyedWhileOffLeavesNothing) {
  TestWorld w;
  ground(w);
  auto* a = dynamicBox(w, "A", {0, 2, 0});
  auto* b = dynamicBox(w, "B", {3, 2, 0});
  auto* trigger = w.add<SphereCollider>("Trigger");
  trigger->isTrigger = true;
  w.fixedSteps(3);
  a->object().setActive(false);
  trigger->object().setActive(false);
  w.engine().destroy(&a->object());
  w.engine().destroy(&trigger->object());
  b->setEnabled(false);
  w.frames(2);
  b->setEnabled(true);
  w.fixedSteps(3);
  EXPECT_LT(b->transform().position().y, 2.0f);
}
