// Object pool: the cost of one take and return against instantiating and destroying.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "bench/AllocationCount.h"
#include "core/IInitable.h"
#include "core/PoolManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/Templates.h"
#include "engine/testing/TestWorld.h"

// Every heap allocation of the benchmark binary is counted, so a benchmark can
// report how many its loop makes.
long gAllocations = 0;

void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The replacement pair is matched; GCC cannot tell once operator new is ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// Scene objects and components come from the engine's arena, not operator new: counted as well.
const bool kCountArenaBlocks = (vg::Object::arenaAllocationObserver = [] { ++gAllocations; }, true);

// A pooled component that resets itself on every take, like the game's.
class BenchPart : public vg::Component, public IInitable {
  VG_TYPE(BenchPart)
 public:
  int uses = 0;
  void Init() override { ++uses; }
  void DeInit() override {}
};
void BenchPart::describe(vg::TypeBuilder<BenchPart>&) {}
VG_REGISTER(BenchPart, "BenchPoolPart")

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

// After a warm-up, takes and returns prefab once per iteration and reports the
// heap allocations per take and return.
void TakeAndReturnCountingAllocations(benchmark::State& state, PoolManager& pool,
                                      vg::SceneObject& prefab) {
  for (int i = 0; i < 100; ++i) pool.ReturnToPool(pool.GetFromPool(prefab));
  const long before = gAllocations;
  for (auto _ : state) {
    vg::SceneObject* o = pool.GetFromPool(prefab, {1, 2, 3}, vg::Quat::identity());
    benchmark::DoNotOptimize(o);
    pool.ReturnToPool(o);
  }
  state.counters["allocs_per_op"] =
      static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}

// A template with five components taken and returned; after warm-up the loop
// should allocate nothing.
void BM_PoolTakeReturnFiveComponents(benchmark::State& state) {
  vg::TestWorld world(quietPoolConfig());
  auto* pool = world.add<PoolManager>("PoolManager");
  vg::SceneObject* prefab = world.engine().templates().create("Crate");
  for (int i = 0; i < 5; ++i) prefab->addComponent<BenchPart>();
  pool->InitPoolingPrefab(*prefab, 4);
  TakeAndReturnCountingAllocations(state, *pool, *prefab);
}
BENCHMARK(BM_PoolTakeReturnFiveComponents);

// The same with 50 other instances out and a pool whose one vacancy every take
// drains (so every take also tops up the queued refill).
void BM_PoolTakeReturnDrainingWithFiftyOut(benchmark::State& state) {
  vg::TestWorld world(quietPoolConfig());
  auto* pool = world.add<PoolManager>("PoolManager");
  vg::SceneObject* prefab = world.engine().templates().create("Crate");
  for (int i = 0; i < 5; ++i) prefab->addComponent<BenchPart>();
  vg::SceneObject* other = world.engine().templates().create("Bullet");
  for (int i = 0; i < 50; ++i) pool->GetFromPool(*other);
  pool->InitPoolingPrefab(*prefab, 1);
  TakeAndReturnCountingAllocations(state, *pool, *prefab);
}
BENCHMARK(BM_PoolTakeReturnDrainingWithFiftyOut);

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
