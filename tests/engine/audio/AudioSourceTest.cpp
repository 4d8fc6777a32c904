/*
 * Plays clips on a headless audio device and steps time by world frames, 60 to the second, so
 * positions can be predicted. The fixture gives each test a silent source with a one-second clip,
 * which the test starts itself. A source's own clip, the pooled one-shots and the global pause are
 * tracked separately. The tests check that none of them is mistaken for another.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/TestWorld.h"

using namespace vg;

namespace {

struct AudioFixture {
  TestWorld world;
  AudioSource* source = nullptr;
  AudioFixture() {
    source = world.add<AudioSource>("Speaker");
    // Turned off so that playback begins only where a test asks for it.
    source->playOnAwake = false;
    source->setClip(oneSecond());
  }
  static AudioClipPtr oneSecond() {
    // As many mono samples as the rate: one second, the base of the times expected in these tests.
    return AudioClip::fromSamples("Second", std::vector<int16_t>(22050, 3000), 1, 22050);
  }
  AudioDevice& device() { return world.engine().service<AudioDevice>(); }
};

TEST(AudioSource, HeadlessDeviceIsSilentLoopbackThatKeepsTime) {
  AudioFixture f;
  ASSERT_TRUE(f.device().available());
  EXPECT_TRUE(f.device().loopback());
  f.world.frames(30);
  EXPECT_NEAR(f.device().dspTime(), 0.5, 1e-3);
}

TEST(AudioSource, PlaysForTheClipLengthThenStops) {
  AudioFixture f;
  f.source->play();
  EXPECT_TRUE(f.source->isPlaying());
  f.world.frames(30);
  EXPECT_TRUE(f.source->isPlaying());
  EXPECT_NEAR(f.source->time(), 0.5f, 0.02f);
  // 66 frames in all, or 1.1 s, which is past the end of the one-second clip.
  f.world.frames(36);
  EXPECT_FALSE(f.source->isPlaying());
}

TEST(AudioSource, LoopKeepsPlayingAndPitchSpeedsUp) {
  AudioFixture f;
  f.source->loop = true;
  f.source->pitch = 2.0f;
  f.source->play();
  f.world.frames(15);  // 0.25 s at double speed
  EXPECT_NEAR(f.source->time(), 0.5f, 0.03f);
  // Two more seconds at double speed run through the clip four times, so only looping can keep it
  // playing.
  f.world.frames(120);
  EXPECT_TRUE(f.source->isPlaying());
}

TEST(AudioSource, SeekPauseAndAssigningAClipStops) {
  AudioFixture f;
  f.source->play();
  // Seeking to 0.8 leaves 0.2 s. The six frames that follow use 0.1 of it, so the clip is still
  // running when it is paused.
  f.source->setTime(0.8f);
  f.world.frames(6);
  EXPECT_NEAR(f.source->time(), 0.9f, 0.02f);
  f.source->pause();
  EXPECT_FALSE(f.source->isPlaying());
  const float held = f.source->time();
  f.world.frames(30);
  EXPECT_FLOAT_EQ(f.source->time(), held);
  f.source->unPause();
  EXPECT_TRUE(f.source->isPlaying());
  // The new clip has equal content but is another object. Assigning it stops playback all the
  // same.
  f.source->setClip(AudioFixture::oneSecond());
  EXPECT_FALSE(f.source->isPlaying());
}

TEST(AudioSource, DelayedPlayStartsAfterTheDelay) {
  AudioFixture f;
  f.source->playDelayed(0.5f);
  EXPECT_TRUE(f.source->isPlaying());  // scheduled counts as playing
  f.world.frames(24);                  // 0.4 s
  EXPECT_FLOAT_EQ(f.source->time(), 0.0f);
  f.world.frames(18);  // 0.7 s
  // 42 frames are 0.7 s, less the 0.5 s delay.
  EXPECT_NEAR(f.source->time(), 0.2f, 0.02f);
}

TEST(AudioListener, GlobalPauseHoldsEverySourceAndResumes) {
  AudioFixture f;
  f.world.add<AudioListener>("Camera");
  f.source->play();
  f.world.frames(12);
  AudioListener::setPause(true);
  const float held = f.source->time();
  f.world.frames(30);
  EXPECT_FLOAT_EQ(f.source->time(), held);
  // Unlike pausing the source itself, the global pause freezes the time but leaves the source
  // reporting that it plays.
  EXPECT_TRUE(f.source->isPlaying());
  AudioListener::setPause(false);
  f.world.frames(6);
  EXPECT_NEAR(f.source->time(), held + 0.1f, 0.02f);
  AudioListener::setVolume(0.5f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
}

TEST(AudioSource, OneShotsUsePooledSourcesThatFreeThemselves) {
  AudioFixture f;
  // 2205 samples last 0.1 s, so the 12 frames below, 0.2 s, outlast both one-shots.
  auto shortClip = AudioClip::fromSamples("Blip", std::vector<int16_t>(2205, 2000), 1, 22050);
  f.source->playOneShot(shortClip);
  AudioSource::playClipAtPoint(shortClip, {10, 0, 5});
  EXPECT_EQ(f.device().pooledPlaying(), 2);
  EXPECT_FALSE(f.source->isPlaying());  // a one-shot is not the source's own clip
  f.world.frames(12);
  EXPECT_EQ(f.device().pooledPlaying(), 0);
}

TEST(AudioSource, PlayOnAwakeStartsWhenEnabled) {
  TestWorld world;
  auto* o = world.create("Radio");
  // The object is inactive while the clip is assigned, so activating it is the moment at which the
  // source first has something to start.
  o->setActive(false);
  auto* s = o->addComponent<AudioSource>();
  s->setClip(AudioFixture::oneSecond());
  o->setActive(true);
  EXPECT_TRUE(s->isPlaying());
}

}  // namespace
