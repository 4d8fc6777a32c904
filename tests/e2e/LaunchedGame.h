#pragma once
// A test that launches the game on its own data folder as a player does (first scene, stored
// progress kept between launches), plays scripted input and quits.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/BaseProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptRunner.h"
#include "engine/testing/TestWorld.h"
#include "player/Player.h"
#include "GameBinary.h"

namespace e2e {

struct LaunchedGameTest : DataDirTest {
  std::unique_ptr<vg::TestWorld> world;

  void Launch() {
    vg::EngineConfig config = vg::TestWorld::defaultConfig();
    config.memoryPrefs = false;
    config.dataDir = dir;
    world = std::make_unique<vg::TestWorld>(config);
    vg::log::setLevel(vg::LogLevel::Warning);
    BaseProfile::StoreValue(true, "PerformanceDetected");
    auto& scenes = world->engine().scenes();
    ASSERT_TRUE(scenes.loadScene(scenes.firstScene()));
  }
  void Quit() {
    world->engine().sendApplicationQuit();
    world.reset();
  }
  void Play(const std::string& script, float seconds) {
    std::string error;
    auto parsed = vg::InputScript::parse(script, error);
    ASSERT_TRUE(parsed) << error;
    auto& runner = world->engine().service<vg::InputScriptRunner>();
    runner.start(std::move(*parsed));
    world->seconds(seconds);
    ASSERT_FALSE(runner.failed()) << runner.failure();
  }
  // Launches, then starts a new game from the menu, answering its question yes.
  void LaunchANewGame() {
    Launch();
    Play(
        "0.5 press UI/AcceptButton\n"
        "+0.5s press UI/MainPanel/NewGameButton\n"
        "+0.2s press UniversalYesNoPanel/Content/Box/YesButton\n",
        2.7f);
    ASSERT_EQ(Scene(), "Game");
  }
  std::string Scene() { return world->engine().scenes().activeScene()->name(); }
  Player* Hero() { return world->engine().findObjectOfType<Player>(); }
};

}  // namespace e2e
