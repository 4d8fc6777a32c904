#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RagdollWorld.h"
#include "npc/RagdollDrowning.h"

namespace {

using ragdoll_test::RagdollWorld;

// No ground: the water alone holds the ragdoll up. With the whole body
// hanging from them the hips settle a little under the surface.
TEST(RagdollDrowning, HipsFloatNearTheWaterSurfaceAndBarelyDrift) {
  for (float start : {-1.0f, 1.0f}) {  // hips height over the surface
    SCOPED_TRACE(start);
    RagdollWorld w(false);
    const float water = 2.0f;
    vg::SceneObject* ragdoll =
        w.world.engine().instantiate(*w.world.engine().templates().get("HeroRagdoll"),
                                     {0, water + start - 0.95f, 0}, vg::Quat::identity());
    vg::Transform* hips = ragdoll->transform().find("metarig/hips");
    auto* body = hips->object().getComponent<vg::Rigidbody>();
    w.world.frames(1);
    body->setVelocity({3, -2, 3});
    auto* drowning = ragdoll->addComponent<RagdollDrowning>();
    drowning->Init(*hips, water);
    EXPECT_EQ(body->velocity().length(), 0.0f);

    float lowest = 1e9f, highest = -1e9f, fastest = 0.0f;
    for (int frame = 0; frame < 8 * 60; ++frame) {
      w.world.frames(1);
      const vg::Vec3 v = body->velocity();
      fastest = std::max({fastest, std::fabs(v.x), std::fabs(v.z)});
      if (frame < 6 * 60) continue;
      lowest = std::min(lowest, hips->position().y);
      highest = std::max(highest, hips->position().y);
    }
    EXPECT_GT(lowest, water - 0.9f);
    EXPECT_LT(highest, water + 0.1f);
    // Each step clamps the drift to 0.5 m/s; the limbs tug a little on top.
    EXPECT_LT(fastest, 0.8f);
    EXPECT_LT(std::hypot(hips->position().x, hips->position().z), 1.0f);
  }
}

// A pooled ragdoll out of sight leaves for its pool; when the pool has already gone (the scene
// ending) it just stops floating.
TEST(RagdollDrowning, APooledRagdollWhosePoolIsGoneJustStops) {
  RagdollWorld w(false);
  vg::SceneObject* ragdoll =
      w.pool->GetFromPool(*w.world.engine().templates().get("HeroRagdoll"), {0, 1, 0},
                          vg::Quat::identity());
  ASSERT_NE(ragdoll, nullptr);
  vg::Transform* hips = ragdoll->transform().find("metarig/hips");
  auto* drowning = ragdoll->addComponent<RagdollDrowning>();
  drowning->Init(*hips, 2.0f);
  w.world.engine().destroyImmediate(&w.pool->object());
  ASSERT_FALSE(PoolManager::Exists());
  EXPECT_NO_THROW(w.world.frames(3));
  EXPECT_TRUE(ragdoll->activeSelf());
}

}  // namespace
