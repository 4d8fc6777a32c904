// One shop purchase with 40 items owned: the charge, Give, the jacket put on
// (loadout stored) and the four bought-item arrays stored, in one flush.
// BM_ShopPurchase runs on the in-memory store (the logic without the disk
// write); BM_ShopPurchaseSqlite on the real SQLite store (goal under 2 ms,
// one flush per purchase).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/AllocationCount.h"
#include "core/BaseProfile.h"
#include "economy/GameItemClothes.h"
#include "economy/ItemsManager.h"
#include "economy/PlayerInfoManager.h"
#include "economy/PlayerStoreProfile.h"
#include "economy/ShopManager.h"
#include "economy/StuffManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/testing/TestWorld.h"

namespace {

struct ShopScene {
  vg::TestWorld world;
  ShopManager* shop = nullptr;
  GameItemClothes* jacket = nullptr;

  ShopScene() {
    vg::log::setLevel(vg::LogLevel::Error);
    ShopManager::BoughtItemsCoins.clear();
    ShopManager::BoughtItemsGems.clear();
    PlayerStoreProfile::CurrentLoadout = Loadout::New();
  }
  void Build() {
    auto* wallet = world.add<PlayerInfoManager>("Wallet");
    auto* items = world.add<ItemsManager>("Items");
    world.add<StuffManager>("Stuff");
    shop = world.add<ShopManager>("Shop");
    for (int i = 1; i <= 41; ++i) {
      auto* c = world.add<GameItemClothes>("Item" + std::to_string(i), &items->object());
      c->ID = i;
      c->Type = ItemsTypes::Clothes;
      c->OccupiedSlots = {SkinSlot::Body};
      c->ShopVariables.ItemIcon = "IconJacket";
      c->ShopVariables.price = 1;
      jacket = c;
    }
    items->Init();
    shop->Init();
    for (int i = 1; i <= 40; ++i) ShopManager::BoughtItemsCoins[i] = 1;
    wallet->ChangeInfoValue(PlayerInfoType::Money, 1000000000, false);
  }
  void Purchase(benchmark::State& state) {
    shop->Buy(*jacket);
    state.PauseTiming();
    ShopManager::BoughtItemsCoins.erase(jacket->ID);
    state.ResumeTiming();
  }
};

void BM_ShopPurchase(benchmark::State& state) {
  ShopScene scene;
  scene.Build();
  const long before = gAllocations;
  for (auto _ : state) scene.Purchase(state);
  state.counters["allocs_per_op"] = benchmark::Counter(
      static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ShopPurchase)->Unit(benchmark::kMicrosecond);

void BM_ShopPurchaseSqlite(benchmark::State& state) {
  ShopScene scene;
  namespace fs = std::filesystem;
  std::string dir = (fs::temp_directory_path() / "vg-shopbench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no temp dir");
    return;
  }
  auto store = std::make_unique<vg::SqlitePrefStore>(dir + "/prefs.db");
  vg::setCurrentPrefs(store.get());
  scene.Build();
  const int64_t saves = store->saveCount();
  for (auto _ : state) scene.Purchase(state);
  state.counters["flushes_per_op"] = benchmark::Counter(
      static_cast<double>(store->saveCount() - saves) / static_cast<double>(state.iterations()));
  // Wound down on the world's own store.
  vg::setCurrentPrefs(&scene.world.engine().prefs());
  store.reset();
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_ShopPurchaseSqlite)->Unit(benchmark::kMillisecond);

}  // namespace
