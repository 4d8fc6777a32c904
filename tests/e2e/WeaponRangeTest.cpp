// The weapon range beside the hero's spawn, in the real loop: a new game, then
// shots from the hero's hand at the dummies, the steel targets and the friend.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "combat/BloodHitEffect.h"
#include "combat/RangedWeapon.h"
#include "combat/SparksHitEffect.h"
#include "combat/TargetManager.h"
#include "combat/WeaponController.h"
#include "combat/WeaponManager.h"
#include "controls_camera/ThirdPersonCameraMode.h"
#include "core/BaseProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptRunner.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Textures.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "player/CastResult.h"
#include "player/HitEntity.h"
#include "player/Player.h"
#include "tools/HitDummyReviver.h"
#include "tests/e2e/NewGame.h"
#include "tests/e2e/GameBinary.h"

namespace {

// Tests shooting and hitting at the fixed targets that the game scene holds near the hero's spawn.
// Named finds a target, Choose takes a weapon from the panel, and StandFacing moves hero and
// camera so that input fired afterwards goes through the crosshair into that target. ShootAt
// bypasses weapon and camera and casts straight from the hero, for cases that ask how a target is
// classified. Events counted in the cases are then compared with ammunition, health and live
// particles. StartNewGame has to run before the helpers, as they read hero and the loaded scene.
struct WeaponRangePlay : ::testing::Test {
  vg::TestWorld world;
  Player* hero = nullptr;

  void StartNewGame() { e2e::StartNewGame(world, hero); }
  HitEntity* Named(const char* name) {
    // An unknown name gives null, which the cases assert on. The entity is searched for up the
    // hierarchy, so the named object may be a child of the one that carries it.
    vg::SceneObject* o = world.engine().find(name);
    return o ? o->getComponentInParent<HitEntity>() : nullptr;
  }
  // Puts the hero `metres` short of the target, facing it, and the camera
  // behind him, so the crosshair lies on the target's body.
  void StandFacing(HitEntity& target, float metres) {
    const vg::Vec3 at = target.transform().position();
    vg::Vec3 away = hero->transform().position() - at;
    // Dropping the height keeps the distance horizontal and the hero upright. With the hero at the
    // origin, the target at z = 10 and metres = 8, away is (0, 0, -1), he stands at z = 2 and
    // faces +z. The two must start horizontally apart, or there is no direction to normalise.
    away.y = 0.0f;
    away = away.normalized();
    const vg::Vec3 stand = at + away * metres;
    const vg::Quat facing = vg::Quat::lookRotation(away * -1.0f, vg::Vec3::up());
    hero->transform().setPosition({stand.x, hero->transform().position().y, stand.z});
    hero->transform().setRotation(facing);
    // The physics body keeps a position of its own, so it is moved along with the transform and
    // the two agree before the next step.
    if (vg::Rigidbody* rb = hero->MainRigidbody()) rb->setPosition(hero->transform().position());
    world.frames(1);
    // The follow pose depends on where the hero stands, so the camera is placed after his move,
    // and Aim comes last because it turns the camera from its new place.
    if (auto* follow = world.engine().findObjectOfType<Game::Character::Modes::ThirdPersonCameraMode>())
      follow->PlaceAtFollowPose();
    world.frames(1);
    Aim(target);
  }
  // The follow camera keeps the turn it finds on itself, as after a mouse
  // look: a few frames settle it on the target's aim point.
  void Aim(HitEntity& target) {
    const vg::Vec3 aimAt = target.transform().position() + target.NPCShootVectorOffset();
    for (int i = 0; i < 4; ++i) {
      // Turned again before each frame because the camera may shift while it follows, and from a
      // new position the old direction would no longer meet the aim point.
      if (vg::Camera* cam = vg::Camera::main()) cam->transform().lookAt(aimAt);
      world.frames(1);
    }
  }
  // The weapon button opens the panel; the slot chooses and resumes.
  Weapon* Choose(const char* slot) {
    auto& ui = world.engine().service<vg::UiSystem>();
    vg::SceneObject* button = world.engine().find("AimHUD/WeaponButton");
    WeaponManager* shots = WeaponManager::Instance();
    // Returns null when a piece of the UI is absent, so a caller's assertion fails cleanly without
    // a null being dereferenced.
    if (!button || !shots || !shots->chooseWeaponPanel) return nullptr;
    ui.press(*button);
    vg::Transform* s = shots->chooseWeaponPanel->transform().find(slot);
    if (!s) return nullptr;
    ui.press(s->object());
    // Read right after the press with no frame in between. This is whatever the hero now holds, so
    // callers check its type or name where it matters.
    auto* wc = hero->object().getComponent<WeaponController>();
    return wc ? wc->CurrentWeapon() : nullptr;
  }
  const std::string& AmmoText() {
    // The function returns a reference, so the fallback must outlive the call; a local string
    // would dangle.
    static const std::string none;
    auto* wc = hero->object().getComponent<WeaponController>();
    return wc && wc->AmmoText ? wc->AmmoText->text : none;
  }
  void HoldFire(float seconds) {
    auto& input = world.engine().service<vg::Input>();
    input.mouseButtonEvent(0, true);
    world.seconds(seconds);
    input.mouseButtonEvent(0, false);
    // Gives the release frames to be processed, so the weapon no longer sees a held button when
    // the caller goes on.
    world.frames(2);
  }
  // A target that loses health but never dies within a case.
  static void Tough(HitEntity& e) {
    // Both values are set together so that Max - Current starts at zero and afterwards equals the
    // damage taken.
    e.Health.Max = e.Health.Current = 100000.0f;
  }
  // A shot from the hero's hand at the target's aim point, as the hero's gun casts it.
  const CastResult& ShootAt(HitEntity& target) {
    // The hand is approximated as 1.3 m above the hero's position, so the cast does not depend on
    // his animation or on a drawn weapon.
    const vg::Vec3 hand = hero->transform().position() + vg::Vec3(0, 1.3f, 0);
    const vg::Vec3 aim = target.transform().position() + target.NPCShootVectorOffset();
    return TargetManager::Instance()->ShootFromAt(hero, hand, (aim - hand).normalized(), 0);
  }
};

// Adds up the live particles of all emitters of an effect; a missing effect or emitter counts as
// none.
int Particles(const BaseHitEffect* effect) {
  int n = 0;
  if (effect)
    for (const auto& ps : effect->Emmiters()) n += ps ? ps->particleCount() : 0;
  return n;
}

TEST_F(WeaponRangePlay, TheRangeStandsBesideTheSpawnAndAnswersShotsByKind) {
  StartNewGame();
  ASSERT_NE(TargetManager::Instance(), nullptr);
  const std::vector<HitDummyReviver*> dummies =
      world.engine().findObjectsOfType<HitDummyReviver>();
  EXPECT_EQ(dummies.size(), 6u);
  HitEntity* dummy = Named("HitDummy2");
  HitEntity* steel = Named("SteelTarget1");
  HitEntity* mate = Named("FriendDummy1");
  ASSERT_TRUE(dummy && steel && mate);
  // One range check serves the three kinds of target: near enough to be beside the spawn, yet not
  // within 9 m of the hero.
  for (HitEntity* e : {dummy, steel, mate}) {
    const float d = vg::distance(e->transform().position(), hero->transform().position());
    EXPECT_GE(d, 9.0f) << e->object().name();
    EXPECT_LE(d, 31.0f) << e->object().name();
  }

  struct Case {
    HitEntity* target;
    TargetType type;
  };
  // The friend is reported as Default, not Enemy, yet the result still names him as the entity
  // hit: the type carries the allegiance, and HitEntity tells what the ray met.
  for (const Case& c : {Case{dummy, TargetType::Enemy}, Case{steel, TargetType::Enemy},
                        Case{mate, TargetType::Default}}) {
    SCOPED_TRACE(c.target->object().name());
    const CastResult& hit = ShootAt(*c.target);
    EXPECT_EQ(hit.TargetType, c.type);
    EXPECT_EQ(hit.HitEntity.get(), c.target);
  }
  EXPECT_TRUE(hero->IsDead() == false);

  // Blood from the dummy, sparks from the steel, through the hit core.
  auto* blood = world.engine().findObjectOfType<BloodHitEffect>();
  auto* sparks = world.engine().findObjectOfType<SparksHitEffect>();
  ASSERT_TRUE(blood && sparks);
  const CastResult& onDummy = ShootAt(*dummy);
  // The hit is delivered by hand, without a gun, so the damage is exactly 30 and the dummy goes
  // from 100 to 70.
  dummy->OnHit(DamageType::Bullet, hero, 30.0f, onDummy.HitPosition, onDummy.HitVector, 0.0f);
  EXPECT_GT(Particles(blood), 0);
  EXPECT_FLOAT_EQ(dummy->Health.Current, 70.0f);
  const CastResult& onSteel = ShootAt(*steel);
  steel->OnHit(DamageType::Bullet, hero, 30.0f, onSteel.HitPosition, onSteel.HitVector, 0.0f);
  EXPECT_GT(Particles(sparks), 0);
  EXPECT_FLOAT_EQ(steel->Health.Current, steel->Health.Max);  // steel does not die

  // Killed, the dummy lies down and is up again, whole, five seconds later.
  dummy->OnHit(DamageType::Bullet, hero, 100.0f, onDummy.HitPosition, onDummy.HitVector, 0.0f);
  // 100 points against the 70 left kill it. The state is asserted because the revival checks below
  // mean nothing for a dummy that never died.
  ASSERT_TRUE(dummy->Dead);
  // A dead dummy stops counting as an enemy, and becomes one again once revived.
  EXPECT_EQ(ShootAt(*dummy).TargetType, TargetType::Default);
  world.seconds(5.2f);
  EXPECT_FALSE(dummy->Dead);
  // Revival restores the full 100, not the 70 it had before the lethal hit.
  EXPECT_FLOAT_EQ(dummy->Health.Current, 100.0f);
  EXPECT_EQ(ShootAt(*dummy).TargetType, TargetType::Enemy);
}

TEST_F(WeaponRangePlay, ThePistolHeldOnADummyBleedsItAndEmptiesTheCartridgeIntoAReload) {
  StartNewGame();
  HitEntity* dummy = Named("HitDummy2");
  HitEntity* mate = Named("FriendDummy1");
  ASSERT_TRUE(dummy && mate);
  auto* pistol = dynamic_cast<RangedWeapon*>(Choose("Slot2"));
  ASSERT_NE(pistol, nullptr);
  EXPECT_EQ(pistol->Name, "Pistol");
  EXPECT_EQ(AmmoText(), "12 / 48");
  // An ordinary dummy has 100 health and turns into a non-enemy when killed, so it is made to
  // outlast the whole cartridge.
  Tough(*dummy);
  StandFacing(*dummy, 8.0f);
  auto* blood = world.engine().findObjectOfType<BloodHitEffect>();
  ASSERT_NE(blood, nullptr);
  int shots = 0, hits = 0, reloads = 0, bloodSeen = 0;
  // Shots and damage are counted by separate events, so a shot that misses shows up as hits
  // falling behind shots.
  pistol->PerformAttackEvent.add([&](Weapon*) { ++shots; });
  pistol->InflictDamageEvent.add([&](Weapon*, HitEntity*, HitEntity* victim, vg::Vec3, vg::Vec3,
                                     float) { hits += victim == dummy; });
  pistol->RechargeStartedEvent.add([&](Weapon*) { ++reloads; });
  int lowest = 12;
  auto& input = world.engine().service<vg::Input>();
  input.mouseButtonEvent(0, true);
  // Ends at the first reload so the pistol cannot start on the next cartridge. A pass takes 0.1 s
  // plus the four frames inside Aim, so 60 passes leave ample time.
  for (int i = 0; i < 60 && reloads == 0; ++i) {  // the cartridge lasts some 4 s
    Aim(*dummy);  // the raised gun moves the camera over the shoulder
    world.seconds(0.1f);
    lowest = std::min(lowest, std::atoi(AmmoText().c_str()));
    // Blood particles fade, so the highest count seen is kept; a reading after the loop could come
    // too late.
    bloodSeen = std::max(bloodSeen, Particles(blood));
  }
  input.mouseButtonEvent(0, false);
  world.frames(2);

  EXPECT_EQ(shots, 12);  // one cartridge, then the reload
  EXPECT_EQ(hits, shots);
  // Near 100000 neighbouring floats lie about 0.008 apart, so the loss is compared with a
  // tolerance.
  EXPECT_NEAR(dummy->Health.Max - dummy->Health.Current, shots * pistol->Damage, 0.01f);
  EXPECT_GT(bloodSeen, 0);
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(reloads, 1);
  world.seconds(1.3f);  // the reload takes 1.2 s
  EXPECT_EQ(AmmoText(), "12 / 36");
  // The friend was not made tough, so any stray bullet would show in his health.
  EXPECT_FLOAT_EQ(mate->Health.Current, mate->Health.Max);
}

TEST_F(WeaponRangePlay, AShotgunBlastOnSteelThrowsSparksForOneShell) {
  StartNewGame();
  HitEntity* steel = Named("SteelTarget1");
  ASSERT_NE(steel, nullptr);
  auto* shotgun = dynamic_cast<RangedWeapon*>(Choose("Slot3"));
  ASSERT_NE(shotgun, nullptr);
  EXPECT_EQ(shotgun->Name, "Shotgun");
  EXPECT_EQ(AmmoText(), "6 / 24");
  StandFacing(*steel, 5.0f);
  auto* sparks = world.engine().findObjectOfType<SparksHitEffect>();
  ASSERT_NE(sparks, nullptr);
  // Establishes that no sparks are alive beforehand, so those found after the blast come from it.
  EXPECT_EQ(Particles(sparks), 0);
  int blasts = 0, pellets = 0;
  shotgun->PerformAttackEvent.add([&](Weapon*) { ++blasts; });
  // One blast raises this once per pellet that does damage, whereas PerformAttackEvent counts the
  // blast itself. Steel reports damage here even though its health does not fall.
  shotgun->InflictDamageEvent.add([&](Weapon*, HitEntity*, HitEntity* victim, vg::Vec3, vg::Vec3,
                                      float) { pellets += victim == steel; });
  auto& input = world.engine().service<vg::Input>();
  input.mouseButtonEvent(0, true);
  // Stops on the first blast, so a single shell is spent: 6 becomes 5 and the reserve stays at 24.
  for (int i = 0; i < 20 && blasts == 0; ++i) world.frames(1);
  input.mouseButtonEvent(0, false);
  world.frames(2);
  ASSERT_EQ(blasts, 1);
  EXPECT_EQ(AmmoText(), "5 / 24");
  EXPECT_GE(pellets, 4);  // 5 degrees of spread at 5 m: most pellets ring on the plate
  // Read two frames after the release, while the sparks are still alive.
  EXPECT_GT(Particles(sparks), 0);
}

TEST_F(WeaponRangePlay, ABatSwingHurtsADummyOnceAndTheFriendNever) {
  StartNewGame();
  HitEntity* dummy = Named("HitDummy1");
  HitEntity* mate = Named("FriendDummy1");
  ASSERT_TRUE(dummy && mate);
  Weapon* bat = Choose("Slot1");
  ASSERT_NE(bat, nullptr);
  Tough(*dummy);
  // At 0.9 m the dummy is within the bat's reach; the guns are tried from 5 and 8 m.
  StandFacing(*dummy, 0.9f);
  int swings = 0, blows = 0;
  bat->PerformAttackEvent.add([&](Weapon*) { ++swings; });
  bat->InflictDamageEvent.add([&](Weapon*, HitEntity*, HitEntity* victim, vg::Vec3, vg::Vec3,
                                  float) { blows += victim == dummy; });
  HoldFire(0.3f);
  // Time for the blow to land, and for a second swing to show itself if the short hold had caused
  // one.
  world.seconds(1.5f);
  EXPECT_EQ(swings, 1);
  // The bat may overlap the body for several frames of a swing, but a victim is hurt once per
  // swing.
  EXPECT_EQ(blows, 1);
  EXPECT_GT(dummy->Health.Max - dummy->Health.Current, 0.0f);

  // The friend in front of the bat and the pistol keeps his health.
  StandFacing(*mate, 0.9f);
  HoldFire(0.3f);
  world.seconds(1.5f);
  EXPECT_FLOAT_EQ(mate->Health.Current, mate->Health.Max);
  ASSERT_NE(Choose("Slot2"), nullptr);
  StandFacing(*mate, 8.0f);
  // A cartridge lasts about 4 s, so one second of fire sends several bullets at the friend without
  // reaching a reload.
  HoldFire(1.0f);
  EXPECT_FLOAT_EQ(mate->Health.Current, mate->Health.Max);
}

TEST_F(WeaponRangePlay, AutoAimReddensTheCrosshairOnADummyAndItsSwitchOutlivesAReload) {
  StartNewGame();
  TargetManager* aim = TargetManager::Instance();
  ASSERT_NE(aim, nullptr);
  ASSERT_TRUE(aim->CrosshairImage && aim->AutoAimToggle);
  // The case starts from auto-aim being on; otherwise the press below would switch it on instead
  // of off.
  ASSERT_TRUE(aim->UseAutoAim());
  HitEntity* dummy = Named("HitDummy2");
  ASSERT_NE(dummy, nullptr);
  ASSERT_NE(Choose("Slot2"), nullptr);
  StandFacing(*dummy, 8.0f);
  world.seconds(0.6f);  // one search period and a little
  // The target is reported as a scene object, not as its HitEntity, hence the comparison with the
  // address of object().
  EXPECT_EQ(aim->AutoAimTarget(), &dummy->object());
  EXPECT_TRUE(aim->CrosshairImage->color == vg::Color::red());

  // Off through the HUD switch: white again, and still off in a fresh "Game".
  world.engine().service<vg::UiSystem>().press(aim->AutoAimToggle->object());
  ASSERT_FALSE(aim->UseAutoAim());
  // Waits out another search period, so a search that still ran would have had time to redden the
  // crosshair again.
  world.seconds(0.6f);
  EXPECT_FALSE(aim->CrosshairImage->color == vg::Color::red());
  auto& scenes = world.engine().scenes();
  ASSERT_TRUE(scenes.loadScene("Game"));
  world.seconds(1.0f);
  // Loading the scene replaces its objects, so aim and dummy must not be used from here on and the
  // manager is fetched anew.
  TargetManager* again = TargetManager::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->UseAutoAim());
  ASSERT_TRUE(again->AutoAimToggle);
  // The setting and the switch in the HUD are separate states; a fresh scene has to bring both up
  // as off.
  EXPECT_FALSE(again->AutoAimToggle->isOn());
}

TEST(WindowSmokeWeaponRange, TheStartFrameShowsTheDummiesBesideTheHero) {
  const e2e::WindowShot run = e2e::gameSceneShot("range-window", 60);
  const std::string& shot = run.shot;
  // Comes before the check of run.ok, so that a missing display skips the case and does not fail
  // it.
  if (run.noWindow) GTEST_SKIP() << "no window here: " << run.output;
  ASSERT_TRUE(run.ok) << run.output;
  const vg::Image& img = run.image;
  // The straw dummies stand right of the hero, in the middle band of the frame.
  int straw = 0;
  // Scans the right half of the middle band: in a 640 by 360 picture, rows 90 to 269 and columns
  // 320 to 639.
  for (int y = img.height / 4; y < img.height * 3 / 4; ++y)
    for (int x = img.width / 2; x < img.width; ++x) {
      const uint8_t* px = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      // Straw is a bright yellow-brown with red above green above blue. (200, 170, 100) passes,
      // while a grey (160, 160, 160) fails because its red is not more than 60 above its blue.
      straw += px[0] > 150 && px[0] > px[2] + 60 && px[1] > px[2] + 30 && px[1] < px[0];
    }
  EXPECT_GT(straw, 150) << "no dummies right of the hero in " << shot;
  // With this variable naming a folder, the picture is copied there, overwriting an earlier one.
  // It has to happen before the run's own folder is deleted below.
  if (const char* keep = std::getenv("VIGIL_KEEP_SCREENSHOTS"))
    std::filesystem::copy_file(shot, std::string(keep) + "/range.png",
                               std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove_all(run.dir);
}

}  // namespace
