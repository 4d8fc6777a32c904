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
#include "tests/e2e/GameBinary.h"

namespace {

TEST(WindowSmokeEconomy, TheUpgradeScreenOpensOverTheGameWithTheWalletBeside) {
  const std::string dir = e2e::freshDataDir("economy-window");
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
  const e2e::WindowShot run = e2e::scriptedGameShot(dir, script, shot);
  if (run.noWindow) GTEST_SKIP() << "no window here: " << run.output;
  ASSERT_TRUE(run.ok) << run.output;
  const vg::Image& img = run.image;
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
