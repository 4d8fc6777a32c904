/*
 * Copies the scene's sky colours, ambient light and fog into the shared render settings when the
 * component wakes, and again whenever Apply() is called.
 */
#include "core/SceneAtmosphere.h"

#include "engine/core/Reflect.h"
#include "engine/render/RenderSettings.h"

void SceneAtmosphere::describe(vg::TypeBuilder<SceneAtmosphere>& b) {
  b.field("AmbientLight", &SceneAtmosphere::AmbientLight)
      .field("Fog", &SceneAtmosphere::Fog)
      .field("FogColor", &SceneAtmosphere::FogColor)
      .field("FogStartDistance", &SceneAtmosphere::FogStartDistance)
      .field("FogEndDistance", &SceneAtmosphere::FogEndDistance)
      .field("SkyTint", &SceneAtmosphere::SkyTint)
      .field("SkyHorizon", &SceneAtmosphere::SkyHorizon)
      .field("SkyGround", &SceneAtmosphere::SkyGround);
}
VG_REGISTER(SceneAtmosphere, "SceneAtmosphere")

void SceneAtmosphere::awake() { Apply(); }

void SceneAtmosphere::Apply() const {
  // The values are copied, so changing a field afterwards shows only after another Apply().
  vg::RenderSettings& rs = vg::RenderSettings::get();
  rs.ambientLight = AmbientLight;
  rs.fog = Fog;
  rs.fogColor = FogColor;
  rs.fogStartDistance = FogStartDistance;
  rs.fogEndDistance = FogEndDistance;
  // A sky of our own, so the default material shared by other scenes stays untouched.
  rs.skybox = vg::RenderSettings::makeDefaultSky();
  // The colours belong to the sky created just above, so they have to be set after it is
  // installed; each Apply() starts from a new sky and sets all three again.
  rs.skybox->setColor("_SkyTint", SkyTint);
  rs.skybox->setColor("_HorizonColor", SkyHorizon);
  rs.skybox->setColor("_GroundColor", SkyGround);
}
