// Rockets in the real loop: a new game, the rocket launcher chosen on the
// weapon panel, one rocket fired through the crosshair at a target in the
// street: the target is hurt, the prop beside it flies, the civilian standing
// near is thrown down, and the launcher reloads from its reserve.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "NewGame.h"
#include "combat/DamageOverTimeArea.h"
#include "combat/Explosion.h"
#include "combat/RangeWeaponProjectile.h"
#include "combat/WeaponController.h"
#include "combat/WeaponManager.h"
#include "controls_camera/CameraManager.h"
#include "core/PoolManager.h"
#include "core/PseudoDynamicObject.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"
#include "engine/render/Window.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "npc/HumanoidNPC.h"
#include "npc/HumanoidStatusNPC.h"
#include "player/HitEntity.h"
#include "player/Player.h"
#include "tests/e2e/StreetFixtures.h"

namespace {

// Fires the projectile launchers in the shipped game world by input events and panel presses, then
// reads the result from health, ammo text, ragdolls and, in the last test, the pixels of a
// captured frame. RocketPlay's tests share the world, the hero and his weapon controller. The hero
// has to come from StartNewGame before a helper measures a place from him, and the controller is
// then taken from the hero. Game time moves only through world.frames and world.seconds, so an
// event shows its effect after one of those calls.
struct RocketPlay : ::testing::Test {
  vg::TestWorld world{vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR)};
  Player* hero = nullptr;
  WeaponController* wc = nullptr;

  vg::Scene& scene() { return *world.engine().scenes().activeScene(); }
  // Follows the hero's present facing, so the same distance gives another point once he has
  // turned.
  vg::Vec3 Ahead(float metres) const {
    const vg::Transform& h = hero->transform();
    return h.position() + h.forward() * metres;
  }
  HitEntity* PlaceTarget(float metres) { return e2e::PlaceTarget(scene(), Ahead(metres)); }
  PseudoDynamicObject* PlaceProp(vg::Vec3 at) { return e2e::PlaceBin(scene(), at); }
  // A passer-by from the civilians' pool, standing at p.
  void PlaceCivilian(vg::Vec3 p) {
    vg::SceneObject* kind = world.engine().templates().get("NpcCivilian");
    // A failed ASSERT leaves only this helper, not the test that called it; callers have to look
    // at HasFatalFailure themselves.
    ASSERT_NE(kind, nullptr);
    ASSERT_NE(PoolManager::Instance().GetFromPool(*kind, p, vg::Quat::identity()), nullptr);
  }
  // The first match in list order, not the nearest one; null when nobody is closer than `within`.
  HumanoidStatusNPC* CivilianNear(vg::Vec3 p, float within) {
    for (HumanoidNPC* npc : world.engine().findObjectsOfType<HumanoidNPC>())
      if (vg::distance(npc->transform().position(), p) < within)
        return npc->getComponent<HumanoidStatusNPC>();
    return nullptr;
  }
};

TEST_F(RocketPlay, ARocketThroughTheCrosshairHurtsThrowsAPropAndAPersonAndTheLauncherReloads) {
  e2e::StartNewGame(world, hero, 1.0f);
  // StartNewGame's fatal failures return only from that function; without this check the test
  // would go on with a null hero.
  if (HasFatalFailure()) return;
  wc = hero->object().getComponent<WeaponController>();
  ASSERT_NE(wc, nullptr);
  auto& ui = world.engine().service<vg::UiSystem>();
  ui.press(*world.engine().find("AimHUD/WeaponButton"));
  WeaponManager* shots = WeaponManager::Instance();
  ASSERT_NE(shots, nullptr);
  ui.press(shots->chooseWeaponPanel->transform().find("Slot4")->object());
  // The cast gives null for any other kind of weapon, so the assertion also proves that the slot
  // held a projectile launcher.
  auto* launcher = dynamic_cast<RangeWeaponProjectile*>(wc->CurrentWeapon());
  ASSERT_NE(launcher, nullptr);
  EXPECT_EQ(launcher->Name, "RocketLauncher");
  EXPECT_EQ(wc->AmmoText->text, "1 / 9");  // one of the ten loaded

  HitEntity* target = PlaceTarget(8.0f);
  // A copy taken before the shot: the prop 2.5 m to the right and the civilian 1 m to the left are
  // both placed from it, inside the 6 m blast, while the hero stays 8 m away.
  const vg::Vec3 at = target->transform().position();
  PseudoDynamicObject* bin = PlaceProp(at + hero->transform().right() * 2.5f);
  // On the rim a metre to the left of the target.
  PlaceCivilian(at - hero->transform().right() * 1.0f);
  if (HasFatalFailure()) return;
  // Looked up before the blast, which may throw him out of the 3 m searched here.
  HumanoidStatusNPC* civilian = CivilianNear(at, 3.0f);
  world.frames(2);

  auto& input = world.engine().service<vg::Input>();
  input.mouseButtonEvent(0, true);
  // Holds the trigger until the single round leaves, for 30 frames at most, so a launcher that
  // never fires fails the check below instead of hanging the test. The button then goes up at
  // once, because aiming with an empty tube would start the reload.
  for (int i = 0; i < 30 && launcher->AmmoInCartridgeCount() > 0; ++i) world.frames(1);
  input.mouseButtonEvent(0, false);
  EXPECT_EQ(launcher->AmmoInCartridgeCount(), 0);
  // The flight takes 8 / 50 = 0.16 s, which leaves about 0.44 s for the blast to act.
  world.seconds(0.6f);  // 8 m at 50 m/s, then the blast

  const float lost = target->Health.Max - target->Health.Current;
  // More than one direct hit's damage must be gone, so the blast has to have added its share.
  EXPECT_GT(lost, launcher->Damage) << "direct hit and blast";
  EXPECT_EQ(target->LastHitOwner.get(), hero);
  ASSERT_TRUE(bin->AlreadyDynamic()) << "the prop stayed put";
  // Speed and height are added so that a prop caught slow at the top of its flight still passes:
  // 0.2 m/s at 0.6 m gives 0.8.
  EXPECT_GT(bin->OwnRigidbody()->velocity().length() + bin->transform().position().y, 0.5f);
  ASSERT_NE(civilian, nullptr) << "no civilian on the rim ahead";
  EXPECT_TRUE(civilian->Dead || civilian->CurrentRagdoll() != nullptr) << "the civilian stood on";
  EXPECT_FLOAT_EQ(hero->Health.Current, hero->Health.Max) << "8 m off the 6 m blast";

  EXPECT_EQ(wc->AmmoText->text, "0 / 9");
  // Aiming again with the tube empty reloads it in 1.5 s.
  input.mouseButtonEvent(0, true);
  world.seconds(0.1f);
  input.mouseButtonEvent(0, false);
  EXPECT_TRUE(launcher->IsRecharging);
  // With the 0.1 s click this makes 1.6 s, just past the reload time; one round moves from the
  // reserve, 9 to 8.
  world.seconds(1.5f);
  EXPECT_EQ(wc->AmmoText->text, "1 / 8");
}

// The grenade arcs onto the target; the fire shell leaves a fire there that
// burns 20 a second for its owner.
TEST_F(RocketPlay, TheGrenadeAndTheFireShellLandOnTheTargetAndTheFireKeepsBurning) {
  e2e::StartNewGame(world, hero, 1.0f);
  if (HasFatalFailure()) return;
  wc = hero->object().getComponent<WeaponController>();
  ASSERT_NE(wc, nullptr);
  auto& ui = world.engine().service<vg::UiSystem>();
  auto& input = world.engine().service<vg::Input>();
  WeaponManager* shots = WeaponManager::Instance();
  ASSERT_NE(shots, nullptr);
  // Both launchers fire at this one target, so its health is read afresh for each case.
  HitEntity* target = PlaceTarget(10.0f);
  world.frames(2);
  struct Case {
    const char* slot;
    const char* name;
    bool burns;
  };
  for (const Case& c :
       {Case{"Slot5", "GrenadeLauncher", false}, Case{"Slot6", "FireLauncher", true}}) {
    ui.press(*world.engine().find("AimHUD/WeaponButton"));
    ui.press(shots->chooseWeaponPanel->transform().find(c.slot)->object());
    auto* launcher = dynamic_cast<RangeWeaponProjectile*>(wc->CurrentWeapon());
    ASSERT_NE(launcher, nullptr) << c.name;
    EXPECT_EQ(launcher->Name, c.name);
    const float before = target->Health.Current;
    input.mouseButtonEvent(0, true);
    const int loaded = launcher->AmmoInCartridgeCount();
    // Stops at the first change of the count, so one round is spent whatever the magazine holds.
    for (int i = 0; i < 30 && launcher->AmmoInCartridgeCount() == loaded; ++i) world.frames(1);
    input.mouseButtonEvent(0, false);
    EXPECT_EQ(launcher->AmmoInCartridgeCount(), loaded - 1) << c.name;
    world.seconds(1.0f);
    // Health after the impact, the base for the next two seconds: a fire must lower it further, a
    // grenade must not.
    const float landed = target->Health.Current;
    EXPECT_LT(landed, before) << c.name << " missed";
    world.seconds(2.0f);
    if (c.burns) {
      auto* fire = world.engine().findObjectOfType<DamageOverTimeArea>();
      ASSERT_NE(fire, nullptr);
      EXPECT_EQ(fire->Initiator(), hero);
      // Accepts losses from 19.5 to 60.5, which allows for ticks falling just inside or outside
      // the two seconds.
      EXPECT_NEAR(landed - target->Health.Current, 40.0f, 20.5f) << "two or three ticks of 20";
    } else {
      EXPECT_FLOAT_EQ(target->Health.Current, landed) << "a grenade hurts once";
    }
  }
}

// A blast a few metres in front of the camera in a real window: flash and fire.
TEST(WindowSmokeExplosion, ABlastInTheStreetFillsTheMiddleOfTheFrameWithFire) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  if (!world.engine().service<vg::Window>().open(640, 360, "explosion smoke"))
    GTEST_SKIP() << "no window or GL context here";
  auto& renderer = world.engine().service<vg::Renderer>();
  ASSERT_TRUE(world.engine().scenes().loadScene("Game"));
  // Ten long frames instead of many short ones, since each is drawn.
  world.seconds(1.0f, 0.1f);
  vg::Camera* cam = Game::Character::CameraManager::CurrentViewCamera();
  ASSERT_NE(cam, nullptr);
  const vg::Transform& view = cam->transform();
  vg::Vec3 at = view.position() + view.forward() * 9.0f;
  // A camera looking down can put the point under the street: from 3 m up, a 20 degree pitch gives
  // 3 - 9 * 0.34 = -0.06, raised to 0.8.
  at.y = std::max(at.y, 0.8f);
  vg::SceneObject* prefab = world.engine().templates().get("Explosion");
  ASSERT_NE(prefab, nullptr);
  auto* blast = PoolManager::Instance().GetFromPool<Explosion>(*prefab, at);
  ASSERT_NE(blast, nullptr);
  blast->Init(nullptr);
  // Four short steps, so the frame is captured while the blast is still burning.
  world.seconds(0.2f, 0.05f);
  vg::Image img;
  ASSERT_TRUE(renderer.capture(img, 1));
  const std::string shot =
      (std::filesystem::temp_directory_path() / "vigil-explosion.png").string();
  // Written before the pixel check, so the picture its failure message names exists.
  vg::textures::writePng(img, shot);
  ASSERT_GT(img.width, 0);
  int fiery = 0;
  for (int y = img.height / 4; y < img.height * 3 / 4; ++y)
    for (int x = img.width / 4; x < img.width * 3 / 4; ++x) {
      const uint8_t* px = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      // Red must be bright and well above blue, which keeps white and grey out: (255, 150, 40)
      // counts, (255, 255, 255) does not.
      fiery += px[0] > 180 && px[0] > px[2] + 60;
    }
  // At 640 x 360 this is 2880 pixels, 5 % of the 320 x 180 middle that was searched.
  EXPECT_GT(fiery, img.width * img.height / 80) << "no fire in the middle of " << shot;
}

}  // namespace
