#pragma once
// One camera's view for a frame, as renderers see it while they collect.
#include <array>

#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"

namespace vg {

class Camera;

struct RenderView {
  const Camera* camera = nullptr;
  Mat4 view;
  Mat4 projection;
  Vec3 position;
  Vec3 forward = Vec3::forward();
  Vec3 up = Vec3::up();
  Vec3 right = Vec3::right();
  std::array<Plane, 6> planes;
  uint32_t cullingMask = 0xFFFFFFFFu;
  float pixelHeight = 1.0f;
  double time = 0.0;  // unscaled time, for things that fade (debug lines)
};

}  // namespace vg
