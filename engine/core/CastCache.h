#pragma once
// What dynamic_cast<T*> gives for one class of component, remembered: a
// component's class fixes whether it is a T and where its T part sits, so
// getComponent<T> asks the language once per class and T, then reads a table.
// A cast through the type records walks base classes and compares type names;
// a lookup here is an index into a small array.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace vg {

class Component;

class CastCache {
 public:
  // Casts asked for beyond this many distinct targets go through dynamic_cast every time.
  static constexpr int kSlots = 512;
  static constexpr int32_t kUnknown = INT32_MIN;
  static constexpr int32_t kNone = INT32_MIN + 1;

  // The table of the component's most-derived class (made on first use; tables live as long
  // as the program).
  static CastCache* of(const Component& c);

  // A small number for each cast target, handed out on first use.
  template <class T>
  static int slot() {
    static const int s = nextSlot();
    return s;
  }

  // The offset from a component of this class to its T part, kNone if it is not a T,
  // kUnknown until asked.
  int32_t offset(int s) const { return offsets_[s].load(std::memory_order_relaxed); }
  void remember(int s, int32_t off) { offsets_[s].store(off, std::memory_order_relaxed); }

 private:
  CastCache();
  static int nextSlot();
  std::atomic<int32_t> offsets_[kSlots];
};

// dynamic_cast<T*>(c), through the component's table when it has one.
template <class T>
T* componentCast(Component* c, CastCache* cache) {
  const int s = CastCache::slot<T>();
  if (!cache || s >= CastCache::kSlots) return dynamic_cast<T*>(c);
  const int32_t off = cache->offset(s);
  if (off == CastCache::kNone) return nullptr;
  if (off != CastCache::kUnknown)
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + off);
  T* t = dynamic_cast<T*>(c);
  cache->remember(s, t ? static_cast<int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c))
                       : CastCache::kNone);
  return t;
}

}  // namespace vg
