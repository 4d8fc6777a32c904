// Explosions and projectiles: one blast over 20 colliders (10 street props,
// 5 cars, 5 people) with the heap allocations it makes once warm, and the
// projectiles' own per-step work with 30 in flight (10 of them homing).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCount.h"
#include "combat/BallisticProjectile.h"
#include "combat/Explosion.h"
#include "combat/HomingProjectile.h"
#include "core/PoolManager.h"
#include "core/PseudoDynamicObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"
#include "player/HitEntity.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/IVehicleStatus.h"

namespace {

// A car's health on the car's object, as the vehicle status keeps it.
class BenchCarStatus : public HitEntity, public IVehicleStatus {
  VG_TYPE(BenchCarStatus)
 public:
  void InitializeStatus(bool) override {}
  void HitVehicle(DamageType, HitEntity*, float, vg::Vec3, vg::Vec3, float) override {}
  void SetCameraIgnoreCollision(bool) override {}
  void SetFaction(Game::Factions::Faction) override {}
  bool IsArmoredVehicle() const override { return false; }
  vg::Collider* InertiaCollider() override { return nullptr; }
};
void BenchCarStatus::describe(vg::TypeBuilder<BenchCarStatus>& b) {
  b.inherit<HitEntity>();
}
VG_REGISTER(BenchCarStatus, "BenchCarStatus")

vg::EngineConfig quietConfig() {
  vg::log::setLevel(vg::LogLevel::Error);
  return vg::TestWorld::defaultConfig();
}

vg::SceneObject* placed(vg::TestWorld& world, const char* name, vg::Vec3 at, const char* layer) {
  vg::SceneObject* o = world.create(name);
  o->transform().setPosition(at);
  o->setLayer(vg::layers::nameToLayer(layer));
  return o;
}

// Everything in range: 10 props turned physical by the first blast, 5 cars
// (body, status) and 5 people (immortal, so they stay to be hurt again).
void BM_Explosion20Colliders(benchmark::State& state) {
  vg::TestWorld world(quietConfig());
  auto* pool = world.add<PoolManager>("PoolManager");
  vg::SceneObject* blastTemplate = world.engine().templates().create("BenchBlast");
  auto* proto = blastTemplate->addComponent<Explosion>();
  proto->ExplosionRange = 12.0f;
  proto->ChangeHumanOnRagdoll = true;
  proto->MaxForce = 20.0f;  // 1 kg props stay within range after the step
  for (int i = 0; i < 10; ++i) {
    vg::SceneObject* o =
        placed(world, "Prop", {static_cast<float>(i) - 4.5f, 0, 4}, "SmallDynamic");
    o->addComponent<vg::BoxCollider>()->setSize({0.4f, 1, 0.4f});
    o->addComponent<PseudoDynamicObject>();
  }
  for (int i = 0; i < 5; ++i) {
    vg::SceneObject* o = placed(world, "Car", {static_cast<float>(i) * 3 - 6, 0, -5}, "BigDynamic");
    o->addComponent<vg::BoxCollider>()->setSize({2, 1, 2});
    auto* body = o->addComponent<vg::Rigidbody>();
    body->setMass(1000.0f);
    body->setUseGravity(false);
    o->addComponent<Game::Vehicle::DrivableVehicle>();
    o->addComponent<BenchCarStatus>()->Immortal = true;
  }
  for (int i = 0; i < 5; ++i) {
    vg::SceneObject* o = placed(world, "Person", {-6, 0, static_cast<float>(i) - 2}, "Character");
    o->addComponent<vg::BoxCollider>()->setSize({0.5f, 1.8f, 0.5f});
    o->addComponent<HitEntity>()->Immortal = true;
  }
  world.frames(2);
  auto blast = [&] {
    Explosion* e = pool->GetFromPool<Explosion>(*blastTemplate, {0, 0.5f, 0});
    e->Init(nullptr);
  };
  blast();  // props get their bodies; the pool and lists are warm
  world.fixedSteps(1);
  blast();
  const long before = gAllocations;
  for (auto _ : state) blast();
  state.counters["allocs_per_op"] =
      static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations());
  state.counters["colliders"] =
      static_cast<double>(vg::Physics::overlapSphere({0, 0.5f, 0}, 12.0f).size());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Explosion20Colliders)->Unit(benchmark::kMicrosecond);

// 30 projectiles in open air: 20 rockets and 10 missiles guided toward a far
// point. Each iteration is their own physics-step work (life time, phases,
// waypoints), without Bullet's step.
void BM_Projectiles30OwnStep(benchmark::State& state) {
  vg::TestWorld world(quietConfig());
  auto* pool = world.add<PoolManager>("PoolManager");
  world.engine().templates().create("BenchBlast")->addComponent<Explosion>();
  auto shot = [&](const char* name, bool homing) {
    vg::SceneObject* t = world.engine().templates().create(name);
    t->setLayer(vg::layers::nameToLayer("Projectile"));
    t->addComponent<vg::SphereCollider>()->radius = 0.1f;
    t->addComponent<vg::Rigidbody>()->useGravity = false;
    Projectile* p = homing ? static_cast<Projectile*>(t->addComponent<HomingProjectile>())
                           : t->addComponent<BallisticProjectile>();
    p->ExplosionPrefab = vg::TemplateRef("BenchBlast");
    p->LifeTime = 1e9f;
    return t;
  };
  vg::SceneObject* rocket = shot("BenchRocket", false);
  vg::SceneObject* missile = shot("BenchMissile", true);
  world.frames(1);
  std::vector<Projectile*> flying;
  for (int i = 0; i < 30; ++i) {
    const vg::Vec3 at{static_cast<float>(i) * 2.0f, 50, 0};
    if (i < 20) {
      auto* p = pool->GetFromPool<BallisticProjectile>(*rocket, at);
      p->Init(nullptr, 10.0f, 0.0f, DamageType::Explosion, 0.0f);
      flying.push_back(p);
    } else {
      auto* p = pool->GetFromPool<HomingProjectile>(*missile, at);
      p->Init(vg::Vec3{at.x, 50, 100000}, nullptr, 10.0f, 0.0f, DamageType::Explosion, 0.0f);
      flying.push_back(p);
    }
  }
  world.frames(1);
  for (auto _ : state)
    for (Projectile* p : flying) p->fixedUpdate();
  state.counters["projectiles"] = static_cast<double>(flying.size());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Projectiles30OwnStep)->Unit(benchmark::kMicrosecond);

}  // namespace
