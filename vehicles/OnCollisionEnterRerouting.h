#pragma once
// On a collider whose contacts do not reach the vehicle body by themselves (one
// on a body of its own, such as a trailer): hands them to the vehicle body.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Game::Vehicle {

class DrivableVehicle;

class OnCollisionEnterRerouting : public vg::Component {
  VG_TYPE(OnCollisionEnterRerouting)
 public:
  vg::Ref<DrivableVehicle> Reciever;
  void onCollisionEnter(const vg::Collision& collision) override;
};

}  // namespace Game::Vehicle
