/*
 * Looks up the current engine's settings service and builds the default sky, a new material on
 * each call, so editing one settings object's sky leaves others alone.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"

namespace vg {

RenderSettings& RenderSettings::get() { return engine().service<RenderSettings>(); }

MaterialPtr RenderSettings::makeDefaultSky() {
  auto m = std::make_shared<Material>(Shader::find("Skybox/Procedural"));
  m->name = "Default Sky";
  m->setColor("_SkyTint", Color{0.35f, 0.55f, 0.85f, 1.0f});
  m->setColor("_GroundColor", Color{0.42f, 0.40f, 0.38f, 1.0f});
  m->setColor("_HorizonColor", Color{0.80f, 0.85f, 0.90f, 1.0f});
  m->setFloat("_Rotation", 0.0f);
  return m;
}

}  // namespace vg
