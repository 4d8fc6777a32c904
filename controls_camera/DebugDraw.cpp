/*
 * Shows short-lived marker spheres from a fixed pool. Sphere obtains the component through
 * CameraInstance and calls Show, which picks a slot, places and colours its sphere and starts its
 * timer. From then on update counts the timer down and hides the sphere, which stays in its slot
 * for reuse.
 */
#include "controls_camera/DebugDraw.h"

#include "controls_camera/CameraInstance.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace Game::Character::Utils {

bool DebugDraw::Enabled = true;

void DebugDraw::describe(vg::TypeBuilder<DebugDraw>& b) {}
VG_REGISTER(DebugDraw, "DebugDraw")

void DebugDraw::Sphere(vg::Vec3 pos, float scale, vg::Color color, int time) {
  if (auto* draw = CameraInstance::CreateInstance<DebugDraw>("DebugDraw"))
    draw->Show(pos, scale, color, time);
}

void DebugDraw::Show(vg::Vec3 pos, float scale, vg::Color color, int time) {
  Slot* chosen = nullptr;
  for (Slot& s : pool)
    if (s.object && s.timer < 0) {
      chosen = &s;
      break;
    }
  if (!chosen)
    for (Slot& s : pool)
      if (!s.object) {
        vg::SceneObject* o = object().scene()->createObject("DebugSphere");
        o->transform().setParent(&transform(), false);
        auto* r = o->addComponent<vg::MeshRenderer>();
        r->setMesh(vg::Mesh::createPrimitive(vg::PrimitiveType::Sphere));
        s.object = o;
        s.renderer = r;
        chosen = &s;
        break;
      }
  if (!chosen) {
    // With every slot busy, the sphere closest to expiring is taken over: of timers 5, 2 and 9,
    // the 2 goes. On a tie the earlier slot is taken.
    chosen = &pool[0];
    for (Slot& s : pool)
      if (s.timer < chosen->timer) chosen = &s;
  }
  chosen->timer = time;
  chosen->object->transform().setPosition(pos);
  chosen->object->transform().setLocalScale({scale, scale, scale});
  if (chosen->renderer) {
    // Created only when absent, so a reused sphere keeps its material and merely changes colour.
    if (!chosen->renderer->sharedMaterial())
      chosen->renderer->setSharedMaterial(std::make_shared<vg::Material>(vg::Shader::defaultLit()));
    chosen->renderer->material()->setColor(color);
  }
  chosen->object->setActive(Enabled);
}

void DebugDraw::update() {
  for (Slot& s : pool) {
    if (!s.object) continue;
    // Stops at -1, the idle mark that Show looks for. A timer set to 2 reads 1, 0 and -1 after
    // three updates, and the third one hides the sphere.
    if (s.timer >= 0) --s.timer;
    // Timers run down even while Enabled is false, so switching it back on doesn't revive expired
    // spheres.
    s.object->setActive(Enabled && s.timer >= 0);
  }
}

int DebugDraw::ActiveCount() const {
  int n = 0;
  for (const Slot& s : pool) n += s.object && s.timer >= 0;
  return n;
}

}  // namespace Game::Character::Utils
