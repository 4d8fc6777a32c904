#pragma once
// Hides its models while the hero sits in a vehicle and shows them again
// when he is out.
#include <vector>

#include "engine/core/Component.h"

class IPlayerVehicleState;

class HideMe : public vg::Component {
  VG_TYPE(HideMe)
 public:
  std::vector<vg::Ref<vg::SceneObject>> Models;

  void update() override;

 private:
  IPlayerVehicleState* FindState();

  bool isHiden = false;
  vg::Ref<vg::Component> stateOwner_;  // the component implementing the state
  IPlayerVehicleState* state_ = nullptr;
  float nextLookup_ = 0.0f;
};
