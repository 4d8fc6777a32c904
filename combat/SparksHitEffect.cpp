/*
 * Publishes the sparks emitter that awoke last through Instance, around the base effect's own
 * setup.
 */
#include "combat/SparksHitEffect.h"

#include "engine/core/Reflect.h"

void SparksHitEffect::describe(vg::TypeBuilder<SparksHitEffect>& b) {
  b.inherit<BaseHitEffect>();
}
VG_REGISTER(SparksHitEffect, "SparksHitEffect")

SparksHitEffect* SparksHitEffect::Instance() {
  return instance_.get();
}

void SparksHitEffect::awake() {
  BaseHitEffect::awake();
  instance_ = this;
}

void SparksHitEffect::onDestroy() {
  BaseHitEffect::onDestroy();
  // A later emitter may hold the slot by now.
  if (instance_.get() == this) instance_.reset();
}
