// The hero's death frame in the demo city: the lethal hit through the death
// flow's first step (dead panel, resurrection at the hospital). Goal: under 2 ms.
// Between iterations the flow runs to its end untimed.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"
#include "player/Player.h"
#include "player/PlayerDieManager.h"

namespace {

void BM_HeroDeathFrameInCity(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  loadGameSettled(world.engine());
  world.frames(10);
  auto* hero = world.engine().findObjectOfType<Player>();
  auto* manager = PlayerDieManager::Instance();
  if (!hero || !manager) {
    state.SkipWithError("no hero or death manager in the Game scene");
    return;
  }
  double hitSeconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    hero->OnHit(DamageType::Bullet, nullptr, 1.0e6f, vg::Vec3::zero(), vg::Vec3::zero(), 0.0f);
    hitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    world.frames(1);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    while (manager->FlowRunning()) world.frames(1);
  }
  // The hit alone (death, flow start, resurrection); the iteration adds the frame after it.
  state.counters["hit_ms"] = hitSeconds / static_cast<double>(state.iterations()) * 1e3;
  state.SetLabel("goal < 2 ms");
}
BENCHMARK(BM_HeroDeathFrameInCity)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
