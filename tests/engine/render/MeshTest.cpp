/*
 * Checks generated meshes through their geometry: bounds, winding, triangle counts and texture
 * coordinates. The built-in shapes run through one parameterised test that compares each
 * triangle's winding with the stored normals. Strips, ropes and rings are checked against numbers
 * worked out from their input. The last test stretches a box's texture coordinates to real sizes
 * and measures the repeats face by face.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace {

struct PrimitiveCase {
  vg::PrimitiveType type;
  vg::Vec3 size;
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, HaveTheirUnitSizeAndFaceOutwards) {
  auto mesh = vg::Mesh::primitive(GetParam().type);
  EXPECT_TRUE(vg::approxEqual(mesh->bounds().size(), GetParam().size, 1e-4f)) << mesh->name;
  EXPECT_TRUE(vg::approxEqual(mesh->bounds().center, vg::Vec3::zero(), 1e-4f));
  // Front faces: cross(b - a, c - a) points away from the centre (or along the normal for flat shapes).
  const auto& idx = mesh->indices();
  // The loop below reads indices in threes and would run past the end if the count were not a
  // multiple of three.
  ASSERT_EQ(idx.size() % 3, 0u);
  for (size_t i = 0; i < idx.size(); i += 3) {
    const vg::Vec3 a = mesh->vertices[idx[i]], b = mesh->vertices[idx[i + 1]], c = mesh->vertices[idx[i + 2]];
    const vg::Vec3 n = vg::cross(b - a, c - a);
    // A collapsed triangle has a cross product close to zero, so its sign says nothing about the
    // winding.
    if (n.sqrLength() < 1e-12f) continue;  // pole slivers
    // The normal of the first corner is enough here, because only the sign of the dot product
    // matters.
    EXPECT_GT(vg::dot(n, mesh->normals[idx[i]]), 0.0f) << mesh->name << " triangle " << i / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(All, Primitives,
                         ::testing::Values(PrimitiveCase{vg::PrimitiveType::Box, {1, 1, 1}},
                                           PrimitiveCase{vg::PrimitiveType::Sphere, {1, 1, 1}},
                                           PrimitiveCase{vg::PrimitiveType::Capsule, {1, 2, 1}},
                                           PrimitiveCase{vg::PrimitiveType::Cylinder, {1, 2, 1}},
                                           PrimitiveCase{vg::PrimitiveType::Plane, {10, 0, 10}},
                                           PrimitiveCase{vg::PrimitiveType::Quad, {1, 1, 0}}));

TEST(Mesh, BoxNormalsPointAwayFromTheCentre) {
  auto box = vg::Mesh::primitive(vg::PrimitiveType::Box);
  // The box is centred on the origin, so a vertex is also the vector from the centre: (0.5, 0.5,
  // 0.5) with the normal (1, 0, 0) gives 0.5.
  for (size_t i = 0; i < box->vertices.size(); ++i) EXPECT_GT(vg::dot(box->vertices[i], box->normals[i]), 0.0f);
}

TEST(Mesh, QuadFacesADefaultCamera) {
  auto quad = vg::Mesh::primitive(vg::PrimitiveType::Quad);
  // An unrotated camera looks along +z, so the quad has to face -z to be seen.
  EXPECT_EQ(quad->normals[0], vg::Vec3::back());
}

TEST(Mesh, RunTimeShapesCoverTheirPath) {
  // Ten units along z, a right-angle turn, then ten along x: two segments with a total length of
  // 20.
  const std::vector<vg::Vec3> path = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
  auto road = vg::Mesh::strip(path, 4.0f);
  // Two vertices for each of the three path points, and two triangles for each of the two
  // segments.
  EXPECT_EQ(road->vertices.size(), 6u);
  EXPECT_EQ(road->triangleCount(), 4u);
  // The width is shared evenly between the sides, so a strip 4 wide reaches 2 to the left of a
  // path at x = 0.
  EXPECT_NEAR(road->bounds().min().x, -2.0f, 1e-4f);
  EXPECT_NEAR(road->bounds().max().z, 12.0f, 1e-4f);  // the corner's outer side
  EXPECT_NEAR(road->uv.back().y, 20.0f, 1e-4f);       // metres along
  for (const auto& n : road->normals) EXPECT_EQ(n, vg::Vec3::up());

  auto rope = vg::Mesh::rope(path, 0.1f, 6);
  // Two segments, six sides and two triangles a side make 24, which leaves no triangles for end
  // caps.
  EXPECT_EQ(rope->triangleCount(), 2u * 6u * 2u);
  // The path ends at x = 10, and the tolerance leaves room for the rope's radius of 0.1.
  EXPECT_NEAR(rope->bounds().max().x, 10.0f, 0.11f);

  auto ring = vg::Mesh::ring(1.0f, 2.0f, 16);
  // Sixteen segments of two triangles each; the outer radius of 2 gives the width of 4.
  EXPECT_EQ(ring->triangleCount(), 32u);
  EXPECT_NEAR(ring->bounds().size().x, 4.0f, 1e-3f);
}

TEST(Mesh, TooShortPathsGiveEmptyMeshes) {
  // One point has no direction to build along. The result is still a mesh object, just without
  // vertices, so callers can read it.
  EXPECT_TRUE(vg::Mesh::strip({{0, 0, 0}}, 1.0f)->vertices.empty());
  EXPECT_TRUE(vg::Mesh::rope({}, 1.0f)->vertices.empty());
}

// A 14 x 7 x 3.5 m building under a 7 x 3.5 m facade band: two bands across
// the long walls, half of one across the short ones, two up every wall (and
// on the roof, one along z).
TEST(Mesh, ATiledBoxRepeatsItsTextureByTheMetreOnEveryFace) {
  auto box = vg::Mesh::primitive(vg::PrimitiveType::Box);
  auto tiled = vg::MeshRenderer::tiledCopy(*box, {14, 7, 3.5f}, {7, 3.5f});
  ASSERT_EQ(tiled->uv.size(), box->vertices.size());
  EXPECT_EQ(box->uv, vg::Mesh::primitive(vg::PrimitiveType::Box)->uv)
      << "the shared box is untouched";
  struct Face {
    vg::Vec3 normal;
    vg::Vec2 span;
  };
  for (const Face& f : {Face{vg::Vec3::forward(), {2, 2}}, Face{vg::Vec3::back(), {2, 2}},
                        Face{vg::Vec3::right(), {0.5f, 2}}, Face{vg::Vec3::left(), {0.5f, 2}},
                        Face{vg::Vec3::up(), {2, 1}}}) {
    // The limits start the wrong way round so that the first matching vertex sets both of them.
    vg::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (size_t i = 0; i < tiled->vertices.size(); ++i) {
      // The box has separate vertices for each face, so the normal tells which face a vertex
      // belongs to.
      if (vg::dot(tiled->normals[i], f.normal) < 0.99f) continue;
      lo = {std::min(lo.x, tiled->uv[i].x), std::min(lo.y, tiled->uv[i].y)};
      hi = {std::max(hi.x, tiled->uv[i].x), std::max(hi.y, tiled->uv[i].y)};
    }
    EXPECT_NEAR(hi.x - lo.x, f.span.x, 1e-4f) << f.normal.x << f.normal.y << f.normal.z;
    EXPECT_NEAR(hi.y - lo.y, f.span.y, 1e-4f) << f.normal.x << f.normal.y << f.normal.z;
    // This holds for walls alone; the roof's normal has y = 1 and is left out.
    if (f.normal.y == 0.0f) {
      EXPECT_NEAR(lo.y, 0.0f, 1e-4f) << "storeys start at the foot of the wall";
    }
  }
}

}  // namespace
