/*
 * Keeps enabled lights in the render world's list, adding them on enable and erasing them on
 * disable, so the sun search sees no disabled light.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/render/RenderWorld.h"

VG_ENUM(vg::LightType, {"Directional", vg::LightType::Directional}, {"Point", vg::LightType::Point},
        {"Spot", vg::LightType::Spot})

namespace vg {

void Light::describe(TypeBuilder<Light>& b) {
  b.field("type", &Light::type).field("color", &Light::color).field("intensity", &Light::intensity).field("range", &Light::range);
}
VG_REGISTER(Light, "Light")

void Light::onEnable() { RenderWorld::get().lights.push_back(this); }
void Light::onDisable() {
  if (RenderWorld* w = RenderWorld::find()) std::erase(w->lights, this);
}

Vec3 Light::direction() const { return transform().forward(); }

Light* Light::sun() {
  RenderWorld* w = RenderWorld::find();
  if (!w) return nullptr;
  Light* best = nullptr;
  // The strict comparison keeps the earlier light on a tie: with intensities 1, 2 and 2 the second
  // light wins.
  for (Light* l : w->lights)
    if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
  return best;
}

}  // namespace vg
