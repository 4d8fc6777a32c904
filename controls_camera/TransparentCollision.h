#pragma once
// Marks its object as see-through for the camera: it never blocks the view
// and is faded while it stands on the line of sight.
#include "engine/core/Component.h"

namespace Game::Character::CollisionSystem {

class TransparentCollision : public vg::Component {
  VG_TYPE(TransparentCollision)
};

}  // namespace Game::Character::CollisionSystem
