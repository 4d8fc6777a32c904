// The first playable game, in the real loop: the gate is accepted, a new game
// starts, and the hero walks, jumps, falls off a height and swims in the
// harbour of the demo city, driven by keys as a player would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "controls_camera/CameraManager.h"
#include "controls_camera/CameraMode.h"
#include "controls_camera/Config.h"
#include "core/BaseProfile.h"
#include "core/GameplayUtils.h"
#include "core/PseudoDynamicObject.h"
#include "economy/StatsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptRunner.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"
#include "engine/render/Window.h"
#include "engine/ui/Text.h"
#include "engine/testing/TestWorld.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "player/PlayerDieManager.h"
#include "player/PlayerManager.h"
#include "tests/e2e/NewGame.h"
#include "tests/e2e/GameBinary.h"

namespace {

float horizontalDistance(vg::Vec3 a, vg::Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

struct HeroPlay : ::testing::Test {
  vg::TestWorld world;
  Player* hero = nullptr;

  vg::Input& input() { return world.engine().service<vg::Input>(); }

  void StartNewGame() { e2e::StartNewGame(world, hero); }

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

// An ordinary jump, standing, walking or sprinting: about a metre up, and
// the hero comes down on his feet, unhurt.
TEST_F(HeroPlay, AJumpRisesAboutAMetreAndLandsOnTheFeetUnhurt) {
  StartNewGame();
  AnimationController* anim = hero->GetAnimationController();
  float landing = 0.0f;
  auto original = anim->OnFallImpactCallback;
  anim->OnFallImpactCallback = [&](vg::Vec3 v) {
    landing = std::fabs(v.y);
    original(v);
  };
  const vg::Vec3 start = hero->transform().position();
  struct Case {
    const char* name;
    bool walk, sprint;
  };
  for (Case c : {Case{"standing", false, false}, Case{"walking", true, false},
                 Case{"sprinting", true, true}}) {
    SCOPED_TRACE(c.name);
    Teleport(start);
    world.seconds(0.5f);
    landing = 0.0f;
    if (c.walk) input().keyEvent(vg::Key::W, true);
    if (c.sprint) input().keyEvent(vg::Key::LeftShift, true);
    world.seconds(c.walk ? 0.8f : 0.2f);
    const float health = hero->Health.Current;
    const float groundY = hero->transform().position().y;
    float highest = groundY;
    bool knockedDown = false;
    input().keyEvent(vg::Key::Space, true);
    for (int i = 0; i < 150; ++i) {  // 2.5 s: up, down and standing again
      world.frames(1);
      if (i == 5) input().keyEvent(vg::Key::Space, false);
      highest = std::max(highest, hero->transform().position().y);
      knockedDown |= hero->CurrentRagdoll() != nullptr || !hero->object().activeSelf();
    }
    input().keyEvent(vg::Key::W, false);
    input().keyEvent(vg::Key::LeftShift, false);
    world.seconds(0.5f);
    EXPECT_GT(highest - groundY, 1.0f) << "too low a jump";
    EXPECT_LT(highest - groundY, 1.5f) << "too high a jump";
    EXPECT_GT(landing, 0.0f) << "no landing reported";
    EXPECT_LT(landing, Player::FallVelocityTreshhold);
    EXPECT_FALSE(knockedDown) << "the jump threw the hero down";
    EXPECT_EQ(hero->Health.Current, health);
    EXPECT_TRUE(hero->object().activeSelf());
    EXPECT_TRUE(anim->OnGround());
    EXPECT_NEAR(hero->transform().position().y, groundY, 0.3f);
  }
}

// A jump in front of a park bench climbs over it instead of leaping.
TEST_F(HeroPlay, AJumpAtABenchClimbsOntoIt) {
  StartNewGame();
  vg::SceneObject* bench = nullptr;
  for (PseudoDynamicObject* prop : world.engine().findObjectsOfType<PseudoDynamicObject>())
    if (prop->object().name() == "Bench") {
      bench = &prop->object();
      break;
    }
  ASSERT_NE(bench, nullptr);
  const vg::Transform& b = bench->transform();
  const float top = b.position().y + b.lossyScale().y * 0.5f;
  vg::Vec3 across = b.forward();  // the short way over the seat
  across.y = 0.0f;
  across = across.normalized();
  const vg::Vec3 in = b.position() - across * 1.0f;
  Teleport({in.x, top - 0.55f, in.z});
  const vg::Quat facing = vg::Quat::lookRotation(across);
  hero->transform().setRotation(facing);
  hero->MainRigidbody()->setRotation(facing);
  world.seconds(1.0f);
  AnimationController* anim = hero->GetAnimationController();
  ASSERT_TRUE(anim->OnGround());
  input().keyEvent(vg::Key::Space, true);
  bool climbed = false;
  for (int i = 0; i < 10 && !climbed; ++i) {
    world.frames(1);
    climbed = anim->CurAnimState() == AnimState::Obstacle;
  }
  input().keyEvent(vg::Key::Space, false);
  EXPECT_TRUE(climbed) << "the hero jumped instead of climbing; state "
                       << static_cast<int>(anim->CurAnimState());
  EXPECT_EQ(anim->CurrentObstacle().Type, ObstacleType::ObstacleLow);
  float highest = hero->transform().position().y;
  for (int i = 0; i < 120; ++i) {
    world.frames(1);
    highest = std::max(highest, hero->transform().position().y);
  }
  EXPECT_NEAR(highest, top + 0.1f, 0.15f) << "never up on the seat";
  EXPECT_GT(vg::dot(hero->transform().position() - in, across), 0.7f) << "not over the front edge";
  EXPECT_FALSE(hero->IsDead());
}

TEST_F(HeroPlay, AFallFromAHeightHurtsByTheLandingSpeedAndTheHeroGetsUpAgain) {
  StartNewGame();
  AnimationController* anim = hero->GetAnimationController();
  vg::Vec3 landing = vg::Vec3::zero();
  float afterLanding = -1.0f;
  auto original = anim->OnFallImpactCallback;
  anim->OnFallImpactCallback = [&](vg::Vec3 v) {
    landing = v;
    original(v);
    if (afterLanding < 0.0f) afterLanding = hero->Health.Current;
  };
  const float mass = hero->MainRigidbody()->mass;
  const vg::Vec3 above = hero->transform().position() + vg::Vec3{0.0f, 14.0f, 0.0f};
  Teleport(above);
  const float before = hero->Health.Current;
  world.seconds(2.5f);

  const float speed = std::fabs(landing.y);
  ASSERT_GT(speed, Player::FallVelocityTreshhold) << "no hard landing was reported";
  const float expected = (speed - 10.0f) * (speed - 10.0f) * mass / 75.0f;
  // The landing itself costs exactly the fall damage; the ragdoll it throws
  // the hero into may take knocks of its own on the ground afterwards.
  EXPECT_NEAR(before - afterLanding, expected, 1.0f + 0.05f * expected);
  EXPECT_LE(hero->Health.Current, afterLanding);
  EXPECT_FALSE(hero->IsDead());

  // The hard landing knocked the hero down; it stands up again by itself.
  EXPECT_NE(hero->CurrentRagdoll(), nullptr);
  for (int i = 0; i < 20 && !hero->object().activeSelf(); ++i) world.seconds(1.0f);
  EXPECT_TRUE(hero->object().activeSelf()) << "the hero never got up";
  world.seconds(1.0f);
  EXPECT_EQ(hero->CurrentRagdoll(), nullptr);
}

// Off the edge of the world the hero falls, and is put back on the nearest
// street point of the city, unhurt, with the sector net complaining little.
TEST_F(HeroPlay, AHeroWhoFallsOffTheEdgeOfTheWorldIsBackOnTheStreet) {
  StartNewGame();
  vg::SceneObject* points = world.engine().find("City/Points");
  ASSERT_NE(points, nullptr);
  const float health = hero->Health.Current;
  world.log().clear();
  Teleport({410.0f, 1.0f, 40.0f});  // past the east edge
  float lowest = 1.0f;
  for (int i = 0; i < 6 * 60; ++i) {
    world.frames(1);
    lowest = std::min(lowest, hero->transform().position().y);
  }
  EXPECT_LT(lowest, -10.0f) << "he never fell";
  const vg::Vec3 p = hero->transform().position();
  float nearest = 1e9f;
  for (const vg::Transform* point : points->transform().children())
    nearest = std::min(nearest, horizontalDistance(point->position(), p));
  EXPECT_LT(nearest, 2.0f) << "not at a street point: " << p.x << " " << p.y << " " << p.z;
  EXPECT_NEAR(p.y, 0.15f, 0.3f);
  EXPECT_TRUE(hero->GetAnimationController()->OnGround());
  EXPECT_EQ(hero->Health.Current, health);
  int sectorLines = 0;
  for (const vg::LogEntry& e : world.log().entries())
    if (e.message.find("Out of sector net") != std::string::npos) ++sectorLines;
  EXPECT_LE(sectorLines, 3);
}

// Knocked down at the edge, his ragdoll falls instead, is carried back to a
// street point with him, and he gets up there.
TEST_F(HeroPlay, AHeroKnockedDownOffTheEdgeGetsUpOnTheStreet) {
  StartNewGame();
  vg::SceneObject* points = world.engine().find("City/Points");
  ASSERT_NE(points, nullptr);
  Teleport({410.0f, 1.0f, 40.0f});
  hero->ReplaceOnRagdoll(true, false);
  ASSERT_NE(hero->CurrentRagdoll(), nullptr);
  for (int i = 0; i < 25 && !hero->object().activeSelf(); ++i) world.seconds(1.0f);
  ASSERT_TRUE(hero->object().activeSelf()) << "the hero never got up";
  world.seconds(1.0f);
  const vg::Vec3 p = hero->transform().position();
  float nearest = 1e9f;
  for (const vg::Transform* point : points->transform().children())
    nearest = std::min(nearest, horizontalDistance(point->position(), p));
  EXPECT_LT(nearest, 3.0f) << "not at a street point: " << p.x << " " << p.y << " " << p.z;
  EXPECT_NEAR(p.y, 0.15f, 0.4f);
  EXPECT_FALSE(hero->IsDead());
}

TEST_F(HeroPlay, InTheHarbourTheHeroSwimsAtTheSurfaceAndTiresWithoutDrowning) {
  StartNewGame();
  Teleport({0.0f, 0.5f, 345.0f});  // over the harbour, north of the quay
  world.seconds(3.0f);
  EXPECT_TRUE(hero->IsInWater);
  EXPECT_TRUE(hero->IsSwiming);
  const float surface = -0.8f;
  EXPECT_NEAR(hero->transform().position().y, surface + hero->SwimOffset, 0.3f);
  // Without input he treads water where he is.
  const vg::Vec3 treading = hero->transform().position();
  world.seconds(3.0f);
  vg::Vec3 drift = hero->transform().position() - treading;
  drift.y = 0.0f;
  EXPECT_LT(drift.length(), 0.5f) << "the swimmer drifts without input";
  const float stamina = hero->Stats()->stamina.Current;
  const float health = hero->Health.Current;
  Hold(vg::Key::W, 2.0f);
  EXPECT_LT(hero->Stats()->stamina.Current, stamina);
  EXPECT_FALSE(hero->IsDrowning);
  EXPECT_GE(hero->Health.Current, health);
}

TEST_F(HeroPlay, TheCameraOrbitsWithTheMouseAndTheTouchPadAndFollowsTheHerosModes) {
  StartNewGame();
  auto* cameras = Game::Character::CameraManager::Instance();
  ASSERT_NE(cameras, nullptr);
  auto yaw = [&] {
    const vg::Vec3 d = hero->transform().position() - cameras->ViewCamera()->transform().position();
    return std::atan2(d.x, d.z) * 57.29578f;
  };
  auto turned = [](float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
  };
  ASSERT_EQ(cameras->GetCurrentCameraMode()->Type(), Game::Character::Modes::Type::ThirdPerson);

  // The mouse orbits once the pointer is locked (Tab), and no longer after Escape.
  const float start = yaw();
  input().keyEvent(vg::Key::Tab, true);
  world.frames(2);
  input().keyEvent(vg::Key::Tab, false);
  for (int i = 0; i < 30; ++i) {
    input().mouseMotionEvent({12.0f, 0.0f});
    world.frames(1);
  }
  world.seconds(0.5f);
  const float afterMouse = yaw();
  EXPECT_GT(turned(start, afterMouse), 10.0f) << start << " -> " << afterMouse;
  input().keyEvent(vg::Key::Escape, true);
  world.frames(2);
  input().keyEvent(vg::Key::Escape, false);
  // The back key also pauses the game; pressed again it resumes.
  world.frames(1);
  EXPECT_TRUE(GameplayUtils::OnPause());
  input().keyEvent(vg::Key::Escape, true);
  world.frames(2);
  input().keyEvent(vg::Key::Escape, false);
  world.frames(1);
  EXPECT_FALSE(GameplayUtils::OnPause());

  // A finger dragged across the on-screen look pad orbits too.
  std::string error;
  char line[160];
  std::snprintf(line, sizeof line,
                "%.3f drag UI/Canvas/Game/Controls/Character/Foot/FootLook by 400 0 over 0.5\n",
                world.engine().clock().unscaledTime + 0.1);
  auto script = vg::InputScript::parse(line, error);
  ASSERT_TRUE(script) << error;
  auto& runner = world.engine().service<vg::InputScriptRunner>();
  runner.start(std::move(*script));
  world.seconds(1.2f);
  ASSERT_FALSE(runner.failed()) << runner.failure();
  EXPECT_GT(turned(afterMouse, yaw()), 10.0f) << afterMouse << " -> " << yaw();

  // Death hands the camera to its dead mode; resurrection brings the hero and the camera back.
  // (Without the death flow, which would bring him back at once at the hospital.)
  auto* dieManager = world.engine().findObjectOfType<PlayerDieManager>();
  ASSERT_NE(dieManager, nullptr);
  IPlayerDieManager::Unregister(dieManager);
  hero->OnHit(DamageType::Instant, nullptr, 100000.0f, hero->transform().position(), vg::Vec3::up(),
              0.0f);
  world.seconds(1.0f);
  ASSERT_TRUE(hero->IsDead());
  EXPECT_EQ(cameras->GetCurrentCameraMode()->Type(), Game::Character::Modes::Type::Dead);
  hero->Resurrect();
  IPlayerDieManager::Register(dieManager);
  world.seconds(1.0f);
  EXPECT_FALSE(hero->IsDead());
  EXPECT_EQ(cameras->GetCurrentCameraMode()->Type(), Game::Character::Modes::Type::ThirdPerson);
  EXPECT_LT((hero->transform().position() - cameras->ViewCamera()->transform().position()).length(),
            15.0f);
}

// The pitch keys turn the camera up and down as far as its configuration
// allows, and that is never a view straight down on the hero or up at the sky.
TEST_F(HeroPlay, ThePitchKeysStopAtTheConfiguredLimitsShortOfAStraightView) {
  StartNewGame();
  auto* cameras = Game::Character::CameraManager::Instance();
  ASSERT_NE(cameras, nullptr);
  Game::Character::Config::Config* config = cameras->GetCurrentCameraMode()->Configuration();
  ASSERT_NE(config, nullptr);
  auto downPitch = [&] {
    const vg::Vec3 f = cameras->ViewCamera()->transform().forward();
    return -std::asin(std::clamp(f.y, -1.0f, 1.0f)) * 57.29578f;
  };
  struct Case {
    vg::Key key;
    const char* limit;  // degrees of downward pitch
  };
  for (Case c : {Case{vg::Key::K, "RotationYMax"}, Case{vg::Key::I, "RotationYMin"}}) {
    SCOPED_TRACE(c.limit);
    const float limit = config->GetFloat(c.limit);
    EXPECT_LE(std::fabs(limit), 60.0f) << "the configuration allows a straight view";
    input().keyEvent(c.key, true);
    float extreme = downPitch();
    for (int i = 0; i < 120; ++i) {
      world.frames(1);
      const float p = downPitch();
      extreme = limit > 0 ? std::max(extreme, p) : std::min(extreme, p);
    }
    input().keyEvent(c.key, false);
    EXPECT_NEAR(extreme, limit, 1.0f);
    world.seconds(2.0f);  // back behind the hero
  }
}

TEST_F(HeroPlay, WithAWallBehindTheHeroTheCameraPullsInFrontOfIt) {
  StartNewGame();
  auto* cameras = Game::Character::CameraManager::Instance();
  ASSERT_NE(cameras, nullptr);
  const vg::Vec3 hero0 = hero->transform().position();
  const vg::Vec3 away = cameras->ViewCamera()->transform().position() - hero0;
  ASSERT_LT(away.z, -1.0f) << "the camera starts south of the hero";
  const float freeDistance = std::hypot(away.x, away.z);
  // A building's north face in the block east of the street, seen from the next road.
  vg::RaycastHit wall;
  ASSERT_TRUE(
      vg::Physics::raycast({25.0f, 3.0f, 95.0f}, vg::Vec3::back(), wall, 80.0f,
                           vg::layers::mask({"ComplexStaticObject", "SimpleStaticObject"})));
  // The hero stands 1.5 m north of it: the camera's usual place is inside the building.
  Teleport({wall.point.x, hero0.y + 0.2f, wall.point.z + 1.5f});
  world.seconds(2.0f);
  const vg::Vec3 cam = cameras->ViewCamera()->transform().position();
  const vg::Vec3 h = hero->transform().position();
  EXPECT_GT(cam.z, wall.point.z) << "the camera went into the building";
  EXPECT_LT(std::hypot(cam.x - h.x, cam.z - h.z), freeDistance - 1.0f);
}

// The same start in a real window (SDL's offscreen driver): the frame shows
// the hero in the street with its health and stamina bars above.
TEST(HeroWindow, TheGameFrameShowsTheHeroAndItsBars) {
  const e2e::WindowShot run = e2e::gameSceneShot("hero-window", 60);
  const std::string& shot = run.shot;
  if (run.noWindow) GTEST_SKIP() << "no window here: " << run.output;
  ASSERT_TRUE(run.ok) << run.output;
  const vg::Image& img = run.image;
  ASSERT_GT(img.width, 0);
  auto near = [](const uint8_t* px, int r, int g, int b) {
    return std::abs(px[0] - r) < 40 && std::abs(px[1] - g) < 40 && std::abs(px[2] - b) < 40;
  };
  int shirt = 0, healthBar = 0, staminaBar = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = img.width * 2 / 5; x < img.width * 3 / 5; ++x) {
      const uint8_t* px = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      if (y > img.height / 2 && near(px, 58, 110, 165)) ++shirt;
      if (y < img.height / 8 && near(px, 217, 51, 51)) ++healthBar;
      if (y < img.height / 8 && near(px, 242, 204, 51)) ++staminaBar;
    }
  EXPECT_GT(shirt, 200) << "no hero in the lower middle of " << shot;
  EXPECT_GT(healthBar, 1000) << shot;
  EXPECT_GT(staminaBar, 1000) << shot;
  std::filesystem::remove_all(run.dir);
}

// Death and resurrection in the real loop: the dead panel types its message
// while the hero already stands at the place his death chose.
TEST_F(HeroPlay, ADrownedHeroStandsAtTheNearestPortWithFullHealthAfterTheDeadPanel) {
  StartNewGame();
  vg::SceneObject* port = world.engine().find("City/Points/Port");
  vg::SceneObject* hud = world.engine().find("HUD");
  ASSERT_TRUE(port && hud);
  vg::Transform* panelAt = hud->transform().find("DeadPanel");
  vg::Transform* messageAt = hud->transform().find("DeadPanel/DeadMessage");
  ASSERT_TRUE(panelAt && messageAt);
  vg::SceneObject* panel = &panelAt->object();
  vg::SceneObject* message = &messageAt->object();
  Teleport({100.0f, 0.5f, 345.0f});  // over the harbour, nearer the east port
  world.seconds(1.0f);
  ASSERT_TRUE(hero->IsSwiming);
  hero->Stats()->stamina.Current = 0.0f;  // too tired to stay up
  const auto until = world.engine().clock().time + 30.0;
  while (!panel->activeSelf() && world.engine().clock().time < until) world.frames(1);
  ASSERT_TRUE(panel->activeSelf()) << "the hero never drowned";
  EXPECT_FALSE(hero->Dead);
  EXPECT_LT(horizontalDistance(hero->transform().position(), port->transform().position()), 0.5f);
  EXPECT_FLOAT_EQ(hero->Health.Current, hero->Health.Max);
  world.seconds(1.0f);
  auto* text = message->getComponent<vg::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(text->text.empty()) << "typing";
  world.seconds(4.0f);
  EXPECT_FALSE(panel->activeSelf());
  vg::Transform* hudPanel = hud->transform().find("HudPanel");
  ASSERT_NE(hudPanel, nullptr);
  EXPECT_TRUE(hudPanel->object().activeSelf()) << "the HUD returns";
  EXPECT_FALSE(hero->IsInWater) << "standing on the pier";
  EXPECT_FALSE(hero->Dead);
}

TEST_F(HeroPlay, AHeroKilledOnTheStreetStandsAtTheHospital) {
  StartNewGame();
  vg::SceneObject* hospital = world.engine().find("City/Points/Hospital");
  ASSERT_NE(hospital, nullptr);
  hero->OnHit(DamageType::Bullet, nullptr, 1.0e6f, vg::Vec3::zero(), vg::Vec3::zero(), 0.0f);
  EXPECT_FALSE(hero->Dead);
  world.seconds(5.0f);
  EXPECT_LT(horizontalDistance(hero->transform().position(), hospital->transform().position()), 1.0f);
  EXPECT_FLOAT_EQ(hero->Health.Current, hero->Health.Max);
  auto* mode = Game::Character::CameraManager::Instance()->GetCurrentCameraMode();
  ASSERT_NE(mode, nullptr);
  EXPECT_NE(mode->Type(), Game::Character::Modes::Type::Dead);
}

// The dead panel in a real window: dark over the city, the message in red.
TEST(WindowSmokeDeath, TheDeadPanelTypesItsMessageOverTheDarkenedCity) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  if (!world.engine().service<vg::Window>().open(640, 360, "death smoke"))
    GTEST_SKIP() << "no window or GL context here";
  auto& renderer = world.engine().service<vg::Renderer>();  // before the frames, so the UI reaches it
  ASSERT_TRUE(world.engine().scenes().loadScene("Game"));
  // Long frames: each one is drawn by the software rasteriser.
  world.seconds(1.0f, 0.1f);
  auto* hero = world.engine().findObjectOfType<Player>();
  ASSERT_NE(hero, nullptr);
  hero->OnHit(DamageType::Bullet, nullptr, 1.0e6f, vg::Vec3::zero(), vg::Vec3::zero(), 0.0f);
  world.seconds(2.4f, 0.1f);  // the whole message typed
  vg::Image img;
  ASSERT_TRUE(renderer.capture(img, 1));
  const std::string shot = (std::filesystem::temp_directory_path() / "vigil-dead-panel.png").string();
  vg::textures::writePng(img, shot);
  int dark = 0, red = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* px = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      if (px[0] < 40 && px[1] < 40 && px[2] < 40) ++dark;
      if (px[0] > 150 && px[1] < 60 && px[2] < 60) ++red;
    }
  const int all = img.width * img.height;
  EXPECT_GT(dark, all * 6 / 10) << shot;
  EXPECT_GT(red, 500) << "no message on " << shot;
}

}  // namespace
