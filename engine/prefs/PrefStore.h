#pragma once
// Key-value preference store: string, int and float values under string keys.
// Writes are cached in memory and made durable by save(); every save is one
// committed transaction, so a killed process loses at most the unsaved calls.
//
// Reading with another type's getter: getFloat of an Int value returns the
// int converted (callers read sliders that were once stored as ints);
// getInt of a Float and getString of a non-string return the fallback, since
// guessing a rounding or a text form would hide a type bug.
// Setting a key replaces its value and kind.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vg {

class PrefStore {
 public:
  enum class Kind { None, Int, Float, String };

  virtual ~PrefStore() = default;

  virtual int getInt(const std::string& key, int fallback = 0) const = 0;
  virtual float getFloat(const std::string& key, float fallback = 0.0f) const = 0;
  virtual std::string getString(const std::string& key, const std::string& fallback = {}) const = 0;
  virtual void setInt(const std::string& key, int value) = 0;
  virtual void setFloat(const std::string& key, float value) = 0;
  virtual void setString(const std::string& key, const std::string& value) = 0;

  virtual bool hasKey(const std::string& key) const = 0;
  // Whether key holds a string value equal to value; writers use it to skip
  // what is stored already. The stores answer without copying the value.
  virtual bool holdsString(const std::string& key, std::string_view value) const;
  // Kind of the value stored under key (None when missing).
  virtual Kind kindOf(const std::string& key) const = 0;
  virtual void deleteKey(const std::string& key) = 0;
  virtual void deleteAll() = 0;

  // Makes every change since the last save durable (one transaction).
  virtual void save() = 0;
  // Number of saves that committed something; tests and benchmarks read it.
  virtual int64_t saveCount() const = 0;
};

// In-memory store for tests; save() only counts.
std::unique_ptr<PrefStore> makeMemoryPrefStore();

// SQLite store at path (WAL mode). A file that is not a readable database is
// renamed aside (path + ".corrupt-<n>") with a logged error and a fresh store
// is created in its place; if even that fails it keeps working in memory only.
// Destroying it saves pending changes, so a clean shutdown loses nothing.
std::unique_ptr<PrefStore> makeSqlitePrefStore(const std::string& path);

// The process's current store (set by the engine at start-up). Game code that
// has no object at hand (static profile helpers) reaches the store here.
// With none set (or after setCurrentPrefs(nullptr)) it is a process-lifetime
// memory store, never null. The caller keeps ownership of the store it sets.
PrefStore& prefs();
void setCurrentPrefs(PrefStore* store);

}  // namespace vg
