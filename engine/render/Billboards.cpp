/*
 * Turns points into camera-facing triangles by appending vertices and indices to a caller's mesh.
 * buildStrip owns the whole mesh: it empties it, writes one ribbon and marks it changed. addQuad
 * only appends, and leaves both clearing and markChanged to its caller.
 */
#include "engine/render/Billboards.h"

#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/RenderView.h"

namespace vg::billboard {

void buildStrip(Mesh& m, const std::vector<StripPoint>& pts, const RenderView& view, bool loop) {
  m.vertices.clear();
  m.normals.clear();
  m.uv.clear();
  m.colors.clear();
  m.indices().clear();
  const size_t n = pts.size();
  if (n < 2) {
    m.markChanged();
    return;
  }
  // A loop visits its first point twice, so the closing segment gets its own vertices and u runs
  // on instead of jumping back to 0.
  const size_t count = loop ? n + 1 : n;
  float along = 0.0f;
  for (size_t k = 0; k < count; ++k) {
    const size_t i = k % n;
    const Vec3 prev = pts[k == 0 ? (loop ? n - 1 : 0) : (k - 1) % n].position;
    const Vec3 next = pts[k + 1 < count ? (k + 1) % n : (loop ? 1 % n : i)].position;
    Vec3 dir = (next - prev).normalized();
    // A unit vector has squared length 1, so less than 0.5 means there was no direction, as with
    // coinciding neighbours.
    if (dir.sqrLength() < 0.5f) dir = view.right;
    const Vec3 toCam = (view.position - pts[i].position).normalized();
    Vec3 side = cross(dir, toCam).normalized();
    if (side.sqrLength() < 0.5f) side = view.up;
    const float half = pts[i].width * 0.5f;
    // u is the world length so far: points 2 and then 3 units apart get 0, 2 and 5.
    if (k > 0) along += distance(pts[i].position, pts[(k - 1) % n].position);
    const Color32 c = pts[i].color.toColor32();
    for (float s : {-1.0f, 1.0f}) {
      m.vertices.push_back(pts[i].position + side * (half * s));
      m.normals.push_back(toCam);
      m.uv.push_back({along, s < 0 ? 0.0f : 1.0f});
      m.colors.push_back(c);
    }
    if (k > 0) {
      const uint32_t b = static_cast<uint32_t>(2 * k);
      m.indices().insert(m.indices().end(), {b - 2, b - 1, b + 1, b - 2, b + 1, b});
    }
  }
  m.markChanged();
}

void addQuad(Mesh& m, Vec3 c, float size, float rotationDegrees, Color color, const RenderView& view) {
  const float h = size * 0.5f;
  const float a = rotationDegrees * 0.01745329f;
  const Vec3 r = (view.right * std::cos(a) + view.up * std::sin(a)) * h;
  const Vec3 u = (view.up * std::cos(a) - view.right * std::sin(a)) * h;
  // Indices count from the vertices already there, which lets many quads share one mesh.
  const uint32_t b = static_cast<uint32_t>(m.vertices.size());
  const Color32 c32 = color.toColor32();
  const Vec3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
  const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    m.vertices.push_back(corners[i]);
    m.normals.push_back(-view.forward);
    m.uv.push_back(uvs[i]);
    m.colors.push_back(c32);
  }
  m.indices().insert(m.indices().end(), {b, b + 2, b + 1, b, b + 3, b + 2});
}

}  // namespace vg::billboard
