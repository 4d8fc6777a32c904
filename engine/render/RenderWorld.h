#pragma once
// Everything drawable that is live in the current engine: cameras, lights
// and renderers register here from onEnable. A plain service (not a frame
// module), so creating it mid-frame is harmless.
#include <vector>

namespace vg {

class Engine;
class Camera;
class Light;
class Renderable;

class RenderWorld {
 public:
  explicit RenderWorld(Engine&) {}
  static RenderWorld& get();
  static RenderWorld* find();  // without creating it

  std::vector<Camera*> cameras;  // enable order
  std::vector<Light*> lights;
  const std::vector<Renderable*>& renderables() const { return renderables_; }
  void add(Renderable* r);
  void remove(Renderable* r);

 private:
  std::vector<Renderable*> renderables_;
};

}  // namespace vg
