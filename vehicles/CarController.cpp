/*
 * Turns the throttle and steering axes into forces, wheel torques and engine and brake sounds for
 * one car. Init collects the wheel colliders, mixes the part's clips into the sound set and
 * derives the gear spacing from the top speed. From then on update steers the wheels, while
 * fixedUpdate hands the axes to DriveStep, which refreshes speed and isBraking before the brake
 * effects, gears and pitch read them, and pushes the body last. DeInit brakes and forgets the
 * wheels, then finishes at once or, after the door animation, through CompleteDeInit.
 */
#include "vehicles/CarController.h"

#include <algorithm>
#include <cmath>

#include "combat/SparksHitEffect.h"
#include "controls_camera/Controls.h"
#include "core/PointSoundManager.h"
#include "core/PoolManager.h"
#include "economy/StatsManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "player/Player.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/IVehicleStatus.h"
#include "vehicles/SteeringWheels.h"
#include "vehicles/Utils.h"

namespace Game::Vehicle {

void CarController::describe(vg::TypeBuilder<CarController>& b) {
  b.inherit<VehicleController>();
  b.field("ScratchParticles", &CarController::ScratchParticles);
  // DeInit and CompleteDeInit refer to this method by the same string, so a rename has to change
  // it there too.
  b.method("DeferredDeInit", &CarController::DeferredDeInit);
}
VG_REGISTER(CarController, "CarController")

namespace {

// t is clamped, so a long step that makes rate * dt exceed 1 lands on b instead of overshooting
// it.
float lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Zero counts as forward, so sign(speed) never cancels the steering torque.
float sign(float v) {
  return v < 0.0f ? -1.0f : 1.0f;
}

}  // namespace

// Stats are used as multipliers, so 1 leaves the vehicle's own figures unchanged when there are no
// stats to ask.
float CarController::statOr1(int stat) const {
  const StatsManager* stats = player ? player->Stats() : StatsManager::Instance();
  return stats ? stats->GetPlayerStat(static_cast<StatsList>(stat)) : 1.0f;
}

// A MaxSpeed of 120 with a stat of 1.5 gives 180 forwards and 90 in reverse. Without a vehicle the
// result is 0, which Init treats as unable to drive.
float CarController::CalcMaxSpeed(bool isReverse) const {
  DrivableVehicle* v = drivableVehicle.get();
  if (!v) return 0.0f;
  const float top = isReverse ? v->MaxSpeed * 0.5f : v->MaxSpeed;
  return top * statOr1(static_cast<int>(StatsList::DrivingMaxSpeed));
}

float CarController::CalcSpeedKmh() const {
  vg::Rigidbody* body = MainRigidbody.get();
  if (!body) return 0.0f;
  // Only the velocity along the car's nose counts: the result is negative in reverse and near zero
  // in a purely sideways slide.
  return vg::dot(body->velocity(), body->transform().forward()) * Game::GlobalComponent::Utils::MsecToKmh;
}

// False for an empty list, so a car without wheels gets no pull force and EnabledToExit refuses.
bool CarController::AnyWheelGrounded() const {
  for (vg::WheelCollider* w : wheels)
    if (w->isGrounded()) return true;
  return false;
}

void CarController::Init(DrivableVehicle& vehicle) {
  VehicleController::Init(vehicle);
  wheels.clear();
  steerWheels.clear();
  vg::SceneObject& root = MainRigidbody ? MainRigidbody->object() : vehicle.object();
  for (vg::WheelCollider* w : root.getComponentsInChildren<vg::WheelCollider>()) {
    // Releases the brakes that StopVehicle left on when an earlier drive ended.
    w->brakeTorque = 0.0f;
    wheels.push_back(w);
  }
  if (auto* steering = root.getComponentInChildren<SteeringWheels>(true))
    for (auto& w : steering->Wheels)
      if (w) steerWheels.push_back(w.get());
  carSpecific = dynamic_cast<CarSpecific*>(vehicleSpecific.get());
  carSpecificRef = carSpecific;
  vehicleStatus = vehicle.GetVehicleStatus();

  // A copy of the set: the part's clips never reach the set other cars share.
  vehicleSound.Load(vehicle.SoundsPrefab);
  if (carSpecific) {
    if (!carSpecific->EngineSounds.empty()) {
      VehicleSound partSet;
      partSet.EngineSounds = carSpecific->EngineSounds;
      VehicleSoundClips clips;
      clips.Load(partSet);
      if (!clips.EngineSounds.empty()) vehicleSound.EngineSounds = std::move(clips.EngineSounds);
    }
    if (!carSpecific->GearShiftSound.empty())
      vehicleSound.GearShiftSound = vg::AudioClip::load(carSpecific->GearShiftSound);
    if (!carSpecific->BrakeSound.empty())
      if (vg::AudioSource* brake = BrakeAudioSource.get()) {
        brake->setClip(vg::AudioClip::load(carSpecific->BrakeSound));
        brake->loop = true;
      }
  }
  setPitch(StartPitch);

  const float max = CalcMaxSpeed(false);
  // The negated comparison catches NaN as well as zero and negative values; infinity needs the
  // second test.
  cannotDrive = !(max > 0.0f) || !std::isfinite(max);
  if (cannotDrive) {
    speedToNextGear = 0.0f;
    shiftGearTimeOut = 0.9f;
    vg::log::error(vehicle.object().name() + ": MaxSpeed " + std::to_string(vehicle.MaxSpeed) +
                       " with DrivingMaxSpeed " +
                       std::to_string(statOr1(static_cast<int>(StatsList::DrivingMaxSpeed))) +
                       " gives no top speed; the car does not drive",
                   &vehicle.object());
  } else {
    // A top speed of 200 gives 200 * 0.7 / 5 = 28 per gear, so the sixth gear begins at 5 * 28 =
    // 140 and keeps the last 60.
    speedToNextGear = max * (1.0f - lastGearOverallPercentage) / static_cast<float>(GearsCount - 1);
    // The top speed cancels out: the wait between shifts is 1 / (0.14 * 6), about 1.19 seconds,
    // for slow and fast cars alike.
    shiftGearTimeOut = max / (speedToNextGear * static_cast<float>(GearsCount));
  }
  if (wheels.empty()) vg::log::error(vehicle.object().name() + ": Drivable car without wheels", &vehicle.object());
  inited = true;
}

void CarController::Animate(DrivableVehicle& vehicle) {
  if (!carSpecific || !carSpecificRef || !vehicle.AnimateGetInOut) return;
  if (vg::Animator* a = carSpecific->CarAnimator.get()) {
    a->setBool(CarSpecific::EnterInCarAnimatorBool, true);
    a->setTrigger(CarSpecific::LeftDoorOpenTrigger);
  }
}

void CarController::DeInit(std::function<void()> callbackAfterDeInit) {
  // The hero's own step takes his stats back at once, door animation or not.
  player.reset();
  // Has to come before wheels.clear(), because StopVehicle brakes the wheels in that list.
  StopVehicle(false);
  if (vg::AudioSource* engine = EngineAudioSource.get()) engine->stop();
  IsInitialized = false;
  wheels.clear();
  steerWheels.clear();
  engineStops = 0;
  engineEnabled = true;
  DrivableVehicle* v = drivableVehicle.get();
  vg::Animator* animator = carSpecific && carSpecificRef ? carSpecific->CarAnimator.get() : nullptr;
  if (animator && v && v->AnimateGetInOut) {
    animator->setBool(CarSpecific::EnterInCarAnimatorBool, false);
    animator->setTrigger(CarSpecific::LeftDoorOpenTrigger);
    // The exit remembers its own part and callback; a later drive cannot change them.
    deInitAction = std::move(callbackAfterDeInit);
    deInitPart = vehicleSpecific;
    // The delay is read from the part here, before carSpecific is dropped below.
    invoke("DeferredDeInit", carSpecific->GetOutAnimationTime);
  } else {
    FinishDeInit(vehicleSpecific, callbackAfterDeInit);
  }
  carSpecific = nullptr;
  carSpecificRef.reset();
  inited = false;
}

void CarController::DeferredDeInit() {
  CompleteDeInit();
}

// Finishes a waiting exit once, whether the timer or a direct call gets here first; the other then
// finds no action and returns.
void CarController::CompleteDeInit() {
  if (!deInitAction) return;
  cancelInvoke("DeferredDeInit");
  std::function<void()> callback = std::move(deInitAction);
  // A moved-from std::function is in an unspecified state, so it is emptied explicitly. Both
  // members are cleared before FinishDeInit, so a callback that calls back in finds nothing
  // pending.
  deInitAction = nullptr;
  vg::Ref<VehicleSpecific> part = deInitPart;
  deInitPart.reset();
  FinishDeInit(part, callback);
}

// The brake torque stays on the wheels until DriveStep or Init rewrites it. inMoment also zeroes
// the linear velocity, but leaves the spin alone.
void CarController::StopVehicle(bool inMoment) {
  if (inMoment)
    if (vg::Rigidbody* body = MainRigidbody.get()) body->setVelocity(vg::Vec3::zero());
  for (vg::WheelCollider* w : wheels) w->brakeTorque = BrakeTorque;
}

void CarController::Drowning() {
  if (!inited) return;
  VehicleController::Drowning();
  if (vg::AudioSource* engine = EngineAudioSource.get()) engine->stop();
  for (vg::WheelCollider* w : wheels) w->brakeTorque = BrakeTorque;
}

bool CarController::EnabledToExit() {
  return AnyWheelGrounded();
}

void CarController::OnHit(vg::Vec3 point) {
  if (PointSoundManager* snd = PointSoundManager::Instance()) snd->PlaySoundAtPoint(point, "Hit");
}

void CarController::Particles(const vg::Collision& collision) {
  if (collision.contacts.empty() || ScratchParticles.empty()) return;
  const vg::Vec3 n = collision.contacts[0].normal;
  const vg::Vec3 v = collision.relativeVelocity;
  // For a unit normal the double cross product is v without its part along the normal, so t points
  // along the scraped surface.
  const vg::Vec3 t = vg::cross(vg::cross(n, v), n).normalized();
  const float vl = v.length();
  if (vl <= 0.0f) return;
  // The slide must be both fast and shallow. Hitting the ground with 4 along it and 3 into it
  // passes: 4 > 3 and 4 / 5 = 0.8 > 0.7. With 3.5 along and 4 into it the ratio is about 0.66, so
  // there are no sparks.
  if (std::fabs(vg::dot(t, v)) <= minScratchVelocity || vg::dot(t, v / vl) <= normalizedImpactAngle) return;
  vg::SceneObject* prefab = ScratchParticles.get();
  if (!prefab || !PoolManager::Exists()) return;
  const vg::Vec3 look = t + v;
  vg::Quat rot = look.length() > 1e-4f ? vg::Quat::lookRotation(look.normalized(), vg::Vec3::up())
                                       : vg::Quat::identity();
  if (vg::SceneObject* fx = PoolManager::Instance().GetFromPool(*prefab, collision.contacts[0].point, rot))
    PoolManager::Instance().ReturnToPoolWithDelay(fx, ScratchLifetime);
}

// ---- per frame and per step ----------------------------------------------------------

void CarController::update() {
  if (!IsInitialized) return;
  const float steer = Game::GlobalComponent::Controls::GetAxis(SteerAxeName);
  for (vg::WheelCollider* w : steerWheels) w->steerAngle = steer * SteerMaxAngle;
  // Falls by 2 a second and stops at about -1, so the starting value of 1 takes one second.
  if (hitTimer > -1.0f) hitTimer -= 2.0f * vg::Time::deltaTime();
}

void CarController::fixedUpdate() {
  VehicleController::fixedUpdate();
  if (!IsInitialized) {
    // DriveStep no longer runs BrakeEffect at this point, so a brake sound left from the last step
    // has to be ended here.
    if (isBraking) {
      isBraking = false;
      brakeSoundOn = false;
      if (vg::AudioSource* brake = BrakeAudioSource.get()) brake->stop();
    }
    return;
  }
  DriveStep(Game::GlobalComponent::Controls::GetAxis(ThrottleAxeName),
            Game::GlobalComponent::Controls::GetAxis(SteerAxeName));
}

void CarController::DriveStep(float throttle, float steer) {
  if (!IsInitialized) return;
  const float dt = vg::Time::deltaTime();
  speed = CalcSpeedKmh();
  // trunc turns speeds below 1 km/h into zero: throttle -1 at 0.8 is not braking, so the car can
  // pull away backwards instead of holding its brakes.
  isBraking = throttle * std::trunc(speed) < 0.0f;
  BrakeEffect();
  // isBraking was taken from the raw throttle, so a car with its engine off can still brake.
  const float t = engineEnabled ? throttle : 0.0f;
  ShiftGears(t);
  ProceedEnginePitchSound(t);

  vg::Rigidbody* body = MainRigidbody.get();
  DrivableVehicle* v = drivableVehicle.get();
  const float max = cannotDrive ? 0.0f : CalcMaxSpeed(speed < 0.0f);
  // Over the limit, only throttle against the motion still counts: at -60 with a reverse limit of
  // 50, forward throttle passes and more reverse does not.
  const bool drives = !cannotDrive && (std::fabs(speed) < max || (t < 0.0f && speed > 0.0f) ||
                                       (t > 0.0f && speed < 0.0f));
  const float n = static_cast<float>(std::max<size_t>(1, wheels.size()));
  if (drives) {
    if (body && v && AnyWheelGrounded()) {
      // This also acts while braking, where t opposes the motion, so with a positive Acceleration
      // it adds to the wheel brakes.
      const float pull = t * PullForce * dt * gearEffect * v->Acceleration *
                         statOr1(static_cast<int>(StatsList::CarAcceleration));
      body->addRelativeForce({0.0f, 0.0f, pull});
    }
    for (vg::WheelCollider* w : wheels) {
      if (isBraking) {
        w->motorTorque = 0.0f;
        w->brakeTorque = DrivingBrakeTorque;
      } else {
        // Full throttle, a step of 0.02 and four wheels give 0.02 * 30000 / 4 = 150 for each
        // wheel.
        w->motorTorque = dt * t * EngineTorque / n;
        w->brakeTorque = 0.0f;
      }
    }
  } else {
    // At top speed the throttle pushes no more, released or not.
    for (vg::WheelCollider* w : wheels) w->motorTorque = 0.0f;
  }
  if (body) {
    // The turn flips with the direction of travel, so the same steering input yaws the car the
    // other way in reverse.
    body->addRelativeTorque({0.0f, sign(speed) * steer * RotateForce * dt, 0.0f});
    if (v) v->ApplyStabilization(vg::Time::fixedDeltaTime() * StabilizationForce);
  }
}

void CarController::ShiftGears(float throttle) {
  const float dt = vg::Time::deltaTime();
  shiftGearTimer -= dt;
  if (shiftGearTimer > 0.0f) return;
  if (std::fabs(speed) < 0.1f || std::fabs(throttle) < 0.2f) return;
  if (!(speedToNextGear > 0.0f)) return;
  const float s = speedToNextGear;
  // Recovery slows in higher gears and near the top of a gear. With s = 28, gear 3 at 70 gives 1 -
  // 0.5 * (0.5 + 0.5) = 0.5. The gear used is the one before any shift below.
  float rate = 1.0f - 0.5f * (static_cast<float>(currGear) / GearsCount +
                              (speed - s * static_cast<float>(currGear - 1)) / s);
  // Rolling backwards drops straight to gear 0 from any gear; the downshift below stops at gear 1.
  if (currGear != 0 && speed <= 0.0f) {
    currGear = 0;
    rate = 1.0f;
    shiftGearTimer = shiftGearTimeOut;
  }
  // With s = 28, gear 2 shifts up above 56 and gear 3 drops back below 42. The half step between
  // them keeps the gears from flickering around one speed.
  if (speed > s && currGear <= GearsCount - 1 && speed > s * static_cast<float>(currGear)) {
    ++currGear;
    // The pull dips to about half and stays there until the timer runs out, because the early
    // return above skips the recovery.
    gearEffect = 0.5f;
    shiftGearTimer = shiftGearTimeOut;
  } else if (currGear >= 2 && speed + 0.5f * s < s * static_cast<float>(currGear - 1)) {
    --currGear;
    shiftGearTimer = shiftGearTimeOut;
  }
  gearEffect = lerp(gearEffect, 1.0f, std::fabs(rate) * dt);
}

void CarController::setPitch(float p) {
  pitch = p;
  if (vg::AudioSource* engine = EngineAudioSource.get()) engine->pitch = p;
}

void CarController::ProceedEnginePitchSound(float throttle) {
  if (!MainRigidbody || !EngineAudioSource) return;
  const float dt = vg::Time::deltaTime();
  const float p = carSpecific ? carSpecific->PitchOffset : 0.0f;
  averageSpeed = lerp(averageSpeed, speed, dt);
  const float s = speedToNextGear > 0.0f ? speedToNextGear : 1.0f;
  float minimum, target, maximum;
  if (currGear > 1) {
    minimum = p + 0.45f;
    // With s = 28, an average speed of 63 adds 0.75 to p in gear 3 but only about 0.56 in gear 4,
    // so the pitch falls on an upshift.
    target = p + averageSpeed / (s * static_cast<float>(currGear));
    maximum = p + 2.0f;
  } else {
    minimum = p + 0.4f;
    // With p = 0 and an average speed of half a gear step this is 0.4 + 0.5 * 0.4 = 0.6; fabs
    // makes reverse sound the same.
    target = minimum + (std::fabs(averageSpeed) / s + p) * minimum;
    maximum = p + 1.5f;
  }
  // Remembers the state before this step changes it. When the throttle returns after a release,
  // the pitch glides towards the target and follows it directly only once within 0.01.
  const bool wasReducing = reducePitch;
  if (std::fabs(throttle) < 0.1f)
    reducePitch = true;
  else
    ProceedEngineSound(currGear);
  if (isBraking) {
    reducePitch = true;
    setPitch(lerp(pitch, minimum, 5.0f * dt));
  } else if (wasReducing && std::fabs(throttle) >= 0.1f) {
    setPitch(std::clamp(lerp(pitch, target, 5.0f * dt), minimum, maximum));
    if (std::fabs(pitch - target) <= 0.01f) reducePitch = false;
  } else if (reducePitch) {
    setPitch(lerp(pitch, minimum, 5.0f * dt));
  } else if (AnyWheelGrounded()) {
    setPitch(std::clamp(target, minimum, maximum));
  } else {
    // In the air the pitch drifts to half the maximum, 0.75 in the low gears with p = 0, since
    // road speed no longer loads the engine.
    setPitch(lerp(pitch, maximum / 2.0f, maximum * dt));
  }
}

void CarController::ProceedEngineSound(int gear) {
  if (vehicleSound.EngineSounds.empty()) return;
  const int count = static_cast<int>(vehicleSound.EngineSounds.size());
  // With three clips, gears 2 to 6 share the last one, so shifts among them make no click.
  const vg::AudioClipPtr& clip = vehicleSound.EngineSounds[std::clamp(gear, 0, count - 1)];
  vg::AudioSource* engine = EngineAudioSource.get();
  if (clip != currentEngineClip) {
    if (currentEngineClip && vehicleSound.GearShiftSound) {
      ++gearShiftSounds;
      if (PointSoundManager* snd = PointSoundManager::Instance())
        snd->PlaySoundAtPoint(transform().position(), vehicleSound.GearShiftSound, 1.0f);
    }
    currentEngineClip = clip;
    if (engine) {
      engine->setClip(clip);
      engine->loop = true;
    }
  }
  if (engine && !engine->isPlaying()) engine->play();
}

void CarController::BrakeEffect() {
  if (!carSpecific || !carSpecificRef) return;
  if (vg::AudioSource* brake = BrakeAudioSource.get()) {
    if (isBraking != brakeSoundOn) {
      // The sound starts only above one gear step, 28 for a top speed of 200. Once on, it lasts
      // below that speed too, because the two flags agree until braking ends.
      brakeSoundOn = std::fabs(speed) > speedToNextGear && isBraking;
      if (brakeSoundOn)
        brake->play();
      else
        brake->stop();
    }
    // Leaving the ground silences the brakes; after landing the test above can start them again if
    // the car is still fast enough.
    if (brakeSoundOn && !AnyWheelGrounded()) {
      brakeSoundOn = false;
      brake->stop();
    }
  }
  if (!carSpecific->Taillights.empty() && carSpecific->TaillightsOn() != isBraking)
    carSpecific->SetTaillights(isBraking);
}

}  // namespace Game::Vehicle
