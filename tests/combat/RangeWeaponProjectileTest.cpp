/*
 * Fires a projectile launcher at bodies placed along the camera's line and checks what leaves the
 * muzzle. Each test builds a Launcher, whose constructor registers the blast and both projectile
 * templates before the gun refers to them by name. An attack then takes a projectile from the
 * pool, and InFlight fetches it from there for inspection. The cartridge holds one round, so the
 * ammunition count also shows whether a shot was really spent.
 */
#include <gtest/gtest.h>

#include "combat/BallisticProjectile.h"
#include "combat/Explosion.h"
#include "combat/HomingProjectile.h"
#include "combat/RangeWeaponProjectile.h"
#include "core/PoolManager.h"
#include "engine/core/Templates.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/combat/WeaponRange.h"

using Game::Factions::Faction;
using WeaponTests::WeaponRange;

namespace {

// A launcher held 2 m behind the camera at eye height, throwing a gravity-free
// rocket or a missile that explode in "LauncherBlast".
struct Launcher : WeaponRange {
  PoolManager* pool = nullptr;
  HitEntity* holder = nullptr;
  RangeWeaponProjectile* gun = nullptr;

  // Builds either projectile with the same body and damages, so tests can switch between them by
  // name alone.
  vg::SceneObject* Shot(const char* name, bool homing) {
    vg::SceneObject* t = world.engine().templates().create(name);
    t->setLayer(vg::layers::nameToLayer("Projectile"));
    t->addComponent<vg::SphereCollider>()->radius = 0.1f;
    auto* body = t->addComponent<vg::Rigidbody>();
    body->useGravity = false;
    // One branch is cast to the base because the two pointer types have no conversion to each
    // other; the other branch then converts by itself.
    Projectile* p = homing ? static_cast<Projectile*>(t->addComponent<HomingProjectile>())
                           : t->addComponent<BallisticProjectile>();
    p->ExplosionPrefab = vg::TemplateRef("LauncherBlast");
    p->ExplosionDamage = 30.0f;
    p->ExplosionRange = 2.0f;
    p->ProjectileDamage = 5.0f;
    return t;
  }

  explicit Launcher(float curve = 0.0f) {
    pool = world.add<PoolManager>("PoolManager");
    world.engine().templates().create("LauncherBlast")->addComponent<Explosion>();
    Shot("LauncherRocket", false);
    Shot("LauncherMissile", true);
    holder = Holder("Holder", {0, -1, -2}, Faction::Police);
    gun = Give<RangeWeaponProjectile>(*holder, "Launcher");
    gun->Projectile = vg::TemplateRef("LauncherRocket");
    gun->ProjectileSpeedRate = 20.0f;
    gun->CurveRate = curve;
    gun->AmmoCartridgeCapacity = 1;
    gun->AmmoOutOfCartridgeCount = 10;
    gun->AttackDistance = 100.0f;
    gun->Damage = 12.0f;
    gun->RechargeDelay = 1.5f;
    // The holder stands at y = -1 and the muzzle sits 1 m above the gun, which brings it to (0, 0,
    // -2), level with the camera's line.
    world.create("Muzzle", &gun->object())->transform().setLocalPosition({0, 1, 0});
    world.frames(1);
    gun->Init();
  }
  // Gives the first projectile of type P that the pool counts as in use, or null when there is
  // none. Tests rely on the null to show that no projectile was thrown.
  template <class P>
  P* InFlight() {
    P* found[4] = {};
    const int n = pool->GetItemInUse<P>(std::span<P*>(found));
    return n > 0 ? found[0] : nullptr;
  }
};

TEST(RangeWeaponProjectile, AShotThrowsOneProjectileAtTheAimPointLiftedByTheCurveRate) {
  struct Case {
    const char* name;
    float curve;
    vg::Vec3 carrier;
  };
  for (const Case& c : {Case{"straight", 0.0f, {0, 0, 0}}, Case{"arcing", 0.25f, {0, 0, 0}},
                        Case{"from a moving carrier", 0.0f, {3, 0, 0}}}) {
    Launcher l(c.curve);
    // The truck hangs 50 m up, out of the line of fire, and lends the launcher nothing but its
    // velocity.
    if (c.carrier != vg::Vec3::zero()) {
      vg::SceneObject* truck = l.world.create("Truck");
      auto* body = truck->addComponent<vg::Rigidbody>();
      body->useGravity = false;
      truck->addComponent<vg::SphereCollider>();
      truck->transform().setPosition({0, 50, 0});
      l.world.frames(1);
      body->setVelocity(c.carrier);
      l.gun->BaseRigidbody = body;
    }
    l.Body("Target", {0, 0, 30}, Faction::Gang);
    l.world.frames(1);
    l.gun->Attack(l.holder);
    auto* rocket = l.InFlight<BallisticProjectile>();
    ASSERT_NE(rocket, nullptr) << c.name;
    EXPECT_EQ(l.gun->AmmoInCartridgeCount(), 0) << c.name;
    EXPECT_EQ(rocket->Owner(), l.holder) << c.name;
    EXPECT_FLOAT_EQ(rocket->FlightExplosionDamage(), 30.0f) << c.name;   // the template's
    EXPECT_FLOAT_EQ(rocket->FlightProjectileDamage(), 12.0f) << c.name;  // the launcher's
    l.world.fixedSteps(1);
    const vg::Vec3 v = rocket->object().getComponent<vg::Rigidbody>()->velocity();
    // The aim point is the target's near face at 29.5, not its centre at 30. From the muzzle that
    // direction is straight along z.
    const vg::Vec3 toAim = (vg::Vec3{0, 0, 29.5f} - vg::Vec3{0, 0, -2}).normalized();
    // The lift is added after normalizing, so an arcing shot is a little faster than the rate: a
    // curve of 0.25 gives (0, 5, 20). The carrier's velocity comes on top unscaled, giving (3, 0,
    // 20).
    const vg::Vec3 expected = (toAim + vg::Vec3::up() * c.curve) * 20.0f + c.carrier;
    EXPECT_TRUE(vg::approxEqual(v, expected, 0.5f))
        << c.name << ": " << v.x << " " << v.y << " " << v.z;
  }
}

TEST(RangeWeaponProjectile, ATargetTouchingTheMuzzleIsHitAtOnceWithoutAProjectile) {
  Launcher l;
  // The target's face is at about -1.8, only 0.2 m in front of the muzzle at -2, too close for a
  // projectile to start.
  HitEntity* target = l.Body("Close", {0, 0, -1.3f}, Faction::Gang);
  target->Health.Max = 1000.0f;
  target->Initialization(true);
  l.world.frames(1);
  l.gun->Attack(l.holder);
  EXPECT_EQ(l.InFlight<BallisticProjectile>(), nullptr);
  // 5 for the hit, then the template's 30 blast at the aim point on its face.
  EXPECT_NEAR(target->Health.Max - target->Health.Current, 35.0f, 1.0f);
  EXPECT_EQ(target->LastHitOwner.get(), l.holder);
}

TEST(RangeWeaponProjectile, HomingAttacksGuideAMissileAndRefuseTheOwnerAsTarget) {
  Launcher l;
  // Changed after the gun's Init, so the template has to be looked up at the time of the shot.
  l.gun->Projectile = vg::TemplateRef("LauncherMissile");
  HitEntity* target = l.Body("Target", {0, 0, 30}, Faction::Gang);
  l.world.frames(1);
  // The refusal must cost nothing. With a single round loaded, spending it here would leave the
  // real attack below with an empty cartridge.
  l.gun->HomingAttack(l.holder, l.holder);
  EXPECT_EQ(l.gun->AmmoInCartridgeCount(), 1);
  EXPECT_EQ(l.InFlight<HomingProjectile>(), nullptr);
  l.gun->HomingAttack(l.holder, target);
  auto* missile = l.InFlight<HomingProjectile>();
  ASSERT_NE(missile, nullptr);
  EXPECT_TRUE(missile->Guided());
  EXPECT_EQ(missile->Owner(), l.holder);
  EXPECT_EQ(l.gun->AmmoInCartridgeCount(), 0);
}

}  // namespace
