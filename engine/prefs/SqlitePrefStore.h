#pragma once
// Preference store in one SQLite table (WAL, synchronous=NORMAL). Reads come
// from an in-memory copy loaded at open; writes collect as pending changes
// until save() commits them in one transaction. Main thread only.
//
// A save never waits for a lock held by another connection, and a save that
// fails (locked, full disk, I/O error) keeps its changes pending for the next
// one; only the final save at destruction waits briefly. Only a damaged file
// is moved aside: when the shared-memory index cannot be used (a full disk)
// the file is opened for this process alone instead.
#include <string>
#include <unordered_set>

#include "engine/prefs/MemoryPrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vg {

class SqlitePrefStore : public PrefStore {
 public:
  // vfs names a registered SQLite VFS (empty: the default); tests pass one
  // that fails the way a full disk does.
  explicit SqlitePrefStore(std::string path, std::string vfs = {});
  // Saves what is pending: a clean shutdown must not lose settings.
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  int getInt(const std::string& key, int fallback = 0) const override;
  float getFloat(const std::string& key, float fallback = 0.0f) const override;
  std::string getString(const std::string& key, const std::string& fallback = {}) const override;
  bool holdsString(const std::string& key, std::string_view value) const override;
  void setInt(const std::string& key, int value) override;
  void setFloat(const std::string& key, float value) override;
  void setString(const std::string& key, const std::string& value) override;

  bool hasKey(const std::string& key) const override;
  Kind kindOf(const std::string& key) const override;
  void deleteKey(const std::string& key) override;
  void deleteAll() override;

  void save() override;
  int64_t saveCount() const override { return saveCount_; }

  const std::string& path() const { return path_; }
  // False when even a fresh database could not be made; the store then
  // only lives in memory.
  bool isPersistent() const { return db_ != nullptr; }
  bool hasPendingChanges() const { return pendingClear_ || !dirtyKeys_.empty(); }

 private:
  // Result of one open attempt; code is the SQLite result code of the failure.
  struct OpenResult {
    bool ok = false;
    bool opened = false;  // the main file itself opened; later steps failed
    int code = 0;
    std::string message;
  };

  // Busy wait while opening and at the final save; saves in play never wait.
  static constexpr int kOpenBusyTimeoutMs = 2000;

  // exclusive: one connection only, the WAL index in process memory.
  OpenResult open(bool exclusive);
  void close();
  static bool isIoFailure(int code);
  bool looksCorrupt(int code) const;
  void saveFailed(const char* what);
  std::string moveAside();
  bool run(sqlite3_stmt* stmt);
  void markDirty(const std::string& key);

  std::string path_;
  std::string vfs_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;

  MemoryPrefStore cache_;
  std::unordered_set<std::string> dirtyKeys_;  // set or deleted since the last save
  bool pendingClear_ = false;                  // deleteAll before the dirty keys
  int64_t saveCount_ = 0;
  int failedSaves_ = 0;  // in a row, since the last save that committed
};

}  // namespace vg
