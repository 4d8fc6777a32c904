/*
 * Registers the fields of a model part under their names and finds the hips bone in the seat
 * skeleton.
 */
#include "vehicles/VehicleSpecific.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

namespace Game::Vehicle {

void VehicleSpecific::describe(vg::TypeBuilder<VehicleSpecific>& b) {
  // The string is the field's registered name and is separate from the member's: renaming a member
  // here does not change it.
  b.field("Name", &VehicleSpecific::Name)
      .field("Skeleton", &VehicleSpecific::Skeleton)
      .field("SkeletonDead", &VehicleSpecific::SkeletonDead)
      .field("DriverStatusPosition", &VehicleSpecific::DriverStatusPosition)
      .field("DriverStatusRotation", &VehicleSpecific::DriverStatusRotation)
      .field("PlayerOnlySkeleton", &VehicleSpecific::PlayerOnlySkeleton)
      .field("PlayerOnlyDeadSkeleton", &VehicleSpecific::PlayerOnlyDeadSkeleton)
      .field("PlayerDriverStatusPosition", &VehicleSpecific::PlayerDriverStatusPosition)
      .field("PlayerDriverStatusRotation", &VehicleSpecific::PlayerDriverStatusRotation)
      .field("ShowDriverStatusesPoint", &VehicleSpecific::ShowDriverStatusesPoint)
      .field("MaxLength", &VehicleSpecific::MaxLength)
      .field("MaxHeight", &VehicleSpecific::MaxHeight)
      .field("MaxWidth", &VehicleSpecific::MaxWidth)
      .field("HasRadio", &VehicleSpecific::HasRadio)
      .field("forceGetOutAnimationLength", &VehicleSpecific::forceGetOutAnimationLength)
      .field("PullForce", &VehicleSpecific::PullForce)
      .field("EngineTorque", &VehicleSpecific::EngineTorque)
      .field("RotateForce", &VehicleSpecific::RotateForce)
      .field("BrakeTorque", &VehicleSpecific::BrakeTorque)
      .field("SteerMaxAngle", &VehicleSpecific::SteerMaxAngle)
      .field("ArrowPosOffset", &VehicleSpecific::ArrowPosOffset);
}
VG_REGISTER(VehicleSpecific, "VehicleSpecific")

vg::Transform* VehicleSpecific::SeatHips() {
  // Takes the player's own skeleton when the part has one, else the common one, so the bone
  // belongs to the figure the player uses.
  vg::SceneObject* skeleton = PlayerSkeleton();
  vg::Transform* hips = nullptr;
  if (skeleton) {
    // Looked up in two steps, rig first and hips inside it; if either is missing the result stays
    // null.
    if (vg::Transform* rig = skeleton->transform().find(SeatRigName)) hips = rig->find(SeatHipsName);
  }
  // The flag is not cleared again, so a pooled part reports once over all its uses, while the
  // search itself runs on each call.
  if (!hips && !seatErrorShown_) {
    seatErrorShown_ = true;
    vg::log::error(object().name() + ": the seat skeleton has no \"metarig/hips\"; the driver sits upright",
                   &object());
  }
  return hips;
}

}  // namespace Game::Vehicle
