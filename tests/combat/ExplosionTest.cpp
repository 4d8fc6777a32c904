/*
 * Sets off pooled explosions around placed targets and checks damage, pushes, shielding, rejected
 * values and the visual flash. Targets are placed first; Blast then runs a frame so that they are
 * in the physics world and takes an instance from the pool, and Init deals the damage before it
 * returns, so losses are read right after it. Changes to the template come before Blast, because
 * the instance takes its values from there. No test shares its BlastRange with another, so health,
 * log and pool start fresh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "combat/Explosion.h"
#include "combat/ExplosionSFX.h"
#include "core/PseudoDynamicObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "npc/BodyPartDamageReciever.h"
#include "player/ILandingExplosion.h"
#include "tests/combat/BlastRange.h"

using BlastTests::BlastRange;
using BlastTests::CarStatus;
using BlastTests::FixtureTank;
using BlastTests::RecordingHuman;

namespace {

TEST(Explosion, DamageFallsOffLinearlyFromTheCentreToTheEdgeOfTheRange) {
  BlastRange r;
  struct Case {
    vg::Vec3 at;
    float expected;  // 100 x (1 - distance to the near face of a 0.2 m box / 10)
  };
  const Case cases[] = {
      {{0, 0, 0}, 100.0f},                           // the blast inside the box
      {{2.5f, 0, 0}, 76.0f},                         // near face at 2.4 m
      {{0, 0, 5}, 51.0f},    {{-9.5f, 0, 0}, 6.0f},  // close to the edge: almost nothing
      {{0, 0, -12}, 0.0f},                           // out of range
  };
  std::vector<HitEntity*> targets;
  for (const Case& c : cases) targets.push_back(r.Target("Target", c.at));
  r.Blast({0, 0, 0})->Init(nullptr);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NEAR(r.Lost(*targets[i]), cases[i].expected, 0.05f) << "case " << i;
}

TEST(Explosion, EachEntityIsHurtOnceHoweverManyOfItsCollidersAreInRange) {
  BlastRange r;
  HitEntity* body = r.Target("Body", {2, 0, 0});
  // With this sphere and the two limbs below, four colliders in range lead to the one entity.
  body->object().addComponent<vg::SphereCollider>()->setRadius(0.3f);
  for (float z : {-0.5f, 0.5f}) {  // two body parts that hand their hits to the body
    vg::SceneObject* limb = r.world.create("Limb", &body->object());
    limb->transform().setLocalPosition({0, 0, z});
    BlastRange::Layer(*limb, "Character");
    limb->addComponent<vg::BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
    limb->addComponent<BodyPartDamageReciever>()->RerouteEntity = body;
  }
  int hits = 0;
  body->DamageEvent.add([&](float, HitEntity*) { ++hits; });
  r.Blast({0, 0, 0})->Init(nullptr);
  EXPECT_EQ(hits, 1);
  EXPECT_GT(r.Lost(*body), 0.0f);
  // The next blast hurts it again: the list is per blast.
  r.Blast({0, 0, 0})->Init(nullptr);
  EXPECT_EQ(hits, 2);
}

TEST(Explosion, ExplicitValuesHoldForOneBlastAndTheShortFormsUseTheTemplates) {
  BlastRange r;
  HitEntity* near = r.Target("Near", {0, 0, 0});
  HitEntity* far = r.Target("Far", {7.1f, 0, 0});  // beyond a 5 m blast, inside the template's 10
  Explosion* first = r.Blast({0, 0, 0});
  // The near face of Far is at 7 m, outside the explicit range of 5; Near sits at the centre and
  // takes the full 40.
  first->Init(nullptr, 40.0f, 5.0f, 200.0f);
  EXPECT_NEAR(r.Lost(*near), 40.0f, 1e-3f);
  EXPECT_FLOAT_EQ(r.Lost(*far), 0.0f);
  // The same pooled instance, set off again by a car's two-argument form.
  Explosion* second = r.Blast({0, 0, 0});
  // Init has already returned the first blast to the pool, so the same instance comes back. The
  // checks below depend on this, as only a reused instance could still carry the 40, 5 and 200.
  ASSERT_EQ(second, first);
  EXPECT_FLOAT_EQ(second->MaxDamage, 100.0f);
  EXPECT_FLOAT_EQ(second->ExplosionRange, 10.0f);
  EXPECT_FLOAT_EQ(second->MaxForce, 1000.0f);
  second->Init(nullptr);
  // The 40 of the first blast plus the template's full 100.
  EXPECT_NEAR(r.Lost(*near), 140.0f, 1e-3f);
  EXPECT_NEAR(r.Lost(*far), 100.0f * (1.0f - 7.0f / 10.0f), 0.05f);
  EXPECT_FLOAT_EQ(second->CurrentForce(), 1000.0f);
}

TEST(Explosion, BadValuesHurtAndPushNothingAndNameTheTemplate) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    float damage, range, force;
  };
  const Case cases[] = {{"zero range", 100, 0, 1000},      {"negative range", 100, -3, 1000},
                        {"endless range", 100, inf, 1000}, {"damage not a number", nan, 10, 1000},
                        {"endless damage", inf, 10, 1000}, {"force not a number", 100, 10, nan},
                        {"endless force", 100, 10, -inf}};
  for (const Case& c : cases) {
    // A new yard for each case, so that a log entry or damage from one cannot satisfy or spoil
    // another.
    BlastRange r;
    // Target and car both stand well within a range of 10, so in the cases that keep that range,
    // untouched health and velocity come from the rejected value and not from distance.
    HitEntity* target = r.Target("Target", {1, 0, 0});
    CarStatus* car = r.Car("Car", {4, 0, 0});
    Explosion* blast = r.Blast({0, 0, 0});
    blast->Init(nullptr, c.damage, c.range, c.force);
    EXPECT_FLOAT_EQ(r.Lost(*target), 0.0f) << c.name;
    EXPECT_FLOAT_EQ(r.Lost(*car), 0.0f) << c.name;
    EXPECT_EQ(car->object().getComponent<vg::Rigidbody>()->velocity(), vg::Vec3::zero()) << c.name;
    EXPECT_TRUE(r.world.log().contains("Explosion TestBlast")) << c.name;
    // Even a rejected blast must go back to the pool, or each one would leave an instance taken.
    EXPECT_FALSE(r.pool->IsTaken(&blast->object())) << c.name << ": still out of the pool";
  }
}

// What a blast 3 m from a body's near face does to it: force 1000 x 0.7.
TEST(Explosion, CarsTanksAndPeopleArePushedByTheirFactorsOnlyWithRagdollingOn) {
  struct Case {
    const char* name;
    bool ragdollOn;
    float factor;  // horizontal push / (700 N s)
  };
  for (const Case& c :
       {Case{"car", true, 2.0f}, Case{"tank", true, 0.3f}, Case{"human", true, 5.0f},
        Case{"car, ragdolling off", false, 0.0f}, Case{"human, ragdolling off", false, 0.0f}}) {
    BlastRange r;
    r.Template().ChangeHumanOnRagdoll = c.ragdollOn;
    const std::string kind = c.name;
    HitEntity* victim = nullptr;
    RecordingHuman* human = nullptr;
    // The prefix also takes in the car with ragdolling off, and both human cases fall to the last
    // branch. Car and tank boxes are 2 m wide and the human's is 0.2 m, so centres at 4 and 3.1 m
    // both put the near face at 3 m.
    if (kind.starts_with("car"))
      victim = r.Car("Car", {4, 0, 0});
    else if (kind == "tank")
      victim = r.Car<FixtureTank>("Tank", {4, 0, 0});
    else
      victim = human = r.Target<RecordingHuman>("Human", {3.1f, 0, 0});
    r.Blast({0, 0, 0})->Init(nullptr);
    EXPECT_NEAR(r.Lost(*victim), 70.0f, 0.05f) << c.name;  // hurt either way
    float push = 0.0f;
    if (human) {
      EXPECT_EQ(human->ragdolls, c.ragdollOn ? 1 : 0) << c.name;
      // The fixture records the vector instead of applying it: 3500 / 700 gives the factor 5.
      push = human->force.x / 700.0f;
      if (c.ragdollOn) {
        EXPECT_NEAR(human->force.y, 1.0f, 1e-3f) << c.name;  // and lifted by one
      }
    } else {
      const auto* body = victim->object().getComponent<vg::Rigidbody>();
      // Mass times velocity gives the impulse. For the car, 1000 kg at 1.4 m/s is 1400 N s, and
      // divided by 700 that is the factor 2. No step runs after the blast, so nothing else has
      // changed the velocity.
      push = body->velocity().x * body->mass / 700.0f;
      if (c.ragdollOn) {
        EXPECT_GT(body->velocity().y, 0.0f) << c.name;                // lifted
        EXPECT_GT(body->angularVelocity().length(), 0.0f) << c.name;  // and rolled
      }
    }
    EXPECT_NEAR(push, c.factor, 0.01f) << c.name;
  }
}

TEST(Explosion, ADeadOrShieldedPersonIsNotRagdolled) {
  BlastRange r;
  RecordingHuman* shielded = r.Target<RecordingHuman>("Shielded", {2, 0, 0});
  // This withholds only the ragdoll swap; the check below shows that health is still lost.
  shielded->SetRDExpInvul(true);
  RecordingHuman* dead = r.Target<RecordingHuman>("Dead", {-2, 0, 0});
  dead->Dead = true;
  r.Blast({0, 0, 0})->Init(nullptr);
  EXPECT_EQ(shielded->ragdolls, 0);
  EXPECT_GT(r.Lost(*shielded), 0.0f);
  EXPECT_EQ(dead->ragdolls, 0);
}

TEST(Explosion, WallsShieldAndLightBodiesStayWhileRagdollPartsAndPropsFly) {
  BlastRange r;
  // Only this layer blocks, so the crate at z -3 does not shield Open, which stands behind it.
  r.Template().ExplosionBlockerLayerMask = vg::layers::mask({"SimpleStaticObject"});
  // The wall covers x from -3 to 3 with its centre at z 3. Lines from the blast to Behind, Hidden
  // and HiddenBin cross it; the one to Hidden, for instance, passes at x of about 0.33.
  vg::SceneObject* wall = r.world.create("Wall");
  wall->transform().setPosition({0, 0, 3});
  BlastRange::Layer(*wall, "SimpleStaticObject");
  wall->addComponent<vg::BoxCollider>()->setSize({6, 4, 0.5f});
  HitEntity* behind = r.Target("Behind", {0, 0, 5});
  HitEntity* open = r.Target("Open", {0, 0, -5});
  vg::Rigidbody* heavyPart = r.Loose("Thigh", {3, 0, 0}, 10.0f, true);
  vg::Rigidbody* lightPart = r.Loose("Finger", {-3, 0, 0}, 3.0f, true);
  // It has the thigh's mass and distance and is also on the Ragdoll layer, so the missing
  // RagdollMark is what sets it apart.
  vg::Rigidbody* unmarked = r.Loose("Crate", {0, 0, -3}, 10.0f, false);
  vg::Rigidbody* shieldedPart = r.Loose("Hidden", {0.5f, 0, 4.5f}, 10.0f, true);
  auto prop = [&](const char* name, vg::Vec3 at) {
    vg::SceneObject* o = r.world.create(name);
    o->transform().setPosition(at);
    BlastRange::Layer(*o, "SmallDynamic");
    o->addComponent<vg::BoxCollider>()->setSize({0.5f, 1, 0.5f});
    return o->addComponent<PseudoDynamicObject>();
  };
  PseudoDynamicObject* bin = prop("Bin", {-2, 0, -2});
  PseudoDynamicObject* hiddenBin = prop("HiddenBin", {-0.5f, 0, 5});

  r.Blast({0, 0, 0})->Init(nullptr);
  r.world.fixedSteps(1);  // a prop's new body joins the world on the step
  EXPECT_FLOAT_EQ(r.Lost(*behind), 0.0f);
  EXPECT_GT(r.Lost(*open), 0.0f);
  EXPECT_GT(heavyPart->velocity().x, 0.0f);
  EXPECT_EQ(lightPart->velocity(), vg::Vec3::zero());  // below 4.5 kg
  EXPECT_EQ(unmarked->velocity(), vg::Vec3::zero());   // a plain body is nothing of ours
  EXPECT_EQ(shieldedPart->velocity(), vg::Vec3::zero());
  ASSERT_TRUE(bin->AlreadyDynamic());
  // The bin stands at negative x and z, so away from the blast is negative on both axes.
  EXPECT_LT(bin->OwnRigidbody()->velocity().x, 0.0f);
  EXPECT_LT(bin->OwnRigidbody()->velocity().z, 0.0f);
  EXPECT_FALSE(hiddenBin->AlreadyDynamic());
}

TEST(Explosion, TheLandingFormSparesTheHeroAndBlamesHim) {
  BlastRange r;
  // The hero stands at the centre, where a target that is not spared takes the full damage.
  HitEntity* hero = r.Target("Hero", {0, 0, 0});
  HitEntity* bystander = r.Target("Bystander", {2, 0, 0});
  Explosion* blast = r.Blast({0, 0, 0});
  auto* landing = blast->object().getComponent<ILandingExplosion>();
  ASSERT_NE(landing, nullptr);
  landing->Init(*hero, hero->object());
  EXPECT_FLOAT_EQ(r.Lost(*hero), 0.0f);
  EXPECT_GT(r.Lost(*bystander), 0.0f);
  EXPECT_EQ(bystander->LastHitOwner.get(), hero);
  EXPECT_EQ(bystander->LastDamageType, DamageType::Explosion);
  EXPECT_FALSE(r.pool->IsTaken(&blast->object()));  // back at once
}

}  // namespace

namespace {

TEST(ExplosionSFX, EachBlastDropsItsFlashFromThePoolForThreeSecondsAndRestartsIt) {
  BlastRange r;
  vg::SceneObject* flash = r.world.engine().templates().create("TestFlash");
  vg::SceneObject* burst = r.world.engine().templates().storage().createObject("Burst");
  burst->transform().setParent(&flash->transform(), false);
  auto* ps = burst->addComponent<vg::ParticleSystem>();
  // With play on awake off, a playing system shows that the effect started it.
  ps->playOnAwake = false;
  r.Template().ExplosionFxPrefab = vg::TemplateRef("TestFlash");
  auto* sfx = r.world.add<ExplosionSFX>("ExplosionSFX");
  EXPECT_EQ(ExplosionSFX::Instance(), sfx);
  r.Blast({3, 0, 4})->Init(nullptr);
  EXPECT_EQ(sfx->ExplosionPrefab.name, "TestFlash");
  vg::SceneObject* shown = r.world.engine().find("TestFlash(Clone)");
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(r.pool->IsTaken(shown));
  EXPECT_EQ(shown->transform().position(), vg::Vec3(3, 0, 4));
  auto* played = shown->getComponentInChildren<vg::ParticleSystem>(true);
  ASSERT_NE(played, nullptr);
  EXPECT_TRUE(played->isPlaying());
  r.world.seconds(2.9f);
  EXPECT_TRUE(r.pool->IsTaken(shown));
  r.world.seconds(0.2f);
  // By now 3.1 s have passed since the blast, just over the time the flash stays out.
  EXPECT_FALSE(r.pool->IsTaken(shown));
  // Without a template it only moves.
  sfx->Emit({7, 0, 0}, vg::TemplateRef());
  EXPECT_EQ(sfx->transform().position(), vg::Vec3(7, 0, 0));
}

}  // namespace
