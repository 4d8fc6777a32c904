/*
 * Creates the two kinds of store and hands out the process-wide one through an atomic pointer,
 * falling back to a memory store while none is set.
 */
#include "engine/prefs/PrefStore.h"

#include <atomic>

#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/SqlitePrefStore.h"

namespace vg {

namespace {
std::atomic<PrefStore*> currentPrefs{nullptr};

// Never destroyed: static helpers may still read prefs during shutdown.
PrefStore& fallbackPrefs() {
  static PrefStore* store = new MemoryPrefStore();
  return *store;
}
}  // namespace

bool PrefStore::holdsString(const std::string& key, std::string_view value) const {
  // The kind is checked first, because getString returns its fallback for a missing or non-string
  // key and that could equal value.
  return kindOf(key) == Kind::String && getString(key) == value;
}

std::unique_ptr<PrefStore> makeMemoryPrefStore() { return std::make_unique<MemoryPrefStore>(); }

// The constructor opens and loads the database, so file access happens during this call.
std::unique_ptr<PrefStore> makeSqlitePrefStore(const std::string& path) {
  return std::make_unique<SqlitePrefStore>(path);
}

PrefStore& prefs() {
  PrefStore* store = currentPrefs.load(std::memory_order_acquire);
  return store ? *store : fallbackPrefs();
}

// Only the pointer is swapped: values are not carried over and the previous store is not saved.
void setCurrentPrefs(PrefStore* store) { currentPrefs.store(store, std::memory_order_release); }

}  // namespace vg
