/*
 * Registers the marker component under its full name; it has no fields of its own to describe.
 */
#include "controls_camera/TransparentCollision.h"

#include "engine/core/Reflect.h"

namespace Game::Character::CollisionSystem {

void TransparentCollision::describe(vg::TypeBuilder<TransparentCollision>&) {}
VG_REGISTER(TransparentCollision, "Game.Character.CollisionSystem.TransparentCollision")

}  // namespace Game::Character::CollisionSystem
