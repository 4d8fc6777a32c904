/*
 * Builds and maintains triangle meshes on the CPU. The shape builders append vertices with normals
 * and texture coordinates, then index them as quads or fans without caring about winding;
 * orientTriangles() turns the triangles to match the normals, and markChanged() refreshes the
 * bounds and raises the version. Ids are unique per object and are posted for GPU release on
 * destruction.
 */
#include "engine/render/Mesh.h"

#include <cmath>

#include "engine/render/GpuRelease.h"

namespace vg {

namespace {

constexpr float kPi = 3.14159265358979f;

// Front faces are those whose cross(b - a, c - a) points outwards; builders
// emit triangles in any order and this fixes them against the vertex normals.
void orientTriangles(Mesh& m) {
  for (auto& list : m.submeshes) {
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
      const Vec3 a = m.vertices[list[i]], b = m.vertices[list[i + 1]], c = m.vertices[list[i + 2]];
      // The sum of the three normals is enough, since only the sign of the dot product matters.
      // Every vertex must have a normal by now.
      const Vec3 n = m.normals[list[i]] + m.normals[list[i + 1]] + m.normals[list[i + 2]];
      if (dot(cross(b - a, c - a), n) < 0.0f) std::swap(list[i + 1], list[i + 2]);
    }
  }
}

uint32_t addVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 t) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uv.push_back(t);
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// The corners must run around the edge of the quad, in either direction, as it is split along the
// a-c diagonal.
void addQuadIndices(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  auto& idx = m.indices();
  idx.insert(idx.end(), {a, b, c, a, c, d});
}

// Revolves a profile (radius, height, profile normal in r/y) around the y axis.
struct ProfilePoint {
  float radius, y, nr, ny, v;
};
void lathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
  const uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (const auto& p : profile) {
    // The loop includes the last step, so the seam has two vertices at one position, with u = 0
    // and u = 1. Sharing one would squeeze the whole texture backwards into the last segment.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * s / segments;
      const float cs = std::cos(a), sn = std::sin(a);
      addVertex(m, {p.radius * cs, p.y, p.radius * sn}, Vec3{p.nr * cs, p.ny, p.nr * sn}.normalized(),
                {static_cast<float>(s) / segments, p.v});
    }
  }
  const uint32_t row = segments + 1;
  for (size_t r = 0; r + 1 < profile.size(); ++r)
    for (int s = 0; s < segments; ++s) {
      // With 24 segments a row holds 25 vertices, so r = 1, s = 2 starts at base + 27 and the
      // vertex on the next ring is base + 52.
      const uint32_t i0 = base + static_cast<uint32_t>(r) * row + s;
      addQuadIndices(m, i0, i0 + 1, i0 + row + 1, i0 + row);
    }
}

void disc(Mesh& m, float y, float radius, float ny, int segments) {
  const uint32_t centre = addVertex(m, {0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * kPi * s / segments;
    addVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0},
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    // Rim vertices follow the centre directly, so s = 1 joins centre, centre + 1 and centre + 2,
    // both of which exist by then.
    if (s > 0) m.indices().insert(m.indices().end(), {centre, centre + s, centre + s + 1});
  }
}

// Both halves list their points from low to high y, so a lower and an upper profile can be joined
// end to end for lathe().
std::vector<ProfilePoint> hemisphere(float radius, float yCentre, bool top, int rings, float v0, float v1) {
  std::vector<ProfilePoint> out;
  for (int i = 0; i <= rings; ++i) {
    // Bottom: from the pole up to the equator; top: from the equator up to the pole.
    const float t = static_cast<float>(i) / rings;
    const float phi = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
    out.push_back({radius * std::cos(phi), yCentre + radius * std::sin(phi), std::cos(phi), std::sin(phi),
                   v0 + (v1 - v0) * t});
  }
  return out;
}

void buildBox(Mesh& m) {
  const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
  for (int a = 0; a < 3; ++a)
    for (float sgn : {1.0f, -1.0f}) {
      const Vec3 n = axes[a] * sgn;
      // The two other axes span the face: for a = 2 they are axes 0 and 1. Each face gets its own
      // four vertices, 24 in all, which keeps the edges hard.
      const Vec3 u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
      const Vec3 c = n * 0.5f;
      const uint32_t i0 = addVertex(m, c - u - v, n, {0, 0});
      addVertex(m, c + u - v, n, {1, 0});
      addVertex(m, c + u + v, n, {1, 1});
      addVertex(m, c - u + v, n, {0, 1});
      addQuadIndices(m, i0, i0 + 1, i0 + 2, i0 + 3);
    }
}

void buildPlane(Mesh& m) {
  // Ten cells of one unit need 11 vertices a side, 121 in all, running from -5 to 5.
  constexpr int kCells = 10;
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x)
      addVertex(m, {x - 5.0f, 0.0f, z - 5.0f}, Vec3::up(),
                {static_cast<float>(x) / kCells, static_cast<float>(z) / kCells});
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x) {
      const uint32_t i0 = z * (kCells + 1) + x;
      addQuadIndices(m, i0, i0 + 1, i0 + kCells + 2, i0 + kCells + 1);
    }
}

void buildQuad(Mesh& m) {
  const Vec3 n = Vec3::back();
  addVertex(m, {-0.5f, -0.5f, 0}, n, {0, 0});
  addVertex(m, {0.5f, -0.5f, 0}, n, {1, 0});
  addVertex(m, {0.5f, 0.5f, 0}, n, {1, 1});
  addVertex(m, {-0.5f, 0.5f, 0}, n, {0, 1});
  addQuadIndices(m, 0, 1, 2, 3);
}

}  // namespace

uint64_t Mesh::nextId() {
  static uint64_t counter = 0;
  return ++counter;
}

Mesh::~Mesh() { gpu::releaseMesh(id_); }

// The id is not taken over: release goes by id, so a shared one would let the death of one mesh
// free the buffers of the other.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices(o.vertices), normals(o.normals), uv(o.uv), colors(o.colors),
      submeshes(o.submeshes), lines(o.lines), bounds_(o.bounds_) {}

Mesh& Mesh::operator=(const Mesh& o) {
  if (this == &o) return *this;
  name = o.name;
  vertices = o.vertices;
  normals = o.normals;
  uv = o.uv;
  colors = o.colors;
  submeshes = o.submeshes;
  lines = o.lines;
  bounds_ = o.bounds_;
  // The object keeps its id on assignment, so the version is what tells that its contents differ.
  ++version_;
  return *this;
}

void Mesh::clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  colors.clear();
  // One empty index list remains.
  submeshes.assign(1, {});
  markChanged();
}

void Mesh::recalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo = vertices[0], hi = vertices[0];
  for (const Vec3& v : vertices) {
    lo = vg::min(lo, v);
    hi = vg::max(hi, v);
  }
  bounds_ = Bounds::fromMinMax(lo, hi);
}

void Mesh::recalculateNormals() {
  normals.assign(vertices.size(), Vec3::zero());
  for (const auto& list : submeshes)
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
      const Vec3 a = vertices[list[i]], b = vertices[list[i + 1]], c = vertices[list[i + 2]];
      // Left unnormalised, the cross product is twice the triangle's area long, so larger
      // triangles weigh more in a shared vertex's normal.
      const Vec3 n = cross(b - a, c - a);
      for (int k = 0; k < 3; ++k) normals[list[i + k]] += n;
    }
  for (Vec3& n : normals) n = n.normalized();
}

// Call this after editing the vertices directly; otherwise the bounds and version stay stale.
void Mesh::markChanged() {
  recalculateBounds();
  ++version_;
}

size_t Mesh::triangleCount() const {
  size_t n = 0;
  for (const auto& list : submeshes) n += list.size() / 3;
  return n;
}

std::shared_ptr<Mesh> Mesh::createPrimitive(PrimitiveType type) {
  auto m = std::make_shared<Mesh>();
  constexpr int kSegments = 24;
  switch (type) {
    case PrimitiveType::Box:
      m->name = "Cube";
      buildBox(*m);
      break;
    case PrimitiveType::Sphere: {
      m->name = "Sphere";
      auto profile = hemisphere(0.5f, 0.0f, false, 8, 0.0f, 0.5f);
      auto upper = hemisphere(0.5f, 0.0f, true, 8, 0.5f, 1.0f);
      // Both halves contain the equator ring, so the upper one skips its first point: 9 + 8 = 17
      // rings.
      profile.insert(profile.end(), upper.begin() + 1, upper.end());
      lathe(*m, profile, kSegments);
      break;
    }
    case PrimitiveType::Capsule: {
      m->name = "Capsule";
      auto profile = hemisphere(0.5f, -0.5f, false, 6, 0.0f, 0.25f);
      auto upper = hemisphere(0.5f, 0.5f, true, 6, 0.75f, 1.0f);
      // Here both equators stay, at y = -0.5 and 0.5: the quads between them form the straight
      // wall and take v from 0.25 to 0.75.
      profile.insert(profile.end(), upper.begin(), upper.end());
      lathe(*m, profile, kSegments);
      break;
    }
    case PrimitiveType::Cylinder:
      m->name = "Cylinder";
      // The wall and the caps do not share rim vertices, because their normals differ by a right
      // angle there.
      lathe(*m, {{0.5f, -1.0f, 1, 0, 0}, {0.5f, 1.0f, 1, 0, 1}}, kSegments);
      disc(*m, 1.0f, 0.5f, 1.0f, kSegments);
      disc(*m, -1.0f, 0.5f, -1.0f, kSegments);
      break;
    case PrimitiveType::Plane:
      m->name = "Plane";
      buildPlane(*m);
      break;
    case PrimitiveType::Quad:
      m->name = "Quad";
      buildQuad(*m);
      break;
  }
  orientTriangles(*m);
  m->markChanged();
  return m;
}

std::shared_ptr<const Mesh> Mesh::primitive(PrimitiveType type) {
  // One entry for each of the six types handled above, built on first use and then shared, hence
  // const.
  static std::shared_ptr<const Mesh> cache[6];
  auto& slot = cache[static_cast<int>(type)];
  if (!slot) slot = createPrimitive(type);
  return slot;
}

std::shared_ptr<Mesh> Mesh::ring(float innerRadius, float outerRadius, int segments) {
  auto m = std::make_shared<Mesh>("Ring");
  segments = segments < 3 ? 3 : segments;
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * kPi * s / segments;
    const Vec3 dir{std::cos(a), 0.0f, std::sin(a)};
    const float u = static_cast<float>(s) / segments;
    addVertex(*m, dir * innerRadius, Vec3::up(), {u, 0});
    addVertex(*m, dir * outerRadius, Vec3::up(), {u, 1});
    if (s > 0) {
      // Each step adds an inner and an outer vertex; at s = 1 the quad is 0, 1, 3, 2.
      const uint32_t i = 2 * s;
      addQuadIndices(*m, i - 2, i - 1, i + 1, i);
    }
  }
  orientTriangles(*m);
  m->markChanged();
  return m;
}

namespace {
// Any unit vector at right angles to d.
Vec3 perpendicular(Vec3 d) {
  // A helper nearly parallel to d would make the cross product vanish, so steep directions use the
  // right axis.
  const Vec3 helper = std::fabs(d.y) < 0.9f ? Vec3::up() : Vec3::right();
  return cross(d, helper).normalized();
}
Vec3 pathDirection(const std::vector<Vec3>& pts, size_t i) {
  // Inner points take the direction from the previous to the next neighbour, which smooths
  // corners; the ends use their single segment. Coinciding points fall back to forward.
  const Vec3 d = pts[i + 1 < pts.size() ? i + 1 : i] - pts[i > 0 ? i - 1 : 0];
  return d.sqrLength() > 1e-12f ? d.normalized() : Vec3::forward();
}
}  // namespace

std::shared_ptr<Mesh> Mesh::rope(const std::vector<Vec3>& points, float radius, int sides) {
  auto m = std::make_shared<Mesh>("Rope");
  // Too few points yield an empty mesh, not null.
  if (points.size() < 2) return m;
  sides = sides < 3 ? 3 : sides;
  Vec3 side = perpendicular(pathDirection(points, 0));
  float along = 0.0f;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec3 dir = pathDirection(points, i);
    // Carry the side vector along the path so the tube does not twist.
    side = (side - dir * dot(side, dir)).normalized();
    // Where the path turns straight along the old side vector, the projection leaves nothing and a
    // new side is chosen.
    if (side.sqrLength() < 0.5f) side = perpendicular(dir);
    const Vec3 other = cross(dir, side);
    // The v coordinate is the length travelled, not a fraction: gaps of 2 and 3 give 0, 2 and 5,
    // so a repeating texture keeps its scale on longer ropes.
    if (i > 0) along += distance(points[i], points[i - 1]);
    for (int s = 0; s <= sides; ++s) {
      const float a = 2.0f * kPi * s / sides;
      const Vec3 n = side * std::cos(a) + other * std::sin(a);
      addVertex(*m, points[i] + n * radius, n, {static_cast<float>(s) / sides, along});
    }
  }
  const uint32_t row = sides + 1;
  for (size_t i = 0; i + 1 < points.size(); ++i)
    for (int s = 0; s < sides; ++s) {
      const uint32_t i0 = static_cast<uint32_t>(i) * row + s;
      addQuadIndices(*m, i0, i0 + 1, i0 + row + 1, i0 + row);
    }
  orientTriangles(*m);
  m->markChanged();
  return m;
}

std::shared_ptr<Mesh> Mesh::strip(const std::vector<Vec3>& points, float width, Vec3 up) {
  auto m = std::make_shared<Mesh>("Strip");
  if (points.size() < 2) return m;
  up = up.normalized();
  float along = 0.0f;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec3 dir = pathDirection(points, i);
    Vec3 across = cross(up, dir).normalized();
    // A path running along up has no sideways direction of its own, so any one at right angles to
    // up will do.
    if (across.sqrLength() < 0.5f) across = perpendicular(up);
    if (i > 0) along += distance(points[i], points[i - 1]);
    addVertex(*m, points[i] - across * (width * 0.5f), up, {0, along});
    addVertex(*m, points[i] + across * (width * 0.5f), up, {1, along});
  }
  // Points own two vertices each, left and right, so i = 1 joins 2, 3, 5 and 4.
  for (uint32_t i = 0; i + 1 < points.size(); ++i) addQuadIndices(*m, 2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2);
  orientTriangles(*m);
  m->markChanged();
  return m;
}

}  // namespace vg
