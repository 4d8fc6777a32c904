// The wallet and the item registry. BM_WalletChangeInfoValue is one
// ChangeInfoValue that stays below its save step, heard by three listeners
// (goal under 0.3 us, no allocation). BM_EconomyStartInGame is the
// economy's part of a "Game" start: a wallet reading its ten counters, the
// level manager, the shipped catalogue placed and its registry assembled
// (checks and Init of every item) (goal under 5 ms, at most one flush).
#include <benchmark/benchmark.h>

#include "bench/AllocationCount.h"
#include "economy/ItemsManager.h"
#include "economy/LevelManager.h"
#include "economy/PlayerInfoManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/testing/TestWorld.h"

namespace {

void BM_WalletChangeInfoValue(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world;
  auto* wallet = world.add<PlayerInfoManager>("Wallet");
  int heard = 0;
  for (int i = 0; i < 3; ++i)
    wallet->AddOnValueChangedEvent(PlayerInfoType::Money, [&heard](int v) { heard += v & 1; });
  int sign = 1;
  const long before = gAllocations;
  for (auto _ : state) {
    wallet->ChangeInfoValue(PlayerInfoType::Money, sign, false);  // 0, 1, 0, 1: never a save
    sign = -sign;
  }
  benchmark::DoNotOptimize(heard);
  state.counters["allocs_per_op"] = benchmark::Counter(
      static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WalletChangeInfoValue);

void BM_EconomyStartInGame(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  vg::SceneObject* prototype = world.engine().templates().get("ItemCatalogue");
  if (!prototype) {
    state.SkipWithError("no ItemCatalogue template");
    return;
  }
  size_t items = 0;
  for (auto _ : state) {
    auto* wallet = world.add<PlayerInfoManager>("Wallet");
    auto* levels = world.add<LevelManager>("Levels");
    vg::SceneObject* catalogue = world.engine().instantiate(*prototype);
    auto* registry = catalogue->getComponent<ItemsManager>();
    registry->Init();
    items = registry->Items.size();
    state.PauseTiming();
    world.engine().destroyImmediate(catalogue);
    world.engine().destroyImmediate(&levels->object());
    world.engine().destroyImmediate(&wallet->object());
    state.ResumeTiming();
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_EconomyStartInGame)->Unit(benchmark::kMillisecond);

}  // namespace
