// Cost of one setting change made durable: setInt + save on the SQLite store,
// also while another connection holds the write lock (the save must not wait).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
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

void BM_PrefStoreSaveWhileLocked(benchmark::State& state) {
  namespace fs = std::filesystem;
  std::string dir = (fs::temp_directory_path() / "vg-prefbench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("cannot make a temp dir");
    return;
  }
  {
    vg::SqlitePrefStore store(dir + "/prefs.db");
    for (int i = 0; i < 300; ++i) store.setInt("key" + std::to_string(i), i);
    store.save();
    sqlite3* other = nullptr;
    sqlite3_open((dir + "/prefs.db").c_str(), &other);
    if (sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
      state.SkipWithError("cannot take the write lock");
    int value = 0;
    for (auto _ : state) {
      store.setInt("key" + std::to_string(value % 300), value);
      store.save();  // fails at once, the change stays pending
      ++value;
    }
    state.SetItemsProcessed(state.iterations());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_PrefStoreSaveWhileLocked)->Unit(benchmark::kMicrosecond);

}  // namespace
