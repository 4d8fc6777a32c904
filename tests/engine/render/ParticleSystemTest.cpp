/*
 * Drives one particle system and checks how many particles live, where they go and when emission
 * ends. Several tests call simulate() with their own steps, which gives exact times; the pause
 * tests run whole world frames instead, because there the time scale matters. The fixture fixes
 * the seed and turns gravity off, so a test that wants falling particles has to turn it on.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/testing/TestWorld.h"

namespace {

struct ParticleFixture : ::testing::Test {
  vg::TestWorld world;
  vg::ParticleSystem* ps = nullptr;
  void SetUp() override {
    auto* o = world.create("Fx");
    // Set up before it wakes: no automatic play.
    o->setActive(false);
    ps = o->addComponent<vg::ParticleSystem>();
    ps->playOnAwake = false;
    ps->randomSeed = 7;
    ps->gravityModifier = 0.0f;
    o->setActive(true);
  }
};

TEST_F(ParticleFixture, EmitSpawnsAtOnceWithinTheCap) {
  ps->maxParticles = 50;
  ps->emit(30);
  EXPECT_EQ(ps->particleCount(), 30);
  ps->emit(30);
  // Of the second 30 only 20 fit under the cap of 50.
  EXPECT_EQ(ps->particleCount(), 50);
  // emit() spawns directly and does not start the system playing.
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleFixture, QualityBudgetCapsTheCount) {
  vg::QualitySettings::get().setQualityLevel(0);  // the cheapest preset's budget
  // The system's own cap is raised out of the way, so that the preset's budget is what limits the
  // count.
  ps->maxParticles = 10000;
  ps->emit(10000);
  EXPECT_EQ(ps->particleCount(), vg::QualitySettings::levels()[0].particleBudget);
}

TEST_F(ParticleFixture, ParticlesDieAtTheEndOfTheirLifetime) {
  ps->startLifetime = 1.0f;
  ps->emit(5);
  ps->simulate(0.9f);
  EXPECT_EQ(ps->particleCount(), 5);
  // The age is now 0.9 + 0.2 = 1.1, past the lifetime of 1.
  ps->simulate(0.2f);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleFixture, RateEmissionCountsAcrossSteps) {
  ps->rateOverTime = 10.0f;
  ps->startLifetime = 100.0f;
  ps->play();
  // Twenty steps of 0.05 s make one second. Each step is worth half a particle, so the fraction
  // must be carried over; dropping it would leave the count at zero.
  for (int i = 0; i < 20; ++i) ps->simulate(0.05f);
  EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleFixture, OneShotSystemsStopEmittingAfterTheirDuration) {
  ps->looping = false;
  ps->duration = 1.0f;
  ps->rateOverTime = 10.0f;
  ps->startLifetime = 100.0f;
  ps->play();
  // Four seconds pass, but only the first one emits: 1 s at 10 per second. The long lifetime keeps
  // those ten countable.
  for (int i = 0; i < 40; ++i) ps->simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_FALSE(ps->isEmitting());
}

TEST_F(ParticleFixture, EmissionSwitchAndStopKeepLiveParticles) {
  ps->rateOverTime = 100.0f;
  ps->startLifetime = 100.0f;
  ps->play();
  ps->simulate(0.1f);
  const int n = ps->particleCount();
  // Turning emission off stops new particles while the system goes on simulating those it has.
  ps->emissionEnabled = false;
  ps->simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), n);
  ps->stop();
  EXPECT_EQ(ps->particleCount(), n);
  EXPECT_TRUE(ps->isAlive());
  // A plain stop() lets live particles finish; passing true removes them at once, and the system
  // then no longer counts as alive.
  ps->stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleFixture, ParticlesMoveAlongTheObjectsForwardAndFall) {
  ps->shape = vg::ParticleShape::Cone;
  // With no angle and no radius the particle starts exactly at the object and flies exactly
  // forward, so 2 units per second for 1 s can be compared as a position.
  ps->shapeAngle = 0.0f;
  ps->shapeRadius = 0.0f;
  ps->startSpeed = 2.0f;
  ps->transform().setRotation(vg::Quat::euler(0, 90, 0));  // forward = +x
  ps->emit(1);
  ps->simulate(1.0f);
  EXPECT_TRUE(vg::approxEqual(ps->particles()[0].position, {2, 0, 0}, 1e-4f));
  ps->gravityModifier = 1.0f;
  ps->simulate(1.0f);
  // With gravity near 9.8, passing -9 in a single 1 s step needs the velocity to be updated before
  // the position; the exact fall would be about 4.9.
  EXPECT_LT(ps->particles()[0].position.y, -9.0f);
}

TEST_F(ParticleFixture, UnscaledSystemsRunWhileTheGameIsPaused) {
  ps->startLifetime = 1.0f;
  ps->useUnscaledTime = true;
  ps->emit(3);
  vg::Time::setTimeScale(0.0f);
  // Ninety frames make 1.5 s of real time, longer than the lifetime of 1 s.
  world.frames(90, 1.0f / 60.0f);
  EXPECT_EQ(ps->particleCount(), 0);
  vg::Time::setTimeScale(1.0f);
}

TEST_F(ParticleFixture, ScaledSystemsFreezeWhileTheGameIsPaused) {
  ps->startLifetime = 1.0f;
  ps->emit(3);
  vg::Time::setTimeScale(0.0f);
  world.frames(90, 1.0f / 60.0f);
  EXPECT_EQ(ps->particleCount(), 3);
  // The time scale is global, so it is put back to normal before the next test.
  vg::Time::setTimeScale(1.0f);
}

TEST_F(ParticleFixture, SameSeedSameParticles) {
  ps->shape = vg::ParticleShape::Sphere;
  ps->emit(4);
  auto* other = world.create("Other")->addComponent<vg::ParticleSystem>();
  other->playOnAwake = false;
  other->randomSeed = 7;
  other->shape = vg::ParticleShape::Sphere;
  // Unlike the fixture's system, this one is added to an active object and may have started before
  // playOnAwake was cleared. Clearing it makes indexes 0 to 3 the particles emitted next.
  other->stop(true);
  other->emit(4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ps->particles()[i].position, other->particles()[i].position);
}

}  // namespace
