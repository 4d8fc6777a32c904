/*
 * Keeps the scene's bullet-trace emitter reachable through a static pointer and makes its particle
 * systems burst together on request.
 */
#include "combat/TraceSFX.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

void TraceSFX::describe(vg::TypeBuilder<TraceSFX>& b) { b.field("emmiters", &TraceSFX::emmiters); }
VG_REGISTER(TraceSFX, "TraceSFX")

void TraceSFX::awake() {
  instance_ = this;
  if (emmiters.empty())
    for (vg::ParticleSystem* p : object().getComponentsInChildren<vg::ParticleSystem>(true)) emmiters.push_back(p);
}

void TraceSFX::onDestroy() {
  // Only the registered emitter clears the pointer, so destroying an older one leaves a newer one
  // reachable.
  if (instance_ == this) instance_ = nullptr;
}

void TraceSFX::Emit(int count) {
  for (const auto& e : emmiters)
    if (vg::ParticleSystem* p = e.get()) p->emit(count);
}
