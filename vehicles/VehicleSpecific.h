#pragma once
// The detailed model part of one vehicle model, taken from the pool while
// someone sits in the vehicle or a door animation plays: the seat skeletons,
// the sizes the traffic and the exit tests use, and the model's own forces.
#include <string>

#include "core/IInitable.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"
#include "vehicles/VehicleList.h"

namespace vg {
class Transform;
}

namespace Game::Vehicle {

class VehicleSpecific : public vg::Component, public IInitable {
  VG_TYPE(VehicleSpecific)
 public:
  VehicleList Name = VehicleList::None;
  vg::Ref<vg::SceneObject> Skeleton;
  vg::Ref<vg::SceneObject> SkeletonDead;
  vg::Vec3 DriverStatusPosition = vg::Vec3::zero();
  vg::Vec3 DriverStatusRotation = vg::Vec3::zero();
  vg::Ref<vg::SceneObject> PlayerOnlySkeleton;
  vg::Ref<vg::SceneObject> PlayerOnlyDeadSkeleton;
  vg::Vec3 PlayerDriverStatusPosition = vg::Vec3::zero();
  vg::Vec3 PlayerDriverStatusRotation = vg::Vec3::zero();
  bool ShowDriverStatusesPoint = false;
  float MaxLength = 3.0f;
  float MaxHeight = 2.0f;
  float MaxWidth = 2.5f;
  bool HasRadio = true;
  float forceGetOutAnimationLength = 3.0f;
  int PullForce = 300000;
  int EngineTorque = 10000;
  int RotateForce = 10000;
  int BrakeTorque = 50;
  int SteerMaxAngle = 60;
  vg::Vec3 ArrowPosOffset = vg::Vec3::zero();

  static constexpr const char* SeatRigName = "metarig";
  static constexpr const char* SeatHipsName = "hips";

  vg::SceneObject* PlayerSkeleton() const {
    return PlayerOnlySkeleton ? PlayerOnlySkeleton.get() : Skeleton.get();
  }
  vg::SceneObject* PlayerDeadSkeleton() const {
    return PlayerOnlyDeadSkeleton ? PlayerOnlyDeadSkeleton.get() : SkeletonDead.get();
  }
  // The hips bone of the hero's seat skeleton ("metarig/hips"); null, with one error
  // naming the part, when the seat has none (the hero then sits without bending).
  vg::Transform* SeatHips();

  void Init() override {}
  void DeInit() override {}

 private:
  bool seatErrorShown_ = false;
};

}  // namespace Game::Vehicle
