// The fighting brain on the shipped NPC kinds, in a headless world with a
// stepped clock: its target choice, its temperament, its weapons, its
// obstacle steps and its way back to the quiet brain.
#include <gtest/gtest.h>

#include <string>

#include "NpcWorld.h"
#include "combat/RangedWeapon.h"
#include "combat/TargetManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Camera.h"
#include "npc/SimpleHumanoidController.h"
#include "npc/SmartHumanoidController.h"
#include "npc/SmartHumanoidWeaponController.h"
#include "npc/SpecificNPCLinks.h"
#include "npc/WeaponForSmartHumanoidNPC.h"
#include "player/Player.h"
#include "player/PlayerManager.h"

namespace {

using npc_test::NpcWorld;
using Type = BaseNPC::NPCControllerType;
using State = SmartHumanoidController::ActionState;
using Sensor = SmartHumanoidCollisionTrigger::HumanoidSensorType;
using Game::Factions::Faction;

// Each test runs in a world of its own, which owns the NPCs, the targets and the pool. The
// pointers the helpers return are borrowed and last only as long as that world or until the object
// is destroyed.
class SmartBrainTest : public ::testing::Test, protected NpcWorld {
 protected:
  // A target of its own faction, standing where it is put.
  HitEntity* entity(const char* name, Faction side, vg::Vec3 at) {
    // A bare HitEntity without rig, weapon or brain: it can be chosen and aimed at but does
    // nothing itself, so what changes in a test comes from the NPC.
    auto* e = world.create(name)->addComponent<HitEntity>();
    e->Faction = side;
    e->transform().setPosition(at);
    return e;
  }

  // A body of that kind switched to its fighting brain.
  SmartHumanoidController* fighter(const char* kindName, vg::Vec3 at,
                                   HumanoidNPC** body = nullptr) {
    // Spawns the quiet body, gives it one frame and then changes its controller. The result is
    // null when the spawn fails or the new controller is not a SmartHumanoidController, so callers
    // assert on it. body is written before the switch and is left untouched when the spawn fails.
    HumanoidNPC* npc = spawn(kindName, at);
    if (!npc) return nullptr;
    world.frames(1);
    if (body) *body = npc;
    return dynamic_cast<SmartHumanoidController*>(npc->ChangeController(Type::Smart));
  }

  void slowTick() {
    world.fixedSteps(static_cast<int>(SmartHumanoidController::SlowUpdatePeriod / 0.02f) + 1);
  }
};

// The three targets stand at 12, 6 and 3 m, and the weaker the claim, the nearer the target. A
// choice by distance alone would take Near in the first two cases and fail.
TEST_F(SmartBrainTest, PersonalTargetsComeFirstThenTheSeenThenTheSecondary) {
  struct Case {
    const char* what;
    bool personal, seen, secondary;
    const char* expected;
  };
  for (const Case& c : {Case{"personal over nearer seen", true, true, true, "Far"},
                        Case{"seen over nearer secondary", false, true, true, "Middle"},
                        Case{"secondary when alone", false, false, true, "Near"},
                        Case{"nobody", false, false, false, ""}}) {
    SCOPED_TRACE(c.what);
    // Every case takes its own body and gives it back at the end, so no list of targets carries
    // over to the next case.
    SmartHumanoidController* brain = fighter("NpcGang", {0, 0, 0});
    ASSERT_NE(brain, nullptr);
    // Without this the seen officer would be only a neutral stranger and would not be fought, as
    // the next test shows.
    brain->IsFCKingManiac = true;  // sees anyone not a friend
    HitEntity* far = entity("Far", Faction::Police, {12, 0, 0});
    HitEntity* middle = entity("Middle", Faction::Police, {6, 0, 0});
    HitEntity* near = entity("Near", Faction::Police, {3, 0, 0});
    if (c.personal) brain->AddPersonalTarget(*far);
    if (c.seen) brain->AddTarget(*middle, false);
    if (c.secondary) brain->AddTarget(*near, true);
    float range = 0.0f;
    HitEntity* chosen = brain->FindNearesEnemyTarget(range);
    // No choice is turned into a default string, so the "nobody" case shares this comparison and a
    // null pointer is not followed.
    EXPECT_EQ(chosen ? chosen->object().name() : std::string(), c.expected);
    // The flag is taken back before the body goes to the pool, because the next case may be handed
    // this same brain.
    brain->IsFCKingManiac = false;
    pool->ReturnToPool(&brain->CurrentControlledNpc->object());
    // The targets go at once, not at the end of the frame, so the next case starts with only its
    // own Far, Middle and Near.
    for (HitEntity* e : {far, middle, near}) world.engine().destroyImmediate(&e->object());
  }
}

// Two refusals happen on entry to the lists, for a friend and for the NPC's own status. The third,
// for a neutral stranger, happens only when a target is chosen.
TEST_F(SmartBrainTest, FriendsOwnStatusAndNonHostilesSeenAreNoTargets) {
  HumanoidNPC* npc = nullptr;
  SmartHumanoidController* brain = fighter("NpcGang", {0, 0, 0}, &npc);
  ASSERT_NE(brain, nullptr);
  HitEntity* mate = entity("Mate", Faction::Gang, {2, 0, 0});
  HitEntity* stranger = entity("Stranger", Faction::Police, {3, 0, 0});
  brain->AddPersonalTarget(*mate);
  // The NPC's status is itself a HitEntity, so without this refusal a brain could end up aiming at
  // its own body.
  brain->AddTarget(*status(*npc), false);
  EXPECT_TRUE(brain->PersonalTargets().empty());
  EXPECT_TRUE(brain->TargetsInSight().empty());
  // Seen but only Neutral: not fought unless it hurt the NPC.
  brain->AddTarget(*stranger, false);
  // An out parameter: the search writes the squared distance to its choice here, not the distance.
  float range = 0.0f;
  EXPECT_EQ(brain->FindNearesEnemyTarget(range), nullptr);
  // The same stranger becomes a fair target once it is personal, with no change of faction or
  // place.
  brain->AddPersonalTarget(*stranger);
  EXPECT_EQ(brain->FindNearesEnemyTarget(range), stranger);
  // 3 m away gives 3 x 3 = 9. The margin of 0.5 allows for a small shift of the body while it
  // spawns.
  EXPECT_NEAR(range, 3.0f * 3.0f, 0.5f);
}

// The swap happens inside the target search, so the list of personal targets can change during a
// call that looks like a plain query.
TEST_F(SmartBrainTest, AStaleHeroIsSwappedForTheHeroNPCsNowAimAt) {
  auto* hero = world.add<Player>("Hero");
  hero->Faction = Faction::Player;
  auto* manager = world.add<PlayerManager>("PlayerManager");
  world.frames(1);
  // This must hold before the second Player exists: the test needs the manager to name hero, and
  // old to be the one it does not name.
  ASSERT_EQ(manager->PlayerAsTarget(), hero);
  auto* old = world.add<Player>("OldHero");
  old->Faction = Faction::Player;
  // The stale hero is put nearer, 2 m against 8 m, so distance cannot be the reason the other one
  // is chosen.
  old->transform().setPosition({2, 0, 0});
  hero->transform().setPosition({8, 0, 0});
  SmartHumanoidController* brain = fighter("NpcGang", {0, 0, 0});
  ASSERT_NE(brain, nullptr);
  brain->AddPersonalTarget(*old);
  float range = 0.0f;
  // Called for its side effect; the result of this first search is not checked, only what it did
  // to the lists.
  brain->FindNearesEnemyTarget(range);
  ASSERT_EQ(brain->PersonalTargets().size(), 1u);
  EXPECT_EQ(brain->PersonalTargets().front(), hero);
  // Nothing was added as seen in this test, so the one entry here comes from the swap as well.
  EXPECT_EQ(brain->TargetsInSight().size(), 1u);
  EXPECT_EQ(brain->FindNearesEnemyTarget(range), hero);
}

// Both targets are added and removed with the same arguments, so only what they are can explain
// why one stays.
TEST_F(SmartBrainTest, TheHeroLeavingSightStaysATargetOthersDoNot) {
  auto* hero = world.add<Player>("Hero");
  hero->Faction = Faction::Player;
  SmartHumanoidController* brain = fighter("NpcGang", {0, 0, 0});
  ASSERT_NE(brain, nullptr);
  HitEntity* other = entity("Other", Faction::Police, {3, 0, 0});
  brain->AddTarget(*hero, false);
  brain->AddTarget(*other, false);
  brain->RemoveTarget(*hero, true);
  brain->RemoveTarget(*other, true);
  ASSERT_EQ(brain->TargetsInSight().size(), 1u);
  EXPECT_EQ(brain->TargetsInSight().front(), hero);
}

// A neutral NPC fights while its health is above 30 % of the maximum and runs at 30 % or below.
TEST_F(SmartBrainTest, ANeutralOfficerFleesAtExactlyThirtyPercentHealth) {
  struct Case {
    float share;
    State expected;
  };
  // With a maximum of 100, the cases set 31, 30 and 10 points: the first still fights, and 30 is
  // the edge that already runs.
  for (const Case& c :
       {Case{0.31f, State::Enemy}, Case{0.3f, State::RunOut}, Case{0.1f, State::RunOut}}) {
    SCOPED_TRACE(c.share);
    HumanoidNPC* npc = nullptr;
    SmartHumanoidController* brain = fighter("NpcPolice", {0, 0, 0}, &npc);
    ASSERT_NE(brain, nullptr);
    // The 30 % rule is tested for the Neutral temperament, so the case means nothing if the
    // officer is of another one.
    EXPECT_EQ(brain->NPCActionType, SpecificNPCLinks::ActionType::Neutral);
    HumanoidStatusNPC* s = status(*npc);
    // Health is written directly instead of by a blow, so no attacker is recorded and the robber
    // is the only target.
    s->Health.Current = c.share * s->Health.Max;
    HitEntity* robber = entity("Robber", Faction::Gang, {6, 0, 0});
    brain->AddPersonalTarget(*robber);
    // Called by hand, so the state is decided now and no frame passes between setting the health
    // and reading the result.
    brain->SlowUpdate();
    EXPECT_EQ(brain->CurrentActionState(), c.expected);
    if (c.expected == State::RunOut) {
      EXPECT_TRUE(brain->MoveToDestination());
      // Flight is faster or slower than a run only through this factor, so the speed must follow
      // RunSpeed when that is tuned.
      EXPECT_FLOAT_EQ(brain->MoveSpeed(),
                      brain->RunSpeed * SmartHumanoidController::RunOutSpeedCounter);
    }
    pool->ReturnToPool(&npc->object());
    world.engine().destroyImmediate(&robber->object());
  }
}

TEST_F(SmartBrainTest, ALostTargetIsDroppedAndTheNPCGoesToWhereItWasLastThenRests) {
  HumanoidNPC* npc = nullptr;
  SmartHumanoidController* brain = fighter("NpcGang", {0, 0, 0}, &npc);
  ASSERT_NE(brain, nullptr);
  HitEntity* victim = entity("Victim", Faction::Police, {0, 0, 8});
  brain->AddPersonalTarget(*victim);
  // The first slow step picks the victim and stores where it stands; the second one, below, finds
  // it gone and falls back on that stored place.
  brain->SlowUpdate();
  ASSERT_EQ(brain->CurrentActionState(), State::Enemy);
  const vg::Vec3 last = brain->EnemyTargetPosition();
  EXPECT_NEAR(last.z, 8.0f, 0.01f);
  // Switching the object off is enough to lose the target. It is not destroyed, so the brain must
  // test for more than a dead pointer.
  victim->object().setActive(false);
  brain->SlowUpdate();
  EXPECT_EQ(brain->EnemyTarget(), nullptr);
  // The victim has to leave the list too, or the next search would meet it again.
  EXPECT_TRUE(brain->PersonalTargets().empty());
  // No mesh here: no way to its last place, so the trail ends at once.
  EXPECT_EQ(brain->CurrentActionState(), State::None);
}

TEST_F(SmartBrainTest, AnIdleBrainHandsTheBodyBackToItsQuietBrainAndStopsThere) {
  HumanoidNPC* npc = nullptr;
  SmartHumanoidController* brain = fighter("NpcGang", {0, 0, 0}, &npc);
  ASSERT_NE(brain, nullptr);
  // Starts the return by hand, so the test need not wait for the brain to find itself idle.
  brain->InitBackToDummyLogic();
  EXPECT_TRUE(brain->ChangeOnDummy());
  // The reference is held across the switch because the body then has another controller, and the
  // old brain can no longer be reached through it.
  vg::Ref<SmartHumanoidController> kept = brain;
  // The countdown loses one physics step per slow tick, then the search lasts 3 s.
  const float limit = 0.5f / 0.02f * 0.5f + SmartHumanoidController::BackToDummyTime + 2.0f;
  // The limit comes to 0.5 / 0.02 = 25 slow ticks of 0.5 s, or 12.5 s, plus BackToDummyTime and 2
  // s to spare.
  const float took = runUntil([&] { return npc->CurrentControllerType() == Type::Simple; }, limit);
  // The lower bound catches a brain that gives up before its search time is over.
  ASSERT_GE(took, SmartHumanoidController::BackToDummyTime);
  // The brain must still exist but be back in the pool with its countdown and movement cleared; a
  // flag left set would show up in the next body that takes it.
  EXPECT_TRUE(kept);
  EXPECT_FALSE(kept->IsInited);
  EXPECT_FALSE(pool->IsTaken(&kept->object()));
  EXPECT_FALSE(kept->ChangeOnDummy());
  EXPECT_FALSE(kept->MoveToDestination());
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 0);
}

TEST_F(SmartBrainTest, ARangedNPCWhoseGunRunsDryTakesItsFistsAndCloses) {
  HumanoidNPC* npc = nullptr;
  SmartHumanoidController* brain = fighter("NpcGangGunner", {0, 0, 0}, &npc);
  ASSERT_NE(brain, nullptr);
  SmartHumanoidWeaponController* weapons = brain->WeaponController.get();
  ASSERT_NE(weapons, nullptr);
  auto* pistol = dynamic_cast<RangedWeapon*>(weapons->CurrentWeapon());
  ASSERT_NE(pistol, nullptr);
  // The brain's firing range is read from the gun it holds, so it has to change along with the
  // weapon.
  EXPECT_FLOAT_EQ(brain->RangeAttackDistance, pistol->RangedFireDistanceNPC);
  // Both counts go to zero, the reserve and the loaded rounds, so that a reload cannot keep the
  // pistol in use.
  pistol->AmmoOutOfCartridgeCount = 0;
  pistol->SetAmmoInCartridgeCount(0);
  world.frames(1);
  EXPECT_EQ(weapons->CurrentArchetype(), WeaponArchetype::Melee);
  // Without this change the NPC would stop at pistol range and swing its fists at the air.
  EXPECT_FLOAT_EQ(brain->AttackDistance(), brain->MeleeAttackDistance);
}

TEST_F(SmartBrainTest, AWeaponCaseComesBackWithItsFullReserve) {
  HumanoidNPC* npc = nullptr;
  SmartHumanoidController* brain = fighter("NpcPolice", {0, 0, 0}, &npc);
  ASSERT_NE(brain, nullptr);
  // Held by reference because the gun is looked at again after its owner has gone back to the
  // pool.
  vg::Ref<RangedWeapon> pistol =
      dynamic_cast<RangedWeapon*>(brain->WeaponController->CurrentWeapon());
  ASSERT_TRUE(pistol);
  // The hero's pistol, slowed down for NPC hands.
  EXPECT_EQ(pistol->object().getComponents<RangedWeapon>().size(), 1u);
  EXPECT_FLOAT_EQ(pistol->AttackDelay, 0.8f);
  EXPECT_GE(pistol->AmmoCount(), WeaponForSmartHumanoidNPC::InfinityCartridgeCount);
  // The reserve is spent down to 10, so the last check depends on the case being filled up again
  // when it is next taken.
  pistol->AmmoOutOfCartridgeCount = 10;
  pool->ReturnToPool(&npc->object());
  // The brain is only pooled here, not destroyed, so it can still be asked. Its weapon list must
  // be empty, or it would share the case with the next owner.
  EXPECT_TRUE(brain->WeaponController->Weapons.empty());
  // Officers taken until one holds that case again.
  bool reused = false;
  // The pool may hand out other cases first, so up to six officers are taken. None is given back
  // in between, which makes every round draw a further one.
  for (int i = 0; i < 6 && !reused; ++i) {
    SmartHumanoidController* again = fighter("NpcPolice", {3.0f * i, 0, 5});
    ASSERT_NE(again, nullptr);
    // Compares the object itself and not its name, since another officer's pistol would look the
    // same.
    reused = again->WeaponController->CurrentWeapon() == pistol.get();
  }
  ASSERT_TRUE(reused);
  EXPECT_GE(pistol->AmmoCount(), WeaponForSmartHumanoidNPC::InfinityCartridgeCount);
}

// A blocked front steps the move to the right; only a blocked right side sends it left.
TEST_F(SmartBrainTest, ABlockedFrontSidestepsRightUnlessOnlyTheRightIsBlocked) {
  struct Case {
    const char* what;
    bool right, left;
    float expectedX;  // the body faces +z: right is +x
  };
  for (const Case& c :
       {Case{"both sides free", false, false, 1.0f}, Case{"left blocked", false, true, 1.0f},
        Case{"both blocked", true, true, 1.0f}, Case{"right blocked", true, false, -1.0f}}) {
    SCOPED_TRACE(c.what);
    SmartHumanoidController* brain = fighter("NpcGang", {0, 0, 0});
    ASSERT_NE(brain, nullptr);
    // The readings add up: the front is blocked in every case, and the sides are added as the case
    // asks.
    brain->UpdateSensorInfo(Sensor::Front);
    if (c.right) brain->UpdateSensorInfo(Sensor::Right);
    if (c.left) brain->UpdateSensorInfo(Sensor::Left);
    // The way ahead (0, 0, 1) and a full step to the side (1, 0, 0) add up to (1, 0, 1), which
    // normalised is 0.7071 on both axes. To the left only the sign of x changes.
    const vg::Vec3 move = brain->CalculateMoveVectorWithObstaclesAvoid({0, 0, 1}, true, 1.0f);
    EXPECT_NEAR(move.x, c.expectedX * 0.7071f, 1e-3f);
    EXPECT_NEAR(move.z, 0.7071f, 1e-3f);
    // The last argument of the call becomes the time for which the sidestep is held.
    EXPECT_FLOAT_EQ(brain->EvadeTimer(), 1.0f);
    pool->ReturnToPool(&brain->CurrentControlledNpc->object());
  }
}

// The move step runs every frame; the sidestep holds for its evade time after the front clears.
TEST_F(SmartBrainTest, TheSidestepHoldsForItsEvadeTimeThenTheWayAheadReturns) {
  // The cast gives both entries the type float, which the braced list needs to have a single
  // element type.
  for (float evade : {SmartHumanoidController::EvadeTime,
                      static_cast<float>(SmartHumanoidController::RunOutEvadeTime)}) {
    SCOPED_TRACE(evade);
    SmartHumanoidController* brain = fighter("NpcGang", {0, 0, 0});
    ASSERT_NE(brain, nullptr);
    brain->UpdateSensorInfo(Sensor::Front);
    brain->CalculateMoveVectorWithObstaclesAvoid({0, 0, 1}, true, evade);
    // With the front reading gone, only the running timer can keep the move to the side.
    brain->DropSensorStatus();
    float held = 0.0f;
    // Starts as the sidestep itself so that the loop is entered; the extra second in the condition
    // ends it if the way ahead never returns.
    vg::Vec3 move{0.7071f, 0, 0.7071f};
    while (move.x > 0.5f && held < evade + 1.0f) {
      world.frames(1);
      // Time is counted in frames of 1/60 s, so the margin of 0.05 s below is three frames.
      held += 1.0f / 60.0f;
      move = brain->CalculateMoveVectorWithObstaclesAvoid({0, 0, 1}, true, evade);
    }
    EXPECT_NEAR(held, evade, 0.05f);
    EXPECT_FLOAT_EQ(move.x, 0.0f);
    EXPECT_FLOAT_EQ(move.z, 1.0f);
    pool->ReturnToPool(&brain->CurrentControlledNpc->object());
  }
}

// A pooled brain given to another body once kept the old body's attackers.
TEST_F(SmartBrainTest, APooledBrainForgetsTheAttackersOfItsLastBody) {
  HumanoidNPC* first = nullptr;
  SmartHumanoidController* brain = fighter("NpcGang", {0, 0, 0}, &first);
  ASSERT_NE(brain, nullptr);
  HitEntity* attacker = entity("Attacker", Faction::Police, {3, 0, 0});
  // The attacker is added through a real blow to the body's status, so the path from the hit to
  // the brain's list is covered as well.
  status(*first)->OnHit(DamageType::MeleeHit, attacker, 5, {}, {1, 0, 0}, 0);
  ASSERT_EQ(brain->PersonalTargets().size(), 1u);
  vg::Ref<SmartHumanoidController> kept = brain;
  pool->ReturnToPool(&first->object());
  // The list must be empty as soon as the body is returned, not only when the brain is next taken.
  EXPECT_TRUE(kept->PersonalTargets().empty());
  // Bodies taken until one gets that brain again: it has nobody to fight.
  for (int i = 0; i < 6 && !kept->IsInited; ++i) fighter("NpcGang", {20.0f + 3.0f * i, 0, 0});
  ASSERT_TRUE(kept->IsInited);
  float range = 0.0f;
  EXPECT_EQ(kept->FindNearesEnemyTarget(range), nullptr);
}

// A target over nothing once projected to the world's origin: the NPC ran to 0,0,0.
TEST_F(SmartBrainTest, ATargetOverNothingIsAimedAtWhereItIs) {
  SmartHumanoidController* brain = fighter("NpcGang", {150, 0, 150});
  ASSERT_NE(brain, nullptr);
  // The height of 3 m matters: with no ground below to project onto, y has to stay 3 along with x
  // and z.
  HitEntity* floating = entity("Floating", Faction::Police, {260, 3, 260});  // past the ground
  brain->AddPersonalTarget(*floating);
  brain->SlowUpdate();
  const vg::Vec3 p = brain->EnemyTargetPosition();
  EXPECT_NEAR(p.x, 260.0f, 1e-3f);
  EXPECT_NEAR(p.y, 3.0f, 1e-3f);
  EXPECT_NEAR(p.z, 260.0f, 1e-3f);
}

TEST_F(SmartBrainTest, WithoutANavMeshTheNPCTurnsInPlaceTowardItsTargetQuietly) {
  HumanoidNPC* npc = nullptr;
  SmartHumanoidController* brain = fighter("NpcGang", {0, 0, 0}, &npc);
  ASSERT_NE(brain, nullptr);
  HitEntity* victim = entity("Victim", Faction::Police, {10, 0, 0});
  brain->AddPersonalTarget(*victim);
  // Only messages from here on count. One per frame would make about 180 in the 3 s, far above the
  // 3 allowed.
  const int before = static_cast<int>(world.log().entries().size());
  world.seconds(3.0f);
  EXPECT_FALSE(brain->MoveToDestination());
  const vg::Vec3 at = npc->transform().position();
  EXPECT_LT(std::abs(at.z), 0.5f);
  // The target is 10 m away along +x, so a body that walked there would be well past 1 m.
  EXPECT_LT(at.x, 1.0f);
  // Facing the target now (it started facing +z).
  EXPECT_GT(npc->transform().forward().x, 0.9f);
  EXPECT_LE(static_cast<int>(world.log().entries().size()) - before, 3);
}

TEST_F(SmartBrainTest, AModelWhoseWeaponCaseIsNoCaseFightsUnarmedAfterOneError) {
  auto* links = kind("NpcGang")->getComponentInChildren<SpecificNPCLinks>(true);
  ASSERT_NE(links, nullptr);
  // The model is changed before the spawn, so the new NPC starts out with it. The named template
  // exists but is no weapon case, which is a different failure from a missing one.
  links->UsingWeapons = vg::TemplateRef("QuietBrain");
  HumanoidNPC* npc = nullptr;
  SmartHumanoidController* brain = fighter("NpcGang", {0, 0, 0}, &npc);
  ASSERT_NE(brain, nullptr);
  EXPECT_FALSE(npc->CanHoldWeapons());
  EXPECT_EQ(brain->WeaponController->CurrentWeapon(), nullptr);
  // A target within reach keeps the unarmed brain busy for a second, long enough for a message
  // repeated on every attempt to show.
  HitEntity* victim = entity("Victim", Faction::Police, {1, 0, 0});
  brain->AddPersonalTarget(*victim);
  world.seconds(1.0f);
  int naming = 0;
  for (const vg::LogEntry& e : world.log().entries())
    if (e.message.find("'QuietBrain' as its weapon case") != std::string::npos) ++naming;
  EXPECT_EQ(naming, 1);
}

}  // namespace

namespace {

using Game::Factions::Faction;
using npc_test::NpcWorld;

// With the aiming service that tells a gun who stands in its line.
class SmartBrainStrafe : public ::testing::Test, protected NpcWorld {
 protected:
  // The object is off while the component is added, so TargetManager already has its camera when
  // it is switched on.
  SmartBrainStrafe() {
    auto* camera = world.add<vg::Camera>("Camera");
    auto* aim = world.create("TargetManager");
    aim->setActive(false);
    aim->addComponent<TargetManager>()->camera = camera;
    aim->setActive(true);
  }
};

// A mate between a gunner and its target: the gun answers "friend in the line", and the
// gunner steps sideways out of it for a second before firing.
TEST_F(SmartBrainStrafe, AGunnerWithAMateInItsLineOfFireStrafesAside) {
  // Gunner, mate and target stand on one line at z = 0, 3 and 9, so every straight shot passes the
  // mate.
  HumanoidNPC* gunner = spawn("NpcGangGunner", {0, 0, 0});
  HumanoidNPC* mate = spawn("NpcGang", {0, 0, 3});
  ASSERT_NE(gunner, nullptr);
  ASSERT_NE(mate, nullptr);
  world.frames(1);
  auto* brain = dynamic_cast<SmartHumanoidController*>(
      gunner->ChangeController(BaseNPC::NPCControllerType::Smart));
  ASSERT_NE(brain, nullptr);
  auto* target = world.create("Target")->addComponent<HitEntity>();
  target->Faction = Faction::Police;
  target->transform().setPosition({0, 0, 9});
  brain->AddPersonalTarget(*target);
  const float started = vg::Time::time();
  const float took = runUntil([&] { return brain->StrafeTimer() > 0.0f; }, 3.0f);
  ASSERT_GE(took, 0.0f) << "no friend in the line seen";
  // Taken only once the strafe has begun, so an earlier shift does not count. The 0.8 s that
  // follow fit inside the one second it lasts.
  const float x0 = gunner->transform().position().x;
  world.seconds(0.8f);
  // Either side will do, hence the absolute value.
  EXPECT_GT(std::abs(gunner->transform().position().x - x0), 0.4f);
  EXPECT_LT(vg::Time::time() - started, 5.0f);
}

}  // namespace

namespace {

using Game::Factions::Faction;
using npc_test::NpcWorld;

// Adds no aiming service, so the blow must land without one.
class SmartBrainMelee : public ::testing::Test, protected NpcWorld {};

// The animator's melee state opens the bat's damage window: the officer in front is hit.
TEST_F(SmartBrainMelee, AGangMemberBesideItsTargetStrikesItWithItsBat) {
  HumanoidNPC* gang = spawn("NpcGang", {0, 0, 0});
  HumanoidNPC* officer = spawn("NpcPolice", {0, 0, 0.9f}, 180.0f);
  ASSERT_NE(gang, nullptr);
  ASSERT_NE(officer, nullptr);
  world.frames(1);
  // The status is the part of the officer that can be a target and take damage, so it is what the
  // brain is given.
  HumanoidStatusNPC* victim = status(*officer);
  auto* brain = dynamic_cast<SmartHumanoidController*>(
      gang->ChangeController(BaseNPC::NPCControllerType::Smart));
  ASSERT_NE(brain, nullptr);
  ASSERT_NE(brain->WeaponController->CurrentWeapon(), nullptr);
  // The damage type checked below would also fit other melee weapons, so the bat is confirmed
  // first.
  EXPECT_EQ(brain->WeaponController->CurrentWeapon()->object().name(), "Bat");
  brain->AddPersonalTarget(*victim);
  const float took = runUntil([&] { return victim->Health.Current < victim->Health.Max; }, 3.0f);
  EXPECT_GE(took, 0.0f) << "no blow landed";
  // The blow is credited to the gang member's status and not to the bat, which lets the victim
  // know whom to fight.
  EXPECT_EQ(victim->LastHitOwner, status(*gang));
  EXPECT_EQ(victim->LastDamageType, DamageType::MeleeHit);
}

}  // namespace

namespace {

using npc_test::NpcWorld;

class SmartBrainSpawn : public ::testing::Test, protected NpcWorld {};

// A respawned guard fights on sight as a maniac and never goes quiet; the pooled brain it
// leaves behind is an ordinary one again.
TEST_F(SmartBrainSpawn, AGuardIsAManiacForItsLifeOnly) {
  HumanoidNPC* guard = spawn("NpcGang", {0, 0, 0});
  ASSERT_NE(guard, nullptr);
  // The respawn switches the controller itself, so the test asks for the current one instead of
  // calling ChangeController.
  guard->SetupRespawned(true, false);
  auto* brain = dynamic_cast<SmartHumanoidController*>(guard->CurrentController());
  ASSERT_NE(brain, nullptr);
  EXPECT_TRUE(brain->IsFCKingManiac);
  // ChangeOnDummy off is what keeps the guard from returning to the quiet brain.
  EXPECT_FALSE(brain->ChangeOnDummy());
  vg::Ref<SmartHumanoidController> kept = brain;
  pool->ReturnToPool(&guard->object());
  // If the flag outlived the guard, the next ordinary NPC given this brain would attack strangers
  // on sight.
  EXPECT_FALSE(kept->IsFCKingManiac);
}

}  // namespace
