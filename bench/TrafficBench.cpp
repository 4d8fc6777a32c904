// The traffic's costs in the demo city: one whole fixed step with full
// traffic (10 cars with their drivers, 10 pedestrians, 90 lights) and the
// physics; one spawn tick placing a car (the pool take included); and the
// deferred start that sorts both road maps into sectors and builds the mixes.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/AllocationCount.h"
#include "bench/GameScene.h"
#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/testing/TestWorld.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/TrafficLight.h"
#include "vehicles/TrafficManager.h"

namespace {

using Game::Traffic::TrafficLight;
using Game::Traffic::TrafficManager;

// Calls AwakeDeferred by hand after two frames, so the road maps are sorted and the mixes built
// before the caller's first tick. It returns null when the scene brought no manager, and both
// callers turn that into a skipped run.
TrafficManager* startTraffic(vg::TestWorld& world) {
  loadGameSettled(world.engine());
  world.frames(2);
  if (!TrafficManager::Exists()) return nullptr;
  TrafficManager& m = TrafficManager::Instance();
  m.AwakeDeferred();
  return &m;
}

void BM_TrafficFullStep(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  TrafficManager* m = startTraffic(world);
  if (!m) {
    state.SkipWithError("the Game scene has no traffic manager");
    return;
  }
  // The limits are what the warm-up below fills up to, so they have to be set before its first
  // tick.
  m->SetMaxCountVehicles(10);
  m->SetMaxCountPedestrians(10);
  // Ticks until both counts reach ten, with a fixed step between ticks so the world moves on as
  // the traffic builds up. The bound of 400 ends the loop even if the streets never fill; the run
  // then goes ahead with fewer, and the counters tell how many.
  for (int i = 0; i < 400 && (m->CurrentVehicleCount() < 10 || m->CurrentPedestrianCount() < 10); ++i) {
    m->SlowUpdate();
    world.fixedSteps(1);
  }
  world.fixedSteps(100);  // under way
  for (auto _ : state) world.fixedSteps(1);
  // Read after the timed loop, so these give the traffic left at the end of the run, not the
  // number the warm-up reached.
  state.counters["cars"] = m->CurrentVehicleCount();
  state.counters["people"] = m->CurrentPedestrianCount();
  state.counters["lights"] = static_cast<double>(world.engine().findObjectsOfType<TrafficLight>(true).size());
  state.counters["lit"] = static_cast<double>(world.engine().findObjectsOfType<TrafficLight>().size());
  state.SetLabel("demo city, one whole fixed step with the physics");
}
// The fixed count makes each run cover the same length of simulated traffic, instead of letting
// the library choose one from the machine's speed.
BENCHMARK(BM_TrafficFullStep)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_TrafficSpawnTick(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  TrafficManager* m = startTraffic(world);
  if (!m || !PoolManager::Exists()) {
    state.SkipWithError("the Game scene has no traffic manager");
    return;
  }
  PoolManager& pool = PoolManager::Instance();
  // With no pedestrians and one vehicle allowed, a tick has at most one car to place, and handing
  // that car back frees the place for the next tick.
  m->SetMaxCountPedestrians(0);
  m->SetMaxCountVehicles(1);
  // Warm-up: the pools filled, and every car model's pool used once.
  settlePools(world.engine());
  // Each tick is followed by a return; otherwise the limit of one would be reached by the first
  // car and the later ticks would place nothing.
  for (int i = 0; i < 40; ++i) {
    m->SlowUpdate();
    returnTraffic(*m);
  }
  world.frames(1);
  // What two bare pool takes (a car and a driver) cost, for comparison.
  long bareTakes = 0;
  // If either template is missing, the counter stays at 0 and the benchmark still runs.
  if (vg::SceneObject* car = world.engine().templates().get("MiniCar"))
    if (vg::SceneObject* driver = world.engine().templates().get("TrafficDriver")) {
      const long before = gAllocations;
      vg::SceneObject* a = pool.GetFromPool(*car);
      vg::SceneObject* b = pool.GetFromPool(*driver);
      // The difference is taken before the two returns, so it holds the cost of the takes alone.
      bareTakes = gAllocations - before;
      pool.ReturnToPool(b);
      pool.ReturnToPool(a);
    }
  long allocations = 0;
  int placed = 0;
  for (auto _ : state) {
    const long before = gAllocations;
    m->SlowUpdate();
    // Summed before the pause, so that what the return and the extra frame allocate stays out of
    // the count.
    allocations += gAllocations - before;
    state.PauseTiming();
    // Has to be read before the return empties the street. Each iteration adds 0 or 1, so the
    // averaged counter is the share of ticks that placed a car: 450 cars over 500 ticks give 0.9.
    placed += m->CurrentVehicleCount();
    returnTraffic(*m);
    world.frames(1);  // a frame lets the returned car's routines go, as in play
    state.ResumeTiming();
  }
  std::vector<int> active;
  SectorManager::Instance().GetAllActiveSectorsNonAlloc(active);
  state.counters["sectors"] = static_cast<double>(active.size());
  state.counters["placed"] = benchmark::Counter(placed, benchmark::Counter::kAvgIterations);
  state.counters["bareTakeAllocs"] = static_cast<double>(bareTakes);
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.SetLabel("one tick placing a car with its driver, pool take included");
}
BENCHMARK(BM_TrafficSpawnTick)->Unit(benchmark::kMicrosecond)->Iterations(500);

void BM_TrafficDeferredStart(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  loadGameSettled(world.engine());
  world.frames(2);
  vg::SceneObject* weights = nullptr;
  // The scene's own manager lends its weight points to the managers built below; without one they
  // run with a null reference.
  if (TrafficManager::Exists()) weights = TrafficManager::Instance().CiviliansWeightPoints.get();
  int points = 0;
  for (auto _ : state) {
    state.PauseTiming();
    vg::SceneObject* o = world.engine().scenes().activeScene()->createObject("BenchTraffic");
    // Switched off before the component is added, so the manager is not on an active object while
    // its fields and maps are being filled.
    o->setActive(false);
    auto* m = o->addComponent<TrafficManager>();
    m->CiviliansWeightPoints = weights;
    // Both maps are read while the clock is paused, which leaves only the sorting and the mixes in
    // the timed call.
    m->CarMap().LoadResource(m->RoadMapCarsResource);
    m->PedestrianMap().LoadResource(m->RoadMapPedestrianResource);
    points = m->CarMap().Count() + m->PedestrianMap().Count();
    state.ResumeTiming();
    m->AwakeDeferred();
    state.PauseTiming();
    // Removed at once and untimed, so managers do not pile up in the scene over the 50 iterations.
    world.engine().destroyImmediate(o);
    state.ResumeTiming();
  }
  state.counters["points"] = points;
  state.SetLabel("both maps into sectors and the pedestrian mixes (maps read before)");
}
BENCHMARK(BM_TrafficDeferredStart)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_GameSceneLoad(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  for (auto _ : state) {
    vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
    // The clock starts once the world is built, and the time is stored before the world is
    // destroyed at the end of the loop body. Neither the engine's setup nor its shutdown is
    // therefore part of the result.
    const auto t0 = std::chrono::steady_clock::now();
    world.engine().scenes().loadScene("Game");
    world.engine().frame(1.0f / 60.0f);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.SetLabel("the Game scene with the city and its traffic, to its first frame");
}
// UseManualTime makes the library take the value given to SetIterationTime in place of its own
// clock. Three iterations are enough to wait for, as each builds a whole world.
BENCHMARK(BM_GameSceneLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
