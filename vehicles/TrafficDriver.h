#pragma once
// The AI at the wheel of a traffic car: follows its lane point to point, keeps
// a cruising speed under the road's limit, stops for whatever its front
// sensor meets (cars, people, the stop boxes of red lights), honks while held
// up, starts at the speed of the car ahead, and hands the car back to the pool
// once it has left the active sectors unseen.
#include <memory>
#include <vector>

#include "core/IInitable.h"
#include "core/SlowUpdateProc.h"
#include "vehicles/IAiVehicleDriver.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"

class RoadMap;
class RoadMapPoint;
namespace vg {
class AudioSource;
class BoxCollider;
class Rigidbody;
class WheelCollider;
}  // namespace vg
namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Traffic {

class TrafficDriver : public vg::Component, public IInitable, public IAiVehicleDriver {
  VG_TYPE(TrafficDriver)
 public:
  static constexpr float StabilizationForce = 1000000.0f;
  static constexpr float ReturnToLineSpeed = 3.0f;
  static constexpr float LineFollowAccuracy = 0.1f;
  static constexpr float SpeedAccuracy = 0.1f;
  static constexpr float MinSpeedValue = 0.2f;
  static constexpr float StayTimeout = 0.3f;
  static constexpr float CollideTriggerSpeedCoef = 1.2f;
  static constexpr float MinTriggerSize = 2.0f;
  static constexpr float KlaxonTimeoutMax = 15.0f;
  static constexpr float KlaxonTimeoutMin = 3.0f;
  static constexpr float SpeedLimitDistance = 30.0f;
  static constexpr float SpeedLimit = 100.0f;  // km/h
  static constexpr float OnBrakeForceMultiplier = 3.0f;
  static constexpr float OnBrakeForceRate = 3.0f;
  static constexpr float AccelerationImitationRate = 0.4f;
  static constexpr float MinPitch = 0.35f;
  static constexpr float MaxPitch = 1.1f;
  static constexpr const char* PseudoObstaclesLayerName = "TrafficPseudoObstacles";
  static constexpr float CalculateStartSpeedTime = 1.0f;
  static constexpr float NextLegDistance = 3.0f;
  static constexpr float SlowUpdatePeriod = 0.5f;

  vg::Ref<vg::Rigidbody> RootBody;
  vg::Ref<vg::SceneObject> InitialPoint;
  vg::Ref<vg::AudioSource> EngineAudioSource;
  bool IsControlled = true;

  TrafficDriver();
  ~TrafficDriver() override;

  void awake() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerStay(vg::Collider& other) override;

  void Init() override {}
  void DeInit() override;
  void Init(RoadMap& map, vg::Rigidbody& rb, vg::SceneObject* initialPoint, RoadMapPoint& fromPoint,
            RoadMapPoint& toPoint, int line);
  void DisableControll();
  void DestroyVehicle();
  // The figure at the wheel died or left: this driver goes back to its pool.
  void OnSeatedDriverGone() override;

  // m/s: 0 while blocked; the own cruise, capped by the next point's limit within 30 m.
  float CalcCurrentCruiseVel() const;

  // Read by tests and the manager.
  Game::Vehicle::DrivableVehicle* Vehicle() const { return drivableVehicle.get(); }
  bool RoadBlocked() const { return roadBlocked; }
  float CruiseVel() const { return cruiseVel; }
  void SetCruiseVel(float kmh) { cruiseVel = kmh; }
  float SensorDepth() const;
  vg::Vec3 Target() const { return target; }
  vg::Vec3 StartLine() const { return startLine; }
  int Line() const { return line; }
  RoadMapPoint* FromPoint() const { return fromPoint; }
  RoadMapPoint* ToPoint() const { return toPoint; }
  int Honks() const { return honks; }
  bool CalculatingStartSpeed() const { return calculateStartSpeed; }
  // One slow update now (sensor size, out-of-area check).
  void SlowUpdate();
  // On to the next leg: at a crossing one the lane allows, elsewhere the road map's next route.
  void NextLeg();

 private:
  void StartSpeedStep();
  void Klaxon(float dt);
  void Drive(float dt);
  void RecalcLane();

  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  int pullForce = 300000;
  int engineTorque = 10000;
  int rotateForce = 10000;
  float brakeTorque = 50.0f;
  int steerMaxAngle = 60;
  RoadMapPoint* fromPoint = nullptr;
  RoadMapPoint* toPoint = nullptr;
  RoadMap* m_Map = nullptr;
  vg::Vec3 target = vg::Vec3::zero();
  vg::Vec3 startLine = vg::Vec3::zero();
  int line = 1;
  float cruiseVel = 20.0f;  // km/h
  vg::Ref<Game::Vehicle::DrivableVehicle> drivableVehicle;
  std::vector<vg::WheelCollider*> wheels;
  std::vector<vg::WheelCollider*> steeringWheels;
  float speed = 0.0f;
  float stayTimeout = 0.0f;
  vg::Ref<vg::BoxCollider> trigger;
  float klaxonTimeout = KlaxonTimeoutMin;
  float initTime = 0.0f;
  vg::Vec3 initPoint = vg::Vec3::zero();
  bool roadBlocked = false;
  float accelerationImitation = 1.0f;
  float steer = 0.0f;
  vg::Ref<Game::Vehicle::DrivableVehicle> lastVehicle;
  vg::Ref<vg::SceneObject> pseudoObsacleObject;
  bool calculateStartSpeed = false;
  float onBrakeForceMultiplier = OnBrakeForceMultiplier;
  float pitch = MinPitch;
  int honks = 0;
  float startSpeedEnd = 0.0f;

  static int pseudoObstaclesLayer;
};

}  // namespace Game::Traffic
