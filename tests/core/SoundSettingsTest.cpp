/*
 * Joins the sound settings widgets and the audio components to the SoundManager and checks that
 * they stay in step. A change made on a switch or slider goes to the manager's channel and comes
 * back to the other widget, and a channel change reaches the volume of the audio sources. Pitch
 * takes a separate path: a global factor shared by the pitch effects. The fixture resets the
 * manager and the pause state around each test, since both outlive a TestWorld.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/BaseSoundController.h"
#include "core/GameplayUtils.h"
#include "core/PitchSoundEffect.h"
#include "core/SoundButtonToggle.h"
#include "core/SoundManager.h"
#include "core/SoundSliderController.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace {

using Type = SoundManager::SoundType;

class SoundSettingsTest : public ::testing::Test {
 protected:
  SoundSettingsTest() {
    GameplayUtils::Reset();
    SoundManager::ResetInstance();
  }
  ~SoundSettingsTest() override {
    SoundManager::ResetInstance();
    GameplayUtils::Reset();
  }

  // A settings row: the switch and the slider of one channel.
  struct Row {
    vg::Toggle* toggle;
    vg::Slider* slider;
  };
  // Builds the slider first because the switch needs a pointer to it, then wakes both and runs one
  // frame so they can take up the channel's current value. The channel must therefore be set
  // before this call if a test cares about the starting state.
  Row row(Type type) {
    // Built inactive so the fields are in place when they wake.
    auto* sliderObject = dormant("Slider");
    auto* slider = sliderObject->addComponent<vg::Slider>();
    sliderObject->addComponent<SoundSliderController>()->SoundType = type;
    auto* toggleObject = dormant("Toggle");
    auto* toggle = toggleObject->addComponent<vg::Toggle>();
    auto* button = toggleObject->addComponent<SoundButtonToggle>();
    button->Type = type;
    button->ValueSlider = slider;
    sliderObject->setActive(true);
    toggleObject->setActive(true);
    world.frames(1);
    return {toggle, slider};
  }

  // Returns an object that is already inactive, so components added to it do not wake until the
  // caller activates it.
  vg::SceneObject* dormant(const char* name) {
    auto* o = world.create(name);
    o->setActive(false);
    return o;
  }

  vg::TestWorld world;
};

TEST_F(SoundSettingsTest, SwitchingShowsAndSetsTheChannelWithTheSliderFollowing) {
  struct Case {
    float channel;
    bool switchTo;
    float expectedChannel;
    float expectedSlider;
  };
  // Switching on from 0 gives 0.5, because there is no earlier volume to return to; switching off
  // from 0.8 takes both the channel and the slider to 0.
  const std::vector<Case> cases{
      {0.0f, true, 0.5f, 0.5f},   // nothing to bring back: half volume
      {0.8f, false, 0.0f, 0.0f},  // off silences channel and slider
  };
  for (const auto& c : cases) {
    SoundManager::instance().SetMusicValue(c.channel);
    Row r = row(Type::Music);
    EXPECT_EQ(r.toggle->isOn(), c.channel > 0.0f) << c.channel;
    EXPECT_FLOAT_EQ(r.slider->value(), c.channel);

    // No frame runs between this change and the checks, so switch, channel and slider must agree
    // by the time the call returns.
    r.toggle->setIsOn(c.switchTo);
    EXPECT_FLOAT_EQ(SoundManager::instance().GetMusicValue(), c.expectedChannel) << c.channel;
    EXPECT_FLOAT_EQ(r.slider->value(), c.expectedSlider) << c.channel;
    EXPECT_EQ(r.toggle->isOn(), c.switchTo);
  }
}

TEST_F(SoundSettingsTest, SliderSetsTheChannelAndTheSwitchShowsWhetherItIsHeard) {
  Row r = row(Type::Sound);
  r.slider->setValue(0.0f);
  EXPECT_FLOAT_EQ(SoundManager::instance().GetSoundValue(), 0.0f);
  EXPECT_FALSE(r.toggle->isOn());
  // Raising the slider from 0 also turns the switch on, and that must not bring in the half volume
  // used when a user flips the switch: the channel keeps 0.3.
  r.slider->setValue(0.3f);
  EXPECT_FLOAT_EQ(SoundManager::instance().GetSoundValue(), 0.3f);
  EXPECT_TRUE(r.toggle->isOn());
}

TEST_F(SoundSettingsTest, ControllerVolumeFollowsItsChannelThroughThePause) {
  struct Case {
    bool inGame, music;
    float before, paused;
  };
  // VolumeEffect 0.5, sound 0.8, music 0.5.
  const std::vector<Case> cases{
      {false, false, 0.4f, 0.4f},
      {true, false, 0.4f, 0.0f},
      {false, true, 0.2f, 0.2f},
  };
  auto& sounds = SoundManager::instance();
  sounds.SetSoundValue(0.8f);
  sounds.SetMusicValue(0.5f);
  // A sound speaker plays at 0.8 * 0.5 = 0.4. The music player expects 0.5 * 0.8 * 0.5 = 0.2, so
  // its channel is scaled by the sound volume as well. Pause silences the in-game speaker and
  // leaves the other two unchanged.
  for (const auto& c : cases) {
    auto* o = dormant("Speaker");
    auto* source = o->addComponent<vg::AudioSource>();
    auto* controller = o->addComponent<BaseSoundController>();
    controller->VolumeEffect = 0.5f;
    controller->IsInGameSound = c.inGame;
    controller->IsMusicPlayer = c.music;
    o->setActive(true);
    EXPECT_FLOAT_EQ(source->volume, c.before) << c.inGame << c.music;
    GameplayUtils::PauseGame();
    EXPECT_FLOAT_EQ(source->volume, c.paused) << c.inGame << c.music;
    GameplayUtils::ResumeGame();
    EXPECT_FLOAT_EQ(source->volume, c.before) << c.inGame << c.music;
    // Removed at once, so this controller is gone before the next case pauses the game.
    world.engine().destroyImmediate(o);
  }
}

TEST_F(SoundSettingsTest, GlobalPitchReachesEnabledEffectsAndLateOnesOnEnable) {
  // Each voice has its own pitch, which the global one multiplies.
  auto make = [&](float own) {
    auto* o = world.create("Voice");
    auto* source = o->addComponent<vg::AudioSource>();
    o->addComponent<PitchSoundEffect>()->SetPitch(own);
    return source;
  };
  vg::AudioSource* a = make(1.0f);
  vg::AudioSource* b = make(2.0f);
  b->getComponent<PitchSoundEffect>()->setEnabled(false);

  // The enabled voice goes to 1.0 * 0.5 = 0.5 straight away. The disabled one keeps 2.0 until it
  // is enabled, and then becomes 2.0 * 0.5 = 1.0.
  PitchSoundEffect::SetAllPitch(0.5f);
  EXPECT_FLOAT_EQ(a->pitch, 0.5f);
  EXPECT_FLOAT_EQ(b->pitch, 2.0f);
  b->getComponent<PitchSoundEffect>()->setEnabled(true);
  EXPECT_FLOAT_EQ(b->pitch, 1.0f);
  // The global pitch is set through a static call, so returning it to 1 also keeps 0.5 from
  // carrying over into later tests.
  PitchSoundEffect::SetAllPitch(1.0f);
  EXPECT_FLOAT_EQ(a->pitch, 1.0f);
}

}  // namespace
