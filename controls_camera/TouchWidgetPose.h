#pragma once
// Where a touch widget's moving part rests, so a release puts it back. UI
// objects read their world position in screen pixels; the rest pose is the
// local position, taken once the canvas has laid the object out (before
// that the Transform does not yet hold the designer's place).
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/RectTransform.h"

struct TouchWidgetPose {
  vg::Vec3 local;
  bool taken = false;

  void Take(vg::SceneObject* o) {
    if (taken || !o) return;
    if (auto* r = o->getComponent<vg::RectTransform>(); r && !r->laidOut()) return;
    local = o->transform().localPosition();
    taken = true;
  }
  void Restore(vg::SceneObject* o) const {
    if (taken && o) o->transform().setLocalPosition(local);
  }
  static vg::Vec2 Screen(vg::SceneObject* o) {
    return o ? vg::toVec2(o->transform().position()) : vg::Vec2{};
  }
  static void SetScreen(vg::SceneObject* o, vg::Vec2 p) {
    if (!o) return;
    const vg::Vec3 now = o->transform().position();
    o->transform().setPosition({p.x, p.y, now.z});
  }
};
