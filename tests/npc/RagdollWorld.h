#pragma once
// A headless world with the game's resources, a pool, a ground box and a
// bare humanoid body that can be knocked into the hero's ragdoll.
#include <gtest/gtest.h>

#include <string>

#include "core/PoolManager.h"
#include "engine/anim/HumanRig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "npc/RagdollStatus.h"
#include "npc/RagdollWakeUper.h"
#include "player/Human.h"

namespace ragdoll_test {

struct RagdollWorld {
  explicit RagdollWorld(bool withGround = true) : world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR)) {
    pool = world.add<PoolManager>("PoolManager");
    if (withGround) {
      auto* box = world.add<vg::BoxCollider>("Ground");
      box->setSize({200, 1, 200});
      box->transform().setPosition({0, -0.5f, 0});
    }
  }

  // A standing body of the given kind on the rig the ragdoll copies.
  template <class T = Human>
  T* body(const std::string& name, vg::Vec3 at) {
    vg::SceneObject* o = world.create(name);
    o->transform().setPosition(at);
    vg::HumanRig::build(*o, false);
    T* entity = o->addComponent<T>();
    if constexpr (std::is_base_of_v<Human, T>) {
      entity->Ragdoll = vg::TemplateRef("HeroRagdoll");
      entity->RagdollWakeUper = vg::TemplateRef("RagdollWakeUper");
    }
    entity->Health.Setup(80.0f, 100.0f);
    return entity;
  }

  // An instance of the hero's ragdoll with a wake-up component on its hips,
  // standing in for main.
  RagdollWakeUper* ragdollFor(HitEntity& main, vg::Vec3 at) {
    vg::SceneObject* ragdoll = world.engine().instantiate(
        *world.engine().templates().get("HeroRagdoll"), at, vg::Quat::identity());
    vg::SceneObject* wake =
        world.engine().instantiate(*world.engine().templates().get("RagdollWakeUper"));
    wake->transform().setParent(ragdoll->transform().find("metarig/hips"), false);
    auto* w = wake->getComponent<RagdollWakeUper>();
    main.object().setActive(false);
    w->Init(&main.object(), main.Health.Max, main.Health.Current, main.Defence, main.Faction);
    return w;
  }

  // Runs until pred holds or limit seconds pass; the time it took, or -1.
  template <class Pred>
  float runUntil(Pred pred, float limit) {
    const float start = vg::Time::time();
    while (vg::Time::time() - start < limit) {
      if (pred()) return vg::Time::time() - start;
      world.frames(1);
    }
    return pred() ? vg::Time::time() - start : -1.0f;
  }

  vg::TestWorld world;
  PoolManager* pool = nullptr;
};

}  // namespace ragdoll_test
