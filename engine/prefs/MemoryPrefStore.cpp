/*
 * Keeps typed values in a hash map and tracks with one flag whether anything changed since the
 * last save. Reads go through find() and then test the stored type, falling back when it does not
 * fit. Setters and effective deletes raise the flag, which save() clears and counts.
 */
#include "engine/prefs/MemoryPrefStore.h"

namespace vg {

// The pointer refers into the map: it survives inserts of other keys but not deletion of this one.
const MemoryPrefStore::Value* MemoryPrefStore::find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int MemoryPrefStore::getInt(const std::string& key, int fallback) const {
  const Value* v = find(key);
  if (const int* i = v ? std::get_if<int>(v) : nullptr) return *i;
  return fallback;
}

float MemoryPrefStore::getFloat(const std::string& key, float fallback) const {
  const Value* v = find(key);
  if (!v) return fallback;
  if (const float* f = std::get_if<float>(v)) return *f;
  // Large ints lose precision as float: 16777217 reads back as 16777216.
  if (const int* i = std::get_if<int>(v)) return static_cast<float>(*i);
  return fallback;
}

std::string MemoryPrefStore::getString(const std::string& key, const std::string& fallback) const {
  const Value* v = find(key);
  if (const std::string* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
  return fallback;
}

void MemoryPrefStore::setInt(const std::string& key, int value) {
  // Storing an equal value still marks the store dirty; holdsString lets writers avoid that for
  // strings.
  values_[key] = value;
  dirty_ = true;
}

void MemoryPrefStore::setFloat(const std::string& key, float value) {
  values_[key] = value;
  dirty_ = true;
}

void MemoryPrefStore::setString(const std::string& key, const std::string& value) {
  values_[key] = value;
  dirty_ = true;
}

bool MemoryPrefStore::holdsString(const std::string& key, std::string_view value) const {
  const Value* v = find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s && *s == value;
}

bool MemoryPrefStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

PrefStore::Kind MemoryPrefStore::kindOf(const std::string& key) const {
  const Value* v = find(key);
  if (!v) return Kind::None;
  // The cases follow the order of types in Value, so reordering the variant breaks this mapping.
  switch (v->index()) {
    case 0: return Kind::Int;
    case 1: return Kind::Float;
    default: return Kind::String;
  }
}

void MemoryPrefStore::deleteKey(const std::string& key) {
  // Deleting a missing key changes nothing, so the next save is not counted for it.
  if (values_.erase(key) != 0) dirty_ = true;
}

void MemoryPrefStore::deleteAll() {
  // Must be tested before the clear, which would hide that there was something to delete.
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

void MemoryPrefStore::save() {
  if (!dirty_) return;
  dirty_ = false;
  ++saveCount_;
}

}  // namespace vg
