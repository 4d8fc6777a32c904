// Cost of one setting change made durable: setInt + save on the SQLite store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/SqlitePrefStore.h"

namespace {

void BM_PrefStoreSetIntSave(benchmark::State& state) {
  namespace fs = std::filesystem;
  std::string dir = (fs::temp_directory_path() / "vg-prefbench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("cannot make a temp dir");
    return;
  }
  {
    vg::SqlitePrefStore store(dir + "/prefs.db");
    // A realistic profile already holds a few hundred keys.
    for (int i = 0; i < 300; ++i) store.setInt("key" + std::to_string(i), i);
    store.save();
    int value = 0;
    for (auto _ : state) {
      store.setInt("key" + std::to_string(value % 300), value);
      store.save();
      ++value;
    }
    state.SetItemsProcessed(state.iterations());
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_PrefStoreSetIntSave)->Unit(benchmark::kMicrosecond);

}  // namespace
