/*
 * Runs the file helpers against real files in a temporary directory and checks both the return
 * values and what is left on disk. Failures are expected as false or an empty optional, not as
 * exceptions.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "controls_camera/IO.h"
#include "engine/core/Log.h"

using Game::Character::Utils::IO;
namespace fs = std::filesystem;

namespace {
// Owns a directory for the length of one test. The process id keeps parallel test processes apart,
// and the destructor removes the contents too, even when an ASSERT leaves the test early.
struct TempDir {
  fs::path path = fs::temp_directory_path() / ("vigil_io_" + std::to_string(::getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};
}  // namespace

TEST(CameraIO, MissingFileReadsAsNoneWithoutAnError) {
  TempDir dir;
  vg::LogCapture log;
  EXPECT_FALSE(IO::ReadTextFile(dir / "absent.json").has_value());
  EXPECT_FALSE(IO::FileExists(dir / "absent.json"));
  EXPECT_FALSE(IO::DeleteFile(dir / "absent.json"));
  // An absent file is an ordinary answer, so none of the three calls may log anything.
  EXPECT_TRUE(log.entries().empty());
}

TEST(CameraIO, WriteReadCopyRenameDelete) {
  TempDir dir;
  ASSERT_TRUE(IO::WriteTextFile(dir / "a.txt", "one"));
  EXPECT_EQ(IO::ReadTextFile(dir / "a.txt").value_or(""), "one");
  ASSERT_TRUE(IO::WriteTextFile(dir / "b.txt", "two"));
  // The last argument allows overwriting. Without it an existing target makes the copy fail and
  // keeps its text, "two".
  EXPECT_FALSE(IO::CopyFile(dir / "a.txt", dir / "b.txt", false));
  EXPECT_EQ(IO::ReadTextFile(dir / "b.txt").value_or(""), "two");
  EXPECT_TRUE(IO::CopyFile(dir / "a.txt", dir / "b.txt", true));
  EXPECT_EQ(IO::ReadTextFile(dir / "b.txt").value_or(""), "one");
  EXPECT_FALSE(IO::CopyFile(dir / "none.txt", dir / "c.txt", true));

  // The second argument is a bare name, not a path: the file stays in its directory.
  EXPECT_TRUE(IO::RenameFile(dir / "b.txt", "c.txt"));
  EXPECT_FALSE(IO::FileExists(dir / "b.txt"));
  EXPECT_TRUE(IO::FileExists(dir / "c.txt"));
  EXPECT_TRUE(IO::DeleteFile(dir / "c.txt"));
  EXPECT_FALSE(IO::FileExists(dir / "c.txt"));
}

TEST(CameraIO, DirectoriesCopyAndDeleteRecursively) {
  TempDir dir;
  fs::create_directories(fs::path(dir / "src/sub"));
  IO::WriteTextFile(dir / "src/sub/x.json", "{}");
  EXPECT_TRUE(IO::CopyAll(dir / "src", dir / "dst"));
  EXPECT_EQ(IO::ReadTextFile(dir / "dst/sub/x.json").value_or(""), "{}");
  // CopyDirs recreates only the folders, while CopyAll above brings the files along.
  EXPECT_TRUE(IO::CopyDirs(dir / "src", dir / "tree"));
  EXPECT_TRUE(fs::is_directory(fs::path(dir / "tree/sub")));
  EXPECT_FALSE(IO::FileExists(dir / "tree/sub/x.json"));
  IO::DeleteDir(dir / "dst");
  EXPECT_FALSE(fs::exists(fs::path(dir / "dst")));
  IO::DeleteDir(dir / "src/sub/x.json");  // a file of that name goes too
  EXPECT_FALSE(IO::FileExists(dir / "src/sub/x.json"));
}

TEST(CameraIO, PathParts) {
  struct Case {
    // Both slash styles separate folders. The extension comes back in lower case without its dot,
    // while the name and stem keep their case.
    const char *path, *name, *stem, *ext;
  } cases[] = {{"/a/b/Config.JSON", "Config.JSON", "Config", "json"},
               {"C:\\data\\cam.Txt", "cam.Txt", "cam", "txt"},
               {"/a/noext", "noext", "noext", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(IO::GetFileName(c.path), c.name);
    EXPECT_EQ(IO::GetFileNameWithoutExtension(c.path), c.stem);
    EXPECT_EQ(IO::GetExtension(c.path), c.ext);
  }
  EXPECT_EQ(IO::ConvertSeparators("a\\b\\c"), "a/b/c");
}
