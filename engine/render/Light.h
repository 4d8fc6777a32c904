#pragma once
// A light. The renderer lights lit shaders with the brightest enabled
// directional light; other kinds are kept for data files and ignored.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace vg {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
  VG_TYPE(Light)
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;  // point and spot

  void onEnable() override;
  void onDisable() override;

  // Travels along the object's forward.
  Vec3 direction() const;
  // The brightest enabled directional light, or null.
  static Light* sun();
};

}  // namespace vg
