// A car's whole death: the seated driver killed, the wreck taken and shedding
// its wheels, a blast taken and set off (a stand-in that goes straight back:
// the real explosion's own cost is measured with the combat code), the car and
// its figure back in their pools, and the wreck back too. Heap allocations per
// death are counted after the first: the game's and the engine's (operator new),
// and, apart, those Bullet makes for itself (its aligned allocator).
#include <benchmark/benchmark.h>

#include <span>

#include "bench/AllocationCount.h"
#include "combat/IExplosion.h"
#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletArena.h"
#include "engine/testing/TestWorld.h"
#include "vehicles/DestroyedCar.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/DummyDriver.h"
#include "vehicles/VehicleStatus.h"

namespace {

using namespace Game::Vehicle;

class BenchBlast : public vg::Component, public IExplosion {
  VG_TYPE(BenchBlast)
 public:
  void Init(HitEntity*, std::span<vg::SceneObject* const>) override {
    PoolManager::Instance().ReturnToPool(&object());
  }
};

void BM_CarDeath(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world{vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR)};
  PoolManager* pool = world.add<PoolManager>("PoolManager");
  auto* road = world.create("Road");
  road->setLayer(vg::layers::nameToLayer("Terrain"));
  road->transform().setPosition({0, -0.5f, 0});
  road->addComponent<vg::BoxCollider>()->size = {200, 1, 200};
  world.engine().templates().create("BenchBlast")->addComponent<BenchBlast>();
  vg::SceneObject* carTemplate = world.engine().templates().get("MiniCar");
  vg::SceneObject* figureTemplate = world.engine().templates().get("DummyDriverCivilian");
  if (!carTemplate || !figureTemplate) {
    state.SkipWithError("no MiniCar or DummyDriverCivilian template");
    return;
  }
  carTemplate->getComponentInChildren<VehicleStatus>(true)->Explosion = "BenchBlast";
  world.frames(1);

  long deaths = 0, allocations = 0, bulletAllocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    vg::SceneObject* o = pool->GetFromPool(*carTemplate, {0, 0.05f, 0}, vg::Quat::identity());
    auto* car = o->getComponent<DrivableCar>();
    car->Init();
    vg::SceneObject* seat = car->VehiclePoints.TrafficDriverPosition.get();
    vg::SceneObject* f = pool->GetFromPool(*figureTemplate, seat->transform().position(),
                                           seat->transform().rotation());
    f->transform().setParent(&car->transform(), true);
    f->getComponent<DummyDriver>()->InitDriver(*car);
    auto* status = o->getComponentInChildren<VehicleStatus>();
    const long before = gAllocations;
    const long bulletBefore = vg::BulletArena::allocations();
    state.ResumeTiming();

    status->OnHit(DamageType::Explosion, nullptr, 100000.0f, o->transform().position(), {0, 0, 1},
                  0.0f);
    if (vg::SceneObject* wreck = status->DestroyedObject())
      if (auto* destroyed = wreck->getComponent<DestroyedCar>()) destroyed->DeInit();
    pool->ReturnToPool(f);

    state.PauseTiming();
    if (deaths++ > 0) {
      allocations += gAllocations - before;
      bulletAllocations += vg::BulletArena::allocations() - bulletBefore;
    }
    state.ResumeTiming();
  }
  state.counters["allocs_per_death_after_first"] =
      deaths > 1 ? static_cast<double>(allocations) / static_cast<double>(deaths - 1) : 0.0;
  state.counters["bullet_allocs_per_death_after_first"] =
      deaths > 1 ? static_cast<double>(bulletAllocations) / static_cast<double>(deaths - 1) : 0.0;
}
BENCHMARK(BM_CarDeath)->Unit(benchmark::kMicrosecond);

}  // namespace

void BenchBlast::describe(vg::TypeBuilder<BenchBlast>&) {}
VG_REGISTER(BenchBlast, "BenchBlast")
