// The hero's weapons in the real loop: a new game starts with the fists in
// hand; the weapon button opens the choice panel (pausing the game), a slot
// click takes the gun and resumes, and holding the left mouse button shoots
// through the crosshair at a target standing in front of the hero.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "combat/WeaponManager.h"
#include "core/BaseProfile.h"
#include "core/GameplayUtils.h"
#include "economy/StatsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptRunner.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Textures.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "player/HitEntity.h"
#include "player/Player.h"
#include "ui/ChooseWeaponPanel.h"
#include "tests/e2e/NewGame.h"
#include "tests/e2e/StreetFixtures.h"

namespace {

// Plays the hero's weapons through simulated input and checks the outcome from several sides at
// once: the HUD text, the weapon's own events, the shot counters and the health the target lost.
// The fixture cases share one order: start a game, pick a slot in the paused choice panel, place a
// target along the hero's forward direction, then hold the left button while stepping the world.
// StartNewGame must come first, since it fills hero and wc, which the other helpers and the cases
// use. The window case shares none of this state; it runs the game binary as a child process and
// judges its screenshot by colour.
struct WeaponPlay : ::testing::Test {
  vg::TestWorld world;
  Player* hero = nullptr;
  WeaponController* wc = nullptr;

  vg::Input& input() { return world.engine().service<vg::Input>(); }
  vg::UiSystem& ui() { return world.engine().service<vg::UiSystem>(); }

  void StartNewGame() {
    e2e::StartNewGame(world, hero, 0.0f);
    // A fatal assertion inside a helper returns from that helper alone, so it is asked for here
    // before hero is dereferenced.
    if (::testing::Test::HasFatalFailure()) return;
    wc = hero->object().getComponent<WeaponController>();
    ASSERT_NE(wc, nullptr);
    world.seconds(1.0f);
  }

  // A gang member standing still where the hero looks, as the range's dummies will.
  HitEntity* PlaceTarget(float metresAhead) {
    const vg::Transform& h = hero->transform();
    // The spot is worked out once from the hero's present pose and does not follow him, so place
    // the target after he has stopped turning.
    HitEntity* e = e2e::PlaceTarget(*world.engine().scenes().activeScene(),
                                    h.position() + h.forward() * metresAhead);
    world.frames(2);
    return e;
  }

  vg::SceneObject& Find(const char* path) {
    vg::SceneObject* o = world.engine().find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
};

// atoi stops at the first character that is no digit, so "12 / 48" gives 12, the rounds in the
// cartridge, and the reserve is ignored.
int CartridgeOf(const std::string& text) {
  return std::atoi(text.c_str());
}

TEST_F(WeaponPlay, ThePanelChoosesThePistolAndHeldFireEmptiesTheCartridgeIntoATargetAndReloads) {
  StartNewGame();
  EXPECT_STREQ(wc->CurrentWeaponName(), "Fists");
  auto* icon = Find("AimHUD/WeaponButton/WeaponIcon").getComponent<vg::UiImage>();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->spriteName, "Weapons/Fists");
  ASSERT_TRUE(wc->AmmoText);
  vg::SceneObject& ammo = wc->AmmoText->object();
  EXPECT_FALSE(ammo.activeSelf());  // fists shoot nothing

  // The weapon button opens the panel and pauses; the pistol's slot chooses and resumes.
  WeaponManager* shots = WeaponManager::Instance();
  ASSERT_NE(shots, nullptr);
  ASSERT_TRUE(shots->chooseWeaponPanel);
  vg::SceneObject& panel = *shots->chooseWeaponPanel;
  EXPECT_FALSE(panel.activeSelf());
  ui().press(Find("AimHUD/WeaponButton"));
  // No frame runs between the press and these checks, so the panel and the pause must change
  // within the press itself.
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_TRUE(GameplayUtils::OnPause());
  ui().press(panel.transform().find("Slot2")->object());
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_FALSE(GameplayUtils::OnPause());
  auto* pistol = dynamic_cast<RangedWeapon*>(wc->CurrentWeapon());
  ASSERT_NE(pistol, nullptr);
  EXPECT_EQ(pistol->Name, "Pistol");
  EXPECT_EQ(icon->spriteName, "Weapons/Pistol");
  EXPECT_EQ(pistol->transform().parent()->object().name(), "WeaponsPlaceholder");
  EXPECT_TRUE(pistol->object().activeInHierarchy());
  auto* text = ammo.getComponent<vg::Text>();
  ASSERT_TRUE(ammo.activeSelf());
  EXPECT_EQ(text->text, "12 / 48");

  HitEntity* target = PlaceTarget(8.0f);
  bool reloaded = false;
  int lowest = 12;
  // The handler writes to a local by reference, and the loop below ends on it, so it must be added
  // before the button goes down.
  pistol->RechargeStartedEvent.add([&](Weapon*) { reloaded = true; });
  input().mouseButtonEvent(0, true);
  for (int i = 0; i < 60 && !reloaded; ++i) {  // until the reload starts, 6 s at most
    world.seconds(0.1f);
    lowest = std::min(lowest, CartridgeOf(text->text));
  }
  // Letting go as soon as the reload starts keeps the reloaded pistol from firing again, which
  // would spoil the exact counts below.
  input().mouseButtonEvent(0, false);
  world.frames(2);

  const int fired = shots->ShotsFlashed();
  // The flash count is checked against the full cartridge of 12, independently of the text, which
  // was sampled just once every 0.1 s.
  EXPECT_EQ(fired, 12) << text->text;
  EXPECT_EQ(lowest, 0);
  EXPECT_TRUE(reloaded);
  // The reserve is still 48 while the reload runs. The rounds move over when it ends: 48 - 12
  // leaves 36 beside a full 12.
  EXPECT_EQ(text->text, "0 / 48");
  world.seconds(1.3f);  // the reload takes 1.2 s
  EXPECT_EQ(text->text, "12 / 36");
  EXPECT_FALSE(pistol->IsRecharging);
  const float lost = target->Health.Max - target->Health.Current;
  EXPECT_GT(lost, 0.0f);
  // Holds only if every shot met the target: 11 hits out of 12 would leave the loss one
  // pistol->Damage short. The tolerance absorbs rounding from repeated subtraction.
  EXPECT_NEAR(lost, fired * pistol->Damage, 0.01f);
  EXPECT_EQ(shots->TracesPlaced(), fired);
}

TEST_F(WeaponPlay, AShotgunBlastSpendsOneShellForEightPellets) {
  StartNewGame();
  ui().press(Find("AimHUD/WeaponButton"));
  WeaponManager* shots = WeaponManager::Instance();
  ASSERT_NE(shots, nullptr);
  ui().press(shots->chooseWeaponPanel->transform().find("Slot3")->object());
  auto* shotgun = dynamic_cast<RangedWeapon*>(wc->CurrentWeapon());
  ASSERT_NE(shotgun, nullptr);
  EXPECT_EQ(shotgun->Name, "Shotgun");
  EXPECT_EQ(wc->AmmoText->text, "6 / 24");
  HitEntity* target = PlaceTarget(5.0f);
  int hits = 0;
  // Raised per pellet that does damage, not per blast. The comparison adds 1 or 0, so pellets that
  // hurt anything else, or come from another owner, are not counted.
  shotgun->InflictDamageEvent.add([&](Weapon*, HitEntity* owner, HitEntity* victim, vg::Vec3,
                                      vg::Vec3, float) { hits += owner == hero && victim == target; });
  input().mouseButtonEvent(0, true);
  // Steps single frames and stops at the first flash, so the button is up again before a second
  // shell can go; 20 frames without a shot fail the assertion below.
  for (int i = 0; i < 20 && shots->ShotsFlashed() == 0; ++i) world.frames(1);
  input().mouseButtonEvent(0, false);
  world.frames(2);
  ASSERT_EQ(shots->ShotsFlashed(), 1);
  // Traces count pellets while flashes count blasts: 8 against 1 here, where the pistol has one of
  // each per shot.
  EXPECT_EQ(shots->TracesPlaced(), 8);
  EXPECT_EQ(wc->AmmoText->text, "5 / 24");
  // A pellet 5 degrees off the line is about 0.44 m aside at 5 m, so some may miss and the hit
  // count has a lower bound instead of a fixed value.
  EXPECT_GE(hits, 4);  // 5 degrees of spread at 5 m: most pellets meet a body
  // Uses the counted hits, so it holds for any spread: 6 hits must cost exactly 6 times the damage
  // of one pellet.
  EXPECT_FLOAT_EQ(target->Health.Max - target->Health.Current, hits * shotgun->Damage);
}

TEST_F(WeaponPlay, ABatSwingHurtsATargetInFrontOncePerSwing) {
  StartNewGame();
  ui().press(Find("AimHUD/WeaponButton"));
  WeaponManager* shots = WeaponManager::Instance();
  ASSERT_NE(shots, nullptr);
  ui().press(shots->chooseWeaponPanel->transform().find("Slot1")->object());
  ASSERT_STREQ(wc->CurrentWeaponName(), "Bat(Clone)");
  Weapon* bat = wc->CurrentWeapon();
  HitEntity* target = PlaceTarget(0.9f);
  int swings = 0;
  bat->PerformAttackEvent.add([&](Weapon*) { ++swings; });
  input().mouseButtonEvent(0, true);
  // A short hold starts the swing, and the 1.5 s after the release let it land and would expose an
  // unwanted second one.
  world.seconds(0.3f);
  input().mouseButtonEvent(0, false);
  world.seconds(1.5f);
  const float lost = target->Health.Max - target->Health.Current;
  ASSERT_NE(hero->Stats(), nullptr);
  const float stat = hero->Stats()->GetPlayerStat(StatsList::MeleeWeaponDamage);
  EXPECT_EQ(swings, 1);
  EXPECT_GT(lost, 0.0f);
  // Melee damage is scaled by the hero's stat, unlike the gun damage in the cases above, so the
  // stat is read from the hero and not assumed to be 1.
  EXPECT_FLOAT_EQ(lost, swings * stat * bat->Damage);
}

}  // namespace

namespace {

// The same in a real window (SDL's offscreen driver), driven by a script: the
// panel gives the hero the pistol, the right button raises it and the left
// fires; the frame shows the pistol on the weapon button and the ammunition
// below it.
TEST(WindowSmokeWeapons, TheHeroAimsThePistolAndTheHudShowsItAndItsAmmunition) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  const std::string dir = (std::filesystem::temp_directory_path() /
                           ("vigil-weapons-window-" + std::to_string(::getpid())))
                              .string();
  std::filesystem::create_directories(dir);
  const std::string shot = dir + "/weapons.png";
  const std::string script = dir + "/script.txt";
  {
    // The enclosing block closes the stream, which flushes the script to disk before the child
    // process opens it. The script never releases either mouse button, so the pistol is still held
    // up for the screenshot.
    std::ofstream out(script);
    // Frames, not seconds: game time stands still while the panel is open.
    out << "20f press AimHUD/WeaponButton\n"
           "+5f press WeaponPanel/Slot2\n"
           "+5f mouse down 1\n"
           "+20f mouse down 0\n";
  }
  // Standard error is folded into standard output because popen reads just the latter, and the
  // checks below search the log text.
  const std::string cmd = std::string(VIGIL_BINARY) + " --scene Game --frames 75 --screenshot " +
                          shot + " --input-script " + script + " --data-dir " + dir + " 2>&1";
  std::string output;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::array<char, 4096> buf{};
  while (fgets(buf.data(), buf.size(), p)) output += buf.data();
  const int status = pclose(p);
  // Looked for before the exit status, so that a machine without a display skips the case instead
  // of failing it.
  if (output.find("could not open a window") != std::string::npos)
    GTEST_SKIP() << "no window here: " << output;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_EQ(output.find("[error]"), std::string::npos) << output;

  std::ifstream in(shot, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  vg::Image img;
  ASSERT_TRUE(vg::textures::decode(bytes.str(), img)) << output;
  ASSERT_GT(img.width, 0);
  // Counts matching pixels in a rectangle given as fractions of the picture, so the regions fit
  // any window size. At a width of 640, 0.885 to 0.97 covers columns 566 to 619, the end being
  // exclusive; a pixel takes four bytes.
  auto count = [&img](float x0, float x1, float y0, float y1, auto&& match) {
    int n = 0;
    for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
      for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x)
        n += match(&img.rgba[(static_cast<size_t>(y) * img.width + x) * 4]);
    return n;
  };
  // Each channel may be off by up to 24, so a wanted 60 accepts 36 to 84, which leaves room for
  // blending and filtering.
  auto near = [](const uint8_t* px, int r, int g, int b) {
    return std::abs(px[0] - r) < 25 && std::abs(px[1] - g) < 25 && std::abs(px[2] - b) < 25;
  };
  // Rows counted from the top of the picture.
  const int pistolMetal = count(0.885f, 0.97f, 0.05f, 0.20f,
                                [&](const uint8_t* px) { return near(px, 60, 64, 72); });
  const int ammoLetters = count(0.86f, 0.99f, 0.20f, 0.27f,
                                [&](const uint8_t* px) { return px[0] > 235 && px[1] > 235 && px[2] > 235; });
  EXPECT_GT(pistolMetal, 200) << "no pistol icon on the weapon button in " << shot;
  EXPECT_GT(ammoLetters, 30) << "no ammunition text under the weapon button in " << shot;
  std::filesystem::remove_all(dir);
}

}  // namespace
