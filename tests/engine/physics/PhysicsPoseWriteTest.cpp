// A pose written through Rigidbody::setPosition / setRotation reaches Bullet
// before the next query, with everything that hangs under the body, while the
// rest of the world is only looked at on the step.
#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
#include "engine/physics/Physics.h"

using namespace vg;
using namespace physics_test;

namespace {

struct Hits {
  // What a ray straight down at (x, z) hits, or null.
  static Collider* below(float x, float z) {
    RaycastHit hit;
    if (!Physics::raycast({x, 20, z}, Vec3::down(), hit, 40, Physics::kAllLayers,
                          QueryTriggers::Collide))
      return nullptr;
    return hit.collider;
  }
};

// A kinematic body with a solid child, a trigger child and a kinematic body below it, far
// from anything else.
struct Rig {
  TestWorld w;
  Rigidbody* body;
  BoxCollider* own;
  BoxCollider* solidChild;
  SphereCollider* sensor;
  Rigidbody* childBody;
  BoxCollider* childBodyBox;
  Rig() {
    auto* root = w.create("Root");
    own = root->addComponent<BoxCollider>();
    body = root->addComponent<Rigidbody>();
    body->setIsKinematic(true);
    auto* solid = w.create("Solid", root);
    solid->transform().setLocalPosition({3, 0, 0});
    solidChild = solid->addComponent<BoxCollider>();
    auto* sense = w.create("Sensor", root);
    sense->transform().setLocalPosition({0, 0, 3});
    sensor = sense->addComponent<SphereCollider>();
    sensor->isTrigger = true;
    auto* arm = w.create("Arm", root);
    arm->transform().setLocalPosition({-3, 0, 0});
    childBodyBox = arm->addComponent<BoxCollider>();
    childBody = arm->addComponent<Rigidbody>();
    childBody->setIsKinematic(true);
    w.fixedSteps(1);
  }
};

}  // namespace

TEST(PhysicsPoseWrite, QueriesRightAfterAWriteSeeTheBodyAndWhatHangsUnderIt) {
  Rig r;
  ASSERT_EQ(Hits::below(0, 0), r.own);
  ASSERT_EQ(Hits::below(3, 0), r.solidChild);
  ASSERT_EQ(Hits::below(0, 3), r.sensor);
  ASSERT_EQ(Hits::below(-3, 0), r.childBodyBox);

  // No step in between: every query must already see the new pose.
  r.body->setPosition({50, 0, 0});
  EXPECT_EQ(Hits::below(0, 0), nullptr);
  EXPECT_EQ(Hits::below(50, 0), r.own);
  EXPECT_EQ(Hits::below(53, 0), r.solidChild);
  EXPECT_EQ(Hits::below(50, 3), r.sensor);
  EXPECT_EQ(Hits::below(47, 0), r.childBodyBox);
  auto near = Physics::overlapSphere({50, 0, 3}, 0.2f);
  EXPECT_EQ(near, std::vector<Collider*>{r.sensor});

  // A quarter turn about y: the children swing round with it.
  r.body->setRotation(Quat::angleAxis(90, Vec3::up()));
  EXPECT_EQ(Hits::below(53, 0), r.sensor);        // +z swung to +x
  EXPECT_EQ(Hits::below(50, -3), r.solidChild);   // +x swung to -z
  EXPECT_EQ(Hits::below(50, 3), r.childBodyBox);  // -x swung to +z
  EXPECT_EQ(Hits::below(50, 0), r.own);

  // And the step keeps the pose.
  r.w.fixedSteps(1);
  EXPECT_EQ(Hits::below(50, -3), r.solidChild);
  EXPECT_NEAR(r.childBody->transform().position().z, 3.0f, 1e-4f);
}

TEST(PhysicsPoseWrite, DynamicBodyWrittenTwiceBeforeAQueryIsFoundAtTheLastPose) {
  TestWorld w;
  auto* g = ground(w);
  auto* rb = dynamicBox(w, "Crate", {0, 0.5f, 0});
  w.fixedSteps(5);
  rb->setPosition({10, 0.5f, 0});
  rb->setPosition({-10, 0.5f, 0});
  EXPECT_EQ(Hits::below(10, 0), g);
  EXPECT_EQ(Hits::below(0, 0), g);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({-10, 5, 0}, Vec3::down(), hit, 10));
  EXPECT_EQ(hit.rigidbody, rb);
  // A body removed with its write still pending leaves nothing behind.
  rb->setPosition({20, 0.5f, 0});
  w.engine().destroyImmediate(&rb->object());
  EXPECT_FALSE(Physics::raycast({20, 5, 0}, Vec3::down(), hit, 4.9f));
  w.fixedSteps(1);
}

// A moved static collider is still read again on the step (and by syncTransforms), and a write
// to one body does not stand in for that.
TEST(PhysicsPoseWrite, StaticCollidersAreReadAgainOnTheStep) {
  TestWorld w;
  auto* wall = w.add<BoxCollider>("Wall");
  auto* rb = ball(w, "Ball", {0, 0, 30});
  rb->setUseGravity(false);
  w.fixedSteps(1);
  wall->transform().setPosition({5, 0, 0});
  w.fixedSteps(1);
  EXPECT_EQ(Hits::below(5, 0), wall);
  wall->transform().setPosition({-5, 0, 0});
  Physics::syncTransforms();
  EXPECT_EQ(Hits::below(-5, 0), wall);
  EXPECT_EQ(Hits::below(5, 0), nullptr);
}

// A body under a body that goes away hangs under the one above: writes there still carry it.
TEST(PhysicsPoseWrite, MiddleBodyLeavingHandsItsChildrenUp) {
  TestWorld w;
  auto* top = w.create("Top");
  top->addComponent<BoxCollider>();
  auto* topBody = top->addComponent<Rigidbody>();
  topBody->setIsKinematic(true);
  auto* mid = w.create("Mid", top);
  mid->transform().setLocalPosition({0, 0, 3});
  mid->addComponent<BoxCollider>();
  auto* midBody = mid->addComponent<Rigidbody>();
  midBody->setIsKinematic(true);
  auto* low = w.create("Low", mid);
  low->transform().setLocalPosition({0, 0, 3});
  auto* lowBox = low->addComponent<BoxCollider>();
  low->addComponent<Rigidbody>()->setIsKinematic(true);
  w.fixedSteps(1);
  midBody->setEnabled(false);
  w.fixedSteps(1);
  topBody->setPosition({40, 0, 0});
  EXPECT_EQ(Hits::below(40, 6), lowBox);
}

// Calls on the body right after a write act on the written pose, as if it had reached Bullet.
TEST(PhysicsPoseWrite, CallsOnTheBodyAfterAWriteComeAfterIt) {
  TestWorld w;
  ground(w);
  auto* crate = dynamicBox(w, "Crate", {0, 0.5f, 0});
  w.fixedSteps(200);
  ASSERT_TRUE(crate->isSleeping());
  crate->setPosition({0, 0.5f, 5});
  EXPECT_FALSE(crate->isSleeping());  // a teleport wakes it
  crate->setPosition({0, 0.5f, 8});
  crate->sleep();
  w.fixedSteps(1);
  EXPECT_TRUE(crate->isSleeping());  // put to sleep after the write, it stays asleep

  // A kinematic body teleported, then moved: the move starts where the teleport put it.
  auto* o = w.create("Lift");
  o->addComponent<BoxCollider>();
  auto* lift = o->addComponent<Rigidbody>();
  lift->setIsKinematic(true);
  o->transform().setPosition({20, 3, 0});
  w.fixedSteps(1);
  lift->setPosition({30, 3, 0});
  lift->movePosition({30, 4, 0});
  w.fixedSteps(1);
  EXPECT_TRUE(approxEqual(lift->transform().position(), {30, 4, 0}, 1e-4f));
  EXPECT_NEAR(lift->velocity().x, 0.0f, 1e-2f);
  EXPECT_NEAR(lift->velocity().y, 1.0f / 0.02f, 0.5f);
}
