// Navigation mesh build, cache load, path query and crowd update on a
// 400 m x 400 m grid city.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestWorld.h"

namespace {

using namespace vg;

// 16 x 16 blocks of 15 m with 10 m streets.
struct GridCity {
  TestWorld w;
  NavMesh* nav;
  GridCity() {
    log::setLevel(LogLevel::Error);
    auto* ground = w.add<BoxCollider>("Ground");
    ground->size = {400, 1, 400};
    ground->transform().setPosition({0, -0.5f, 0});
    for (int x = 0; x < 16; ++x)
      for (int z = 0; z < 16; ++z) {
        auto* b = w.add<BoxCollider>("Block");
        b->size = {15, 12, 15};
        b->transform().setPosition({-187.5f + x * 25.0f, 6.0f, -187.5f + z * 25.0f});
      }
    nav = &w.engine().service<NavMesh>();
  }
};

void BM_NavBuild400m(benchmark::State& state) {
  GridCity city;
  for (auto _ : state) {
    NavMesh::clearCache(city.w.engine());
    city.nav->build();
  }
  state.counters["tiles"] = city.nav->tileCount();
}
BENCHMARK(BM_NavBuild400m)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NavLoadFromCache400m(benchmark::State& state) {
  GridCity city;
  NavMesh::clearCache(city.w.engine());
  city.nav->build();
  for (auto _ : state) city.nav->build();
  state.SetLabel(city.nav->lastBuildFromCache() ? "from cache" : "REBUILT");
}
BENCHMARK(BM_NavLoadFromCache400m)->Unit(benchmark::kMillisecond);

void BM_NavPathAcross(benchmark::State& state) {
  GridCity city;
  city.nav->build();
  NavMeshPath path;
  for (auto _ : state)
    city.nav->calculatePath({-195, 0, -195}, {195, 0, 195}, NavMesh::kAllAreas, path);
  state.counters["corners"] = double(path.corners.size());
  state.counters["complete"] = path.status == NavMeshPathStatus::PathComplete;
}
BENCHMARK(BM_NavPathAcross)->Unit(benchmark::kMicrosecond);

void BM_NavCrowd100(benchmark::State& state) {
  GridCity city;
  city.nav->build();
  for (int i = 0; i < 100; ++i) {
    auto* a = city.w.add<NavMeshAgent>("Npc");
    a->warp({-195.0f + (i % 10) * 4.0f, 0, -195.0f + (i / 10) * 25.0f});
    a->setDestination({195.0f - (i % 10) * 4.0f, 0, 195.0f - (i / 10) * 25.0f});
  }
  for (int i = 0; i < 10; ++i) city.nav->afterUpdate(1.0f / 30);
  for (auto _ : state) city.nav->afterUpdate(1.0f / 30);
}
BENCHMARK(BM_NavCrowd100)->Unit(benchmark::kMicrosecond);

}  // namespace
