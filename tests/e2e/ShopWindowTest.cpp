// The shop in a real window (SDL's offscreen driver): a saved game with money;
// the player opens the shop, buys the leather jacket and a cap and closes it again.
// Pictures: the open shop over the paused city, a VIP item's blocked panel,
// the slot dialog of a bought bat, the offer of the extra slot it goes into,
// the wearable dialog of the cap put back on over a balaclava, the dressed
// hero and the weapon choice with the bat in the bought slot.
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
  const std::string dir = e2e::freshDataDir("shop-window");
  {
    vg::EngineConfig config;
    config.dataDir = dir;
    vg::Engine engine(config);
    BaseProfile::StoreValue(5000, "MoneyPlayerInfo");
    BaseProfile::StoreValue(30, "GemsPlayerInfo");
  }
  const std::string shop = dir + "/shop.png";
  const std::string locked = dir + "/locked.png";
  const std::string slots = dir + "/slots.png";
  const std::string buySlot = dir + "/buyslot.png";
  const std::string wardrobe = dir + "/wardrobe.png";
  const std::string weapons = dir + "/weapons.png";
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
                        << "\n+0.2s press ShopScreen/Content/Categories/CategoryClothes\n"
                           "+0.3s press ShopScreen/Content/Elements/ListClothes/DenimJacket\n"
                           "+0.3s screenshot "
                        << locked
                        << "\n+0.2s press ShopScreen/Content/Categories/CategoryWeapon\n"
                           "+0.3s press ShopScreen/Content/Elements/ListWeapon/Bat\n"
                           "+0.3s press ShopScreen/Content/Info/BuyPanel/BuyButton\n"
                           "+0.3s screenshot "
                        << slots
                        << "\n+0.2s press ShopScreen/Dialogs/WeaponDialog/Slot7\n"
                           "+0.3s screenshot "
                        << buySlot
                        << "\n+0.2s press UniversalYesNoPanel/Content/Box/YesButton\n"
                           "+0.3s press ShopScreen/Dialogs/WeaponDialog/Slot7\n"
                           "+0.3s press ShopScreen/Content/Categories/CategoryAccessory\n"
                           "+0.3s press ShopScreen/Content/Elements/ListAccessory/Balaclava\n"
                           "+0.3s press ShopScreen/Content/Info/BuyPanel/BuyButton\n"
                           "+0.3s press ShopScreen/Content/Elements/ListAccessory/Cap\n"
                           "+0.3s press ShopScreen/Content/Info/EquipButton\n"
                           "+0.3s screenshot "
                        << wardrobe
                        << "\n+0.2s press ShopScreen/Dialogs/SkinDialog/Hat\n"
                           "+0.2s press ShopScreen/Content/Info/CloseButton\n"
                           "+1.0s screenshot "
                        << dressed
                        << "\n+0.2s press AimHUD/WeaponButton\n"
                           "+0.3s screenshot "
                        << weapons << "\n+0.1s quit\n";
  const e2e::WindowShot run = e2e::scriptedGameShot(dir, script, shop);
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

  auto load = [](const std::string& path, vg::Image& image) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return vg::textures::decode(bytes.str(), image) && image.width > 0;
  };
  // The blocked-item panel's dark red strip: not under the owned cap, under the VIP jacket.
  constexpr int kBlocked[3] = {82, 31, 32};
  EXPECT_LT(count(open, kBlocked[0], kBlocked[1], kBlocked[2]), open.width * open.height / 200)
      << "blocked panel under an owned item in " << shop;
  vg::Image blocked;
  ASSERT_TRUE(load(locked, blocked)) << run.output;
  EXPECT_GT(count(blocked, kBlocked[0], kBlocked[1], kBlocked[2]),
            blocked.width * blocked.height / 100)
      << "no blocked panel in " << locked;

  // The dialog over the dimmed shop: the open category's gold is dimmed away,
  // and the melee slot, the one a bat fits, is lit.
  vg::Image dialog;
  ASSERT_TRUE(load(slots, dialog)) << run.output;
  EXPECT_GT(count(open, 217, 153, 38), open.width * open.height / 400) << shop;
  EXPECT_LT(count(dialog, 217, 153, 38), dialog.width * dialog.height / 2000)
      << "shop not dimmed in " << slots;
  EXPECT_GT(count(dialog, 77, 140, 217), dialog.width * dialog.height / 100)
      << "no lit slot in " << slots;

  // "Buy slot?" over the shop: its green yes button, for 25 of the 30 gems.
  vg::Image offer;
  ASSERT_TRUE(load(buySlot, offer)) << run.output;
  EXPECT_GT(count(offer, 41, 153, 77), offer.width * offer.height / 100)
      << "no yes button in " << buySlot;

  // The wearable dialog: the hat slot, the cap's only one, marked in gold for
  // the balaclava that comes off; no slot lit blue.
  vg::Image clothes;
  ASSERT_TRUE(load(wardrobe, clothes)) << run.output;
  EXPECT_GT(count(clothes, 217, 153, 38), clothes.width * clothes.height / 300)
      << "no marked slot in " << wardrobe;
  EXPECT_LT(count(clothes, 77, 140, 217), clothes.width * clothes.height / 2000)
      << "a lit slot in " << wardrobe;

  vg::Image after;
  ASSERT_TRUE(load(dressed, after)) << run.output;
  EXPECT_LT(count(after, 18, 20, 28), after.width * after.height / 10)
      << "shop still open in " << dressed;
  if (!std::getenv("VIGIL_KEEP_SHOTS")) std::filesystem::remove_all(dir);
}

}  // namespace
