/*
 * Runs joints in a small simulated world and checks where bodies end up after a number of fixed
 * steps. A joint is added to a body's object and set up before stepping, and breaking or limits
 * show only once steps have run. The ragdoll case builds bodies and joints from bone paths under a
 * root, then lets them fall.
 */
#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Ragdoll.h"

using namespace vg;
using namespace physics_test;

TEST(PhysicsJoint, FixedJointHoldsToTheWorldUntilItBreaks) {
  TestWorld w;
  auto* rb = dynamicBox(w, "Sign", {0, 5, 0}, {1, 1, 1}, 10.0f);
  auto* j = rb->object().addComponent<FixedJoint>();
  j->breakForce = 500.0f;
  w.fixedSteps(50);
  EXPECT_NEAR(rb->transform().position().y, 5.0f, 0.02f);
  // Cancelling an impulse of 2000 within one 0.02 s step takes about 100000 N, far over the 500
  // limit, so the joint has to give way.
  rb->addForce({0, -2000, 0}, ForceMode::Impulse);
  w.fixedSteps(2);
  EXPECT_EQ(rb->object().getComponent<FixedJoint>(), nullptr);  // broken and removed
  w.fixedSteps(30);
  EXPECT_LT(rb->transform().position().y, 3.0f);
}

TEST(PhysicsJoint, HingeSwingsFreelyAndStopsAtItsLimits) {
  auto finalAngle = [](bool limits) {
    TestWorld w;
    auto* frame = dynamicBox(w, "Frame", {0, 0, 0});
    frame->setIsKinematic(true);
    auto* door = dynamicBox(w, "Door", {1, 0, 0}, {2, 2, 0.1f});
    door->setUseGravity(false);
    auto* h = door->object().addComponent<HingeJoint>();
    h->setConnectedBody(frame);
    // Local to the door, whose centre is at x = 1, so the hinge sits at the world origin, on the
    // door's edge.
    h->anchor = {-1, 0, 0};
    h->axis = Vec3::up();
    h->useLimits = limits;
    h->limits = {-30, 30};
    // The door spans x = 0 to 2 and overlaps the frame at the origin; contact between them would
    // disturb the swing.
    Physics::ignoreCollision(*door->colliders()[0], *frame->colliders()[0]);
    w.fixedSteps(2);
    // Pushes the free edge, 2 units from the hinge, for a strong turn about y.
    door->addForceAtPosition({0, 0, 50}, {2, 0, 0}, ForceMode::Impulse);
    w.fixedSteps(40);
    // The hinge keeps the anchor in place whatever the swing.
    EXPECT_TRUE(approxEqual(h->worldAnchor(), {0, 0, 0}, 0.05f));
    return std::fabs(h->angle());
  };
  EXPECT_GT(finalAngle(false), 45.0f);
  // Four degrees of slack over the 30 degree limit, since the solver may overshoot a little.
  EXPECT_LT(finalAngle(true), 34.0f);
}

TEST(PhysicsJoint, RagdollFallsApartAndSettles) {
  TestWorld w;
  ground(w);
  auto* root = w.create("Rig");
  root->transform().setPosition({0, 1.0f, 0});
  auto* hips = w.create("hips", root);
  auto* spine = w.create("spine", hips);
  spine->transform().setLocalPosition({0, 0.4f, 0});
  auto* head = w.create("head", spine);
  head->transform().setLocalPosition({0, 0.5f, 0});
  auto* leg = w.create("leg", hips);
  leg->transform().setLocalPosition({0.15f, -0.45f, 0});
  std::vector<RagdollBone> bones(4);
  bones[0].path = "hips";
  bones[0].shape = RagdollBone::Shape::Box;
  bones[0].size = {0.35f, 0.25f, 0.2f};
  bones[1].path = "hips/spine";
  bones[1].length = 0.45f;
  bones[1].radius = 0.12f;
  bones[1].center = {0, 0.2f, 0};
  bones[2].path = "hips/spine/head";
  bones[2].shape = RagdollBone::Shape::Sphere;
  bones[2].radius = 0.12f;
  bones[3].path = "hips/leg";
  bones[3].length = 0.8f;
  bones[3].center = {0, -0.3f, 0};
  Ragdoll r = Ragdoll::build(root->transform(), bones);
  ASSERT_EQ(r.bodies.size(), 4u);
  for (auto* b : r.bodies) ASSERT_NE(b, nullptr);
  EXPECT_NE(head->getComponent<CharacterJoint>(), nullptr);
  // The hips have no bone above them, so there is nothing to join them to.
  EXPECT_EQ(hips->getComponent<CharacterJoint>(), nullptr);
  r.bodies[2]->addForce({3, 0, 0}, ForceMode::VelocityChange);  // a push so it topples
  w.fixedSteps(300);
  for (auto* b : r.bodies) {
    EXPECT_LT(b->velocity().length(), 0.1f) << b->object().name();
    EXPECT_GT(b->transform().position().y, 0.0f);
    // The bones start between 0.55 (leg) and 1.9 (head), so being under 0.5 means the whole figure
    // has come down.
    EXPECT_LT(b->transform().position().y, 0.5f);
  }
  // Joints keep the head near the spine.
  EXPECT_LT(distance(head->transform().position(), spine->transform().position()), 0.7f);
}
