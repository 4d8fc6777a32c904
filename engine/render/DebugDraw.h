#pragma once
// Debug lines in the world for a time: lines, rays, boxes, spheres and
// rings. Shown by the renderer when enabled (debug builds by default);
// a duration of 0 shows for one frame.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

namespace vg {

class Engine;

class DebugDraw {
 public:
  explicit DebugDraw(Engine&);

  static void line(Vec3 from, Vec3 to, Color color = Color::white(), float duration = 0.0f);
  static void ray(Vec3 origin, Vec3 direction, Color color = Color::white(), float duration = 0.0f);
  static void box(const Bounds& box, Color color = Color::white(), float duration = 0.0f);
  static void sphere(Vec3 centre, float radius, Color color = Color::white(), float duration = 0.0f);
  // A circle of radius around centre, in the plane normal to the given axis.
  static void ring(Vec3 centre, Vec3 normal, float radius, Color color = Color::white(), float duration = 0.0f);

  static void setEnabled(bool on);
  static bool enabled();

  struct Segment {
    Vec3 a, b;
    Color32 color;
    double until;     // unscaled time
    int64_t frame;    // frame it was added in (zero-duration lines live through it)
  };
  // Drops what has expired and returns the rest.
  const std::vector<Segment>& live();
  size_t count() const { return segments_.size(); }

 private:
  static DebugDraw* current();
  void add(Vec3 a, Vec3 b, Color c, float duration);
  std::vector<Segment> segments_;
  bool enabled_;
};

}  // namespace vg
