#pragma once
// Scene atmosphere: ambient light, linear fog and the sky material.
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace vg {

class Engine;

class RenderSettings {
 public:
  explicit RenderSettings(Engine&) {}
  // The current engine's settings (made on first use).
  static RenderSettings& get();

  Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
  bool fog = false;
  Color fogColor{0.6f, 0.65f, 0.7f, 1.0f};
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  // Drawn by cameras that clear to the sky; "_Rotation" turns it (degrees about up).
  MaterialPtr skybox = makeDefaultSky();

  static MaterialPtr makeDefaultSky();
};

}  // namespace vg
