#pragma once
// The person at the wheel of an AI car: a posed model in the seat with a small
// damageable seat status on its hips, so shots through the windows hit him.
// When he leaves the car (pulled out, stepping out, thrown out, drowning) a
// live pooled NPC takes his place and the figure goes back to its pool.
#include "core/IInitable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Vec3.h"
#include "vehicles/IDummyDriver.h"

class BaseNPC;
class HumanoidStatusNPC;
namespace vg {
class Transform;
}
namespace Game::Enemy {
class DriverStatus;
}

namespace Game::Vehicle {

class DrivableVehicle;

class DummyDriver : public vg::Component, public IDummyDriver, public IInitable {
  VG_TYPE(DummyDriver)
 public:
  using DummyEvent = vg::Event<>;

  // Designer fields.
  vg::TemplateRef DriverModel;              // the seated model
  vg::TemplateRef DriverNPC;                // the person who steps out
  vg::TemplateRef DriverVehStatusPrefab;    // the object carrying the seat status
  float forceGetOutAnimationLength = 3.0f;  // seconds; the model part's value wins
  float getOutAnimationLength = 2.8f;
  bool DriverDead = false;
  vg::Ref<Game::Enemy::DriverStatus> DriverStatus;

  DummyEvent DummyExitEvent;  // once, when the figure has left the car

  static constexpr float CorpseFallAnimationLength = 1.7f;
  static constexpr float GetOutAlarmRange = 20.0f;
  static constexpr float DropForce = 20000.0f;
  static constexpr float WaterHeightOffset = 1.6f;

  // ---- the pool ----
  void Init() override {}
  void DeInit() override { DeInitDriver(); }

  // ---- IDummyDriver ----
  vg::SceneObject& DriverObject() override { return object(); }
  void InitDriver(DrivableVehicle& vehicle) override;
  bool HaveDriver() const override { return static_cast<bool>(initedDriverModel); }
  HitEntity* GetDriverStatus() override;
  void DropRagdollInWater(float waterDepth) override;
  void ThrowOut(bool forceEnter, Player& hero, bool isMotorbike) override;

  // ---- operations ----
  void DeInitDriver();
  void InitOutOfVehicle(bool force, HitEntity* disturber, bool isReplaceOnRagdoll);
  void DropRagdoll(HitEntity* disturber, vg::Vec3 direction, bool canWakeUp, bool isOnWater,
                   float waterHight);
  void DriverDie();

  HumanoidStatusNPC* InitedStatusNPC() const { return initedStatusNpc.get(); }
  vg::SceneObject* SeatedModel() const { return initedDriverModel.get(); }
  DrivableVehicle* Vehicle() const { return localDrivableVehicle.get(); }
  bool OnVehicle() const { return driverOnVehicle; }

  // Local position, rotation and scale copied, children matched by name.
  static void CopyTransformRecurse(const vg::Transform& from, vg::Transform& to);

 private:
  vg::Routine OutOfVehicle(bool force, vg::Ref<HitEntity> disturber, bool isReplaceOnRagdoll);
  // Takes the NPC that replaces the figure; null (with an error) when the template has none.
  BaseNPC* TakeNpc();
  void TakeSlot(BaseNPC& npc);
  void LeaveCar();
  void ReturnFigure();
  void PoseModel(vg::SceneObject* skeleton);

  vg::Ref<vg::SceneObject> driverIdeal;
  vg::Ref<vg::SceneObject> initedDriverModel;
  vg::Ref<vg::SceneObject> driverStatusGO;
  vg::Ref<DrivableVehicle> localDrivableVehicle;
  vg::Ref<HumanoidStatusNPC> initedStatusNpc;
  bool driverOnVehicle = false;
  bool leaving = false;
};

}  // namespace Game::Vehicle
