// Heap allocations of steady frames of the demo city, nothing happening:
// headless with the renderer culling, sorting and batching as a window
// would, and in a real GL window. Goal: none after warm-up.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCount.h"
#include "bench/GameScene.h"
#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/testing/TestWorld.h"

namespace {

void countFrameAllocations(benchmark::State& state, vg::Engine& engine) {
  engine.scenes().loadScene("Game");
  // Warm-up: 25 s of game time for every cache to grow to its size, and on until the pools
  // have finished their refills (one instance a slow tick; the Game scene's pools take some
  // three and a half minutes of game time), then 5 s more.
  for (int i = 0; i < 1500; ++i) engine.frame(1.0f / 60.0f);
  const double filling = settlePools(engine);
  for (int i = 0; i < 300; ++i) engine.frame(1.0f / 60.0f);
  state.counters["warmup_s"] = 25.0 + filling + 5.0;
  if (PoolManager::Exists() && PoolManager::Instance().PendingFillRequests() > 0)
    state.SkipWithError("the pools were still filling after ten minutes of game time");
  const long before = gAllocations;
  for (auto _ : state) engine.frame(1.0f / 60.0f);
  state.counters["allocs_per_frame"] =
      static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations());
  state.SetLabel("goal 0 allocs per frame");
}

void BM_GameFrameAllocationsHeadless(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  auto engine = std::make_unique<vg::Engine>(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  engine->platform().setScreenSize(1280, 720);
  engine->service<vg::Renderer>().setCollectHeadless(true);
  countFrameAllocations(state, *engine);
}
BENCHMARK(BM_GameFrameAllocationsHeadless)->Unit(benchmark::kMillisecond)->Iterations(1200);

void BM_GameFrameAllocationsGl(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  auto engine = std::make_unique<vg::Engine>(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  if (!engine->service<vg::Window>().open(1280, 720, "allocation bench")) {
    state.SkipWithError("no window or GL context");
    return;
  }
  engine->service<vg::Renderer>();
  countFrameAllocations(state, *engine);
}
BENCHMARK(BM_GameFrameAllocationsGl)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
