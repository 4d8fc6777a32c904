// The small parts of an NPC: the body-part receivers, the combat brain's sight
// trigger, the greeting check and the forced car exit.
#include <gtest/gtest.h>

#include "NpcWorld.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "npc/BodyPartDamageReciever.h"
#include "npc/NPCSensor.h"
#include "npc/TalkingObject.h"

namespace {

using npc_test::NpcWorld;
using npc_test::TestSmartBrain;
using Type = BaseNPC::NPCControllerType;

TEST(BodyPartDamageReciever, PassesHitsOnScaledByItsCounterButMeleeOnlyOnce) {
  vg::TestWorld world;
  auto* body = world.add<HitEntity>("Body");
  body->Health.Setup(100.0f, 100.0f);
  auto* arm = world.add<BodyPartDamageReciever>("Arm", &body->object());
  arm->RerouteEntity = body;
  arm->DamageCounter = 0.5f;
  world.frames(1);
  struct Case {
    DamageType type;
    float damage, lost;
  };
  for (const Case& c : {Case{DamageType::Bullet, 10, 5}, Case{DamageType::MeleeHit, 10, 10},
                        Case{DamageType::Explosion, 4, 2}}) {
    // Health is read afresh for each row because the hits add up on one body: 100, 95, 85, then
    // 83.
    const float before = body->Health.Current;
    arm->OnHit(c.type, nullptr, c.damage, {}, {0, 0, 1}, 0);
    EXPECT_NEAR(before - body->Health.Current, c.lost, 1e-4f);
  }
}

// The combat brain is swapped on the kind before any test spawns, since a pool already made would
// hold NPCs with the old one. The hero's collider sits on the same object as its HitEntity, which
// lets the sight trigger get from the one to the other.
class NpcPartsTest : public ::testing::Test, protected NpcWorld {
 protected:
  NpcPartsTest() {
    withSmartBrain("NpcCivilian");
    hero = world.create("Hero")->addComponent<HitEntity>();
    hero->Faction = Game::Factions::Faction::Player;
    heroCollider = hero->object().addComponent<vg::BoxCollider>();
    world.frames(1);
  }
  HitEntity* hero = nullptr;
  vg::BoxCollider* heroCollider = nullptr;
};

TEST_F(NpcPartsTest, TheSightTriggerFeedsOnlyAnActiveCombatBrain) {
  HumanoidNPC* npc = spawn("NpcCivilian", {0, 0, 0});
  auto* sensor = world.add<NPCSensor>("Sight", &npc->object());
  sensor->onTriggerEnter(*heroCollider);  // no combat brain yet: nobody to tell
  auto* smart = dynamic_cast<TestSmartBrain*>(npc->ChangeController(Type::Smart));
  ASSERT_NE(smart, nullptr);
  // Still empty after the change of brain: the earlier trigger was dropped, not kept for later.
  EXPECT_TRUE(smart->seen.empty());
  // The test links sensor and brain by hand. From here an entering collider ends in AddTarget,
  // which files the hero under seen only if the sensor passes personalTarget as false.
  sensor->SmartNpcController = smart;
  sensor->onTriggerEnter(*heroCollider);
  ASSERT_EQ(smart->seen.size(), 1u);
  EXPECT_EQ(smart->seen[0].get(), hero);
  sensor->onTriggerExit(*heroCollider);
  EXPECT_TRUE(smart->seen.empty());
}

TEST_F(NpcPartsTest, AnNpcGreetsOnlyWhileInItsQuietSimpleBrain) {
  HumanoidNPC* npc = spawn("NpcCivilian", {0, 0, 0});
  auto* phrases = npc->getComponent<TalkingObject>();
  ASSERT_NE(phrases, nullptr);
  EXPECT_TRUE(phrases->IsGreetingAvaible());
  // The same TalkingObject is asked before and after, so only the change of controller can turn
  // its answer.
  npc->ChangeController(Type::Smart);
  EXPECT_FALSE(phrases->IsGreetingAvaible());
}

TEST(ForceGetOutReset, ClearsForceGetNearTheEndOfTheThrowOutOncePerEntry) {
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  auto* animator = world.add<vg::Animator>("Npc");
  animator->setController("NPC");
  world.frames(1);
  // The trigger gets two frames to be taken before ForceGet is raised, so the two changes reach
  // the animator one after the other.
  animator->setTrigger("StartInCar");
  world.frames(2);
  animator->setBool("ForceGet", true);
  world.frames(3);
  EXPECT_TRUE(animator->getBool("ForceGet"));  // early in the throw-out
  // During a transition the state being entered is the next one; once the transition ends there is
  // no valid next state and it is the current one. Taking next when valid covers both.
  const vg::AnimatorStateInfo throwOut = animator->nextStateInfo(0).valid
                                             ? animator->nextStateInfo(0)
                                             : animator->currentStateInfo(0);
  EXPECT_TRUE(throwOut.isName("ForceGetOut"));
  world.seconds(3.0f);
  // The test never lowers the flag itself, so false here means that playing the state did it.
  EXPECT_FALSE(animator->getBool("ForceGet"));
}

}  // namespace
