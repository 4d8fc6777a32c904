/*
 * Checks how hits and contacts on single bones reach a ragdoll's health and the body it stands in
 * for. The tests take a ragdoll from ragdollFor for the hero or for a plain HitEntity playing the
 * NPC, look up a bone's receiver by name and feed it either a hit or a hand-made collision. The
 * outcome is read from the RagdollStatus, from the original entity or from the speed of the bones.
 * The two kinds of owner matter, because some limits differ between the hero's ragdoll and an
 * NPC's.
 */
#include <gtest/gtest.h>

#include <string>

#include "RagdollWorld.h"
#include "engine/physics/Collision.h"
#include "npc/RagdollDamageReciever.h"

namespace {

using ragdoll_test::RagdollWorld;

// Gives null both when no bone has that name and when the bone carries no receiver.
RagdollDamageReciever* reciever(RagdollWakeUper& w, const char* bone) {
  for (vg::SceneObject* o : w.RagdollRoot()->tree())
    if (o->name() == bone) return o->getComponent<RagdollDamageReciever>();
  return nullptr;
}

// A contact of another body on layer `layer` with `bone`.
vg::Collision contact(vg::SceneObject& other, RagdollDamageReciever& bone,
                      vg::Vec3 relativeVelocity, vg::Vec3 normal) {
  // The collision itself holds no layer: it is read from the other object, so a caller sets it
  // there first. The single contact point lies at the bone's own position.
  vg::Collision c;
  c.relativeVelocity = relativeVelocity;
  c.object = &other;
  c.contacts.push_back({bone.transform().position(), normal, 0.0f, nullptr, nullptr});
  return c;
}

class RagdollStatusTest : public ::testing::Test, protected RagdollWorld {
 protected:
  RagdollStatusTest() {
    hero = body("Hero", {0, 0, 0});
    npcObject = world.create("Npc");
    npc = npcObject->addComponent<HitEntity>();
    // Current health is 80 of 100, which the tests below count on when they choose hits that kill
    // or spare the NPC.
    npc->Health.Setup(80.0f, 100.0f);
    world.frames(1);
  }
  Human* hero = nullptr;
  vg::SceneObject* npcObject = nullptr;
  HitEntity* npc = nullptr;
};

TEST_F(RagdollStatusTest, BonesCarryRecieversAndHeadShotsCountFiveTimes) {
  RagdollWakeUper* w = ragdollFor(*hero, {0, 0, 0});
  RagdollStatus* status = w->Status();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->damageRecievers.size(), RagdollStatus::SourcedBonesNames.size());
  EXPECT_FLOAT_EQ(status->canNotWakeUpSpeed, 0.3f);
  struct Case {
    const char* bone;
    float damage;
    float lost;
  };
  for (const Case& c : {Case{"head", 4, 20}, Case{"chest", 4, 4}, Case{"shin.L", 7, 7}}) {
    SCOPED_TRACE(c.bone);
    RagdollDamageReciever* r = reciever(*w, c.bone);
    ASSERT_NE(r, nullptr);
    // Both healths are read again for each bone, as the losses pile up on the same ragdoll: 20, 4
    // and 7 make 31.
    const float ragdollBefore = status->Health.Current;
    const float heroBefore = hero->Health.Current;
    r->OnHit(DamageType::Bullet, nullptr, c.damage, r->transform().position(), {1, 0, 0}, 0);
    EXPECT_FLOAT_EQ(ragdollBefore - status->Health.Current, c.lost);
    // The hero lying in the ragdoll loses the same.
    EXPECT_FLOAT_EQ(heroBefore - hero->Health.Current, c.lost);
  }
}

TEST_F(RagdollStatusTest, HitPushesEveryBoneAndTheHitOneHalfAsMuchAgain) {
  RagdollWakeUper* w = ragdollFor(*npc, {0, 0, 0});
  EXPECT_FLOAT_EQ(w->Status()->canNotWakeUpSpeed, 0.1f);
  RagdollDamageReciever* chest = reciever(*w, "chest");
  RagdollDamageReciever* hips = reciever(*w, "hips");
  ASSERT_TRUE(chest && hips);
  // Speeds are compared as differences, so whatever motion the ragdoll already has does not count.
  const float chestBefore = chest->rigidBody->velocity().x;
  const float hipsBefore = hips->rigidBody->velocity().x;
  // damage / 20 m/s along the hit, damage above 15 pushing as 15.
  chest->OnHit(DamageType::Bullet, nullptr, 2, chest->transform().position(), {3, 0, 0}, 0);
  chest->OnHit(DamageType::Bullet, nullptr, 40, chest->transform().position(), {3, 0, 0}, 0);
  // Two chest hits cost 42 of 80 health. A death would hand the NPC back and take the receivers
  // away before the speeds are read.
  EXPECT_FALSE(w->Status()->Dead);
  // The hit vector is 3 long yet only its direction counts. The hips gain 2 / 20 + 15 / 20 = 0.85
  // m/s, the struck chest 1.5 times that, 1.275 m/s.
  EXPECT_NEAR(hips->rigidBody->velocity().x - hipsBefore, 0.1f + 0.75f, 1e-3f);
  EXPECT_NEAR(chest->rigidBody->velocity().x - chestBefore, 1.5f * (0.1f + 0.75f), 1e-3f);
}

TEST_F(RagdollStatusTest, ContactsCountByTheSizeOfTheImpact) {
  struct Case {
    const char* what;
    bool heroRagdoll;
    int layer;
    vg::Vec3 velocity;
    float lost;
  };
  // The impact is the part of the relative velocity along the contact normal, which is straight up
  // in each row. So {0, -8, 0} counts as 8, {0, -5.9, 0} stays under the limit of 6, and {9, 0, 0}
  // gives 0 however fast it is.
  const Case cases[] = {
      {"approach", true, 0, {0, 8, 0}, 8},
      {"negative impact counts by its size", true, 0, {0, -8, 0}, 8},
      {"below 6 is ignored", true, 0, {0, -5.9f, 0}, 0},
      {"sideways speed is no impact", true, 0, {9, 0, 0}, 0},
      {"the hero's ragdoll ignores big bodies", true, 13, {0, 8, 0}, 0},
      {"an NPC's ragdoll is hurt by them", false, 13, {0, 8, 0}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HitEntity& main = c.heroRagdoll ? static_cast<HitEntity&>(*hero) : *npc;
    // A body is switched off while its ragdoll lies for it, so it is switched on again before the
    // next row asks for a new one.
    main.object().setActive(true);
    RagdollWakeUper* w = ragdollFor(main, {0, 0, 0});
    vg::SceneObject* other = world.create("Car");
    other->setLayer(c.layer);
    RagdollDamageReciever* chest = reciever(*w, "chest");
    ASSERT_NE(chest, nullptr);
    const float before = w->Status()->Health.Current;
    chest->onCollisionEnter(contact(*other, *chest, c.velocity, {0, 1, 0}));
    EXPECT_FLOAT_EQ(before - w->Status()->Health.Current, c.lost);
  }
}

TEST_F(RagdollStatusTest, BonesKnockingEachOtherAreNoHits) {
  RagdollWakeUper* w = ragdollFor(*hero, {0, 0, 0});
  RagdollDamageReciever* chest = reciever(*w, "chest");
  RagdollDamageReciever* head = reciever(*w, "head");
  const float before = w->Status()->Health.Current;
  // At 20 m/s along the normal this is far over the limit of 6, so it can only be ignored because
  // the head belongs to the same ragdoll.
  chest->onCollisionEnter(contact(head->object(), *chest, {0, 20, 0}, {0, 1, 0}));
  EXPECT_FLOAT_EQ(w->Status()->Health.Current, before);
}

TEST_F(RagdollStatusTest, KilledRagdollKillsTheBodyAndAnNpcsIsHandedBackDead) {
  RagdollWakeUper* w = ragdollFor(*npc, {0, 0, 0});
  RagdollStatus* status = w->Status();
  // An unusual value set on the ragdoll alone, so finding it on the NPC later proves it was
  // carried over at death.
  status->KilledByAbillity = -11;
  // The head counts five times: 30 becomes 150 against 80 health, enough to kill in one hit. The
  // hero is passed as the owner, to be found again in the NPC's LastHitOwner.
  reciever(*w, "head")->OnHit(DamageType::Bullet, hero, 30, {}, {0, 0, 1}, 0);
  EXPECT_TRUE(status->Dead);
  EXPECT_TRUE(npc->Dead);
  EXPECT_EQ(npc->KilledByAbillity, -11);
  EXPECT_EQ(npc->LastHitOwner.get(), hero);
  // Handed back: the receivers are gone and the NPC stands at the hips.
  EXPECT_TRUE(status->damageRecievers.empty());
  EXPECT_EQ(w->OriginHitEntity(), nullptr);
}

}  // namespace
