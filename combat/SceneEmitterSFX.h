#pragma once
// The shared part of the scene-wide extra emitters (blood, sparks, water
// spray): one instance per kind, registered at creation, holding the particle
// systems of its children; Emit moves it to the point, where its systems play
// by their own settings.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/render/ParticleSystem.h"

template <class Kind>
class SceneEmitterSFX : public vg::Component {
 public:
  static Kind* Instance() { return instance_.get(); }

  void awake() override {
    emmiters.clear();
    for (auto* ps : object().template getComponentsInChildren<vg::ParticleSystem>(true))
      emmiters.emplace_back(ps);
    instance_ = static_cast<Kind*>(this);
  }
  void onDestroy() override {
    if (instance_.get() == this) instance_.reset();
  }

  void Emit(vg::Vec3 pos) { transform().setPosition(pos); }

  const std::vector<vg::Ref<vg::ParticleSystem>>& Emmiters() const { return emmiters; }

 protected:
  std::vector<vg::Ref<vg::ParticleSystem>> emmiters;

 private:
  static inline vg::Ref<Kind> instance_;
};
