#pragma once
// The quiet brain: turns toward its move point and walks there (the animator's
// "Walk"), held by its obstacle sensor; a hit switches the body to its combat
// brain.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"
#include "npc/BaseControllerNPC.h"

class DummyNPCSensor;
class HitEntity;

class SimpleHumanoidController : public BaseControllerNPC {
  VG_TYPE(SimpleHumanoidController)
 public:
  float StoppingDistance = 0.5f;  // metres from the move point that count as there
  float RotateSpeed = 4.0f;       // turn rate; a half turn takes about 1 / RotateSpeed s
  vg::Ref<DummyNPCSensor> ObstacleSensor;
  bool DebugLog = false;

  // Walking slower than this share of the average speed pushes the body on.
  static constexpr float minMoveThreshold = 0.5f;
  // Speeds above this (m/s) are not a walk and stay out of the average.
  static constexpr float maxMoveThreshold = 2.5f;
  static constexpr float maxCount = 600.0f;

  void update() override;

  void Init(BaseNPC& controlledNPC) override;
  void DeInit() override;

  void SetMovePoint(vg::Vec3 point) { MovePoint = point; }
  vg::Vec3 GetMovePoint() const { return MovePoint; }
  bool IsMoving() const { return isMoving; }
  float AverageSpeed() const { return avaregeSpeed; }

  // Turns the body toward point by at most RotateSpeed x dt, slower the closer it faces it.
  static void LerpLookToPoint(vg::Transform& body, vg::Vec3 point, float rotateSpeed, float dt);

 protected:
  void BecomeSmartOnHit(HitEntity* disturber);
  void CheckMinMoving(float dt);

  vg::Vec3 MovePoint = vg::Vec3::zero();
  bool isMoving = false;
  vg::Vec3 oldPostiion = vg::Vec3::zero();
  bool secondMoveFrame = false;
  float avaregeSpeed = 0.0f;
  float tickCount = 0.0f;
  vg::ListenerId hitListener = 0;
};
