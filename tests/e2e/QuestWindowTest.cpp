// The first mission in a real window (SDL's offscreen driver): a new game;
// the hero walks up the sidewalk into the start point ahead of him, and the
// arrow over his head turns to the next point, which glows further up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameBinary.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "core/BaseProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"
#include "engine/render/Window.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "player/Player.h"
#include "quests/GameEventManager.h"
#include "quests/QwestProfile.h"
#include "quests/QwestTimerManager.h"
#include "tests/e2e/FrameShot.h"

namespace {

// The quest arrow's orange, on its lit and its shaded faces.
bool ArrowOrange(const uint8_t* px) {
  auto near = [px](int r, int g, int b) {
    return std::abs(px[0] - r) < 30 && std::abs(px[1] - g) < 30 && std::abs(px[2] - b) < 40;
  };
  return near(255, 140, 13) || near(255, 191, 26);
}

TEST(WindowSmokeQuests, TheFirstMissionsArrowPointsUpTheSidewalk) {
  const std::string dir = e2e::freshDataDir("quest-window");
  {
    vg::EngineConfig config;
    config.dataDir = dir;
    vg::Engine engine(config);
    BaseProfile::StoreValue(true, "PerformanceDetected");
  }
  const std::string shot = dir + "/steps.png";
  const std::string script = dir + "/steps.txt";
  // Straight ahead up the sidewalk: the start point is 34 m away. He keeps walking until the
  // quest's arrow shows (a slow frame rate shortens the walk), then stops for the shot.
  std::ofstream(script) << "1.0 key down W\n"
                           "+8.5s expect object QwestArrow/Model\n"
                           "+0.2s key up W\n"
                           "+1.0s screenshot "
                        << shot << "\n+0.1s quit\n";
  const e2e::WindowShot run = e2e::scriptedGameShot(dir, script, shot);
  if (run.noWindow) GTEST_SKIP() << "no window here: " << run.output;
  ASSERT_TRUE(run.ok) << run.output;
  const vg::Image& img = run.image;
  ASSERT_GT(img.width, 0);
  const int arrow = e2e::countPixels(img, 0.0f, 1.0f, 0.0f, 1.0f, ArrowOrange);
  // The next point's cyan glow.
  const int point = e2e::countPixels(img, 0.0f, 1.0f, 0.0f, 1.0f, [](const uint8_t* px) {
    return px[2] > 180 && px[0] < 150 && px[1] > 150;
  });
  EXPECT_GT(arrow, 50) << "no arrow in " << shot;
  EXPECT_GT(point, 20) << "no quest point in " << shot;
  if (!std::getenv("VIGIL_KEEP_SHOTS")) std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// The Game scene loaded; the hero set down on the sidewalk 5 m short of a quest's start point.
Player* SetDownBefore(vg::TestWorld& world, const char* startPoint) {
  if (!world.engine().scenes().loadScene("Game")) return nullptr;
  world.seconds(1.0f, 0.1f);
  auto* hero = world.engine().findObjectOfType<Player>();
  vg::SceneObject* start = world.engine().find(startPoint);
  if (!hero || !start) return nullptr;
  const vg::Vec3 p = start->transform().position();
  const vg::Vec3 at{p.x, p.y + 0.1f, p.z - 5.0f};
  hero->MainRigidbody()->setPosition(at);
  hero->MainRigidbody()->setVelocity(vg::Vec3::zero());
  hero->transform().setPosition(at);
  world.seconds(0.3f, 0.1f);
  return hero;
}

// Walks the hero ahead for up to 4 s, until started() says his quest has begun.
template <typename Started>
void WalkInUntil(vg::TestWorld& world, Started started) {
  auto& input = world.engine().service<vg::Input>();
  input.keyEvent(vg::Key::W, true);
  for (float t = 0.0f; t < 4.0f && !started(); t += 0.1f) world.seconds(0.1f, 0.1f);
  input.keyEvent(vg::Key::W, false);
}

// The race in a real window: with the first mission done, the hero is set down
// on the sidewalk across the street and walks into the race's start point; the
// countdown runs at the top of the screen and the arrow points to the corner.
TEST(WindowSmokeQuests, TheRaceShowsItsCountdownAndTheArrow) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  if (!world.engine().service<vg::Window>().open(640, 360, "race smoke"))
    GTEST_SKIP() << "no window or GL context here";
  auto& renderer = world.engine().service<vg::Renderer>();
  BaseProfile::StoreValue(true, "PerformanceDetected");
  QwestProfile::SetQwestStatus({{"FirstSteps", true}});
  ASSERT_NE(SetDownBefore(world, "City/Points/QuestStart2"), nullptr);
  GameEventManager* hub = GameEventManager::Find();
  ASSERT_NE(hub, nullptr);
  WalkInUntil(world, [&] { return hub->TimeQwestActive(); });
  ASSERT_TRUE(hub->TimeQwestActive());
  world.seconds(2.0f, 0.1f);
  QwestTimerManager* timer = world.engine().findObjectOfType<QwestTimerManager>();
  ASSERT_NE(timer, nullptr);
  vg::Text* text = timer->TimerText.get();
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->object().activeInHierarchy());
  EXPECT_EQ(text->text.substr(0, 3), "01:") << text->text;
  vg::Image img;
  const std::string shot = e2e::captureFrame(renderer, "vigil-race.png", img);
  ASSERT_FALSE(shot.empty());
  ASSERT_GT(img.width, 0);
  const int arrow = e2e::countPixels(img, 0.0f, 1.0f, 0.0f, 1.0f, ArrowOrange);
  EXPECT_GT(arrow, 50) << "no arrow in " << shot;
}

// The massacre in a real window: the hero walks into its start point and
// stands with the lent shotgun in his hands; the weapon button shows it and
// the ammunition under it is the cartridge alone (there is no reserve to count).
TEST(WindowSmokeQuests, TheMassacrePutsTheLentShotgunInTheHerosHands) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  if (!world.engine().service<vg::Window>().open(640, 360, "massacre smoke"))
    GTEST_SKIP() << "no window or GL context here";
  auto& renderer = world.engine().service<vg::Renderer>();
  BaseProfile::StoreValue(true, "PerformanceDetected");
  Player* hero = SetDownBefore(world, "City/Points/QuestStart7");
  ASSERT_NE(hero, nullptr);
  GameEventManager* hub = GameEventManager::Find();
  ASSERT_NE(hub, nullptr);
  Qwest* massacre = hub->GetQwest("Massacre");
  ASSERT_NE(massacre, nullptr);
  auto active = [&] {
    const auto& a = hub->ActiveQwests();
    return std::find(a.begin(), a.end(), massacre) != a.end();
  };
  WalkInUntil(world, active);
  ASSERT_TRUE(active());
  world.seconds(1.0f, 0.1f);
  auto* weapons = hero->object().getComponent<WeaponController>();
  ASSERT_NE(weapons, nullptr);
  auto* gun = dynamic_cast<RangedWeapon*>(weapons->CurrentWeapon());
  ASSERT_NE(gun, nullptr);
  EXPECT_TRUE(weapons->IsLentSlot(weapons->CurrentSlotIndex()));
  EXPECT_TRUE(gun->object().activeInHierarchy());
  ASSERT_TRUE(weapons->WeaponImage);
  EXPECT_EQ(weapons->WeaponImage->spriteName, gun->image);
  ASSERT_TRUE(weapons->AmmoText);
  EXPECT_TRUE(weapons->AmmoText->object().activeInHierarchy());
  EXPECT_EQ(weapons->AmmoText->text, std::to_string(gun->AmmoInCartridgeCount()));
  vg::Image img;
  ASSERT_FALSE(e2e::captureFrame(renderer, "vigil-massacre.png", img).empty());
  ASSERT_GT(img.width, 0);
}

}  // namespace
