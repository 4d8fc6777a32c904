#include "engine/core/CastCache.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"

namespace vg {

CastCache::CastCache() {
  for (auto& o : offsets_) o.store(kUnknown, std::memory_order_relaxed);
}

int CastCache::nextSlot() {
  static std::atomic<int> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

CastCache* CastCache::of(const Component& c) {
  // Keyed by the class itself, not its type record: a class that adds no VG_TYPE of its own
  // shares its base's record but may answer other casts.
  static std::mutex lock;
  static std::unordered_map<std::type_index, std::unique_ptr<CastCache>> tables;
  const std::type_index key(typeid(c));
  std::lock_guard guard(lock);
  auto& table = tables[key];
  if (!table) table.reset(new CastCache);
  return table.get();
}

}  // namespace vg
