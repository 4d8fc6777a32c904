// The demo city: loading the "Game" scene headless (goal: under 1 s) and a
// headless frame of it with the camera standing in the streets.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"

// Rendering the city.
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

std::unique_ptr<vg::Engine> makeEngine() {
  return std::make_unique<vg::Engine>(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
}

void BM_CityLoadGameScene(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = makeEngine();
    state.ResumeTiming();
    engine->scenes().loadScene("Game");
    engine->frame(1.0f / 60.0f);  // awake, enable and start of every object
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.SetLabel("goal < 1 s");
}
BENCHMARK(BM_CityLoadGameScene)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CityFrame(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  auto engine = makeEngine();
  loadGameSettled(*engine);
  for (int i = 0; i < 5; ++i) engine->frame(1.0f / 60.0f);
  for (auto _ : state) engine->frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond);

// The city as the main camera sees it at the highest quality's far plane:
// a few frames after loading, with culling (the null renderer skips it).
vg::Camera* cityCameraAtFarthestPlane(vg::Engine& engine) {
  loadGameSettled(engine);
  for (int i = 0; i < 5; ++i) engine.frame(1.0f / 60.0f);
  vg::Camera* cam = vg::Camera::main();
  if (cam) cam->setFarClipPlane(vg::QualitySettings::levels().back().farClipPlane);
  engine.frame(1.0f / 60.0f);
  return cam;
}

// Renderer::prepare for the city's main camera (cull, collect, sort, batch).
// Goal: under 0.15 ms.
void BM_CityRenderPrepare(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  auto engine = makeEngine();
  engine->platform().setScreenSize(1280, 720);
  auto& renderer = engine->service<vg::Renderer>();
  vg::Camera* cam = cityCameraAtFarthestPlane(*engine);
  if (!cam) {
    state.SkipWithError("the Game scene has no main camera");
    return;
  }
  size_t items = 0, batches = 0;
  for (auto _ : state) {
    const vg::DrawList& list = renderer.prepare(*cam, 1280, 720);
    items = list.items.size();
    batches = list.batches.size();
  }
  state.counters["items"] = static_cast<double>(items);
  state.counters["batches"] = static_cast<double>(batches);
  state.SetLabel("goal < 0.15 ms");
}
BENCHMARK(BM_CityRenderPrepare)->Unit(benchmark::kMicrosecond);

// A real GL frame of the city in a 1280 x 720 window (SDL offscreen driver
// or Xvfb): draw calls per frame, goal at most 300.
void BM_CityGlFrame1280x720(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  auto engine = makeEngine();
  if (!engine->service<vg::Window>().open(1280, 720, "city bench")) {
    state.SkipWithError("no window or GL context");
    return;
  }
  auto& renderer = engine->service<vg::Renderer>();
  if (!cityCameraAtFarthestPlane(*engine)) {
    state.SkipWithError("the Game scene has no main camera");
    return;
  }
  for (auto _ : state) engine->frame(1.0f / 60.0f);
  state.counters["drawCalls"] = renderer.stats().drawCalls;
  state.counters["batches"] = renderer.stats().batches;
  state.counters["items"] = renderer.stats().items;
  state.counters["culled"] = renderer.stats().culled;
  state.SetLabel("goal <= 300 draw calls");
}
BENCHMARK(BM_CityGlFrame1280x720)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
