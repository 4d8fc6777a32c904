// The wallet and the upgrade screen in a real window (SDL's offscreen
// driver): a saved game with money, gems, VIP 1 and a point to spend; the
// player taps LEVEL UP! and the screen opens over the city, the wallet on
// the left below the Menu button.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/BaseProfile.h"
#include "engine/core/Engine.h"
#include "engine/render/Textures.h"

namespace {

TEST(WindowSmokeEconomy, TheUpgradeScreenOpensOverTheGameWithTheWalletBeside) {
  const std::string dir = (std::filesystem::temp_directory_path() /
                           ("vigil-economy-window-" + std::to_string(::getpid())))
                              .string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    vg::EngineConfig config;
    config.dataDir = dir;
    vg::Engine engine(config);
    BaseProfile::StoreValue(5000, "MoneyPlayerInfo");
    BaseProfile::StoreValue(30, "GemsPlayerInfo");
    BaseProfile::StoreValue(1, "VipLvLPlayerInfo");
    BaseProfile::StoreValue(2, "LvLPlayerInfo");
    BaseProfile::StoreValue(1, "UpgradePointsPlayerInfo");
  }
  const std::string shot = dir + "/upgrades.png";
  const std::string script = dir + "/upgrades.txt";
  std::ofstream(script) << "1.0 press HUD/HudPanel/LevelUpButton\n"
                           "+0.5s expect object UpgradeScreen/Content\n"
                           "+1.0s screenshot "
                        << shot << "\n+0.1s quit\n";
  const std::string cmd = std::string(VIGIL_BINARY) + " --scene Game --input-script " + script +
                          " --data-dir " + dir + " 2>&1";
  std::string output;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::array<char, 4096> buf{};
  while (fgets(buf.data(), buf.size(), p)) output += buf.data();
  const int status = pclose(p);
  if (output.find("could not open a window") != std::string::npos)
    GTEST_SKIP() << "no window here: " << output;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

  std::ifstream in(shot, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  vg::Image img;
  ASSERT_TRUE(vg::textures::decode(bytes.str(), img)) << output;
  ASSERT_GT(img.width, 0);
  auto near = [](const uint8_t* px, int r, int g, int b) {
    return std::abs(px[0] - r) < 30 && std::abs(px[1] - g) < 30 && std::abs(px[2] - b) < 30;
  };
  int panel = 0, money = 0, badge = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* px = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      const bool middle = x > img.width / 3 && x < img.width * 2 / 3;
      const bool topLeft = x < img.width / 4 && y < img.height * 2 / 3;
      if (middle && near(px, 20, 23, 31)) ++panel;       // the screen's dark panel
      if (topLeft && near(px, 140, 255, 140)) ++money;  // the green money text
      if (topLeft && near(px, 200, 170, 40)) ++badge;   // the VIP badge's gold tile
    }
  EXPECT_GT(panel, img.width * img.height / 20) << "no upgrade screen in " << shot;
  EXPECT_GT(money, 30) << "no money text in " << shot;
  EXPECT_GT(badge, 200) << "no VIP badge in " << shot;
  if (!std::getenv("VIGIL_KEEP_SHOTS")) std::filesystem::remove_all(dir);
}

}  // namespace
