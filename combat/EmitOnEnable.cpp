/*
 * Looks up the particle system on its own object once, in awake, and keeps the reference for
 * Emitter.
 */
#include "combat/EmitOnEnable.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

void EmitOnEnable::describe(vg::TypeBuilder<EmitOnEnable>& b) {}
VG_REGISTER(EmitOnEnable, "EmitOnEnable")

void EmitOnEnable::awake() {
  emitter = object().getComponent<vg::ParticleSystem>();
}
