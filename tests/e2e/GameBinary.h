#pragma once
// Running the real executable from the end-to-end tests, each in a data
// folder of its own.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>

#include "engine/render/Image.h"
#include "engine/render/Textures.h"

namespace e2e {

struct RunResult {
  int exitCode = -1;
  std::string output;
};

// Runs the game binary with fixed, test-chosen arguments.
inline RunResult runGame(const std::string& args) {
  RunResult r;
  std::string cmd = VIGIL_BINARY;  // appended piece by piece: GCC 12 misreads a + chain here
  cmd += ' ';
  cmd += args;
  cmd += " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A windowed run that writes the screenshot shot: the picture when the run
// ended well; noWindow when this machine cannot open one (the caller skips).
struct WindowShot {
  std::string dir, shot;  // the run's data folder and screenshot file
  bool noWindow = false;
  bool ok = false;
  std::string output;
  vg::Image image;
};
inline WindowShot runGameForShot(const std::string& args, const std::string& shot) {
  WindowShot w;
  w.shot = shot;
  const RunResult r = runGame(args);
  w.output = r.output;
  if (r.output.find("could not open a window") != std::string::npos) {
    w.noWindow = true;
    return w;
  }
  if (r.exitCode != 0) return w;
  std::ifstream in(shot, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  w.ok = vg::textures::decode(bytes.str(), w.image) && w.image.width > 0;
  return w;
}

// An empty data folder vigil-<tag>-<pid> in the temporary folder.
inline std::string freshDataDir(const char* tag) {
  char name[96];
  std::snprintf(name, sizeof name, "vigil-%s-%d", tag, static_cast<int>(::getpid()));
  const std::string dir = (std::filesystem::temp_directory_path() / name).string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The Game scene in a window on data folder dir, played by an input script that takes shot.
inline WindowShot scriptedGameShot(const std::string& dir, const std::string& script,
                                   const std::string& shot) {
  std::string args;  // appended piece by piece: GCC 12 misreads a literal + string chain
  args += "--scene Game --input-script ";
  args += script;
  args += " --data-dir ";
  args += dir;
  return runGameForShot(args, shot);
}

// The Game scene's frame after `frames` frames in a window, run in a data
// folder of its own named after tag.
inline WindowShot gameSceneShot(const char* tag, int frames) {
  char name[96];
  std::snprintf(name, sizeof name, "vigil-%s-%d", tag, static_cast<int>(::getpid()));
  const std::string dir = (std::filesystem::temp_directory_path() / name).string();
  std::filesystem::create_directories(dir);
  const std::string shot = dir + "/frame.png";
  char args[2048];
  std::snprintf(args, sizeof args, "--scene Game --frames %d --screenshot %s --data-dir %s", frames,
                shot.c_str(), dir.c_str());
  WindowShot w = runGameForShot(args, shot);
  w.dir = dir;
  return w;
}

namespace detail {
template <class T>
std::optional<T> stored(const std::string& db, const std::string& key, const char* column) {
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(h);
    return std::nullopt;
  }
  std::optional<T> out;
  sqlite3_stmt* st = nullptr;
  const std::string sql = std::string("SELECT ") + column + " FROM prefs WHERE key = ?";
  if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) {
      if constexpr (std::is_same_v<T, int>) {
        out = sqlite3_column_int(st, 0);
      } else if (const unsigned char* text = sqlite3_column_text(st, 0)) {
        out = reinterpret_cast<const char*>(text);
      }
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  return out;
}
}  // namespace detail

// The integer or the text stored under key in a store file, read without the game.
inline std::optional<int> storedInt(const std::string& db, const std::string& key) {
  return detail::stored<int>(db, key, "ivalue");
}
inline std::optional<std::string> storedText(const std::string& db, const std::string& key) {
  return detail::stored<std::string>(db, key, "svalue");
}

// A fresh data folder per test, named after the test, removed afterwards.
struct DataDirTest : ::testing::Test {
  std::string dir;
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() /
           ("vigil-e2e-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

}  // namespace e2e
