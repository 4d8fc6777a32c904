/*
 * Plays RadioManager and BackgroundMusic together through one shared AudioSource and checks which
 * clip is heard and at what position. Silent WAV files of known length are written once to a
 * temporary folder that serves as the resource directory, so resume points can be worked out in
 * seconds. The fixture clears the static game state, builds the music object and then adds the
 * radio; each test fills in Stations before it enables the radio.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/BackgroundMusic.h"
#include "core/GameplayUtils.h"
#include "core/IRadioVehicleState.h"
#include "core/RadioManager.h"
#include "core/SoundManager.h"
#include "engine/audio/PlaceholderClips.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/testing/TestWorld.h"

namespace {

// Resources holding silent songs long enough to leave and come back to.
std::string songDir() {
  // A function-local static, so the files are written on the first call and later calls in the
  // process only return the path.
  static const std::string dir = [] {
    // One folder per process: ctest runs the tests of this file side by side.
    auto root = std::filesystem::temp_directory_path() /
                ("vigil_radio_songs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Audio");
    // A low mono rate keeps the files small: a 30 s clip is 120000 samples.
    const int rate = 4000;
    for (auto [name, seconds] : {std::pair{"Long1", 30},
                                 {"Long2", 30},
                                 {"Mid1", 12},
                                 {"Mid2", 12},
                                 {"Short1", 2},
                                 {"Short2", 2}}) {
      auto clip =
          vg::AudioClip::fromSamples(name, std::vector<int16_t>(rate * seconds, 0), 1, rate);
      vg::Resources::writeFile((root / "Audio" / (std::string(name) + ".wav")).string(),
                               vg::PlaceholderClips::wavBytes(*clip));
    }
    return root.string();
  }();
  return dir;
}

// Only the resource directory differs from the default config, which lets stations name the
// generated clips directly.
vg::EngineConfig songConfig() {
  auto c = vg::TestWorld::defaultConfig();
  c.resourceDir = songDir();
  return c;
}

RadioManager::RadioStation station(std::string name, std::vector<std::string> clips) {
  RadioManager::RadioStation s;
  s.Name = std::move(name);
  s.AudioClips = std::move(clips);
  return s;
}

// Reports a player in a radio vehicle as long as it is in the world; adding it is how a test puts
// the player in such a car.
class CarWithRadio : public vg::Component, public IRadioVehicleState {
  VG_TYPE(CarWithRadio)
 public:
  bool IsPlayerInRadioVehicle() const override { return true; }
};
void CarWithRadio::describe(vg::TypeBuilder<CarWithRadio>&) {}
VG_REGISTER(CarWithRadio, "TestCarWithRadio")

class RadioTest : public ::testing::Test {
 protected:
  // GameplayUtils and SoundManager hold static state that outlives a world, so it is reset here
  // and again in the destructor. The music object stays inactive until its source and quest clip
  // are set.
  RadioTest() : world(songConfig()) {
    GameplayUtils::Reset();
    SoundManager::ResetInstance();
    auto* musicObject = world.create("BackgroundMusic");
    musicObject->setActive(false);
    musicObject->addComponent<vg::AudioSource>()->playOnAwake = false;
    music = musicObject->addComponent<BackgroundMusic>();
    music->TimeQuestClip = "Short1";
    musicObject->setActive(true);
    radio = world.add<RadioManager>("RadioManager");
    source = music->GetAudioSource();
  }
  ~RadioTest() override {
    SoundManager::ResetInstance();
    GameplayUtils::Reset();
  }

  // Steps forward until the index matches. The index must belong to an existing station, or the
  // loop does not end.
  void tuneTo(int index) {
    while (radio->CurrentRadioIndex() != index) radio->NextStation();
  }
  // Gives an empty string when no clip is set, so tests can compare names without a null check.
  std::string clip() { return source->clip() ? source->clip()->name() : std::string(); }

  vg::TestWorld world;
  BackgroundMusic* music = nullptr;
  RadioManager* radio = nullptr;
  vg::AudioSource* source = nullptr;
};

// The station's position moves on while another one plays: left at 5 s and away for 10 s, it
// resumes at 15 s. A 12 s clip would be over by then, so the station's other clip is drawn.
TEST_F(RadioTest, ComingBackAfterTenSecondsResumesTheClipTenSecondsOnWhileEnoughIsLeft) {
  struct Case {
    const char* first;
    const char* second;
    bool resumes;  // left at 5 s: 30 s clips have room for 15 s, 12 s clips do not
  };
  for (const Case& c : {Case{"Long1", "Long2", true}, Case{"Mid1", "Mid2", false}}) {
    radio->DisableRadio();
    radio->Stations = {station("Rock", {c.first, c.second}), station("Talk", {"Long1"})};
    radio->EnableRadio();
    // Enabling may start on a different station, so the test goes to the first one explicitly.
    tuneTo(0);
    const std::string heard = clip();
    source->setTime(5.0f);

    radio->NextStation();
    world.seconds(10.0f);
    radio->PrevStation();

    ASSERT_TRUE(source->isPlaying()) << c.first;
    if (c.resumes) {
      EXPECT_EQ(clip(), heard);
      EXPECT_NEAR(source->time(), 15.0f, 0.1f);
    } else {
      EXPECT_NE(clip(), heard) << "a new clip is drawn";
    }
  }
}

TEST_F(RadioTest, SwitchingTheRadioOffAndOnResumesTheStationLikeAnyOther) {
  radio->Stations = {station("Rock", {"Long1", "Long2"})};
  radio->EnableRadio();
  const std::string heard = clip();
  source->setTime(5.0f);
  radio->DisableRadio();
  EXPECT_FALSE(source->isPlaying());
  world.seconds(10.0f);
  radio->EnableRadio();
  EXPECT_EQ(clip(), heard);
  EXPECT_NEAR(source->time(), 15.0f, 0.1f);
}

// The station changes once per release, however many frames the control was held, and half
// deflection is enough. The cases build on each other from station 1: up to 2, back to 1, back to
// 0, then below 0, which wraps to 2.
TEST_F(RadioTest, LettingGoOfTheRadioControlStepsTheStation) {
  radio->Stations = {station("A", {"Long1"}), station("B", {"Long2"}), station("C", {"Long1"})};
  radio->EnableRadio();
  tuneTo(1);
  auto& input = world.engine().service<vg::Input>().virtualInput();
  struct Case {
    float held;
    int expected;
  };
  for (const Case& c : {Case{1.0f, 2}, Case{-1.0f, 1}, Case{-0.5f, 0}, Case{-1.0f, 2}}) {
    input.setAxis(RadioManager::RadioAxis, c.held);
    world.frames(3);
    input.setAxis(RadioManager::RadioAxis, 0.0f);
    world.frames(1);
    EXPECT_EQ(radio->CurrentRadioIndex(), c.expected) << c.held;
  }
}

TEST_F(RadioTest, EndedClipIsFollowedByAnotherOfTheStation) {
  radio->Stations = {station("Short", {"Short1", "Short2"})};
  radio->EnableRadio();
  const std::string first = clip();
  // The clips last 2 s, so the first has ended and its follower is still running.
  world.seconds(2.2f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NE(clip(), first);
}

// Quest music takes over the shared source, loops it and sets BlockRadio, which makes EnableRadio
// do nothing. Stopping it lifts the block, but the radio comes back on only when some vehicle
// reports the player inside, so the sequence is run once on foot and once with a car.
TEST_F(RadioTest, TimedQuestMusicBlocksTheRadioUntilItStops) {
  radio->Stations = {station("Rock", {"Long1"})};
  radio->EnableRadio();
  music->PlayTimeQuestClip();
  EXPECT_FALSE(radio->IsPlaying());
  EXPECT_TRUE(radio->BlockRadio);
  EXPECT_EQ(clip(), "Short1");
  EXPECT_TRUE(source->loop);
  radio->EnableRadio();
  EXPECT_FALSE(radio->IsPlaying());

  music->StopTimeQuestClip();
  EXPECT_FALSE(radio->BlockRadio);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(radio->IsPlaying()) << "on foot: the radio stays off";

  world.add<CarWithRadio>("Car");
  music->PlayTimeQuestClip();
  music->StopTimeQuestClip();
  EXPECT_TRUE(radio->IsPlaying());
  EXPECT_FALSE(source->loop);
}

// IsPlaying tells that the radio is switched on, not that the source sounds; with no clips the two
// differ, and physics steps must not change that.
TEST_F(RadioTest, StationWithoutClipsIsSilent) {
  radio->Stations = {station("Empty", {})};
  radio->EnableRadio();
  EXPECT_TRUE(radio->IsPlaying());
  EXPECT_FALSE(source->isPlaying());
  world.fixedSteps(3);
  EXPECT_FALSE(source->isPlaying());
}

// The upper bound is exclusive, so 0 to 3 without 1 leaves 0 and 2. In the range 0 to 1 the
// excluded 0 is the sole candidate and is returned anyway. The fixed seed makes the draws
// repeatable.
TEST(RadioRandomIndex, AvoidsTheExclusionWhenThereIsAnotherChoice) {
  vg::Random::seed(3);
  for (int i = 0; i < 200; ++i) {
    const int index = RadioManager::GetRandomIndex(0, 3, 1);
    EXPECT_TRUE(index == 0 || index == 2) << index;
  }
  EXPECT_EQ(RadioManager::GetRandomIndex(0, 1, 0), 0);
}

}  // namespace
