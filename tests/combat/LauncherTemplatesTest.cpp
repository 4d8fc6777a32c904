// The shipped blast, projectile and launcher templates hold together: every
// name they give loads, and the hero's set carries the three launchers.
#include <gtest/gtest.h>

#include "combat/BallisticProjectile.h"
#include "combat/DamageOverTimeArea.h"
#include "combat/EffectAreaProjectile.h"
#include "combat/Explosion.h"
#include "combat/HomingProjectile.h"
#include "combat/RangeWeaponProjectile.h"
#include "combat/WeaponController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "player/Player.h"

namespace {

// Loads the shipped resources and follows template names from one to the next, so a renamed or
// missing template fails here and not in play. Assertions guard the pointers that are dereferenced
// next, and the name in each message tells which entry broke.
TEST(LauncherTemplates, BlastsProjectilesAndLaunchersNameWhatExists) {
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  auto& templates = world.engine().templates();
  for (const char* name : {"Explosion", "CarExplosion"}) {
    vg::SceneObject* t = templates.get(name);
    ASSERT_NE(t, nullptr) << name;
    const auto* e = t->getComponent<Explosion>();
    ASSERT_NE(e, nullptr) << name;
    EXPECT_GT(e->ExplosionRange, 0.0f) << name;
    EXPECT_TRUE(e->ChangeHumanOnRagdoll) << name;
    EXPECT_TRUE(e->ExplosionFxPrefab) << name;
  }
  // One row per launcher with the values its template must carry. A deliberate change to a
  // launcher's balance has to be repeated in this table.
  struct Launcher {
    const char* name;
    const char* projectile;
    int capacity, reserve;
    float reload, curve;
  };
  for (const Launcher& l : {Launcher{"RocketLauncher", "Rocket", 1, 10, 1.5f, 0.0f},
                            Launcher{"GrenadeLauncher", "Grenade", 4, 16, 2.0f, 0.12f},
                            Launcher{"FireLauncher", "FireShell", 3, 12, 2.0f, 0.08f}}) {
    vg::SceneObject* t = templates.get(l.name);
    ASSERT_NE(t, nullptr) << l.name;
    const auto* w = t->getComponent<RangeWeaponProjectile>();
    ASSERT_NE(w, nullptr) << l.name;
    EXPECT_EQ(w->Type, WeaponTypes::Heavy) << l.name;
    EXPECT_EQ(w->Projectile.name, l.projectile) << l.name;
    EXPECT_EQ(w->AmmoCartridgeCapacity, l.capacity) << l.name;
    EXPECT_EQ(w->AmmoOutOfCartridgeCount, l.reserve) << l.name;
    EXPECT_FLOAT_EQ(w->RechargeDelay, l.reload) << l.name;
    // The rocket flies with no curve, while the grenade and the fire shell have a positive one.
    EXPECT_FLOAT_EQ(w->CurveRate, l.curve) << l.name;
    // Comparing the name above shows what the launcher asks for; resolving it here shows that such
    // a template really loads.
    vg::SceneObject* shot = w->Projectile.get();
    ASSERT_NE(shot, nullptr) << l.name;
    // Looked up by the common Projectile type, so one loop serves rocket, grenade and fire shell
    // alike.
    const auto* p = shot->getComponent<Projectile>();
    ASSERT_NE(p, nullptr) << l.name;
    EXPECT_TRUE(p->ExplosionPrefab) << l.projectile;
    EXPECT_NE(shot->getComponent<vg::Rigidbody>(), nullptr) << l.projectile;
  }
  const auto* rocket = templates.get("Rocket")->getComponent<BallisticProjectile>();
  EXPECT_TRUE(rocket->DetachedTrail);
  EXPECT_TRUE(rocket->Trail);
  // Follows the chain from the shell to the area it leaves behind and on to the component that
  // burns.
  const auto* shell = templates.get("FireShell")->getComponent<EffectAreaProjectile>();
  ASSERT_NE(shell, nullptr);
  vg::SceneObject* fire = shell->AreaEffectPrefab.get();
  ASSERT_NE(fire, nullptr);
  const auto* burn = fire->getComponent<DamageOverTimeArea>();
  ASSERT_NE(burn, nullptr);
  // The rate is checked, not its two parts, so damage and period may change together. At 20 points
  // a second for 5 seconds, the fire deals about 100 in full.
  EXPECT_FLOAT_EQ(burn->DamagePerTic / burn->TicPeriod, 20.0f);  // a second
  EXPECT_FLOAT_EQ(burn->EffectDuration, 5.0f);
  EXPECT_TRUE(burn->VisualEffects);
  // The missile is not in the launcher table, so it is checked on its own.
  const auto* missile = templates.get("HomingMissile")->getComponent<HomingProjectile>();
  ASSERT_NE(missile, nullptr);
  EXPECT_GT(missile->Speed, 0.0f);

  const Player* hero = templates.get("Hero")->getComponent<Player>();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->LandingExplosionPrefab.name, "Explosion");
  EXPECT_FALSE(hero->UseSuperLandingExplosion);  // until bought
  const auto* wc = templates.get("Hero")->getComponent<WeaponController>();
  // Slots whose template does not resolve are skipped; the others count when their weapon carries
  // the projectile component. Exactly three must remain.
  int launchers = 0;
  for (const WeaponSlot& s : wc->WeaponSet.Slots)
    if (vg::SceneObject* w = s.WeaponPrefab.get())
      launchers += w->getComponent<RangeWeaponProjectile>() != nullptr;
  EXPECT_EQ(launchers, 3);
}

}  // namespace
