// The first playable game, in the real loop: the gate is accepted, a new game
// starts, and the hero walks, jumps, falls off a height and swims in the
// harbour of the demo city, driven by keys as a player would.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controls_camera/CameraManager.h"
#include "core/BaseProfile.h"
#include "economy/StatsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptRunner.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "player/PlayerManager.h"

namespace {

float horizontalDistance(vg::Vec3 a, vg::Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

struct HeroPlay : ::testing::Test {
  vg::TestWorld world;
  Player* hero = nullptr;

  vg::Input& input() { return world.engine().service<vg::Input>(); }

  // The start a new player goes through: gate, menu, new game.
  void StartNewGame() {
    vg::log::setLevel(vg::LogLevel::Warning);
    BaseProfile::StoreValue(true, "PerformanceDetected");
    auto& scenes = world.engine().scenes();
    ASSERT_TRUE(scenes.loadScene(scenes.firstScene()));
    std::string error;
    auto script = vg::InputScript::parse(
        "0.5 press UI/AcceptButton\n"
        "+0.5s press UI/MainPanel/NewGameButton\n",
        error);
    ASSERT_TRUE(script) << error;
    auto& runner = world.engine().service<vg::InputScriptRunner>();
    runner.start(std::move(*script));
    world.seconds(2.5f);
    ASSERT_FALSE(runner.failed()) << runner.failure();
    ASSERT_EQ(scenes.activeScene()->name(), "Game");
    hero = world.engine().findObjectOfType<Player>();
    ASSERT_NE(hero, nullptr);
    world.seconds(1.0f);  // settles on the street
  }

  void Hold(vg::Key key, float seconds) {
    input().keyEvent(key, true);
    world.seconds(seconds);
    input().keyEvent(key, false);
  }

  void Teleport(vg::Vec3 to) {
    vg::Rigidbody* body = hero->MainRigidbody();
    body->setPosition(to);
    body->setVelocity(vg::Vec3::zero());
    hero->transform().setPosition(to);
  }
};

TEST_F(HeroPlay, ANewGameStandsTheHeroInTheCityWithTheCameraBehindIt) {
  StartNewGame();
  EXPECT_EQ(vg::prefs().getInt("PrivacyPolicyAcceptedKey", 0), 1);
  EXPECT_EQ(PlayerManager::Instance()->Player(), hero);
  EXPECT_FALSE(hero->IsDead());
  EXPECT_GT(hero->Health.Current, 0.0f);
  EXPECT_EQ(hero->Health.Current, hero->Health.Max);
  ASSERT_NE(hero->Stats(), nullptr);
  EXPECT_GT(hero->Stats()->stamina.Max, 0.0f);
  EXPECT_TRUE(hero->GetAnimationController()->OnGround());
  // Standing on the street, not sunk into it nor hovering.
  EXPECT_NEAR(hero->transform().position().y, 0.0f, 0.2f);

  auto* cameras = Game::Character::CameraManager::Instance();
  ASSERT_NE(cameras, nullptr);
  vg::Vec3 cam = cameras->ViewCamera()->transform().position();
  vg::Vec3 toHero = hero->transform().position() - cam;
  EXPECT_LT(toHero.length(), 15.0f)
      << "camera " << cam.x << " " << cam.y << " " << cam.z << " hero "
      << hero->transform().position().x << " " << hero->transform().position().y << " "
      << hero->transform().position().z;
  EXPECT_GT(cam.y, hero->transform().position().y);
}

TEST_F(HeroPlay, TheHeroWalksJumpsAndSpendsStamina) {
  StartNewGame();
  const vg::Vec3 start = hero->transform().position();
  Hold(vg::Key::W, 5.0f);
  const vg::Vec3 walked = hero->transform().position();
  EXPECT_GT(horizontalDistance(start, walked), 5.0f) << "the hero did not walk";
  EXPECT_NEAR(walked.y, start.y, 0.3f);

  world.seconds(2.0f);  // stamina back to full after the walk
  CharacterStat& stamina = hero->Stats()->stamina;
  const float before = stamina.Current;
  const float groundY = hero->transform().position().y;
  float highest = groundY;
  input().keyEvent(vg::Key::Space, true);
  for (int i = 0; i < 30; ++i) {
    world.frames(1);
    highest = std::max(highest, hero->transform().position().y);
  }
  input().keyEvent(vg::Key::Space, false);
  EXPECT_GT(highest, groundY + 1.0f) << "the hero did not jump";
  EXPECT_LE(stamina.Current, before - hero->StaminaPerJump + 0.5f);
  world.seconds(3.0f);
  EXPECT_TRUE(hero->GetAnimationController()->OnGround());
}

TEST_F(HeroPlay, AFallFromAHeightHurtsByTheLandingSpeedAndTheHeroGetsUpAgain) {
  StartNewGame();
  AnimationController* anim = hero->GetAnimationController();
  vg::Vec3 landing = vg::Vec3::zero();
  auto original = anim->OnFallImpactCallback;
  anim->OnFallImpactCallback = [&](vg::Vec3 v) {
    landing = v;
    original(v);
  };
  const float mass = hero->MainRigidbody()->mass;
  const vg::Vec3 above = hero->transform().position() + vg::Vec3{0.0f, 14.0f, 0.0f};
  Teleport(above);
  const float before = hero->Health.Current;
  world.seconds(2.5f);

  const float speed = std::fabs(landing.y);
  ASSERT_GT(speed, Player::FallVelocityTreshhold) << "no hard landing was reported";
  const float expected = (speed - 10.0f) * (speed - 10.0f) * mass / 75.0f;
  EXPECT_NEAR(before - hero->Health.Current, expected, 1.0f + 0.05f * expected);
  EXPECT_FALSE(hero->IsDead());

  // The hard landing knocked the hero down; it stands up again by itself.
  EXPECT_NE(hero->CurrentRagdoll(), nullptr);
  for (int i = 0; i < 20 && !hero->object().activeSelf(); ++i) world.seconds(1.0f);
  EXPECT_TRUE(hero->object().activeSelf()) << "the hero never got up";
  world.seconds(1.0f);
  EXPECT_EQ(hero->CurrentRagdoll(), nullptr);
}

TEST_F(HeroPlay, InTheHarbourTheHeroSwimsAtTheSurfaceAndTiresWithoutDrowning) {
  StartNewGame();
  Teleport({0.0f, 0.5f, 345.0f});  // over the harbour, north of the quay
  world.seconds(3.0f);
  EXPECT_TRUE(hero->IsInWater);
  EXPECT_TRUE(hero->IsSwiming);
  const float surface = -0.8f;
  EXPECT_NEAR(hero->transform().position().y, surface + hero->SwimOffset, 0.3f);
  const float stamina = hero->Stats()->stamina.Current;
  const float health = hero->Health.Current;
  Hold(vg::Key::W, 2.0f);
  EXPECT_LT(hero->Stats()->stamina.Current, stamina);
  EXPECT_FALSE(hero->IsDrowning);
  EXPECT_GE(hero->Health.Current, health);
}

}  // namespace
