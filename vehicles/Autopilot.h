#pragma once
// The AI at the wheel of a police car: drives over the navigation mesh after
// the hero (or the hero's car), steers round what its five sensor boxes meet,
// backs out when stuck and, once it has caught up with a hero standing still,
// lets its crew step out. A second tactic drives a closed tour of waypoints.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/IInitable.h"
#include "core/SlowUpdateProc.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/EventList.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"
#include "vehicles/CollisionTrigger.h"
#include "vehicles/IAiVehicleDriver.h"

class HitEntity;
namespace vg {
class AudioSource;
class BoxCollider;
class NavMeshAgent;
class Rigidbody;
class WheelCollider;
}  // namespace vg
namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Traffic {

class Autopilot : public vg::Component, public IInitable, public IAiVehicleDriver {
  VG_TYPE(Autopilot)
 public:
  enum class Tactic { Chase = 0, WaypointTour = 1 };
  using Sensor = CollisionTrigger::Sensor;

  static constexpr const char* WaterAreaName = "Water";
  static constexpr const char* NoAgentText = "NavMeshAgent not found";
  static constexpr float SteerMaxAngle = 60.0f;
  static constexpr float RotateForce = 10000.0f;
  static constexpr float PullForce = 300000.0f;
  static constexpr float EngineTorque = 10000.0f;
  static constexpr float BrakeTorque = 10.0f;
  static constexpr float OnBrakeForceMultiplier = 3.0f;
  static constexpr float StabilizationForce = 1000000.0f;
  static constexpr float CheckDistance = 10.0f;
  static constexpr float SpeedLimit = 100.0f;  // km/h
  static constexpr float SpeedAccuracy = 5.0f;
  static constexpr float CheckChaseDistance = 2.0f;
  static constexpr float NavigatorToUseDistance = 30.0f;
  static constexpr float TargetForwardShift = 5.0f;
  static constexpr float SensorSizeVelocityFactor = 0.6f;
  static constexpr float MaxSensorVelocity = 50.0f;
  static constexpr float MinSensorSize = 0.0f;
  static constexpr float MinBoxDepth = 0.01f;
  static constexpr float StackVelocity = 3.0f;  // km/h
  static constexpr float StackTimeToAction = 3.0f;
  static constexpr float OneWayTime = 1.0f;
  static constexpr float SameStuckSpot = 2.0f;  // m: stuck again within this, the other way out
  static constexpr float MaxTargetVelocityToDrop = 5.0f;
  static constexpr float ExitBlockedCheckFreq = 2.0f;
  static constexpr float TankSteerMultiplier = 2000.0f;
  static constexpr float SlowUpdatePeriod = 0.5f;
  static constexpr float PathRequestPeriod = 1.0f;
  static constexpr float DropPathSampleDistance = 50.0f;
  // Turning on the path: the aim passes a corner this far out from its inside, the car starts
  // onto the next leg this many metres (plus half a second of travel) ahead of it, takes a right-angle
  // turn at TurnSpeed at most and plans its braking at TurnDeceleration.
  static constexpr float CornerClearance = 3.0f;
  static constexpr float TurnLead = 4.0f;
  static constexpr float TurnSpeed = 6.0f;  // m/s
  static constexpr float TurnDeceleration = 4.0f;  // m/s^2
  // The aim keeps this far inside the carriageway's edges (kerbs, walls, parked cars).
  static constexpr float KerbClearance = 2.5f;
  // Growth per m/s and base length of each sensor, by sensor type.
  static constexpr std::array<float, CollisionTrigger::SensorCount> SensorsExpanders{2, 1, 1, 1, 1};
  static constexpr std::array<float, CollisionTrigger::SensorCount> SensorsShift{0, 0, 0, 3, 3};

  // Designer fields.
  vg::Ref<vg::SceneObject> Triggers;
  vg::Ref<vg::NavMeshAgent> NavMeshAgent;
  uint32_t DropPassengersBlockingLayer = 0;
  float MaxDistanceToDrop = 20.0f;
  vg::EventList m_OnInit;
  vg::EventList m_DeInit;

  Autopilot();
  ~Autopilot() override;

  void awake() override;
  void update() override;
  void fixedUpdate() override;

  // ---- starting and ending ----
  void Init() override {}
  void InitChase(vg::Rigidbody& vehicleBody);
  // False (and nothing started) with fewer than two waypoints.
  bool InitWaypointTour(const std::vector<vg::Vec3>& tour, vg::Rigidbody& vehicleBody);
  void Init(Tactic tactic, vg::Rigidbody& body);
  void DeInit() override;

  // ---- the crew ----
  virtual void DropPassangers();
  virtual void DropedCopKillEvent();
  virtual void ChangeDropedCopKillEvent();

  // ---- IAiVehicleDriver ----
  void OnSeatedDriverDied() override;
  void OnSeatedDriverGone() override;
  void OnVehicleTaken() override;

  // ---- sensors ----
  void OnSensorStay(vg::Collider& other, Sensor sensor);
  // Whether a body in a sensor pulls away from the car fast enough to be left alone.
  bool PullsAway(const vg::Rigidbody& other) const;
  void InitSensors();
  void UpdateSensors();
  static float SensorDepth(Sensor sensor, float speed);
  vg::BoxCollider* SensorBox(Sensor sensor) const;
  bool SensorFlag(Sensor sensor) const;
  void SetSensorFlag(Sensor sensor, bool on);
  void ClearSensorFlags();
  bool SensorsComplete() const { return sensorsComplete; }

  // ---- one physics step, piece by piece (the tests run them one at a time) ----
  void ChaseFixedUpdate(float dt);
  void WaypointTourFixedUpdate(float dt);
  // Throttle and steer from the wanted speed (km/h) and what the sensors saw.
  void ProceedSensors(float& throttle, float& steer, float wantedSpeed) const;
  // The way out while stuck: back off about two seconds, then a second forward.
  void ProceedStack(float& throttle, float& steer, float dt);
  void StackDetection(float dt);
  void ThrottleFixedUpdate(float throttle, float dt);
  void SteeringFixedUpdate(float steer, float dt);
  // 1 - |speed| / (1.2 MaxSpeed / 3.6), kept within [0, 1]; 1 without a top speed.
  static float WheelAngleFactor(float speed, float maxSpeedKmh);
  void SlowUpdate();
  // The mask bit of a navigation area; no bit for an unknown one (-1).
  static int AreaBit(int area) { return area >= 0 && area < 31 ? (1 << area) : 0; }

  // Where to head along the agent's path and the highest speed (km/h) for the coming turn;
  // false without a path to follow.
  bool PathAim(vg::Vec3& aim, float& turnSpeedKmh) const;
  // The aim and speed limit for a car at position moving speedMs toward corner, with the leg after
  // it toward next (no next: a straight run).
  static void TurnAim(vg::Vec3 position, float speedMs, vg::Vec3 corner, const vg::Vec3* next, vg::Vec3& aim,
                      float& turnSpeedKmh);

  // ---- read by the spawner and the tests ----
  Game::Vehicle::DrivableVehicle* Vehicle() const { return drivableVehicle.get(); }
  vg::Rigidbody* Root() const { return rootBody.get(); }
  vg::Rigidbody* Target() const { return target.get(); }
  void SetTarget(vg::Rigidbody* body);
  bool IsWorking() const { return isWorking; }
  bool IsStacked() const { return isStacked; }
  float StackTimer() const { return stackTimer; }
  int StackSteerSign() const { return stackSteerSign; }
  float ExitBlockTime() const { return exitBlockTime; }
  float CruiseVel() const { return cruiseVel; }
  float Speed() const { return speed; }
  Tactic CurrentTactic() const { return tactic; }
  int WaypointIndex() const { return waypointIndex; }
  int WaterMask() const { return waterMask; }
  int PathRequests() const { return pathRequests; }
  float LastThrottle() const { return lastThrottle; }
  float LastSteer() const { return lastSteer; }
  HitEntity* InstanceDriver() const { return instanceDriver.get(); }
  // The police car this driver counts for is still counted by the spawner.
  bool CopSlotHeld() const { return !DriverWasKilled && !DriverExit && !letGo; }
  void SetSpeed(float metresPerSecond) { speed = metresPerSecond; }
  void SetStacked(bool stuck, float timer) {
    isStacked = stuck;
    stackTimer = timer;
  }

  bool DriverExit = false;
  bool DriverWasKilled = false;

 protected:
  // Crew out and car halted: no more driving, brakes on, agent stopped.
  void Halt();
  void Drowning();
  // Lets go of the car for good (the hero took it or its driver was pulled out).
  void LetGo();
  bool AbleToDrop();
  bool IsTank() const;
  bool SetAgentDestination(vg::Vec3 destination);
  void SnapAgent();
  float SteerToward(vg::Vec3 direction) const;

  vg::Ref<HitEntity> instanceDriver;
  vg::Ref<Game::Vehicle::DrivableVehicle> drivableVehicle;
  vg::Ref<vg::Rigidbody> rootBody;
  vg::Ref<vg::Rigidbody> target;

 private:
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  float lastTimeSetDestination = -1000.0f;
  std::vector<vg::Vec3> waypoints;
  int waypointIndex = 0;
  Tactic tactic = Tactic::Chase;
  int waterMask = 0;
  std::vector<vg::WheelCollider*> wheels;
  std::vector<vg::WheelCollider*> steeringWheels;
  vg::Ref<vg::AudioSource> engineAudioSource;
  float speed = 0.0f;
  float cruiseVel = 20.0f;  // km/h
  std::array<bool, CollisionTrigger::SensorCount> flags{};
  std::array<vg::Ref<vg::BoxCollider>, CollisionTrigger::SensorCount> sensors;
  bool sensorsComplete = false;
  float stackTimer = 0.0f;
  bool isStacked = false;
  bool isWorking = false;
  bool letGo = false;
  float exitBlockTime = 0.0f;
  int stackSteerSign = 0;
  int lastStackSign = 0;   // the way out the last manoeuvre took, and where it began
  vg::Vec3 lastStackAt;
  uint64_t killListener = 0;
  int pathRequests = 0;
  float lastThrottle = 0.0f;
  float lastSteer = 0.0f;
  bool agentFound = false;
};

}  // namespace Game::Traffic

VG_ENUM(Game::Traffic::Autopilot::Tactic, {"Chase", Game::Traffic::Autopilot::Tactic::Chase},
        {"WaypointTour", Game::Traffic::Autopilot::Tactic::WaypointTour})
