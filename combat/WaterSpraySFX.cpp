#include "combat/WaterSpraySFX.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

void WaterSpraySFX::describe(vg::TypeBuilder<WaterSpraySFX>& b) {}
VG_REGISTER(WaterSpraySFX, "WaterSpraySFX")

WaterSpraySFX* WaterSpraySFX::Instance() {
  return instance_.get();
}

void WaterSpraySFX::awake() {
  emmiters.clear();
  for (auto* ps : object().getComponentsInChildren<vg::ParticleSystem>(true))
    emmiters.emplace_back(ps);
  instance_ = this;
}

void WaterSpraySFX::onDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void WaterSpraySFX::Emit(vg::Vec3 pos) {
  transform().setPosition(pos);
}
