/*
 * Fires pooled projectiles through stepped physics and checks what they hit, what it costs the
 * target and when they return to the pool. A test prepares a template and the bodies around it,
 * takes a copy out with Fire, hands that copy its owner and damages with Init, and then steps the
 * world. Template fields have to be set before Fire, because the copy is made from them. The waits
 * follow from distances and speeds, so moving a body or changing a speed means working out the
 * times again.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/BallisticProjectile.h"
#include "combat/DamageOverTimeArea.h"
#include "combat/EffectAreaProjectile.h"
#include "combat/HomingProjectile.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "tests/combat/BlastRange.h"

using BlastTests::BlastRange;

namespace {

// Projectile templates around the yard's blast: a rocket (no gravity), a
// missile and a fire shell.
struct Launchpad : BlastRange {
  // Leaves the projectile component to the caller, who adds it once collider and body are in
  // place. Without gravity a shot keeps its height, so a flight time is simply distance over
  // speed.
  vg::SceneObject* Template(const char* name, float radius, bool gravity) {
    vg::SceneObject* t = world.engine().templates().create(name);
    t->setLayer(vg::layers::nameToLayer("Projectile"));
    t->addComponent<vg::SphereCollider>()->radius = radius;
    auto* body = t->addComponent<vg::Rigidbody>();
    body->mass = 2.0f;
    body->useGravity = gravity;
    return t;
  }
  // Hands back the pointer it was given, so it can wrap addComponent and still yield the typed
  // component. The 30 and 5 set here are what a flight falls back on when Init gets TemplateValue,
  // so tests pass other numbers, such as 50 and 20, to tell the two sources apart.
  template <class P>
  P* Setup(P* p) {
    p->ExplosionPrefab = vg::TemplateRef("TestBlast");
    p->ExplosionRange = 3.0f;
    p->ExplosionDamage = 30.0f;
    p->ExplosionForce = 100.0f;
    p->ProjectileDamage = 5.0f;
    return p;
  }
  vg::SceneObject* rocket = nullptr;
  vg::SceneObject* missile = nullptr;

  Launchpad() {
    rocket = Template("TestRocket", 0.1f, false);
    Setup(rocket->addComponent<BallisticProjectile>());
    missile = Template("TestMissile", 0.15f, false);
    auto* m = Setup(missile->addComponent<HomingProjectile>());
    // With the waypoint 3 m ahead and 10 m/s, the first leg takes 0.3 s. The homing tests build
    // their waits on these two values.
    m->FirstPoint = {0, 0, 3};
    m->Speed = 10.0f;
  }
  // Runs one frame first, so objects the test has just created have lived through a frame before
  // the shot appears. The returned projectile still needs Init from the caller. Homing tests with
  // a target pass zero velocity, since a guided missile moves at its own Speed.
  template <class P>
  P* Fire(vg::SceneObject& t, vg::Vec3 at, vg::Vec3 velocity,
          vg::Quat rotation = vg::Quat::identity()) {
    world.frames(1);
    P* p = pool->GetFromPool<P>(t, at, rotation);
    // The word template is required here: the type of p depends on P, and without it the compiler
    // would read the angle bracket as a less-than sign.
    p->object().template getComponent<vg::Rigidbody>()->setVelocity(velocity);
    return p;
  }
  // The hero's stand-in: a Player-faction capsule body.
  HitEntity* Shooter(vg::Vec3 at) {
    vg::SceneObject* o = world.create("Shooter");
    o->transform().setPosition(at);
    Layer(*o, "Character");
    auto* capsule = o->addComponent<vg::CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    auto* body = o->addComponent<vg::Rigidbody>();
    body->mass = 70.0f;
    body->useGravity = false;
    // Frozen so that a contact can't shift him: the distances in the test are measured from where
    // he was placed.
    body->constraints = vg::FreezeAll;
    auto* e = o->addComponent<HitEntity>();
    e->Faction = Game::Factions::Faction::Player;
    e->Health.Max = 1000.0f;
    // Has to follow the change of Max, because current health is filled from it.
    e->Initialization(true);
    return e;
  }
  vg::SceneObject* Wall(vg::Vec3 at) {
    vg::SceneObject* w = world.create("Wall");
    w->transform().setPosition(at);
    Layer(*w, "SimpleStaticObject");
    // The box is centred on the given point, so its near face lies 0.25 m closer: a wall placed at
    // z = 6 is met at 5.75.
    w->addComponent<vg::BoxCollider>()->setSize({6, 6, 0.5f});
    return w;
  }
  // Tells whether the pool still counts the object as handed out. This is separate from InFlight:
  // a burnt-out fire area, for example, is inactive and yet still taken.
  bool Taken(const vg::Component* c) const { return pool->IsTaken(&c->object()); }
};

// The rocket starts at z = 3 and flies backwards at 20 m/s, through the hero at 0 and on to the
// wall, whose face is at -7.75. With its 0.1 m radius it touches after 10.65 m, about 0.53 s in,
// which lies between the two checks at 0.25 s and 0.65 s.
TEST(BallisticProjectile, TheOwnersRocketPassesThroughHimAndExplodesOnTheWallBehind) {
  Launchpad l;
  HitEntity* hero = l.Shooter({0, 0, 0});
  l.Wall({0, 0, -8});
  HitEntity* nearWall = l.Target("NearWall", {2, 0, -7});
  // Fired from in front of him, back through his capsule.
  auto* rocket = l.Fire<BallisticProjectile>(*l.rocket, {0, 0, 3}, {0, 0, -20});
  rocket->Init(hero, 50.0f, 20.0f, DamageType::Explosion, 0.0f);
  auto& physics = l.world.engine().service<vg::PhysicsWorld>();
  // Both colliders are kept for the check after the explosion. The rocket object outlives its
  // flight in the pool, so the ignored pair must be undone at the return, or the next flight of
  // the same object would still pass through this hero.
  auto* mine = rocket->object().getComponent<vg::Collider>();
  auto* his = hero->object().getComponent<vg::Collider>();
  EXPECT_TRUE(physics.isIgnoringCollision(*mine, *his));
  l.world.seconds(0.25f);  // past him
  EXPECT_TRUE(rocket->InFlight());
  // After 0.25 s it has covered 5 m and should be near z = -2, clear of the capsule's 0.4 m
  // radius.
  EXPECT_LT(rocket->transform().position().z, -1.0f);
  EXPECT_FLOAT_EQ(l.Lost(*hero), 0.0f);
  l.world.seconds(0.4f);  // on the wall
  EXPECT_FALSE(rocket->InFlight());
  EXPECT_FALSE(l.Taken(rocket));
  // The target's centre is about 2.1 m from the point of impact, inside the 3 m blast.
  EXPECT_GT(l.Lost(*nearWall), 0.0f);
  EXPECT_EQ(nearWall->LastHitOwner.get(), hero);
  EXPECT_FLOAT_EQ(l.Lost(*hero), 0.0f);                    // 6 m off: beyond the 3 m blast
  EXPECT_FALSE(physics.isIgnoringCollision(*mine, *his));  // let go at the return
}

TEST(BallisticProjectile, ADirectHitHurtsThenTheBlastAndInitValuesHoldForOneFlight) {
  Launchpad l;
  // The box is 1 m deep, so its face is at 4.5 and the rocket touches it at 4.4, after about 0.22
  // s.
  HitEntity* target = l.Target("Target", {0, 0, 5}, {1, 2, 1});
  auto* first = l.Fire<BallisticProjectile>(*l.rocket, {0, 0, 0}, {0, 0, 20});
  first->Init(nullptr, 50.0f, 20.0f, DamageType::Bullet, 0.0f);
  EXPECT_FLOAT_EQ(first->FlightExplosionDamage(), 50.0f);
  l.world.seconds(0.5f);
  EXPECT_FALSE(first->InFlight());
  // 20 direct, then the blast from just in front of its face: about 50.
  EXPECT_NEAR(l.Lost(*target), 20.0f + 50.0f, 5.0f);
  // Reused with the template's values.
  auto* second = l.Fire<BallisticProjectile>(*l.rocket, {0, 0, 0}, {0, 0, 20});
  // The rest of the test depends on getting the same object back: only then would the 50 and 20 of
  // the first flight show up if they had stuck.
  ASSERT_EQ(second, first);
  second->Init(nullptr, Projectile::TemplateValue, Projectile::TemplateValue, DamageType::Bullet,
               0.0f);
  EXPECT_FLOAT_EQ(second->FlightExplosionDamage(), 30.0f);
  EXPECT_FLOAT_EQ(second->FlightProjectileDamage(), 5.0f);
  // The field still holds the template's 30 although the first flight used 50, so Init keeps its
  // values apart from the designer fields.
  EXPECT_FLOAT_EQ(second->ExplosionDamage, 30.0f);
  // The short form: a blast that pushes and hurts nobody, the template's direct hit.
  second->Init(nullptr);
  // Calling Init again on the same copy replaces the flight's values without another trip to the
  // pool. Damage drops to zero while the force stays at the template's 100.
  EXPECT_FLOAT_EQ(second->FinalExplosionDamage(), 0.0f);
  EXPECT_FLOAT_EQ(second->FinalExplosionForce(), 100.0f);
  EXPECT_FLOAT_EQ(second->FlightProjectileDamage(), 5.0f);
}

TEST(BallisticProjectile, ARocketFlyingLongerThanItsLifeTimeExplodesWhereItIs) {
  Launchpad l;
  // Written to the template before Fire, so the pooled copy starts with the 2 s life.
  l.rocket->getComponent<BallisticProjectile>()->LifeTime = 2.0f;
  HitEntity* bystander = l.Target("Bystander", {1, 0, 0});
  auto* rocket = l.Fire<BallisticProjectile>(*l.rocket, {0, 0, 0}, {0, 0, 0});  // hangs there
  rocket->Init(nullptr, 50.0f, 0.0f, DamageType::Explosion, 0.0f);
  // The two checks fall at 1.9 s and 2.1 s, either side of the 2 s limit. With no speed and no
  // gravity the rocket meets nothing, so the timer is what ends the flight.
  l.world.seconds(1.9f);
  EXPECT_TRUE(rocket->InFlight());
  EXPECT_FLOAT_EQ(l.Lost(*bystander), 0.0f);
  l.world.seconds(0.2f);
  EXPECT_FALSE(rocket->InFlight());
  EXPECT_FALSE(l.Taken(rocket));
  EXPECT_GT(l.Lost(*bystander), 0.0f);
}

TEST(BallisticProjectile, ItsSmokeRidesAlongAndLingersAfterTheRocketIsGone) {
  Launchpad l;
  l.world.engine().templates().create("TestSmoke")->addComponent<vg::ParticleSystem>();
  auto* proto = l.rocket->getComponent<BallisticProjectile>();
  proto->DetachedTrail = vg::TemplateRef("TestSmoke");
  proto->DetachedTrailLifeTime = 2.0f;
  l.Wall({0, 0, 6});
  auto* rocket = l.Fire<BallisticProjectile>(*l.rocket, {0, 0, 0}, {0, 0, 20});
  rocket->Init(nullptr, 10.0f, 0.0f, DamageType::Explosion, 0.0f);
  // The pooled copy carries the template's name with "(Clone)" added, and the test finds it by
  // that name. The pointer stays usable later because the smoke outlives the rocket's flight.
  vg::SceneObject* smoke = l.world.engine().find("TestSmoke(Clone)");
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->transform().parent(), &rocket->transform());
  EXPECT_TRUE(smoke->getComponent<vg::ParticleSystem>()->isEmitting());
  l.world.seconds(0.5f);
  ASSERT_FALSE(rocket->InFlight());
  EXPECT_EQ(smoke->transform().parent(), nullptr);  // left hanging where the rocket was
  // The rocket stops at about 5.65: the wall face at 5.75 less its own 0.1 m radius. The smoke
  // must keep that world position when it loses its parent, instead of jumping back to the start.
  EXPECT_GT(smoke->transform().position().z, 4.0f);
  // New particles stop at the impact, while the object stays out of the pool so those already in
  // the air can fade.
  EXPECT_FALSE(smoke->getComponent<vg::ParticleSystem>()->isEmitting());
  EXPECT_TRUE(l.pool->IsTaken(smoke));
  // The impact comes at about 0.28 s, so the 2 s of lingering end near 2.28 s: still taken at the
  // 0.5 s check, returned by 2.5 s.
  l.world.seconds(2.0f);
  EXPECT_FALSE(l.pool->IsTaken(smoke));
}

// A badly set up template has to leave a message in the log and must not keep its projectile out
// of the pool. Each case breaks one part and leaves the others whole, so the expected text can
// come from that part alone.
TEST(Projectile, MissingPartsAreNamedAndTheProjectileStillGoesBack) {
  struct Case {
    const char* name;
    const char* expect;
  };
  for (const Case& c : {Case{"no body", "TestBare has no Rigidbody"},
                        Case{"no explosion", "\"NotABlast\" has no Explosion"},
                        Case{"no explosion template", "explosion template \"\" not found"},
                        Case{"no area", "\"NotAnArea\" has no EffectArea"}}) {
    // A fresh world for each case keeps one case's log lines and pool counts from satisfying the
    // next.
    Launchpad l;
    const std::string kind = c.name;
    l.world.engine().templates().create("NotABlast");
    l.world.engine().templates().create("NotAnArea");
    vg::SceneObject* t = nullptr;
    if (kind == "no body") {
      // Built by hand because Template would add the Rigidbody that this case must lack.
      t = l.world.engine().templates().create("TestBare");
      l.Setup(t->addComponent<BallisticProjectile>());
    } else if (kind == "no area") {
      t = l.Template("TestShell", 0.1f, false);
      l.Setup(t->addComponent<EffectAreaProjectile>())->AreaEffectPrefab =
          vg::TemplateRef("NotAnArea");
    } else {
      t = l.rocket;
      t->getComponent<BallisticProjectile>()->ExplosionPrefab =
          vg::TemplateRef(kind == "no explosion" ? "NotABlast" : "");
    }
    l.world.frames(1);
    // Taken straight from the pool, as Fire would reach for the missing Rigidbody. The area shell
    // is requested as a BallisticProjectile too, so its component has to answer to that type.
    auto* p = l.pool->GetFromPool<BallisticProjectile>(*t, {0, 0, 0});
    ASSERT_NE(p, nullptr) << c.name;
    p->Init(nullptr, 10.0f, 0.0f, DamageType::Explosion, 0.0f);
    // Calls the hit directly instead of flying to an obstacle. The bodiless projectile gets no
    // hit: Init alone has to notice the missing part and give it back.
    if (kind != "no body") p->onHit();
    EXPECT_FALSE(l.Taken(p)) << c.name;
    EXPECT_FALSE(p->InFlight()) << c.name;
    EXPECT_TRUE(l.world.log().contains(c.expect)) << c.name;
    if (kind == "no explosion") {
      // The object without an Explosion was already taken from the pool when the lack was noticed,
      // so it has to be returned as well or it would count as in use for good.
      const auto* blasts = l.pool->FindConfig("NotABlast");
      ASSERT_NE(blasts, nullptr);
      EXPECT_EQ(blasts->ItemsInUse, 0) << "the wrong template went back";
    }
  }
}

// Follows two lifetimes that start at the landing: the fire burns for 3 s, and the area object is
// held for another 5 s. Falling 1.9 m from rest takes about 0.62 s at normal gravity, so the fire
// ends near 3.6 s and the area returns near 8.6 s.
TEST(EffectAreaProjectile, AShellLeavesItsAreaBurningForTheOwnerAndTheAreaGoesBackLater) {
  Launchpad l;
  vg::SceneObject* fire = l.world.engine().templates().create("TestFire");
  fire->addComponent<vg::SphereCollider>()->radius = 2.0f;
  auto* dot = fire->addComponent<DamageOverTimeArea>();
  dot->EffectDuration = 3.0f;
  dot->DamagePerTic = 10.0f;
  dot->MinRadius = dot->MaxRadius = 2.0f;
  dot->AffectedLayers = vg::layers::mask({"Character"});
  vg::SceneObject* t = l.Template("TestShell", 0.1f, true);
  auto* shellTemplate = l.Setup(t->addComponent<EffectAreaProjectile>());
  shellTemplate->AreaEffectPrefab = vg::TemplateRef("TestFire");
  shellTemplate->ReturnToPoolDelay = 5.0f;
  // With the blast at zero here and the direct hit at zero in Init, the victim's loss can come
  // only from the burning area.
  shellTemplate->ExplosionDamage = 0.0f;
  vg::SceneObject* ground = l.world.create("Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  BlastRange::Layer(*ground, "Terrain");
  // The box is 1 m high and centred at -0.5, which puts the street surface at y = 0.
  ground->addComponent<vg::BoxCollider>()->setSize({40, 1, 40});
  // Kept 20 m away, far outside the 2 m fire, since the owner matters here only as the one
  // credited with the damage.
  HitEntity* owner = l.Target("Owner", {20, 5, 0});
  HitEntity* victim = l.Target("Victim", {1, 0.3f, 0});
  auto* shell = l.Fire<EffectAreaProjectile>(*t, {0, 2, 0}, {0, 0, 0});
  shell->Init(owner, Projectile::TemplateValue, 0.0f, DamageType::Explosion, 0.0f);
  l.world.seconds(1.0f);  // dropped onto the street
  EXPECT_FALSE(shell->InFlight());
  EXPECT_FALSE(l.Taken(shell));
  auto* area = l.world.engine().findObjectOfType<DamageOverTimeArea>();
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->IsActive());
  EXPECT_EQ(area->Initiator(), owner);
  EXPECT_TRUE(l.Taken(area));
  // 3.5 s since the shot and about 2.9 s since the landing, so the fire is still burning.
  l.world.seconds(2.5f);
  EXPECT_GT(l.Lost(*victim), 0.0f);
  EXPECT_EQ(victim->LastHitOwner.get(), owner);
  l.world.seconds(1.0f);  // burnt out after 3 s, still held
  EXPECT_FALSE(area->IsActive());
  EXPECT_TRUE(l.Taken(area));
  // 9.3 s since the shot, past the return expected at about 8.6 s.
  l.world.seconds(4.8f);  // 3 + 5 s after landing
  EXPECT_FALSE(l.Taken(area));
}

TEST(HomingProjectile, AGuidedMissileReachesAStillTargetAfterBothLegsAtItsSpeed) {
  Launchpad l;
  HitEntity* target = l.Target("Target", {0, 0, 15}, {0.4f, 0.4f, 0.4f});
  float hitAt = -1.0f;
  // Keeps the time of the first damage only, because the direct hit and the blast that follows
  // both raise the event.
  target->DamageEvent.add([&](float, HitEntity*) {
    if (hitAt < 0.0f) hitAt = vg::Time::time();
  });
  auto* m = l.Fire<HomingProjectile>(*l.missile, {0, 0, 0}, {0, 0, 0});
  const float start = vg::Time::time();
  m->Init(target, nullptr, 40.0f, 10.0f, DamageType::Explosion, 0.0f);
  EXPECT_TRUE(m->HomingToFirstPos());
  // The collider stays off during the leg to the waypoint, so the missile can't go off against
  // something beside the launcher.
  EXPECT_FALSE(m->ColliderEnabled());
  // 3 m to the waypoint, 12 m on to the target's centre; it touches 0.35 m early.
  const float expected = (3.0f + 12.0f - 0.35f) / 10.0f;
  l.world.seconds(expected + 0.3f);
  ASSERT_GT(hitAt, 0.0f) << "never arrived";
  EXPECT_NEAR(hitAt - start, expected, 0.08f);
  EXPECT_FALSE(m->InFlight());
  EXPECT_NEAR(l.Lost(*target), 10.0f + 40.0f, 2.0f);
}

TEST(HomingProjectile, AMissileFollowsItsTargetAndGoesOnToWhereItWasLastSeenWhenItIsGone) {
  Launchpad l;
  HitEntity* target = l.Target("Target", {0, 0, 12}, {0.4f, 0.4f, 0.4f});
  // 5.5 m from the target's first place but 1.5 m from where it steps to. With a 3 m blast, damage
  // to the witness proves that the missile exploded at the later spot.
  HitEntity* witness = l.Target("Witness", {5.5f, 0, 12});  // out of reach of where it first stood
  auto* m = l.Fire<HomingProjectile>(*l.missile, {0, 0, 0}, {0, 0, 0});
  m->Init(target, nullptr, 40.0f, 10.0f, DamageType::Explosion, 0.0f);
  // 6 m flown: 3 m to the waypoint and 3 m beyond it.
  l.world.seconds(0.6f);  // on the second leg
  ASSERT_TRUE(m->HomingToTarget());
  target->transform().setPosition({4, 0, 12});  // steps aside: the missile turns after it
  l.world.seconds(0.3f);
  EXPECT_GT(m->transform().position().x, 0.3f);
  target->object().setActive(false);  // pooled away mid-flight
  // From about z = 6 to the last seen place at (4, 0, 12) is roughly 7.2 m, or 0.72 s, so this
  // wait leaves ample time to arrive.
  l.world.seconds(1.5f);
  EXPECT_FALSE(m->InFlight());
  EXPECT_GT(l.Lost(*witness), 0.0f);  // it blew up where the target was last
  EXPECT_FLOAT_EQ(l.Lost(*target), 0.0f);
}

TEST(HomingProjectile, AMissileSentToAPointInTheAirExplodesThere) {
  Launchpad l;
  HitEntity* bystander = l.Target("Bystander", {0, 11, 8});
  auto* m = l.Fire<HomingProjectile>(*l.missile, {0, 0, 0}, {0, 0, 0});
  m->Init(vg::Vec3{0, 10, 8}, nullptr, 40.0f, 0.0f, DamageType::Explosion, 0.0f);
  // 3 m plus about 11.18 m gives 14.18 m, or 1.418 s. The checks lie 0.1 s before and after, and
  // there is nothing at the point to hit, so reaching it must be enough to explode.
  const float legs = (3.0f + vg::distance(vg::Vec3{0, 0, 3}, vg::Vec3{0, 10, 8})) / 10.0f;
  l.world.seconds(legs - 0.1f);
  EXPECT_TRUE(m->InFlight());
  l.world.seconds(0.2f);
  EXPECT_FALSE(m->InFlight());
  EXPECT_FALSE(l.Taken(m));
  EXPECT_GT(l.Lost(*bystander), 0.0f);
}

TEST(HomingProjectile, APlainLaunchCannotTouchAnythingInItsFirstMetres) {
  Launchpad l;
  auto* m = l.Fire<HomingProjectile>(*l.missile, {0, 0, 0}, {0, 0, 5});
  // The short Init names no target, so the missile keeps the 5 m/s from Fire and its collider
  // wakes by distance: still off after 1 m, on by 1.5 m.
  m->Init(nullptr);
  EXPECT_FALSE(m->Guided());
  l.world.seconds(0.2f);  // 1 m
  EXPECT_FALSE(m->ColliderEnabled());
  l.world.seconds(0.1f);  // 1.5 m
  EXPECT_TRUE(m->ColliderEnabled());
}

TEST(HomingProjectile, BadSpeedFallsBackToTenAndAZeroFirstLegIsFlownAtOnce) {
  Launchpad l;
  auto* proto = l.missile->getComponent<HomingProjectile>();
  proto->Speed = -2.0f;
  proto->FirstPoint = vg::Vec3::zero();
  auto* m = l.Fire<HomingProjectile>(*l.missile, {0, 0, 0}, {0, 0, 0});
  // Already corrected before Init is called, so the check belongs to the copy's start and not to
  // the launch.
  EXPECT_FLOAT_EQ(m->Speed, 10.0f);
  EXPECT_TRUE(l.world.log().containsAt(vg::LogLevel::Warning, "Speed"));
  m->Init(vg::Vec3{0, 0, 5}, nullptr, 0.0f, 0.0f, DamageType::Explosion, 0.0f);
  // With no first leg to fly, the missile is on its way to the target at once, and its collider is
  // on from the start.
  EXPECT_TRUE(m->HomingToTarget());
  EXPECT_TRUE(m->ColliderEnabled());
  // At the fallback speed of 10 m/s it has covered 4.5 of the 5 m. The next 0.15 s takes it past
  // the arrival at 0.5 s.
  l.world.seconds(0.45f);
  EXPECT_TRUE(m->InFlight());
  EXPECT_NEAR(m->transform().position().z, 4.5f, 0.25f);
  l.world.seconds(0.15f);
  EXPECT_FALSE(m->InFlight());
}

}  // namespace
