// Sounds started by animator states, and the two-part sound effect.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "core/GameplayUtils.h"
#include "core/PlaySoundOnAnimation.h"
#include "core/PlaySoundTypeOnAnimation.h"
#include "core/PointSoundManager.h"
#include "core/PoolManager.h"
#include "core/SoundEffect.h"
#include "core/SoundManager.h"
#include "engine/anim/AnimTestUtil.h"
#include "engine/core/Templates.h"
#include "engine/testing/TestWorld.h"

namespace {

// Sets up one animated figure whose two states start a sound on entry in different ways: Idle
// names the clip "Hit" itself, while Land names a kind of sound that the PointSoundManager turns
// into a clip. Each sound takes an emitter from the pool, so the tests learn what was played by
// looking at the emitters in use.
class SoundOnAnimationTest : public ::testing::Test {
 protected:
  SoundOnAnimationTest() {
    GameplayUtils::Reset();
    SoundManager::ResetInstance();
    SoundManager::instance().SetSoundValue(0.8f);
    pool = world.add<PoolManager>("PoolManager");
    auto* emitter = world.engine().templates().create("PointSound");
    // Off so that an emitter copied from this template does not start by itself when it wakes.
    emitter->addComponent<vg::AudioSource>()->playOnAwake = false;
    auto* o = world.create("PointSoundManager");
    // Kept inactive while the fields are filled in, so the manager wakes with its template, volume
    // and clip list in place.
    o->setActive(false);
    points = o->addComponent<PointSoundManager>();
    points->pointSound = vg::TemplateRef("PointSound");
    points->Volume = 0.5f;
    AudioClipConfig landing;
    landing.name = "landing";
    landing.clip = "Pickup";
    landing.type = TypeOfSound::HardLanding;
    // This is the one clip the manager knows, so a request for HardLanding can resolve to "Pickup"
    // and nothing else.
    points->AudioClips = {landing};
    o->setActive(true);

    animtest::addClip(world, "SndIdle", 1.0f, true);
    // Both states use the same animation clip and differ in their behaviours alone. The
    // transitions have zero duration, so a trigger leads to the other state within one frame,
    // without a blend.
    animtest::assets(world).addController("Snd", R"({
      "parameters": [{"name": "Land", "type": "Trigger"}, {"name": "Up", "type": "Trigger"}],
      "layers": [{"name": "Base", "default": "Idle", "states": [
        {"name": "Idle", "clip": "SndIdle",
         "behaviours": [{"type": "PlaySoundOnAnimation", "fields": {"sound": "Hit"}}],
         "transitions": [{"to": "Land", "conditions": [{"parameter": "Land"}], "duration": 0}]},
        {"name": "Land", "clip": "SndIdle",
         "behaviours": [{"type": "PlaySoundTypeOnAnimation", "fields": {"soundType": "HardLanding"}}],
         "transitions": [{"to": "Idle", "conditions": [{"parameter": "Up"}], "duration": 0}]}]}]})");
    anim = animtest::figure(world, "Snd");
    // Away from the origin, so an emitter left at a default position would fail the position
    // check.
    anim->transform().setPosition({3, 0, -4});
  }
  ~SoundOnAnimationTest() override {
    SoundManager::ResetInstance();
    GameplayUtils::Reset();
  }

  // The emitters out of the pool right now; each check hands them back.
  std::vector<vg::AudioSource*> takeEmitters() {
    // The tests expect one emitter at most; the spare slots let an extra one show up as a wrong
    // size.
    vg::AudioSource* found[4] = {};
    const int n = pool->GetItemInUse(std::span<vg::AudioSource*>(found));
    std::vector<vg::AudioSource*> out(found, found + n);
    return out;
  }
  void giveBack(const std::vector<vg::AudioSource*>& emitters) {
    // An emitter that is not handed back stays in use, and the next check would count it as a new
    // sound.
    for (vg::AudioSource* s : emitters) pool->ReturnToPool(&s->object());
  }

  vg::TestWorld world;
  PoolManager* pool = nullptr;
  PointSoundManager* points = nullptr;
  vg::Animator* anim = nullptr;
};

TEST_F(SoundOnAnimationTest, EnteringAStatePlaysItsSoundOnceAtTheFigure) {
  // The first frame enters the default state, which counts as an entry and plays Idle's sound.
  world.frames(1, 0.1f);
  auto emitters = takeEmitters();
  ASSERT_EQ(emitters.size(), 1u);
  EXPECT_EQ(emitters[0]->clipName, "Hit");
  EXPECT_NEAR((emitters[0]->transform().position() - vg::Vec3{3, 0, -4}).length(), 0.0f, 1e-4f);
  // The sound volume 0.8 times the manager's own 0.5 gives 0.4.
  EXPECT_NEAR(emitters[0]->volume, 0.8f * 0.5f, 1e-5f);  // the game-sound loudness
  giveBack(emitters);

  world.frames(3, 0.1f);  // staying in the state plays nothing more
  EXPECT_TRUE(takeEmitters().empty());

  // Leaving Idle is silent; entering Land plays a clip of its kind.
  anim->setTrigger("Land");
  world.frames(1, 0.1f);
  emitters = takeEmitters();
  ASSERT_EQ(emitters.size(), 1u);
  EXPECT_EQ(emitters[0]->clipName, "Pickup");
  giveBack(emitters);

  // Back in Idle: its sound again.
  anim->setTrigger("Up");
  world.frames(1, 0.1f);
  emitters = takeEmitters();
  ASSERT_EQ(emitters.size(), 1u);
  EXPECT_EQ(emitters[0]->clipName, "Hit");
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 0);
}

TEST_F(SoundOnAnimationTest, AKindWithoutClipsIsTheManagersWrongType) {
  points->AudioClips.clear();
  world.frames(1, 0.1f);
  // Entering Idle may already have taken an emitter. It goes back first, so the empty check below
  // speaks for Land alone.
  giveBack(takeEmitters());
  anim->setTrigger("Land");
  world.frames(1, 0.1f);
  EXPECT_TRUE(takeEmitters().empty());
  // A kind with no clip is reported in the log and takes no emitter from the pool.
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "Wrong type"));
}

TEST(SoundEffect, BeginPlaysBothSourcesAndEndStopsThem) {
  vg::TestWorld world;
  auto* o = world.create("Superspeed");
  auto* start = o->addComponent<vg::AudioSource>();
  start->playOnAwake = false;
  start->clipName = "Click";
  auto* loop = o->addComponent<vg::AudioSource>();
  loop->playOnAwake = false;
  // The looping part does not run out by itself, so its silence after End() is the effect's doing.
  loop->loop = true;
  loop->clipName = "EngineHum";
  auto* effect = o->addComponent<SoundEffect>();
  effect->beginAudioSource = start;
  effect->updateAudioSource = loop;

  effect->Begin();
  world.frames(1);
  EXPECT_TRUE(start->isPlaying());
  EXPECT_TRUE(loop->isPlaying());
  effect->End();
  world.frames(1);
  EXPECT_FALSE(start->isPlaying());
  EXPECT_FALSE(loop->isPlaying());

  // An effect with one part missing plays the other.
  effect->beginAudioSource.reset();
  // Clearing the reference leaves the AudioSource component on the object. Both sources were
  // stopped above, so the loop playing again comes from this Begin().
  effect->Begin();
  world.frames(1);
  EXPECT_TRUE(loop->isPlaying());
}

}  // namespace
