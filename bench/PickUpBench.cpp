// Pick-ups in the city. BM_PickUpsFrame is one whole frame of a world holding
// 20 placed drops and 30 respawned pick-ups around the viewer, spinning, under
// their sector checks (Arg 0: the same world without them, the baseline; goal:
// the difference under 20 us per frame, no allocation after warm-up).
// BM_PickUpDropAndTake is one money drop placed and taken by the hero, with no
// wallet present so no save is counted (goal under 30 us, no allocation).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCount.h"
#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "economy/PickUp.h"
#include "economy/PickUpManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"

namespace {

struct PickUpWorld {
  vg::TestWorld world{vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR)};
  PickUpManager* manager = nullptr;

  PickUpWorld() {
    vg::log::setLevel(vg::LogLevel::Error);
    world.add<PoolManager>("PoolManager");
    auto* sectors = world.add<SectorManager>("Sectors");
    sectors->SectorSize = 100.0f;
    sectors->SectorLineCount = 8;
    vg::SceneObject* viewer = world.create("Viewer");
    sectors->SetViewer(&viewer->transform());
    vg::SceneObject* o = world.create("PickUpManager");
    o->setActive(false);
    manager = o->addComponent<PickUpManager>();
    manager->Pickups = {vg::TemplateRef("PickupMoney"), vg::TemplateRef("PickupHealthSmall"),
                        vg::TemplateRef("PickupHealthMedium"), vg::TemplateRef("PickupHealthLarge"),
                        vg::TemplateRef("PickupEnergy")};
    o->setActive(true);
  }

  void Populate() {
    for (int i = 0; i < 20; ++i)
      manager->GenerateMoneyOnPoint({static_cast<float>(i % 5) * 6.0f, 0.15f, i * 4.0f});
    const char* kinds[] = {"PickupMoney", "PickupHealthMedium", "PickupEnergy"};
    for (int i = 0; i < 30; ++i) {
      vg::SceneObject* prefab = world.engine().templates().get(kinds[i % 3]);
      PoolManager::Instance().GetFromPool(*prefab, {-40.0f + i * 3.0f, 0.15f, -30.0f}, {});
    }
  }
};

void BM_PickUpsFrame(benchmark::State& state) {
  PickUpWorld w;
  if (state.range(0)) w.Populate();
  w.world.seconds(150.0f);  // the pools refilled in the background (one a 0.6 s tick)
  const long before = gAllocations;
  for (auto _ : state) w.world.frames(1);
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations()));
  state.counters["pickups"] = static_cast<double>(state.range(0) ? 50 : 0);
}
BENCHMARK(BM_PickUpsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PickUpDropAndTake(benchmark::State& state) {
  PickUpWorld w;
  w.Populate();
  for (int i = 0; i < 10; ++i) w.manager->GenerateMoneyOnPoint({1, 0.15f, 1})->Touch();
  w.world.seconds(150.0f);
  const long before = gAllocations;
  for (auto _ : state) {
    PickUp* p = w.manager->GenerateMoneyOnPoint({1, 0.15f, 1});
    p->Touch();
  }
  state.counters["allocs_per_op"] = benchmark::Counter(static_cast<double>(gAllocations - before) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PickUpDropAndTake)->Unit(benchmark::kMicrosecond);

}  // namespace
