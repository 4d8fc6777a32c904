// The first mission in a real window (SDL's offscreen driver): a new game;
// the hero walks up the sidewalk into the start point ahead of him, and the
// arrow over his head turns to the next point, which glows further up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameBinary.h"
#include "core/BaseProfile.h"
#include "engine/core/Engine.h"

namespace {

TEST(WindowSmokeQuests, TheFirstMissionsArrowPointsUpTheSidewalk) {
  const std::string dir = (std::filesystem::temp_directory_path() /
                           ("vigil-quest-window-" + std::to_string(::getpid())))
                              .string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    vg::EngineConfig config;
    config.dataDir = dir;
    vg::Engine engine(config);
    BaseProfile::StoreValue(true, "PerformanceDetected");
  }
  const std::string shot = dir + "/steps.png";
  const std::string script = dir + "/steps.txt";
  // Straight ahead up the sidewalk: the start point is 34 m away.
  std::ofstream(script) << "1.0 key down W\n"
                           "+8.5s key up W\n"
                           "+1.0s screenshot "
                        << shot
                        << "\n+0.1s expect object QwestArrow/Model\n"
                           "+0.1s quit\n";
  std::string args;  // appended piece by piece: GCC 12 misreads a literal + string chain
  args += "--scene Game --input-script ";
  args += script;
  args += " --data-dir ";
  args += dir;
  const e2e::WindowShot run = e2e::runGameForShot(args, shot);
  if (run.noWindow) GTEST_SKIP() << "no window here: " << run.output;
  ASSERT_TRUE(run.ok) << run.output;
  const vg::Image& img = run.image;
  ASSERT_GT(img.width, 0);
  auto near = [](const uint8_t* px, int r, int g, int b) {
    return std::abs(px[0] - r) < 30 && std::abs(px[1] - g) < 30 && std::abs(px[2] - b) < 40;
  };
  int arrow = 0, point = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* px = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      if (near(px, 255, 140, 13) || near(px, 255, 191, 26)) ++arrow;  // the arrow's orange
      if (px[2] > 180 && px[0] < 150 && px[1] > 150) ++point;         // the next point's cyan glow
    }
  EXPECT_GT(arrow, 50) << "no arrow in " << shot;
  EXPECT_GT(point, 20) << "no quest point in " << shot;
  if (!std::getenv("VIGIL_KEEP_SHOTS")) std::filesystem::remove_all(dir);
}

}  // namespace
