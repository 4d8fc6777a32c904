// Particles bound to the default hero's flight, in the packaged "Game" scene.
#include <gtest/gtest.h>

#include "combat/VFXTriggerableOnFly.h"
#include "core/BaseProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestWorld.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "player/PlayerManager.h"

namespace {

// Drives the effect by invoking the hero's flight events directly, so no real flight is needed and
// each reaction can be checked right after its event.
TEST(FlyEffect, PlaysFromTakeOffToLandingAndStopsWhenTheHeroIsSwitchedOff) {
  vg::log::setLevel(vg::LogLevel::Warning);
  vg::TestWorld world;
  BaseProfile::StoreValue(true, "PerformanceDetected");
  ASSERT_TRUE(world.engine().scenes().loadScene("Game"));
  world.frames(2);
  PlayerManager* players = PlayerManager::Instance();
  ASSERT_TRUE(players && players->DefaulAnimationController() && players->DefaulPlayer());

  vg::Scene& game = *world.engine().scenes().activeScene();
  auto* trail = game.createObject("FlyTrail")->addComponent<vg::ParticleSystem>();
  auto* fx = game.createObject("FlyFX")->addComponent<VFXTriggerableOnFly>();
  fx->ParticleSystems.emplace_back(trail);
  // Started before the first frame the effect lives through, so the check below can tell whether
  // the effect's own start touches the particles.
  trail->play();
  world.frames(1);
  EXPECT_TRUE(trail->isPlaying()) << "its start does not stop the particles first";
  AnimationController& anim = *players->DefaulAnimationController();
  anim.StopSuperFlyEvent.invoke();
  EXPECT_FALSE(trail->isPlaying());
  anim.StartSuperFlyEvent.invoke();
  EXPECT_TRUE(trail->isPlaying());
  // The trail is playing again at this point, so the stop has to come from the hero being switched
  // off.
  players->DefaulPlayer()->PlayerDisableEvent.invoke();
  EXPECT_FALSE(trail->isPlaying());

  // The particles and the controller outlive the effect, so a handler left behind would still stop
  // the trail.
  world.engine().destroyImmediate(&fx->object());
  trail->play();
  anim.StopSuperFlyEvent.invoke();  // unsubscribed with its destruction
  EXPECT_TRUE(trail->isPlaying());
}

}  // namespace
