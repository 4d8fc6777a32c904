#pragma once
// The body of every vehicle the hero can enter: colour, centre of mass and
// inertia, collision damage and impact sounds, the water check, the exit
// geometry, the navigation obstacle and the hand-over to a driving controller
// taken from the pool while the hero drives.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/IInitable.h"
#include "core/SlowUpdateProc.h"
#include "core/TypeOfSound.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "player/IDrivableVehicle.h"
#include "vehicles/VehicleList.h"
#include "vehicles/VehicleSound.h"
#include "vehicles/VehicleType.h"

class HitEntity;
class IDummyDriver;
class IVehicleStatus;
class Player;
class WaterSensor;
namespace vg {
class BoxCollider;
class MeshRenderer;
class NavMeshObstacle;
class Rigidbody;
class WheelCollider;
}  // namespace vg

namespace Game::Vehicle {

class VehicleController;
class VehicleSource;
class VehicleSpecific;

class DrivableVehicle : public vg::Component, public IDrivableVehicle, public IInitable {
  VG_TYPE(DrivableVehicle)
 public:
  struct VehiclePointsContainer {
    VG_TYPE(VehiclePointsContainer)
   public:
    vg::Ref<vg::SceneObject> CenterOfMass;
    vg::Ref<vg::SceneObject> DriverPosition;
    vg::Ref<vg::SceneObject> TrafficDriverPosition;
    // 0: the right-hand exit, 1: the left-hand exit; further points for forced entries and figures.
    std::vector<vg::Ref<vg::SceneObject>> EnterFromPositions;
    vg::Ref<vg::SceneObject> JumpOutPosition;
  };

  static constexpr float MaxSpeedToEnter = 20.0f;  // m/s
  static constexpr float MagicConstant = 0.083f;
  static constexpr float BrakeTorqueOnStart = 10.0f;
  static constexpr float relativeSpeedForStrongHit = 30.0f;
  static constexpr float relativeSpeedForHitSmallDynamic = 7.0f;
  static constexpr float relativeSpeedForHitBigDynamic = 2.0f;
  static constexpr float SlowUpdateTime = 10.0f;
  static constexpr float WaterCheckPeriod = 0.5f;
  static constexpr float LightPropMass = 5.0f;
  // The colour property of our shaders the body paint goes into (per renderer, in its block).
  static constexpr const char* BodyColorProperty = "_Color";
  static constexpr const char* MissingControllerText = " DrivableVehicle is missing VehicleControllerPrefab";

  bool DebugLog = false;
  vg::Ref<vg::SceneObject> VehicleSubstrateColider;
  vg::Ref<vg::SceneObject> Wheels;
  vg::TemplateRef VehicleControllerPrefab;
  vg::TemplateRef VehicleSpecificPrefab;
  VehicleSound SoundsPrefab;
  vg::Ref<vg::SceneObject> SimpleModel;
  std::vector<vg::Ref<vg::MeshRenderer>> m_Renderers;
  std::vector<vg::Color> m_Colors;
  bool Tuning = false;
  bool OnGround = false;
  float Acceleration = 1.0f;
  float MaxSpeed = 100.0f;  // km/h
  float DamagePerSpeed = 10.0f;
  float SpeedForImpact = 7.0f;  // m/s
  bool DamagingFromCollision = true;
  VehiclePointsContainer VehiclePoints;
  vg::Ref<::WaterSensor> WaterSensor;
  float MaxAcceptableWaterHigh = 0.8f;
  float ToSitPositionLerpTic = 0.15f;
  bool AnimateGetInOut = true;
  bool DeepInWater = false;
  float ExitRightMinDistance = 0.0f;
  float ExitLeftMinDistance = 0.0f;
  float ExitUpMinDistance = 3.0f;

  // The damageable occupant: the seated figure's or the hero's seat.
  vg::Ref<HitEntity> CurrentDriver;

  // ---- the engine's calls ----
  void awake() override;
  void onEnable() override;
  void fixedUpdate() override;
  void onCollisionEnter(const vg::Collision& collision) override;

  // ---- the vehicle's own operations ----
  VehicleType GetVehicleType() const override { return VehicleType::Car; }
  bool HasExitAnimation() const override { return true; }
  bool HasEnterAnimation() const override { return true; }
  bool IsControlsPlayerAnimations() const override { return false; }
  virtual void ApplyStabilization(float /*force*/) {}
  void OnDriverStatusDamageEvent(float /*damage*/, HitEntity* /*owner*/) override {}
  virtual void CheckLocationOnGround() { OnGround = true; }
  virtual void SetDummyDriver(IDummyDriver* driver);
  void Init() override;
  void DeInit() override;
  bool IsAbleToEnter() override;
  bool PointOnTheLeft(vg::Vec3 point) const override;
  virtual void ConstraintsSetup(bool /*isIn*/) {}
  void Drive(Player* driver) override;
  virtual void SteerStabilization(float /*steer*/) {}
  void GetOut() override;
  bool AddObstacle() override;
  void RemoveObstacle() override;
  void StopVehicle() override;
  virtual void OnCollisionSpecific(const vg::Collision& /*collision*/) {}
  virtual void OpenVehicleDoor(VehicleDoor /*door*/, bool /*isGettingIn*/) {}
  vg::Vec3 GetExitPosition(bool toLeft) override;
  // Where the hero steps out: the left side when free, else the right, else above.
  // True when the left is blocked (the offset then is the right or the upward one).
  bool IsDoorBlockedOffset(uint32_t layerMask, vg::SceneObject* driver, vg::Vec3& offset,
                           bool horizontalCheckOnly) override;

  float Speed() const;  // signed km/h along the forward axis
  vg::Color GetVehicleColor() const;
  VehicleSource* GetVehicleSource() const { return vehicleSource.get(); }
  void ChangeColor(const std::vector<vg::Ref<vg::MeshRenderer>>& renderers) const;
  // The paint a renderer wears (white when none was given).
  static vg::Color PaintOf(const vg::MeshRenderer& renderer);
  void ApplyCenterOfMass(vg::SceneObject* anchor);
  void ChangeSubstrate(bool substrate);
  void DestroyVehicle();
  void ResetDriver() override;
  bool DriverIsVulnerable();

  // ---- the hero's entry (IDrivableVehicle) ----
  std::string VehicleName() const override;
  vg::Vec3 Velocity() const override;
  bool VehicleHasRadio() const override;
  bool IsDeepInWater() const override { return DeepInWater; }
  bool IsDriverVulnerable() const override { return const_cast<DrivableVehicle*>(this)->DriverIsVulnerable(); }
  float SitPositionLerpTic() const override { return ToSitPositionLerpTic; }
  vg::SceneObject* EnterFromPosition(int index) override;
  vg::SceneObject* GetJumpOutPosition() override { return VehiclePoints.JumpOutPosition.get(); }
  vg::SceneObject* GetPlayerSkeleton() override;
  vg::Vec3 GetDriverStatusPosition() const override;
  vg::Vec3 GetDriverStatusRotation() const override;
  bool EnabledToExit() const override;
  void AnimateController() override;
  void SetAnimateGetInOut(bool on) override { AnimateGetInOut = on; }
  HitEntity* GetCurrentDriver() override;
  void SetCurrentDriver(HitEntity* driver) override;
  bool HasLiveDummyDriver() const override { return dummyDriver != nullptr && dummyDriverObject; }
  // The seated figure leaves the seat to the hero: it lets go of the vehicle and is thrown out.
  void ThrowOutDummyDriver(bool forceEnter, Player& hero, bool isMotorbike) override;

  // ---- what the hero's entry and the controllers read ----
  vg::Rigidbody* MainRigidbody();
  IVehicleStatus* GetVehicleStatus();
  VehicleController* Controller() const { return controller.get(); }
  bool IsTransformer() const { return isTransformer; }
  int ColorIndex() const { return m_ColorIndex; }
  void SetColorIndex(int index) { m_ColorIndex = index; }
  float WaterDepth() const { return waterDepth; }
  // The model part's template (null without one).
  VehicleSpecific* SpecificTemplate() const;
  float ModelMaxHeight() const;
  // Door point i, falling back to point 0 and then the vehicle's position (one error each).
  vg::Vec3 DoorPoint(int index);
  vg::Vec3 JumpOutPoint();
  vg::Vec3 SeatPoint();
  // An exit whose controller has not finished (door animation) completes now.
  void CompletePendingExit();
  bool HasPendingExit() const;
  // The rigid-body speed in m/s.
  float SpeedMs() override;

  // The impact sounds played so far and the last one (diagnostics and tests).
  int ImpactSounds = 0;
  TypeOfSound LastImpactSound = TypeOfSound::None;

  // The shared layers, resolved once.
  static int WaterLayerNumber, terrainLayerNumber, chatacterLayerNumber, staticObjectLayerNumber,
      smallDynamicLayerNumber, complexStaticObjectLayerNumber, bigDynamicLayerNumber,
      defaultLayerNumber;

 protected:
  virtual void OnCreate();
  // The car-robot's car keeps its colour and its damage over a take.
  virtual bool RedrawColorOnInit() const { return true; }
  virtual bool RefillHealthOnInit() const { return true; }
  void VerySlowUpdate();
  void Effects(const vg::Collision& collision, float impactSpeed);
  void CalculateInertiaTensor();
  vg::Routine WaterCheck();
  void missingPoint(const char* field);

  vg::Ref<vg::BoxCollider> boxSource;
  vg::Ref<VehicleSource> vehicleSource;
  vg::Ref<vg::NavMeshObstacle> obstacle;
  vg::Ref<VehicleController> controller;
  vg::Ref<VehicleController> oldController;
  vg::Ref<vg::Rigidbody> rigidbody;
  IVehicleStatus* vehicleStatus = nullptr;
  vg::Ref<vg::Component> vehicleStatusComponent;
  bool statusLooked = false;
  IDummyDriver* dummyDriver = nullptr;
  vg::Ref<vg::SceneObject> dummyDriverObject;
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  int m_ColorIndex = 0;
  float waterDepth = -1000.0f;
  float hitTimer = 1.0f;
  bool isTransformer = false;
  bool created = false;
  uint32_t missingReported = 0;  // fields already reported missing, one bit each
  std::vector<vg::Ref<vg::WheelCollider>> wheelColliders;
  bool wheelsFound = false;
  // Controllers whose exit started and has not completed yet.
  std::vector<vg::Ref<VehicleController>> exiting;
};

}  // namespace Game::Vehicle
