/*
 * Drives a Human through knock-downs, ragdolls, counted invulnerability, death, alarms and attack
 * state in a small simulated world. A test builds a BodyWorld, acts on the Human directly or lets
 * world time run, then reads KnockedDown, the health or the pool. Ragdolls are made from named
 * templates and tracked by the PoolManager, so the fixture sets both up before it initializes the
 * Human. Drops and Alarms record calls through process-wide registrations, and their tests
 * unregister them before the local objects die.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/PoolManager.h"
#include "engine/anim/HumanRig.h"
#include "engine/core/Reflect.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"
#include "player/Human.h"
#include "player/ICombatantRegistry.h"
#include "player/IPickUpDrops.h"
#include "tests/player/TestWeapons.h"

void HumanTests::TestWeapons::describe(vg::TypeBuilder<TestWeapons>&) {}
VG_REGISTER(HumanTests::TestWeapons, "Tests.HumanTestWeapons")

namespace {

using HumanTests::TestWeapons;

// A ragdoll template on the humanoid rig: three simulated bones, no joints.
void MakeRagdollTemplate(vg::TestWorld& world, const char* name) {
  vg::SceneObject* proto = world.engine().templates().create(name);
  vg::SceneObject* metarig = vg::HumanRig::build(*proto, false);
  // The result of find is dereferenced unchecked, so these paths must exist in the rig that build
  // makes. The launch test counts exactly these three rigidbodies.
  for (const char* bone : {"hips", "hips/spine/chest", "hips/spine/chest/neck/head"}) {
    vg::SceneObject& o = metarig->transform().find(bone)->object();
    o.addComponent<vg::SphereCollider>()->radius = 0.1f;
    // Without gravity a bone's velocity comes from the launch alone, which is what the velocity
    // checks compare.
    o.addComponent<vg::Rigidbody>()->useGravity = false;
  }
}

// A humanoid body floating in an empty world, with a pool for its ragdolls.
struct BodyWorld {
  // Declared first and so destroyed last; the raw pointers below refer to objects living in it and
  // own nothing.
  vg::TestWorld world;
  PoolManager* pool = nullptr;
  vg::SceneObject* body = nullptr;
  Human* human = nullptr;
  // Stays null unless the fixture is built with withWeapons set.
  TestWeapons* weapons = nullptr;

  // The order matters: the pool and templates exist before the body, the rig and optional weapons
  // before Human, and the template names and Health.Max are set before Initialization. An
  // untouched body then starts at full health, as the contact tests rely on.
  explicit BodyWorld(bool withWeapons = false) {
    pool = world.add<PoolManager>("PoolManager");
    MakeRagdollTemplate(world, "TestRagdoll");
    // A wake-up template without the component: knock-downs stay down.
    world.engine().templates().create("TestWakeUper");
    body = world.create("Body");
    body->addComponent<vg::CapsuleCollider>()->center = {0.0f, 1.0f, 0.0f};
    body->addComponent<vg::Rigidbody>()->useGravity = false;
    vg::HumanRig::build(*body, false);
    if (withWeapons) weapons = body->addComponent<TestWeapons>();
    human = body->addComponent<Human>();
    human->Ragdoll = vg::TemplateRef("TestRagdoll");
    human->RagdollWakeUper = vg::TemplateRef("TestWakeUper");
    human->Health.Max = 1000.0f;
    human->Initialization(true);
  }

  // Needs both signs: a ragdoll is out and the body itself is hidden. Either alone is not a
  // knock-down.
  bool KnockedDown() const { return human->CurrentRagdoll() && !body->activeSelf(); }

  // A contact whose knock (relative velocity along the normal) is knock, from the side.
  static vg::Collision Side(float knock) {
    // The normal is a unit vector along x, so the dot product with the relative velocity is knock
    // itself, sign included. The body faces z, so such a contact comes from the side and is not
    // doubled as one from behind.
    vg::Collision c;
    c.relativeVelocity = {knock, 0.0f, 0.0f};
    vg::ContactPoint p;
    p.point = {0.3f, 1.0f, 0.0f};
    p.normal = {1.0f, 0.0f, 0.0f};
    c.contacts.push_back(p);
    return c;
  }
};

TEST(Human, BodyTeleportedWhenEnabledIsNotKnockedDownInTheFirstTwoSeconds) {
  BodyWorld w;
  w.world.fixedSteps(1);
  w.body->transform().setPosition({100.0f, 0.0f, 0.0f});
  // This outlasts the two-second grace, so the check is live by the end and the first jump must
  // not be counted late.
  w.world.seconds(2.5f);
  EXPECT_FALSE(w.KnockedDown());
  // Past the grace the same jump reads as 100 m/s, above the 22 m/s limit.
  w.body->transform().setPosition({200.0f, 0.0f, 0.0f});
  w.world.seconds(2.0f);
  EXPECT_TRUE(w.KnockedDown());
}

TEST(Human, SpeedCheckSparesACollisionInvulnerableBody) {
  BodyWorld w;
  w.human->SetRDCollInvul(true);
  // Waits well past the grace of a new body, so that only the invulnerability can explain why the
  // jump is spared.
  w.world.seconds(3.5f);
  w.body->transform().setPosition({100.0f, 0.0f, 0.0f});
  w.world.seconds(2.0f);
  EXPECT_FALSE(w.KnockedDown());
}

TEST(Human, HundredDamageLaunchesTheBonesAtSevenTimesTheHitDirection) {
  BodyWorld w;
  // The direction has length one, so the bones must end at exactly (0, 0, 7). The damage stays far
  // below the 1000 health, so the hit does not kill and the next line asks for the ragdoll itself.
  w.human->OnHit(DamageType::Bullet, nullptr, 100.0f, vg::Vec3::zero(), {0.0f, 0.0f, 1.0f}, 0.0f);
  w.human->ReplaceOnRagdoll(true, false);
  ASSERT_TRUE(w.KnockedDown());
  EXPECT_FLOAT_EQ(w.human->LastDamage, 35.0f);  // capped, and kept capped
  vg::SceneObject* ragdoll = w.human->CurrentRagdoll();
  const auto bones = ragdoll->getComponentsInChildren<vg::Rigidbody>(true);
  ASSERT_EQ(bones.size(), 3u);
  for (vg::Rigidbody* rb : bones) {
    EXPECT_TRUE(vg::approxEqual(rb->velocity(), {0.0f, 0.0f, 7.0f}, 1e-4f));
    EXPECT_EQ(rb->object().layer(), 12);
  }
  // The model's pose is copied by bone name.
  const vg::Vec3 modelHead =
      w.body->transform().find("metarig/hips/spine/chest/neck/head")->localPosition();
  // Compared exactly, not approximately, because a copied position goes through no arithmetic.
  EXPECT_EQ(ragdoll->transform().find("metarig/hips/spine/chest/neck/head")->localPosition(),
            modelHead);
  EXPECT_EQ(w.human->GetRagdollHips(), &ragdoll->transform().find("metarig/hips")->object());
}

// One contact and its outcome; damage is the health lost, which is the size of the knock when the
// body goes down and zero when it stays up.
struct KnockCase {
  float timeScale;
  float knock;
  bool knockedDown;
  float damage;
};

// The limit is 10 divided by the time scale: 10 at full speed and 20 at half speed, so a knock of
// 15 fells the body in the first case but not in the second. The damage is not scaled: 25 at half
// speed still costs 25.
TEST(Human, ContactKnocksDownFromTheThresholdScaledBySlowMotion) {
  const KnockCase cases[] = {
      {0.5f, 15.0f, false, 0.0f},  // 15 < 10 / 0.5
      {1.0f, 15.0f, true, 15.0f},
      {1.0f, 9.0f, false, 0.0f},
      {0.5f, 25.0f, true, 25.0f},
      // The impact's size counts whichever way the normal points, and a hit never heals.
      {1.0f, -15.0f, true, 15.0f},
  };
  for (const KnockCase& k : cases) {
    SCOPED_TRACE(testing::Message() << "time scale " << k.timeScale << ", knock " << k.knock);
    BodyWorld w;
    // The time scale is global and not part of the BodyWorld, so a fresh world does not reset it.
    vg::Time::setTimeScale(k.timeScale);
    const float before = w.human->Health.Current;
    w.human->onCollisionEnter(BodyWorld::Side(k.knock));
    EXPECT_EQ(w.KnockedDown(), k.knockedDown);
    EXPECT_FLOAT_EQ(before - w.human->Health.Current, k.damage);
    // Later tests count on a scale of 1. The checks above are EXPECT and not ASSERT, so a failed
    // case still reaches this reset.
    vg::Time::setTimeScale(1.0f);
  }
}

TEST(Human, ContactFromBehindCountsTwice) {
  BodyWorld w;
  // Knock 6 along the body's forward: doubled to 12, over the threshold of 10.
  vg::Collision c = BodyWorld::Side(6.0f);
  // Side set up a contact along x; both the velocity and the normal are turned to z, since
  // changing one alone would give a dot product of zero.
  c.relativeVelocity = {0.0f, 0.0f, 6.0f};
  c.contacts[0].normal = {0.0f, 0.0f, 1.0f};
  w.human->onCollisionEnter(c);
  EXPECT_TRUE(w.KnockedDown());
  // The doubled 12 is taken from the health, not the raw 6.
  EXPECT_FLOAT_EQ(w.human->Health.Max - w.human->Health.Current, 12.0f);
}

TEST(Human, ContactIsIgnoredWithoutAWakeUpTemplate) {
  BodyWorld w;
  // An empty reference switches the contact off altogether: a knock of 50, five times the limit,
  // costs neither footing nor health.
  w.human->RagdollWakeUper = vg::TemplateRef();
  w.human->onCollisionEnter(BodyWorld::Side(50.0f));
  EXPECT_FALSE(w.KnockedDown());
  EXPECT_FLOAT_EQ(w.human->Health.Current, w.human->Health.Max);
}

// Invulnerability is counted, not a flag: two requests need two releases. The last part shows that
// the full form covers collisions and explosions together, and that giving up one half ends the
// full state but leaves the other.
TEST(Human, InvulnerabilityFromTwoSourcesHoldsUntilBothRelease) {
  BodyWorld w;
  w.human->SetRDCollInvul(true);  // flight
  w.human->SetRDCollInvul(true);  // a super power
  w.human->SetRDCollInvul(false);
  // One of the two requests is still held, so a knock of 30, three times the limit, is ignored.
  EXPECT_TRUE(w.human->RDCollInvul());
  w.human->onCollisionEnter(BodyWorld::Side(30.0f));
  EXPECT_FALSE(w.KnockedDown());
  w.human->SetRDCollInvul(false);
  w.human->SetRDCollInvul(false);  // never below zero
  EXPECT_FALSE(w.human->RDCollInvul());
  w.human->SetRDCollInvul(true);
  // A single request is enough again. Had the surplus release taken the count to -1, this one
  // would only bring it back to 0.
  EXPECT_TRUE(w.human->RDCollInvul());
  w.human->SetRDCollInvul(false);

  w.human->SetRDFullInvul(true);
  EXPECT_TRUE(w.human->RDFullInvul());
  w.human->SetRDExpInvul(false);
  EXPECT_FALSE(w.human->RDFullInvul());
  EXPECT_TRUE(w.human->RDCollInvul());

  // Releases the collision half taken by SetRDFullInvul, after which the same contact as before
  // knocks the body down.
  w.human->SetRDCollInvul(false);
  w.human->onCollisionEnter(BodyWorld::Side(30.0f));
  EXPECT_TRUE(w.KnockedDown());
}

// The larger input is doubled with its sign dropped: strafe -0.25 gives 0.5, and a quarter of that
// is 0.125. The cases place the end of quartering between 0.6 and 1.0, and the cut-off to silence
// between 0.075 and 0.125.
TEST(Human, FootstepIntensityQuartersSlowSteps) {
  struct Case {
    float forward, strafe, intensity;
  };
  const Case cases[] = {
      {0.15f, 0.0f, 0.0f},     // 0.3, quartered to 0.075: silent
      {0.0f, -0.25f, 0.125f},  // 0.5 quartered, still heard
      {0.5f, 0.1f, 1.0f},      // a run is taken as it is
      {0.3f, 0.0f, 0.15f},     // 0.6 is still quartered
      {0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Human::FootstepIntensity(c.forward, c.strafe), c.intensity)
        << c.forward << ", " << c.strafe;
}

// Keeps the position of each drop by kind, so a test can check both how many fell and where.
class Drops : public IPickUpDrops {
 public:
  std::vector<vg::Vec3> money, packs, bullets;
  void DropMoney(vg::Vec3 p) override { money.push_back(p); }
  void DropHealthPack(vg::Vec3 p) override { packs.push_back(p); }
  void DropBullets(vg::Vec3 p, int) override { bullets.push_back(p); }
};

TEST(Human, DeathDropsMoneyBehindAndTheFinalRagdollIsClearedAfterItsTime) {
  BodyWorld w(true);
  Drops drops;
  IPickUpDrops::Register(&drops);
  // Shorter than the 2.5 seconds run below, so the clearing falls inside the test.
  w.human->DestroyTime = 2.0f;
  w.body->transform().setPosition({5.0f, 0.0f, 5.0f});
  w.human->OnHit(DamageType::Bullet, nullptr, 5000.0f, vg::Vec3::zero(), vg::Vec3::zero(), 0.0f);
  // The drops are made within OnHit, so the receiver can go at once; it is a local and must not
  // stay registered past this test.
  IPickUpDrops::Unregister(&drops);

  EXPECT_TRUE(w.human->Dead);
  ASSERT_EQ(drops.money.size(), 1u);
  // One unit behind: the body stands at z 5 and faces along z, so the money lands at z 4.
  EXPECT_TRUE(vg::approxEqual(drops.money[0], {5.0f, 0.0f, 4.0f}));
  EXPECT_EQ(drops.bullets.size(), 1u);  // a ranged weapon, and no hero short of health
  vg::SceneObject* ragdoll = w.human->CurrentRagdoll();
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_TRUE(w.pool->IsTaken(ragdoll));
  // The body is hidden and runs no step of its own; the ragdoll still goes.
  w.world.seconds(2.5f);
  EXPECT_FALSE(w.pool->IsTaken(ragdoll));
  EXPECT_EQ(w.human->CurrentRagdoll(), nullptr);
}

// The vector acts as an impulse: the hips gain force divided by mass at once, with no physics step
// in between.
TEST(Human, TheForceFormPushesTheRagdollsHips) {
  BodyWorld w;
  w.human->ReplaceOnRagdoll(true, vg::Vec3{0.0f, 0.0f, 3.0f}, false);
  ASSERT_TRUE(w.KnockedDown());
  auto* hips = w.human->GetRagdollHips()->getComponent<vg::Rigidbody>();
  EXPECT_TRUE(vg::approxEqual(hips->velocity(), {0.0f, 0.0f, 3.0f / hips->mass}, 1e-4f));
}

// True as the first argument asks for a ragdoll that gets up again. Both overloads refuse that for
// a transformer, while false, a ragdoll that stays down, still goes through.
TEST(Human, TheCarRobotNeverLiesDownToGetUpAgain) {
  BodyWorld w;
  w.human->IsTransformer = true;
  w.human->ReplaceOnRagdoll(true, false);
  w.human->ReplaceOnRagdoll(true, vg::Vec3{0.0f, 0.0f, 3.0f}, false);
  EXPECT_FALSE(w.KnockedDown());
  w.human->ReplaceOnRagdoll(false, false);
  EXPECT_TRUE(w.KnockedDown());
}

TEST(Human, ClearingAWakingRagdollReturnsItToThePool) {
  BodyWorld w;
  w.human->ReplaceOnRagdoll(true, false);
  // Kept in a local because CurrentRagdoll is null after DeInit, and the pool must be asked about
  // this same object.
  vg::SceneObject* ragdoll = w.human->CurrentRagdoll();
  ASSERT_NE(ragdoll, nullptr);
  w.human->DeInit();
  EXPECT_EQ(w.human->CurrentRagdoll(), nullptr);
  EXPECT_FALSE(w.pool->IsTaken(ragdoll));
}

// Counts the alarms and keeps the values of the latest. melee starts out true so that the final
// false can only have come from a call.
class Alarms : public ICombatantRegistry {
 public:
  int alarms = 0;
  float radius = 0.0f;
  bool melee = true;
  void OverallAlarm(HitEntity&, HitEntity*, vg::Vec3, float r, bool m) override {
    ++alarms;
    radius = r;
    melee = m;
  }
  void RegisterPlayer(HitEntity&) override {}
};

TEST(Human, AHitWithAnOwnerAlarmsBystandersWithinTwenty) {
  BodyWorld w;
  auto* attacker = w.world.add<HitEntity>("Attacker");
  Alarms alarms;
  ICombatantRegistry::Register(&alarms);
  // A hit without an owner raises no alarm, so the count of one must come from the second hit.
  w.human->OnHit(DamageType::Bullet, nullptr, 1.0f, vg::Vec3::zero(), vg::Vec3::zero(), 0.0f);
  w.human->OnHit(DamageType::Bullet, attacker, 1.0f, vg::Vec3::zero(), vg::Vec3::zero(), 0.0f);
  ICombatantRegistry::Unregister(&alarms);
  EXPECT_EQ(alarms.alarms, 1);
  EXPECT_FLOAT_EQ(alarms.radius, 20.0f);
  EXPECT_FALSE(alarms.melee);
}

// Each row sets the weapon's state and the attack request, then lists the expected result. A fist
// on cooldown still aims but drops from PunchRight2 to Idle and may not attack; a fist already
// idle does not even aim.
TEST(Human, AttackStateFollowsTheWeaponInHand) {
  struct Case {
    WeaponArchetype archetype;
    RangedAttackState ranged;
    MeleeAttackState melee;
    bool cooldown, attack;
    bool aim, canAttack;
    MeleeAttackState meleeOut;
    RangedAttackState rangedOut;
  };
  using R = RangedAttackState;
  using M = MeleeAttackState;
  const WeaponArchetype gun = WeaponArchetype::Ranged, fist = WeaponArchetype::Melee;
  const Case cases[] = {
      {gun, R::Shoot, M::None, false, false, false, false, M::None, R::None},
      {gun, R::Shoot, M::None, false, true, true, true, M::None, R::Shoot},
      {gun, R::Recharge, M::None, false, true, true, false, M::None, R::Recharge},
      {fist, R::None, M::PunchRight2, true, true, true, false, M::Idle, R::None},
      {fist, R::None, M::PunchRight2, false, true, true, true, M::PunchRight2, R::None},
      {fist, R::None, M::Idle, false, true, false, false, M::None, R::None},
  };
  // One body serves the whole table, so a value left over from an earlier row would show: the last
  // row expects None straight after a row that gave PunchRight2.
  BodyWorld w(true);
  for (const Case& c : cases) {
    w.weapons->archetype = c.archetype;
    w.weapons->ranged = c.ranged;
    w.weapons->melee = c.melee;
    w.weapons->cooldown = c.cooldown;
    const AttackState& s = w.human->UpdateAttackState(c.attack);
    // The row number is a pointer difference, which works because c is a reference into cases and
    // not a copy.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(s.Aim, c.aim);
    EXPECT_EQ(s.CanAttack, c.canAttack);
    EXPECT_EQ(s.MeleeAttackState, c.meleeOut);
    EXPECT_EQ(s.RangedAttackState, c.rangedOut);
    // The ranged type follows the weapon alone, attack or not; the melee type also needs an attack
    // request.
    EXPECT_EQ(s.RangedWeaponType, c.archetype == gun ? 3 : -1);
    EXPECT_EQ(s.MeleeWeaponType, c.archetype == fist && c.attack ? 1 : 0);
  }
}

// With no weapons component the body reports melee with ammunition present, and an attack must
// pass without effect or crash, even when one is requested.
TEST(Human, WithoutWeaponsABodyIsUnarmedMelee) {
  BodyWorld w;
  EXPECT_EQ(w.human->GetWeaponType(), WeaponArchetype::Melee);
  EXPECT_TRUE(w.human->CheckWeaponAmmoExist());
  w.human->Attack();  // nothing to forward to
  EXPECT_FALSE(w.human->UpdateAttackState(true).CanAttack);
}

}  // namespace
