// Object pool: the cost of one take and return against instantiating and destroying.
#include <benchmark/benchmark.h>

#include "core/PoolManager.h"
#include "engine/core/Templates.h"
#include "engine/testing/TestWorld.h"

namespace {

vg::EngineConfig quietPoolConfig() {
  vg::log::setLevel(vg::LogLevel::Error);
  return vg::TestWorld::defaultConfig();
}

// Take and return one instance of a warm pool.
void BM_PoolTakeReturn(benchmark::State& state) {
  vg::TestWorld world(quietPoolConfig());
  auto* pool = world.add<PoolManager>("PoolManager");
  vg::SceneObject* prefab = world.engine().templates().create("Bullet");
  pool->InitPoolingPrefab(*prefab, 4);
  for (auto _ : state) {
    vg::SceneObject* o = pool->GetFromPool(*prefab, {1, 2, 3}, vg::Quat::identity());
    benchmark::DoNotOptimize(o);
    pool->ReturnToPool(o);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolTakeReturn);

// The baseline the pool saves: a fresh copy of the template and its destruction.
void BM_InstantiateDestroy(benchmark::State& state) {
  vg::TestWorld world(quietPoolConfig());
  vg::SceneObject* prefab = world.engine().templates().create("Bullet");
  for (auto _ : state) {
    vg::SceneObject* o = world.engine().instantiate(*prefab, {1, 2, 3}, vg::Quat::identity());
    benchmark::DoNotOptimize(o);
    world.engine().destroyImmediate(o);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateDestroy);

}  // namespace
