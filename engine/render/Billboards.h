#pragma once
// Engine-internal helpers shared by renderers that build camera-facing
// geometry each time they are drawn (lines, trails, particles).
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace vg {

class Mesh;
struct RenderView;

namespace billboard {

struct StripPoint {
  Vec3 position;
  float width;
  Color color;
};

// A ribbon through the points, turned to face the camera.
void buildStrip(Mesh& mesh, const std::vector<StripPoint>& points, const RenderView& view, bool loop);
// One camera-facing quad per point, appended (mesh not cleared).
void addQuad(Mesh& mesh, Vec3 centre, float size, float rotationDegrees, Color color, const RenderView& view);

}  // namespace billboard
}  // namespace vg
