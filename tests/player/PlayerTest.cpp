/*
 * Drives a hero through simulated fixed steps and direct calls, then checks stamina, health,
 * camera set, move state and ragdoll. A test builds its own HeroWorld, sets held inputs or tuning
 * fields, advances the world if the behaviour needs time, and reads the result from the player, a
 * probe or a stub. Inputs stay held until released, so the order of Set, Release and stepping is
 * part of each scenario. The time scale, the sound volume and the registered interfaces are global
 * state, which is why tests put values back and unregister their stack-allocated stubs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "controls_camera/CameraManager.h"
#include "controls_camera/Config.h"
#include "controls_camera/CustomInput.h"
#include "controls_camera/EffectManager.h"
#include "controls_camera/InputManager.h"
#include "controls_camera/SprintShake.h"
#include "core/BaseSoundController.h"
#include "core/PoolManager.h"
#include "core/SoundManager.h"
#include "economy/StatsManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanRig.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"
#include "player/AnimationController.h"
#include "player/CharacterStatDisplay.h"
#include "player/IDangerIndicator.h"
#include "player/IPlayerDieManager.h"
#include "player/IPlayerInteractions.h"
#include "player/IPlayerRagdollSource.h"
#include "player/Player.h"
#include "player/SurfaceSensor.h"
#include "tests/player/HeroWorld.h"
#include "tests/player/TestWeapons.h"

namespace PlayerTests {
// Notes the stamina changes the hero shows.
class StaminaProbe : public CharacterStatDisplay {
  VG_TYPE(StaminaProbe)
 public:
  void UpdateDisplayValue() override {}
  // A spend arrives as a negative amount, so the sprint test expects minus the full cost here.
  void OnChanged(float amount) override { changes.push_back(amount); }
  std::vector<float> changes;
};
// The assembly's hidden copy of the hero's ragdoll.
class PreparedRagdoll : public vg::Component, public IPlayerRagdollSource {
  VG_TYPE(PreparedRagdoll)
 public:
  vg::SceneObject* PlayerRagdoll() override { return ragdoll.get(); }
  vg::Ref<vg::SceneObject> ragdoll;
};
}  // namespace PlayerTests

void PlayerTests::PreparedRagdoll::describe(vg::TypeBuilder<PreparedRagdoll>&) {}
VG_REGISTER(PlayerTests::PreparedRagdoll, "Tests.PlayerPreparedRagdoll")

void PlayerTests::StaminaProbe::describe(vg::TypeBuilder<StaminaProbe>& b) {
  b.inherit<CharacterStatDisplay>();
}
VG_REGISTER(PlayerTests::StaminaProbe, "Tests.PlayerStaminaProbe")

namespace {

using Game::Character::CameraManager;
using Game::Character::Input::InputManager;
using Game::Character::Input::InputType;
using HumanTests::TestWeapons;
using PlayerTests::StaminaProbe;

using PlayerTests::HeroWorld;

TEST(Player, SprintWithStaminaJustBelowItsCostIsDroppedThatStep) {
  HeroWorld w;
  auto* probe = w.world.add<StaminaProbe>("StaminaBar");
  w.Stamina().StatDisplay = probe;
  w.Set(InputType::Move, vg::Vec2{0.0f, 1.0f});
  w.Set(InputType::Sprint, true);

  // Set directly before the single step, so a refill has no earlier step in which to close the
  // 0.01 gap.
  w.Stamina().Set(w.player->StaminaPerSprint - 0.01f);
  w.world.fixedSteps(1);
  EXPECT_FALSE(w.player->LastAnimationInput().sprint);
  EXPECT_FALSE(w.player->IsSprinting());
  // This has to be an ASSERT, because back() on an empty vector is undefined behaviour.
  ASSERT_FALSE(probe->changes.empty());  // the bar blinks as for a spend
  EXPECT_FLOAT_EQ(probe->changes.back(), -w.player->StaminaPerSprint);

  // Both inputs are still held, so the stamina level alone decides that this step sprints.
  w.Stamina().Set(w.player->StaminaPerSprint + 0.5f);
  w.world.fixedSteps(1);
  EXPECT_TRUE(w.player->LastAnimationInput().sprint);
}

TEST(Player, SprintingSpendsStaminaRunsForwardAndShakesTheCamera) {
  HeroWorld w;
  // A weak, slanted stick shows that sprinting overrides the forward part: y goes in as 0.2 and is
  // expected as 1.0.
  w.Set(InputType::Move, vg::Vec2{0.3f, 0.2f});
  w.Set(InputType::Sprint, true);
  const float before = w.Stamina().Current;
  w.world.seconds(2.0f);
  EXPECT_TRUE(w.player->IsSprinting());
  EXPECT_FLOAT_EQ(w.player->CurrentInputs().moveInput.y, 1.0f);
  EXPECT_LT(w.Stamina().Current, before);
  // StaminaPerSprint is a rate per second, so two seconds may cost at most twice that; the extra
  // 0.01 absorbs the rounding of many small steps.
  EXPECT_GT(w.Stamina().Current, before - 2.0f * w.player->StaminaPerSprint - 0.01f);
  EXPECT_EQ(w.CameraSet(), "Sprint");
  // Nothing here starts the effect, so Create has to hand back the very instance the player is
  // shaking, not a fresh one.
  auto* shake = Game::Character::CameraEffects::EffectManager::Instance()
                    ->Create<Game::Character::CameraEffects::SprintShake>();
  EXPECT_TRUE(shake->Playing());

  w.Release(InputType::Sprint);
  // Sprint and stick are both let go, so the hero must fall back to Default, and the camera set
  // and the shake must follow.
  w.Set(InputType::Move, vg::Vec2{0.0f, 0.0f});
  w.world.fixedSteps(2);
  EXPECT_EQ(w.player->CurrentMoveState(), Player::MoveState::Default);
  EXPECT_EQ(w.CameraSet(), "Default");
  EXPECT_FALSE(shake->Playing());
}

TEST(Player, CrouchSelectsItsCameraSet) {
  HeroWorld w;
  w.Set(InputType::Crouch, true);
  w.world.fixedSteps(2);
  EXPECT_EQ(w.player->CurrentMoveState(), Player::MoveState::Crouch);
  EXPECT_TRUE(w.player->LastAnimationInput().crouch);
  EXPECT_EQ(w.CameraSet(), "Crouch");
}

TEST(Player, FallDamageGrowsWithTheSquareOfTheSpeedOverTheThreshold) {
  struct Case {
    float timeScale, speed;
    float damagePerKg;  // damage / mass
  };
  // At normal speed the threshold is 10: 12 m/s exceeds it by 2, and 2 squared over 75 gives 4/75
  // per kilogram. Slow motion raises only the speed at which damage begins. At scale 0.5 a fall of
  // 19 is free, but 21 passes the gate of 20 and its excess is still measured from 10, so 11
  // squared gives 121/75.
  const Case cases[] = {
      {1.0f, 12.0f, 4.0f / 75.0f},
      {1.0f, 9.0f, 0.0f},
      {0.5f, 19.0f, 0.0f},  // slow motion doubles the threshold to 20
      {0.5f, 21.0f, 121.0f / 75.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale << ", " << c.speed << " m/s");
    HeroWorld w;
    vg::Time::setTimeScale(c.timeScale);
    const float before = w.player->Health.Current;
    // The impact is reported directly and no step runs, so regeneration cannot blur the health
    // difference.
    w.player->OnFallImpact({0.0f, -c.speed, 0.0f});
    EXPECT_NEAR(before - w.player->Health.Current, c.damagePerKg * w.body->mass, 1e-3f);
    // Damage and knockdown go together here: a fall that costs nothing leaves the hero standing.
    EXPECT_EQ(w.KnockedDown(), c.damagePerKg > 0.0f);
    // The time scale is global, so it goes back to 1 before the next case builds its world. The
    // checks above are EXPECTs, which lets a failing case still reach this line.
    vg::Time::setTimeScale(1.0f);
  }
}

TEST(Player, ACollisionInvulnerableHeroTakesTheFallStanding) {
  HeroWorld w;
  // The flag holds back the ragdoll but not the damage. 15 m/s is 5 over the threshold, so health
  // must still drop.
  w.player->SetRDCollInvul(true);
  w.player->OnFallImpact({0.0f, -15.0f, 0.0f});
  EXPECT_LT(w.player->Health.Current, w.player->Health.Max);
  EXPECT_FALSE(w.KnockedDown());
}

TEST(Player, WalkByDefaultHalvesTheSpeedUnlessWalkIsHeld) {
  struct Case {
    bool walkByDefault, walkHeld;
    float length;
  };
  // Holding Walk inverts the default, so the speed is halved exactly when the two flags differ;
  // with both set the hero moves at full length again.
  for (const Case& c : {Case{false, false, 1.0f}, Case{false, true, 0.5f}, Case{true, false, 0.5f},
                        Case{true, true, 1.0f}}) {
    HeroWorld w;
    w.player->WalkByDefault = c.walkByDefault;
    w.Set(InputType::Move, vg::Vec2{0.0f, 1.0f});
    w.Set(InputType::Walk, c.walkHeld);
    w.world.fixedSteps(1);
    EXPECT_NEAR(w.player->MoveVector().length(), c.length, 1e-4f)
        << c.walkByDefault << " " << c.walkHeld;
    EXPECT_NEAR(w.player->MoveVector().y, 0.0f, 1e-5f);  // flattened on the ground
  }
}

TEST(Player, AimingWhileSwimmingNeverFires) {
  // The tests that count weapon attacks build the world with true as its first argument.
  HeroWorld w(true);
  w.Water(3.0f);
  w.world.seconds(0.5f);
  // On dry ground the checks below would prove nothing about swimming, so the test stops here if
  // the hero is not in the water.
  ASSERT_TRUE(w.player->IsSwiming);
  w.Set(InputType::Aim, true);
  w.Set(InputType::Fire, true);
  w.world.seconds(1.0f);
  // The weapon's own count and the input handed to the animation are both checked, so an attack
  // blocked in only one place is noticed.
  EXPECT_EQ(w.weapons->attacks, 0);
  EXPECT_FALSE(w.player->LastAnimationInput().AttackState.CanAttack);
  EXPECT_FALSE(w.player->LastAnimationInput().AttackState.Aim);
}

TEST(Player, FiringOnTheGroundAttacks) {
  HeroWorld w(true);
  w.Set(InputType::Fire, true);
  w.world.fixedSteps(5);
  EXPECT_GT(w.weapons->attacks, 0);
  // Only Fire was pressed, so firing has to raise the aim by itself.
  EXPECT_TRUE(w.player->LastAnimationInput().AttackState.Aim);
}

TEST(Player, SwimmingSpendsStaminaAndDrownsOnlyWithoutIt) {
  HeroWorld w;
  w.player->Health.RegenPerSecond = 0.0f;  // drowning alone
  w.Water(3.0f);
  w.world.seconds(0.5f);
  ASSERT_TRUE(w.player->IsSwiming);
  // These baselines are taken after the hero has settled into swimming, so the half second before
  // them does not count towards the cost.
  const float health = w.player->Health.Current;
  const float stamina = w.Stamina().Current;
  w.world.seconds(1.0f);
  EXPECT_FALSE(w.player->IsDrowning);
  EXPECT_FLOAT_EQ(w.player->Health.Current, health);
  // StaminaPerSwim is a cost per second, and exactly one second has passed since the baseline.
  EXPECT_NEAR(stamina - w.Stamina().Current, w.player->StaminaPerSwim, 0.05f);

  w.Stamina().Set(0.0f);
  w.world.seconds(1.0f);
  EXPECT_TRUE(w.player->IsDrowning);
  // The first second left health unchanged, so the old baseline still fits and the whole loss
  // belongs to one second of drowning.
  EXPECT_NEAR(health - w.player->Health.Current, w.player->DamagePerDrow, 0.5f);
}

TEST(Player, LooseSmallPropsNeverKnockTheHeroDown) {
  HeroWorld w;
  auto* prop = w.world.create("Crate");
  // The layer is what spares the hero: the second call repeats the same 40 m/s contact without
  // this object and does knock him down.
  prop->setLayer(vg::layers::nameToLayer("SmallDynamic"));
  vg::Collision c;
  c.object = prop;
  c.relativeVelocity = {40.0f, 0.0f, 0.0f};
  vg::ContactPoint p;
  p.normal = {1.0f, 0.0f, 0.0f};
  c.contacts.push_back(p);
  // The callback is called by hand, so no physics step is needed. The harmless hit goes first,
  // because the second one leaves the hero in a ragdoll.
  w.player->onCollisionEnter(c);
  EXPECT_FALSE(w.KnockedDown());
  c.object = nullptr;  // the same hit from something else
  w.player->onCollisionEnter(c);
  EXPECT_TRUE(w.KnockedDown());
  EXPECT_EQ(w.CameraSet(), "Ragdoll");
  // The camera has to follow the ragdoll's hips, since the visible body is now the ragdoll.
  EXPECT_EQ(CameraManager::Instance()->CameraTarget.get(), w.player->GetRagdollHips());
}

TEST(Player, FlyTogglesAtMostOnceInThreeTenthsAndHoldsOtherStatesMeanwhile) {
  HeroWorld w;
  w.anim->UseSuperFly = true;
  w.Set(InputType::Fly, true);
  w.world.fixedSteps(1);
  EXPECT_TRUE(w.player->IsFlying());
  // Still held: no second toggle, and crouching waits for the release.
  w.Set(InputType::Crouch, true);
  w.world.fixedSteps(4);
  EXPECT_TRUE(w.player->IsFlying());
  // The crouch is held back, not lost: the same held input takes effect after Fly is released.
  EXPECT_NE(w.player->CurrentMoveState(), Player::MoveState::Crouch);
  w.Release(InputType::Fly);
  w.world.fixedSteps(2);
  EXPECT_EQ(w.player->CurrentMoveState(), Player::MoveState::Crouch);
  w.Release(InputType::Crouch);
  w.Set(InputType::Fly, true);
  w.world.fixedSteps(1);
  EXPECT_TRUE(w.player->IsFlying()) << "the second press came too soon";
  // Fly is still held from the early press, so once the three tenths are over that same press ends
  // the flight.
  w.world.fixedSteps(15);
  EXPECT_FALSE(w.player->IsFlying());
}

TEST(Player, StatsGiveHealthRegenerationAndDefence) {
  HeroWorld w;
  StatsManager& stats = *w.player->Stats();
  const float health = stats.GetPlayerStat(StatsList::Health);
  // A zero stat would let the comparisons below pass on untouched fields, so a positive value is
  // required first.
  ASSERT_GT(health, 0.0f);
  EXPECT_FLOAT_EQ(w.player->Health.Max, health);
  EXPECT_FLOAT_EQ(w.player->Health.Current, health);
  EXPECT_FLOAT_EQ(w.player->Health.RegenPerSecond,
                  stats.GetPlayerStat(StatsList::HealthRegeneration));
  EXPECT_FLOAT_EQ(w.player->Defence.GetValue(DamageType::Bullet),
                  stats.GetPlayerStat(StatsList::BulletsDefence));
  w.player->Health.Set(10.0f);
  w.player->UpdateStats(false);  // an upgrade keeps the wounds
  EXPECT_FLOAT_EQ(w.player->Health.Current, 10.0f);
  // With true the current health is refilled to the maximum as well, which is the path for a fresh
  // hero, not an upgraded one.
  w.player->UpdateStats(true);
  EXPECT_FLOAT_EQ(w.player->Health.Current, health);
}

// Keeps the last warning text and counts the hides, so a test can tell "never shown" from "shown
// and hidden".
class Danger : public IDangerIndicator {
 public:
  std::string shown;
  int hides = 0;
  void Show(const std::string& message) override { shown = message; }
  void Hide() override { ++hides; }
};

TEST(Player, FlyingAboveTheHeightLimitHurtsAndWarns) {
  HeroWorld w;
  Danger danger;
  IDangerIndicator::Register(&danger);
  w.player->Health.RegenPerSecond = 0.0f;
  w.anim->UseSuperFly = true;
  w.anim->MaxHigh = -1.0f;  // the hero stands above it
  w.world.fixedSteps(1);
  // The hero is already above the limit but stands on the ground, so the indicator is hidden:
  // height matters only in flight.
  EXPECT_GT(danger.hides, 0);
  EXPECT_TRUE(danger.shown.empty());
  w.Set(InputType::Fly, true);
  w.world.fixedSteps(1);
  // Fly is released so that a held button cannot toggle the flight off during the measured steps.
  w.Release(InputType::Fly);
  ASSERT_TRUE(w.player->IsFlying());
  // Read after the step that started the flight, so exactly the ten steps that follow are
  // measured.
  const float before = w.player->Health.Current;
  w.world.fixedSteps(10);
  // The indicator is a local object registered by address, so it is taken out before the test
  // ends.
  IDangerIndicator::Unregister(&danger);
  // The escape is the Cyrillic capital Es, which looks like a Latin C. The comparison is by bytes,
  // so typing a plain C here would make it fail.
  EXPECT_EQ(danger.shown, "You are too hight. \u0421ome down!");
  // Each step takes OverHighDamagePerTic times the step length, so despite its name the field acts
  // as damage per second.
  EXPECT_NEAR(before - w.player->Health.Current,
              10.0f * w.anim->OverHighDamagePerTic * vg::Time::fixedDeltaTime(), 1e-3f);
}

// A death on foot adds 1 and one in a vehicle adds 100, so a total of 1 proves both a single call
// and the on-foot case. Giving no specific ragdoll makes the player fall back on another one.
class DieManager : public IPlayerDieManager {
 public:
  int died = 0;
  vg::SceneObject* GetSpecificRagdoll(DamageType) override { return nullptr; }
  void PlayerDied(Player&, bool inVehicle) override { died += inVehicle ? 100 : 1; }
};

TEST(Player, DeathLeavesAFinalRagdollUnderTheDeadCamera) {
  HeroWorld w;
  DieManager dieManager;
  IPlayerDieManager::Register(&dieManager);
  // The damage is far above the hero's health. No step follows, so death, ragdoll and camera all
  // have to be settled inside this call.
  w.player->OnHit(DamageType::Bullet, nullptr, 10000.0f, vg::Vec3::zero(), vg::Vec3::zero(), 0.0f);
  IPlayerDieManager::Unregister(&dieManager);
  EXPECT_TRUE(w.player->Dead);
  EXPECT_EQ(dieManager.died, 1);
  EXPECT_TRUE(w.KnockedDown());
  auto* mode = CameraManager::Instance()->GetCurrentCameraMode();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->Type(), Game::Character::Modes::Type::Dead);
}

// Offers a vehicle that is present and allowed, leaving its position and speed to the test. The
// counters tell a started get-in from a cancelled walk.
class Interactions : public IPlayerInteractions {
 public:
  vg::Vec3 vehicle{5.0f, 0.0f, 0.0f};
  float speed = 0.0f;
  int started = 0, obstaclesRemoved = 0;
  bool IsInVehicle() const override { return false; }
  bool HasTargetVehicle() const override { return true; }
  vg::Vec3 TargetVehiclePosition() const override { return vehicle; }
  float TargetVehicleSpeed() const override { return speed; }
  bool InteractionAllowed() const override { return true; }
  bool IsDoorBlocked(uint32_t) const override { return false; }
  void InteractionWithVehicle() override { ++started; }
  void RemoveObstacles() override { ++obstaclesRemoved; }
  HitEntity* DriverStatus() override { return nullptr; }
  void InstantExitVehicle(bool) override {}
};

TEST(Player, WalkingToAVehicleEndsOnStickInputDistanceOrTimeout) {
  // This hero has a NavMeshAgent; the default HeroWorld logs that it cannot find one.
  HeroWorld w(false, true);
  Interactions vehicle;
  IPlayerInteractions::Register(&vehicle);
  auto* door = w.world.create("Door");
  door->transform().setPosition({4.0f, 0.0f, 0.0f});
  w.player->CarToMove = door;

  // Stuck on the way: after 10 s the get-in starts anyway.
  w.player->MoveToCar = true;
  // 9.5 s and then 1 s more put the checks on both sides of the 10 s limit.
  w.world.seconds(9.5f);
  EXPECT_TRUE(w.player->MoveToCar);
  // The agent is enabled only for the walk and has to be off again once the walk ends.
  EXPECT_TRUE(w.hero->getComponent<vg::NavMeshAgent>()->enabled());
  w.world.seconds(1.0f);
  EXPECT_FALSE(w.player->MoveToCar);
  EXPECT_EQ(vehicle.started, 1);
  EXPECT_FALSE(w.hero->getComponent<vg::NavMeshAgent>()->enabled());

  // A vehicle driving off faster than 7 keeps restarting the wait.
  vehicle.speed = 8.0f;
  w.player->MoveToCar = true;
  // 11 s is past the normal limit, so the walk can only still be going if the wait was restarted.
  w.world.seconds(11.0f);
  EXPECT_TRUE(w.player->MoveToCar);
  // This 1 is left from the timeout above; the walk behind the fast vehicle has added nothing.
  EXPECT_EQ(vehicle.started, 1);

  // Moving the stick cancels the walk at once: obstacles are removed, but no get-in starts.
  w.Set(InputType::Move, vg::Vec2{0.5f, 0.0f});
  w.world.fixedSteps(1);
  EXPECT_FALSE(w.player->MoveToCar);
  EXPECT_EQ(vehicle.obstaclesRemoved, 1);

  // A stick still held would cancel the next walk too and hide the distance check.
  w.Release(InputType::Move);
  // The vehicle is now 20 away instead of 5, so one step is enough to give up.
  vehicle.vehicle = {20.0f, 0.0f, 0.0f};
  w.player->MoveToCar = true;
  w.world.fixedSteps(1);
  EXPECT_FALSE(w.player->MoveToCar);
  IPlayerInteractions::Unregister(&vehicle);
  EXPECT_EQ(vehicle.started, 1);
}

TEST(Player, WithoutAnAgentTheHeroNeverWalksToAVehicle) {
  HeroWorld w;
  EXPECT_TRUE(w.world.log().contains("Can't find agent"));
  Interactions vehicle;
  IPlayerInteractions::Register(&vehicle);
  w.player->CarToMove = w.world.create("Door");
  w.player->MoveToCar = true;
  // One step is enough to drop the request, so no timeout is waited for.
  w.world.fixedSteps(1);
  IPlayerInteractions::Unregister(&vehicle);
  EXPECT_FALSE(w.player->MoveToCar);
}

TEST(Player, AKnockedDownHeroLiesInItsPreparedRagdoll) {
  HeroWorld w;
  auto* source = w.world.add<PlayerTests::PreparedRagdoll>("PlayerManager");
  source->ragdoll = w.world.engine().instantiate(*w.world.engine().templates().get("TestRagdoll"));
  // Hidden first, so that being active later can only come from the knockdown.
  source->ragdoll->setActive(false);
  w.player->ReplaceOnRagdoll(true, false);
  ASSERT_TRUE(w.KnockedDown());
  // The same object must be used, not a copy of it.
  EXPECT_EQ(w.player->CurrentRagdoll(), source->ragdoll.get());
  EXPECT_TRUE(source->ragdoll->activeSelf());
  w.player->ClearCurrentRagdoll();
  EXPECT_FALSE(source->ragdoll->activeSelf());  // hidden again, never pooled
  EXPECT_TRUE(source->ragdoll.get() != nullptr);
}

TEST(Player, JumpChargesStaminaAndDelaysItsRefill) {
  HeroWorld w;
  const float before = w.Stamina().Current;
  // The event is raised by hand and no step runs, so neither refill nor countdown has begun and
  // both values can be compared exactly.
  w.anim->JumpEvent.invoke();
  EXPECT_FLOAT_EQ(w.Stamina().Current, before - w.player->StaminaPerJump);
  EXPECT_FLOAT_EQ(w.player->StaminaRefillDelay, Player::StaminaRefillDelayTimeout);
}

}  // namespace

TEST(Player, LeavingFlightPutsTheFootstepsBackAtTheStoredSoundVolume) {
  HeroWorld w;
  SoundManager::instance().SetSoundValue(0.5f);
  auto* controller = w.hero->addComponent<BaseSoundController>();
  controller->VolumeEffect = 0.6f;
  controller->IsInGameSound = true;
  // The test adds no audio source itself, so it checks that one is there before reading its
  // volume.
  auto* source = w.hero->getComponent<vg::AudioSource>();
  ASSERT_NE(source, nullptr);
  w.anim->UseSuperFly = true;
  w.Set(InputType::Fly, true);
  w.world.fixedSteps(1);
  ASSERT_TRUE(w.player->IsFlying());
  w.world.fixedSteps(2);
  w.Release(InputType::Fly);
  // Twenty steps let the three tenths between toggles run out; otherwise the next press would be
  // ignored and the hero would stay in the air.
  w.world.fixedSteps(20);
  w.Set(InputType::Fly, true);
  w.world.fixedSteps(1);
  w.Release(InputType::Fly);
  w.world.fixedSteps(3);
  ASSERT_FALSE(w.player->IsFlying());
  // The stored volume 0.5 times the controller's 0.6 gives 0.3.
  EXPECT_NEAR(source->volume, 0.3f, 1e-4f) << "the flight's reset ignored the stored volume";
  // The sound manager outlives this test, so full volume is put back for the others.
  SoundManager::instance().SetSoundValue(1.0f);
}
