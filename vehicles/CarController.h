/*
 * Declares the tuning constants, the hooks and the state of a driven car. Init and DeInit bracket
 * a drive, and in between each physics step refreshes speed and isBraking first, because the
 * virtual brake, gear and pitch hooks read them from the fields rather than as arguments. Gear,
 * pitch and brake state carries over from step to step, and Init leaves currGear, gearEffect and
 * averageSpeed as they were.
 */
#pragma once
// Drives an ordinary car on its wheel colliders: six gears that shape the
// pulling force, engine pitch and shift clicks, brakes with tail lights and a
// brake sound, scratch sparks, a top speed and roll stabilisation.
#include <functional>
#include <vector>

#include "engine/core/TemplateRef.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleSound.h"

class IVehicleStatus;
namespace vg {
class WheelCollider;
}

namespace Game::Vehicle {

class CarSpecific;

class CarController : public VehicleController {
  VG_TYPE(CarController)
 public:
  static constexpr const char* SteerAxeName = "Horizontal";
  static constexpr const char* ThrottleAxeName = "Vertical";
  static constexpr float SteerMaxAngle = 30.0f;
  static constexpr float EngineTorque = 30000.0f;
  static constexpr float PullForce = 800000.0f;
  static constexpr float RotateForce = 1000.0f;
  static constexpr float StabilizationForce = 3000000.0f;
  static constexpr float IdleEnginePitch = 0.3f;
  static constexpr int GearsCount = 6;
  static constexpr float BrakeTorque = 100.0f;
  // Applied while the throttle opposes the motion; the much weaker BrakeTorque is for a car being
  // stopped, left or drowned.
  static constexpr float DrivingBrakeTorque = 800000.0f;
  // Lower bound on the cosine between the impact velocity and the surface, so hits steeper than
  // about 46 degrees give no sparks.
  static constexpr float normalizedImpactAngle = 0.7f;
  static constexpr float minScratchVelocity = 3.0f;
  // Share of the top speed kept for the last gear; the five steps below it split the other 70
  // percent evenly.
  static constexpr float lastGearOverallPercentage = 0.3f;
  static constexpr float StartPitch = 0.7f;
  static constexpr float relativeSpeedForStrongHit = 30.0f;
  static constexpr float ScratchLifetime = 1.0f;

  vg::TemplateRef ScratchParticles;

  void update() override;
  void fixedUpdate() override;

  void Init(DrivableVehicle& vehicle) override;
  void Animate(DrivableVehicle& vehicle) override;
  void DeInit(std::function<void()> callbackAfterDeInit) override;
  void CompleteDeInit() override;
  void StopVehicle(bool inMoment) override;
  void Drowning() override;
  bool EnabledToExit() override;
  void Particles(const vg::Collision& collision) override;
  void OnHit(vg::Vec3 point);

  // DriveStep calls BrakeEffect, then ShiftGears, then this, so the pitch already uses the gear
  // chosen in the same step.
  virtual void ProceedEnginePitchSound(float throttle);
  virtual void ShiftGears(float throttle);
  virtual void BrakeEffect();

  // One physics step of driving with the given axes (the step reads them from the controls).
  void DriveStep(float throttle, float steer);
  float CalcMaxSpeed(bool isReverse) const;
  float CalcSpeedKmh() const;
  bool AnyWheelGrounded() const;

  // Read by tests and the HUD.
  int CurrentGear() const { return currGear; }
  float GearEffect() const { return gearEffect; }
  float SpeedToNextGear() const { return speedToNextGear; }
  float ShiftGearTimeOut() const { return shiftGearTimeOut; }
  float SpeedKmh() const { return speed; }
  bool IsBraking() const { return isBraking; }
  bool BrakeSoundOn() const { return brakeSoundOn; }
  float EnginePitch() const { return pitch; }
  int GearShiftSounds() const { return gearShiftSounds; }
  const VehicleSoundClips& Sounds() const { return vehicleSound; }
  const std::vector<vg::WheelCollider*>& WheelColliders() const { return wheels; }
  bool HasDeferredDeInit() const { return static_cast<bool>(deInitAction); }
  // Test hooks: the state a pooled controller carries between drives.
  void SetGearState(int gear, float effect, float timer) {
    currGear = gear;
    gearEffect = effect;
    shiftGearTimer = timer;
  }
  void SetSpeedForTest(float kmh) { speed = kmh; }
  void SetPitchForTest(float p, float average, bool reduce) {
    pitch = p;
    averageSpeed = average;
    reducePitch = reduce;
  }

  void DeferredDeInit();

 protected:
  void ProceedEngineSound(int gear);
  void setPitch(float p);
  float statOr1(int stat) const;

  float speed = 0.0f;
  CarSpecific* carSpecific = nullptr;
  // Animate, DeInit and BrakeEffect test this beside the raw carSpecific pointer before they use
  // the part.
  vg::Ref<vg::Component> carSpecificRef;
  IVehicleStatus* vehicleStatus = nullptr;
  // Non-owning pointers, gathered by Init and dropped by DeInit.
  std::vector<vg::WheelCollider*> wheels;
  std::vector<vg::WheelCollider*> steerWheels;
  float hitTimer = 1.0f;
  // Holds a callback only while an exit waits for the door animation, which is what
  // HasDeferredDeInit reports.
  std::function<void()> deInitAction;
  vg::Ref<VehicleSpecific> deInitPart;
  VehicleSoundClips vehicleSound;
  vg::AudioClipPtr currentEngineClip;
  int currGear = 0;
  // Width of one gear in km/h. Zero means there is no usable top speed, and ShiftGears then leaves
  // the gear alone.
  float speedToNextGear = 0.0f;
  // Multiplier on the pull force. It starts at 0, so the first launch builds up gradually towards
  // 1.
  float gearEffect = 0.0f;
  // Seconds until the next shift is allowed; it keeps counting down below zero.
  float shiftGearTimer = 0.0f;
  float shiftGearTimeOut = 0.9f;
  float averageSpeed = 0.0f;
  float pitch = StartPitch;
  // Set while the pitch glides, either down after a release or back up to its target, instead of
  // following the speed directly.
  bool reducePitch = false;
  bool isBraking = false;
  // Can be false while isBraking is true, at low speed or with all wheels off the ground.
  bool brakeSoundOn = false;
  bool inited = false;
  bool cannotDrive = false;
  int gearShiftSounds = 0;
};

}  // namespace Game::Vehicle
