#pragma once
// A flat elliptic ring for development drawing (the camera modes' dead zone):
// a band of the given width centred on the ellipse with half-axes radiusA
// (along x) and radiusB (along z), in the object's x/z plane, facing up.
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

namespace Game::Character::Utils {

class RingPrimitive {
 public:
  static constexpr int MinSegments = 3;

  // A new object "Ring" in the active scene drawing the ring unlit in the colour;
  // null without a scene.
  static vg::SceneObject* Create(float radiusA, float radiusB, float width, int segments,
                                 vg::Color color);
  // Rebuilds the ring mesh of obj (adding a mesh renderer when it has none).
  static void Generate(vg::SceneObject& obj, float radiusA, float radiusB, float width,
                       int segments);
  // The mesh alone: for each segment an inner and an outer vertex (inner
  // half-axes minus half the width, outer plus it), two triangles per segment,
  // closed without a seam. Fewer than MinSegments segments count as MinSegments.
  static std::shared_ptr<vg::Mesh> BuildMesh(float radiusA, float radiusB, float width,
                                             int segments);
};

}  // namespace Game::Character::Utils
