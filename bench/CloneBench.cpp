// Instantiating a template: the hero copied under a dormant parent (the copy
// alone, directly and through the data form) and into the live scene (with its
// awake and onEnable calls), each followed by its destruction. Reports the heap
// allocations and time of the instantiate call alone and the size of the tree.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/AllocationCount.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/testing/TestWorld.h"

namespace {

vg::EngineConfig shippedQuiet() {
  vg::log::setLevel(vg::LogLevel::Error);
  return vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR);
}

template <class Copy>
void instantiateLoop(benchmark::State& state, vg::TestWorld& world, Copy&& copy) {
  long allocations = 0;
  size_t objects = 0;
  size_t components = 0;
  std::chrono::steady_clock::duration spent{};
  for (auto _ : state) {
    const long before = gAllocations;
    const auto start = std::chrono::steady_clock::now();
    vg::SceneObject* o = copy();
    spent += std::chrono::steady_clock::now() - start;
    allocations += gAllocations - before;
    benchmark::DoNotOptimize(o);
    if (objects == 0)
      for (vg::SceneObject* part : o->tree()) {
        ++objects;
        components += part->components().size();
      }
    world.engine().destroyImmediate(o);
  }
  state.counters["allocs_per_op"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  // The time of the instantiate call alone (the benchmark's time includes the destruction).
  state.counters["instantiate_us"] = std::chrono::duration<double, std::micro>(spent).count() /
                                     static_cast<double>(state.iterations());
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["components"] = static_cast<double>(components);
  state.SetItemsProcessed(state.iterations());
}

// The copy alone: under a dormant parent nothing wakes.
void BM_InstantiateHeroDormant(benchmark::State& state) {
  vg::TestWorld world(shippedQuiet());
  vg::Templates& templates = world.engine().templates();
  vg::SceneObject* hero = templates.get("Hero");
  vg::SceneObject* holder = templates.create("CloneBenchHolder");
  if (!hero) {
    state.SkipWithError("no Hero template");
    return;
  }
  instantiateLoop(state, world,
                  [&] { return world.engine().instantiate(*hero, &holder->transform()); });
}
BENCHMARK(BM_InstantiateHeroDormant)->Unit(benchmark::kMicrosecond);

// The same through the data form (saveObjectTree, then the loader): the path
// instantiate took before the direct copy, and still takes for trees it cannot copy.
void BM_InstantiateHeroDormantThroughData(benchmark::State& state) {
  vg::TestWorld world(shippedQuiet());
  vg::Templates& templates = world.engine().templates();
  vg::SceneObject* hero = templates.get("Hero");
  vg::SceneObject* holder = templates.create("CloneBenchHolder");
  if (!hero) {
    state.SkipWithError("no Hero template");
    return;
  }
  instantiateLoop(state, world, [&] {
    return templates.instantiateThroughData(*hero, &holder->transform(), nullptr, nullptr);
  });
}
BENCHMARK(BM_InstantiateHeroDormantThroughData)->Unit(benchmark::kMicrosecond);

// Into the live scene: the copy, then awake and onEnable of every component.
void BM_InstantiateHeroLive(benchmark::State& state) {
  vg::TestWorld world(shippedQuiet());
  vg::SceneObject* hero = world.engine().templates().get("Hero");
  if (!hero) {
    state.SkipWithError("no Hero template");
    return;
  }
  instantiateLoop(state, world, [&] {
    return world.engine().instantiate(*hero, vg::Vec3{1, 0, 1}, vg::Quat::identity());
  });
}
BENCHMARK(BM_InstantiateHeroLive)->Unit(benchmark::kMicrosecond);

// The same through the data form.
void BM_InstantiateHeroLiveThroughData(benchmark::State& state) {
  vg::TestWorld world(shippedQuiet());
  vg::SceneObject* hero = world.engine().templates().get("Hero");
  if (!hero) {
    state.SkipWithError("no Hero template");
    return;
  }
  const vg::Vec3 position{1, 0, 1};
  const vg::Quat rotation = vg::Quat::identity();
  instantiateLoop(state, world, [&] {
    return world.engine().templates().instantiateThroughData(*hero, nullptr, &position, &rotation);
  });
}
BENCHMARK(BM_InstantiateHeroLiveThroughData)->Unit(benchmark::kMicrosecond);

}  // namespace
