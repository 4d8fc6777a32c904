/*
 * Sets the sky's angle from total game time on each physics step, so 100 s gives 35 degrees.
 */
#include "core/SkyboxRotate.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

void SkyboxRotate::describe(vg::TypeBuilder<SkyboxRotate>&) {}
VG_REGISTER(SkyboxRotate, "SkyboxRotate")

void SkyboxRotate::fixedUpdate() {
  // Looked up on each step because the sky can be replaced, as SceneAtmosphere does.
  auto& sky = vg::RenderSettings::get().skybox;
  if (sky) sky->setFloat("_Rotation", DegreesPerSecond * vg::Time::time());
}
