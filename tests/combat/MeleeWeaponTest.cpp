/*
 * Tests the melee blow from swing to damage. MeleeAttack takes the animator's state number, finds
 * the matching entry in MeleeAnimations, starts the cooldown and schedules the window in which
 * that entry's trigger can hurt. Contacts are fed to the trigger by calling onTriggerEnter
 * directly, and a damage log on the knife records what comes through. The remaining tests cover
 * which blow the weapon proposes, the filtering of unusable entries and the scaling by attack
 * speed.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/MeleeDamageTrigger.h"
#include "combat/MeleeWeapon.h"
#include "engine/physics/BoxCollider.h"
#include "tests/combat/WeaponRange.h"

using Game::Factions::Faction;
using WeaponTests::DamageLog;
using WeaponTests::WeaponRange;

namespace {

// A police officer with a knife whose blade is a trigger, and bystanders the
// blade is put against by hand (the window, not the physics, is under test).
struct Brawl : WeaponRange {
  HitEntity* cop = nullptr;
  MeleeWeapon* knife = nullptr;
  MeleeDamageTrigger* blade = nullptr;
  DamageLog damage;
  int swings = 0;

  // The length is that of the single blow and sets the window: it opens after a fifth of it and
  // closes at its end. The entry is added before the first frame, and the log and the counter are
  // attached after Init.
  explicit Brawl(float length = 0.5f) {
    cop = Holder("Cop", {0, 0, 0}, Faction::Police);
    knife = Give<MeleeWeapon>(*cop, "Knife");
    vg::SceneObject* edge = world.create("Blade", &knife->object());
    auto* box = edge->addComponent<vg::BoxCollider>();
    box->setTrigger(true);
    blade = edge->addComponent<MeleeDamageTrigger>();
    blade->DamageTrigger = box;
    knife->AttackDelay = 1.0f;
    knife->Damage = 7.0f;
    knife->MeleeAnimations.push_back({MeleeAttackState::StabRight1, blade, length});
    world.frames(1);
    knife->Init();
    damage.Listen(*knife);
    // The callback keeps a pointer to this fixture, so a Brawl must stay where it was built.
    knife->PerformAttackEvent.add([this](Weapon*) { ++swings; });
  }
  // Dereferences the collider unchecked, so the entity passed in needs one, as those made by Body
  // have.
  vg::Collider& Part(HitEntity& e) { return *e.object().getComponent<vg::Collider>(); }
};

TEST(MeleeWeapon, TheDamageWindowOpensAtAFifthAndClosesAtTheEnd) {
  Brawl b(0.5f);
  EXPECT_EQ(b.blade->Owner(), b.cop);
  EXPECT_FALSE(b.blade->Status());
  b.knife->MeleeAttack(static_cast<int>(MeleeAttackState::StabRight1));
  EXPECT_EQ(b.swings, 1);
  EXPECT_TRUE(b.knife->IsOnCooldown());
  // With a length of 0.5 s the window runs from 0.1 to 0.5 s. The samples fall at 0.08, 0.13, 0.43
  // and 0.53 s, close to both edges.
  b.world.seconds(0.08f);
  EXPECT_FALSE(b.blade->Status());
  b.world.seconds(0.05f);  // past 0.1 s
  EXPECT_TRUE(b.blade->Status());
  b.world.seconds(0.3f);
  EXPECT_TRUE(b.blade->Status());
  b.world.seconds(0.1f);  // past 0.5 s
  EXPECT_FALSE(b.blade->Status());

  // Another state opens nothing.
  b.knife->MeleeAttack(static_cast<int>(MeleeAttackState::PunchLeft1));
  b.world.seconds(0.2f);
  EXPECT_FALSE(b.blade->Status());
  // A state with no entry in MeleeAnimations does not count as an attack either, so no event is
  // raised.
  EXPECT_EQ(b.swings, 1);
}

TEST(MeleeWeapon, ASwingHurtsEachEnemyOnceAndSparesFriends) {
  Brawl b;
  HitEntity* thug = b.Body("Thug", {0, 0, 5}, Faction::Gang);
  HitEntity* partner = b.Body("Partner", {3, 0, 5}, Faction::Police);
  b.blade->onTriggerEnter(b.Part(*thug));  // window closed
  EXPECT_TRUE(b.damage.hits.empty());

  b.knife->MeleeAttack(static_cast<int>(MeleeAttackState::StabRight1));
  // Past the 0.1 s opening, so the contacts below fall inside the window.
  b.world.seconds(0.15f);
  b.blade->onTriggerEnter(b.Part(*thug));
  b.blade->onTriggerEnter(b.Part(*thug));
  b.blade->onTriggerEnter(b.Part(*partner));
  // The thug touches the blade twice but is hurt once. This is an assertion because hits[0] is
  // read below.
  ASSERT_EQ(b.damage.On(thug), 1);
  EXPECT_EQ(b.damage.On(partner), 0);
  EXPECT_EQ(b.damage.hits.size(), 1u);
  EXPECT_EQ(b.damage.hits[0].owner, b.cop);
  EXPECT_FLOAT_EQ(b.damage.hits[0].defenceReduction, 0.0f);

  // The next swing forgets the last one's victims.
  b.world.seconds(1.0f);
  b.knife->MeleeAttack(static_cast<int>(MeleeAttackState::StabRight1));
  b.world.seconds(0.15f);
  b.blade->onTriggerEnter(b.Part(*thug));
  EXPECT_EQ(b.damage.On(thug), 2);
}

// Three answers for the same question: a blow from the list when ready, Idle while cooling down,
// and None when the list is empty.
TEST(MeleeWeapon, BlowStateIdleDuringCooldownNoneWithoutBlows) {
  Brawl b;
  EXPECT_EQ(b.knife->GetMeleeAttackState(), MeleeAttackState::StabRight1);
  b.knife->MeleeAttack(static_cast<int>(MeleeAttackState::StabRight1));
  EXPECT_EQ(b.knife->GetMeleeAttackState(), MeleeAttackState::Idle);

  WeaponRange r;
  auto* fists = r.Give<MeleeWeapon>(*r.Holder("Cop", {0, 0, 0}, Faction::Police), "Fists");
  r.world.frames(1);
  EXPECT_EQ(fists->GetMeleeAttackState(), MeleeAttackState::None);
}

TEST(MeleeWeapon, BadBlowsAreSkippedAndAttackSpeedNeverDividesByZero) {
  WeaponRange r;
  HitEntity* cop = r.Holder("Cop", {0, 0, 0}, Faction::Police);
  auto* axe = r.Give<MeleeWeapon>(*cop, "Axe");
  auto* edge = r.world.create("Edge", &axe->object());
  edge->addComponent<vg::BoxCollider>()->setTrigger(true);
  auto* trigger = edge->addComponent<MeleeDamageTrigger>();
  axe->AttackDelay = 1.0f;
  // Blow 0 has no trigger and blow 1 has no length, so both are dropped. Blow 2 shares its state
  // with blow 0 but is complete, and is the one that stays.
  axe->MeleeAnimations.push_back({MeleeAttackState::BattleAxeHit1, nullptr, 0.5f});
  axe->MeleeAnimations.push_back({MeleeAttackState::BattleAxeHit2, trigger, 0.0f});
  axe->MeleeAnimations.push_back({MeleeAttackState::BattleAxeHit1, trigger, 0.6f});
  r.world.frames(1);
  ASSERT_EQ(axe->MeleeAnimations.size(), 1u);
  EXPECT_FLOAT_EQ(axe->MeleeAnimations[0].AnimationLength, 0.6f);
  // The message must name both the weapon and the entry's place in the original list, so that the
  // bad entry can be found in the data.
  for (const char* index : {"blow 0", "blow 1"}) {
    bool named = false;
    for (const vg::LogEntry& e : r.world.log().entries())
      named |= e.level == vg::LogLevel::Error && e.message.find("Axe") != std::string::npos &&
               e.message.find(index) != std::string::npos;
    EXPECT_TRUE(named) << index;
  }

  // Speed divides both times: at 2 the delay goes from 1.0 to 0.5 s and the blow from 0.6 to 0.3
  // s, so the damage window shrinks along with the pause.
  axe->UpdateDelay(2.0f);
  EXPECT_FLOAT_EQ(axe->AttackDelay, 0.5f);
  EXPECT_FLOAT_EQ(axe->MeleeAnimations[0].AnimationLength, 0.3f);
  // Zero and negative speeds are ignored and leave the last good values in place.
  for (float bad : {0.0f, -1.0f}) {
    axe->UpdateDelay(bad);
    EXPECT_FLOAT_EQ(axe->AttackDelay, 0.5f);
    EXPECT_FLOAT_EQ(axe->MeleeAnimations[0].AnimationLength, 0.3f);
  }
}

}  // namespace
