#pragma once
// A small shooting range for the weapon tests: a camera at the origin looking
// along +z on an 800 x 600 screen, the aiming service, and targets standing on
// the shot line.
#include <vector>

#include "combat/TargetManager.h"
#include "combat/Weapon.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "player/HitEntity.h"

namespace WeaponTests {

// Every damage event a weapon raised, as its holder would receive it.
struct DamageLog {
  struct Hit {
    HitEntity* owner;
    HitEntity* victim;
    vg::Vec3 at;
    float defenceReduction;
  };
  std::vector<Hit> hits;
  void Listen(Weapon& w) {
    w.InflictDamageEvent.add([this](Weapon*, HitEntity* owner, HitEntity* victim, vg::Vec3 at,
                                    vg::Vec3, float reduction) {
      hits.push_back({owner, victim, at, reduction});
    });
  }
  int On(const HitEntity* victim) const {
    int n = 0;
    for (const Hit& h : hits) n += h.victim == victim;
    return n;
  }
};

struct WeaponRange {
  vg::TestWorld world;
  vg::Camera* cam = nullptr;
  TargetManager* aim = nullptr;

  WeaponRange() {
    world.engine().platform().setScreenSize(800, 600);
    cam = world.add<vg::Camera>("Cam");
    aim = world.add<TargetManager>("TargetManager");
    aim->camera = cam;
  }

  // A body with a collider on the Character layer.
  HitEntity* Body(const char* name, vg::Vec3 at, Game::Factions::Faction side) {
    vg::SceneObject* o = world.create(name);
    o->transform().setPosition(at);
    o->setLayer(vg::layers::nameToLayer("Character"));
    o->addComponent<vg::BoxCollider>()->setSize({1, 2, 1});
    auto* e = o->addComponent<HitEntity>();
    e->Faction = side;
    return e;
  }
  // A holder without a collider, so it never stands in its own shots.
  HitEntity* Holder(const char* name, vg::Vec3 at, Game::Factions::Faction side) {
    auto* e = world.add<HitEntity>(name);
    e->transform().setPosition(at);
    e->Faction = side;
    return e;
  }
  template <class W>
  W* Give(HitEntity& holder, const char* name = "Gun") {
    return world.add<W>(name, &holder.object());
  }
};

}  // namespace WeaponTests
