/*
 * Checks what acts on those standing inside it: the plain area's collider list and lifetime, the
 * growing radius, damage over time and the deadly energy field. AreaYard builds an area asleep,
 * the test sets its values and wakes it, a frame puts the colliders into the physics world, and
 * Activate then starts it, except for the zero-duration area, which needs no call. Later entries
 * and exits are made by moving a body and running physics steps, through which the trigger
 * contacts arrive.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/DamageOverTimeArea.h"
#include "combat/EffectArea.h"
#include "combat/EffectGrowingArea.h"
#include "combat/EnergyField.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/physics/CapsuleCollider.h"
#include "npc/BodyPartDamageReciever.h"
#include "tests/combat/BlastRange.h"

using BlastTests::BlastRange;

namespace {

struct AreaYard : BlastRange {
  // A small ball on the Character layer.
  vg::Collider* Ball(vg::Vec3 at) {
    vg::SceneObject* o = world.create("Ball");
    o->transform().setPosition(at);
    Layer(*o, "Character");
    auto* c = o->addComponent<vg::SphereCollider>();
    c->setRadius(0.1f);
    return c;
  }
  // Made asleep, as a template is: Wake it once its designer values are set.
  template <class Area, class Shape>
  Area* MakeArea(vg::Vec3 at, float duration, Shape** shape = nullptr) {
    vg::SceneObject* o = world.create("Area");
    // Switched off before the components are added, so that none of them starts with default
    // values.
    o->setActive(false);
    o->transform().setPosition(at);
    Layer(*o, "Trigger");
    auto* s = o->addComponent<Shape>();
    if (shape) *shape = s;
    auto* a = o->addComponent<Area>();
    a->EffectDuration = duration;
    a->AffectedLayers = vg::layers::mask({"Character"});
    return a;
  }
  static void Wake(EffectArea* a) { a->object().setActive(true); }
  // Triggers meet bodies: what walks in has one.
  static void Walker(vg::Component& c) {
    // Gravity is off so that a walker stays at the height where the test puts it.
    c.object().addComponent<vg::Rigidbody>()->useGravity = false;
  }
  static bool Holds(const EffectArea& a, const vg::Collider* c) {
    const auto& list = a.AffectedColliders();
    return std::find(list.begin(), list.end(), c) != list.end();
  }
};

TEST(EffectArea, ActivationCollectsWhatIsInsideItsSphereBoxOrCapsule) {
  AreaYard y;
  vg::SphereCollider* sphere = nullptr;
  auto* round = y.MakeArea<EffectArea>({0, 0, 0}, 5.0f, &sphere);
  sphere->setRadius(2.0f);
  vg::BoxCollider* box = nullptr;
  auto* square = y.MakeArea<EffectArea>({20, 0, 0}, 5.0f, &box);
  box->setSize({6, 2, 1});
  square->transform().setRotation(vg::Quat::euler(0, 90, 0));  // long along z now
  vg::CapsuleCollider* capsule = nullptr;
  auto* pill = y.MakeArea<EffectArea>({40, 0, 0}, 5.0f, &capsule);
  capsule->setRadius(0.5f);
  capsule->setHeight(6.0f);
  capsule->setDirection(0);  // along x

  for (EffectArea* a : {round, square, pill}) AreaYard::Wake(a);
  vg::Collider* inSphere = y.Ball({1.5f, 0, 0});
  vg::Collider* outSphere = y.Ball({0, 2.5f, 0});
  // The turned box reaches 3 m along z and 0.5 m along x from its centre, so 2.5 m along z is
  // inside and 2.5 m along x is not.
  vg::Collider* inBox = y.Ball({20, 0, 2.5f});
  vg::Collider* outBox = y.Ball({22.5f, 0, 0});  // inside the box before its turn
  // The capsule spans x from 37 to 43 around its centre at 40 and is 0.5 m thick to each side, so
  // a ball 1.2 m up stays clear of it.
  vg::Collider* inCapsule = y.Ball({42.5f, 0, 0});
  vg::Collider* outCapsule = y.Ball({40, 1.2f, 0});
  // Well within the sphere but moved to a layer outside AffectedLayers, so it must be left out and
  // the list size stays 1.
  vg::Collider* wrongLayer = y.Ball({0.5f, 0, 0});
  BlastRange::Layer(wrongLayer->object(), "BigDynamic");
  y.world.frames(1);
  for (EffectArea* a : {round, square, pill}) {
    // With a duration set, waking alone does not start an area; Activate does.
    EXPECT_FALSE(a->IsActive());
    a->Activate();
    EXPECT_TRUE(a->IsActive());
  }
  EXPECT_TRUE(AreaYard::Holds(*round, inSphere));
  EXPECT_FALSE(AreaYard::Holds(*round, outSphere));
  EXPECT_FALSE(AreaYard::Holds(*round, wrongLayer));
  EXPECT_TRUE(AreaYard::Holds(*square, inBox));
  EXPECT_FALSE(AreaYard::Holds(*square, outBox));
  EXPECT_TRUE(AreaYard::Holds(*pill, inCapsule));
  EXPECT_FALSE(AreaYard::Holds(*pill, outCapsule));
  EXPECT_EQ(round->AffectedColliders().size(), 1u);
}

TEST(EffectArea, TheTriggerKeepsTheListAndTheDurationEndsIt) {
  AreaYard y;
  vg::SphereCollider* sphere = nullptr;
  auto* area = y.MakeArea<EffectArea>({0, 0, 0}, 2.0f, &sphere);
  sphere->setRadius(2.0f);
  AreaYard::Wake(area);
  vg::Collider* walker = y.Ball({5, 0, 0});
  AreaYard::Walker(*walker);
  y.world.frames(1);
  EXPECT_FALSE(sphere->enabled());  // asleep until activated
  area->Activate();
  EXPECT_TRUE(area->AffectedColliders().empty());
  walker->transform().setPosition({1, 0, 0});
  y.world.fixedSteps(3);
  EXPECT_TRUE(AreaYard::Holds(*area, walker));
  walker->transform().setPosition({5, 0, 0});
  y.world.fixedSteps(3);
  EXPECT_FALSE(AreaYard::Holds(*area, walker));
  // Takes the time since Activate past the 2 s duration; the end also switches the sphere off.
  y.world.seconds(2.1f);
  EXPECT_FALSE(area->IsActive());
  EXPECT_FALSE(sphere->enabled());
}

// A zero duration means no timer: 30 s pass without ending the area, and switching the object off
// and on stops and starts it without a call to Activate.
TEST(EffectArea, AShortDurationAreaIsActiveExactlyWhileEnabled) {
  AreaYard y;
  auto* area = y.MakeArea<EffectArea, vg::SphereCollider>({0, 0, 0}, 0.0f);
  EXPECT_FALSE(area->IsActive());
  AreaYard::Wake(area);
  y.world.frames(1);
  EXPECT_TRUE(area->IsActive());
  y.world.seconds(30.0f, 0.5f);
  EXPECT_TRUE(area->IsActive());
  area->object().setActive(false);
  EXPECT_FALSE(area->IsActive());
  area->object().setActive(true);
  EXPECT_TRUE(area->IsActive());
}

TEST(EffectGrowingArea, TheRadiusGrowsWithinItsRangeThenStaysAndEachActivationStartsOver) {
  struct Case {
    const char* name;
    float rate;
    bool fromMin;
    float after1s, after5s;
  };
  // Without limits, 5 s of growth from 1 at 1 m/s would reach 6 and shrinking from 3 would reach
  // -2; the limits hold them at 3 and 1.
  for (const Case& c :
       {Case{"growing", 1.0f, true, 2.0f, 3.0f}, Case{"shrinking", -1.0f, false, 2.0f, 1.0f},
        Case{"still", 0.0f, true, 1.0f, 1.0f}}) {
    AreaYard y;
    vg::SphereCollider* sphere = nullptr;
    auto* area = y.MakeArea<EffectGrowingArea>({0, 0, 0}, 10.0f, &sphere);
    area->MinRadius = 1.0f;
    area->MaxRadius = 3.0f;
    area->GrowPerSecond = c.rate;
    area->StartFromMin = c.fromMin;
    AreaYard::Wake(area);
    y.world.frames(1);
    area->Activate();
    y.world.seconds(1.0f);
    EXPECT_NEAR(area->CurrentRadius(), c.after1s, 0.05f) << c.name;
    EXPECT_NEAR(sphere->radius, area->CurrentRadius(), 1e-5f) << c.name;
    y.world.seconds(4.0f);
    // Past the edge by at most one step, then it stays.
    EXPECT_NEAR(area->CurrentRadius(), c.after5s, 0.05f) << c.name;
    // In the moving cases the radius now stands at the far limit, so finding the start value again
    // shows that activation resets it.
    area->Deactivate();
    area->Activate();
    EXPECT_FLOAT_EQ(area->CurrentRadius(), c.fromMin ? 1.0f : 3.0f) << c.name;
  }
}

struct Burning : AreaYard {
  DamageOverTimeArea* fire = nullptr;
  explicit Burning(float period, float duration = 10.0f) {
    vg::SphereCollider* sphere = nullptr;
    fire = MakeArea<DamageOverTimeArea>({0, 0, 0}, duration, &sphere);
    fire->TicPeriod = period;
    fire->DamagePerTic = 10.0f;
    fire->DamageType = DamageType::Explosion;
    // Equal limits pin the radius at 2 m, so who is inside depends only on where the test places
    // them.
    fire->MinRadius = fire->MaxRadius = 2.0f;
    AreaYard::Wake(fire);
  }
};

TEST(DamageOverTimeArea, EveryEntityInsideIsHurtEachPeriodAndTheAreaIsTheInitiator) {
  struct Case {
    const char* name;
    float period;
    int steps;
    float expected;
  };
  // A step count of 0 selects 3.5 s of running: ticks at 1, 2 and 3 s make 30, and the half second
  // keeps the end away from the next tick. With a period of 0 or less, 12 steps make 12 ticks of
  // 10, which is 120.
  for (const Case& c :
       {Case{"one a second", 1.0f, 0, 30.0f}, Case{"no period: each step", 0.0f, 12, 120.0f},
        Case{"a negative period: each step", -1.0f, 12, 120.0f}}) {
    Burning b(c.period);
    HitEntity* victim = b.Target("Victim", {1, 0, 0});
    HitEntity* outside = b.Target("Outside", {4, 0, 0});
    HitEntity* owner = b.Target("Owner", {30, 0, 0});
    b.world.frames(1);
    b.fire->Activate(owner);
    EXPECT_EQ(b.fire->AffectedCount(), 1) << c.name;
    if (c.steps > 0)
      b.world.fixedSteps(c.steps);
    else
      b.world.seconds(3.5f);
    EXPECT_NEAR(b.Lost(*victim), c.expected, 0.01f) << c.name;
    EXPECT_FLOAT_EQ(b.Lost(*outside), 0.0f) << c.name;
    // The hit is credited to the entity passed to Activate, although it stands 30 m away.
    EXPECT_EQ(victim->LastHitOwner.get(), owner) << c.name;
    EXPECT_EQ(victim->LastDamageType, DamageType::Explosion) << c.name;
  }
}

TEST(DamageOverTimeArea, AManyColliderEntityIsListedOnceAndLeavesWithItsLastCollider) {
  Burning b(1.0f);
  HitEntity* giant = b.Target("Giant", {10, 0, 0});  // walks in after activation
  // Three colliders lead to one entity: its own box and sphere, and the arm's box, which reroutes
  // its hits to it.
  vg::SceneObject* arm = b.world.create("Arm", &giant->object());
  arm->transform().setLocalPosition({0, 0.3f, 0});
  BlastRange::Layer(*arm, "Character");
  arm->addComponent<vg::BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
  arm->addComponent<BodyPartDamageReciever>()->RerouteEntity = giant;
  giant->object().addComponent<vg::SphereCollider>()->setRadius(0.3f);
  AreaYard::Walker(*giant);
  b.world.frames(1);
  b.fire->Activate();
  giant->transform().setPosition({1, 0, 0});
  b.world.seconds(1.05f);
  EXPECT_EQ(b.fire->AffectedCount(), 1);
  EXPECT_NEAR(b.Lost(*giant), 10.0f, 0.01f);  // one tick, not one per collider
  giant->transform().setPosition({10, 0, 0});
  b.world.fixedSteps(3);
  EXPECT_FALSE(b.fire->Lists(giant));
}

TEST(DamageOverTimeArea, TheDeadAreDroppedAfterTheTickThatFoundThemDeadAndIgnoredOnesNeverListed) {
  Burning b(1.0f);
  HitEntity* frail = b.Target("Frail", {1, 0, 0});
  frail->Health.Max = 15.0f;
  // Run again because Target initialized the health with a Max of 1000.
  frail->Initialization(true);
  HitEntity* friendOfFire = b.Target("Friend", {-1, 0, 0});
  HitEntity* const spared[] = {friendOfFire};
  // Set before Activate, which already collects those inside.
  b.fire->SetIgnorable(spared);
  b.world.frames(1);
  b.fire->Activate();
  EXPECT_TRUE(b.fire->Lists(frail));
  EXPECT_FALSE(b.fire->Lists(friendOfFire));
  // The first tick takes 10 of 15 and leaves Frail alive and listed; the second, at 2 s, kills it.
  b.world.seconds(1.05f);
  EXPECT_TRUE(b.fire->Lists(frail));
  b.world.seconds(1.0f);
  EXPECT_TRUE(frail->Dead);
  EXPECT_FALSE(b.fire->Lists(frail));
  EXPECT_FLOAT_EQ(b.Lost(*friendOfFire), 0.0f);
  b.fire->Deactivate();
  EXPECT_EQ(b.fire->AffectedCount(), 0);
}

TEST(EnergyField, ATouchKillsUnlessImmortal) {
  AreaYard y;
  vg::SceneObject* wall = y.world.create("Field");
  BlastRange::Layer(*wall, "Trigger");
  auto* box = wall->addComponent<vg::BoxCollider>();
  box->setSize({1, 4, 4});
  box->setTrigger(true);
  wall->addComponent<EnergyField>();
  HitEntity* mortal = y.Target("Mortal", {3, 0, 0});
  HitEntity* immortal = y.Target("Immortal", {3, 0, 1});
  immortal->Immortal = true;
  AreaYard::Walker(*mortal);
  AreaYard::Walker(*immortal);
  y.world.frames(1);
  mortal->transform().setPosition({0, 0, 0});
  immortal->transform().setPosition({0, 0, 1});
  y.world.fixedSteps(3);
  EXPECT_TRUE(mortal->Dead);
  EXPECT_EQ(mortal->LastDamageType, DamageType::Energy);
  EXPECT_FALSE(immortal->Dead);
  // The immortal one is hit too, as its last damage type shows; only dying is withheld.
  EXPECT_EQ(immortal->LastDamageType, DamageType::Energy);
}

}  // namespace
