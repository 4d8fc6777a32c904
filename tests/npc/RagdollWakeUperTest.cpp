/*
 * Follows a knocked-down body through its ragdoll and back onto its feet. The ragdoll lies as
 * Ragdolled until a check finds it still, blends into a get-up animation as BlendToAnim, plays it
 * as Animated, and then hands over: the original object becomes active where the hips lay, with
 * the ragdoll's health. The tests step the world with runUntil and stop at these changes. The
 * resting place has to be read as the blend starts, since it is what the hand-over is compared
 * with.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RagdollWorld.h"
#include "controls_camera/CameraManager.h"
#include "controls_camera/CameraMode.h"
#include "controls_camera/Config.h"
#include "engine/anim/Animator.h"
#include "player/Player.h"
#include "player/PlayerManager.h"

namespace {

using ragdoll_test::RagdollWorld;

// Height is left out because the hips rest above the ground while the body that takes over has its
// origin on it.
float horizontalDistance(vg::Vec3 a, vg::Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

TEST(RagdollWakeUper, KnockedDownHeroLiesStillGetsUpAndTakesOverWhereTheHipsLay) {
  RagdollWorld w;
  Human* hero = w.body("Hero", {2, 0, 3});
  w.world.frames(2);
  // Twice: the pooled ragdoll and wake-up component serve again.
  for (int knock = 0; knock < 2; ++knock) {
    SCOPED_TRACE(knock);
    // No real hit is dealt here, so the data of a last hit are filled in by hand before the
    // ragdoll is made.
    hero->LastHitVector = {0, 0, 1};
    hero->LastDamage = 10;
    hero->ReplaceOnRagdoll(true, false);
    vg::SceneObject* ragdoll = hero->CurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    auto* wake = ragdoll->getComponentInChildren<RagdollWakeUper>(true);
    ASSERT_NE(wake, nullptr);
    EXPECT_TRUE(wake->IsPlayer());
    EXPECT_FALSE(hero->object().activeSelf());
    // Kept for the end of the round: the wake-up object is pooled on its own, apart from the
    // ragdoll, and both must be free again before the next knock.
    vg::SceneObject* wakeObject = &wake->object();
    vg::Transform* hips = ragdoll->transform().find("metarig/hips");

    // Nothing before the first check, a second after the fall.
    const float lying =
        w.runUntil([&] { return wake->CurrentState != RagdollState::Ragdolled; }, 10);
    // runUntil gives -1 when time runs out, so this also fails if the ragdoll never leaves
    // Ragdolled.
    ASSERT_GE(lying, 1.0f);
    EXPECT_EQ(wake->CurrentState, RagdollState::BlendToAnim);
    const vg::Vec3 lay = hips->position();
    auto* animator = ragdoll->getComponent<vg::Animator>();
    EXPECT_TRUE(animator->enabled());
    // Exactly one of the two flags may be set; which one depends on how the body happened to fall.
    EXPECT_NE(animator->getBool("GetUpFromBack"), animator->getBool("GetUpFromChest"));
    // The ragdoll's health is the one that counts when the hero stands up.
    wake->Status()->Health.Set(55.0f - knock);

    const float upIn = w.runUntil([&] { return hero->object().activeSelf(); }, 5);
    ASSERT_GT(upIn, 0.0f);
    // Counted from the start of the blend: a pause of 0.05 s, the blend, then the animation.
    // runUntil looks once a frame, so the time is only exact to a frame, which the tolerance
    // covers.
    EXPECT_NEAR(upIn, 0.05f + wake->BlendTime + wake->WakeUpFromBackAnimationLength, 0.1f);
    EXPECT_LT(horizontalDistance(hero->transform().position(), lay), 0.2f);
    EXPECT_NEAR(hero->transform().position().y, 0.0f, 0.05f);
    EXPECT_NEAR(std::fabs(hero->transform().up().y), 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(hero->Health.Current, 55.0f - knock);
    EXPECT_EQ(hero->CurrentRagdoll(), nullptr);
    EXPECT_FALSE(w.pool->IsTaken(ragdoll));
    EXPECT_FALSE(w.pool->IsTaken(wakeObject));
    w.world.seconds(0.5f);
  }
}

// The game's hero, assembled by its manager, knocked into its prepared ragdoll by a hard hit.
TEST(RagdollWakeUper, AssembledHeroHitByACrateGetsUpWhereItsRagdollLay) {
  RagdollWorld w;
  vg::SceneObject* hero = w.world.engine().instantiate(*w.world.engine().templates().get("Hero"),
                                                       {0, 0.05f, 0}, vg::Quat::identity());
  ASSERT_NE(hero, nullptr);
  w.world.engine().instantiate(*w.world.engine().templates().get("GameCamera"));
  w.world.add<PlayerManager>("PlayerManager");
  auto* player = hero->getComponent<Player>();
  ASSERT_NE(player, nullptr);
  w.world.seconds(1.0f);
  player->Health.Set(150);
  // A crate thrown at the hero knocks it down.
  vg::SceneObject* crate = w.world.create("Crate");
  // The crate's front face starts 2.7 m from the hero's middle and flies at 16 m/s without
  // gravity, so it strikes in under 0.2 s, well inside the limit of 1 s.
  crate->transform().setPosition({0, 1.0f, -3});
  crate->addComponent<vg::BoxCollider>()->setSize({0.6f, 0.6f, 0.6f});
  auto* crateBody = crate->addComponent<vg::Rigidbody>();
  crateBody->setMass(40);
  crateBody->setUseGravity(false);
  crateBody->setVelocity({0, 0, 16});
  ASSERT_GT(w.runUntil([&] { return player->CurrentRagdoll() != nullptr; }, 1), 0);
  EXPECT_FALSE(hero->activeSelf());
  EXPECT_LT(player->Health.Current, 150);
  // Taken away so that it cannot go on pushing the ragdoll, which has to lie still before it may
  // get up.
  crate->setActive(false);
  vg::SceneObject* ragdoll = player->CurrentRagdoll();
  ASSERT_NE(ragdoll, nullptr);
  auto* wake = ragdoll->getComponentInChildren<RagdollWakeUper>(true);
  ASSERT_NE(wake, nullptr);
  auto* camera = Game::Character::CameraManager::Instance();
  ASSERT_NE(camera, nullptr);
  // Asks for the current mode at each call instead of keeping it, as the camera may have changed
  // modes in between.
  auto config = [&] { return camera->GetCurrentCameraMode()->Configuration()->GetCurrentMode(); };
  EXPECT_EQ(camera->CameraTarget.get(), &ragdoll->transform().find("metarig/hips")->object());
  EXPECT_EQ(config(), "Ragdoll");
  // A condition that already holds gives 0 and a time-out gives -1, so more than 0 means the blend
  // began after this point and within 10 s.
  ASSERT_GT(w.runUntil([&] { return wake->CurrentState == RagdollState::BlendToAnim; }, 10), 0);
  const vg::Vec3 lay = ragdoll->transform().find("metarig/hips")->position();
  // Read only now, because tumbling about may have cost more health since the crate struck.
  const float health = wake->Status()->Health.Current;
  ASSERT_GT(w.runUntil([&] { return hero->activeSelf(); }, 5), 0);
  EXPECT_LT(horizontalDistance(hero->transform().position(), lay), 0.2f);
  EXPECT_FLOAT_EQ(player->Health.Current, health);
  EXPECT_NEAR(hero->transform().up().y, 1.0f, 1e-3f);
  EXPECT_EQ(player->CurrentRagdoll(), nullptr);
  EXPECT_FALSE(ragdoll->activeSelf());
  // The camera follows the hero again with its everyday set.
  EXPECT_EQ(camera->CameraTarget.get(), hero);
  EXPECT_EQ(config(), "Default");
}

// Hit while it stands up, a ragdoll falls back and lies until it is still again.
TEST(RagdollWakeUper, NpcRagdollHitWhileStandingUpFallsBackAndTriesAgain) {
  RagdollWorld w;
  vg::SceneObject* npc = w.world.create("Npc");
  auto* entity = npc->addComponent<HitEntity>();
  entity->Health.Setup();
  w.world.frames(1);
  RagdollWakeUper* wake = w.ragdollFor(*entity, {0, 0, 0});
  // Waits past the blend, so the hit lands while the animation moves the bones and the hand-over
  // is already due.
  ASSERT_GT(w.runUntil([&] { return wake->CurrentState == RagdollState::Animated; }, 8), 0);
  vg::SceneObject* ragdoll = wake->RagdollRoot();
  vg::Transform* chest = ragdoll->transform().find("metarig/hips/spine/chest");
  // The hit goes to the status directly, not through a bone's receiver. The fall back happens
  // within the call: the state, the animator and the chest's body are checked with no frame in
  // between.
  wake->Status()->OnHit(DamageType::MeleeHit, nullptr, 5, chest->position(), {1, 0, 0}, 0);
  EXPECT_EQ(wake->CurrentState, RagdollState::Ragdolled);
  EXPECT_FALSE(ragdoll->getComponent<vg::Animator>()->enabled());
  EXPECT_FALSE(chest->object().getComponent<vg::Rigidbody>()->isKinematic);
  // The hand-over that was due is off; a new check wakes it again later.
  w.world.seconds(wake->WakeUpFromChestAnimLength + 0.2f);
  EXPECT_FALSE(npc->activeSelf());
  ASSERT_GT(w.runUntil([&] { return npc->activeSelf(); }, 10), 0);
  // The hit, and whatever the fall back cost.
  EXPECT_LE(entity->Health.Current, entity->Health.Max - 5);
  EXPECT_FALSE(entity->Dead);
}

// Lying on the back the hips face up; face down they face the ground.
TEST(RagdollWakeUper, GetUpAnimationFollowsHowTheBodyLies) {
  struct Case {
    float pitch;  // of the whole ragdoll, degrees
    const char* set;
    const char* clear;
  };
  for (const Case& c : {Case{-90, "GetUpFromBack", "GetUpFromChest"},
                        Case{90, "GetUpFromChest", "GetUpFromBack"}}) {
    SCOPED_TRACE(c.set);
    RagdollWorld w;
    vg::SceneObject* npc = w.world.create("Npc");
    auto* entity = npc->addComponent<HitEntity>();
    w.world.frames(1);
    RagdollWakeUper* wake = w.ragdollFor(*entity, {0, 0.12f, 0});
    vg::SceneObject* ragdoll = wake->RagdollRoot();
    // Turned before another frame runs, so the ragdoll drops from a lying pose and cannot topple
    // to the wrong side from standing.
    ragdoll->transform().setRotation(vg::Quat::euler(c.pitch, 0, 0));
    vg::Transform* hips = ragdoll->transform().find("metarig/hips");
    ASSERT_GT(w.runUntil([&] { return wake->CurrentState == RagdollState::BlendToAnim; }, 5), 0);
    const vg::Vec3 lay = hips->position();
    auto* animator = ragdoll->getComponent<vg::Animator>();
    EXPECT_TRUE(animator->getBool(c.set));
    EXPECT_FALSE(animator->getBool(c.clear));
    ASSERT_GT(w.runUntil([&] { return npc->activeSelf(); }, 5), 0);
    EXPECT_LT(horizontalDistance(npc->transform().position(), lay), 0.2f);
  }
}

// With nothing to land on the ragdoll never lies still. Only the hero's
// ragdoll fights loose, from 10 s after the fall, losing 10 health a check.
TEST(RagdollWakeUper, MovingRagdollStaysDownAndOnlyTheHerosFightsLooseAfterTenSeconds) {
  struct Case {
    bool hero;
    float lostAt9;
    float lostAt12Min, lostAt12Max;
  };
  // The hero's checks start to cost health at 10 s, so by 12 s two or three have passed, depending
  // on how they fall: 20 to 30 lost. At 9 s neither body has lost anything.
  for (const Case& c : {Case{true, 0, 20, 30}, Case{false, 0, 0, 0}}) {
    SCOPED_TRACE(c.hero ? "hero" : "npc");
    RagdollWorld w(false);
    HitEntity* main =
        c.hero ? w.body("Hero", {0, 0, 0}) : w.world.create("Npc")->addComponent<HitEntity>();
    // With 80 health the hero's largest expected loss of 30 leaves 50, so no death cuts the run
    // short.
    main->Health.Setup(80, 100);
    w.world.frames(1);
    RagdollWakeUper* wake = w.ragdollFor(*main, {0, 0, 0});
    EXPECT_EQ(wake->IsPlayer(), c.hero);
    w.world.seconds(9.0f);
    EXPECT_EQ(wake->CurrentState, RagdollState::Ragdolled);
    EXPECT_FLOAT_EQ(80 - main->Health.Current, c.lostAt9);
    w.world.seconds(3.0f);
    EXPECT_EQ(wake->CurrentState, RagdollState::Ragdolled);
    EXPECT_GE(80 - main->Health.Current, c.lostAt12Min);
    EXPECT_LE(80 - main->Health.Current, c.lostAt12Max);
    // Struggling costs the ragdoll and the body it stands in for the same, so their healths stay
    // equal.
    EXPECT_FLOAT_EQ(wake->Status()->Health.Current, main->Health.Current);
  }
}

}  // namespace
