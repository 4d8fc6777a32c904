/*
 * Checks the preference stores from the outside: typed reads and writes, when a save counts, and
 * what survives in the SQLite file. One parameterised suite holds the memory and SQLite stores to
 * the same behaviour, and the later tests cover what only a file can show, such as damage, a
 * killed process and a path that cannot be created. Changes are visible at once to the store that
 * made them but reach the file at save or destruction, so many tests open a second store on the
 * same path to see what was really committed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "StoreFiles.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefStore.h"

namespace vg {
namespace {

namespace fs = std::filesystem;
using Kind = PrefStore::Kind;

using prefs_test::readFile;
using prefs_test::TempDir;

// Opens read-only so that the check cannot create a missing file. The result text belongs to the
// statement, so it is copied into the string before finalize. The handle is closed even after a
// failed open, because SQLite usually allocates one then too.
std::string integrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

// Typed behaviour shared by both stores; the SQLite run also reopens the
// file after saving to prove the values went through the table intact.
struct StoreCase {
  const char* name;
  bool sqlite;
};

class PrefStoreKinds : public testing::TestWithParam<StoreCase> {
 protected:
  // Each call uses the same path, so a second call within a test reopens the file the first one
  // wrote. The nested directories do not exist beforehand.
  std::unique_ptr<PrefStore> make() {
    return GetParam().sqlite ? makeSqlitePrefStore(dir_.file("sub/dir/prefs.db"))
                             : makeMemoryPrefStore();
  }
  TempDir dir_;
};

TEST_P(PrefStoreKinds, TypedValuesRoundTripAndConvertOnlyIntToFloat) {
  // The explicit length carries the string past the NUL at index 3, where construction from a
  // plain literal would stop.
  const std::string weird("nul\0inside \xC3\xA9\xE2\x82\xAC", 15);
  auto store = make();
  {
    store->setInt("imin", INT_MIN);
    store->setInt("imax", INT_MAX);
    store->setFloat("f", 0.1f);
    store->setFloat("fneg", -3.5e-20f);
    store->setString("s", weird);
    store->setString("empty", "");
    store->setString("retyped", "was a string");
    // A key has a single type at a time: this int replaces the string, and the string read below
    // must give the fallback.
    store->setInt("retyped", 7);
    store->save();
    EXPECT_EQ(store->saveCount(), 1);
  }
  if (GetParam().sqlite) {
    // The old store has to be gone before the new one opens, so that the values can only come from
    // the file.
    store.reset();
    store = make();
  }

  EXPECT_EQ(store->getInt("imin"), INT_MIN);
  EXPECT_EQ(store->getInt("imax"), INT_MAX);
  EXPECT_EQ(store->getFloat("f"), 0.1f);
  EXPECT_EQ(store->getFloat("fneg"), -3.5e-20f);
  EXPECT_EQ(store->getString("s"), weird);
  EXPECT_TRUE(store->hasKey("empty"));
  EXPECT_EQ(store->getString("empty", "fb"), "");

  struct Read {
    const char* key;
    Kind kind;
    int asInt;
    float asFloat;
    const char* asString;
  };
  const Read reads[] = {
      {"retyped", Kind::Int, 7, 7.0f, "fb"},   // int reads as float too
      {"f", Kind::Float, -1, 0.1f, "fb"},      // float never truncates to int
      {"empty", Kind::String, -1, -1.0f, ""},  // strings are not parsed
      {"missing", Kind::None, -1, -1.0f, "fb"},
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(r.key);
    // kindOf tells a missing key apart from a stored value that happens to equal the fallback.
    EXPECT_EQ(store->kindOf(r.key), r.kind);
    EXPECT_EQ(store->getInt(r.key, -1), r.asInt);
    EXPECT_EQ(store->getFloat(r.key, -1.0f), r.asFloat);
    EXPECT_EQ(store->getString(r.key, "fb"), r.asString);
  }
}

TEST_P(PrefStoreKinds, SaveCountsOnlyWhenSomethingChanged) {
  auto store = make();
  // Nothing is pending here, and neither deleting a missing key nor clearing an empty store makes
  // a change, so the count stays at 0.
  store->save();
  store->deleteKey("missing");
  store->deleteAll();
  store->save();
  EXPECT_EQ(store->saveCount(), 0);
  store->setInt("a", 1);
  store->save();
  store->save();
  EXPECT_EQ(store->saveCount(), 1);
  store->deleteKey("a");
  EXPECT_FALSE(store->hasKey("a"));
  store->save();
  EXPECT_EQ(store->saveCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(, PrefStoreKinds,
                         testing::Values(StoreCase{"Memory", false}, StoreCase{"Sqlite", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefStore, OnlySavedChangesReachTheFileAndClearComesBeforeLaterWrites) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  // The optional lets the test destroy the store midway with reset and then look at what
  // destruction wrote.
  std::optional<SqlitePrefStore> store(path);
  SqlitePrefStore& writer = *store;
  ASSERT_TRUE(writer.isPersistent());
  writer.setInt("keep", 1);
  writer.setInt("gone", 2);
  writer.setString("wiped", "x");
  writer.save();
  writer.setInt("unsaved", 3);
  EXPECT_EQ(SqlitePrefStore(path).hasKey("unsaved"),
            false);  // a second reader sees committed rows only

  writer.deleteKey("gone");
  // The clear must take effect before the writes that follow it. Were it applied last, keep and
  // after would be lost; were it dropped, wiped would still be there.
  writer.deleteAll();
  writer.setInt("keep", 10);
  writer.setFloat("after", 2.5f);
  writer.save();
  {
    SqlitePrefStore reader(path);
    EXPECT_EQ(reader.getInt("keep"), 10);
    EXPECT_EQ(reader.getFloat("after"), 2.5f);
    for (const char* key : {"gone", "wiped", "unsaved"}) EXPECT_FALSE(reader.hasKey(key)) << key;
  }
  writer.setString("atExit", "y");  // destruction saves this
  store.reset();
  EXPECT_EQ(SqlitePrefStore(path).getString("atExit"), "y");
  EXPECT_EQ(integrityCheck(path), "ok");
}

TEST(SqlitePrefStore, UnreadableFilesAreMovedAsideAndReplaced) {
  struct BadFile {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  // In the last case a directory occupies the name of the write-ahead log, so SQLite cannot open
  // the log although the database itself is intact. The temporary store there saves its value on
  // destruction, before the directory is created.
  const BadFile cases[] = {
      {"text garbage", [](const std::string& p) { std::ofstream(p) << "this is not a database"; }},
      {"foreign schema",
       [](const std::string& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE prefs(something_else BLOB)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"unopenable WAL",
       [](const std::string& p) {
         SqlitePrefStore(p).setInt("old", 1);
         fs::create_directory(p + "-wal");
       }},
  };
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  int n = 0;
  for (const BadFile& bad : cases) {
    SCOPED_TRACE(bad.name);
    bad.make(path);
    const std::string before = readFile(path);
    // The number grows with each case because the files set aside earlier remain: the first case
    // ends in 1, the third in 3.
    const std::string aside =
        path + ".corrupt-" + std::to_string(++n);  // never overwrites an older one
    LogCapture capture;
    {
      SqlitePrefStore store(path);
      EXPECT_TRUE(store.isPersistent());
      EXPECT_FALSE(store.hasKey("old"));
      store.setInt("fresh", n);
      store.save();
    }
    // The file set aside must match the bad one byte for byte, so nothing may be written to it
    // before the move.
    EXPECT_TRUE(readFile(aside) == before);  // binary: no printing
    ASSERT_EQ(capture.count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.containsAt(LogLevel::Error, path + "'"));
    EXPECT_TRUE(capture.containsAt(LogLevel::Error, aside));
    // Opening the path again must find the replacement database usable, with no second move.
    EXPECT_EQ(SqlitePrefStore(path).getInt("fresh"), n);
    fs::remove(path);
  }
  EXPECT_TRUE(fs::is_directory(path + ".corrupt-3-wal"));  // the WAL moves with its database
}

TEST(SqlitePrefStore, FallsBackToMemoryWhenNoFileCanBeMade) {
  LogCapture capture;
  SqlitePrefStore store("/dev/null/prefs.db");
  EXPECT_FALSE(store.isPersistent());
  EXPECT_TRUE(capture.containsAt(LogLevel::Error, "/dev/null/prefs.db"));
  store.setString("k", "v");
  store.save();
  EXPECT_EQ(store.getString("k"), "v");
  // Without a file, saving still counts, so callers see the same behaviour as with a persistent
  // store.
  EXPECT_EQ(store.saveCount(), 1);
}

TEST(SqlitePrefStore, KilledProcessKeepsExactlyTheSavedValues) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  // The child opens its own store after the fork, as an SQLite connection must not be carried
  // across one.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* store = new SqlitePrefStore(path);  // never destroyed: the kill is the point
    for (int i = 0; i < 50; ++i) store->setInt("saved" + std::to_string(i), i);
    store->setString("name", "first");
    store->save();
    store->setString("name", "second");
    store->setInt("unsaved", 1);
    store->deleteKey("saved0");
    // SIGKILL cannot be caught, so no destructor or exit handler gets to save the later changes.
    // The _exit below is reached only if the signal fails, and the parent would then see a normal
    // exit.
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  EXPECT_EQ(integrityCheck(path), "ok");
  LogCapture capture;
  SqlitePrefStore store(path);
  // Opening after the kill must count as ordinary recovery and log no error.
  EXPECT_EQ(capture.count(LogLevel::Error), 0);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(store.getInt("saved" + std::to_string(i), -1), i);
  // The second name, the unsaved key and the deletion of saved0 came after the save, so the file
  // still has the earlier state.
  EXPECT_EQ(store.getString("name"), "first");
  EXPECT_FALSE(store.hasKey("unsaved"));
}

TEST(PrefStore, CurrentStoreFallsBackToAProcessWideMemoryStore) {
  setCurrentPrefs(nullptr);
  prefs().setInt("fallback", 5);
  auto mine = makeMemoryPrefStore();
  setCurrentPrefs(mine.get());
  EXPECT_EQ(&prefs(), mine.get());
  EXPECT_FALSE(prefs().hasKey("fallback"));
  setCurrentPrefs(nullptr);
  EXPECT_EQ(prefs().getInt("fallback"), 5);
  // The fallback store outlives this test, so its values are removed for whatever runs next in the
  // process.
  prefs().deleteAll();
}

}  // namespace
}  // namespace vg
