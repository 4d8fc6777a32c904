#pragma once
// A small blast yard for the explosion, area and projectile tests: a pool, an
// explosion template ("TestBlast": range 10, damage 100, force 1000, people
// ragdolled) and helpers that stand targets, cars and people around it.
#include <gtest/gtest.h>

#include "combat/Explosion.h"
#include "core/PoolManager.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"
#include "player/HitEntity.h"
#include "player/Human.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/IVehicleStatus.h"

namespace BlastTests {

// A person whose ragdoll swap is only recorded.
class RecordingHuman : public Human {
  VG_TYPE(RecordingHuman)
 public:
  using Human::ReplaceOnRagdoll;
  int ragdolls = 0;
  vg::Vec3 force = vg::Vec3::zero();
  void ReplaceOnRagdoll(bool, vg::Vec3 forceVector, bool) override {
    ++ragdolls;
    force = forceVector;
  }
};

// A car's health on the car's own object, as the vehicle status will be.
class CarStatus : public HitEntity, public IVehicleStatus {
  VG_TYPE(CarStatus)
 public:
  void InitializeStatus(bool) override {}
  void HitVehicle(DamageType t, HitEntity* owner, float damage, vg::Vec3 at, vg::Vec3 v,
                  float reduction) override {
    OnHit(t, owner, damage, at, v, reduction);
  }
  void SetCameraIgnoreCollision(bool) override {}
  void SetFaction(Game::Factions::Faction f) override { Faction = f; }
  bool IsArmoredVehicle() const override { return false; }
  vg::Collider* InertiaCollider() override { return nullptr; }
};

class FixtureTank : public Game::Vehicle::DrivableVehicle {
  VG_TYPE(FixtureTank)
 public:
  Game::Vehicle::VehicleType GetVehicleType() const override {
    return Game::Vehicle::VehicleType::Tank;
  }
};

struct BlastRange {
  vg::TestWorld world;
  PoolManager* pool = nullptr;
  vg::SceneObject* blastTemplate = nullptr;

  BlastRange() {
    pool = world.add<PoolManager>("PoolManager");
    blastTemplate = world.engine().templates().create("TestBlast");
    auto* e = blastTemplate->addComponent<Explosion>();
    e->ExplosionRange = 10.0f;
    e->MaxDamage = 100.0f;
    e->MaxForce = 1000.0f;
    e->ChangeHumanOnRagdoll = true;
  }
  Explosion& Template() { return *blastTemplate->getComponent<Explosion>(); }

  // Takes the blast from the pool at p; the caller sets it off.
  Explosion* Blast(vg::Vec3 p) {
    world.frames(1);  // everything placed is in the physics world
    return pool->GetFromPool<Explosion>(*blastTemplate, p);
  }

  static void Layer(vg::SceneObject& o, const char* name) {
    o.setLayer(vg::layers::nameToLayer(name));
  }
  // A sturdy entity with a small box.
  template <class T = HitEntity>
  T* Target(const char* name, vg::Vec3 at, vg::Vec3 size = {0.2f, 0.2f, 0.2f}) {
    vg::SceneObject* o = world.create(name);
    o->transform().setPosition(at);
    Layer(*o, "Character");
    o->addComponent<vg::BoxCollider>()->setSize(size);
    auto* e = o->addComponent<T>();
    e->Health.Max = 1000.0f;
    e->Initialization(true);
    return e;
  }
  float Lost(const HitEntity& e) const { return e.Health.Max - e.Health.Current; }

  // A car body of mass 1000 with its status and box on the same object.
  template <class Vehicle = Game::Vehicle::DrivableVehicle>
  CarStatus* Car(const char* name, vg::Vec3 at) {
    vg::SceneObject* o = world.create(name);
    o->transform().setPosition(at);
    Layer(*o, "BigDynamic");
    o->addComponent<vg::BoxCollider>()->setSize({2, 1, 2});
    auto* body = o->addComponent<vg::Rigidbody>();
    body->setMass(1000.0f);
    body->setUseGravity(false);
    o->addComponent<Vehicle>();
    auto* status = o->addComponent<CarStatus>();
    status->Health.Max = 1000.0f;
    status->Initialization(true);
    return status;
  }

  // A loose body (a ragdoll part when marked).
  vg::Rigidbody* Loose(const char* name, vg::Vec3 at, float mass, bool ragdollPart);
};

}  // namespace BlastTests
