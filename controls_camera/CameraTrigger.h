#pragma once
// Marks an object whose entering a camera trigger zone starts the zone's event.
#include "engine/core/Component.h"

namespace Game::Character::Events {

class CameraTrigger : public vg::Component {
  VG_TYPE(CameraTrigger)
};

}  // namespace Game::Character::Events
