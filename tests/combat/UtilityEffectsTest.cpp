/*
 * Covers small scene helpers that switch objects off or on after a delay, age particles while the
 * game is paused, fade a blood overlay and play particles on demand. Each test builds its own
 * world and compares the state just before and just after the moment of change.
 */
#include <gtest/gtest.h>

#include "combat/BloodScreenSplash.h"
#include "combat/DelayedDisableObject.h"
#include "combat/FutureCarsEffects.h"
#include "combat/TriggerableVFX.h"
#include "combat/TurnOffIn10sec.h"
#include "combat/UnscaledTimeParticle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UiImage.h"

namespace {

TEST(UtilityEffects, TurnOffRunsItsFullDelayAgainAfterEachEnable) {
  vg::TestWorld world;
  auto* off = world.add<TurnOffIn10sec>("Flash");
  // The second round starts from the re-enable at the end of the first. A timer left over from
  // before would end it early or not at all.
  for (int round = 0; round < 2; ++round) {
    world.seconds(4.9f);
    EXPECT_TRUE(off->object().activeSelf()) << round;
    world.seconds(0.2f);
    EXPECT_FALSE(off->object().activeSelf()) << round;
    off->object().setActive(true);
  }
}

TEST(UtilityEffects, DelayedDisableAndFutureCarsWaitTheirSeconds) {
  vg::TestWorld world;
  vg::SceneObject* glow = world.create("Glow");
  glow->setActive(false);
  auto* later = world.create("Car");
  // Kept inactive while its fields are set, so the wait begins with the configured second when the
  // car is enabled.
  later->setActive(false);
  auto* future = later->addComponent<FutureCarsEffects>();
  future->Effects = glow;
  future->WaitForSeconds = 1.0f;
  auto* disable = world.add<DelayedDisableObject>("Spark");
  disable->Delay = 0.5f;
  // Switching it off and on restarts the wait after Delay was changed to 0.5.
  disable->object().setActive(false);
  disable->object().setActive(true);
  later->setActive(true);
  world.seconds(0.4f);
  EXPECT_TRUE(disable->object().activeSelf());
  EXPECT_FALSE(glow->activeSelf());
  // At 1.1 s both waits, 0.5 and 1.0, have passed.
  world.seconds(0.7f);
  EXPECT_FALSE(disable->object().activeSelf());
  EXPECT_TRUE(glow->activeSelf());
  // Disabling the car hides its effects at once, without a delay.
  later->setActive(false);
  EXPECT_FALSE(glow->activeSelf());
}

TEST(UtilityEffects, UnscaledParticlesMoveOnlyBelowAScaleOfOneHundredth) {
  for (const float scale : {0.0f, 0.005f, 0.01f}) {
    vg::TestWorld world;
    auto* ps = world.add<vg::ParticleSystem>("Smoke");
    ps->object().addComponent<UnscaledTimeParticle>();
    ps->stop(true);
    // Exactly one particle exists, so front() refers to the same one before and after.
    ps->emit(1);
    vg::Time::setTimeScale(scale);
    const float age = ps->particles().front().age;
    world.frames(10);
    // At a scale of 0.01, scaled time could add 0.1 over ten frames only if each lasted a second,
    // so passing this margin means unscaled time was used.
    const bool advanced = ps->particles().front().age > age + 0.1f;
    EXPECT_EQ(advanced, scale < 0.01f) << scale;
    // The scale is global and must not leak into the next world.
    vg::Time::setTimeScale(1.0f);
  }
}

TEST(UtilityEffects, TheBloodOverlayShowsHalfAlphaAfterAHitAndFadesOverASecond) {
  vg::TestWorld world;
  auto* overlay = world.add<vg::UiImage>("Blood");
  overlay->color = {1, 0, 0, 1};
  auto* splash = overlay->object().addComponent<BloodScreenSplash>();
  world.frames(2);
  EXPECT_FLOAT_EQ(overlay->color.a, 0.0f);  // never hit
  splash->Hit();
  world.frames(1);
  // Alpha is half of the time left: 0.5 right after the hit, 0.25 half a second later. It stops at
  // 0, although the timeout itself runs on below zero.
  EXPECT_NEAR(overlay->color.a, 0.5f, 1e-4f);
  world.seconds(0.5f);
  EXPECT_NEAR(overlay->color.a, 0.25f, 0.02f);
  EXPECT_FLOAT_EQ(overlay->color.r, 1.0f);
  world.seconds(0.6f);
  EXPECT_FLOAT_EQ(overlay->color.a, 0.0f);
  EXPECT_LT(splash->Timeout(), 0.0f);
}

TEST(UtilityEffects, TriggerableParticlesStopAtStartAndPlayOnDemand) {
  vg::TestWorld world;
  auto* ps = world.add<vg::ParticleSystem>("Trail");
  auto* vfx = world.add<TriggerableVFX>("FlyFX");
  vfx->ParticleSystems.emplace_back(ps);
  // Playing before the first frame gives the start-up stop something to end.
  ps->play();
  world.frames(1);
  EXPECT_FALSE(ps->isPlaying());
  vfx->StartVFX();
  EXPECT_TRUE(ps->isPlaying());
  vfx->StopVFX();
  EXPECT_FALSE(ps->isPlaying());
}

}  // namespace
