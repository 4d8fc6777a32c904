#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "NpcWorld.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "npc/IPoliceAttention.h"
#include "npc/RagdollDamageReciever.h"
#include "npc/RagdollMark.h"
#include "npc/RagdollStatus.h"
#include "npc/RagdollWakeUper.h"
#include "player/IEntityRegistry.h"

namespace {

// The pool name of a kind's ragdoll (written without a concatenation GCC 12 misreads).
std::string RagdollPool(const char* kind) {
  char name[64];
  std::snprintf(name, sizeof name, "%sRagdoll", kind);
  return name;
}

using Game::Factions::Faction;
using npc_test::NpcWorld;

struct Registry : IEntityRegistry {
  std::vector<vg::Ref<HitEntity>> deaths;
  void Register(HitEntity&) override {}
  void OnDeath(HitEntity& entity) override { deaths.emplace_back(&entity); }
};

struct Police : IPoliceAttention {
  int attacks = 0;
  int crimes = 0;
  void PlayerAttackHuman(HitEntity&) override { ++attacks; }
  void CommitedACrime() override { ++crimes; }
};

class StatusTest : public ::testing::Test, protected NpcWorld {
 protected:
  StatusTest() {
    IEntityRegistry::Register(&registry);
    IPoliceAttention::Register(&police);
    hero = world.create("Hero")->addComponent<HitEntity>();
    hero->Faction = Faction::Player;
    other = world.create("Crate");
    world.frames(1);
  }
  ~StatusTest() override {
    IEntityRegistry::Unregister(&registry);
    IPoliceAttention::Unregister(&police);
  }

  vg::Collision contact(HumanoidStatusNPC& s, vg::Vec3 relativeVelocity, vg::Vec3 normal) {
    vg::Collision c;
    c.relativeVelocity = relativeVelocity;
    c.object = other;
    c.contacts.push_back(
        {s.transform().position() + vg::Vec3{0, 1, 0}, normal, 0.0f, nullptr, nullptr});
    return c;
  }

  int ragdollsOut(const char* kindName) {
    const PoolManager::PoolConfig* c = pool->FindConfig(RagdollPool(kindName));
    return c ? c->ItemsInUse : 0;
  }

  Registry registry;
  Police police;
  HitEntity* hero = nullptr;
  vg::SceneObject* other = nullptr;
};

// The body faces +z; a contact moving along +z comes from behind.
TEST_F(StatusTest, HardContactsHurtByTheirImpactAndKnockDown) {
  struct Case {
    const char* what;
    vg::Vec3 velocity, normal;
    float damage;  // 0: nothing happens
  };
  for (const Case& c : {Case{"11.9 head-on", {0, 0, -11.9f}, {0, 0, -1}, 0},
                        Case{"12.5 head-on", {0, 0, -12.5f}, {0, 0, -1}, 12.5f},
                        Case{"12.5 against the normal", {0, 0, -12.5f}, {0, 0, 1}, 12.5f},
                        Case{"6.0 from behind", {0, 0, 6.0f}, {0, 0, 1}, 12.0f},
                        Case{"5.9 from behind", {0, 0, 5.9f}, {0, 0, 1}, 0}}) {
    SCOPED_TRACE(c.what);
    HumanoidNPC* npc = spawn("NpcCivilian", {0, 0, 0});
    world.frames(1);
    HumanoidStatusNPC* s = status(*npc);
    const float before = s->Health.Current;
    s->onCollisionEnter(contact(*s, c.velocity, c.normal));
    EXPECT_NEAR(before - s->Health.Current, c.damage, 1e-3f);
    EXPECT_EQ(s->CurrentRagdoll() != nullptr, c.damage > 0);
    EXPECT_EQ(s->CurrentWakeUper() != nullptr, c.damage > 0);  // alive: it will get up
    EXPECT_EQ(npc->object().activeSelf(), c.damage == 0);
    if (vg::SceneObject* r = s->CurrentRagdoll()) pool->ReturnToPool(r);
    pool->ReturnToPool(&npc->object());
  }
}

// A body moved at 9 m/s falls at the first speed check (one a second) that
// saw a whole fast second, but never in the first 2 s after it was enabled;
// a body started at 2.5 s is half a second into its run at the 3 s check.
TEST_F(StatusTest, ThrownFastTheBodyFallsAtTheNextSpeedCheckButNotInItsFirstTwoSeconds) {
  struct Case {
    float startAfter;  // seconds after the take the body starts moving
    float speed;
    float fallsBy;  // seconds after the take; 0: never within 5 s
    float notBefore;
  };
  for (const Case& c :
       {Case{0.0f, 9.0f, 3.1f, 2.0f}, Case{2.5f, 9.0f, 4.1f, 3.9f}, Case{0.0f, 7.0f, 0.0f, 5.0f}}) {
    SCOPED_TRACE(c.startAfter);
    HumanoidNPC* npc = spawn("NpcCivilian", {-100, 0, 0});
    HumanoidStatusNPC* s = status(*npc);
    npc->NPCRigidbody->setIsKinematic(true);
    const float start = vg::Time::time();
    float fell = -1.0f;
    while (vg::Time::time() - start < 5.0f) {
      const float t = vg::Time::time() - start;
      // Placed by the clock, so the body covers exactly speed metres a second of game time.
      if (t >= c.startAfter)
        npc->transform().setPosition({-100.0f + c.speed * (t - c.startAfter), 0, 0});
      world.frames(1);
      if (s->CurrentRagdoll()) {
        fell = vg::Time::time() - start;
        break;
      }
    }
    if (c.fallsBy == 0) {
      EXPECT_LT(fell, 0.0f);
    } else {
      EXPECT_GE(fell, c.notBefore);
      EXPECT_LE(fell, c.fallsBy);
    }
    if (vg::SceneObject* r = s->CurrentRagdoll()) pool->ReturnToPool(r);
    pool->ReturnToPool(&npc->object());
  }
}

// Killed by a 60-damage bullet: the ragdoll flies at hit vector x 12, the
// stored damage reads 30, the death and the crime count, the body goes back
// at once and the ragdoll after 10 s.
TEST_F(StatusTest, TheDeadFlyOffAsRagdollsThatGoAfterTenSeconds) {
  HumanoidNPC* npc = spawn("NpcCivilian", {0, 0, 0});
  world.frames(1);
  HumanoidStatusNPC* s = status(*npc);
  s->Health.Setup(50.0f, 50.0f);
  s->OnHit(DamageType::Bullet, hero, 60.0f, {0, 1, 0}, {1, 0, 0}, 0.0f);
  EXPECT_TRUE(s->Dead);
  EXPECT_FLOAT_EQ(s->LastDamage, 30.0f);
  EXPECT_NEAR((s->RagdollStartVelocity() - vg::Vec3{12, 0, 0}).length(), 0.0f, 1e-4f);
  ASSERT_EQ(registry.deaths.size(), 1u);
  EXPECT_EQ(registry.deaths[0].get(), s);
  EXPECT_EQ(police.attacks, 1);
  EXPECT_EQ(police.crimes, 1);
  EXPECT_FALSE(pool->IsTaken(&npc->object()));
  EXPECT_EQ(ragdollsOut("NpcCivilian"), 1);
  world.seconds(9.8f);
  EXPECT_EQ(ragdollsOut("NpcCivilian"), 1);
  world.seconds(0.4f);
  EXPECT_EQ(ragdollsOut("NpcCivilian"), 0);
}

// The pool at its maximum cannot give the ragdoll: the swap raises its error,
// and a death without a ragdoll still counts and still returns the body.
TEST_F(StatusTest, ARagdollThePoolCannotGiveRaisesItsErrorYetTheDeathCounts) {
  vg::SceneObject* tiny = world.engine().templates().create("TinyRagdoll");
  kind("NpcGang")->getComponent<HumanoidStatusNPC>()->Ragdoll = vg::TemplateRef("TinyRagdoll");
  pool->InitPoolingPrefab(*tiny, 1);
  for (int i = 0; i < 100; ++i) pool->GetFromPool(*tiny);

  HumanoidNPC* npc = spawn("NpcGang", {0, 0, 0});
  world.frames(1);
  HumanoidStatusNPC* s = status(*npc);
  try {
    s->ReplaceOnRagdoll(true);
    FAIL() << "no exception";
  } catch (const HumanoidStatusNPC::RagdollNotInited& e) {
    EXPECT_EQ(std::string(e.what()), "Current ragdoll for object NpcGang(Clone) not inited!");
  }
  EXPECT_TRUE(npc->object().activeSelf());
  world.log().clear();
  s->Die(hero);
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error,
                                     "Current ragdoll for object NpcGang(Clone) not inited!"));
  EXPECT_EQ(registry.deaths.size(), 1u);
  EXPECT_EQ(police.crimes, 1);
  EXPECT_FALSE(pool->IsTaken(&npc->object()));
}

// Knocked down alive: the ragdoll lies, gets up once still, and the NPC
// stands again with the health it had; a head shot on the ragdoll meanwhile
// counts five times.
TEST_F(StatusTest, AKnockedDownNpcRisesOnceStillWithTheHealthItHad) {
  HumanoidNPC* npc = spawn("NpcPolice", {0, 0, 0});
  world.frames(1);
  HumanoidStatusNPC* s = status(*npc);
  s->ReplaceOnRagdoll(true);
  RagdollWakeUper* w = s->CurrentWakeUper();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(npc->object().activeSelf());
  RagdollDamageReciever* head = nullptr;
  for (vg::SceneObject* o : w->RagdollRoot()->tree())
    if (o->name() == "head") head = o->getComponent<RagdollDamageReciever>();
  ASSERT_NE(head, nullptr);
  const float before = w->Status()->Health.Current;
  head->OnHit(DamageType::Bullet, nullptr, 4.0f, head->transform().position(), {0, 0, 1}, 0.0f);
  EXPECT_NEAR(before - w->Status()->Health.Current, 20.0f, 1e-3f);

  const float took = runUntil([&] { return npc->object().activeSelf(); }, 12.0f);
  EXPECT_GT(took, 0.0f);
  EXPECT_NEAR(s->Health.Current, before - 20.0f, 1e-3f);
  EXPECT_EQ(s->CurrentRagdoll(), nullptr);
  EXPECT_FALSE(s->Dead);
  EXPECT_EQ(ragdollsOut("NpcPolice"), 0);
}

}  // namespace
