// Every stored value the game reads at start and in play heals to its
// default, with an error naming the key, whatever text the store holds.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "controls_camera/Controls.h"
#include "controls_camera/ControlsPanelManager.h"
#include "core/BaseProfile.h"
#include "core/GameplayUtils.h"
#include "core/QualityManager.h"
#include "core/SoundManager.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"

namespace {

using Zelvo = Game::GlobalComponent::ZelvoSerializier;
using Game::GlobalComponent::Controls;
using Game::GlobalComponent::ControlsPanelManager;
using Game::GlobalComponent::ControlsSource;

std::string lines(const vg::LogCapture& log) {
  std::string out;
  for (const auto& e : log.entries()) out += e.message + "\n";
  return out;
}

// The brackets balance, so nested(2) gives "[[]]" and only the depth of a large count can trouble
// a parser.
std::string nested(int levels) {
  return std::string(static_cast<size_t>(levels), '[') +
         std::string(static_cast<size_t>(levels), ']');
}

// The entry points that read stored values as the game starts.
void startSound(vg::TestWorld&) {
  // The manager has to be built after the damaged text is in the store, so an instance left by an
  // earlier test is dropped first.
  SoundManager::ResetInstance();
  SoundManager::instance();
}
void startQuality(vg::TestWorld& world) {
  world.create("Main Camera")->addComponent<vg::Camera>();
  world.add<QualityManager>("QualityManager");
  world.frames(1);
}
void startControls(vg::TestWorld& world) {
  // Keyboard differs from the default, Both, so a test can tell a healed value that was applied
  // from a source nobody touched.
  Controls::Source = ControlsSource::Keyboard;
  world.add<ControlsPanelManager>("Controls");
  world.frames(1);
}
void askBenchmarkGate(vg::TestWorld&) {
  // A failed EXPECT does not return early, so the caller still goes on to check the store and the
  // log.
  EXPECT_FALSE(QualityManager::PerformanceDetected());
}

struct Damage {
  const char* key;
  std::string text;
  std::function<void(vg::TestWorld&)> start;
  std::string healed;  // the default's stored text
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. The cut at 48
// characters matters because the nested(200000) row holds 400,000 brackets.
void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.key << " = " << d.text.substr(0, 48);
}

class StoredValueHealing : public ::testing::TestWithParam<Damage> {
 protected:
  void SetUp() override { GameplayUtils::Reset(); }
  // Both are static state that would outlast this row; startControls, for one, leaves Source
  // changed.
  void TearDown() override {
    SoundManager::ResetInstance();
    Controls::Source = ControlsSource::Both;
  }
};

TEST_P(StoredValueHealing, HealsToTheDefaultWithAnErrorNamingTheKey) {
  const Damage& d = GetParam();
  vg::TestWorld world;
  // The text goes in raw, past BaseProfile's own writing, because StoreValue could only store
  // well-formed values.
  world.engine().prefs().setString(BaseProfile::PrefixedKey(d.key), d.text);
  ASSERT_NO_THROW(d.start(world));
  // Comparing text rather than values checks the type tag too: 1.0 and 1.0f heal to different
  // texts.
  EXPECT_EQ(world.engine().prefs().getString(BaseProfile::PrefixedKey(d.key)), d.healed);
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, std::string("key = ") + d.key))
      << lines(world.log());
}

// The rows mix broken text with valid JSON of the wrong kind. 2147483648 is one more than an int
// can hold, and 1e999 is beyond a double.
const Damage kDamages[] = {
    {"QualityLevel", R"({"$content":null,"$type":"System.Int32"})", startQuality,
     Zelvo::JSONSerialize(6)},
    {"QualityLevel", R"({"$content":"x","$type":"System.Int32"})", startQuality,
     Zelvo::JSONSerialize(6)},
    {"QualityLevel", R"({"$content":2147483648,"$type":"System.Int32"})", startQuality,
     Zelvo::JSONSerialize(6)},
    {"QualityLevel", R"({"$content":6.7,"$type":"System.Int32"})", startQuality,
     Zelvo::JSONSerialize(6)},
    {"QualityLevel", R"({"$content":"6","$type":"System.Int32"})", startQuality,
     Zelvo::JSONSerialize(6)},
    {"FarClipPlane", R"({"$content":1e999,"$type":"System.Int32"})", startQuality,
     Zelvo::JSONSerialize(100)},
    {"MaxCountVehicles", nested(200000), startQuality, Zelvo::JSONSerialize(5)},
    {"SoundVolume", R"({"$content":"loud","$type":"System.Double"})", startSound,
     Zelvo::JSONSerialize(1.0)},
    {"SoundVolume", R"("loud")", startSound, Zelvo::JSONSerialize(1.0)},
    {"SoundVolume", "null", startSound, Zelvo::JSONSerialize(1.0)},
    {"MusicVolume", R"({"$content":true,"$type":"System.Single"})", startSound,
     Zelvo::JSONSerialize(1.0f)},
    {"MusicVolume", R"({"$content":{"a":1},"$type":"System.Single"})", startSound,
     Zelvo::JSONSerialize(1.0f)},
    {"ControlsSource", R"({"$content":"Touch","$type":"System.Int32"})", startControls,
     Zelvo::JSONSerialize(static_cast<int>(ControlsSource::Both))},
    {"PerformanceDetected", R"({"$content":"yes","$type":"System.Boolean"})", askBenchmarkGate,
     Zelvo::JSONSerialize(false)},
};

// The index keeps names unique where a key repeats, as in QualityLevel0 to QualityLevel4;
// GoogleTest rejects duplicates.
INSTANTIATE_TEST_SUITE_P(, StoredValueHealing, ::testing::ValuesIn(kDamages), [](const auto& info) {
  return std::string(info.param.key) + std::to_string(info.index);
});

TEST(HealedSettings, AHealedControlsSourceIsAppliedAndAHealthyValueIsKept) {
  {
    vg::TestWorld world;
    world.engine().prefs().setString("v1_3_ControlsSource", R"({"$content":"Touch"})");
    startControls(world);
    EXPECT_EQ(Controls::Source, ControlsSource::Both);
    // There is no fixture here to restore the static source if the check above failed.
    Controls::Source = ControlsSource::Both;
  }
  // A new world starts with its own log, so the errors of the healing above do not reach the count
  // below.
  vg::TestWorld world;
  // 8 is not the default of 6, so reading it back shows that the stored value was used.
  BaseProfile::StoreValue(8, "QualityLevel");
  startQuality(world);
  EXPECT_EQ(QualityManager::QualityLevel(), 8);
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 0) << lines(world.log());
}

}  // namespace
