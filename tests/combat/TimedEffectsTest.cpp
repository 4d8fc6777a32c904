/*
 * Steps timed visual effects through simulated time and checks when they start, stop, show their
 * objects and change size. The BaseFX tests call StartEffect and then watch the stop time, while
 * AreaVFX starts itself on its first frame and resizes its particle systems in physics steps.
 * Particle systems are silenced first, so any later activity comes from the effect under test.
 */
#include <gtest/gtest.h>

#include "combat/AreaVFX.h"
#include "combat/BaseComboVFX.h"
#include "combat/BaseFX.h"
#include "combat/BaseGameObjectsVFX.h"
#include "combat/TrailedComboVFX.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/testing/TestWorld.h"

namespace {

// Stopping the system and zeroing its rate leaves it empty, which lets a test count exactly the
// particles an effect bursts.
vg::ParticleSystem* quietSystem(vg::TestWorld& world, const char* name,
                                vg::SceneObject* parent = nullptr) {
  auto* ps = world.add<vg::ParticleSystem>(name, parent);
  ps->stop(true);
  ps->rateOverTime = 0.0f;
  return ps;
}

// Runs physics steps until game time reaches t.
void runUntil(vg::TestWorld& world, float t) {
  while (vg::Time::time() < t - 1e-4f) world.fixedSteps(1);
}

// Starts come at 0 s and 2 s with a duration of 5 s. Stacking adds the second run to the first
// end, 5 + 5 = 10, while the plain form restarts the time, 2 + 5 = 7.
TEST(BaseFX, StartsRunForTheirDurationAndAStackableStartAddsAWholeOne) {
  struct Case {
    bool stackable;
    float duration;
    float stopsAt;  // < 0: never
  };
  for (const Case c :
       {Case{true, 5, 10}, Case{false, 5, 7}, Case{true, 0, -1}, Case{false, 0, -1}}) {
    // The stop times are absolute, so each case needs a new world whose clock begins at zero.
    vg::TestWorld world;
    auto* fx = world.add<BaseFX>("FX");
    fx->EffectDuration = c.duration;
    fx->StackableDuration = c.stackable;
    fx->StartEffect();
    runUntil(world, 2.0f);
    EXPECT_TRUE(fx->IsActive());
    fx->StartEffect();
    if (c.stopsAt < 0) {
      runUntil(world, 30.0f);
      EXPECT_TRUE(fx->IsActive()) << "duration 0 never stops by itself";
      continue;
    }
    // The margin of 0.05 s on either side allows for the stop falling on a physics step.
    runUntil(world, c.stopsAt - 0.05f);
    EXPECT_TRUE(fx->IsActive()) << "stackable " << c.stackable;
    runUntil(world, c.stopsAt + 0.05f);
    EXPECT_FALSE(fx->IsActive()) << "stackable " << c.stackable;
    EXPECT_EQ(fx->TimeToStop(), 0.0f);
  }
}

TEST(BaseFX, TheObjectAndParticleFamiliesShowWhileRunning) {
  vg::TestWorld world;
  vg::SceneObject* aura = world.create("Aura");
  // Hidden beforehand, so that seeing it active proves the effect switched it on.
  aura->setActive(false);
  auto* objects = world.add<BaseGameObjectsVFX>("ObjectsFX");
  objects->GameObjects.emplace_back(aura);
  objects->EffectDuration = 1.0f;
  objects->StartEffect();
  EXPECT_TRUE(aura->activeSelf());
  world.seconds(1.1f);
  EXPECT_FALSE(objects->IsActive());
  EXPECT_FALSE(aura->activeSelf());

  auto* glow = quietSystem(world, "Glow");
  auto* burst = quietSystem(world, "Burst");
  auto* trail = world.add<vg::TrailRenderer>("Trail");
  trail->object().setActive(false);
  auto* combo = world.add<TrailedComboVFX>("ComboFX");
  combo->ParticleEffects.emplace_back(glow);
  combo->OneshotParticles.emplace_back(burst);
  combo->Trails.emplace_back(trail);
  // One start drives all three lists: looping systems play, one-shot systems emit a single burst,
  // and trail objects are activated.
  combo->StartEffect();
  EXPECT_TRUE(glow->isPlaying());
  EXPECT_EQ(burst->particleCount(), 1);
  EXPECT_TRUE(trail->object().activeSelf());
  // Ends the effect by hand, so stopping must clean up in the same way as running out of time.
  combo->StopEffect();
  EXPECT_FALSE(combo->IsActive());
  EXPECT_FALSE(glow->isPlaying());
  EXPECT_FALSE(trail->object().activeSelf());
}

struct Area {
  vg::TestWorld world;
  AreaVFX* fx = nullptr;
  vg::ParticleSystem* ps = nullptr;
  Area() {
    ps = quietSystem(world, "Smoke");
    fx = world.add<AreaVFX>("Area");
    // The effect is given the object, not the system, and reaches the particle system through it.
    fx->GameObjects.emplace_back(&ps->object());
  }
  vg::Vec3 scale() const { return ps->transform().localScale(); }
};

// Each axis is radius times multiplier, except that a multiplier of 0 leaves the scale at 1
// instead of flattening it. With (2, 0.5, 0) and radius 4 the result is (8, 2, 1).
TEST(AreaVFX, ScalesItsSystemsByTheRadiusAndAZeroMultiplierKeepsThatAxis) {
  struct Case {
    vg::Vec3 multiplier;
    float radius;
    vg::Vec3 scale;
  };
  for (const Case c : {Case{{0, 1, 0}, 3, {1, 3, 1}}, Case{{1, 1, 1}, 2, {2, 2, 2}},
                       Case{{2, 0.5f, 0}, 4, {8, 2, 1}}}) {
    Area a;
    a.fx->ScaleMultiplier = c.multiplier;
    // Equal limits leave no room to grow, so the scale can be compared exactly.
    a.fx->MinRadius = a.fx->MaxRadius = c.radius;
    a.world.frames(1);
    EXPECT_TRUE(a.fx->IsActive());
    EXPECT_TRUE(vg::approxEqual(a.scale(), c.scale)) << c.scale.x << "," << c.scale.y;
  }
}

// The limit is tested before growing and the radius is not clamped afterwards, so it ends above 2
// by at most one step's growth. Three seconds is ample for the one second needed.
TEST(AreaVFX, GrowsUntilTheStepAfterItsRadiusPassesTheMaximum) {
  Area a;
  a.fx->MinRadius = 1.0f;
  a.fx->MaxRadius = 2.0f;
  a.fx->GrowPerSecond = 1.0f;
  a.world.frames(1);
  a.world.seconds(3.0f);
  const float step = vg::Time::fixedDeltaTime();
  EXPECT_GT(a.fx->CurrentRadius(), 2.0f);
  EXPECT_LE(a.fx->CurrentRadius(), 2.0f + step + 1e-4f);
  EXPECT_NEAR(a.scale().x, a.fx->CurrentRadius(), 1e-5f);
}

TEST(AreaVFX, FollowsItsSampleColliderAndActivateGoesBackToTheStartRadius) {
  Area a;
  auto* sphere = a.world.add<vg::SphereCollider>("Range");
  sphere->radius = 1.5f;
  a.fx->SampleCollider = sphere;
  a.fx->GrowPerSecond = 10.0f;  // ignored with a sample
  a.world.frames(1);
  EXPECT_FLOAT_EQ(a.fx->CurrentRadius(), 1.5f);
  sphere->radius = 4.0f;
  a.world.fixedSteps(1);
  EXPECT_FLOAT_EQ(a.scale().y, 4.0f);
  // The collider's radius is 4 by now, yet activation returns to the 1.5 recorded at the start and
  // does not read the sample again.
  a.fx->ActivateFX();
  EXPECT_FLOAT_EQ(a.fx->CurrentRadius(), 1.5f);
  a.ps->play();
  a.fx->DeactivateFX();
  EXPECT_FALSE(a.ps->isPlaying());
}

}  // namespace
