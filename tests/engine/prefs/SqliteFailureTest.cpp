// The SQLite store under a full disk, a failing disk and a lock held by
// another connection. The disk faults come from a VFS over the default one
// that fails the calls a full (or broken) disk fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "StoreFiles.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefStore.h"

namespace vg {
namespace {

namespace fs = std::filesystem;

// ---- a VFS with switchable disk faults -------------------------------------

std::atomic<bool> diskFull{false};   // writes fail, the shared-memory file cannot grow
std::atomic<bool> readsFail{false};  // reads past the first page fail

// SQLite sees only the base, so it must stay the first member for the casts between the two types
// to hold.
struct FaultyFile {
  sqlite3_file base;
  sqlite3_file* real;  // right after this struct
};

// The faulty VFS is registered as non-default, so a null name still finds the platform's own and
// the forwarding cannot loop.
sqlite3_vfs* realVfs() {
  return sqlite3_vfs_find(nullptr);
}
sqlite3_file* real(sqlite3_file* f) {
  return reinterpret_cast<FaultyFile*>(f)->real;
}

// A real file without a method table was never opened and has nothing to close.
int fClose(sqlite3_file* f) {
  int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
  return rc;
}
int fRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  // With reads below offset 4096 still working, SQLite can recognise the database and then fails
  // on its contents, which looks like a bad disk rather than a foreign file.
  if (readsFail && off >= 4096) return SQLITE_IOERR_READ;  // the header reads, the pages do not
  return real(f)->pMethods->xRead(real(f), buf, n, off);
}
int fWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  // This covers each file opened through the VFS, the write-ahead log included, so a commit fails
  // before it reaches the database.
  if (diskFull) return SQLITE_FULL;
  return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
int fTruncate(sqlite3_file* f, sqlite3_int64 size) {
  return real(f)->pMethods->xTruncate(real(f), size);
}
int fSync(sqlite3_file* f, int flags) {
  return real(f)->pMethods->xSync(real(f), flags);
}
int fFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return real(f)->pMethods->xFileSize(real(f), size);
}
int fLock(sqlite3_file* f, int lock) {
  return real(f)->pMethods->xLock(real(f), lock);
}
int fUnlock(sqlite3_file* f, int lock) {
  return real(f)->pMethods->xUnlock(real(f), lock);
}
int fCheckReservedLock(sqlite3_file* f, int* out) {
  return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fFileControl(sqlite3_file* f, int op, void* arg) {
  return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fSectorSize(sqlite3_file* f) {
  return real(f)->pMethods->xSectorSize(real(f));
}
int fDeviceCharacteristics(sqlite3_file* f) {
  return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int fShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  // Fails even when the region already exists and would not have to grow.
  if (diskFull) return SQLITE_IOERR_SHMSIZE;
  return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int fShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fShmBarrier(sqlite3_file* f) {
  real(f)->pMethods->xShmBarrier(real(f));
}
int fShmUnmap(sqlite3_file* f, int deleteFlag) {
  return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
// A null pointer with SQLITE_OK is SQLite's signal that no mapping is available and that it should
// use xRead.
int fFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
  *out = nullptr;  // no memory-mapped reads: every read goes through fRead
  (void)f, (void)off, (void)n;
  return SQLITE_OK;
}
int fUnfetch(sqlite3_file*, sqlite3_int64, void*) {
  return SQLITE_OK;
}

// The table is positional, so the order must match sqlite3_io_methods. Version 3 tells SQLite that
// the shared-memory and fetch entries are present; without the shared-memory ones it could not use
// a write-ahead log in the normal way.
const sqlite3_io_methods kFaultyMethods = {
    3,
    fClose,
    fRead,
    fWrite,
    fTruncate,
    fSync,
    fFileSize,
    fLock,
    fUnlock,
    fCheckReservedLock,
    fFileControl,
    fSectorSize,
    fDeviceCharacteristics,
    fShmMap,
    fShmLock,
    fShmBarrier,
    fShmUnmap,
    fFetch,
    fUnfetch,
};

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<FaultyFile*>(f);
  // SQLite allocates szOsFile bytes for each file, and the real file takes the part behind
  // FaultyFile.
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  // SQLite calls xClose whenever the method table is set, even after a failed open, so it stays
  // null until the real open succeeds.
  file->base.pMethods = nullptr;
  int rc = realVfs()->xOpen(realVfs(), name, file->real, flags, outFlags);
  if (rc == SQLITE_OK) file->base.pMethods = &kFaultyMethods;
  return rc;
}

const char* kFaultyVfs = "vg-faulty-disk";

void registerFaultyVfs() {
  // Copying the default VFS keeps its other calls, such as delete and access. The copy is static
  // because SQLite keeps the pointer after registration.
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs v = *realVfs();
    // Room for both structs: vOpen puts the real file directly after the wrapper.
    v.szOsFile = static_cast<int>(sizeof(FaultyFile)) + realVfs()->szOsFile;
    v.zName = kFaultyVfs;
    v.pNext = nullptr;
    v.xOpen = vOpen;
    return v;
  }();
  // Registered once per process, however many tests call this; the zero leaves the default VFS in
  // place.
  static bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  ASSERT_TRUE(registered);
}

// ---- helpers ----------------------------------------------------------------

using prefs_test::readFile;
using prefs_test::TempDir;

// Looks for the suffix given to databases judged unreadable, which a mere disk fault must not
// trigger.
bool anythingMovedAside(const TempDir& dir) {
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
  return false;
}

struct Faults : ::testing::Test {
  void SetUp() override { registerFaultyVfs(); }
  // The switches are global, so a test that stops at a failed assertion would otherwise leave the
  // fault on for the next one.
  void TearDown() override {
    diskFull = false;
    readsFail = false;
  }
};

// A store written and closed cleanly, as the last session left it.
void writeSettings(const std::string& path) {
  // Uses the default VFS, so the file is sound before any fault is switched on.
  SqlitePrefStore store(path);
  ASSERT_TRUE(store.isPersistent());
  store.setInt("QualityLevel", 8);
  store.setString("progress", "level 12");
  store.save();
}

// ---- tests ------------------------------------------------------------------

TEST_F(Faults, AFullDiskKeepsTheStoreAndWritesItsChangesOnceThereIsRoom) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  writeSettings(path);

  diskFull = true;
  {
    LogCapture capture;
    SqlitePrefStore store(path, kFaultyVfs);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_FALSE(anythingMovedAside(dir));
    EXPECT_EQ(store.getInt("QualityLevel"), 8);  // the player's settings are still there
    EXPECT_EQ(store.getString("progress"), "level 12");
    EXPECT_TRUE(capture.containsAt(LogLevel::Error, path));

    // Drops the error logged while opening, so that the count below covers the failed saves alone.
    capture.clear();
    store.setInt("QualityLevel", 9);
    store.save();
    store.setString("progress", "level 13");
    store.save();
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_EQ(store.getInt("QualityLevel"), 9);    // kept in memory meanwhile
    EXPECT_EQ(capture.count(LogLevel::Error), 1);  // once per run of failures

    diskFull = false;
    store.save();
    EXPECT_FALSE(store.hasPendingChanges());
    // The two failed saves do not count. The one that succeeds writes both waiting changes
    // together.
    EXPECT_EQ(store.saveCount(), 1);
  }
  SqlitePrefStore reopened(path);
  EXPECT_EQ(reopened.getInt("QualityLevel"), 9);
  EXPECT_EQ(reopened.getString("progress"), "level 13");
}

TEST(SqlitePrefStoreFullDisk, AProcessThatCannotGrowFilesKeepsTheStoreAndItsValues) {
  // The same as a full disk, without one: the child may not grow any file
  // past 4 KiB: the 32 KiB shared-memory index cannot be made, nor a WAL frame written.
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  writeSettings(path);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, the write
    // fails with an error the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Test assertions in the child would not reach the parent, so each failed check sets its own
    // bit: an exit status of 5 means checks 1 and 4 failed.
    int code = 0;
    {
      SqlitePrefStore store(path);
      if (!store.isPersistent()) code |= 1;
      if (store.getInt("QualityLevel") != 8) code |= 2;
      store.setInt("QualityLevel", 9);
      store.save();
      if (!store.hasPendingChanges()) code |= 4;
    }
    // The inner block has already destroyed the store, so its last attempt to save is part of the
    // test. _exit then skips the exit handlers inherited from the parent.
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(anythingMovedAside(dir));
  // The limit died with the child, and its 9 never reached the file, so the parent reads the old
  // 8.
  EXPECT_EQ(SqlitePrefStore(path).getInt("QualityLevel"), 8);
}

TEST_F(Faults, AFailingDiskNeverMovesTheStoreAside) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  writeSettings(path);
  const std::string before = readFile(path);

  readsFail = true;
  {
    LogCapture capture;
    SqlitePrefStore store(path, kFaultyVfs);
    EXPECT_TRUE(capture.containsAt(LogLevel::Error, path));
    // The store is destroyed at the end of this block with the fault still on, so its closing save
    // must leave the file alone too.
    store.setInt("QualityLevel", 6);
  }
  readsFail = false;
  EXPECT_FALSE(anythingMovedAside(dir));
  EXPECT_TRUE(readFile(path) == before);  // binary: no printing
  EXPECT_EQ(SqlitePrefStore(path).getInt("QualityLevel"), 8);
}

// Another process holding the write lock for a while.
class LockHolder {
 public:
  // Returns only after the thread has tried to take the lock, so ok() is final by then and a
  // caller can rely on the lock being held. The promise moves into the thread, which is why the
  // lambda is mutable.
  LockHolder(const std::string& path, std::chrono::milliseconds hold) {
    std::promise<void> locked;
    auto ready = locked.get_future();
    thread_ = std::thread([this, path, hold, locked = std::move(locked)]() mutable {
      sqlite3* db = nullptr;
      sqlite3_open(path.c_str(), &db);
      // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
      // write. The result is stored before the promise is fulfilled.
      ok_ = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
      locked.set_value();
      std::this_thread::sleep_for(hold);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    });
    ready.wait();
  }
  ~LockHolder() { release(); }
  // Waits for the thread to finish its hold and does not cut it short. It can be called twice, as
  // the destructor does after an explicit release.
  void release() {
    if (thread_.joinable()) thread_.join();
  }
  bool ok() const { return ok_; }

 private:
  std::thread thread_;
  std::atomic<bool> ok_{false};
};

TEST(SqlitePrefStoreLock, SavesNeverWaitForAnotherWriterAndLoseNothing) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  SqlitePrefStore store(path);
  store.setInt("a", 1);
  store.save();
  {
    LogCapture capture;
    LockHolder other(path, std::chrono::milliseconds(1000));
    ASSERT_TRUE(other.ok());
    // The last round writes 2 + 2 = 4, the value expected in the file after the lock is gone. Had
    // the saves waited for the lock, the changes would no longer be pending after the loop.
    for (int frame = 0; frame < 3; ++frame) {
      store.setInt("a", 2 + frame);
      store.save();  // returns at once: the lock is still held
    }
    EXPECT_TRUE(store.hasPendingChanges());
    // Three failed saves in a row give one error, not one per frame.
    EXPECT_EQ(capture.count(LogLevel::Error), 1);
    other.release();
    store.save();
    EXPECT_FALSE(store.hasPendingChanges());
  }
  EXPECT_EQ(SqlitePrefStore(path).getInt("a"), 4);

  // At exit the store waits a little for a lock to go, so a clean shutdown keeps everything.
  auto* closing = new SqlitePrefStore(path);
  {
    LockHolder other(path, std::chrono::milliseconds(300));
    closing->setInt("atExit", 1);
    closing->save();
    EXPECT_TRUE(closing->hasPendingChanges());
    // Deleted while the other connection may still hold the lock, so the destructor has to outlast
    // the rest of the 300 ms for the value to be written.
    delete closing;
  }
  EXPECT_EQ(SqlitePrefStore(path).getInt("atExit"), 1);
}

}  // namespace
}  // namespace vg
