#include "combat/SparksSFX.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

void SparksSFX::describe(vg::TypeBuilder<SparksSFX>& b) {}
VG_REGISTER(SparksSFX, "SparksSFX")

SparksSFX* SparksSFX::Instance() {
  return instance_.get();
}

void SparksSFX::awake() {
  emmiters.clear();
  for (auto* ps : object().getComponentsInChildren<vg::ParticleSystem>(true))
    emmiters.emplace_back(ps);
  instance_ = this;
}

void SparksSFX::onDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void SparksSFX::Emit(vg::Vec3 pos) {
  transform().setPosition(pos);
}
