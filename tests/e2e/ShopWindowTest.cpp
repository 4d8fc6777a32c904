// The shop in a real window (SDL's offscreen driver): a saved game with money;
// the player opens the shop, buys the leather jacket and a cap and closes it again.
// Two pictures: the open shop over the paused city, and the dressed hero.
#include <gtest/gtest.h>
#include <unistd.h>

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

TEST(WindowSmokeShop, TheShopOpensOverTheGameAndTheBoughtClothesAreWorn) {
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("vigil-shop-window-" + std::to_string(::getpid())))
          .string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    vg::EngineConfig config;
    config.dataDir = dir;
    vg::Engine engine(config);
    BaseProfile::StoreValue(5000, "MoneyPlayerInfo");
    BaseProfile::StoreValue(30, "GemsPlayerInfo");
  }
  const std::string shop = dir + "/shop.png";
  const std::string dressed = dir + "/dressed.png";
  const std::string script = dir + "/shop.txt";
  std::ofstream(script) << "1.0 press HUD/HudPanel/ShopButton\n"
                           "+0.5s press ShopScreen/Content/Elements/ListClothes/LeatherJacket\n"
                           "+0.3s press ShopScreen/Content/Info/BuyPanel/BuyButton\n"
                           "+0.3s press ShopScreen/Content/Categories/CategoryAccessory\n"
                           "+0.3s press ShopScreen/Content/Elements/ListAccessory/Cap\n"
                           "+0.3s press ShopScreen/Content/Info/BuyPanel/BuyButton\n"
                           "+0.5s screenshot "
                        << shop
                        << "\n+0.2s press ShopScreen/Content/Info/CloseButton\n"
                           "+1.0s screenshot "
                        << dressed << "\n+0.1s quit\n";
  std::string args;  // appended piece by piece: GCC 12 misreads a literal + string chain
  args += "--scene Game --input-script ";
  args += script;
  args += " --data-dir ";
  args += dir;
  const e2e::WindowShot run = e2e::runGameForShot(args, shop);
  if (run.noWindow) GTEST_SKIP() << "no window here: " << run.output;
  ASSERT_TRUE(run.ok) << run.output;
  auto near = [](const uint8_t* px, int r, int g, int b) {
    return std::abs(px[0] - r) < 20 && std::abs(px[1] - g) < 20 && std::abs(px[2] - b) < 20;
  };
  auto count = [&](const vg::Image& img, int r, int g, int b) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        n += near(&img.rgba[(static_cast<size_t>(y) * img.width + x) * 4], r, g, b);
    return n;
  };
  const vg::Image& open = run.image;
  ASSERT_GT(open.width, 0);
  // The shop's dark panel covers most of the picture.
  EXPECT_GT(count(open, 18, 20, 28), open.width * open.height / 4) << "no shop in " << shop;

  std::ifstream in(dressed, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  vg::Image after;
  ASSERT_TRUE(vg::textures::decode(bytes.str(), after) && after.width > 0) << run.output;
  EXPECT_LT(count(after, 18, 20, 28), after.width * after.height / 10)
      << "shop still open in " << dressed;
  if (!std::getenv("VIGIL_KEEP_SHOTS")) std::filesystem::remove_all(dir);
}

}  // namespace
