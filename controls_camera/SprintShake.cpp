#include "controls_camera/SprintShake.h"

#include "engine/core/Reflect.h"

namespace Game::Character::CameraEffects {

void SprintShake::describe(vg::TypeBuilder<SprintShake>& b) {
  b.inherit<CameraEffect>();
  b.field("Size", &SprintShake::Size).field("Speed", &SprintShake::Speed);
}
VG_REGISTER(SprintShake, "Game.Character.CameraEffects.SprintShake")

// A loop restart keeps the remembered turn, so the next frame takes it out.
void SprintShake::OnUpdate() {
  if (camera) ApplyNoiseRotation(Size, Speed);
}

}  // namespace Game::Character::CameraEffects
