// The profile store's write cost on the real SQLite store: one StoreValue
// (serialize + set + flush; goal under 50 us median) and a 100-element
// StoreArray (goal under 10 ms): one element changed (one write, one
// flush), every element changed (101 writes and flushes), and every element
// changed on the memory store, counting allocations. The serialize-only
// figure is the baseline the flush adds to.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/AllocationCount.h"
#include "core/BaseProfile.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefStore.h"

namespace {

// A store in a fresh temp dir made current for the profile, with a
// realistic few hundred keys in it; removed afterwards.
class TempProfile {
 public:
  TempProfile() {
    namespace fs = std::filesystem;
    dir_ = (fs::temp_directory_path() / "vg-profilebench-XXXXXX").string();
    if (!mkdtemp(dir_.data())) return;
    store_ = std::make_unique<vg::SqlitePrefStore>(dir_ + "/prefs.db");
    vg::setCurrentPrefs(store_.get());
    for (int i = 0; i < 300; ++i) BaseProfile::StoreValue(i, "Seed" + std::to_string(i));
  }
  ~TempProfile() {
    vg::setCurrentPrefs(nullptr);
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool ok() const { return store_ != nullptr; }

 private:
  std::string dir_;
  std::unique_ptr<vg::SqlitePrefStore> store_;
};

void BM_ProfileStoreValueInt(benchmark::State& state) {
  TempProfile profile;
  if (!profile.ok()) return state.SkipWithError("cannot make a temp dir");
  int value = 0;
  for (auto _ : state) BaseProfile::StoreValue(value++, "MoneyPlayerInfo");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProfileStoreValueInt)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ProfileStoreArray100Ints(benchmark::State& state) {
  TempProfile profile;
  if (!profile.ok()) return state.SkipWithError("cannot make a temp dir");
  std::vector<int> values(100);
  for (int i = 0; i < 100; ++i) values[i] = i * 7;
  for (auto _ : state) {
    BaseProfile::StoreArray(values, "Upgrades");
    ++values[0];
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ProfileStoreArray100Ints)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ProfileStoreArray100IntsAllChanged(benchmark::State& state) {
  TempProfile profile;
  if (!profile.ok()) return state.SkipWithError("cannot make a temp dir");
  std::vector<int> values(100);
  for (int i = 0; i < 100; ++i) values[i] = i * 7;
  for (auto _ : state) {
    BaseProfile::StoreArray(values, "Upgrades");
    for (int& v : values) ++v;
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ProfileStoreArray100IntsAllChanged)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ProfileStoreArray100IntsMemory(benchmark::State& state) {
  auto store = vg::makeMemoryPrefStore();
  vg::setCurrentPrefs(store.get());
  std::vector<int> values(100);
  for (int i = 0; i < 100; ++i) values[i] = i * 7;
  BaseProfile::StoreArray(values, "Upgrades");
  const long before = gAllocations;
  for (auto _ : state) {
    for (int& v : values) ++v;
    BaseProfile::StoreArray(values, "Upgrades");
  }
  state.counters["allocs_per_op"] = benchmark::Counter(static_cast<double>(gAllocations - before) /
                                                       static_cast<double>(state.iterations()));
  vg::setCurrentPrefs(nullptr);
}
BENCHMARK(BM_ProfileStoreArray100IntsMemory)->Unit(benchmark::kMicrosecond);

void BM_ProfileSerializeIntOnly(benchmark::State& state) {
  int value = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(Game::GlobalComponent::ZelvoSerializier::JSONSerialize(value++));
}
BENCHMARK(BM_ProfileSerializeIntOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
