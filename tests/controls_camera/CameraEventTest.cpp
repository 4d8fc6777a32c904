/*
 * Drives a CameraEvent zone by calling its trigger callbacks directly and checks what each event
 * type does on entry and takes back on exit or timeout. ZoneRig builds the scene: a registered
 * mode with an optional ZoneConfig, two bodies carrying CameraTrigger, one body without it, and a
 * Receiver that counts messages. Tests change the zone's public fields first and only then call
 * enter, since the event acts on the fields as it starts. Results are read back from the
 * receiver's counters, the mode's configuration or the components on the effects object.
 */
#include <gtest/gtest.h>

#include "CameraRigFixture.h"
#include "controls_camera/CameraEvent.h"
#include "controls_camera/CameraTrigger.h"
#include "controls_camera/Earthquake.h"
#include "controls_camera/EffectManager.h"
#include "controls_camera/Interpolation.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"

using namespace Game::Character::Events;
using Game::Character::Config::Config;
using Game::Character::Modes::CameraMode;
using ModeType = Game::Character::Modes::Type;
using ConfigValue = Config::ConfigValue;

namespace camfx_test {

class ZoneConfig : public Config {
  VG_TYPE(ZoneConfig)
 public:
  // Aim starts as a copy of Default and differs only in Distance, 1 instead of 2, so both sets
  // hold the same keys. One key of each kind gives every parameter event below something to
  // change.
  void LoadDefault() override {
    ParamSet def;
    def.Range("Distance", 2, 0, 10)
        .Bool("Collision", true)
        .Vector2("DeadZone", {0, 0})
        .Vector3("TargetOffset", {0, 1, 0})
        .String("Tag", "Player")
        .Selection("Algorithm", 0, {"Simple", "Spherical"});
    ParamSet aim = def;
    aim.Range("Distance", 1, 0, 10);
    ApplyDefaults({{"Default", def}, {"Aim", aim}});
  }
};

class ZoneMode : public CameraMode {
  VG_TYPE(ZoneMode)
 public:
  ModeType Type() const override { return ModeType::None; }
};

// Counts the messages a zone sends.
class Receiver : public vg::Component {
  VG_TYPE(Receiver)
 public:
  int entered = 0, left = 0;
  void OnZone() { ++entered; }
  void OffZone() { ++left; }
};

}  // namespace camfx_test

void camfx_test::ZoneConfig::describe(vg::TypeBuilder<ZoneConfig>& b) { b.inherit<Config>(); }
VG_REGISTER(camfx_test::ZoneConfig, "Game.Tests.ZoneConfig")
void camfx_test::ZoneMode::describe(vg::TypeBuilder<ZoneMode>& b) { b.inherit<CameraMode>(); }
VG_REGISTER(camfx_test::ZoneMode, "Game.Tests.ZoneMode")
void camfx_test::Receiver::describe(vg::TypeBuilder<Receiver>& b) {
  // The zone names its messages in StringParam0 and StringParam1, so both methods must be
  // registered under exactly the strings the rig puts there.
  b.method("OnZone", &Receiver::OnZone).method("OffZone", &Receiver::OffZone);
}
VG_REGISTER(camfx_test::Receiver, "Game.Tests.Receiver")

namespace {

using camfx_test::Receiver;
using camfx_test::ZoneConfig;
using camfx_test::ZoneMode;

// The members are initialised in declaration order after the CameraRig base, so world and hero
// already exist when the zone and the colliders are made.
struct ZoneRig : camfx_test::CameraRig {
  ZoneMode* mode = nullptr;
  Config* config = nullptr;
  CameraEvent* zone = world.add<CameraEvent>("Zone");
  vg::Collider* heroBody = hero->addComponent<vg::BoxCollider>();
  vg::Collider* friendBody = world.add<vg::BoxCollider>("Friend");
  vg::Collider* walker = world.add<vg::BoxCollider>("Walker");
  Receiver* receiver = world.add<Receiver>("Receiver");

  // With withConfig false the mode has no configuration and config stays null, so distance() must
  // not be called on such a rig.
  explicit ZoneRig(bool withConfig = true) {
    mode = world.add<ZoneMode>("Mode", root);
    if (withConfig) config = mode->object().addComponent<ZoneConfig>();
    manager->RegisterMode(mode);
    use(mode);
    hero->addComponent<CameraTrigger>();
    // Hero and friend now count as marked objects. The walker gets no CameraTrigger and stands for
    // any other body that wanders through.
    friendBody->object().addComponent<CameraTrigger>();
    zone->CustomObject = &receiver->object();
    zone->StringParam0 = "OnZone";
    zone->StringParam1 = "OffZone";
    // Custom messages are the default here because they are easy to count; tests of other event
    // types overwrite Type and reuse the string parameters for their own meaning.
    zone->Type = EventType::CustomMessage;
  }
  void enter(vg::Collider* c) { zone->onTriggerEnter(*c); }
  void leave(vg::Collider* c) { zone->onTriggerExit(*c); }
  // Reads the Default set by name, whichever set is current.
  float distance() const { return config->GetFloat("Default", "Distance"); }
};

// Only the first marked object starts the event; while it is active a second one sends no further
// message.
TEST(CameraEvent, SecondMarkedObjectChangesNothing) {
  ZoneRig r;
  r.enter(r.heroBody);
  r.enter(r.friendBody);
  EXPECT_EQ(r.receiver->entered, 1);
  EXPECT_TRUE(r.zone->Active());
}

TEST(CameraEvent, RestoreOnExitWaitsForTheObjectThatStartedIt) {
  ZoneRig r;
  r.zone->RestoreOnExit = true;
  r.enter(r.heroBody);
  r.enter(r.friendBody);
  r.leave(r.friendBody);
  // Neither another marked object nor an unmarked one may end the event, because the hero began
  // it.
  r.leave(r.walker);
  EXPECT_EQ(r.receiver->left, 0);
  r.leave(r.heroBody);
  EXPECT_EQ(r.receiver->left, 1);
  EXPECT_FALSE(r.zone->Active());
}

TEST(CameraEvent, WithoutRestoreFlagsAnyExitEndsTheEventUnrestored) {
  ZoneRig r;
  r.enter(r.heroBody);
  // With no restore flag set, even the unmarked walker ends the event, and OffZone is not sent.
  r.leave(r.walker);
  EXPECT_FALSE(r.zone->Active());
  EXPECT_EQ(r.receiver->left, 0);
  r.enter(r.friendBody);  // idle again: starts anew
  EXPECT_EQ(r.receiver->entered, 2);
}

TEST(CameraEvent, AnyObjectEnteringRestartsTheRestoreTimeout) {
  ZoneRig r;
  r.zone->RestoreOnTimeout = true;
  r.zone->RestoreTimeout = 3;
  r.enter(r.heroBody);
  r.world.seconds(2);
  // The walker could not start the event, yet it restarts the countdown at 2 s. At 4.5 s the first
  // 3 s limit has long passed, but only 2.5 s of the new one, so nothing is restored. One more
  // second makes 3.5 s and the restore fires.
  r.enter(r.walker);
  r.world.seconds(2.5f);
  EXPECT_EQ(r.receiver->left, 0);
  r.leave(r.heroBody);  // a plain exit does not restore a timed event
  EXPECT_EQ(r.receiver->left, 0);
  r.world.seconds(1);
  EXPECT_EQ(r.receiver->left, 1);
  EXPECT_FALSE(r.zone->Active());
}

// Distance goes from 2 to 6 over 0.5 s. Fifteen frames of 1/60 s are half of that, which gives 4,
// and fifteen more reach 6.
TEST(CameraEvent, SmoothRangeChangeReachesItsTargetAndBlendsBack) {
  ZoneRig r;
  r.zone->Type = EventType::ConfigParam;
  r.zone->ConfigParamValueType = ConfigValue::Range;
  r.zone->StringParam0 = "Distance";
  r.zone->ConfigParamFloat = 6;
  r.zone->SmoothFloatParams = true;
  r.zone->SmoothTimeout = 0.5f;
  r.zone->RestoreOnExit = true;
  r.enter(r.heroBody);
  r.world.frames(15, 1.0f / 60);  // a quarter of a second
  EXPECT_NEAR(r.distance(), 4, 0.1f);
  r.world.frames(15, 1.0f / 60);
  EXPECT_NEAR(r.distance(), 6, 1e-4f);
  r.leave(r.heroBody);
  // The way back is blended too. 33 frames are 0.55 s, a little over the 0.5 s needed, so the
  // blend has both arrived and been removed from the running ones.
  r.world.frames(33, 1.0f / 60);
  EXPECT_NEAR(r.distance(), 2, 1e-4f);
  EXPECT_EQ(r.zone->RunningBlends(), 0u);
}

// Each case pairs a setter for the new value with a test that the value has arrived. String and
// Selection take their new value from StringParam1, while StringParam0 holds the key for every
// kind.
TEST(CameraEvent, ImmediateChangesOfEachKindAreUndoneOnExit) {
  struct Case {
    ConfigValue kind;
    const char* key;
    void (*set)(CameraEvent&);
    bool (*changed)(const Config&);
  } cases[] = {
      {ConfigValue::Bool, "Collision", [](CameraEvent& z) { z.ConfigParamBool = false; },
       [](const Config& c) { return !c.GetBool("Default", "Collision"); }},
      {ConfigValue::Vector2, "DeadZone", [](CameraEvent& z) { z.ConfigParamVector2 = {1, 2}; },
       [](const Config& c) { return c.GetVector2("Default", "DeadZone") == vg::Vec2{1, 2}; }},
      {ConfigValue::Vector3, "TargetOffset", [](CameraEvent& z) { z.ConfigParamVector3 = {0, 3, 0}; },
       [](const Config& c) { return c.GetVector3("Default", "TargetOffset") == vg::Vec3{0, 3, 0}; }},
      {ConfigValue::String, "Tag", [](CameraEvent& z) { z.StringParam1 = "Car"; },
       [](const Config& c) { return c.GetString("Default", "Tag") == "Car"; }},
      {ConfigValue::Selection, "Algorithm", [](CameraEvent& z) { z.StringParam1 = "Spherical"; },
       [](const Config& c) { return c.GetSelection("Default", "Algorithm") == "Spherical"; }},
  };
  for (const Case& c : cases) {
    ZoneRig r;
    r.zone->Type = EventType::ConfigParam;
    r.zone->ConfigParamValueType = c.kind;
    r.zone->StringParam0 = c.key;
    r.zone->RestoreOnExit = true;
    // Runs after the rig's constructor, which put OffZone into StringParam1; the String and
    // Selection cases have to replace that.
    c.set(*r.zone);
    r.enter(r.heroBody);
    EXPECT_TRUE(c.changed(*r.config)) << c.key;
    r.leave(r.heroBody);
    EXPECT_FALSE(c.changed(*r.config)) << c.key;
  }
}

// The event still starts and ends as usual when the mode has no configuration; it changes nothing
// and logs no error.
TEST(CameraEvent, ConfigParamWithoutConfigurationSkipsSilently) {
  ZoneRig r(false);
  r.zone->Type = EventType::ConfigParam;
  r.zone->ConfigParamValueType = ConfigValue::Range;
  r.zone->StringParam0 = "Distance";
  r.zone->RestoreOnExit = true;
  r.enter(r.heroBody);
  r.world.frames(2);
  r.leave(r.heroBody);
  EXPECT_FALSE(r.zone->Active());
  EXPECT_EQ(r.world.log().count(vg::LogLevel::Error), 0);
}

TEST(CameraEvent, ConfigModeSwitchesAndSwitchesBack) {
  struct Case {
    const char* named;
    // The set expected while the zone is active. An unknown name such as Missing leaves Default
    // current instead of failing.
    const char* during;
  } cases[] = {{"Aim", "Aim"}, {"Default", "Default"}, {"Missing", "Default"}};
  for (const Case& c : cases) {
    ZoneRig r;
    r.zone->Type = EventType::ConfigMode;
    r.zone->StringParam0 = c.named;
    r.zone->RestoreOnExit = true;
    r.enter(r.heroBody);
    EXPECT_EQ(r.config->GetCurrentMode(), c.during) << c.named;
    r.leave(r.heroBody);
    EXPECT_EQ(r.config->GetCurrentMode(), "Default") << c.named;
  }
}

TEST(CameraEvent, EffectZonePlaysItsShake) {
  ZoneRig r;
  auto* effects = r.world.add<Game::Character::CameraEffects::EffectManager>("Effects");
  r.zone->Type = EventType::Effect;
  r.zone->CameraEffect = Game::Character::CameraEffects::Type::Earthquake;
  r.enter(r.heroBody);
  // The shake is looked up on the effect manager's own object, and it must exist and be playing as
  // soon as the hero has entered.
  auto* quake = effects->object().getComponent<Game::Character::CameraEffects::Earthquake>();
  ASSERT_NE(quake, nullptr);
  EXPECT_TRUE(quake->Playing());
}

TEST(CameraEvent, LookAtZoneResetsTheRememberedModesConfiguration) {
  ZoneRig r;
  r.zone->Type = EventType::LookAt;
  r.zone->LookAtTo = true;
  r.zone->LookAtToObject = r.hero;
  r.zone->RestoreConfiguration = true;
  r.zone->RestoreConfigurationName = "Aim";
  r.zone->RestoreOnExit = true;
  r.enter(r.heroBody);
  r.leave(r.heroBody);
  // Aim is written to the mode's DefaultConfiguration field, so the check looks there and not at
  // the set now current.
  EXPECT_EQ(r.mode->DefaultConfiguration, "Aim");
}

}  // namespace
