// One shop purchase with 40 items owned: the charge, Give, the jacket put on
// (loadout stored) and the four bought-item arrays stored, in one flush.
// BM_ShopPurchase runs on the in-memory store (the logic without the disk
// write); BM_ShopPurchaseSqlite on the real SQLite store (goal under 2 ms,
// one flush per purchase). BM_ShopStartInGame is the shop's part of a start.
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
#include "economy/StuffHelper.h"
#include "economy/StuffManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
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
  state.counters["allocs_per_op"] = benchmark::Counter(static_cast<double>(gAllocations - before) /
                                                       static_cast<double>(state.iterations()));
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

// The shop's part of a "Game" start: the shipped catalogue assembled, the
// stored loadout (jacket and cap) read and put on a hero rig and its ragdoll
// (clothes coloured, the cap's model hung), the bought tables read (goal
// under 5 ms, at most one flush).
void BM_ShopStartInGame(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  vg::Templates& templates = world.engine().templates();
  vg::SceneObject* catalogue = templates.get("ItemCatalogue");
  vg::SceneObject* hero = templates.get("Hero");
  vg::SceneObject* ragdoll = templates.get("HeroRagdoll");
  if (!catalogue || !hero || !ragdoll) {
    state.SkipWithError("no catalogue, hero or ragdoll template");
    return;
  }
  Loadout stored = Loadout::New();
  for (SkinSlot s : {SkinSlot::Body, SkinSlot::Arms, SkinSlot::Forearms})
    stored.SetSkinSlot(s, 101);
  stored.SetSkinSlot(SkinSlot::Hat, 107);
  BaseProfile::StoreValue(stored, PlayerStoreProfile::LoadoutKey);
  BaseProfile::StoreArray(std::vector<int>{101, 107}, ShopManager::CoinsKeys);
  BaseProfile::StoreArray(std::vector<int>{1, 1}, ShopManager::CoinsValues);
  // The rigs only: a whole hero would assemble itself.
  vg::SceneObject* heroModel =
      hero->transform().find("Model") ? &hero->transform().find("Model")->object() : nullptr;
  int64_t flushes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    vg::SceneObject* live = world.engine().instantiate(heroModel ? *heroModel : *ragdoll);
    auto* liveHelper = live->addComponent<StuffHelper>();
    vg::SceneObject* dead = world.engine().instantiate(*ragdoll);
    auto* deadHelper = dead->getComponent<StuffHelper>();
    liveHelper->SlotRenderers = deadHelper->SlotRenderers;
    auto* wallet = world.add<PlayerInfoManager>("Wallet");
    auto* stuff = world.add<StuffManager>("Stuff");
    stuff->HeroStuffHelper = liveHelper;
    stuff->RagdollStuffHelper = deadHelper;
    auto* shop = world.add<ShopManager>("Shop");
    vg::SceneObject* items = world.engine().instantiate(*catalogue);
    const int64_t before = world.engine().prefs().saveCount();
    state.ResumeTiming();
    items->getComponent<ItemsManager>()->Init();
    shop->Init();
    state.PauseTiming();
    flushes += world.engine().prefs().saveCount() - before;
    for (vg::SceneObject* o :
         {items, &shop->object(), &stuff->object(), &wallet->object(), dead, live})
      world.engine().destroyImmediate(o);
    state.ResumeTiming();
  }
  state.counters["flushes_per_op"] =
      benchmark::Counter(static_cast<double>(flushes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ShopStartInGame)->Unit(benchmark::kMillisecond);

}  // namespace
