#pragma once
// Everything drawable that is live in the current engine: cameras, lights
// and renderers register here from onEnable. A plain service (not a frame
// module), so creating it mid-frame is harmless.
#include <cstdint>
#include <vector>

#include "engine/math/Geometry.h"

namespace vg {

class Engine;
class Camera;
class Light;
class Renderable;
class Transform;
class Mesh;

// What culling reads of one renderer, packed so the cull pass walks one array
// and touches a renderer only when it may be drawn. A mesh renderer's box is
// kept while its transform chain and mesh stay as they were.
struct CullEntry {
  Bounds box;
  const Transform* transform = nullptr;
  const Mesh* mesh = nullptr;  // null: the box is asked for every frame
  uint64_t stamp = 0;          // transform stamp the box was taken at; 0: none yet
  uint64_t meshVersion = 0;
  uint32_t layerBit = 0;
  bool cullable = true;
};

class RenderWorld {
 public:
  explicit RenderWorld(Engine&) {}
  static RenderWorld& get();
  static RenderWorld* find();  // without creating it

  std::vector<Camera*> cameras;  // enable order
  std::vector<Light*> lights;
  const std::vector<Renderable*>& renderables() const { return renderables_; }
  // Parallel to renderables().
  std::vector<CullEntry>& cullEntries() { return cull_; }
  void add(Renderable* r);
  void remove(Renderable* r);
  // The renderer's cached box is out of date (its mesh was replaced).
  void invalidate(const Renderable* r);
  // Re-reads every layer bit when some object's layer changed since the last call.
  void refreshLayers();
  // Puts the renderers in the order of their keys (one per renderer, parallel to renderables()),
  // equal keys keeping their order.
  void reorder(const std::vector<uint32_t>& keys);

 private:
  std::vector<Renderable*> renderables_;
  std::vector<CullEntry> cull_;
  uint64_t layerEpoch_ = 0;
  // Scratch for reorder.
  std::vector<uint32_t> order_;
  std::vector<Renderable*> movedRenderables_;
  std::vector<CullEntry> movedCull_;
};

}  // namespace vg
