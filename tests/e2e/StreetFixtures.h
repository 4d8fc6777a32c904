#pragma once
// Things a play test puts in the street: a litter bin that a blast can throw,
// and a gang member standing still as a target.
#include "core/PseudoDynamicObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "npc/Faction.h"
#include "player/HitEntity.h"

namespace e2e {

// A street prop at rest until something hits it hard enough.
inline PseudoDynamicObject* PlaceBin(vg::Scene& scene, vg::Vec3 at) {
  vg::SceneObject* o = scene.createObject("FixtureBin");
  o->transform().setPosition(at);
  o->setLayer(vg::layers::nameToLayer("SmallDynamic"));
  o->addComponent<vg::BoxCollider>()->setSize({0.6f, 1.0f, 0.6f});
  return o->addComponent<PseudoDynamicObject>();
}

// A gang member's body that stands still at `at` and takes a great deal of hurt.
inline HitEntity* PlaceTarget(vg::Scene& scene, vg::Vec3 at) {
  vg::SceneObject* o = scene.createObject("FixtureTarget");
  o->transform().setPosition(at);
  o->setLayer(vg::layers::nameToLayer("Character"));
  auto* capsule = o->addComponent<vg::CapsuleCollider>();
  capsule->radius = 0.4f;
  capsule->height = 1.8f;
  capsule->center = {0.0f, 0.9f, 0.0f};
  auto* e = o->addComponent<HitEntity>();
  e->Faction = Game::Factions::Faction::Gang;
  e->Health.Max = 100000.0f;
  e->NpcShootVectorOffset = {0.0f, 1.4f, 0.0f};
  e->Initialization();
  return e;
}

}  // namespace e2e
