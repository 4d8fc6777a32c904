// World sectors: the membership test every NPC, pick-up and vehicle runs on its timer.
#include <benchmark/benchmark.h>

#include "core/SectorManager.h"
#include "engine/testing/TestWorld.h"

namespace {

void BM_SectorIsInActiveSector(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world;
  auto* camera = world.create("Camera");
  camera->setTag("MainCamera");
  camera->transform().setPosition({50, 0, 50});
  auto* sectors = world.add<SectorManager>("Sectors");
  const vg::Vec3 probes[4] = {{60, 0, 40}, {150, 0, 150}, {-300, 0, 200}, {420, 0, -410}};
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(sectors->IsInActiveSector(probes[i++ & 3]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SectorIsInActiveSector);

}  // namespace
