// The navigation mesh of the demo city (the City template): gathering its
// static geometry, a fresh build on the worker threads, the load from the
// cache file, a path across the city and a crowd in its streets. Goals: build
// under 1.5 s wall, cached load under 10 ms, a path across under 0.2 ms, and
// the builder's work at load (what the first frame waits for) under 100 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "core/NavMeshBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/testing/TestWorld.h"

namespace {

using namespace vg;

// Street corners at the far ends of the city (south-west and north-east).
constexpr Vec3 kSouthWest{-300, 0, -300};
constexpr Vec3 kNorthEast{300, 0, 250};

EngineConfig cityConfig() {
  EngineConfig c = TestWorld::shippedConfig(VIGIL_RESOURCE_DIR);
  c.dataDir =
      (std::filesystem::temp_directory_path() / ("vigil-navbench-" + std::to_string(::getpid())))
          .string();
  return c;
}

struct DemoCity {
  TestWorld w{cityConfig()};
  NavMesh* nav;
  SceneObject* city = nullptr;
  DemoCity() {
    log::setLevel(LogLevel::Error);
    auto* camera = w.create("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({0, 2, 0});
    if (SceneObject* prototype = w.engine().templates().get("City"))
      city = w.engine().instantiate(*prototype);
    w.frames(2);  // the stash puts the far sectors away
    nav = &w.engine().service<NavMesh>();
  }
  ~DemoCity() {
    std::error_code ec;
    std::filesystem::remove_all(w.engine().config().dataDir, ec);
  }
  NavMeshGeometry geometry() { return nav->gatherStaticGeometry({city}, true); }
  // Runs the engine's side of an asynchronous build until the mesh is in.
  void waitReady() {
    while (!nav->ready() && nav->building()) {
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      nav->afterUpdate(0.0f);
    }
  }
  void buildOnce() {
    nav->buildAsync(geometry(), {}, "City");
    waitReady();
  }
  // The nearest point on the mesh.
  Vec3 onMesh(Vec3 p) {
    NavMeshHit hit;
    return nav->samplePosition(p, hit, 40.0f, NavMesh::kAllAreas) ? hit.position : p;
  }
};

void BM_NavCityGather(benchmark::State& state) {
  DemoCity city;
  NavMeshGeometry g;
  for (auto _ : state) g = city.geometry();
  state.counters["colliders"] = g.colliders;
  state.counters["triangles"] = double(g.indices.size() / 3);
}
BENCHMARK(BM_NavCityGather)->Unit(benchmark::kMillisecond);

void BM_NavCityBuild(benchmark::State& state) {
  DemoCity city;
  for (auto _ : state) {
    NavMesh::clearCache(city.w.engine());
    city.buildOnce();
  }
  state.counters["tiles"] = city.nav->tileCount();
  state.counters["threads"] = std::max(1, int(std::thread::hardware_concurrency()) - 1);
  state.SetLabel(city.nav->ready() ? "goal < 1500 ms" : "NOT BUILT");
}
BENCHMARK(BM_NavCityBuild)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// As a new process would: nothing in memory, the file in the data folder.
void BM_NavCityLoadFromCache(benchmark::State& state) {
  DemoCity city;
  NavMesh::clearCache(city.w.engine());
  city.buildOnce();
  const NavMeshGeometry g = city.geometry();
  for (auto _ : state) {
    NavMesh::clearMemoryCache();
    city.nav->buildAsync(g, {}, "City");
  }
  std::error_code ec;
  const auto bytes =
      std::filesystem::file_size(city.nav->cacheFile("City", NavMesh::cacheKey(g, {})), ec);
  state.counters["fileKB"] = ec ? 0.0 : double(bytes) / 1024.0;
  state.SetLabel(city.nav->lastBuildFromCache() && city.nav->ready() ? "from cache, goal < 10 ms"
                                                                     : "REBUILT");
}
BENCHMARK(BM_NavCityLoadFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the first frame of the Game scene waits for: the builder gathers and loads (cache) or
// starts the workers (no cache).
void BM_NavCityBuilderStart(benchmark::State& state) {
  DemoCity city;
  const bool cached = state.range(0) != 0;
  NavMesh::clearCache(city.w.engine());
  if (cached) city.buildOnce();
  auto* builder = city.w.add<NavMeshBuilder>("NavMeshBuilder");
  builder->Root = city.city;
  for (auto _ : state) {
    state.PauseTiming();
    city.nav->cancelBuild();
    if (cached)
      NavMesh::clearMemoryCache();
    else
      NavMesh::clearCache(city.w.engine());
    state.ResumeTiming();
    builder->Build();
  }
  city.nav->cancelBuild();
  state.SetLabel(cached ? "cache file, goal < 100 ms" : "fresh, goal < 100 ms");
}
BENCHMARK(BM_NavCityBuilderStart)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NavCityPathAcross(benchmark::State& state) {
  DemoCity city;
  city.buildOnce();
  const Vec3 from = city.onMesh(kSouthWest), to = city.onMesh(kNorthEast);
  NavMeshPath path;
  for (auto _ : state) city.nav->calculatePath(from, to, NavMesh::kAllAreas, path);
  float length = 0;
  for (size_t i = 1; i < path.corners.size(); ++i)
    length += distance(path.corners[i - 1], path.corners[i]);
  state.counters["corners"] = double(path.corners.size());
  state.counters["metres"] = length;
  state.counters["complete"] = path.status == NavMeshPathStatus::PathComplete;
  state.SetLabel("goal < 200 us");
}
BENCHMARK(BM_NavCityPathAcross)->Unit(benchmark::kMicrosecond);

void BM_NavCityCrowd100(benchmark::State& state) {
  DemoCity city;
  city.buildOnce();
  for (int i = 0; i < 100; ++i) {
    auto* a = city.w.add<NavMeshAgent>("Npc");
    const float t = float(i % 10) / 10.0f, u = float(i / 10) / 10.0f;
    a->warp(city.onMesh(kSouthWest + Vec3{t * 120.0f, 0, u * 120.0f}));
    a->setDestination(city.onMesh(kNorthEast - Vec3{t * 120.0f, 0, u * 120.0f}));
  }
  for (int i = 0; i < 10; ++i) city.nav->afterUpdate(1.0f / 30);
  for (auto _ : state) city.nav->afterUpdate(1.0f / 30);
}
BENCHMARK(BM_NavCityCrowd100)->Unit(benchmark::kMicrosecond);

}  // namespace
