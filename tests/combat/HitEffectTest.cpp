/*
 * Checks how a hit finds and fires its particle emitter. An emitter registers itself under its
 * kind; HitEntity::OnHit looks up the victim's kind, moves that emitter to the hit point, bursts
 * its particle systems and plays a sound. The tests cover two kinds side by side, a kind whose
 * emitter has been destroyed, and the separate blood template that is borrowed from the pool for a
 * limited time.
 */
#include <gtest/gtest.h>

#include "combat/BloodHitEffect.h"
#include "combat/BloodSFX.h"
#include "combat/SparksHitEffect.h"
#include "core/PoolManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestWorld.h"
#include "player/HitEntity.h"
#include "player/IHitEffect.h"

namespace {

// Two quiet particle systems under the emitter: only bursts add particles.
template <class Effect>
Effect* emitter(vg::TestWorld& world, const char* name, int countEmit) {
  // The effect component is added last, when both particle children already hang under the root,
  // so that it can collect them as it wakes.
  vg::SceneObject* root = world.create(name);
  for (const char* part : {"Drops", "Mist"}) {
    auto* ps = world.add<vg::ParticleSystem>(part, root);
    ps->stop(true);
    ps->rateOverTime = 0.0f;
  }
  auto* effect = root->addComponent<Effect>();
  effect->countEmit = countEmit;
  return effect;
}

// Sums over the emitter's systems, so one burst counts as two systems times countEmit.
int particles(const BaseHitEffect& effect) {
  int n = 0;
  for (const auto& ps : effect.Emmiters()) n += ps->particleCount();
  return n;
}

TEST(HitEffects, EachKindRegistersItsEmitterAndAHitFiresOnlyThatOne) {
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  auto* blood = emitter<BloodHitEffect>(world, "Blood", 2);
  auto* sparks = emitter<SparksHitEffect>(world, "Sparks", 3);
  EXPECT_EQ(IHitEffect::Current(HitEffectType::Blood), blood);
  EXPECT_EQ(IHitEffect::Current(HitEffectType::Sparks), sparks);
  EXPECT_EQ(BloodHitEffect::Instance(), blood);
  EXPECT_EQ(SparksHitEffect::Instance(), sparks);

  struct Case {
    HitEffectType kind;
    int blood, sparks;
  };
  // No frame runs between the two hits, so counts carry over. Sparks come first with 2 systems
  // times 3, which is 6; blood then adds 2 times 2, which is 4, while the sparks must still read
  // 6.
  for (const Case c :
       {Case{HitEffectType::Sparks, 0, 2 * 3}, Case{HitEffectType::Blood, 2 * 2, 6}}) {
    auto* victim = world.add<HitEntity>("Victim");
    victim->HitEffect = c.kind;
    // Taken before the hit because the previous case's sound may still be playing; only the
    // difference of one matters.
    const int sounds = world.engine().service<vg::AudioDevice>().pooledPlaying();
    victim->OnHit(DamageType::Bullet, nullptr, 10, {4, 5, 6}, {0, 0, 1}, 0);
    EXPECT_EQ(particles(*blood), c.blood);
    EXPECT_EQ(particles(*sparks), c.sparks);
    BaseHitEffect* fired = c.kind == HitEffectType::Blood ? static_cast<BaseHitEffect*>(blood)
                                                          : static_cast<BaseHitEffect*>(sparks);
    // The emitter itself is moved to the hit point, which is why one shared emitter can serve
    // every victim of its kind.
    EXPECT_EQ(fired->transform().position(), vg::Vec3(4, 5, 6));
    for (const auto& ps : fired->Emmiters())
      for (const auto& p : ps->particles())
        EXPECT_TRUE(vg::approxEqual(p.position, {4, 5, 6}, 0.6f));
    EXPECT_EQ(world.engine().service<vg::AudioDevice>().pooledPlaying(), sounds + 1);
  }
}

TEST(HitEffects, ADestroyedEmitterLeavesItsKindSilent) {
  vg::TestWorld world;
  auto* sparks = emitter<SparksHitEffect>(world, "Sparks", 1);
  world.engine().destroyImmediate(&sparks->object());
  // Both lookups must be null at once after the destruction, since a stale pointer here would be
  // used by the next hit.
  EXPECT_EQ(IHitEffect::Current(HitEffectType::Sparks), nullptr);
  EXPECT_EQ(SparksHitEffect::Instance(), nullptr);
  auto* victim = world.add<HitEntity>("Car");
  victim->Initialization(true);
  victim->HitEffect = HitEffectType::Sparks;
  victim->OnHit(DamageType::Bullet, nullptr, 10, {}, {}, 0);  // plays nothing, breaks nothing
  // The damage is still applied without an effect: 100 points less 10.
  EXPECT_FLOAT_EQ(victim->Health.Current, 90.0f);
}

TEST(HitEffects, BloodSFXDropsAPooledBloodTemplateForFiveSeconds) {
  vg::TestWorld world;
  // BloodSFX takes its clone from the pool, so the pool has to exist before the second Emit.
  world.add<PoolManager>("PoolManager");
  world.engine().templates().create("BloodPool");
  auto* sfx = world.add<BloodSFX>("BloodSFX");
  sfx->Emit({1, 0, 1});  // no templates: it only moves
  EXPECT_EQ(sfx->transform().position(), vg::Vec3(1, 0, 1));
  sfx->BloodSFXPrefabs.push_back(vg::TemplateRef("BloodPool"));
  sfx->Emit({2, 0, 3});
  EXPECT_EQ(BloodSFX::Instance(), sfx);
  // Samples on both sides of the five seconds: at 4.9 the clone is still taken, and at 5.1 it is
  // back in the pool.
  world.seconds(4.9f);
  vg::SceneObject* clone = world.engine().find("BloodPool(Clone)");
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(PoolManager::Instance().IsTaken(clone));
  EXPECT_EQ(clone->transform().position(), vg::Vec3(2, 0, 3));
  world.seconds(0.2f);
  EXPECT_FALSE(PoolManager::Instance().IsTaken(clone));
}

}  // namespace
