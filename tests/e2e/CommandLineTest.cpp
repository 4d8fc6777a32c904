// The executable's own checks of its command line: input scripts and headless screenshots.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "GameBinary.h"
#include "engine/render/Textures.h"

namespace {

using e2e::runGame;

// Each test starts the executable through runGame with its own command line and judges it from
// outside, by exit code, printed text and the files left on disk. The fixture creates its
// directory up front because the tests write scripts there before the game runs, and an ofstream
// does not create missing folders.
struct CommandLine : e2e::DataDirTest {
  void SetUp() override {
    e2e::DataDirTest::SetUp();
    std::filesystem::create_directories(dir);
  }
};

TEST_F(CommandLine, AnInputScriptMustBeARegularFileOfSaneSize) {
  std::filesystem::create_directories(dir + "/folder");
  // 2 << 20 is 2,097,152 bytes. The temporary stream closes at the end of the statement, so the
  // whole file is on disk before the game opens it.
  std::ofstream(dir + "/huge.txt") << std::string(2 << 20, '#');
  struct Case {
    std::string path;
    const char* message;
  } cases[] = {
      {dir + "/folder", ": not a regular file"},
      {"/dev/zero", ": not a regular file"},
      {dir + "/huge.txt", ": too large ("},
      {dir + "/missing.txt", ": no such file"},
  };
  // /dev/zero never reaches an end, so a reader that took it in whole would not finish. Every case
  // has to end with code 2 and name the offending path.
  for (const auto& c : cases) {
    auto r = runGame("--headless --frames 5 --data-dir " + dir + "/data --input-script " + c.path);
    EXPECT_EQ(r.exitCode, 2) << c.path << "\n" << r.output;
    EXPECT_NE(r.output.find("vigil: input script " + c.path), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

TEST_F(CommandLine, AHeadlessScreenshotIsReallyDrawnOrRefused) {
  const std::string shot = dir + "/shot.png";
  auto r = runGame("--headless --scene Game --frames 10 --size 320x240 --data-dir " + dir +
                   "/data --screenshot " + shot);
  if (r.exitCode == 2) {
    // No offscreen GL context on this machine: refused, and nothing written.
    EXPECT_NE(r.output.find("--headless --screenshot needs an offscreen OpenGL context"),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(std::filesystem::exists(shot));
    GTEST_SKIP() << "no offscreen GL context here: " << r.output;
  }
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::ifstream in(shot, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  vg::Image img;
  ASSERT_TRUE(vg::textures::decode(bytes.str(), img)) << r.output;
  EXPECT_EQ(img.width, 320);
  EXPECT_EQ(img.height, 240);
  // A drawn city frame has many colours; the background alone has one.
  std::set<uint32_t> colours;
  // Red, green and blue are packed into one integer, so (255, 128, 0) becomes 0xFF8000. Alpha is
  // left out, so pixels differing only in alpha count once.
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
    colours.insert(uint32_t(img.rgba[i]) << 16 | uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
  EXPECT_GT(colours.size(), 50u) << shot;
}

TEST_F(CommandLine, AScriptedScreenshotInAHeadlessRunIsSkippedNotWrittenFlat) {
  const std::string script = dir + "/shot.txt", shot = dir + "/scripted.png";
  std::ofstream(script) << "0.1 screenshot " << shot << "\n0.2 quit\n";
  // No --frames here: the script's own quit at 0.2 ends the run, and the skipped screenshot must
  // still leave exit code 0.
  auto r = runGame("--headless --data-dir " + dir + "/data --input-script " + script);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("screenshot skipped: no renderer is drawing frames"), std::string::npos)
      << r.output;
  EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace
