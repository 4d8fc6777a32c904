#pragma once
// The start a new player goes through in the real loop: the privacy gate, the
// menu, New game and its question, then "Game" with the hero in it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "core/BaseProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptRunner.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "player/Player.h"

namespace e2e {

// Fails the calling test (ASSERT) when any step does not happen; hero is the
// Game scene's hero, left settling for settleSeconds on the street.
inline void StartNewGame(vg::TestWorld& world, Player*& hero, float settleSeconds = 1.0f) {
  vg::log::setLevel(vg::LogLevel::Warning);
  BaseProfile::StoreValue(true, "PerformanceDetected");
  auto& scenes = world.engine().scenes();
  ASSERT_TRUE(scenes.loadScene(scenes.firstScene()));
  std::string error;
  auto script = vg::InputScript::parse(
      "0.5 press UI/AcceptButton\n"
      "+0.5s press UI/MainPanel/NewGameButton\n"
      "+0.2s press UniversalYesNoPanel/Content/Box/YesButton\n",
      error);
  ASSERT_TRUE(script) << error;
  auto& runner = world.engine().service<vg::InputScriptRunner>();
  runner.start(std::move(*script));
  world.seconds(2.7f);
  ASSERT_FALSE(runner.failed()) << runner.failure();
  ASSERT_EQ(scenes.activeScene()->name(), "Game");
  hero = world.engine().findObjectOfType<Player>();
  ASSERT_NE(hero, nullptr);
  if (settleSeconds > 0.0f) world.seconds(settleSeconds);
}

// The city's navigation mesh builds on worker threads at load: frames run until it is in
// (a minute at most); ASSERTs it is.
inline void WaitForNavMesh(vg::TestWorld& world) {
  auto& nav = world.engine().service<vg::NavMesh>();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!nav.ready() && std::chrono::steady_clock::now() < until) world.frames(1);
  ASSERT_TRUE(nav.ready()) << "no navigation mesh";
}

// Sets the hero down at a point, at rest.
inline void SetHeroAt(Player& hero, vg::Vec3 at) {
  if (vg::Rigidbody* body = hero.MainRigidbody()) {
    body->setPosition(at);
    body->setVelocity(vg::Vec3::zero());
  }
  hero.transform().setPosition(at);
}

// The distance between two points seen from above.
inline float flatDistance(vg::Vec3 a, vg::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace e2e
