/*
 * Builds the hero ragdoll from its template and checks it in two stages: first its structure, then
 * how it behaves under physics. Each main bone must carry a body with colliders and, except for
 * the hips, a joint to the expected parent. The bodies gathered on the way are then simulated for
 * six seconds and must end up still and low.
 */
#include <gtest/gtest.h>

#include <string>

#include "RagdollWorld.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"

namespace {

using ragdoll_test::RagdollWorld;

TEST(HeroRagdollTemplate, MainBonesAreJointedBodiesThatFallAndComeToRest) {
  RagdollWorld w;
  vg::SceneObject* prototype = w.world.engine().templates().get("HeroRagdoll");
  ASSERT_NE(prototype, nullptr);
  vg::SceneObject* ragdoll =
      w.world.engine().instantiate(*prototype, {0, 0.3f, 0}, vg::Quat::euler(0, 0, 10));
  vg::Transform& root = ragdoll->transform();
  EXPECT_NE(ragdoll->getComponent<vg::Animator>(), nullptr);
  // An Animator left running would keep posing the bones that physics is meant to move.
  EXPECT_FALSE(ragdoll->getComponent<vg::Animator>()->enabled());
  // Each main bone of the shared rig, and the body its joint hangs from.
  const std::pair<const char*, const char*> bones[] = {
      {"metarig/hips", nullptr},
      {"metarig/hips/spine/chest", "hips"},
      {"metarig/hips/spine/chest/neck/head", "chest"},
      {"metarig/hips/spine/chest/shoulder.L/upper_arm.L", "chest"},
      {"metarig/hips/spine/chest/shoulder.R/upper_arm.R", "chest"},
      {"metarig/hips/spine/chest/shoulder.L/upper_arm.L/forearm.L", "upper_arm.L"},
      {"metarig/hips/spine/chest/shoulder.R/upper_arm.R/forearm.R", "upper_arm.R"},
      {"metarig/hips/thigh.L", "hips"},
      {"metarig/hips/thigh.R", "hips"},
      {"metarig/hips/thigh.L/shin.L", "thigh.L"},
      {"metarig/hips/thigh.R/shin.R", "thigh.R"},
  };
  std::vector<vg::Rigidbody*> bodies;
  for (const auto& [path, parent] : bones) {
    SCOPED_TRACE(path);
    vg::Transform* t = root.find(path);
    ASSERT_NE(t, nullptr);
    auto* body = t->object().getComponent<vg::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->colliders().empty());
    bodies.push_back(body);
    auto* joint = t->object().getComponent<vg::Joint>();
    // The hips are the root of the chain, so a joint there would tie the ragdoll to something
    // outside it.
    if (!parent) {
      EXPECT_EQ(joint, nullptr);
      continue;
    }
    ASSERT_NE(joint, nullptr);
    ASSERT_TRUE(joint->connectedBody);
    EXPECT_EQ(joint->connectedBody->object().name(), parent);
  }
  // Equal counts mean that no bone outside the list carries a body.
  EXPECT_EQ(ragdoll->getComponentsInChildren<vg::Rigidbody>().size(), bodies.size());

  w.world.seconds(6.0f);
  // Every body is checked, since one limb still jittering or sunk through the floor would be
  // hidden by an average.
  for (vg::Rigidbody* body : bodies) {
    SCOPED_TRACE(body->object().name());
    EXPECT_LT(body->velocity().length(), 0.1f);
    const vg::Vec3 p = body->transform().position();
    EXPECT_GT(p.y, 0.0f);
    EXPECT_LT(p.y, 0.5f);  // lying, not standing
  }
  // Still in one piece.
  EXPECT_LT(vg::distance(root.find("metarig/hips")->position(),
                         root.find("metarig/hips/spine/chest/neck/head")->position()),
            0.8f);
}

}  // namespace
