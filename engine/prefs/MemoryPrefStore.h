#pragma once
// Preference store kept in memory only: the test double, and the read cache
// behind SqlitePrefStore.
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/prefs/PrefStore.h"

namespace vg {

class MemoryPrefStore : public PrefStore {
 public:
  using Value = std::variant<int, float, std::string>;

  int getInt(const std::string& key, int fallback = 0) const override;
  float getFloat(const std::string& key, float fallback = 0.0f) const override;
  std::string getString(const std::string& key, const std::string& fallback = {}) const override;
  void setInt(const std::string& key, int value) override;
  void setFloat(const std::string& key, float value) override;
  void setString(const std::string& key, const std::string& value) override;

  bool hasKey(const std::string& key) const override;
  bool holdsString(const std::string& key, std::string_view value) const override;
  Kind kindOf(const std::string& key) const override;
  void deleteKey(const std::string& key) override;
  void deleteAll() override;

  // Counts only when something changed since the last save, like the SQLite store.
  void save() override;
  int64_t saveCount() const override { return saveCount_; }

  // Raw value for the SQLite writer; null when missing.
  const Value* find(const std::string& key) const;
  size_t size() const { return values_.size(); }

 private:
  std::unordered_map<std::string, Value> values_;
  bool dirty_ = false;
  int64_t saveCount_ = 0;
};

}  // namespace vg
