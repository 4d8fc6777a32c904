/*
 * Checks how a driven car shifts, brakes, limits its speed, sounds its engine and hands its
 * controller back to the pool. Tests usually start from a headless world with one car already
 * driven by nobody, then set gear, speed or body velocity by hand and run a single controller
 * step, so the result does not depend on a long simulation. Table tests build a fresh world per
 * row, which keeps timers and torques of one row out of the next. The exit tests let world time
 * pass instead, because an animated exit finishes on a timer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleWorld.h"
#include "engine/input/Input.h"
#include "engine/physics/WheelCollider.h"

using namespace vehicle_test;

namespace {

// Owns the world that the two raw pointers look into, so they are good only as long as this object
// lives. The controller is fetched after Drive, since a car that is not driven has none.
struct Driven {
  VehicleWorld w;
  DrivableCar* car = nullptr;
  CarController* c = nullptr;
  explicit Driven(CarRecipe recipe = {}) {
    car = w.spawn(recipe);
    car->Drive(nullptr);
    c = w.controllerOf(car);
  }
  // Takes km/h and sets m/s: 36 becomes 10 along z, and a negative value rolls the car backward.
  // Call it after settle(), whose steps would change the speed again.
  void rollAt(float kmh) { car->MainRigidbody()->setVelocity({0, 0, kmh / 3.6f}); }
  // Wheels touch the road after the body settled on them.
  void settle() { w.world.fixedSteps(40); }
};

}  // namespace

TEST(CarController, GearTableFromTheTopSpeed) {
  Driven d;
  ASSERT_NE(d.c, nullptr);
  // With a top speed of 100 the step between gears is 100 * 0.7 / 5 = 14, and the shift timeout is
  // 100 / 84, about 1.19. Reverse gets half the top speed, 50.
  EXPECT_NEAR(d.c->SpeedToNextGear(), 100.0f * 0.7f / 5.0f, 1e-4f);
  EXPECT_NEAR(d.c->ShiftGearTimeOut(), 100.0f / (14.0f * 6.0f), 1e-4f);
  EXPECT_NEAR(d.c->CalcMaxSpeed(true), 50.0f, 1e-4f);
}

TEST(CarController, GearsShiftByThresholdAndTimeout) {
  struct Case {
    const char* what;
    int gear;
    float timer, speed, throttle;
    int expectedGear;
    // Speeds sit close to multiples of the 14 step: 15 leaves neutral while 13 does not, and 43 is
    // just past 3 * 14 = 42, so third goes to fourth.
    float effectAfter;  // < 0: not checked
  } cases[] = {
      {"up from neutral past the first threshold", 0, 0, 15, 1, 1, 0.5f},
      {"not past the threshold", 0, 0, 13, 1, 0, -1},
      {"timer still running", 1, 0.5f, 40, 1, 1, -1},
      {"up from third", 3, 0, 43, 1, 4, 0.5f},
      {"down when well below", 4, 0, 20, 1, 3, -1},
      {"throttle too light", 2, 0, 40, 0.1f, 2, -1},
      {"standing", 3, 0, 0.05f, 1, 3, -1},
      {"rolling back resets", 3, 0, -2, 1, 0, -1},
      {"sixth is the last", 6, 0, 99, 1, 6, -1},
  };
  for (const Case& k : cases) {
    Driven d;
    // The gear effect starts at 0.2, below the 0.5 checked later, so a value of 0.5 or more shows
    // that the shift itself set it.
    d.c->SetGearState(k.gear, 0.2f, k.timer);
    d.c->SetSpeedForTest(k.speed);
    d.c->ShiftGears(k.throttle);
    EXPECT_EQ(d.c->CurrentGear(), k.expectedGear) << k.what;
    // A fresh gear pulls with half force, a little more after this step's recovery.
    if (k.effectAfter >= 0) {
      EXPECT_GE(d.c->GearEffect(), k.effectAfter) << k.what;
      EXPECT_LT(d.c->GearEffect(), k.effectAfter + 0.05f) << k.what;
    }
  }
}

TEST(CarController, ReverseWhileRollingBrakesWithLightsAndSound) {
  struct Case {
    const char* what;
    float kmh, throttle;
    // Braking means throttle against the rolling direction. The sound also needs speed: 8 km/h
    // brakes silently, while 20 km/h is heard in either direction. From standstill, reverse is
    // plain driving and lights nothing.
    bool braking, sound;
  } cases[] = {
      {"forward, throttle", 40, 1, false, false},
      {"forward, reverse pressed", 40, -1, true, true},
      {"slow, reverse pressed", 8, -1, true, false},
      {"backward, forward pressed", -20, 1, true, true},
      {"standing, reverse", 0, -1, false, false},
  };
  for (const Case& k : cases) {
    Driven d;
    // The wheels must be on the road first, because a car in the air brakes without the sound.
    d.settle();
    d.rollAt(k.kmh);
    d.c->DriveStep(k.throttle, 0);
    EXPECT_EQ(d.c->IsBraking(), k.braking) << k.what;
    auto* part = dynamic_cast<CarSpecific*>(d.c->Specific());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Taillights[0]->activeSelf(), k.braking) << k.what;
    EXPECT_EQ(d.c->BrakeSoundOn(), k.sound) << k.what;
    for (vg::WheelCollider* wc : d.c->WheelColliders()) {
      // Braking has to replace the motor torque, not work against it; when not braking, no brake
      // torque may be left to drag on the wheels.
      if (k.braking) {
        EXPECT_EQ(wc->motorTorque, 0.0f) << k.what;
        EXPECT_EQ(wc->brakeTorque, CarController::DrivingBrakeTorque) << k.what;
      } else {
        EXPECT_EQ(wc->brakeTorque, 0.0f) << k.what;
      }
    }
  }
}

TEST(CarController, TopSpeedStopsTheMotorAndReverseIsHalf) {
  struct Case {
    const char* what;
    float kmh, throttle;
    // The limits are 100 forward and 50 in reverse, so 101 and -51 lie just past them. The
    // released throttle at 101 is listed because torque left from before must be cleared there
    // too.
    bool pushes;
  } cases[] = {
      {"below top speed", 90, 1, true},
      {"at top speed", 101, 1, false},
      {"at top speed, throttle released", 101, 0, false},
      {"reverse below half", -40, -1, true},
      {"reverse past half", -51, -1, false},
  };
  for (const Case& k : cases) {
    Driven d;
    d.settle();
    // The last drive left torque on the wheels.
    for (vg::WheelCollider* wc : d.c->WheelColliders()) wc->motorTorque = 123.0f;
    d.rollAt(k.kmh);
    d.c->DriveStep(k.throttle, 0);
    for (vg::WheelCollider* wc : d.c->WheelColliders()) {
      if (k.pushes)
        EXPECT_NE(wc->motorTorque, 0.0f) << k.what;
      else
        EXPECT_EQ(wc->motorTorque, 0.0f) << k.what;
    }
  }
}

TEST(CarController, PitchInTheAirDriftsToHalfTheMaximum) {
  Driven d;
  // Body and transform are moved together so that physics and scene agree on the height. The one
  // fixed step then refreshes the wheel contacts that the assertion reads.
  d.car->MainRigidbody()->setPosition({0, 30, 0});
  d.car->transform().setPosition({0, 30, 0});
  d.w.world.fixedSteps(1);
  ASSERT_FALSE(d.c->AnyWheelGrounded());
  d.c->SetGearState(3, 1.0f, 1.0f);
  d.c->SetPitchForTest(1.6f, 60, false);
  // World time stands still in this loop, so the car does not fall while the pitch drifts from 1.6
  // to 1.0, half of the maximum of 2.
  for (int i = 0; i < 200; ++i) d.c->ProceedEnginePitchSound(1.0f);
  EXPECT_NEAR(d.c->EnginePitch(), 2.0f / 2.0f, 0.05f);
  // Braking in the air: no brake sound.
  d.rollAt(60);
  d.c->DriveStep(-1, 0);
  EXPECT_TRUE(d.c->IsBraking());
  EXPECT_FALSE(d.c->BrakeSoundOn());
}

TEST(CarController, WaterRestartsOnlyTheEngineItStopped) {
  Driven d;
  d.c->Drowning();
  EXPECT_FALSE(d.c->EngineEnabled());
  // Drowning has to be reported again to keep the engine off; one step without it brings the
  // engine back.
  d.w.world.fixedSteps(1);  // dry again
  EXPECT_TRUE(d.c->EngineEnabled());
  // The engine is already off when the water comes, so the water did not stop it and drying must
  // not start it. After that it takes an explicit EnableEngine.
  d.c->DisableEngine();  // a burning car
  d.c->Drowning();
  d.w.world.fixedSteps(1);
  EXPECT_FALSE(d.c->EngineEnabled());
  d.c->EnableEngine();
  EXPECT_TRUE(d.c->EngineEnabled());
}

TEST(CarController, ThePartsClipsStayWithThisController) {
  VehicleWorld w;
  DrivableCar* a = w.spawn();
  CarRecipe plain;
  plain.name = "PlainCar";
  plain.withPart = false;
  DrivableCar* b = w.spawn(plain, {10, 0.05f, 0});
  a->Drive(nullptr);
  b->Drive(nullptr);
  CarController* ca = w.controllerOf(a);
  CarController* cb = w.controllerOf(b);
  // The model part brings three engine clips of its own, which replace the two of the car's sound
  // set for this controller. The car without a part keeps the set's two.
  ASSERT_EQ(ca->Sounds().EngineSounds.size(), 3u);
  EXPECT_EQ(ca->Sounds().EngineSounds[0]->name().find("PartEngine0") != std::string::npos, true);
  ASSERT_EQ(cb->Sounds().EngineSounds.size(), 2u);
  EXPECT_NE(cb->Sounds().EngineSounds[0]->name().find("SetEngine0"), std::string::npos);
  // The car's own sound set must still hold its two names; writing the part's clips into it would
  // carry them over to later drives.
  EXPECT_EQ(a->SoundsPrefab.EngineSounds.size(), 2u);
  EXPECT_EQ(a->SoundsPrefab.EngineSounds[0], "SetEngine0");
}

TEST(CarController, ADoorExitReturnsWhatItStartedWithExactlyOnce) {
  VehicleWorld w;
  CarRecipe recipe;
  recipe.withAnimator = true;
  DrivableCar* car = w.spawn(recipe);
  car->Drive(nullptr);
  CarController* first = w.controllerOf(car);
  VehicleSpecific* firstPart = first->Specific();
  car->GetOut();
  EXPECT_TRUE(car->HasPendingExit());
  // With an animator the exit waits for the door, so the controller stays taken from the pool
  // although the hero is already out.
  EXPECT_TRUE(w.pool->IsTaken(&first->object()));
  // Back in before the door animation ends: a second controller with its own part.
  car->Drive(nullptr);
  CarController* second = w.controllerOf(car);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  VehicleSpecific* secondPart = second->Specific();
  // Outlasts the 2 s door animation, so the first exit completes here. It must return the first
  // controller and part and leave the second pair alone.
  w.world.seconds(2.2f);
  EXPECT_FALSE(w.pool->IsTaken(&first->object()));
  EXPECT_FALSE(w.pool->IsTaken(&firstPart->object()));
  EXPECT_TRUE(w.pool->IsTaken(&second->object()));
  EXPECT_TRUE(w.pool->IsTaken(&secondPart->object()));
  EXPECT_EQ(car->Controller(), second);
  EXPECT_FALSE(car->VehicleSubstrateColider->activeSelf());  // still driven: wheels stay on
  EXPECT_FALSE(car->HasPendingExit());
}

TEST(CarController, TheCarsPoolReturnCompletesAPendingExit) {
  VehicleWorld w;
  CarRecipe recipe;
  recipe.withAnimator = true;
  DrivableCar* car = w.spawn(recipe);
  car->Drive(nullptr);
  CarController* c = w.controllerOf(car);
  VehicleSpecific* part = c->Specific();
  car->GetOut();
  // Confirms that the exit is still waiting; otherwise the pool return below would have nothing to
  // complete.
  ASSERT_TRUE(c->HasDeferredDeInit());
  w.pool->ReturnToPool(&car->object());
  EXPECT_FALSE(w.pool->IsTaken(&c->object()));
  EXPECT_FALSE(w.pool->IsTaken(&part->object()));
  // The car is taken again and driven: the old timer must not touch the new drive.
  DrivableCar* again = w.spawn(recipe);
  again->Drive(nullptr);
  CarController* now = w.controllerOf(again);
  ASSERT_NE(now, nullptr);
  VehicleSpecific* nowPart = now->Specific();
  // Longer than the door animation, so a timer surviving from the first drive would have fired by
  // now and taken the new controller away.
  w.world.seconds(2.5f);
  EXPECT_TRUE(w.pool->IsTaken(&now->object()));
  EXPECT_TRUE(w.pool->IsTaken(&nowPart->object()));
  EXPECT_EQ(again->Controller(), now);
}

TEST(CarController, NoTopSpeedMeansNoDrivingAndNoNaN) {
  // A top speed of 0 makes the gear step 0 and the timeout 0 / 0, which is NaN; one such value
  // would spread into pitch, gear effect and torque.
  for (float top : {0.0f, -10.0f}) {
    CarRecipe recipe;
    recipe.name = top == 0 ? "ZeroCar" : "NegativeCar";
    recipe.maxSpeed = top;
    Driven d(recipe);
    ASSERT_NE(d.c, nullptr);
    EXPECT_TRUE(d.w.world.log().contains("does not drive"));
    d.settle();
    d.c->SetSpeedForTest(20);
    d.c->ShiftGears(1);
    d.c->DriveStep(1, 0);
    EXPECT_TRUE(std::isfinite(d.c->EnginePitch()));
    EXPECT_TRUE(std::isfinite(d.c->GearEffect()));
    for (vg::WheelCollider* wc : d.c->WheelColliders()) EXPECT_EQ(wc->motorTorque, 0.0f);
  }
}

TEST(CarController, NoSoundSetNoPartStillDrives) {
  CarRecipe recipe;
  recipe.name = "BareCar";
  recipe.withPart = false;
  recipe.setEngineClips = {};
  Driven d(recipe);
  d.settle();
  vg::Input::current().setAxisOverride("Vertical", 1.0f);
  d.w.world.fixedSteps(100);
  // The override sits on the shared input object, so it is cleared to keep the throttle from
  // staying pressed in later tests.
  vg::Input::current().clearAxisOverride("Vertical");
  EXPECT_GT(d.c->SpeedKmh(), 5.0f);
  EXPECT_TRUE(d.c->Sounds().EngineSounds.empty());
}

// A scripted throttle on the real loop: up through the gears, then the brakes.
TEST(CarController, ScriptedThrottleDrivesUpTheGearsAndBrakesToAStop) {
  VehicleWorld w;
  DrivableCar* car = w.spawn();
  w.world.fixedSteps(30);
  car->Drive(nullptr);
  CarController* c = w.controllerOf(car);
  ASSERT_NE(c, nullptr);
  const float startPitch = c->EnginePitch();
  vg::Input& in = vg::Input::current();
  in.setAxisOverride("Vertical", 1.0f);
  w.world.seconds(6.0f);
  const float kmh = car->Speed();
  EXPECT_GT(kmh, 40.0f);
  EXPECT_LT(kmh, 101.0f);
  EXPECT_GE(c->CurrentGear(), 3);
  EXPECT_GT(c->EnginePitch(), startPitch);
  EXPECT_GT(c->GearShiftSounds(), 1);
  // While the car still rolls forward, reverse throttle acts as the brake.
  in.setAxisOverride("Vertical", -1.0f);
  bool braked = false;
  for (int i = 0; i < 600 && !braked; ++i) {
    w.world.fixedSteps(1);
    if (i == 5) {
      EXPECT_TRUE(c->IsBraking());
    }
    // The loop ends as soon as the car is almost standing, because reverse held any longer would
    // start to drive it backward.
    braked = car->Speed() < 1.0f;
  }
  in.clearAxisOverride("Vertical");
  EXPECT_TRUE(braked);
  w.world.seconds(1.0f);
  // The absolute value also catches a car that creeps backward after the pedal is released.
  EXPECT_LT(std::fabs(car->Speed()), 2.0f);
}
