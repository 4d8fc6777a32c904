// The demo city: loading the "Game" scene headless (goal: under 1 s) and a
// headless frame of it with the camera standing in the streets.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"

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
  engine->scenes().loadScene("Game");
  for (int i = 0; i < 5; ++i) engine->frame(1.0f / 60.0f);
  for (auto _ : state) engine->frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond);

}  // namespace
