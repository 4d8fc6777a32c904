#pragma once
// A line through points, drawn as a camera-facing ribbon whose width and
// colour run from start to end. Points are world positions, or local to the
// object when useWorldSpace is off.
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderable.h"

namespace vg {

class LineRenderer : public Renderable {
  VG_TYPE(LineRenderer)
 public:
  std::vector<Vec3> positions;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool useWorldSpace = true;
  bool loop = false;

  void awake() override;

  void setPositions(std::vector<Vec3> points) { positions = std::move(points); }
  void setPosition(int index, Vec3 p);
  int positionCount() const { return static_cast<int>(positions.size()); }
  void setPositionCount(int count) { positions.resize(count < 0 ? 0 : count); }
  void setWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
  }

  Bounds bounds() const override;
  void collect(const RenderView& view, DrawList& out) override;

 private:
  Mesh mesh_{"Line"};
};

}  // namespace vg
