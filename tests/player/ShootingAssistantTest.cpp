/*
 * Runs the hero's animator into its shooting state in a test world and checks how often that state
 * asks the weapon controller to fire. Shooter builds the rig, adds the counting gun when asked,
 * then the animator and its controller. The tests switch a bool parameter, let world time pass,
 * and compare the gun's counter with the animation cycles played. Without a gun, the error log is
 * checked instead.
 */
#include <gtest/gtest.h>

#include "combat/IWeaponController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanRig.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"
#include "player/ShootingAssistant.h"

namespace {

// Counts the shots the shooting state asks for.
class CountingGun : public vg::Component, public IWeaponController {
  VG_TYPE(CountingGun)
 public:
  int shots = 0;
  // Seconds per shot, handed out by CurrentAttackDelay. The animator's ShootSpeed is expected to
  // be its inverse: 1 / 0.5 = 2.
  float delay = 0.5f;

  void Initialization() override {}
  void UpdateStats() override {}
  void Attack() override {}
  void Attack(HitEntity*) override {}
  void Attack(vg::Vec3) override {}
  // The one request that counts as a shot. The Attack overloads do nothing, so firing through them
  // would leave the counter still and fail the rate test.
  void AttackWithWeapon() override { ++shots; }
  void Aim() override {}
  void Hold() override {}
  bool ActivateWeaponByType(WeaponArchetype) override { return true; }
  void ActivateFists() override {}
  void ShowWeapon() override {}
  void HideWeapon() override {}
  void CheckReloadOnWakeUp() override {}
  WeaponArchetype CurrentArchetype() const override { return WeaponArchetype::Ranged; }
  const char* CurrentWeaponName() const override { return "Pistol"; }
  int CurrentRangedWeaponType() const override { return 0; }
  int CurrentMeleeWeaponType() const override { return 0; }
  bool CurrentWeaponHasAmmo() const override { return true; }
  int CurrentAmmoType() const override { return 0; }
  void AddAmmoForCurrentWeapon() override {}
  bool CurrentWeaponUsesEnergy() const override { return false; }
  void RefreshAmmoText() override {}
  RangedAttackState CurrentRangedAttackState() const override { return RangedAttackState::Shoot; }
  MeleeAttackState CurrentMeleeAttackState() const override { return MeleeAttackState::None; }
  bool MeleeOnCooldown() const override { return false; }
  bool IsRecharging() const override { return false; }
  vg::Vec3 AimOffset() const override { return vg::Vec3::zero(); }
  float CurrentAttackDelay() const override { return delay; }
};

}  // namespace

void CountingGun::describe(vg::TypeBuilder<CountingGun>&) {}
VG_REGISTER(CountingGun, "Tests.CountingGun")

namespace {

struct Shooter {
  vg::TestWorld world{vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR)};
  vg::SceneObject* figure = world.create("Hero");
  vg::Animator* animator = nullptr;

  explicit Shooter(bool withGun) {
    vg::HumanRig::build(*figure, false);
    if (withGun) figure->addComponent<CountingGun>();
    animator = figure->addComponent<vg::Animator>();
    animator->setController("Hero");
  }
  CountingGun* gun() const { return figure->getComponent<CountingGun>(); }
};

TEST(ShootingAssistant, OneShotFallsInEachCycleAtTheWeaponsRate) {
  Shooter s(true);
  ASSERT_NE(s.animator->getBehaviour<ShootingAssistant>(), nullptr);
  s.animator->setBool("RangedWeaponShoot", true);
  s.world.seconds(0.2f);  // into the shooting state
  ASSERT_TRUE(s.animator->currentStateInfo(1).isName("Shoot"));
  EXPECT_FLOAT_EQ(s.animator->getFloat("ShootSpeed"), 2.0f);  // 1 / 0.5 s

  const int before = s.gun()->shots;
  // normalizedTime keeps growing past 1 as the clip loops, so the difference of two readings is
  // the number of cycles played. Three seconds at speed 2 over a 0.3 s clip gives about 20.
  const float cycles0 = s.animator->currentStateInfo(1).normalizedTime;
  s.world.seconds(3.0f);
  const float cycles = s.animator->currentStateInfo(1).normalizedTime - cycles0;
  EXPECT_GT(cycles, 15.0f);  // a 0.3 s clip at speed 2
  // The window may open and close in mid-cycle, so the whole number of shots can differ from the
  // fractional cycle count by up to one; the extra 0.01 absorbs rounding.
  EXPECT_NEAR(static_cast<float>(s.gun()->shots - before), cycles, 1.01f);

  s.animator->setBool("RangedWeaponShoot", false);
  // Gives the animator time to leave the shooting state before the count is taken, so that the
  // following second must add nothing.
  s.world.seconds(0.3f);
  const int stopped = s.gun()->shots;
  s.world.seconds(1.0f);
  EXPECT_EQ(s.gun()->shots, stopped);
}

TEST(ShootingAssistant, WithoutAWeaponControllerTheStateLogsAndFiresNothing) {
  Shooter s(false);
  s.animator->setBool("RangedWeaponShoot", true);
  s.world.seconds(0.5f);
  EXPECT_TRUE(s.world.log().containsAt(vg::LogLevel::Error, "Can't find WeaponController"));
}

}  // namespace
