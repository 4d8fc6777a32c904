#pragma once
// Debug spheres for the camera modes: a pool of 20 collider-less spheres under
// the "DebugDraw" object, each shown for a number of frames.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace vg {
class MeshRenderer;
}

namespace Game::Character::Utils {

class DebugDraw : public vg::Component {
  VG_TYPE(DebugDraw)
 public:
  static constexpr int PoolSize = 20;
  // Shows or hides the whole pool every frame; the camera modes switch it on.
  static bool Enabled;

  // Shows a sphere at pos for `time` frames: an idle pooled one, else a new one
  // in an empty slot, else the one with the least time left.
  static void Sphere(vg::Vec3 pos, float scale, vg::Color color, int time);

  void update() override;

  int ActiveCount() const;

 private:
  struct Slot {
    vg::Ref<vg::SceneObject> object;
    vg::Ref<vg::MeshRenderer> renderer;
    int timer = -1;  // frames left; hidden below 0
  };
  void Show(vg::Vec3 pos, float scale, vg::Color color, int time);
  std::array<Slot, PoolSize> pool;
};

}  // namespace Game::Character::Utils
