/*
 * Registers a component with no fields or behaviour; its presence is the whole content.
 */
#include "controls_camera/CameraTrigger.h"

#include "engine/core/Reflect.h"

namespace Game::Character::Events {

void CameraTrigger::describe(vg::TypeBuilder<CameraTrigger>&) {}
VG_REGISTER(CameraTrigger, "Game.Character.Events.CameraTrigger")

}  // namespace Game::Character::Events
