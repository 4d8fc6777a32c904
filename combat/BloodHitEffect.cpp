/*
 * Adds static access to the blood emitter on top of the registration by kind. The reference is set
 * in awake and dropped in onDestroy.
 */
#include "combat/BloodHitEffect.h"

#include "engine/core/Reflect.h"

void BloodHitEffect::describe(vg::TypeBuilder<BloodHitEffect>& b) {
  b.inherit<BaseHitEffect>();
}
VG_REGISTER(BloodHitEffect, "BloodHitEffect")

BloodHitEffect* BloodHitEffect::Instance() {
  return instance_.get();
}

void BloodHitEffect::awake() {
  BaseHitEffect::awake();
  instance_ = this;
}

void BloodHitEffect::onDestroy() {
  BaseHitEffect::onDestroy();
  // A later emitter may have taken the slot; destroying this one must not clear it.
  if (instance_.get() == this) instance_.reset();
}
