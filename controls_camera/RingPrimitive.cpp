/*
 * Builds a flat ring mesh and puts it on scene objects. Create makes the object and its coloured
 * material and leaves the geometry to Generate, which makes sure there is a renderer and gives it
 * a fresh mesh from BuildMesh. BuildMesh needs no scene, so it can be used alone.
 */
#include "controls_camera/RingPrimitive.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace Game::Character::Utils {

std::shared_ptr<vg::Mesh> RingPrimitive::BuildMesh(float radiusA, float radiusB, float width,
                                                   int segments) {
  // Fewer than three segments would enclose no area.
  segments = std::max(segments, MinSegments);
  auto mesh = std::make_shared<vg::Mesh>("Ring");
  const float half = 0.5f * width;
  const auto n = static_cast<uint32_t>(segments);
  mesh->vertices.reserve(2 * n);
  mesh->normals.reserve(2 * n);
  mesh->uv.reserve(2 * n);
  for (uint32_t s = 0; s < n; ++s) {
    const float t = static_cast<float>(s) / static_cast<float>(n);
    const float a = 2.0f * vg::math::pi * t;
    const float c = std::cos(a), si = std::sin(a);
    // Half the width is taken from or added to each half-axis: radiusA 5 with width 1 gives 4.5
    // and 5.5 along x. The inner vertex goes first, so segment s owns vertices 2s and 2s + 1,
    // which the index loop relies on.
    mesh->vertices.push_back({c * (radiusA - half), 0.0f, si * (radiusB - half)});
    mesh->vertices.push_back({c * (radiusA + half), 0.0f, si * (radiusB + half)});
    mesh->normals.push_back(vg::Vec3::up());
    mesh->normals.push_back(vg::Vec3::up());
    mesh->uv.push_back({t, 0.0f});
    mesh->uv.push_back({t, 1.0f});
  }
  std::vector<uint32_t>& indices = mesh->indices();
  indices.reserve(6 * n);
  for (uint32_t s = 0; s < n; ++s) {
    const uint32_t i0 = 2 * s, o0 = i0 + 1;
    // The modulo joins the last segment to the first: with n = 4 and s = 3, i0 and o0 are 6 and 7,
    // i1 and o1 are 0 and 1.
    const uint32_t i1 = 2 * ((s + 1) % n), o1 = i1 + 1;
    // Wound so the band faces up (+y) when seen from above.
    indices.insert(indices.end(), {i0, i1, o0, o0, i1, o1});
  }
  mesh->markChanged();
  return mesh;
}

void RingPrimitive::Generate(vg::SceneObject& obj, float radiusA, float radiusB, float width,
                             int segments) {
  auto* renderer = obj.getComponent<vg::MeshRenderer>();
  if (!renderer) renderer = obj.addComponent<vg::MeshRenderer>();
  renderer->setMesh(BuildMesh(radiusA, radiusB, width, segments));
}

vg::SceneObject* RingPrimitive::Create(float radiusA, float radiusB, float width, int segments,
                                       vg::Color color) {
  // Checked first because vg::engine() is used right after.
  if (!vg::Engine::hasCurrent()) return nullptr;
  vg::Scene* scene = vg::engine().scenes().activeScene();
  if (!scene) return nullptr;
  vg::SceneObject* ring = scene->createObject("Ring");
  Generate(*ring, radiusA, radiusB, width, segments);
  auto material = std::make_shared<vg::Material>(vg::Shader::find("Unlit/Color"));
  material->setColor(color);
  // Generate has just ensured the renderer exists, so the result needs no null check.
  ring->getComponent<vg::MeshRenderer>()->setSharedMaterial(std::move(material));
  return ring;
}

}  // namespace Game::Character::Utils
