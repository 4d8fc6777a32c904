#pragma once
// A ribbon left behind a moving object: a point is added whenever the
// object has moved minVertexDistance, and points older than `time` seconds
// (game time) drop off the tail.
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderable.h"

namespace vg {

class TrailRenderer : public Renderable {
  VG_TYPE(TrailRenderer)
 public:
  float time = 1.0f;
  float startWidth = 0.2f;
  float endWidth = 0.0f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool emitting = true;

  void awake() override;
  void update() override;

  void clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }

  Bounds bounds() const override;
  void collect(const RenderView& view, DrawList& out) override;

 private:
  struct Point {
    Vec3 position;
    double born;
  };
  std::vector<Point> points_;
  Mesh mesh_{"Trail"};
};

}  // namespace vg
