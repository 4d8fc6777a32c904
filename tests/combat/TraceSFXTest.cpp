#include <gtest/gtest.h>

#include "combat/TraceSFX.h"
#include "combat/WeaponManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestWorld.h"

namespace {

// Without an emitter of its own, the weapon manager places the scene's trace
// emitter at the muzzle, facing the shot, and bursts its particle systems.
TEST(TraceSFX, TheSceneTraceBurstsWhereTheWeaponManagerPlacesIt) {
  vg::TestWorld world;
  vg::SceneObject* trace = world.create("BulletTrace");
  auto* particles = world.create("Trace", trace)->addComponent<vg::ParticleSystem>();
  particles->playOnAwake = false;
  auto* sfx = trace->addComponent<TraceSFX>();
  auto* manager = world.add<WeaponManager>("WeaponManager");
  vg::SceneObject* muzzle = world.create("Muzzle");
  muzzle->transform().setPosition({3, 1, 2});
  world.frames(1);
  ASSERT_EQ(TraceSFX::Instance(), sfx);
  ASSERT_EQ(sfx->emmiters.size(), 1u);
  manager->StartTraceSfx(muzzle->transform(), {1, 0, 0}, 20.0f);
  EXPECT_TRUE(vg::approxEqual(trace->transform().position(), {3, 1, 2}));
  EXPECT_TRUE(vg::approxEqual(trace->transform().forward(), {1, 0, 0}, 1e-4f));
  EXPECT_EQ(particles->particleCount(), 1);
}

}  // namespace
