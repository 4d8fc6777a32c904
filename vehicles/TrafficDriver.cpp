/*
 * Drives one traffic car along a RoadMap. Init binds the car, a leg between two points and a lane;
 * after that, update runs the start-speed phase and the slow timer, while fixedUpdate runs the
 * klaxon, the blocked state and the forces. The trigger box is the sensor: contact marks the road
 * blocked, which makes the cruising speed 0 until stayTimeout runs out. Drive steers towards
 * target, and near it NextLeg picks the next points. RecalcLane must follow a change of leg or
 * lane, because startLine and target derive from them.
 */
#include "vehicles/TrafficDriver.h"

#include <algorithm>
#include <cmath>

#include "controls_camera/CameraManager.h"
#include "core/PointSoundManager.h"
#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/RoadMap.h"
#include "vehicles/SteeringWheels.h"
#include "vehicles/TrafficManager.h"
#include "vehicles/Utils.h"
#include "vehicles/VehicleSpecific.h"

namespace Game::Traffic {

using Game::Vehicle::DrivableVehicle;

// Shared by the drivers; -2 means not looked up yet, and the first awake fills it in.
int TrafficDriver::pseudoObstaclesLayer = -2;

void TrafficDriver::describe(vg::TypeBuilder<TrafficDriver>& b) {
  b.field("RootBody", &TrafficDriver::RootBody)
      .field("InitialPoint", &TrafficDriver::InitialPoint)
      .field("EngineAudioSource", &TrafficDriver::EngineAudioSource)
      .field("IsControlled", &TrafficDriver::IsControlled);
}
VG_REGISTER(TrafficDriver, "Game.Traffic.TrafficDriver")

namespace {
float sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }  // 0 counts as positive
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

TrafficDriver::TrafficDriver() = default;
TrafficDriver::~TrafficDriver() = default;

void TrafficDriver::awake() {
  if (pseudoObstaclesLayer == -2) pseudoObstaclesLayer = vg::layers::nameToLayer(PseudoObstaclesLayerName);
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, SlowUpdatePeriod);
  trigger = getComponent<vg::BoxCollider>();
  IsControlled = false;
}

void TrafficDriver::Init(RoadMap& map, vg::Rigidbody& rb, vg::SceneObject* initialPoint, RoadMapPoint& from,
                         RoadMapPoint& to, int lane) {
  m_Map = &map;
  fromPoint = &from;
  toPoint = &to;
  // Lanes count from 1, the inner one.
  line = std::max(1, lane);
  IsControlled = true;
  initPoint = from.Point;
  stayTimeout = 0.0f;
  initTime = vg::Time::timeSinceLevelLoad();
  RootBody = &rb;
  InitialPoint = initialPoint;
  if (initialPoint)
    transform().setPositionAndRotation(initialPoint->transform().position(), initialPoint->transform().rotation());

  if (!trigger) trigger = getComponent<vg::BoxCollider>();
  // Through the setters: the physics shape follows only what they write.
  if (vg::BoxCollider* box = trigger.get()) box->setCenter({0.0f, box->size.y * 0.51f, box->size.z * 0.51f});

  // Reads the map, the two points and the lane, so those have to be set by now.
  RecalcLane();

  drivableVehicle = rb.object().getComponent<DrivableVehicle>();
  // These hold plain pointers into the former car and are emptied before the new car's wheels are
  // taken.
  wheels.clear();
  steeringWheels.clear();
  DrivableVehicle* car = drivableVehicle.get();
  if (car) {
    // A traffic car rolls on its wheels, not on the parked substrate.
    Game::GlobalComponent::Utils::TakeTheWheel(*car, wheels, steeringWheels);
    if (Game::Vehicle::VehicleSpecific* part = car->SpecificTemplate()) {
      pullForce = part->PullForce;
      engineTorque = part->EngineTorque;
      rotateForce = part->RotateForce;
      brakeTorque = static_cast<float>(part->BrakeTorque);
      steerMaxAngle = part->SteerMaxAngle;
    }
    // A random whole percentage of the top speed, in km/h: 150 with a draw of 30 gives 45, unless
    // SpeedLimit is lower.
    cruiseVel = std::min(car->MaxSpeed * static_cast<float>(vg::Random::range(20, 40)) * 0.01f, SpeedLimit);
  }
  roadBlocked = false;
  lastVehicle.reset();
  pseudoObsacleObject.reset();
  accelerationImitation = 1.0f;
  onBrakeForceMultiplier = 0.0f;
  klaxonTimeout = KlaxonTimeoutMin;
  for (vg::WheelCollider* w : wheels) {
    w->motorTorque = 0.0f;
    w->brakeTorque = 0.0f;
  }
  // The start-speed phase runs from the frame update for its first second.
  calculateStartSpeed = true;
  startSpeedEnd = vg::Time::time() + CalculateStartSpeedTime;
}

void TrafficDriver::RecalcLane() {
  // When something is missing, startLine and target keep their former values.
  if (!m_Map || !fromPoint || !toPoint || !TrafficManager::Exists()) return;
  TrafficManager::Instance().CalcTargetPoint(*m_Map, *fromPoint, *toPoint, line, startLine, target);
}

void TrafficDriver::DeInit() {
  if (vg::AudioSource* s = EngineAudioSource.get()) {
    s->stop();
    s->setClip(nullptr);
  }
  IsControlled = false;
  calculateStartSpeed = false;
  // Has to come before drivableVehicle is reset, as the car is reached through it.
  if (DrivableVehicle* car = drivableVehicle.get()) car->ChangeSubstrate(true);
  RootBody.reset();
  InitialPoint.reset();
  drivableVehicle.reset();
  wheels.clear();
  steeringWheels.clear();
  m_Map = nullptr;
  fromPoint = toPoint = nullptr;
}

// Stops the driving but keeps the car bound, unlike DeInit: the wheels lose their torque and brake
// with the vehicle's own brake torque.
void TrafficDriver::DisableControll() {
  IsControlled = false;
  for (vg::WheelCollider* w : wheels) {
    w->motorTorque = 0.0f;
    w->brakeTorque = brakeTorque;
  }
}

void TrafficDriver::DestroyVehicle() {
  DrivableVehicle* car = drivableVehicle.get();
  if (car && TrafficManager::Exists()) TrafficManager::Instance().TrafficVehicleOutOfRange(car, this);
}

void TrafficDriver::OnSeatedDriverGone() {
  if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&object());
}

// Ends in one of three ways: matching the speed of a vehicle ahead that faces the same way,
// standing still before a pseudo obstacle, or setting off at cruising speed once the time is up.
// Until then it is called again next frame.
void TrafficDriver::StartSpeedStep() {
  vg::Rigidbody* body = RootBody.get();
  if (!body) {
    calculateStartSpeed = false;
    return;
  }
  if (DrivableVehicle* ahead = lastVehicle.get()) {
    // A dot product above 0.999 means headings within about 2.6 degrees of each other.
    const bool sameWay = vg::dot(ahead->transform().forward(), body->transform().forward()) > 0.999f;
    if (sameWay) {
      if (vg::Rigidbody* other = ahead->MainRigidbody()) body->setVelocity(other->velocity());
      calculateStartSpeed = false;
      return;
    }
  }
  if (pseudoObsacleObject) {
    body->setVelocity(vg::Vec3::zero());
    calculateStartSpeed = false;
    return;
  }
  if (vg::Time::time() < startSpeedEnd) return;
  // A second without anything ahead: off at the cruising speed along the lane.
  const vg::Vec3 lane = target - startLine;
  // From km/h to m/s: 36 becomes 10. A lane of almost no length has no direction to normalize, so
  // the velocity is left alone.
  if (lane.sqrLength() > 1e-6f) body->setVelocity(lane.normalized() * (cruiseVel / 3.6f));
  calculateStartSpeed = false;
}

void TrafficDriver::onTriggerStay(vg::Collider& other) {
  if (!IsControlled) return;
  // Contact keeps refilling the timeout, and the road counts as blocked until it has run down in
  // fixedUpdate without a new contact.
  stayTimeout = StayTimeout;
  roadBlocked = true;
  // What exactly lies ahead matters only to StartSpeedStep; later any contact simply blocks.
  if (calculateStartSpeed) {
    lastVehicle = other.object().getComponentInParent<DrivableVehicle>();
    if (other.object().layer() == pseudoObstaclesLayer)
      pseudoObsacleObject = &other.object();
    else
      pseudoObsacleObject.reset();
  }
}

float TrafficDriver::SensorDepth() const {
  const vg::BoxCollider* box = trigger.get();
  return box ? box->size.z : 0.0f;
}

void TrafficDriver::SlowUpdate() {
  if (vg::BoxCollider* box = trigger.get()) {
    // The sensor reaches further the faster the car goes, in reverse too, and never less than
    // MinTriggerSize. Changes of 0.05 or less are skipped to spare the physics shape a rewrite.
    const float depth = std::max(std::fabs(speed) * CollideTriggerSpeedCoef, MinTriggerSize);
    if (std::fabs(depth - box->size.z) > 0.05f) {
      box->setSize({box->size.x, box->size.y, depth});
      box->setCenter({box->center.x, box->center.y, depth * 0.5f});
    }
  }
  if (!IsControlled || !RootBody || !SectorManager::Exists()) return;
  SectorManager& sectors = SectorManager::Instance();
  const vg::Vec3 position = RootBody->position();
  if (sectors.IsInActiveSector(position)) return;
  // For its first 2 seconds a car may be outside the active sectors, provided its starting point
  // is inside one.
  if (vg::Time::timeSinceLevelLoad() - initTime < 2.0f && sectors.IsInActiveSector(initPoint)) return;
  auto* camera = Game::Character::CameraManager::Instance();
  // A car in the camera's view is kept, so it does not vanish before the player's eyes.
  if (camera && camera->IsInCameraFrustrum(position)) return;
  DestroyVehicle();
}

float TrafficDriver::CalcCurrentCruiseVel() const {
  if (roadBlocked) return 0.0f;
  // The cruise is in km/h and the limit in m/s: convert first, then cap.
  float velocity = cruiseVel * 0.2777778f;
  // The limit belongs to the point ahead and counts only near it. Points that carry NoLimit leave
  // the cruising speed unchanged.
  if (toPoint && RootBody && vg::distance(RootBody->position(), toPoint->Point) < SpeedLimitDistance)
    velocity = std::min(velocity, toPoint->SpeedLimit);
  return velocity;
}

void TrafficDriver::NextLeg() {
  RoadMapPoint* at = toPoint;
  // With fewer than 3 links or only one lane there is no crossing to sort out, so the manager
  // chooses the route.
  if (!m_Map || !fromPoint || !at || at->links.size() < 3 || at->LineCount < 2) {
    if (m_Map && TrafficManager::Exists()) TrafficManager::Instance().GetNextRoute(*m_Map, fromPoint, toPoint, line);
    return;
  }
  // Through a crossing a car keeps its lane and turns only the way its lane allows: right from
  // the outer lane, left from the inner one only where there is no way straight on (nobody
  // yields, so nobody turns across oncoming traffic). A lane drawn anew there, or a turn
  // across the lane beside, cuts in front of the car alongside.
  const int fromIndex = m_Map->IndexOf(fromPoint);
  auto flat = [](vg::Vec3 v) { return vg::Vec3{v.x, 0.0f, v.z}.normalized(); };
  const vg::Vec3 in = flat(at->Point - fromPoint->Point);
  int ways[3][8];  // straight, right, left
  int counts[3] = {0, 0, 0};
  for (const RoadMapLink& link : at->links) {
    RoadMapPoint* next = m_Map->At(link.index);
    if (!next || link.index == fromIndex) continue;
    // On unit vectors this is the sine of the turn, so 0.5 stands for 30 degrees: a bend of 20
    // degrees gives 0.34 and counts as straight, a right angle gives 1 or -1 and counts as a turn.
    const float turn = vg::cross(in, flat(next->Point - at->Point)).y;  // > 0: to the right
    const int way = std::fabs(turn) < 0.5f ? 0 : (turn > 0.0f ? 1 : 2);
    if (counts[way] < 8) ways[way][counts[way]++] = link.index;
  }
  // Room for two full groups of 8 is enough, as left turns are added only when there is no way
  // straight on.
  int allowed[16];
  int count = 0;
  auto allow = [&](int way) {
    for (int k = 0; k < counts[way]; ++k) allowed[count++] = ways[way][k];
  };
  allow(0);
  // With 3 lanes, lane 3 may also turn right, lane 1 may turn left if nothing leads straight on,
  // and lane 2 goes straight only. If that leaves no way, the manager decides.
  if (line >= at->LineCount) allow(1);
  if (line <= 1 && counts[0] == 0) allow(2);
  if (count == 0) {
    if (TrafficManager::Exists()) TrafficManager::Instance().GetNextRoute(*m_Map, fromPoint, toPoint, line);
    return;
  }
  RoadMapPoint* next = m_Map->At(allowed[vg::Random::range(0, count)]);
  fromPoint = at;
  toPoint = next;
  // The lane number is kept where it exists: lane 3 entering a road with 2 lanes becomes lane 2.
  line = std::clamp(line, 1, std::max(1, next->LineCount));
}

// The first honk comes after KlaxonTimeoutMin of blocked road, later ones at random intervals. A
// clear road resets the wait.
void TrafficDriver::Klaxon(float dt) {
  if (!roadBlocked) {
    klaxonTimeout = KlaxonTimeoutMin;
    return;
  }
  klaxonTimeout -= dt;
  if (klaxonTimeout > 0.0f) return;
  ++honks;
  if (PointSoundManager* sounds = PointSoundManager::Instance())
    sounds->PlaySoundAtPoint(transform().position(), TypeOfSound::Klaxon);
  klaxonTimeout = vg::Random::range(KlaxonTimeoutMin, KlaxonTimeoutMax);
}

void TrafficDriver::update() {
  if (calculateStartSpeed) StartSpeedStep();
  // The slow timer runs on frames (also while airborne or without a body).
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void TrafficDriver::fixedUpdate() {
  // Forces act on the physics step, so the driving runs there.
  DrivableVehicle* car = drivableVehicle.get();
  // In the air nothing here runs, so the klaxon and the blocked timeout pause as well.
  if (!IsControlled || !car || !car->OnGround) return;
  const float dt = vg::Time::deltaTime();
  Klaxon(dt);
  if (stayTimeout > 0.0f) {
    stayTimeout -= dt;
    if (stayTimeout <= 0.0f) {
      stayTimeout = 0.0f;
      roadBlocked = false;
    }
  }
  if (RootBody) Drive(dt);
}

void TrafficDriver::Drive(float dt) {
  vg::Rigidbody* body = RootBody.get();
  DrivableVehicle* car = drivableVehicle.get();
  vg::Transform& carT = body->transform();
  const vg::Vec3 position = body->position();

  const vg::Vec3 gap = target - position;
  // Switching the leg comes first, so the steering and forces below already use the new lane.
  if (m_Map && fromPoint && toPoint && vg::Vec3{gap.x, 0.0f, gap.z}.length() < NextLegDistance &&
      TrafficManager::Exists()) {
    NextLeg();
    RecalcLane();
  }

  // The lane is followed on the road's plane: the lane points ride 0.5 m up, the car's
  // root sits on the road, and that height is no distance from the lane.
  auto flat = [](vg::Vec3 v) { return vg::Vec3{v.x, 0.0f, v.z}; };
  vg::Vec3 lane = flat(target - startLine);
  // Two lane points on the same spot give no direction; the car's heading replaces it and keeps
  // the divisions by the lane's length valid.
  if (lane.sqrLength() < 1e-6f) lane = flat(carT.forward());
  const vg::Vec3 laneDir = lane.normalized();
  const vg::Vec3 side = vg::cross(laneDir, vg::Vec3::up());
  const vg::Vec3 toTarget = flat(target - position);
  vg::Vec3 d = toTarget.normalized();
  float a = vg::dot(carT.forward(), d);
  // The cross product divided by the lane's length is the sideways distance to the lane's line: a
  // car 10 m short of the target and 3 m aside gets 3.
  const float offLine = vg::cross(toTarget, lane).length() / lane.length();
  const float lineSize = TrafficManager::Exists() ? TrafficManager::Instance().RoadLineSize : 3.0f;
  if (offLine > lineSize * LineFollowAccuracy) {
    // Strengthens the sideways part of the direction, so the car turns back to its lane more
    // sharply. side enters twice, so its sign cancels out.
    d = (d + side * (ReturnToLineSpeed * vg::dot(d, side))).normalized();
    a *= 0.5f;
  }

  speed = carT.inverseTransformDirection(body->velocity()).z;
  const float cruise = CalcCurrentCruiseVel();
  // The less the car faces its direction, the slower it should go, but MinSpeedValue keeps it
  // moving so that it can turn. A cruise of 0 stays 0.
  const float desired = cruise * std::max(std::fabs(a), MinSpeedValue);
  const float difference = desired - speed;
  const float throttle = std::fabs(difference) > SpeedAccuracy ? sign(difference) : 0.0f;
  // Braking means the throttle works against the motion: at 10 m/s with 0 desired, the throttle is
  // -1 and this is true; at 5 m/s with 10 desired, it is false.
  const bool braking = throttle != 0.0f && sign(throttle) * sign(speed) < 0.0f;

  // The exact comparison works because a blocked road returns a literal 0. Starting again from 0
  // makes the car pull away gradually.
  if (cruise == 0.0f)
    accelerationImitation = 0.0f;
  else
    accelerationImitation = lerp(accelerationImitation, 1.0f, AccelerationImitationRate * dt);
  if (braking)
    onBrakeForceMultiplier = lerp(onBrakeForceMultiplier, OnBrakeForceMultiplier, OnBrakeForceRate * dt);
  else
    onBrakeForceMultiplier = 0.0f;
  pitch = lerp(pitch, std::clamp(accelerationImitation + MinPitch, MinPitch, MaxPitch), dt);
  if (vg::AudioSource* s = EngineAudioSource.get()) s->pitch = pitch;

  // On a blocked road accelerationImitation is 0, so braking needs its own factor or the car would
  // get no force to stop it.
  const float factor = braking ? onBrakeForceMultiplier : accelerationImitation;
  body->addRelativeForce(vg::Vec3::forward() * (throttle * static_cast<float>(pullForce) * dt * factor));
  const float wheelCount = wheels.empty() ? 1.0f : static_cast<float>(wheels.size());
  for (vg::WheelCollider* w : wheels) {
    // The engine's torque is shared out evenly, so a car with more wheels does not pull harder.
    w->motorTorque = accelerationImitation * dt * throttle * static_cast<float>(engineTorque) / wheelCount;
    w->brakeTorque = 0.0f;
  }

  const vg::Vec3 local = carT.inverseTransformDirection(d);
  // The sideways part of the wanted direction in the car's own frame, from -1 to 1; 0 means
  // straight ahead.
  steer = local.sqrLength() > 0.0f ? local.normalized().x : 0.0f;
  // Rolling backwards flips the torque, as a reversing car swings the other way for the same
  // steering.
  body->addRelativeTorque(vg::Vec3::up() * (sign(speed) * steer * static_cast<float>(rotateForce) * dt));
  if (!steeringWheels.empty()) {
    const float maxMs = 1.2f * car->MaxSpeed / 3.6f;
    // Steering weakens with speed. For a MaxSpeed of 150 km/h, maxMs is 50, so at 25 m/s the
    // wheels turn half as far as at rest.
    const float steerFactor = maxMs > 0.0f ? 1.0f - std::fabs(speed) / maxMs : 1.0f;
    const float angle = steer * static_cast<float>(steerMaxAngle) * steerFactor;
    car->SteerStabilization(angle);
    for (vg::WheelCollider* w : steeringWheels) w->steerAngle = angle;
  }
  car->ApplyStabilization(dt * StabilizationForce);
}

}  // namespace Game::Traffic
