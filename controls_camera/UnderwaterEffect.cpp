/*
 * Switches the scene's fog and the camera's background to the water colour while the camera is
 * under the reported surface. update compares the height given through SetDepth with the camera
 * each frame and calls EnableEffect or DisableEffect; effectEnabled makes each act only on a
 * change.
 */
#include "controls_camera/UnderwaterEffect.h"

#include "controls_camera/CameraManager.h"
#include "core/QualityManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/render/RenderSettings.h"

namespace Game::GlobalComponent {

void UnderwaterEffect::describe(vg::TypeBuilder<UnderwaterEffect>& b) {
  b.field("FogColor", &UnderwaterEffect::FogColor)
      .field("FogStartDistance", &UnderwaterEffect::FogStartDistance);
}
VG_REGISTER(UnderwaterEffect, "Game.GlobalComponent.UnderwaterEffect")

void UnderwaterEffect::awake() {
  instance = this;
  // Taken before the effect can change the fog, as the colour DisableEffect puts back.
  noramalColor = vg::RenderSettings::get().fogColor;
}

void UnderwaterEffect::start() {
  camera = Game::Character::CameraManager::CurrentViewCamera();
}

void UnderwaterEffect::onDestroy() {
  if (instance.get() == this) instance.reset();
}

UnderwaterEffect* UnderwaterEffect::Instance() {
  if (!instance) instance = vg::engine().findObjectOfType<UnderwaterEffect>();
  return instance.get();
}

void UnderwaterEffect::update() {
  // The camera must be at least 0.1 below the surface: with the surface at 10, a camera at 9.8 is
  // under and one at 9.95 is not.
  if (camera && depth >= camera->transform().position().y + 0.1f) {
    EnableEffect();
    return;
  }
  DisableEffect();
  // Without a new report the effect stays off.
  depth = NoWater;
}

void UnderwaterEffect::EnableEffect() {
  if (effectEnabled) return;
  if (!camera) camera = Game::Character::CameraManager::CurrentViewCamera();
  vg::RenderSettings& rs = vg::RenderSettings::get();
  // The murk is the fog itself, so it is on even where the quality level has none.
  rs.fog = true;
  rs.fogEndDistance = FogStartDistance;
  // A FogStartDistance of 20 gives fog from 5 to 20.
  rs.fogStartDistance = FogStartDistance * 0.25f;
  rs.fogColor = FogColor;
  if (camera) {
    camera->clearFlags = vg::CameraClearFlags::SolidColor;
    camera->backgroundColor = FogColor;
  }
  effectEnabled = true;
}

void UnderwaterEffect::DisableEffect() {
  if (!effectEnabled) return;
  vg::RenderSettings::get().fogColor = noramalColor;
  QualityManager::ChangeFog(false);
  if (camera) camera->clearFlags = vg::CameraClearFlags::Skybox;
  effectEnabled = false;
}

}  // namespace Game::GlobalComponent
