#pragma once
// Things a play test puts in the street: a litter bin that a blast can throw.
#include "core/PseudoDynamicObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"

namespace e2e {

// A street prop at rest until something hits it hard enough.
inline PseudoDynamicObject* PlaceBin(vg::Scene& scene, vg::Vec3 at) {
  vg::SceneObject* o = scene.createObject("FixtureBin");
  o->transform().setPosition(at);
  o->setLayer(vg::layers::nameToLayer("SmallDynamic"));
  o->addComponent<vg::BoxCollider>()->setSize({0.6f, 1.0f, 0.6f});
  return o->addComponent<PseudoDynamicObject>();
}

}  // namespace e2e
