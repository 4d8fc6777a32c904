/*
 * Drives the animator state callbacks by hand to show how an animation state turns into a melee
 * blow. Entering a state arms the assistant, the first update strikes with the weapon in the
 * controller's hand, and further updates do nothing until the state is entered again. The blow
 * then opens and closes the weapon's damage trigger as time passes.
 */
#include <gtest/gtest.h>

#include "combat/MeleeDamageTrigger.h"
#include "combat/MeleeHitAssistant.h"
#include "combat/MeleeWeapon.h"
#include "combat/WeaponController.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "tests/combat/WeaponRange.h"

using Game::Factions::Faction;
using WeaponTests::WeaponRange;

namespace {

TEST(MeleeHitAssistant, OpensTheAnimatorsBlowOncePerStateEntry) {
  WeaponRange r;
  HitEntity* cop = r.Holder("Cop", {0, 0, 0}, Faction::Police);
  auto* animator = cop->object().addComponent<vg::Animator>();  // "Melee" reads 0: PunchLeft1
  auto* fist = r.Give<MeleeWeapon>(*cop, "Fist");
  vg::SceneObject* knuckles = r.world.create("Knuckles", &fist->object());
  knuckles->addComponent<vg::BoxCollider>()->setTrigger(true);
  auto* trigger = knuckles->addComponent<MeleeDamageTrigger>();
  fist->AttackDelay = 2.0f;
  fist->MeleeAnimations.push_back({MeleeAttackState::PunchLeft1, trigger, 0.5f});
  auto* wc = cop->object().addComponent<WeaponController>();
  wc->StartWeapon = fist;
  r.world.frames(1);
  wc->Initialization();
  ASSERT_EQ(wc->CurrentWeapon(), fist);

  MeleeHitAssistant assistant;
  const vg::AnimatorStateInfo state;
  assistant.onStateEnter(*animator, state, 0);
  // Entering alone must not strike; the blow waits for the first update.
  EXPECT_FALSE(fist->IsOnCooldown());
  assistant.onStateUpdate(*animator, state, 0);
  const float struck = fist->lastAttackTime;
  EXPECT_TRUE(fist->IsOnCooldown());
  // The blow lasts 0.5 s and its window opens after a fifth of that, 0.1 s.
  r.world.seconds(0.15f);
  EXPECT_TRUE(trigger->Status());
  r.world.seconds(0.5f);
  EXPECT_FALSE(trigger->Status());

  // Later updates of the same entry strike no more; a new entry strikes again.
  assistant.onStateUpdate(*animator, state, 0);
  r.world.seconds(0.15f);
  EXPECT_FALSE(trigger->Status());
  EXPECT_EQ(fist->lastAttackTime, struck);
  // Only 0.8 s of the 2 s AttackDelay have passed, so a new entry strikes without waiting for the
  // cooldown.
  assistant.onStateEnter(*animator, state, 0);
  assistant.onStateUpdate(*animator, state, 0);
  EXPECT_GT(fist->lastAttackTime, struck);
}

}  // namespace
