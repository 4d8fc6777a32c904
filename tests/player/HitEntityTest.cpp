/*
 * Follows a damageable entity through hits, death, resurrection and healing. A journal registered
 * as registry, death listener and blood effect logs the outward calls, and the fixture adds the
 * entity's own events to the same log or to counters. Most tests send a hit through the fixture
 * and compare health, events and log. The log is cleared after setup, so it holds only what the
 * test itself caused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestWorld.h"
#include "player/HitEntity.h"
#include "player/IEntityRegistry.h"
#include "player/IHitEffect.h"
#include "player/INpcKilledListener.h"

namespace {

// Stands in for the entity registry, the event hub and the hit emitters,
// writing every call into one shared journal so orders can be checked.
struct Journal : IEntityRegistry, INpcKilledListener, IHitEffect {
  std::vector<std::string> lines;
  std::vector<vg::Vec3> effects;
  HitEntity* killer = nullptr;

  // The base names are needed here: the Register(HitEntity&) member below hides the inherited
  // functions of that name. Only the blood effect is registered, so only hits that play it are
  // recorded.
  Journal() {
    IEntityRegistry::Register(this);
    INpcKilledListener::Register(this);
    IHitEffect::Register(HitEffectType::Blood, this);
  }
  ~Journal() override {
    IEntityRegistry::Unregister(this);
    INpcKilledListener::Unregister(this);
    IHitEffect::Unregister(HitEffectType::Blood, this);
  }
  void Register(HitEntity&) override { lines.push_back("Register"); }
  void OnDeath(HitEntity&) override { lines.push_back("OnDeath"); }
  void NpcKilledEvent(vg::Vec3, Game::Factions::Faction, HitEntity&, HitEntity* k) override {
    lines.push_back("NpcKilled");
    killer = k;
  }
  void Play(vg::Vec3 hitPos) override { effects.push_back(hitPos); }
};

// The journal is declared before the constructor adds entities, so it is already listening when
// the victim is initialised.
struct Victim {
  vg::TestWorld world;
  Journal journal;
  HitEntity* entity = nullptr;
  HitEntity* attacker = nullptr;
  std::vector<float> damages;
  int onHitEvents = 0;

  Victim() {
    entity = world.add<HitEntity>("Victim");
    attacker = world.add<HitEntity>("Attacker");
    entity->Initialization(true);
    journal.lines.clear();
    // The listeners go on after Initialization, which would otherwise drop the death listener
    // again.
    entity->OnHitEvent.add([this](HitEntity*) { ++onHitEvents; });
    entity->DamageEvent.add([this](float d, HitEntity*) { damages.push_back(d); });
    entity->DiedEvent.add([this] { journal.lines.push_back("DiedEvent"); });
  }
  // Position and direction are fixed, so tests can compare the effect's place with (1, 2, 3) and
  // the stored hit vector with (0, 0, 1).
  void Hit(DamageType type, float damage, float reduction = 0.0f) {
    entity->OnHit(type, attacker, damage, {1, 2, 3}, {0, 0, 1}, reduction);
  }
};

TEST(HitEntity, DefenceLowersTheHitByTheMultiplierLessTheReduction) {
  struct Case {
    float multiplier, reduction, expected;
  };
  // The absorbed share is the multiplier less the reduction, but not below 0: 0.5 - 0.9 counts as
  // 0 and the full 40 goes through. A negative reduction adds to the defence: 0.25 + 0.5 = 0.75
  // absorbed leaves 10.
  const Case cases[] = {
      {0.0f, 0.0f, 40.0f},   {0.5f, 0.0f, 20.0f}, {0.5f, 0.2f, 28.0f},  // 40 x (1 - 0.5 + 0.2)
      {0.5f, 0.5f, 40.0f},   {0.5f, 0.9f, 40.0f},  // reduction at or above the multiplier: full
                                                   // damage
      {0.25f, -0.5f, 10.0f}, {1.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    Victim v;
    v.entity->Defence.SetValue(DamageType::Bullet, c.multiplier);
    v.Hit(DamageType::Bullet, 40.0f, c.reduction);
    EXPECT_FLOAT_EQ(v.entity->LastDamage, c.expected) << c.multiplier << " less " << c.reduction;
    EXPECT_FLOAT_EQ(v.entity->Health.Current, 100.0f - c.expected);
  }
}

TEST(HitEntity, AFullyAbsorbedHitStillRaisesItsEventsAndPlaysTheEffect) {
  Victim v;
  // A multiplier of 1 turns 70 into 0. The damage event must still arrive, carrying that 0, and
  // the effect must play at the hit position.
  v.entity->Defence.SetValue(DamageType::Explosion, 1.0f);
  v.Hit(DamageType::Explosion, 70.0f);
  EXPECT_EQ(v.entity->Health.Current, 100.0f);
  EXPECT_EQ(v.onHitEvents, 1);
  EXPECT_EQ(v.damages, std::vector<float>{0.0f});
  ASSERT_EQ(v.journal.effects.size(), 1u);
  EXPECT_EQ(v.journal.effects[0], (vg::Vec3{1, 2, 3}));
}

TEST(HitEntity, RecordsTheLastHit) {
  Victim v;
  v.Hit(DamageType::MeleeHit, 15.0f);
  EXPECT_EQ(v.entity->LastHitOwner.get(), v.attacker);
  EXPECT_EQ(v.entity->LastHitVector, (vg::Vec3{0, 0, 1}));
  EXPECT_EQ(v.entity->LastDamageType, DamageType::MeleeHit);
  EXPECT_EQ(v.entity->LastDamage, 15.0f);
}

TEST(HitEntity, NoHitHeals) {
  Victim v;
  v.Hit(DamageType::Collision, 30.0f);
  v.Hit(DamageType::Collision, -50.0f);  // a caller's sign slip
  // The first hit leaves 70. The negative one is treated as 0 damage, so health does not rise, yet
  // it still raises the event with 0.
  EXPECT_EQ(v.entity->Health.Current, 70.0f);
  EXPECT_EQ(v.damages, (std::vector<float>{30.0f, 0.0f}));
}

TEST(HitEntity, AnImmortalRecordsAndShowsTheHitButNeverSuffersOrDies) {
  Victim v;
  v.entity->Immortal = true;
  v.Hit(DamageType::Bullet, 500.0f);
  // Die goes through the normal hit path, so it replaces the record of the 500 shot and plays the
  // effect a second time. Health, events and the journal stay untouched.
  v.entity->Die();
  EXPECT_EQ(v.entity->Health.Current, 100.0f);
  EXPECT_FALSE(v.entity->IsDead());
  EXPECT_EQ(v.entity->LastDamage, 200.0f);  // Die's own hit, twice the health
  EXPECT_EQ(v.entity->LastDamageType, DamageType::Instant);
  EXPECT_EQ(v.onHitEvents, 0);
  EXPECT_TRUE(v.damages.empty());
  EXPECT_EQ(v.journal.effects.size(), 2u);
  EXPECT_TRUE(v.journal.lines.empty());
}

TEST(HitEntity, DeathIsReportedOnceInOrderAndLaterHitsAreIgnored) {
  Victim v;
  // Health goes from 100 to 40 and then to 0. The third hit and the extra OnDie come after death
  // and must add no damage event, effect or death report.
  v.Hit(DamageType::Bullet, 60.0f);
  v.Hit(DamageType::Bullet, 60.0f);
  v.Hit(DamageType::Bullet, 60.0f);
  v.entity->OnDie();
  EXPECT_TRUE(v.entity->IsDead());
  EXPECT_EQ(v.entity->Health.Current, 0.0f);
  EXPECT_EQ(v.journal.lines, (std::vector<std::string>{"OnDeath", "DiedEvent", "NpcKilled"}));
  EXPECT_EQ(v.journal.killer, v.attacker);
  EXPECT_EQ(v.damages.size(), 2u);
  EXPECT_EQ(v.journal.effects.size(), 2u);
}

TEST(HitEntity, DieKillsThroughDefenceAndEvenAtZeroHealth) {
  Victim v;
  v.entity->Defence.SetValue(DamageType::Instant, 0.4f);
  // Die's hit of 200 less 40 percent is 120, still more than the 100 health.
  v.entity->Die(v.attacker);
  EXPECT_TRUE(v.entity->IsDead());
  EXPECT_EQ(v.journal.killer, v.attacker);

  Victim empty;
  // Setting health to 0 directly does not go through a hit. Die must still complete the death, and
  // without an argument it reports no killer.
  empty.entity->Health.Set(0.0f);
  empty.entity->Die();
  EXPECT_TRUE(empty.entity->IsDead());
  EXPECT_EQ(empty.journal.killer, nullptr);
}

TEST(HitEntity, InitialisingAgainDropsTheDeathListenersOfTheEarlierLife) {
  Victim v;
  v.entity->Die();
  // Starting a new life restores health and empties DiedEvent, so the second death logs the
  // registry and hub calls but no "DiedEvent" from the fixture's listener.
  v.entity->Initialization(true);
  EXPECT_FALSE(v.entity->IsDead());
  EXPECT_EQ(v.entity->Health.Current, 100.0f);
  EXPECT_TRUE(v.entity->DiedEvent.empty());
  v.journal.lines.clear();
  v.entity->Die();
  EXPECT_EQ(v.journal.lines, (std::vector<std::string>{"OnDeath", "NpcKilled"}));
}

TEST(HitEntity, ResurrectionRestoresOnlyTheDead) {
  Victim v;
  int resurrected = 0;
  v.entity->ResurrectedEvent.add([&] { ++resurrected; });
  v.Hit(DamageType::Bullet, 30.0f);
  // On a living entity this does nothing: health stays at 70 and no event is raised.
  v.entity->Resurrect();
  EXPECT_EQ(v.entity->Health.Current, 70.0f);
  EXPECT_EQ(resurrected, 0);

  v.entity->Die();
  // Clears the death reports, so the single "Register" found below must come from Resurrect.
  v.journal.lines.clear();
  v.entity->Resurrect();
  EXPECT_FALSE(v.entity->IsDead());
  EXPECT_EQ(v.entity->Health.Current, 100.0f);
  EXPECT_EQ(resurrected, 1);
  EXPECT_EQ(v.journal.lines, std::vector<std::string>{"Register"});
}

TEST(HitEntity, HealthPickUpsHealOnlyTheLivingHurtAndAreNeverConsumedHere) {
  Victim v;
  // The result is false at full health and also when healing takes place, so it says nothing about
  // whether health changed. 50 + 80 is capped at 100, and a dead entity stays at 0.
  EXPECT_FALSE(v.entity->OnHealthPickUp(20.0f));
  v.Hit(DamageType::Bullet, 50.0f);
  EXPECT_FALSE(v.entity->OnHealthPickUp(80.0f));
  EXPECT_EQ(v.entity->Health.Current, 100.0f);
  v.entity->Die();
  v.entity->OnHealthPickUp(20.0f);
  EXPECT_EQ(v.entity->Health.Current, 0.0f);
}

TEST(HitEntity, TheShootOffsetTurnsWithTheBody) {
  vg::TestWorld world;
  auto* e = world.add<HitEntity>("Npc");
  e->SetNPCShootVectorOffset({0, 1.5f, 0.25f});
  // A quarter turn about the vertical axis carries forward z onto x, so (0, 1.5, 0.25) becomes
  // (0.25, 1.5, 0).
  e->transform().setRotation(vg::Quat::euler(0, 90, 0));
  const vg::Vec3 world_offset = e->NPCShootVectorOffset();
  EXPECT_NEAR(world_offset.x, 0.25f, 1e-5f);
  EXPECT_NEAR(world_offset.y, 1.5f, 1e-5f);
  EXPECT_NEAR(world_offset.z, 0.0f, 1e-5f);
}

TEST(HitEntity, WithNoRegistryOrHubADeathStillCompletes) {
  vg::TestWorld world;
  auto* e = world.add<HitEntity>("Lonely");
  e->Initialization(true);
  bool died = false;
  e->DiedEvent.add([&] { died = true; });
  // No journal exists in this test and the hit has no owner. 150 damage exceeds the 100 health, so
  // the whole death path runs with nothing registered by the test and a null attacker.
  e->OnHit(DamageType::Water, nullptr, 150.0f, {}, {}, 0.0f);
  EXPECT_TRUE(died);
}

}  // namespace
