/*
 * Drives the point-sound manager against a real pool in a test world and reads the results off the
 * pooled audio source. The fixture sets up the sound value, pool, emitter template and clip list;
 * its tests then ask for a sound by kind, name or clip and look at what the pool has in use.
 * SoundManager and GameplayUtils hold state that outlives a test, so the fixture resets both
 * before and after. The last test runs without a manager to check what the accessor gives then.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/GameplayUtils.h"
#include "core/PointSoundManager.h"
#include "core/PoolManager.h"
#include "core/SoundManager.h"
#include "engine/core/Templates.h"
#include "engine/math/Random.h"
#include "engine/testing/TestWorld.h"

namespace {

AudioClipConfig config(std::string name, std::string clip, TypeOfSound type, float volume = 1.0f) {
  AudioClipConfig c;
  c.name = std::move(name);
  c.clip = std::move(clip);
  c.type = type;
  c.volume = volume;
  return c;
}

class PointSoundManagerTest : public ::testing::Test {
 protected:
  PointSoundManagerTest() {
    GameplayUtils::Reset();
    SoundManager::ResetInstance();
    SoundManager::instance().SetSoundValue(0.8f);
    pool = world.add<PoolManager>("PoolManager");
    auto* emitter = world.engine().templates().create("PointSound");
    emitter->addComponent<vg::AudioSource>()->playOnAwake = false;
    auto* o = world.create("PointSoundManager");
    // The object stays inactive while its fields are filled, so the manager is switched on with
    // its template, volume and clips already in place.
    o->setActive(false);
    points = o->addComponent<PointSoundManager>();
    points->pointSound = vg::TemplateRef("PointSound");
    points->Volume = 0.5f;
    // Two entries share the name boom and three share the kind Explosion, which gives the lookup
    // by name a duplicate and the draw by kind three candidates. The Klaxon entry must stay out of
    // that draw.
    points->AudioClips = {config("boom", "Explosion", TypeOfSound::Explosion),
                          config("boom", "Hit", TypeOfSound::Explosion, 0.5f),
                          config("chirp", "Pickup", TypeOfSound::Explosion),
                          config("klaxon", "EngineHum", TypeOfSound::Klaxon)};
    o->setActive(true);
  }
  ~PointSoundManagerTest() override {
    SoundManager::ResetInstance();
    GameplayUtils::Reset();
  }

  // The one emitter taken from the pool (tests hand each back before the next sound).
  vg::AudioSource* playing() {
    vg::AudioSource* found[1] = {nullptr};
    if (pool->GetItemInUse(std::span<vg::AudioSource*>(found)) == 0) return nullptr;
    return found[0];
  }

  vg::TestWorld world;
  PoolManager* pool = nullptr;
  PointSoundManager* points = nullptr;
};

TEST_F(PointSoundManagerTest, KindPlaysEachOfItsClipsWithEqualChance) {
  // A fixed seed makes the draws repeatable, so the tolerance below cannot fail by chance on some
  // runs.
  vg::Random::seed(7);
  std::map<std::string, int> plays;
  const int draws = 900;
  for (int i = 0; i < draws; ++i) {
    points->PlaySoundAtPoint(vg::Vec3::zero(), TypeOfSound::Explosion);
    vg::AudioSource* source = playing();
    ASSERT_NE(source, nullptr);
    ++plays[source->clipName];
    // Without this return the next pass would find the older emitter first, since the pool lists
    // items in the order taken.
    pool->ReturnToPool(&source->object());
  }
  ASSERT_EQ(plays.size(), 3u);
  // 900 draws over three clips expect 300 each, so a count from 240 to 360 passes.
  for (const auto& [clip, count] : plays) EXPECT_NEAR(count, draws / 3, 60) << clip;
}

TEST_F(PointSoundManagerTest, UnknownKindOrNameLogsItsErrorAndPlaysNothing) {
  points->PlaySoundAtPoint(vg::Vec3::zero(), TypeOfSound::Fail);
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "Wrong type"));
  points->PlaySoundAtPoint(vg::Vec3::zero(), std::string("nope"));
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "Wrong sound name"));
  EXPECT_EQ(pool->ItemInUseCount, 0);
}

TEST_F(PointSoundManagerTest, NamePlaysTheLastMatchAtGameSoundTimesVolumes) {
  struct Case {
    bool paused;
    float volume;  // 0.8 sound x 0.5 manager x 0.5 config
  };
  // Taking the first boom entry, with volume 1.0, would give 0.4 instead of 0.2. While paused the
  // sound still takes an emitter, but at volume 0.
  for (const Case& c : {Case{false, 0.2f}, Case{true, 0.0f}}) {
    if (c.paused) GameplayUtils::PauseGame();
    points->PlaySoundAtPoint(vg::Vec3(1, 2, 3), std::string("boom"));
    vg::AudioSource* source = playing();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clipName, "Hit");
    EXPECT_FLOAT_EQ(source->volume, c.volume) << c.paused;
    EXPECT_EQ(source->transform().position(), vg::Vec3(1, 2, 3));
    pool->ReturnToPool(&source->object());
    GameplayUtils::ResumeGame();
  }
}

TEST_F(PointSoundManagerTest, EmitterGoesBackToThePoolAfterTheClip) {
  points->PlaySoundAtPoint(vg::Vec3::zero(), vg::AudioClip::load("Hit"), 1.0f);  // 0.2 s
  EXPECT_EQ(pool->ItemInUseCount, 1);
  // After 0.1 s the clip is still running and the emitter must stay out; the next 0.2 s brings the
  // total to 0.3 s, past the clip's end.
  world.seconds(0.1f);
  EXPECT_EQ(pool->ItemInUseCount, 1);
  world.seconds(0.2f);
  EXPECT_EQ(pool->ItemInUseCount, 0);
}

TEST(PointSoundManagerAbsent, InstanceLogsAndGivesNothing) {
  vg::TestWorld world;
  EXPECT_EQ(PointSoundManager::Instance(), nullptr);
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "PointSoundManager is no initialized"));
}

}  // namespace
