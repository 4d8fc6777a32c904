#include "engine/render/Billboard.h"

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"

namespace vg {

void Billboard::describe(TypeBuilder<Billboard>& b) { b.field("uprightOnly", &Billboard::uprightOnly); }
VG_REGISTER(Billboard, "Billboard")

void Billboard::lateUpdate() {
  Camera* cam = Camera::main();
  if (!cam) return;
  // Face the same way as the camera, so the front (-z side) of quads and text shows.
  Vec3 f = cam->transform().forward();
  if (uprightOnly) f.y = 0.0f;
  if (f.sqrLength() < 1e-8f) return;
  transform().setRotation(Quat::lookRotation(f.normalized(), Vec3::up()));
}

}  // namespace vg
