/*
 * Drives a physics car by steering toward a point and pushing its body, while a navigation agent
 * pinned to the car only plans the path. A start binds the body, wheels and agent through Init;
 * after that, sensor contacts raise flags, and fixedUpdate measures speed, looks for a stuck car,
 * runs the chase or tour step and clears the flags. The step turns a direction into steer and a
 * wanted speed into throttle, both corrected by the sensor flags, before they become forces and
 * wheel torques. A halt keeps the vehicle bound; DeInit releases it so another start can follow.
 */
#include "vehicles/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "npc/BaseNPC.h"
#include "npc/HumanoidStatusNPC.h"
#include "player/HitEntity.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"
#include "player/PlayerManager.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/DummyDriver.h"
#include "vehicles/IDrivableTank.h"
#include "vehicles/SteeringWheels.h"
#include "vehicles/TrafficManager.h"
#include "vehicles/Utils.h"
#include "vehicles/VehicleSpecific.h"

namespace Game::Traffic {

using Game::Vehicle::DrivableVehicle;

void Autopilot::describe(vg::TypeBuilder<Autopilot>& b) {
  b.field("Triggers", &Autopilot::Triggers)
      .field("NavMeshAgent", &Autopilot::NavMeshAgent)
      .field("DropPassengersBlockingLayer", &Autopilot::DropPassengersBlockingLayer)
      .field("MaxDistanceToDrop", &Autopilot::MaxDistanceToDrop)
      .field("m_OnInit", &Autopilot::m_OnInit)
      .field("m_DeInit", &Autopilot::m_DeInit);
}
VG_REGISTER(Autopilot, "Game.Traffic.Autopilot")

namespace {
// The sign with 0 for 0.
float sign0(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }
vg::Vec3 flat(vg::Vec3 v) { return {v.x, 0.0f, v.z}; }
int index(CollisionTrigger::Sensor s) { return static_cast<int>(s); }
}  // namespace

Autopilot::Autopilot() = default;
Autopilot::~Autopilot() = default;

void Autopilot::awake() {
  // An unknown area has no bit: nothing counts as water then.
  waterMask = AreaBit(vg::NavMesh::areaFromName(WaterAreaName));
  agentFound = static_cast<bool>(NavMeshAgent);
  if (!agentFound) vg::log::error(std::string(NoAgentText) + " in '" + object().name() + "'", &object());
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, SlowUpdatePeriod);
  engineAudioSource = getComponent<vg::AudioSource>();

  // The five sensors, one of each type.
  sensorsComplete = false;
  vg::SceneObject* holder = Triggers.get();
  if (!holder) {
    vg::log::error("Autopilot '" + object().name() + "' has no Triggers holding its sensors", &object());
    return;
  }
  std::array<int, CollisionTrigger::SensorCount> seen{};
  bool faulty = false;
  for (CollisionTrigger* t : holder->getComponentsInChildren<CollisionTrigger>(true)) {
    const int i = index(t->SensorType);
    // Skipped before it serves as an index: a type outside the range would reach past both arrays.
    if (i < 0 || i >= CollisionTrigger::SensorCount) continue;
    if (++seen[i] > 1) {
      vg::log::error("Autopilot '" + object().name() + "' has more than one sensor of type " +
                         std::string(vg::enumName(t->SensorType).value_or("?")),
                     &object());
      faulty = true;
      continue;
    }
    auto* box = t->getComponent<vg::BoxCollider>();
    if (!box) {
      vg::log::error("Autopilot '" + object().name() + "': sensor '" + t->object().name() + "' has no box",
                     &object());
      faulty = true;
      continue;
    }
    sensors[i] = box;
  }
  for (int i = 0; i < CollisionTrigger::SensorCount; ++i)
    if (!seen[i]) {
      vg::log::error("Autopilot '" + object().name() + "' lacks its " +
                         std::string(vg::enumName(static_cast<Sensor>(i)).value_or("?")) + " sensor",
                     &object());
      faulty = true;
    }
  // Faults do not keep the driver from starting: Init does not test this, and the sensor code
  // skips empty boxes.
  sensorsComplete = !faulty;
}

void Autopilot::SetTarget(vg::Rigidbody* body) { target = body; }

// ---- starting and ending ------------------------------------------------------------

void Autopilot::InitChase(vg::Rigidbody& vehicleBody) {
  Init(Tactic::Chase, vehicleBody);
  if (!isWorking) return;
  DrivableVehicle* car = drivableVehicle.get();
  // A MaxSpeed of 180 gives a cruise speed of 180 km/h, yet the entry velocity below is capped at
  // 100 / 3.6, about 27.8 m/s.
  cruiseVel = car ? std::max(0.0f, car->MaxSpeed) : cruiseVel;
  // The car comes in at speed.
  vehicleBody.setVelocity(vehicleBody.transform().forward() * (std::min(cruiseVel, SpeedLimit) / 3.6f));
  m_OnInit.invoke();
}

bool Autopilot::InitWaypointTour(const std::vector<vg::Vec3>& tour, vg::Rigidbody& vehicleBody) {
  if (tour.size() < 2) {
    vg::log::error("Autopilot '" + object().name() + "': a tour needs at least 2 waypoints", &object());
    return false;
  }
  // Init comes before SetAgentDestination below because it resets the request timer; otherwise a
  // destination asked for within a second of an earlier one would be dropped.
  Init(Tactic::WaypointTour, vehicleBody);
  if (!isWorking) return false;
  waypoints = tour;
  const vg::Vec3 at = vehicleBody.position();
  waypointIndex = 0;
  float best = vg::distance(at, waypoints[0]);
  for (int i = 1; i < static_cast<int>(waypoints.size()); ++i) {
    const float d = vg::distance(at, waypoints[i]);
    if (d < best) {
      best = d;
      waypointIndex = i;
    }
  }
  SetAgentDestination(waypoints[waypointIndex]);
  DrivableVehicle* car = drivableVehicle.get();
  const float top = car ? std::max(0.0f, car->MaxSpeed) : 0.0f;
  // A random share of top speed: MaxSpeed 160 at 50 percent gives 80 km/h, while 65 percent gives
  // 104 and is cut to 100. Without a vehicle the cruise speed is 0.
  cruiseVel = std::min(top * static_cast<float>(vg::Random::range(20, 70)) * 0.01f, SpeedLimit);
  return true;
}

void Autopilot::Init(Tactic newTactic, vg::Rigidbody& body) {
  if (!agentFound) {
    // Said at creation and again on every start: without an agent it never drives.
    vg::log::error(std::string(NoAgentText) + " in '" + object().name() + "'", &object());
    return;
  }
  tactic = newTactic;
  rootBody = &body;
  // These three together make CopSlotHeld true again for the new run.
  letGo = false;
  DriverExit = false;
  DriverWasKilled = false;
  drivableVehicle = body.object().getComponent<DrivableVehicle>();
  wheels.clear();
  steeringWheels.clear();
  DrivableVehicle* car = drivableVehicle.get();
  if (car) {
    Game::GlobalComponent::Utils::TakeTheWheel(*car, wheels, steeringWheels);
    if (car->MaxSpeed <= 0.0f)
      vg::log::error("Autopilot: vehicle '" + car->object().name() + "' has no top speed (MaxSpeed " +
                         std::to_string(car->MaxSpeed) + ")",
                     &object());
    if (vg::AudioSource* source = engineAudioSource.get())
      if (auto* part = dynamic_cast<Game::Vehicle::CarSpecific*>(car->SpecificTemplate());
          part && !part->EngineSounds.empty()) {
        source->setClip(vg::AudioClip::load(part->EngineSounds.front()));
        source->play();
      }
  }
  for (vg::WheelCollider* w : wheels) w->brakeTorque = 0.0f;
  InitSensors();
  if (vg::NavMeshAgent* agent = NavMeshAgent.get()) {
    // DeInit switches the agent object off and a halt stops the agent, so it is activated, moved
    // onto the car and resumed before a path is asked for.
    agent->object().setActive(true);
    SnapAgent();
    agent->warp(body.position());
    agent->resume();
  }
  lastTimeSetDestination = -1000.0f;
  isWorking = true;
}

// Puts the agent, wheels and counters back to rest before dropping the references, so the same
// object can be started on another vehicle. Missing parts are skipped, and m_DeInit fires even
// when no car was bound.
void Autopilot::DeInit() {
  isWorking = false;
  if (vg::NavMeshAgent* agent = NavMeshAgent.get()) {
    agent->resetPath();
    agent->object().setActive(false);
    agent->transform().setLocalPosition(vg::Vec3::zero());
    agent->transform().setLocalRotation(vg::Quat::identity());
  }
  speed = 0.0f;
  stackTimer = 0.0f;
  isStacked = false;
  exitBlockTime = 0.0f;
  stackSteerSign = 0;
  lastStackSign = 0;
  if (vg::AudioSource* s = engineAudioSource.get()) {
    s->stop();
    s->setClip(nullptr);
  }
  for (vg::WheelCollider* w : wheels) {
    w->brakeTorque = 0.0f;
    w->motorTorque = 0.0f;
    w->steerAngle = 0.0f;
  }
  // Must come before instanceDriver is reset, since it reaches the DiedEvent through that
  // reference.
  ChangeDropedCopKillEvent();
  target.reset();
  waypoints.clear();
  instanceDriver.reset();
  DriverExit = false;
  DriverWasKilled = false;
  drivableVehicle.reset();
  wheels.clear();
  steeringWheels.clear();
  rootBody.reset();
  ClearSensorFlags();
  m_DeInit.invoke();
}

// ---- the crew ---------------------------------------------------------------------------

void Autopilot::Halt() {
  // From here fixedUpdate returns early, so ThrottleFixedUpdate no longer runs and the brake
  // torque set below stays on. The vehicle remains bound until DeInit.
  isWorking = false;
  if (vg::Rigidbody* body = rootBody.get()) body->setVelocity(vg::Vec3::zero());
  for (vg::WheelCollider* w : wheels) {
    w->motorTorque = 0.0f;
    w->brakeTorque = BrakeTorque;
  }
  if (vg::NavMeshAgent* agent = NavMeshAgent.get()) agent->stop();
}

// Halts the car, puts the seated driver outside as a character and ties his death and pool return
// to this driver and the spawner's count. Without a vehicle or a seated driver, the halt still
// happens.
void Autopilot::DropPassangers() {
  isWorking = false;
  // Set before the driver leaves his seat: OnSeatedDriverGone tests it and would otherwise let go
  // of the whole car.
  DriverExit = true;
  if (vg::Rigidbody* body = rootBody.get()) body->setVelocity(vg::Vec3::zero());
  DrivableVehicle* car = drivableVehicle.get();
  auto* figure = car ? car->object().getComponentInChildren<Game::Vehicle::DummyDriver>() : nullptr;
  if (car && figure && figure->HaveDriver()) {
    // A driver already dead frees the spawner's slot right here; for a living one that is left to
    // the pool callback below, so only one of the two paths is taken.
    DriverWasKilled = figure->DriverDead;
    if (DriverWasKilled && TrafficManager::Exists()) TrafficManager::Instance().FreeCopVehicleSlot();
    PlayerManager* players = PlayerManager::Instance();
    figure->InitOutOfVehicle(false, players ? players->PlayerAsTarget() : nullptr, false);
    car->OpenVehicleDoor(Game::Vehicle::VehicleDoor::LeftDoor, false);
    HitEntity* npcStatus = figure->InitedStatusNPC();
    instanceDriver = npcStatus;
    if (npcStatus) {
      ChangeDropedCopKillEvent();
      killListener = npcStatus->DiedEvent.add([this] { DropedCopKillEvent(); }, object());
      vg::SceneObject* npcObject = &npcStatus->object();
      if (auto* npc = npcObject->getComponentInParent<BaseNPC>()) npcObject = &npc->object();
      if (PoolManager::Exists()) {
        PoolManager& pool = PoolManager::Instance();
        if (!DriverWasKilled)
          pool.AddBeforeReturnEvent(npcObject, {[](vg::SceneObject&) {
                                      if (TrafficManager::Exists()) TrafficManager::Instance().FreeCopVehicleSlot();
                                    }});
        // If the car returns to the pool while the driver is still its child, he is returned as
        // well; once he has another parent he is left alone. The callback runs much later, so it
        // holds a Ref and tests it again.
        vg::Ref<vg::SceneObject> npcRef(npcObject);
        pool.AddBeforeReturnEvent(&car->object(), {[npcRef](vg::SceneObject& carObject) {
                                    vg::SceneObject* n = npcRef.get();
                                    if (n && n->transform().parent() == &carObject.transform() &&
                                        PoolManager::Exists())
                                      PoolManager::Instance().ReturnToPool(n);
                                  }});
      }
    }
  }
  for (vg::WheelCollider* w : wheels) {
    w->motorTorque = 0.0f;
    w->brakeTorque = BrakeTorque;
  }
  if (vg::NavMeshAgent* agent = NavMeshAgent.get()) agent->stop();
}

// Only sets the flag; the slot of a driver who stepped out alive is freed by his pool callback.
void Autopilot::DropedCopKillEvent() { DriverWasKilled = true; }

void Autopilot::ChangeDropedCopKillEvent() {
  if (HitEntity* npc = instanceDriver.get(); npc && killListener) npc->DiedEvent.remove(killListener);
  killListener = 0;
}

void Autopilot::OnSeatedDriverDied() {
  if (rootBody && !DriverExit) DropPassangers();
}

void Autopilot::OnSeatedDriverGone() {
  // Our own crew stepping out marks DriverExit first; any other way out leaves the car driverless.
  if (rootBody && !DriverExit) LetGo();
}

void Autopilot::OnVehicleTaken() {
  // DriverExit is not tested here: the car can be taken after the crew has stepped out and must
  // still be released.
  if (rootBody) LetGo();
}

void Autopilot::LetGo() {
  if (letGo) return;
  if (PoolManager::Exists() && PoolManager::Instance().IsTaken(&object()))
    // The spawner's return callback counts the car off once (the crew never left) and
    // de-initialises this driver.
    PoolManager::Instance().ReturnToPool(&object());
  else
    DeInit();
  // Set last, so CopSlotHeld stays true while the return callback runs. DeInit clears both driver
  // flags, which leaves this one to make CopSlotHeld false afterwards.
  letGo = true;
}

// ---- sensors ------------------------------------------------------------------------------

float Autopilot::SensorDepth(Sensor sensor, float speedMs) {
  // Index 0 at 10 m/s gives 2 * 10 * 0.6 + 0 = 12 m, and index 3 gives 1 * 10 * 0.6 + 3 = 9 m. The
  // sign of speed is ignored, and above 50 m/s the boxes stop growing.
  const float v = std::min(std::fabs(speedMs), MaxSensorVelocity);
  const int i = index(sensor);
  return std::max(MinSensorSize, SensorsExpanders[i] * v * SensorSizeVelocityFactor + SensorsShift[i]);
}

vg::BoxCollider* Autopilot::SensorBox(Sensor sensor) const { return sensors[index(sensor)].get(); }
bool Autopilot::SensorFlag(Sensor sensor) const { return flags[index(sensor)]; }
void Autopilot::SetSensorFlag(Sensor sensor, bool on) { flags[index(sensor)] = on; }
void Autopilot::ClearSensorFlags() { flags.fill(false); }

void Autopilot::InitSensors() {
  DrivableVehicle* car = drivableVehicle.get();
  Game::Vehicle::VehicleSpecific* part = car ? car->SpecificTemplate() : nullptr;
  const float w = part ? part->MaxWidth : 2.0f;
  const float h = part ? part->MaxHeight : 1.5f;
  // The five boxes lie side by side. For a car 2 m wide, the front one spans -0.5 to 0.5, the
  // right one 0.5 to 1.0 and the right blocking one 1.0 to 1.5, just outside the body; the left
  // side mirrors this.
  const float frontWidth = w * 0.5f;
  const float sideWidth = w * 0.25f;
  const float sideX = (frontWidth + sideWidth) * 0.5f;
  const float blockX = (w + sideWidth) * 0.5f;
  auto place = [&](Sensor s, float x, float width) {
    if (vg::BoxCollider* box = SensorBox(s)) {
      box->size = {width, h, box->size.z};
      box->center = {x, h * 0.5f, box->center.z};
    }
  };
  place(Sensor::Front, 0.0f, frontWidth);
  place(Sensor::Right, sideX, sideWidth);
  place(Sensor::Left, -sideX, sideWidth);
  place(Sensor::RightBlocking, blockX, sideWidth);
  place(Sensor::LeftBlocking, -blockX, sideWidth);
  UpdateSensors();
}

void Autopilot::UpdateSensors() {
  for (int i = 0; i < CollisionTrigger::SensorCount; ++i)
    if (vg::BoxCollider* box = sensors[i].get()) {
      // A box needs some depth: a standing car's front and side sensors are a sliver.
      const float depth = std::max(SensorDepth(static_cast<Sensor>(i), speed), MinBoxDepth);
      box->size.z = depth;
      box->center.z = depth * 0.5f;
    }
}

void Autopilot::SlowUpdate() { UpdateSensors(); }

bool Autopilot::PullsAway(const vg::Rigidbody& other) const {
  const vg::Rigidbody* body = rootBody.get();
  if (!body) return false;
  const float closing = vg::dot(other.velocity() - body->velocity(), body->transform().forward());
  // The nearer the other body, the faster it must pull away: at 2 m it needs more than 3 m/s,
  // while at 8 m anything above -3 is ignored, even with the gap slowly closing.
  return closing > MaxTargetVelocityToDrop - vg::distance(other.position(), body->position());
}

void Autopilot::OnSensorStay(vg::Collider& other, Sensor sensor) {
  if (!isWorking) return;
  vg::Rigidbody* otherBody = other.attachedRigidbody();
  if (!otherBody) otherBody = other.object().getComponentInParent<vg::Rigidbody>();
  // Colliders without a rigidbody skip these tests and raise the flag whatever their distance.
  if (otherBody) {
    if (otherBody == rootBody.get()) return;  // our own car
    if (PullsAway(*otherBody)) return;
  }
  SetSensorFlag(sensor, true);
}

// ---- driving ----------------------------------------------------------------------------------

float Autopilot::WheelAngleFactor(float speedMs, float maxSpeedKmh) {
  // The factor reaches 0 at 1.2 times top speed. At top speed it is 1 - 1 / 1.2, about 0.17, so
  // the full 60 degree lock shrinks to 10.
  const float top = 1.2f * maxSpeedKmh / 3.6f;
  if (!(top > 0.0f)) return 1.0f;
  return std::clamp(1.0f - std::fabs(speedMs) / top, 0.0f, 1.0f);
}

void Autopilot::ProceedSensors(float& throttle, float& steer, float wantedSpeed) const {
  throttle = 0.0f;
  // While stuck, steer must keep the plain heading, because ProceedStack picks its way out from
  // the sign of it.
  if (isStacked) return;
  const float current = speed * 3.6f;
  // Sheds speed gradually: at 60 km/h the wanted speed becomes 57, so the throttle below is (57 -
  // 60) / 5 = -0.6.
  if (SensorFlag(Sensor::Front)) wantedSpeed = current * 0.95f;
  const bool rightBlocked = SensorFlag(Sensor::RightBlocking);
  const bool leftBlocked = SensorFlag(Sensor::LeftBlocking);
  // A blocked side forbids steering toward it; with both blocked, the two clamps leave steer at 0.
  if (rightBlocked) steer = std::clamp(steer, -1.0f, 0.0f);
  if (leftBlocked) steer = std::clamp(steer, 0.0f, 1.0f);
  // The left sensor is tested first, so when both sides meet something and neither is blocked, the
  // car swerves right.
  if (SensorFlag(Sensor::Left) && !rightBlocked)
    steer += 0.5f;
  else if (SensorFlag(Sensor::Right) && !leftBlocked)
    steer -= 0.5f;
  throttle = std::clamp((wantedSpeed - current) / SpeedAccuracy, -1.0f, 1.0f);
  steer = std::clamp(steer, -1.0f, 1.0f);
}

void Autopilot::StackDetection(float dt) {
  vg::Rigidbody* body = rootBody.get();
  const float kmh = body ? body->velocity().length() * 3.6f : 0.0f;
  // Slow steps add up to more than three seconds before the manoeuvre starts. ProceedStack counts
  // the same timer down, so its value at that moment is also the length of the way out.
  if (kmh < StackVelocity && !isStacked) {
    stackTimer += dt;
    if (stackTimer > StackTimeToAction) isStacked = true;
  }
}

void Autopilot::ProceedStack(float& throttle, float& steer, float dt) {
  if (!isStacked) return;
  stackTimer -= dt;
  if (stackTimer <= 0.0f) {
    stackTimer = 0.0f;
    isStacked = false;
    stackSteerSign = 0;
    lastTimeSetDestination = -1000.0f;  // a fresh path from where the way out left it
    return;
  }
  if (stackSteerSign == 0) {
    // Backing with opposite lock swings the nose toward the heading: steer 0.4 gives -1, so the
    // car backs with -1 and then goes forward with 1, turning right both times.
    stackSteerSign = static_cast<int>(-sign0(steer));
    if (stackSteerSign == 0) stackSteerSign = -1;
    // Stuck again where the last way out began, about to take that way again: both ways
    // turn the car alike, and an obstacle at a front corner blocks that turn either way.
    // Take the other way out this time.
    const vg::Rigidbody* body = rootBody.get();
    const vg::Vec3 at = body ? body->position() : vg::Vec3::zero();
    if (stackSteerSign == lastStackSign && vg::distance(at, lastStackAt) < SameStuckSpot)
      stackSteerSign = -stackSteerSign;
    lastStackSign = stackSteerSign;
    lastStackAt = at;
  }
  // Counting down from 3: at 2.5 the left side is 2.5 - 1 = 1.5 and at 1.5 it is 1.5 - 0, both
  // backward; at 0.8 it is 0.8, so forward.
  if (stackTimer - std::trunc(stackTimer / 2.0f) > OneWayTime) {
    throttle = -1.0f;
    steer = static_cast<float>(stackSteerSign);
  } else {
    throttle = 1.0f;
    steer = static_cast<float>(-stackSteerSign);
  }
}

void Autopilot::ThrottleFixedUpdate(float throttle, float dt) {
  lastThrottle = throttle;
  vg::Rigidbody* body = rootBody.get();
  if (!body) return;
  // With a step of 0.02 s, full throttle gives 300000 * 0.02 = 6000, or 18000 when it works
  // against the rolling direction.
  float force = throttle * PullForce * dt;
  if (throttle * speed < 0.0f) force *= OnBrakeForceMultiplier;  // against the way it rolls
  body->addRelativeForce(vg::Vec3::forward() * force);
  const float count = wheels.empty() ? 1.0f : static_cast<float>(wheels.size());
  for (vg::WheelCollider* w : wheels) {
    w->motorTorque = dt * throttle * EngineTorque / count;
    w->brakeTorque = 0.0f;
  }
}

void Autopilot::SteeringFixedUpdate(float steer, float dt) {
  lastSteer = steer;
  vg::Rigidbody* body = rootBody.get();
  DrivableVehicle* car = drivableVehicle.get();
  if (!body) return;
  // A car rolling backward turns the other way for the same wheel position, so the torque flips
  // with the sign of speed.
  float torque = (speed < 0.0f ? -1.0f : 1.0f) * steer * RotateForce * dt;
  if (IsTank()) torque *= TankSteerMultiplier;
  body->addRelativeTorque(vg::Vec3::up() * torque);
  const float angle = steer * SteerMaxAngle * WheelAngleFactor(speed, car ? car->MaxSpeed : 0.0f);
  for (vg::WheelCollider* w : steeringWheels) w->steerAngle = angle;
}

float Autopilot::SteerToward(vg::Vec3 direction) const {
  const vg::Rigidbody* body = rootBody.get();
  if (!body || direction.sqrLength() < 1e-8f) return 0.0f;
  const vg::Vec3 local = body->transform().inverseTransformDirection(direction.normalized());
  // The sideways part of the unit direction: 0 straight ahead, about 0.71 at 45 degrees right, 1
  // at a right angle. Straight behind gives 0 again, so both tactics test for that themselves.
  return local.sqrLength() > 1e-8f ? local.normalized().x : 0.0f;
}

bool Autopilot::SetAgentDestination(vg::Vec3 destination) {
  vg::NavMeshAgent* agent = NavMeshAgent.get();
  if (!agent) return false;
  const float now = vg::Time::time();
  // A distant chase asks on each step, so requests within a second of the last are dropped; false
  // may mean just that.
  if (now - lastTimeSetDestination < PathRequestPeriod) return false;
  lastTimeSetDestination = now;
  ++pathRequests;
  return agent->setDestination(destination);
}

void Autopilot::SnapAgent() {
  vg::NavMeshAgent* agent = NavMeshAgent.get();
  vg::Rigidbody* body = rootBody.get();
  if (!agent || !body) return;
  agent->transform().setPositionAndRotation(body->position(), body->rotation());
}

bool Autopilot::IsTank() const {
  DrivableVehicle* car = drivableVehicle.get();
  return car && car->object().getComponent<IDrivableTank>() != nullptr;
}

bool Autopilot::AbleToDrop() {
  DrivableVehicle* car = drivableVehicle.get();
  if (!car) return false;
  if (IsTank()) return false;  // a tank keeps its crew
  if (car->DeepInWater) return false;
  vg::Vec3 offset;
  if (car->IsDoorBlockedOffset(DropPassengersBlockingLayer, nullptr, offset, false)) return false;
  // Along the agent's path: no water ahead where the crew would run.
  vg::NavMeshAgent* agent = NavMeshAgent.get();
  if (agent && agent->isOnNavMesh()) {
    vg::NavMeshHit hit;
    const int mask = waterMask ? ~waterMask : vg::NavMesh::kAllAreas;
    if (agent->samplePathPosition(mask, DropPathSampleDistance, hit)) return false;
    if (waterMask && hit.area >= 0 && hit.area < 31 && ((1 << hit.area) & waterMask)) return false;
  }
  return true;
}

void Autopilot::ChaseFixedUpdate(float dt) {
  vg::Rigidbody* body = rootBody.get();
  if (!body) return;
  // The hero's car while he drives, else the hero.
  if (PlayerManager* players = PlayerManager::Instance())
    if (Player* hero = players->Player()) {
      vg::Rigidbody* chased = hero->MainRigidbody();
      if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
          interactions && interactions->IsDrivingAVehicle())
        if (auto* v = dynamic_cast<DrivableVehicle*>(interactions->LastDrivableVehicle()))
          if (vg::Rigidbody* carBody = v->MainRigidbody()) chased = carBody;
      // Refreshed each step, so the chase follows him into and out of cars; without a hero the
      // last target stays.
      if (chased) target = chased;
    }
  vg::Rigidbody* chased = target.get();
  if (!chased) return;
  const vg::Transform& carT = body->transform();
  const vg::Vec3 position = body->position();
  float throttle = 0.0f;
  float steer = 0.0f;
  const float targetDistance = flat(chased->position() - position).length();
  if (targetDistance < MaxDistanceToDrop && chased->velocity().length() * 3.6f < MaxTargetVelocityToDrop) {
    // Caught up with a hero standing still: line up with him and stop.
    steer = carT.inverseTransformDirection(chased->transform().forward()).x;
    ProceedSensors(throttle, steer, 0.0f);
    if (speed < MaxTargetVelocityToDrop && exitBlockTime <= 0.0f) {
      // Set before the test, so a failed attempt waits two seconds before the door and path are
      // checked again.
      exitBlockTime = ExitBlockedCheckFreq;
      if (AbleToDrop()) {
        DropPassangers();
        isWorking = false;
        // Leaving here matters: ThrottleFixedUpdate would set the brake torque just applied back
        // to 0.
        return;
      }
    }
  } else {
    const vg::Vec3 destination = chased->position() + chased->transform().forward() * TargetForwardShift;
    vg::Vec3 direction = flat(destination - position);
    const float destinationDistance = direction.length();
    float wanted = cruiseVel;
    if (destinationDistance > NavigatorToUseDistance) {
      SetAgentDestination(destination);
      // Along the path, wide of its corners and slow enough for the turns; until the path is
      // there the car heads straight for it.
      vg::Vec3 aim;
      float turnKmh = wanted;
      if (PathAim(aim, turnKmh)) {
        direction = flat(aim - position);
        wanted = std::min(wanted, turnKmh);
      }
    }
    steer = SteerToward(direction);
    // A target behind may give almost no sideways part, so the wheels go hard over and the speed
    // drops to a tenth: 100 km/h becomes 10.
    if (vg::dot(carT.forward(), direction) < 0.0f) {
      steer = steer < 0.0f ? -1.0f : 1.0f;
      wanted *= 0.1f;
    }
    if (destinationDistance < CheckChaseDistance) wanted = 0.0f;
    // Sensors first, then the stuck manoeuvre, which overwrites both values while it lasts.
    ProceedSensors(throttle, steer, wanted);
    ProceedStack(throttle, steer, dt);
  }
  ThrottleFixedUpdate(throttle, dt);
  SteeringFixedUpdate(steer, dt);
  exitBlockTime -= dt;
}

void Autopilot::TurnAim(vg::Vec3 position, float speedMs, vg::Vec3 corner, const vg::Vec3* next, vg::Vec3& aim,
                        float& turnSpeedKmh) {
  aim = corner;
  turnSpeedKmh = SpeedLimit;
  if (!next) return;
  vg::Vec3 in = flat(corner - position);
  vg::Vec3 out = flat(*next - corner);
  const float inLength = in.length();
  if (inLength < 1e-3f || out.sqrLength() < 1e-6f) return;
  in = in * (1.0f / inLength);
  out = out.normalized();
  // 0 straight on, 1 a right angle, 2 back the way it came.
  const float bend = 1.0f - vg::dot(in, out);
  // Below 0.05, a turn of about 18 degrees, the path counts as straight.
  if (bend < 0.05f) return;
  // Points to the outer side of the turn: going along +x and then +z it is +x and -z, so the pivot
  // moves away from the inner corner.
  const vg::Vec3 outward = in - out;
  const vg::Vec3 pivot =
      corner + (outward.sqrLength() > 1e-6f ? outward.normalized() : vg::Vec3::zero()) * (CornerClearance * std::min(bend, 1.0f));
  const float toPivot = flat(pivot - position).length();
  // Close to the turn: onto the next leg.
  const float lead = TurnLead + 0.5f * std::fabs(speedMs);
  // At 10 m/s the lead is 4 + 5 = 9 m: farther out the car aims at the pivot, nearer at a point 9
  // m down the next leg.
  aim = toPivot < lead ? pivot + out * lead : pivot;
  // A right angle or sharper gives 6 m/s; a 45 degree turn has a bend of 0.29 and gives about 21
  // m/s.
  const float slowest = TurnSpeed + (SpeedLimit / 3.6f - TurnSpeed) * std::max(0.0f, 1.0f - bend);
  const float toTurn = std::max(0.0f, toPivot - lead);
  // The highest speed from which steady braking still reaches the turn speed in time: with 31 m
  // left before a right angle, sqrt(36 + 2 * 4 * 31) is about 16.9 m/s, or 61 km/h.
  turnSpeedKmh = std::sqrt(slowest * slowest + 2.0f * TurnDeceleration * toTurn) * 3.6f;
}

bool Autopilot::PathAim(vg::Vec3& aim, float& turnSpeedKmh) const {
  vg::NavMeshAgent* agent = NavMeshAgent.get();
  const vg::Rigidbody* body = rootBody.get();
  if (!agent || !body || !agent->hasPath()) return false;
  vg::Vec3 corners[2];
  const int n = agent->corners(corners, 2);
  if (n <= 0) return false;
  const vg::Vec3 position = body->position();
  // A corner within 1 cm of the car gives no heading, so the chase keeps its straight line for
  // this step.
  if (flat(corners[0] - position).sqrLength() < 1e-4f) return false;
  TurnAim(position, speed, corners[0], n > 1 ? &corners[1] : nullptr, aim, turnSpeedKmh);
  // The path runs along the kerbs (the mesh is the people's): the aim keeps the car's width
  // inside the carriageway.
  if (vg::NavMesh* nav = vg::engine().findService<vg::NavMesh>()) {
    static const int roads = vg::NavMesh::kAllAreas & ~(1 << vg::NavMesh::kSidewalk);
    vg::NavMeshHit edge;
    if (nav->findClosestEdge(aim, edge, roads, KerbClearance) && edge.distance < KerbClearance) {
      vg::Vec3 away = flat(edge.normal);
      if (away.sqrLength() < 1e-6f) away = flat(edge.position - aim);  // off the road: back onto it
      if (away.sqrLength() > 1e-6f) {
        // An aim 1 m from the edge ends up 2.5 m inside it, with its height unchanged.
        const vg::Vec3 moved = edge.position + away.normalized() * KerbClearance;
        aim = {moved.x, aim.y, moved.z};
      }
    }
  }
  return true;
}

void Autopilot::WaypointTourFixedUpdate(float dt) {
  vg::Rigidbody* body = rootBody.get();
  if (!body || waypoints.size() < 2) return;
  const vg::Vec3 position = body->position();
  if (flat(waypoints[waypointIndex] - position).length() < CheckDistance) {
    waypointIndex = (waypointIndex + 1) % static_cast<int>(waypoints.size());
    SetAgentDestination(waypoints[waypointIndex]);
  }
  vg::Vec3 direction = flat(waypoints[waypointIndex] - position);
  if (vg::NavMeshAgent* agent = NavMeshAgent.get()) {
    // The agent's wish follows the planned path; while it is close to zero, the straight line to
    // the waypoint is used instead.
    const vg::Vec3 desired = flat(agent->desiredVelocity());
    if (desired.sqrLength() > 1e-4f) direction = desired;
  }
  float steer = SteerToward(direction);
  if (vg::dot(body->transform().forward(), direction) < 0.0f) steer = steer < 0.0f ? -1.0f : 1.0f;
  float throttle = 0.0f;
  ProceedSensors(throttle, steer, cruiseVel);
  ProceedStack(throttle, steer, dt);
  ThrottleFixedUpdate(throttle, dt);
  SteeringFixedUpdate(steer, dt);
}

void Autopilot::Drowning() {
  Halt();
}

void Autopilot::update() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
  // Putting the agent back on the car each frame makes it plan from where the car is and keeps its
  // own movement from carrying it off.
  if (isWorking) SnapAgent();
}

void Autopilot::fixedUpdate() {
  if (!isWorking || !rootBody) {
    ClearSensorFlags();
    return;
  }
  DrivableVehicle* car = drivableVehicle.get();
  if (car && car->DeepInWater) {
    Drowning();
    ClearSensorFlags();
    return;
  }
  const float dt = vg::Time::deltaTime();
  vg::Rigidbody* body = rootBody.get();
  // Signed speed along the nose in m/s, negative in reverse and without sideways sliding. The
  // steps below read it, so it is measured first.
  speed = body->transform().inverseTransformDirection(body->velocity()).z;
  StackDetection(dt);
  if (tactic == Tactic::Chase)
    ChaseFixedUpdate(dt);
  else
    WaypointTourFixedUpdate(dt);
  if (car) car->ApplyStabilization(dt * StabilizationForce);
  // Cleared once the tactic has read them: a flag left up would keep the car dodging something
  // already gone.
  ClearSensorFlags();
}

}  // namespace Game::Traffic
