#include "engine/prefs/SqlitePrefStore.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace vg {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL,"
    " ivalue INTEGER, fvalue REAL, svalue TEXT)";

// A database file and the WAL-side files SQLite keeps next to it.
constexpr const char* kSuffixes[] = {"", "-wal", "-shm"};

bool pathExists(const std::string& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// The result code in a check line such as "Page 3: unable to get the page.
// error code=266"; 0 when there is none.
int codeInCheck(const std::string& line) {
  constexpr std::string_view kMark = "error code=";
  size_t at = line.find(kMark);
  if (at == std::string::npos) return 0;
  return std::atoi(line.c_str() + at + kMark.size());
}

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::string path, std::string vfs)
    : path_(std::move(path)), vfs_(std::move(vfs)) {
  std::error_code ec;
  fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  OpenResult first = open(false);
  if (first.ok) return;

  if (pathExists(path_) && first.opened && isIoFailure(first.code)) {
    // A full disk cannot grow the shared-memory index; the file itself is
    // fine. Without other processes the index can live in this process's
    // memory, so the settings are still read and written once space allows.
    log::error("prefs: cannot use '" + path_ + "' as usual (" + first.message +
               "); keeping it and opening it for this process alone");
    OpenResult alone = open(true);
    if (alone.ok) return;
    log::error("prefs: cannot open '" + path_ + "' (" + alone.message +
               "); it is kept as it is, but settings will not be kept this session");
    return;
  }
  if (!pathExists(path_) || !first.opened || !looksCorrupt(first.code)) {
    log::error("prefs: cannot open '" + path_ + "' (" + first.message +
               "); settings will not be kept this session");
    return;
  }
  std::string aside = moveAside();
  if (aside.empty()) {
    log::error("prefs: '" + path_ + "' is not a readable database (" + first.message +
               ") and could not be moved aside; settings will not be kept this session");
    return;
  }
  log::error("prefs: '" + path_ + "' is not a readable database (" + first.message +
             "); moved it to '" + aside + "' and started a fresh store");
  OpenResult fresh = open(false);
  if (!fresh.ok) {
    log::error("prefs: cannot create a fresh store at '" + path_ + "' (" + fresh.message +
               "); settings will not be kept this session");
  }
}

SqlitePrefStore::~SqlitePrefStore() {
  // At exit a short wait for another writer costs no frame.
  if (db_) sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);
  save();
  close();
}

SqlitePrefStore::OpenResult SqlitePrefStore::open(bool exclusive) {
  OpenResult result;
  auto fail = [&](int code) {
    result.code = code;
    result.message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    close();
    return result;
  };

  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           vfs_.empty() ? nullptr : vfs_.c_str());
  if (rc != SQLITE_OK) return fail(rc);
  result.opened = true;
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);

  // Runs one statement to completion, checking a text result when one is expected.
  auto query = [&](const char* sql, const char* expect, std::string* got = nullptr) -> int {
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (code != SQLITE_OK) return code;
    code = sqlite3_step(stmt);
    if (code == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      std::string value = text ? reinterpret_cast<const char*>(text) : "";
      if (got) *got = value;
      code = (expect && value != expect) ? SQLITE_CORRUPT : SQLITE_OK;
    } else if (code == SQLITE_DONE) {
      code = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return code;
  };

  // Check the file before anything writes to it, so a file moved aside is
  // exactly what was found. The table is tiny, so a full check is cheap and
  // catches damage that a plain read of the table would step around.
  constexpr const char* kSelectSql = "SELECT key, kind, ivalue, fvalue, svalue FROM prefs";
  // Set before the first read, this keeps the WAL index in process memory.
  if (exclusive && (rc = query("PRAGMA locking_mode=EXCLUSIVE", nullptr)) != SQLITE_OK)
    return fail(rc);
  std::string check;
  if ((rc = query("PRAGMA quick_check", "ok", &check)) != SQLITE_OK) {
    if (rc == SQLITE_CORRUPT && !check.empty()) {
      // A page the check could not read is an I/O failure, not damage.
      int pageCode = codeInCheck(check);
      result.code = isIoFailure(pageCode) ? pageCode : rc;
      result.message = "integrity check: " + check;
      close();
      return result;
    }
    return fail(rc);
  }
  if ((rc = query(kCreateSql, nullptr)) != SQLITE_OK) return fail(rc);
  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(db_, kSelectSql, -1, &select, nullptr);  // a foreign table fails here
  sqlite3_finalize(select);
  if (rc != SQLITE_OK) return fail(rc);

  std::string mode;
  if ((rc = query("PRAGMA journal_mode=WAL", nullptr, &mode)) != SQLITE_OK) return fail(rc);
  if (mode != "wal")
    log::warning("prefs: '" + path_ + "' runs in journal mode '" + mode + "', not wal");
  if ((rc = query("PRAGMA synchronous=NORMAL", nullptr)) != SQLITE_OK) return fail(rc);

  rc = sqlite3_prepare_v2(db_, kSelectSql, -1, &select, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  cache_.deleteAll();
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const unsigned char* keyText = sqlite3_column_text(select, 0);
    if (!keyText) continue;
    std::string key = reinterpret_cast<const char*>(keyText);
    switch (static_cast<Kind>(sqlite3_column_int(select, 1))) {
      case Kind::Int:
        cache_.setInt(key, sqlite3_column_int(select, 2));
        break;
      case Kind::Float:
        cache_.setFloat(key, static_cast<float>(sqlite3_column_double(select, 3)));
        break;
      case Kind::String: {
        const unsigned char* s = sqlite3_column_text(select, 4);
        int n = sqlite3_column_bytes(select, 4);
        cache_.setString(key, s ? std::string(reinterpret_cast<const char*>(s), n) : std::string());
        break;
      }
      default:
        log::warning("prefs: skipping '" + key + "' with unknown kind in '" + path_ + "'");
        break;
    }
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) {
    cache_.deleteAll();
    return fail(rc);
  }
  cache_.save();  // loaded values are not changes

  struct Prepared {
    sqlite3_stmt** stmt;
    const char* sql;
  };
  const Prepared statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_,
       "INSERT OR REPLACE INTO prefs(key, kind, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, "
       "?5)"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&clear_, "DELETE FROM prefs"},
  };
  for (const Prepared& p : statements) {
    rc = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
    if (rc != SQLITE_OK) {
      cache_.deleteAll();
      return fail(rc);
    }
  }
  // A save never waits for another connection: what it cannot write stays
  // pending for the next one.
  sqlite3_busy_timeout(db_, 0);
  result.ok = true;
  return result;
}

void SqlitePrefStore::close() {
  for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &clear_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqlitePrefStore::isIoFailure(int code) {
  switch (code & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
      return true;
    default:
      return false;
  }
}

bool SqlitePrefStore::looksCorrupt(int code) const {
  // Failures that say nothing about the file's content (permissions, locks,
  // I/O errors, a full disk) must not cost the player their settings. The
  // main file is already open here, so a CANTOPEN means its WAL side is broken.
  switch (code & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
      return false;
    default:
      return true;
  }
}

std::string SqlitePrefStore::moveAside() {
  for (int n = 1;; ++n) {
    std::string aside = path_ + ".corrupt-" + std::to_string(n);
    bool taken = false;
    for (const char* suffix : kSuffixes) taken = taken || pathExists(aside + suffix);
    if (taken) continue;
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) return {};
    // A stale WAL next to a fresh database would be replayed into it.
    for (const char* suffix : {"-wal", "-shm"}) {
      if (!pathExists(path_ + suffix)) continue;
      fs::rename(path_ + suffix, aside + suffix, ec);
      if (ec) fs::remove(path_ + suffix, ec);
    }
    return aside;
  }
}

bool SqlitePrefStore::run(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE;
}

void SqlitePrefStore::markDirty(const std::string& key) {
  dirtyKeys_.insert(key);
}

int SqlitePrefStore::getInt(const std::string& key, int fallback) const {
  return cache_.getInt(key, fallback);
}

float SqlitePrefStore::getFloat(const std::string& key, float fallback) const {
  return cache_.getFloat(key, fallback);
}

std::string SqlitePrefStore::getString(const std::string& key, const std::string& fallback) const {
  return cache_.getString(key, fallback);
}

bool SqlitePrefStore::holdsString(const std::string& key, std::string_view value) const {
  return cache_.holdsString(key, value);
}

void SqlitePrefStore::setInt(const std::string& key, int value) {
  cache_.setInt(key, value);
  markDirty(key);
}

void SqlitePrefStore::setFloat(const std::string& key, float value) {
  cache_.setFloat(key, value);
  markDirty(key);
}

void SqlitePrefStore::setString(const std::string& key, const std::string& value) {
  cache_.setString(key, value);
  markDirty(key);
}

bool SqlitePrefStore::hasKey(const std::string& key) const {
  return cache_.hasKey(key);
}

PrefStore::Kind SqlitePrefStore::kindOf(const std::string& key) const {
  return cache_.kindOf(key);
}

void SqlitePrefStore::deleteKey(const std::string& key) {
  if (!cache_.hasKey(key)) return;
  cache_.deleteKey(key);
  markDirty(key);
}

void SqlitePrefStore::deleteAll() {
  // The cache mirrors the table plus pending changes, so an empty cache with
  // nothing pending means there is nothing to clear.
  if (!hasPendingChanges() && cache_.size() == 0) return;
  cache_.deleteAll();
  dirtyKeys_.clear();
  pendingClear_ = true;
}

void SqlitePrefStore::save() {
  if (!hasPendingChanges()) return;
  if (!db_) {
    pendingClear_ = false;
    dirtyKeys_.clear();
    ++saveCount_;
    return;
  }
  if (!run(begin_)) {
    saveFailed("cannot start a save in");
    return;
  }
  bool ok = !pendingClear_ || run(clear_);
  for (auto it = dirtyKeys_.begin(); ok && it != dirtyKeys_.end(); ++it) {
    const std::string& key = *it;
    const MemoryPrefStore::Value* value = cache_.find(key);
    if (!value) {
      sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      ok = run(delete_);
      continue;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(value)) {
      sqlite3_bind_int(upsert_, 2, static_cast<int>(Kind::Int));
      sqlite3_bind_int(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(value)) {
      sqlite3_bind_int(upsert_, 2, static_cast<int>(Kind::Float));
      sqlite3_bind_double(upsert_, 4, *f);
    } else {
      const std::string& s = std::get<std::string>(*value);
      sqlite3_bind_int(upsert_, 2, static_cast<int>(Kind::String));
      sqlite3_bind_text(upsert_, 5, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    ok = run(upsert_);
  }
  if (ok) ok = run(commit_);
  if (!ok) {
    saveFailed("save failed for");
    if (!sqlite3_get_autocommit(db_)) run(rollback_);
    return;
  }
  if (failedSaves_ > 0)
    log::info("prefs: '" + path_ + "' saved again after " + std::to_string(failedSaves_) +
              " failed attempts");
  failedSaves_ = 0;
  pendingClear_ = false;
  dirtyKeys_.clear();
  ++saveCount_;
}

void SqlitePrefStore::saveFailed(const char* what) {
  // The changes stay pending and the next save tries again; one error per
  // run of failures keeps a locked or full store from filling the log.
  if (failedSaves_++ == 0)
    log::error(std::string("prefs: ") + what + " '" + path_ + "' (" + sqlite3_errmsg(db_) +
               "); the changes are kept and written later");
}

}  // namespace vg
