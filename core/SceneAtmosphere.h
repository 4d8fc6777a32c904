#pragma once
// The sky, ambient light and fog colour a scene's data sets at load. The
// quality settings decide later whether the fog is on and how far it reaches.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

class SceneAtmosphere : public vg::Component {
  VG_TYPE(SceneAtmosphere)
 public:
  vg::Color AmbientLight{0.45f, 0.47f, 0.52f, 1.0f};
  bool Fog = true;
  vg::Color FogColor{0.72f, 0.78f, 0.86f, 1.0f};
  float FogStartDistance = 0.0f;  // m
  float FogEndDistance = 325.0f;  // m
  vg::Color SkyTint{0.35f, 0.55f, 0.85f, 1.0f};
  vg::Color SkyHorizon{0.80f, 0.85f, 0.90f, 1.0f};
  vg::Color SkyGround{0.42f, 0.40f, 0.38f, 1.0f};

  void awake() override;
  void Apply() const;
};
