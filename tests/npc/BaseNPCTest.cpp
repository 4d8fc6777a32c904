/*
 * Checks how an NPC body gets, swaps and gives back its brain, a controller object taken from the
 * same pool as the body. A spawned body starts with its quiet brain; ChangeController, an alarm or
 * a hit can put the combat brain in its place, and returning the body returns the brain it has.
 * The pool's counts and the controller type show whether a brain was left behind. Further tests
 * cover missing brain and model links and bodies outside the active sectors.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "NpcWorld.h"
#include "core/ObjectRespawner.h"
#include "core/SectorManager.h"
#include "npc/SimpleHumanoidController.h"
#include "npc/SpecificNPCLinks.h"
#include "player/IFactionRelations.h"

namespace {

using npc_test::NpcWorld;
using npc_test::TestSmartBrain;
using Type = BaseNPC::NPCControllerType;
using Game::Factions::Faction;

class BaseNPCTest : public ::testing::Test, protected NpcWorld {
 protected:
  BaseNPCTest() {
    withSmartBrain("NpcCivilian");
    hero = world.create("Hero")->addComponent<HitEntity>();
    hero->Faction = Faction::Player;
    world.frames(1);
  }
  HitEntity* hero = nullptr;
};

TEST_F(BaseNPCTest, ATakenBodyRunsItsQuietBrainAndAskingForItAgainKeepsTheSameBrain) {
  HumanoidNPC* npc = spawn("NpcCivilian", {5, 0, 5});
  ASSERT_NE(npc, nullptr);
  world.frames(1);
  EXPECT_EQ(npc->CurrentControllerType(), Type::Simple);
  BaseControllerNPC* quiet = npc->CurrentController();
  ASSERT_NE(dynamic_cast<SimpleHumanoidController*>(quiet), nullptr);
  EXPECT_TRUE(quiet->IsInited);
  EXPECT_EQ(quiet->CurrentControlledNpc.get(), npc);
  EXPECT_EQ(quiet->transform().parent(), &npc->transform());

  // A second brain taken for the same type would raise this count.
  const int taken = pool->ItemInUseCount;
  EXPECT_EQ(npc->ChangeController(Type::Simple), quiet);
  EXPECT_EQ(pool->ItemInUseCount, taken);
  EXPECT_TRUE(quiet->IsInited);
}

TEST_F(BaseNPCTest, SwitchingBrainsReturnsTheOldOneAndReturningTheBodyReturnsItsBrain) {
  HumanoidNPC* npc = spawn("NpcCivilian", {5, 0, 5});
  // Held by Ref, as the old brain is looked at after the body has let go of it.
  vg::Ref<BaseControllerNPC> quiet = npc->CurrentController();
  auto* smart = dynamic_cast<TestSmartBrain*>(npc->ChangeController(Type::Smart));
  ASSERT_NE(smart, nullptr);
  EXPECT_FALSE(pool->IsTaken(&quiet->object()));
  EXPECT_FALSE(quiet->IsInited);
  EXPECT_EQ(npc->CurrentControllerType(), Type::Smart);

  // The pool keeps the returned body, so npc can still be read; by then it has given up its brain
  // and reports None.
  pool->ReturnToPool(&npc->object());
  EXPECT_FALSE(pool->IsTaken(&smart->object()));
  EXPECT_FALSE(smart->IsInited);
  EXPECT_EQ(npc->CurrentControllerType(), Type::None);
}

// Alarms switch to the combat brain unless the disturber is a friend; a hit
// on the quiet brain does too, and then the hitter is the brain's target.
TEST_F(BaseNPCTest, AlarmsAndHitsWakeTheCombatBrainExceptForFriends) {
  struct Case {
    const char* what;
    Faction disturber;
    bool byHit;
    Type expected;
    std::vector<int> order;  // 1 personal target, 2 back-to-quiet countdown
  };
  // An alarm sets the target and then starts the countdown; a hit starts the countdown first,
  // hence {2, 1}. In the friendly case the disturber is a civilian like the NPC.
  for (const Case& c : {Case{"hostile alarm", Faction::Player, false, Type::Smart, {1, 2}},
                        Case{"friendly alarm", Faction::Civilian, false, Type::Simple, {}},
                        Case{"hit", Faction::Player, true, Type::Smart, {2, 1}}}) {
    SCOPED_TRACE(c.what);
    HumanoidNPC* npc = spawn("NpcCivilian", {5, 0, 5});
    hero->Faction = c.disturber;
    if (c.byHit)
      status(*npc)->OnHit(DamageType::MeleeHit, hero, 5, {}, {1, 0, 0}, 0);
    else
      npc->OnAlarm(*hero);
    EXPECT_EQ(npc->CurrentControllerType(), c.expected);
    // The quiet brain is not a TestSmartBrain, so the friendly case skips the target checks.
    if (auto* smart = dynamic_cast<TestSmartBrain*>(npc->CurrentController())) {
      ASSERT_EQ(smart->personal.size(), 1u);
      EXPECT_EQ(smart->personal[0].get(), hero);
      EXPECT_EQ(smart->order, c.order);
    }
    pool->ReturnToPool(&npc->object());
  }
}

TEST_F(BaseNPCTest, AMissingBrainTemplateRaisesTheNotAssignedErrorAndLeavesNoBrain) {
  // A gang member whose kind lost its combat brain's link.
  std::erase_if(
      kind("NpcGang")->getComponent<HumanoidNPC>()->Controllers,
      [](const BaseNPC::NPCControllerLink& link) { return link.ControllerType == Type::Smart; });
  // Spawned after the template was edited, so the copy lacks the combat link but still has its
  // quiet brain until the change is tried.
  HumanoidNPC* npc = spawn("NpcGang", {5, 0, 5});
  try {
    npc->ChangeController(Type::Smart);
    // Reached only if nothing was thrown; it ends the test before the checks below.
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Controller type 'Smart' for NPC 'NpcGang(Clone)' not assigned!");
  }
  // A failed change does not fall back to the quiet brain: the body is left with neither.
  EXPECT_EQ(npc->CurrentController(), nullptr);
  EXPECT_EQ(npc->CurrentControllerType(), Type::None);
}

// A body whose quiet brain has no template: the respawner logs the error and
// the body is back in its pool, not standing brainless in the street.
TEST_F(BaseNPCTest, ARespawnerLogsABodyWithoutQuietBrainAndTheBodyGoesBack) {
  vg::SceneObject* broken = world.engine().templates().create("BrainlessNpc");
  broken->addComponent<HumanoidStatusNPC>();
  // Names a quiet type but adds no link for it to Controllers, so the lookup fails when a body is
  // taken.
  broken->addComponent<HumanoidNPC>()->QuietControllerType = Type::Simple;
  vg::SceneObject* spot = world.create("Spot");
  // Inactive until its prefab is set, so the respawner does not start without one.
  spot->setActive(false);
  auto* respawner = spot->addComponent<ObjectRespawner>();
  respawner->ObjectPrefab = vg::TemplateRef("BrainlessNpc");
  spot->setActive(true);
  world.frames(1);
  EXPECT_TRUE(world.log().containsAt(
      vg::LogLevel::Error, "Controller type 'Simple' for NPC 'BrainlessNpc(Clone)' not assigned!"));
  EXPECT_EQ(respawner->GetControlledObject(), nullptr);
  EXPECT_EQ(pool->ItemInUseCount, 0);
  EXPECT_EQ(pool->VacantCount("BrainlessNpc"), 2);
}

// The first sector tick after the take only counts the delay down; the second
// returns a body that stands outside the active sectors.
TEST_F(BaseNPCTest, ABodyOutsideTheActiveSectorsGoesBackAtTheSecondSectorTick) {
  auto* camera = world.create("Camera");
  camera->setTag("MainCamera");
  world.create("Sectors")->addComponent<SectorManager>();
  world.frames(2);
  ASSERT_TRUE(SectorManager::Instance().IsInActiveSector({50, 0, 50}));
  ASSERT_FALSE(SectorManager::Instance().IsInActiveSector({350, 0, 350}));

  HumanoidNPC* inside = spawn("NpcCivilian", {50, 0, 50});
  HumanoidNPC* outside = spawn("NpcCivilian", {350, 0, 350});
  // The second tick falls between 0.9 and 1.1 seconds after the take: the outside body is still
  // taken at the first check and back at the second. The inside body is checked 3 seconds later
  // still.
  world.seconds(0.9f);
  EXPECT_TRUE(pool->IsTaken(&outside->object()));
  world.seconds(0.2f);
  EXPECT_FALSE(pool->IsTaken(&outside->object()));
  world.seconds(3.0f);
  EXPECT_TRUE(pool->IsTaken(&inside->object()));
}

TEST_F(BaseNPCTest, AModelWithoutItsLinksIsUnarmedAndSaysSoOnce) {
  vg::SceneObject* plain = world.engine().templates().create("LinklessNpc");
  plain->addComponent<HumanoidStatusNPC>();
  auto* body = plain->addComponent<HumanoidNPC>();
  // The brain link is given so that a missing brain adds no error, and the count below is about
  // the model's links alone.
  body->Controllers.push_back({Type::Simple, vg::TemplateRef("QuietBrain")});

  HumanoidNPC* npc = spawn("LinklessNpc", {5, 0, 5});
  // Several frames, so an error repeated in each of them would push the count above 1.
  world.frames(3);
  EXPECT_FALSE(npc->CanHoldWeapons());
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 1);
  EXPECT_TRUE(world.log().contains(
      "model 'LinklessNpc(Clone)' has no SpecificNPCLinks; the NPC stays unarmed"));

  HumanoidNPC* shipped = spawn("NpcGang", {8, 0, 5});
  world.frames(2);
  EXPECT_TRUE(shipped->CanHoldWeapons());
  const auto* links = shipped->SpecificNpcLinks.get();
  ASSERT_NE(links, nullptr);
  EXPECT_EQ(links->RightHand->name(), "hand.R");
  EXPECT_EQ(links->Head->name(), "head");
}

}  // namespace
