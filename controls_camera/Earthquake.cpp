#include "controls_camera/Earthquake.h"

#include "engine/core/Reflect.h"

namespace Game::Character::CameraEffects {

void Earthquake::describe(vg::TypeBuilder<Earthquake>& b) {
  b.inherit<CameraEffect>();
  b.field("Size", &Earthquake::Size).field("Speed", &Earthquake::Speed);
}
VG_REGISTER(Earthquake, "Game.Character.CameraEffects.Earthquake")

// A loop restart keeps the remembered turn, so the next frame takes it out.
void Earthquake::OnUpdate() {
  if (camera) ApplyNoiseRotation(Size, Speed);
}

}  // namespace Game::Character::CameraEffects
