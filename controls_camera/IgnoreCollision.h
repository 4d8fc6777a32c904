#pragma once
// Keeps its object from blocking the camera, in the listed camera modes only
// (in all of them when the list is empty). The vehicle status adds it to a
// vehicle while the hero drives it.
#include <vector>

#include "controls_camera/CameraMode.h"
#include "engine/core/Component.h"

namespace Game::Character::CollisionSystem {

class IgnoreCollision : public vg::Component {
  VG_TYPE(IgnoreCollision)
 public:
  std::vector<Modes::Type> NeededCameraMods;

  bool IsWorkingForCurrentCamera() const;
};

}  // namespace Game::Character::CollisionSystem
